/*
 * Checks the fixed answers the processor gives hosts and wrappers: its identity and capabilities,
 * a single program that cannot be renamed (and has an empty name under AAX), and parameter
 * notifications on start and restore under LV2 versus VST3. It also checks one ambisonic bus each
 * way and the properties of a fresh state tree. setTypeOfNextNewPlugin is static, so each test
 * resets it to undefined right after construction to keep it from reaching later processors.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>
#include <set>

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

    TEST (ProcessorAnswers, offers_one_program_named_default_that_cannot_be_changed_and_unnamed_in_aax)
    {
        TessaroAudioProcessor processor;
        // Asking for program 3 and renaming program 0 must both be ignored: the current program
        // stays 0 and the name stays "Default".
        processor.setCurrentProgram (3);
        processor.changeProgramName (0, "renamed");

        EXPECT_EQ (processor.getNumPrograms(), 1);
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        // Indices 1 and -1 are outside the single program, yet they must still answer "Default".
        for (auto index : { 0, 1, -1 })
            EXPECT_EQ (processor.getProgramName (index), "Default") << "program " << index;

        // Validators and LV2 hosts show an empty name as a blank or an error; AAX hosts expect it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
        TessaroAudioProcessor inAax;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        EXPECT_EQ (inAax.getProgramName (0), juce::String());
    }

    /** Counts the values a wrapper would pass on to its host. */
    struct HostEar : juce::AudioProcessorListener
    {
        // A set keeps each index once, so its size counts distinct parameters rather than
        // notifications.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { heard.insert (index); }
        // Required by the listener interface; ignored here.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::set<int> heard;
    };

    TEST (ProcessorAnswers, as_lv2_tells_its_host_every_value_when_it_starts_and_after_a_restore)
    {
        for (const auto wrapper : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
            TessaroAudioProcessor processor;
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            HostEar host;
            processor.addListener (&host);

            // LV2 hosts hear of a value only from the plug-in; VST3 hosts ask for it.
            const auto lv2 = wrapper == juce::AudioProcessor::wrapperType_LV2;
            const auto numParameters = (size_t) processor.getParameters().size();
            // prepareToPlay counts as the start. Under LV2 every parameter must be announced once;
            // under VST3 none may be.
            processor.prepareToPlay (48000.0, 256);
            EXPECT_EQ (host.heard.size(), lv2 ? numParameters : 0u);

            // Round-trips the processor's own state. The set is cleared before the restore so that
            // only the restore's notifications are counted.
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            host.heard.clear();
            processor.setStateInformation (state.getData(), (int) state.getSize());
            if (lv2)
                EXPECT_EQ (host.heard.size(), numParameters);
            else
                EXPECT_LE (host.heard.size(), 1u); // only what the restore itself changes
            // host is declared after processor and so is destroyed first; removing it here keeps
            // the processor from holding a dangling listener.
            processor.removeListener (&host);
        }
    }

    TEST (ProcessorAnswers, has_one_nine_channel_ambisonic_bus_each_way_that_hosts_cannot_add_to)
    {
        TessaroAudioProcessor processor;

        ASSERT_EQ (processor.getBusCount (true), 1);
        ASSERT_EQ (processor.getBusCount (false), 1);

        for (auto isInput : { true, false })
        {
            // Bus 0 exists on both sides, as asserted above.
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
        // The property's presence is checked separately, since a missing property would also read
        // as false.
        EXPECT_TRUE (state.hasProperty ("hasLoadedBefore"));
        EXPECT_FALSE ((bool) state.getProperty ("hasLoadedBefore"));
        // The properties lead the saved element, in this order.
        EXPECT_EQ (state.getPropertyName (0).toString(), "customFiltMat");
        EXPECT_EQ (state.getPropertyName (1).toString(), "hasLoadedBefore");
    }
}
