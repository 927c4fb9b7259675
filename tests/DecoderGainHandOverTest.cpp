// The decoders' gains handed to the polar display while blocks run: one thread decodes,
// another polls the gains and redraws, far more often than the editor's 33 ms, to give a
// race every chance. CI runs this under ThreadSanitizer as well.
#include "DirectivityPatterns.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Weights = std::array<float, AmbiVirtualMic::numChannels>;

    VirtualMicrophoneSettings stereoPairOfWidth (float widthDegrees)
    {
        VirtualMicrophoneSettings settings;
        settings.pair = DecodedPair::stereoPair;
        settings.micWidthDegrees = widthDegrees;
        return settings;
    }

    Weights settledLeftWeights (float widthDegrees)
    {
        VirtualMicrophonePair pair;
        pair.update (stereoPairOfWidth (widthDegrees));
        pair.reset();
        return pair.left().getWeights();
    }

    TEST (ThreadHandOver, the_display_only_ever_sees_whole_sets_of_gains_while_blocks_run)
    {
        const auto narrow = settledLeftWeights (60.0f);
        const auto wide = settledLeftWeights (150.0f);
        const Weights none {};

        VirtualMicrophonePair pair;
        std::atomic<bool> finished { false };

        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> ambisonic (9, 64), left (1, 64), right (1, 64);
            ambisonic.clear();

            for (int block = 0; block < 20000; ++block)
            {
                pair.update (stereoPairOfWidth (block % 2 == 0 ? 60.0f : 150.0f));
                pair.process (ambisonic, left, right);
            }
            finished = true;
        });

        DirectivityPatterns display;
        int polls = 0, torn = 0;

        while (! finished)
        {
            const auto seen = pair.left().getWeights();
            if (seen != narrow && seen != wide && seen != none)
                ++torn;

            display.update (pair, 1.0f, 1.0f);
            ++polls;
            std::this_thread::yield();
        }

        audioThread.join();
        EXPECT_GT (polls, 0);
        EXPECT_EQ (torn, 0) << "of " << polls << " polls";
    }
}
