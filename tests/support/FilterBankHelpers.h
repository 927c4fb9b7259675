#pragma once

#include "CompensationFilterBank.h"
#include "FilterLoadStatePrinter.h"

#include <chrono>
#include <thread>

namespace testsupport
{
    inline constexpr std::array<int, 8> identityMap { 0, 1, 2, 3, 4, 5, 6, 7 };

    /** Lets the bank's background thread take in what was loaded and the cross-fade to
        it finish (at most five seconds), then clears every history. */
    inline void settle (CompensationFilterBank& bank, int blockSize)
    {
        juce::AudioBuffer<float> silence (8, blockSize), ambisonic (9, blockSize);
        silence.clear();
        for (int i = 0; i < 2 || bank.getLoadState() == FilterLoadState::loading; ++i)
        {
            bank.process (silence, identityMap, 8, ambisonic);
            if (i > 5000)
                break;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        bank.reset();
    }

    /** Names `file` as the user's set, asks for it and waits until it is in force or
        has failed. */
    inline void loadUserFile (CompensationFilterBank& bank, const juce::File& file, int blockSize)
    {
        bank.setUserFilePath (file.getFullPathName());
        bank.requestUserFile();
        settle (bank, blockSize);
    }

    /** The bank's nine outputs for a unit impulse on one capsule. */
    inline juce::AudioBuffer<float> impulseResponse (CompensationFilterBank& bank, int capsule, int length)
    {
        juce::AudioBuffer<float> capsules (8, length), ambisonic (9, length);
        capsules.clear();
        capsules.setSample (capsule, 0, 1.0f);
        bank.process (capsules, identityMap, 8, ambisonic);
        return ambisonic;
    }
}
