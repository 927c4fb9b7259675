// Filter requests from the message thread crossing a load on the loader thread while the
// audio thread plays: the last request wins. CI runs this under ThreadSanitizer as well.
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "support/FilterSetFiles.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    TEST (ThreadHandOver, the_last_filter_request_wins_when_requests_arrive_while_a_set_loads)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        using testsupport::writeFilterSet;
        // The first file is long, so that it takes a while to read.
        const auto slow = writeFilterSet (1, 64, 0.0f, 96000), chosen = writeFilterSet (2), restored = writeFilterSet (3);

        juce::MemoryBlock stateNamingRestored;
        {
            TessaroAudioProcessor source;
            source.setCustomFilterPath (restored.getFullPathName());
            testsupport::setParameter (source, ParameterIds::filter, 4.0f);
            source.getStateInformation (stateNamingRestored);
        }

        TessaroAudioProcessor processor;
        constexpr int blockSize = 256;
        processor.setPlayConfigDetails (8, 9, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        testsupport::setParameter (processor, ParameterIds::filter, 4.0f);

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
            std::this_thread::sleep_for (std::chrono::milliseconds (2 + 8 * round));
            processor.setCustomFilterPath (chosen.getFullPathName());
            processor.setStateInformation (stateNamingRestored.getData(), (int) stateNamingRestored.getSize());

            for (int wait = 0; wait < 2000 && processor.getCompensationFilterState() == FilterLoadState::loading; ++wait)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            stop = true;
            audioThread.join();

            EXPECT_EQ (processor.getCompensationFilterState(), FilterLoadState::inForce);
            EXPECT_EQ (testsupport::delayInForce (processor), 3);
        }

        for (const auto& file : { slow, chosen, restored })
            file.deleteFile();
    }
}
