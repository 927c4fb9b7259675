// The simulated build of Corvane Control starts with one microphone plugged in, set as a
// user might have left it, so the panel has something to show and to control.
#include "SimulatedMicrophone.h"

namespace
{
    const bool microphonePluggedIn = []
    {
        auto& microphone = simulated::plugIn ("simulated-corvane");
        microphone.status[1] = 12;   // mix, towards the microphone
        microphone.status[2] = 22;   // headphone level
        microphone.status[16] = 1;   // meter on the capsules
        microphone.status[17] = 18;  // mic gain
        return true;
    }();
}
