// When the processor loads compensation filters, and what it does when it cannot.
#include "PluginProcessor.h"
#include "ParameterIds.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
    juce::File writeWavSet (int numChannels)
    {
        juce::AudioBuffer<float> set (numChannels, 16);
        set.clear();
        for (int c = 0; c < numChannels; ++c)
            set.setSample (c, 0, 0.25f);

        auto file = juce::File::createTempFile ("wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, (unsigned int) numChannels, 32, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (set, 0, set.getNumSamples());
        return file;
    }

    struct PreparedProcessor
    {
        explicit PreparedProcessor (double rate)
        {
            processor.setRateAndBufferSizeDetails (rate, 256);
            processor.prepareToPlay (rate, 256);
        }

        void playBlock()
        {
            juce::AudioBuffer<float> buffer (9, 256);
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }

        void setFilter (float index)
        {
            auto* filter = processor.parameters.getParameter (ParameterIds::filter);
            filter->setValueNotifyingHost (filter->convertTo0to1 (index));
        }

        float filter() const { return processor.parameters.getRawParameterValue (ParameterIds::filter)->load(); }
        bool requested() const { return processor.filterReloadRequested.load(); }

        TessaroAudioProcessor processor;
    };

    TEST (FilterLoading, the_first_preparation_loads_the_default_set)
    {
        PreparedProcessor p (48000.0);
        EXPECT_FALSE (p.requested());
    }

    TEST (FilterLoading, at_a_rate_without_a_built_in_set_the_request_stays_until_a_user_file_loads)
    {
        PreparedProcessor p (32000.0);
        EXPECT_TRUE (p.requested());
        p.playBlock();
        EXPECT_TRUE (p.requested());

        const auto file = writeWavSet (64);
        p.processor.setCustomFilterPath (file.getFullPathName());
        p.setFilter (5); // "Custom"
        p.playBlock();

        EXPECT_FALSE (p.requested());
        EXPECT_EQ (p.filter(), 4.0f); // now "Previous Custom Filter"
        EXPECT_EQ (p.processor.parameters.state.getProperty ("customFiltMat").toString(), file.getFullPathName());
        file.deleteFile();
    }

    TEST (FilterLoading, a_user_file_that_does_not_load_is_not_retried_on_every_block)
    {
        for (const auto& path : { writeWavSet (63).getFullPathName(), juce::String ("/nonexistent/set.wav"), juce::String ("relative/set.wav") })
        {
            PreparedProcessor p (48000.0);
            p.processor.setCustomFilterPath (path);
            p.setFilter (5);
            p.playBlock();

            EXPECT_FALSE (p.requested()) << path;
            EXPECT_EQ (p.filter(), 5.0f) << path; // the choice stays as the user left it
        }
    }

    TEST (FilterLoading, restoring_a_state_that_names_another_file_loads_it)
    {
        const auto first = writeWavSet (64), second = writeWavSet (64);

        PreparedProcessor p (48000.0);
        p.processor.setCustomFilterPath (first.getFullPathName());
        p.setFilter (4);
        p.playBlock();
        ASSERT_FALSE (p.requested());

        juce::MemoryBlock state;
        p.processor.getStateInformation (state);
        p.processor.setCustomFilterPath (second.getFullPathName());
        p.playBlock();
        ASSERT_FALSE (p.requested());

        p.processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_TRUE (p.requested());
        p.playBlock();
        EXPECT_FALSE (p.requested());

        first.deleteFile();
        second.deleteFile();
    }
}
