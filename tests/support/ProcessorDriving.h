#pragma once

// Driving the real processor as a host and its message thread would.

#include "PluginProcessor.h"
#include "FilterLoadStatePrinter.h"

namespace testsupport
{
    /** Sets a parameter to an unnormalised value, as a host or the editor does. */
    void setParameter (TessaroAudioProcessor&, const char* id, float value);

    /** A parameter's unnormalised value, as the audio thread reads it. */
    float parameterValue (const TessaroAudioProcessor&, const char* id);

    /** Plays blocks of silence until the filters asked for are in force or have failed (at
        most five seconds), then delivers what the loader posted to the message thread. */
    FilterLoadState playUntilFiltersSettle (TessaroAudioProcessor&, int blockSize);
}
