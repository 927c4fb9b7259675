// The saved state: its exact format, the repair of a custom filter choice whose file has
// gone, and the output chosen from the track on the first restore.
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
    namespace id = ParameterIds;
    using Set = juce::AudioChannelSet;

    // Builds a processor whose input is eight discrete channels and whose output is the given set,
    // as a track of that width would. A refused layout only records a failure; the processor is
    // still returned, so later checks run on whatever layout it kept.
    std::unique_ptr<TessaroAudioProcessor> processorWithOutput (const Set& output)
    {
        auto processor = std::make_unique<TessaroAudioProcessor>();
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (0) = Set::discreteChannels (8);
        layout.outputBuses.getReference (0) = output;
        EXPECT_TRUE (processor->setBusesLayout (layout));
        return processor;
    }

    // Function-pointer aliases for the shared helpers, so the tests read value (p, id) and set (p,
    // id, v).
    constexpr auto value = testsupport::parameterValue;
    constexpr auto set = testsupport::setParameter;

    juce::MemoryBlock save (TessaroAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (TessaroAudioProcessor& p, const juce::MemoryBlock& block) { p.setStateInformation (block.getData(), (int) block.getSize()); }

    // Skips the 8-byte header (4-byte tag, 4-byte length) and drops the final zero byte, hence
    // size − 9. For example, a 109-byte block yields the 100 text bytes starting at offset 8. The
    // block must hold at least 9 bytes.
    juce::String textOf (const juce::MemoryBlock& block) { return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9); }

    // Lays out a block the way the processor writes one: tag, length, UTF-8 text, then one zero
    // byte. The length counts UTF-8 bytes rather than characters. The stream's << writes the text
    // without a terminator, so the zero byte is written explicitly.
    juce::MemoryBlock blockWithText (const juce::String& xml)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) xml.getNumBytesAsUTF8());
        out << xml;
        out.writeByte (0);
        return block;
    }

    TEST (SavedState, a_fresh_processor_saves_one_line_of_xml_in_the_binary_wrapper)
    {
        TessaroAudioProcessor processor;
        const auto block = save (processor);
        const auto* bytes = static_cast<const char*> (block.getData());

        // Guards the reads below: textOf's size − 9 and the length field at bytes 4 to 7 both need
        // more than 9 bytes.
        ASSERT_GT (block.getSize(), 9u);
        EXPECT_EQ (juce::String (bytes, 4), "VC2!");
        // The length field counts only the text, so it excludes the 8-byte header and the
        // terminator.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
        EXPECT_EQ (bytes[block.getSize() - 1], 0);

        const auto text = textOf (block);
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvaneParams customFiltMat=\"None\" hasLoadedBefore=\"0\">")) << text;
        EXPECT_FALSE (text.containsChar ('\n'));

        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumChildElements(), 16);
        std::map<juce::String, double> saved;
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            saved[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");
        // The map collapses repeated ids, so a size of 16 after 16 children shows that every PARAM
        // id is distinct.
        EXPECT_EQ (saved.size(), 16u);
        EXPECT_EQ (saved["micWidth"], 90.0);
        EXPECT_EQ (saved["micType"], 3.0);
        EXPECT_EQ (saved["msPattern"], 1.0);
        EXPECT_EQ (saved["trim"], 0.0);
    }

    // output is the track's output set; chosen is the output parameter value expected after
    // restoring a state that was never loaded before.
    struct FirstRestore
    {
        const char* description;
        Set output;
        float chosen;
    };

    void PrintTo (const FirstRestore& c, std::ostream* os) { *os << c.description; }

    class OutputOnFirstRestore : public testing::TestWithParam<FirstRestore> {};

    TEST_P (OutputOnFirstRestore, fits_the_track_and_later_restores_keep_the_saved_choice)
    {
        TessaroAudioProcessor fresh;
        const auto untouched = save (fresh);

        auto processor = processorWithOutput (GetParam().output);
        set (*processor, id::output, parameterValueOf (OutputFormat::fuma1stOrder)); // whatever was there before
        // The untouched state says hasLoadedBefore="0", so the output is picked from the track and
        // overrides the FuMa value set just above.
        restore (*processor, untouched);
        EXPECT_EQ (value (*processor, id::output), GetParam().chosen);

        set (*processor, id::output, parameterValueOf (OutputFormat::fuma2ndOrder));
        const auto resaved = save (*processor);
        // Saving after that restore carries the flag as 1. The reopened processor therefore keeps
        // the saved FuMa choice instead of choosing again from its track.
        EXPECT_TRUE (textOf (resaved).contains ("hasLoadedBefore=\"1\""));

        auto reopened = processorWithOutput (GetParam().output);
        restore (*reopened, resaved);
        EXPECT_EQ (value (*reopened, id::output), parameterValueOf (OutputFormat::fuma2ndOrder));
    }

    // Nine channels (second-order ambisonic) pick ambiX 2nd order, stereo picks the virtual
    // microphone, and four channels pick ambiX 1st order.
    INSTANTIATE_TEST_SUITE_P (Tracks, OutputOnFirstRestore,
                              testing::Values (FirstRestore { "nine_channels", Set::ambisonic (2), parameterValueOf (OutputFormat::ambiX2ndOrder) },
                                               FirstRestore { "stereo", Set::stereo(), parameterValueOf (OutputFormat::virtualMicrophone) },
                                               FirstRestore { "four_channels", Set::ambisonic (1), parameterValueOf (OutputFormat::ambiX1stOrder) }),
                              [] (const testing::TestParamInfo<FirstRestore>& testInfo) { return std::string (testInfo.param.description); });

    TEST (SavedState, an_output_chosen_before_the_first_save_survives_reopening)
    {
        TessaroAudioProcessor inserted;
        set (inserted, id::output, parameterValueOf (OutputFormat::fuma2ndOrder)); // chosen on a fresh instance
        const auto block = save (inserted);

        // A stereo track would otherwise pick the virtual microphone, so FuMa surviving here shows
        // the saved choice wins.
        auto reopened = processorWithOutput (Set::stereo());
        restore (*reopened, block);
        EXPECT_EQ (value (*reopened, id::output), parameterValueOf (OutputFormat::fuma2ndOrder));
    }

    TEST (SavedState, a_custom_filter_choice_stays_only_while_its_file_exists)
    {
        const auto file = juce::File::createTempFile ("wav");
        file.replaceWithText ("stand-in: only its existence matters here");
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

        // Only an existing regular file keeps filter value 4. A directory, a missing absolute
        // path, "None" and a relative path all fall back to 0.
        const std::pair<juce::String, float> cases[] = {
            { file.getFullPathName(), 4.0f },
            { folder.getFullPathName(), 0.0f },
            { "/nonexistent/filters.wav", 0.0f },
            { "None", 0.0f },
            { "relative/filters.wav", 0.0f },
        };

        // Each case uses a fresh source and target, so no path or filter value carries over
        // between cases.
        for (const auto& [path, expectedFilter] : cases)
        {
            TessaroAudioProcessor source;
            source.setCustomFilterPath (path);
            set (source, id::filter, 4.0f);
            const auto block = save (source);

            TessaroAudioProcessor target;
            restore (target, block);
            EXPECT_EQ (value (target, id::filter), expectedFilter) << path;
        }
        // EXPECT_EQ does not abort, so the temporary file is deleted even when a case fails.
        file.deleteFile();
    }

    TEST (SavedState, a_restored_value_that_is_not_a_number_keeps_the_default_and_the_output_stays_finite)
    {
        for (const auto* damaged : { "nan", "inf", "-inf" })
        {
            TessaroAudioProcessor processor;
            // The play configuration (8 in, 9 out, 48 kHz, 256 samples) must be set before
            // prepareToPlay, so that processBlock below runs on a prepared processor.
            processor.setPlayConfigDetails (8, 9, 48000.0, 256);
            processor.prepareToPlay (48000.0, 256);
            const auto text = juce::String (R"(<CorvaneParams customFiltMat="None" hasLoadedBefore="1">)")
                            + "<PARAM id=\"yaw\" value=\"" + damaged + "\"/><PARAM id=\"pitch\" value=\"" + damaged + "\"/>"
                            + "<PARAM id=\"roll\" value=\"" + damaged + "\"/><PARAM id=\"msBalance\" value=\"" + damaged + "\"/>"
                            + R"(<PARAM id="trim" value="4"/><PARAM id="output" value="5"/></CorvaneParams>)";
            restore (processor, blockWithText (text));

            for (const auto* id : { id::yaw, id::pitch, id::roll, id::msBalance })
                EXPECT_EQ (value (processor, id), 0.0f) << id << " = " << damaged;
            // Only the damaged values fall back; trim's 4 must still arrive from the same block.
            EXPECT_EQ (value (processor, id::trim), 4.0f); // the rest of the state is restored

            juce::AudioBuffer<float> block (9, 256);
            juce::MidiBuffer midi;
            // The buffer is reused, and processBlock leaves its output in it. The eight input
            // channels are therefore refilled before each of the three blocks: a 0.1-amplitude
            // sine, offset by 7 samples per channel.
            for (int b = 0; b < 3; ++b)
            {
                for (int c = 0; c < 8; ++c)
                    for (int i = 0; i < 256; ++i)
                        block.setSample (c, i, 0.1f * std::sin (0.05f * (float) (i + 7 * c)));
                processor.processBlock (block, midi);
            }
            for (int c = 0; c < 9; ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (block.getSample (c, i))) << damaged << ", channel " << c;
        }
    }

    TEST (SavedState, a_restore_puts_switches_and_choices_a_host_left_between_steps_on_their_steps)
    {
        TessaroAudioProcessor processor;
        auto* activateR = processor.parameters.getParameter (id::activateR);
        auto* output = processor.parameters.getParameter (id::output);
        // Both values lie between steps: 0.2457 on a switch and 0.37 on a choice.
        activateR->setValueNotifyingHost (0.2457f);
        output->setValueNotifyingHost (0.37f);

        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // Saving and restoring the same processor must snap each value onto a step.
        restore (processor, state);

        // The switch rounds down to off. For output, a value of 2 at normalized 0.4 means steps of
        // 0.2; 0.37 × 5 = 1.85 rounds to step 2, which is 0.4.
        EXPECT_EQ (activateR->getValue(), 0.0f);
        EXPECT_EQ (output->getValue(), 0.4f); // "FuMa 2nd Order", the step 0.37 selected
        EXPECT_EQ (value (processor, id::output), 2.0f);
    }

    TEST (SavedState, accepts_its_root_in_any_letter_case)
    {
        TessaroAudioProcessor processor;
        // The root is written in lowercase, and the trim of 7.5 is still expected to be read.
        restore (processor, blockWithText (R"(<corvaneparams customFiltMat="None" hasLoadedBefore="1"><PARAM id="trim" value="7.5"/></corvaneparams>)"));
        EXPECT_EQ (value (processor, id::trim), 7.5f);
    }

    TEST (SavedState, an_empty_or_rejected_block_changes_nothing_not_even_the_output_choice)
    {
        TessaroAudioProcessor fresh;
        const auto untouched = save (fresh);

        // A block with no bytes, 16 bytes of text with no valid header, and a well-formed block
        // whose root belongs to another plug-in.
        const std::pair<const char*, juce::MemoryBlock> rejected[] = {
            { "empty", {} },
            { "not a state", juce::MemoryBlock ("garbage!garbage!", 16) },
            { "another plug-in's", blockWithText (R"(<OtherPlugin><PARAM id="output" value="1"/></OtherPlugin>)") },
        };
        for (const auto& [description, block] : rejected)
        {
            // Inserted on a stereo track: the first restore chooses the virtual microphone,
            // then the user chooses FuMa.
            auto processor = processorWithOutput (Set::stereo());
            restore (*processor, untouched);
            set (*processor, id::output, parameterValueOf (OutputFormat::fuma2ndOrder));
            set (*processor, id::trim, 5.0f);

            // A rejected block must not trigger a fresh choice from the track, so both the chosen
            // FuMa output and the trim of 5 stay.
            restore (*processor, block);
            EXPECT_EQ (value (*processor, id::output), parameterValueOf (OutputFormat::fuma2ndOrder)) << description;
            EXPECT_EQ (value (*processor, id::trim), 5.0f) << description;
        }

        // A processor that never had a state keeps saying so.
        auto processor = processorWithOutput (Set::stereo());
        // A null pointer with size 0 on a processor that was never restored.
        processor->setStateInformation (nullptr, 0);
        // The output stays at the ambiX 2nd-order default instead of the stereo track's virtual
        // microphone, and the loaded flag stays false.
        EXPECT_EQ (value (*processor, id::output), parameterValueOf (OutputFormat::ambiX2ndOrder));
        EXPECT_FALSE ((bool) processor->parameters.state.getProperty ("hasLoadedBefore"));
    }
}
