#pragma once

#include "PluginProcessor.h"
#include "ProcessorDriving.h"

namespace testsupport
{
    /** A processor set up as a host would: layout, rate, block size, then its filters
        given time to load before any measured audio. */
    struct ProcessorHarness
    {
        static constexpr double sampleRate = 48000.0; ///< unless a test prepares another
        static constexpr int blockSize = 512; ///< unless a test prepares another

        explicit ProcessorHarness (const juce::AudioChannelSet& input = juce::AudioChannelSet::discreteChannels (8),
                                   const juce::AudioChannelSet& output = juce::AudioChannelSet::ambisonic (2),
                                   int preparedBlockSize = blockSize,
                                   double preparedRate = sampleRate)
            : hostBlockSize (preparedBlockSize), hostRate (preparedRate)
        {
            auto layout = processor.getBusesLayout();
            layout.inputBuses.getReference (0) = input;
            layout.outputBuses.getReference (0) = output;
            processor.setBusesLayout (layout);
            processor.setRateAndBufferSizeDetails (hostRate, hostBlockSize);
            processor.prepareToPlay (hostRate, hostBlockSize);
            settle();
        }

        void set (const char* id, float value) { setParameter (processor, id, value); }

        /** Plays silence until the filters are in place and any ramp is over (at most
            five seconds), then clears every history. */
        void settle()
        {
            playUntilFiltersSettle (processor, hostBlockSize);
            processor.reset();
        }

        int numBufferChannels() const
        {
            return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        }

        /** Runs `input` (one channel per input channel) through in blocks and returns the
            output channels. */
        juce::AudioBuffer<float> play (const juce::AudioBuffer<float>& input, int blockLength = blockSize)
        {
            const auto numSamples = input.getNumSamples();
            juce::AudioBuffer<float> output (processor.getTotalNumOutputChannels(), numSamples);
            juce::AudioBuffer<float> block (numBufferChannels(), blockLength);
            juce::MidiBuffer midi;

            for (int start = 0; start < numSamples; start += blockLength)
            {
                const auto length = juce::jmin (blockLength, numSamples - start);
                block.setSize (block.getNumChannels(), length, false, false, true);
                block.clear();
                for (int c = 0; c < juce::jmin (input.getNumChannels(), processor.getTotalNumInputChannels()); ++c)
                    block.copyFrom (c, 0, input, c, start, length);

                processor.processBlock (block, midi);

                for (int c = 0; c < output.getNumChannels(); ++c)
                    output.copyFrom (c, start, block, c, 0, length);
            }
            return output;
        }

        const int hostBlockSize;
        const double hostRate;
        TessaroAudioProcessor processor;
    };
}
