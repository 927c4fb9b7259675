// The built plug-in bundles, loaded through JUCE's plug-in hosting exactly as a host
// loads them: what a user's DAW sees is what these tests see.
#include "PluginHost.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    // Every instance in this file is prepared at this rate and block size by loadBuiltPlugin, and
    // the render calls cut their noise into blocks of blockSize.
    constexpr double sampleRateHz = 48000.0;
    constexpr int blockSize = 256;

    // The plug-in's own parameters, in the order a VST3 host lists them. The first test compares
    // against this list as it stands for VST3 and sorted for LV2, so adding, removing or renaming
    // a parameter means editing it here.
    const char* const parameterNamesInOrder[] = {
        "Trim", "Rotation", "Tilt (Pitch)", "Roll", "Mic Orientation", "Output", "Filter",
        "High Pass Active", "Activate R Channel", "Mic Width", "Mic Pattern", "Mic Type",
        "High Pass Cut-off", "Mid-Side Pattern", "Mid-Side Balance", "Mid-Side Output",
    };

    // One test parameter per built format: format becomes the test-name suffix and the printed
    // value, and identifier is what PluginHost::load is given, a bundle path for VST3 and a URI
    // for LV2.
    struct Bundle
    {
        const char* format;
        const char* identifier;
        bool hostShowsParameterOrderAndVersion; // LV2 hosts list parameters by their URIs
    };

    // The same URI names the plug-in in Lv2DescriptionTest, where each parameter's URI is built
    // from it, so the two must change together.
    constexpr const char* lv2Uri = "urn:tarnwick:corvane-converter";

    // The LV2 folder is registered before every load, whichever format is asked for, so that an
    // LV2 URI can be resolved. Callers treat a null result as failure and print error with it.
    std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (PluginHost& host, const char* identifier, juce::String& error)
    {
        host.addLv2Folder (juce::File (CORVANE_LV2_BUNDLE).getParentDirectory());
        return host.load (identifier, sampleRateHz, blockSize, error);
    }

    // Makes gtest print a Bundle as its format name in failure messages instead of its raw bytes.
    void PrintTo (const Bundle& value, std::ostream* os) { *os << value.format; }

    class HostedPlugin : public testing::TestWithParam<Bundle>
    {
    protected:
        // Each test gets a freshly loaded instance, so parameter and state changes in one test
        // never reach the next. The fatal ASSERT in SetUp keeps the test body from running on a
        // null plugin.
        void SetUp() override
        {
            juce::String error;
            plugin = loadBuiltPlugin (host, GetParam().identifier, error);
            ASSERT_NE (plugin, nullptr) << error;
        }

        // Declared before plugin, so it is destroyed after it: members go in reverse order, and
        // the instance is released while its host still exists.
        PluginHost host;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };

    juce::AudioBuffer<float> noise (int numChannels, int numSamples)
    {
        return testsupport::whiteNoise (numChannels, numSamples, 42, 0.25f);
    }

    TEST_P (HostedPlugin, shows_its_name_its_editor_and_its_sixteen_parameters)
    {
        EXPECT_EQ (plugin->getName(), "Corvane Converter");
        EXPECT_TRUE (plugin->hasEditor());
        EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Tarnwick");
        EXPECT_FALSE (plugin->getPluginDescription().isInstrument);

        // A VST3 host adds its own bypass parameter after the plug-in's own.
        auto parameters = plugin->getParameters();
        parameters.removeFirstMatchingValue (plugin->getBypassParameter());

        // getName (100) allows up to 100 characters, more than any expected name has, so no name
        // comes back shortened.
        juce::StringArray names, expectedNames (parameterNamesInOrder, (int) std::size (parameterNamesInOrder));
        for (auto* parameter : parameters)
            names.add (parameter->getName (100));

        // For LV2 only the set of names is compared, because the order is the host's. The version
        // is checked only where the host shows it, which is the VST3 case.
        if (! GetParam().hostShowsParameterOrderAndVersion)
        {
            names.sort (false);
            expectedNames.sort (false);
        }
        else
        {
            EXPECT_EQ (plugin->getPluginDescription().version, "1.2.0");
        }

        EXPECT_EQ (names, expectedNames);
    }

    TEST_P (HostedPlugin, starts_with_nine_ambisonic_channels_each_way_and_processes_blocks)
    {
        // Nine is the channel count of second-order ambisonics, (2 + 1) squared.
        EXPECT_EQ (plugin->getTotalNumInputChannels(), 9);
        EXPECT_EQ (plugin->getTotalNumOutputChannels(), 9);
        EXPECT_EQ (plugin->getLatencySamples(), 0);

        // 8 x 256 + 17 = 2065 samples, which is not a whole number of blocks, so a short final
        // block is part of the run.
        const auto output = PluginHost::render (*plugin, noise (9, blockSize * 8 + 17), blockSize);
        EXPECT_EQ (output.getNumChannels(), 9);
        EXPECT_TRUE (PluginHost::allFinite (output));
    }

    TEST_P (HostedPlugin, restores_a_saved_state)
    {
        // Parameters are looked up by display name. A null here means a name no longer matches,
        // and the ASSERTs below stop the test before it is dereferenced.
        auto* trim = PluginHost::findParameter (*plugin, "Trim");
        auto* width = PluginHost::findParameter (*plugin, "Mic Width");
        auto* output = PluginHost::findParameter (*plugin, "Output");
        ASSERT_NE (trim, nullptr);
        ASSERT_NE (width, nullptr);
        ASSERT_NE (output, nullptr);

        // As in a host: changes reach the plug-in with its next block (LV2 sends them as
        // events), and what the plug-in reports back arrives on the message thread.
        const auto playABlock = [this]
        {
            PluginHost::render (*plugin, noise (9, blockSize), blockSize);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        };

        trim->setValueNotifyingHost (0.75f);
        width->setValueNotifyingHost (0.25f);
        output->setValueNotifyingHost (0.6f); // "FuMa 1st Order", the fourth of six
        playABlock();
        // The expected values are taken as the text the plug-in reports after the round trip, so
        // the check does not depend on how each parameter maps its normalised value.
        const auto savedTrim = trim->getCurrentValueAsText();
        const auto savedWidth = width->getCurrentValueAsText();
        // With six choices, 0.6 x (6 - 1) = 3 selects index 3. Reordering the choices or moving
        // this value changes the text expected here and at the end of the test.
        EXPECT_EQ (output->getCurrentValueAsText(), "FuMa 1st Order");

        juce::MemoryBlock state;
        // Captured after playABlock, so the state holds the values the plug-in has applied and
        // reported back.
        plugin->getStateInformation (state);
        ASSERT_GT (state.getSize(), 0u);

        // Every parameter is moved away from its saved value so the restore has something to undo.
        // Only trim is asserted to have changed.
        trim->setValueNotifyingHost (0.1f);
        width->setValueNotifyingHost (1.0f);
        output->setValueNotifyingHost (0.0f);
        playABlock();
        ASSERT_NE (trim->getCurrentValueAsText(), savedTrim);

        // A block is played before the checks, as after the other changes, so the restored values
        // have the same chance to come back on the message thread.
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        playABlock();

        EXPECT_EQ (trim->getCurrentValueAsText(), savedTrim);
        EXPECT_EQ (width->getCurrentValueAsText(), savedWidth);
        EXPECT_EQ (output->getCurrentValueAsText(), "FuMa 1st Order");
    }

    // Runs every HostedPlugin test once per bundle. The lambda names each instance VST3 or LV2, so
    // a gtest filter can select one format.
    INSTANTIATE_TEST_SUITE_P (BuiltBundles, HostedPlugin,
                              testing::Values (Bundle { "VST3", CORVANE_VST3_BUNDLE, true },
                                               Bundle { "LV2", lv2Uri, false }),
                              [] (const testing::TestParamInfo<Bundle>& testInfo) { return std::string (testInfo.param.format); });

    // Layout negotiation through the VST3 wrapper. VST3 has no discrete eight-channel
    // arrangement, and JUCE's VST3 layer cannot carry octagonal's wide speakers, so the
    // capsules arrive as 7.1 or 7.1 SDDS there.
    struct LayoutRequest
    {
        // Also used as the test-name suffix, so it must stay a valid gtest name made of letters,
        // digits and underscores.
        const char* description;
        juce::AudioChannelSet input, output;
        // Whether setMainLayout is expected to succeed. Channel counts and rendering are checked
        // only for accepted requests.
        bool accepted;
    };

    void PrintTo (const LayoutRequest& value, std::ostream* os) { *os << value.description; }

    // Has no fixture state: each request loads its own VST3 instance inside the test body, so one
    // request's layout never carries into the next.
    class HostedVst3Layout : public testing::TestWithParam<LayoutRequest> {};

    TEST_P (HostedVst3Layout, is_accepted_or_refused_by_the_plugin)
    {
        PluginHost host;
        juce::String error;
        auto plugin = loadBuiltPlugin (host, CORVANE_VST3_BUNDLE, error);
        ASSERT_NE (plugin, nullptr) << error;

        const auto& request = GetParam();
        // The layout call gets the rate and block size too, and its boolean result must equal the
        // expected acceptance exactly.
        EXPECT_EQ (PluginHost::setMainLayout (*plugin, request.input, request.output, sampleRateHz, blockSize),
                   request.accepted);

        if (request.accepted)
        {
            EXPECT_EQ (plugin->getMainBusNumInputChannels(), request.input.size());
            EXPECT_EQ (plugin->getMainBusNumOutputChannels(), request.output.size());

            const auto output = PluginHost::render (*plugin, noise (request.input.size(), blockSize * 4), blockSize);
            EXPECT_EQ (output.getNumChannels(), request.output.size());
            EXPECT_TRUE (PluginHost::allFinite (output));
        }
    }

    using Set = juce::AudioChannelSet;
    // ambisonic (2) has 9 channels and ambisonic (1) has 4. The two 7.1 sets stand for the eight
    // capsules, as the opening comment describes. A 5.1 output and the seven-channel 7.0 input are
    // expected to be refused.
    INSTANTIATE_TEST_SUITE_P (Requests, HostedVst3Layout,
                              testing::Values (LayoutRequest { "ambisonic9_to_ambisonic9", Set::ambisonic (2),       Set::ambisonic (2),   true },
                                               LayoutRequest { "sdds71_to_stereo",         Set::create7point1SDDS(), Set::stereo(),        true },
                                               LayoutRequest { "surround71_to_ambisonic4", Set::create7point1(),     Set::ambisonic (1),   true },
                                               LayoutRequest { "ambisonic9_to_stereo",     Set::ambisonic (2),       Set::stereo(),        true },
                                               LayoutRequest { "surround71_to_5_1",        Set::create7point1(),     Set::create5point1(), false },
                                               LayoutRequest { "surround70_to_stereo",     Set::create7point0(),     Set::stereo(),        false }),
                              [] (const testing::TestParamInfo<LayoutRequest>& testInfo) { return std::string (testInfo.param.description); });
}
