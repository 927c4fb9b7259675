// The converter's window opening, refreshing and closing again and again while the audio
// thread processes blocks, as a host does when the user toggles the plug-in window during
// playback. CI runs this under ThreadSanitizer.
#include "ParameterIds.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    TEST (EditorWhilePlaying, opening_refreshing_and_closing_the_window_races_with_nothing_on_the_audio_thread)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        TessaroAudioProcessor processor { makeConverterEditor };
        constexpr int blockSize = 256;
        processor.setPlayConfigDetails (8, 9, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> block (9, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (7);
            while (! stop)
            {
                for (int channel = 0; channel < 8; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (channel, i, random.nextFloat() * 2.4f - 1.2f);   // clips now and then
                processor.processBlock (block, midi);
                ++blocks;
            }
        });

        // Through every output, so each mode's meters, letters and patterns are read.
        for (int round = 0; round < 24; ++round)
        {
            testsupport::setParameter (processor, ParameterIds::output, (float) (round % 6));

            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            auto& window = dynamic_cast<TessaroAudioProcessorEditor&> (*editor);
            for (int tick = 0; tick < 10; ++tick)
                window.timerCallback();
        }

        stop = true;
        audioThread.join();
        processor.releaseResources();
        EXPECT_GT (blocks.load(), 0);
    }
}
