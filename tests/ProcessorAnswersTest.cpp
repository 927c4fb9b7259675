#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ProcessorAnswers, a_fresh_processor_identifies_itself_as_an_effect_without_midi_or_tail)
    {
        TessaroAudioProcessor processor;

        EXPECT_EQ (processor.getName(), "Corvane Converter");
        EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
        EXPECT_FALSE (processor.acceptsMidi());
        EXPECT_FALSE (processor.producesMidi());
        EXPECT_FALSE (processor.isMidiEffect());
        EXPECT_FALSE (processor.supportsMPE());
        EXPECT_FALSE (processor.hasEditor()); // the engine alone; the plug-in gives it the converter's editor
        EXPECT_EQ (processor.getLatencySamples(), 0);
        EXPECT_EQ (processor.getBypassParameter(), nullptr);
    }

    TEST (ProcessorAnswers, offers_one_unnamed_program_that_cannot_be_changed)
    {
        TessaroAudioProcessor processor;
        processor.setCurrentProgram (3);
        processor.changeProgramName (0, "renamed");

        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        for (auto index : { 0, 1, -1 })
            EXPECT_EQ (processor.getProgramName (index), juce::String()) << "program " << index;
    }

    TEST (ProcessorAnswers, has_one_nine_channel_ambisonic_bus_each_way_that_hosts_cannot_add_to)
    {
        TessaroAudioProcessor processor;

        ASSERT_EQ (processor.getBusCount (true), 1);
        ASSERT_EQ (processor.getBusCount (false), 1);

        for (auto isInput : { true, false })
        {
            auto* bus = processor.getBus (isInput, 0);
            EXPECT_EQ (bus->getName(), isInput ? "Input" : "Output");
            EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::ambisonic (2));
            EXPECT_TRUE (bus->isEnabledByDefault());
            EXPECT_FALSE (processor.canAddBus (isInput));
            EXPECT_FALSE (processor.canRemoveBus (isInput));
        }
    }

    TEST (ProcessorAnswers, a_fresh_state_names_no_custom_filter_and_was_never_restored)
    {
        TessaroAudioProcessor processor;
        const auto state = processor.parameters.copyState();

        EXPECT_EQ (state.getType().toString(), "CorvaneParams");
        EXPECT_EQ (state.getProperty ("customFiltMat").toString(), "None");
        EXPECT_TRUE (state.hasProperty ("hasLoadedBefore"));
        EXPECT_FALSE ((bool) state.getProperty ("hasLoadedBefore"));
        // The properties lead the saved element, in this order.
        EXPECT_EQ (state.getPropertyName (0).toString(), "customFiltMat");
        EXPECT_EQ (state.getPropertyName (1).toString(), "hasLoadedBefore");
    }
}
