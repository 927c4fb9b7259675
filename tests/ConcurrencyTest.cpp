// The hand-overs between the audio thread and the others: the decoders' gains read by the
// polar display (polled far more often than the editor's 33 ms, to give a race every
// chance), filter sets arriving while blocks run, and filter requests crossing a load.
// CI runs these under ThreadSanitizer as well.
#include "DirectivityPatterns.h"
#include "MatrixConvolver.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "support/FilterSetFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    using Weights = std::array<float, AmbiVirtualMic::numChannels>;

    // Settings for a stereo pair of the given width, the rest left at their defaults.
    VirtualMicrophoneSettings stereoPairOfWidth (float widthDegrees)
    {
        VirtualMicrophoneSettings settings;
        settings.pair = DecodedPair::stereoPair;
        settings.micWidthDegrees = widthDegrees;
        return settings;
    }

    // The left microphone's weights for one width after reset, used below as the whole set of
    // gains expected for that width.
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
        // All-zero weights are accepted alongside the narrow and wide sets.
        const Weights none {};

        VirtualMicrophonePair pair;
        std::atomic<bool> finished { false };

        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> ambisonic (9, 64), left (1, 64), right (1, 64);
            ambisonic.clear();

            // Each block switches width, so over 20000 blocks the weights keep changing while the
            // main thread reads them.
            for (int block = 0; block < 20000; ++block)
            {
                pair.update (stereoPairOfWidth (block % 2 == 0 ? 60.0f : 150.0f));
                pair.process (ambisonic, left, right);
            }
            // The atomic store ends the polling loop on the main thread once the last block has
            // run.
            finished = true;
        });

        DirectivityPatterns display;
        int polls = 0, torn = 0;

        // The main thread plays the display: any array that is neither the narrow nor the wide set
        // nor all zeros is a mix of two sets and counts as torn.
        while (! finished)
        {
            const auto seen = pair.left().getWeights();
            if (seen != narrow && seen != wide && seen != none)
                ++torn;

            // The real display also reads the pair on this thread, so its reads overlap the blocks
            // too.
            display.update (pair, 1.0f, 1.0f);
            ++polls;
            std::this_thread::yield();
        }

        audioThread.join();
        // At least one poll has to happen, or the torn count proves nothing.
        EXPECT_GT (polls, 0);
        EXPECT_EQ (torn, 0) << "of " << polls << " polls";
    }
}

namespace
{
    TEST (ThreadHandOver, filter_sets_arrive_while_blocks_run)
    {
        MatrixConvolver convolver;
        convolver.prepare (48000.0, 128);
        std::atomic<bool> finished { false };
        std::atomic<bool> allFinite { true };

        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> in (8, 128), out (8, 128);
            // A fixed seed, so each run feeds the same noise, in the range -0.5 to 0.5.
            juce::Random random (1);
            while (! finished)
            {
                for (int c = 0; c < 8; ++c)
                    for (int i = 0; i < 128; ++i)
                        in.setSample (c, i, random.nextFloat() - 0.5f);
                convolver.process (in.getArrayOfReadPointers(), 8, out.getArrayOfWritePointers(), 128);
                // Only channel 0 is checked; any value that is not finite during a swap fails the
                // test.
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (out.getSample (0, i)))
                        allFinite = false;
            }
        });

        for (int load = 0; load < 12; ++load)
        {
            MatrixConvolver::FilterMatrix filters;
            for (auto& row : filters)
                for (auto& filter : row)
                {
                    // Each load differs in length (200 up to 750 taps) and in where its single tap
                    // sits, so every set differs from the last.
                    filter.setSize (1, 200 + 50 * load);
                    filter.clear();
                    filter.setSample (0, load, 0.1f);
                }
            // Alternating 48 and 44.1 kHz means every other set arrives at a rate other than the
            // one prepared.
            convolver.load (std::move (filters), load % 2 == 0 ? 48000.0 : 44100.0);
            // One load in three is followed by only 1 ms, so some sets arrive while the previous
            // one may still be taking over.
            std::this_thread::sleep_for (std::chrono::milliseconds (load % 3 == 0 ? 1 : 30));
        }

        finished = true;
        audioThread.join();
        EXPECT_TRUE (allFinite);
    }
}

namespace
{
    TEST (ThreadHandOver, the_last_filter_request_wins_when_requests_arrive_while_a_set_loads)
    {
        // Keeps JUCE's GUI and message-thread support running for as long as the processors in
        // this test exist.
        juce::ScopedJuceInitialiser_GUI gui;
        using testsupport::writeFilterSet;
        // The first file is long, so that it takes a while to read.
        const auto slow = writeFilterSet (1, 64, 0.0f, 96000), chosen = writeFilterSet (2), restored = writeFilterSet (3);

        // Saved from a separate processor, so this state names restored as its filter file.
        juce::MemoryBlock stateNamingRestored;
        {
            TessaroAudioProcessor source;
            source.setCustomFilterPath (restored.getFullPathName());
            auto* filter = source.parameters.getParameter (ParameterIds::filter);
            // convertTo0to1 turns the plain value 4.0 into the normalised value the parameter is
            // set with.
            filter->setValueNotifyingHost (filter->convertTo0to1 (4.0f));
            source.getStateInformation (stateNamingRestored);
        }

        TessaroAudioProcessor processor;
        constexpr int blockSize = 256;
        // Eight inputs and nine outputs at 48 kHz, prepared before any block runs.
        processor.setPlayConfigDetails (8, 9, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        auto* filter = processor.parameters.getParameter (ParameterIds::filter);
        filter->setValueNotifyingHost (filter->convertTo0to1 (4.0f));

        // The later requests arrive at different moments of the slow file's load.
        for (int round = 0; round < 8; ++round)
        {
            SCOPED_TRACE (round);
            std::atomic<bool> stop { false };
            std::thread audioThread ([&]
            {
                juce::AudioBuffer<float> block (9, blockSize);
                juce::MidiBuffer midi;
                while (! stop)
                {
                    block.clear();
                    processor.processBlock (block, midi);
                }
            });

            processor.setCustomFilterPath (slow.getFullPathName());
            // The wait before the second request grows by 8 ms each round, from 2 ms up to 58 ms,
            // so it lands at a different point of the slow load each time.
            std::this_thread::sleep_for (std::chrono::milliseconds (2 + 8 * round));
            processor.setCustomFilterPath (chosen.getFullPathName());
            // Restoring the state is the last request, so the set it names must be the one that
            // ends up in force.
            processor.setStateInformation (stateNamingRestored.getData(), (int) stateNamingRestored.getSize());

            // Waits up to 2000 times 5 ms, 10 s, while the bank reports loading, then 20 ms more
            // so blocks run with the final set.
            for (int wait = 0; wait < 2000 && processor.getCompensationFilterState() == FilterLoadState::loading; ++wait)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            stop = true;
            audioThread.join();

            EXPECT_EQ (processor.getCompensationFilterState(), FilterLoadState::inForce);
            // delayInForce returning 3 identifies the restored set, so neither the slow file nor
            // the chosen one won.
            EXPECT_EQ (testsupport::delayInForce (processor), 3);
        }

        for (const auto& file : { slow, chosen, restored })
            file.deleteFile();
    }
}
