// The offline converter: its options, and that a converted take is exactly what the
// plug-in makes of it.
#include "OfflineConverter.h"
#include "ParameterIds.h"
#include "PartialFile.h"
#include "PlaneWaveSimulator.h"
#include "ProcessorProperties.h"
#include "WavFile.h"
#include "support/AudioFiles.h"
#include "support/ProcessorHarness.h"
#include "support/RiffFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
    namespace id = ParameterIds;

    // Tests the offline converter's command-line parsing and checks that converting a recording
    // gives what the plug-in processor produces for the same input and settings. Helpers write a
    // simulated eight-capsule take as a 32-bit WAV and save plug-in states as preset files. Most
    // tests call outputFileFor and convertRecording, read the result back and compare it with the
    // output of a processor harness set the same way. Others feed bad or damaged recordings and
    // presets and check the exact problem or warning text, that a refusal leaves no output behind,
    // and that recoverable audio is still converted. Further tests check the sound-field map
    // filled during conversion and that broadcast-wave metadata is carried over.
    struct OptionCase
    {
        std::vector<const char*> arguments;
        const char* error;                 ///< a part of the message, or "" for success
        const char* parameter = nullptr;   ///< checked on success
        float value = 0.0f;
    };

    // Lets the test framework print a case as its argument list, so a failing case is named by its
    // command line.
    void PrintTo (const OptionCase& c, std::ostream* os) { for (auto* a : c.arguments) *os << a << " "; }

    class ConverterOptions : public testing::TestWithParam<OptionCase> {};

    // A default processor is passed so the parser takes parameter names, ranges and choice texts
    // from the plug-in itself.
    TEST_P (ConverterOptions, are_read_with_the_plugins_names_ranges_and_texts)
    {
        const TessaroAudioProcessor plugin;
        juce::StringArray arguments;
        for (auto* a : GetParam().arguments)
            arguments.add (a);

        ConversionOptions options;
        const auto error = parseConversionOptions (arguments, plugin, options);

        // An empty expected error marks a case that must parse; only cases naming a parameter then
        // check its stored value.
        if (juce::String (GetParam().error).isEmpty())
        {
            ASSERT_TRUE (error.isEmpty()) << error;
            if (GetParam().parameter != nullptr)
            {
                // Choice options store the choice's index, so "--high-pass 120" becomes 1.0 as the
                // second of 80, 120, 160 and off, while "--mic-width 120.5" stores the number
                // itself.
                EXPECT_EQ (options.parameterValues[GetParam().parameter], GetParam().value);
            }
        }
        else
        {
            EXPECT_TRUE (error.contains (GetParam().error)) << error;
        }
    }

    // Cases cover long and short choice names, a flag without a value, signed and leading-dot
    // numbers, and malformed ones such as "1.2.3", "30-", "-", "." and "+-3"; errors are matched
    // by substring, so each case gives only a telling part of the message.
    INSTANTIATE_TEST_SUITE_P (
        Arguments, ConverterOptions,
        testing::Values (OptionCase { { "a.wav", "--output", "FuMa 1st Order" }, "", id::output, parameterValueOf (OutputFormat::fuma1stOrder) },
                         OptionCase { { "a.wav", "--output", "vmic" }, "", id::output, parameterValueOf (OutputFormat::virtualMicrophone) },
                         OptionCase { { "a.wav", "--output", "mid-side" }, "", id::output, parameterValueOf (OutputFormat::midSide) },
                         OptionCase { { "a.wav", "--filter", "Type 2 LN" }, "", id::filter, 3.0f },
                         OptionCase { { "a.wav", "--orientation", "end fire" }, "", id::orientation, 2.0f },
                         OptionCase { { "a.wav", "--mic-width", "120.5" }, "", id::micWidth, 120.5f },
                         OptionCase { { "a.wav", "--ms-balance", "-0.25" }, "", id::msBalance, -0.25f },
                         OptionCase { { "a.wav", "--activate-r" }, "", id::activateR, 1.0f },
                         OptionCase { { "a.wav", "--high-pass", "120" }, "", id::hpCutoff, 1.0f },
                         OptionCase { { "a.wav", "--trim", "30" }, "--trim: \"30\" is not a number from -20 to 20" },
                         OptionCase { { "a.wav", "--yaw", "left" }, "--yaw: \"left\" is not a number" },
                         OptionCase { { "a.wav", "--output", "surround" }, "is not \"ambiX 2nd Order\"" },
                         OptionCase { { "a.wav", "--high-pass", "100" }, "not one of 80, 120, 160 or off" },
                         OptionCase { { "a.wav", "--jobs", "0" }, "--jobs needs a whole number" },
                         OptionCase { { "a.wav", "--mic-width" }, "--mic-width needs a number from 0 to 180" },
                         OptionCase { { "a.wav", "--preset", "/nonexistent.state" }, "does not exist" },
                         OptionCase { { "a.wav", "--colour", "red" }, "unknown option --colour" },
                         OptionCase { { "a.wav", "--map", "field.jpg" }, "--map needs a file name ending in .png" },
                         OptionCase { { "a.wav", "--map-window", "0" }, "--map-window needs a number of seconds above 0" },
                         OptionCase { { "a.wav", "--trim", "+0.5" }, "", id::trim, 0.5f },
                         OptionCase { { "a.wav", "--yaw", "-.25" }, "", id::yaw, -0.25f },
                         OptionCase { { "a.wav", "--trim", "1.2.3" }, "--trim: \"1.2.3\" is not a number" },
                         OptionCase { { "a.wav", "--yaw", "30-" }, "--yaw: \"30-\" is not a number" },
                         OptionCase { { "a.wav", "--trim", "-" }, "--trim: \"-\" is not a number" },
                         OptionCase { { "a.wav", "--pitch", "." }, "--pitch: \".\" is not a number" },
                         OptionCase { { "a.wav", "--roll", "+-3" }, "--roll: \"+-3\" is not a number" },
                         OptionCase { { "a.wav", "--map-window", "1.2.3" }, "--map-window needs a number" },
                         OptionCase { { "a.wav", "--jobs", "-1" }, "--jobs needs a whole number" },
                         OptionCase { { "a.wav", "--filter", "Custom" }, "--filter \"Custom\" needs a filter file" },
                         OptionCase { { "a.wav", "--filter", "Previous Custom Filter" }, "--filter \"Previous Custom Filter\" needs a filter file" },
                         OptionCase { { "--force" }, "no input files given" }));

    // The fixed seed makes every take identical: noise of up to ±0.25 arriving as a plane wave
    // from 40° azimuth and 15° elevation, by default 9600 samples, 0.2 s at 48 kHz.
    juce::File simulatedTake (const juce::String& name, int rate = 48000, int numChannels = 8, int numSamples = 9600)
    {
        std::vector<double> signal ((size_t) numSamples);
        juce::Random random (5);
        for (auto& s : signal)
            s = (random.nextDouble() - 0.5) * 0.5;
        auto capsules = acoustics::renderPlaneWaves ({ { acoustics::Direction::fromDegrees (40, 15), signal } }, numSamples, rate);
        // The capsule list is cut down or padded with copies of the first capsule to reach the
        // wanted channel count, such as two for the stereo refusal case.
        capsules.resize ((size_t) numChannels, capsules.front());

        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        // EXPECT rather than ASSERT because the helper returns a value; a failed write still fails
        // the test.
        EXPECT_TRUE (acoustics::writeWav32 (file.getFullPathName().toStdString(), rate, capsules));
        return file;
    }

    constexpr auto readAll = testsupport::readWavFile;

    /** A state saved by the plug-in with these parameter values, as a temporary file. */
    juce::File presetSavedWith (std::initializer_list<std::pair<const char*, float>> values)
    {
        // Only the listed parameters are set on a fresh processor before its state is saved.
        TessaroAudioProcessor plugin;
        for (const auto& [parameter, value] : values)
            testsupport::setParameter (plugin, parameter, value);
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto preset = juce::File::createTempFile ("state");
        preset.replaceWithData (state.getData(), state.getSize());
        return preset;
    }

    TEST (OfflineConverter, converts_a_take_exactly_as_the_plugin_plays_it)
    {
        // Long enough to be read and written in several pieces, the last one short.
        const auto take = simulatedTake ("corvane-take.wav", 48000, 8, 70001);
        const auto recording = readAll (take);

        using Set = juce::AudioChannelSet;
        // Each output value is paired with the layout the harness needs: 0 and 2 give nine-channel
        // second-order ambisonics, 1 and 3 four-channel first order, 4 and 5 stereo.
        for (const auto& [output, outputSet] : { std::pair { 0.0f, Set::ambisonic (2) }, std::pair { 1.0f, Set::ambisonic (1) },
                                                 std::pair { 2.0f, Set::ambisonic (2) }, std::pair { 3.0f, Set::ambisonic (1) },
                                                 std::pair { 4.0f, Set::stereo() }, std::pair { 5.0f, Set::stereo() } })
        {
            ConversionOptions options;
            options.force = true;
            options.parameterValues[id::output] = output;
            // A non-zero yaw puts the rotation into the comparison.
            options.parameterValues[id::yaw] = 30.0f;
            const auto result = outputFileFor (take, options);
            ASSERT_TRUE (convertRecording (take, result, options).converted());

            testsupport::ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8), outputSet);
            harness.set (id::output, output);
            harness.set (id::yaw, 30.0f);
            harness.settle();
            // The whole recording played through the processor is the reference for the converted
            // file.
            const auto expected = harness.play (recording);
            const auto converted = readAll (result);

            ASSERT_EQ (converted.getNumChannels(), outputSet.size());
            // The result must have exactly as many frames as the take, with nothing added or cut.
            ASSERT_EQ (converted.getNumSamples(), recording.getNumSamples());
            for (int c = 0; c < converted.getNumChannels(); ++c)
                for (int i = 0; i < converted.getNumSamples(); ++i)
                    ASSERT_NEAR (converted.getSample (c, i), expected.getSample (c, i), 1e-5f) << "output " << output << ", channel " << c << ", sample " << i;
            result.deleteFile();
        }
        take.deleteFile();
    }

    TEST (OfflineConverter, applies_a_preset_saved_by_the_plugin)
    {
        const auto take = simulatedTake ("corvane-preset-take.wav");

        const auto preset = presetSavedWith ({ { id::output, parameterValueOf (OutputFormat::fuma2ndOrder) }, { id::roll, -20.0f } });

        ConversionOptions options;
        options.force = true;
        options.preset = preset;
        // The output is also given directly, while the roll of −20 reaches the converter only
        // through the preset, so a match with the harness shows the preset was applied.
        options.parameterValues[id::output] = parameterValueOf (OutputFormat::fuma2ndOrder);
        const auto result = outputFileFor (take, options);
        ASSERT_TRUE (convertRecording (take, result, options).converted());

        testsupport::ProcessorHarness harness;
        harness.set (id::output, parameterValueOf (OutputFormat::fuma2ndOrder));
        harness.set (id::roll, -20.0f);
        harness.settle();
        const auto expected = harness.play (readAll (take));
        const auto converted = readAll (result);
        // Nine channels for the second-order output; checking every seventh sample keeps the loop
        // short.
        for (int c = 0; c < 9; ++c)
            for (int i = 0; i < converted.getNumSamples(); i += 7)
                ASSERT_NEAR (converted.getSample (c, i), expected.getSample (c, i), 1e-5f) << c << ", " << i;

        for (const auto& file : { take, preset, result })
            file.deleteFile();
    }

    TEST (OfflineConverter, refuses_bad_recordings_with_a_reason_and_leaves_nothing_behind)
    {
        const auto stereo = simulatedTake ("corvane-stereo.wav", 48000, 2);
        const auto oddRate = simulatedTake ("corvane-32k.wav", 32000);
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        const auto text = temp.getChildFile ("corvane-notes.wav");
        text.replaceWithText ("not audio");
        const auto folder = temp.getChildFile ("corvane-a-folder.wav");
        folder.createDirectory();
        // The 262140-byte data body is exactly two frames of 65535 16-bit channels, so only the
        // channel count is out of bounds.
        const auto wide = testsupport::RiffFile().chunk ("fmt ", testsupport::formatBody (1, 65535, 48000, 16))
                              .chunk ("data", std::string (262140, '\0')).writeTo ("corvane-wide.wav");
        // Ten 8-channel frames at 1 Hz, so the rate is what gets refused.
        const auto slow = testsupport::RiffFile().chunk ("fmt ", testsupport::formatBody (1, 8, 1, 16))
                              .chunk ("data", testsupport::pcm16Frames (8, 10)).writeTo ("corvane-1hz.wav");

        // Problems are compared exactly, so each refusal must produce this text and nothing more.
        const std::pair<juce::File, const char*> cases[] = {
            { stereo, "has 2 channels; an A-format recording has 8" },
            { wide, "has 65535 channels; an A-format recording has 8" },
            { slow, "has a sample rate of 1 Hz; recordings are made at 8000 to 768000 Hz" },
            { oddRate, "no built-in filter set for 32000 Hz (they exist for 44100, 48000, 88200, 96000, 192000 Hz); give a filter file with --filter" },
            { text, "is not an audio file in a format we read (WAV, BWF, RF64, AIFF, FLAC, Ogg Vorbis)" },
            { folder, "is a folder, not an audio file" },
            { juce::File ("/nonexistent/take.wav"), "does not exist" },
        };

        // Default options, so force stays off for the whole test.
        ConversionOptions options;
        for (const auto& [input, message] : cases)
        {
            const auto output = outputFileFor (input, options);
            const auto report = convertRecording (input, output, options);
            EXPECT_FALSE (report.converted());
            EXPECT_EQ (report.problem, message);
            EXPECT_FALSE (output.exists()) << output.getFullPathName();
            // A refusal must leave neither the result nor a stale partial file in the output's
            // folder.
            EXPECT_TRUE (PartialFile::findStale (output.getParentDirectory()).isEmpty());
        }

        // An existing result is kept unless asked.
        const auto good = simulatedTake ("corvane-good.wav");
        const auto output = outputFileFor (good, options);
        output.replaceWithText ("earlier work");
        // With force off, an existing result is kept and the problem names the option that would
        // overwrite it.
        EXPECT_TRUE (convertRecording (good, output, options).problem.contains ("exists (--force overwrites it)"));
        EXPECT_EQ (output.loadFileAsString(), "earlier work");

        for (const auto& file : { stereo, oddRate, text, good, output, wide, slow })
            file.deleteFile();
        folder.deleteRecursively();
    }

    TEST (OfflineConverter, recovers_the_frames_really_in_a_damaged_recording_and_says_so)
    {
        using testsupport::RiffFile;
        // 8 channels of 16-bit audio make each frame 16 bytes, so 4800 frames are 0.1 s at 48 kHz.
        const auto fmt = testsupport::formatBody (1, 8, 48000, 16);
        const auto audio = testsupport::pcm16Frames (8, 4800);
        std::string deepXml;
        // 100000 nested opening tags that are never closed.
        for (int i = 0; i < 100000; ++i)
            deepXml += "<a>";
        // A 28-byte cue chunk whose first four bytes are overwritten; like the iXML chunk, it must
        // neither stop conversion nor raise a warning.
        std::string hugeCue (28, '\0');
        hugeCue.replace (0, 4, "\xFF\xFF\xFF\x7F");

        ConversionOptions options;
        options.force = true;
        const auto intact = RiffFile().chunk ("fmt ", fmt).chunk ("data", audio).writeTo ("corvane-intact.wav");
        // Converting the intact file gives the reference every damaged file must match exactly.
        ASSERT_TRUE (convertRecording (intact, outputFileFor (intact, options), options).converted());
        const auto expected = readAll (outputFileFor (intact, options));
        ASSERT_EQ (expected.getNumSamples(), 4800);

        const std::pair<juce::File, const char*> cases[] = {
            { RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 480000 * 16, audio).writeTo ("corvane-card-full.wav"),
              "claims 480000 frames but the file holds 4800" },
            { RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 0xFFFFFFFF, audio).writeTo ("corvane-power-lost.wav"),
              "does not say how much audio it holds" },
            { RiffFile().chunk ("fmt ", fmt).chunk ("cue ", hugeCue).chunk ("data", audio).writeTo ("corvane-cue.wav"), "" },
            { RiffFile().chunk ("fmt ", fmt).chunk ("iXML", deepXml).chunk ("data", audio).writeTo ("corvane-ixml.wav"), "" },
        };
        for (const auto& [input, warning] : cases)
        {
            const auto output = outputFileFor (input, options);
            const auto report = convertRecording (input, output, options);
            ASSERT_TRUE (report.converted()) << report.problem;
            // An empty expected text means no warning at all.
            EXPECT_TRUE (juce::String (warning).isEmpty() ? report.warning.isEmpty() : report.warning.contains (warning)) << report.warning;

            const auto converted = readAll (output);
            ASSERT_EQ (converted.getNumSamples(), expected.getNumSamples()) << input.getFileName();
            for (int c = 0; c < 9; ++c)
                for (int i = 0; i < converted.getNumSamples(); i += 11)
                    ASSERT_EQ (converted.getSample (c, i), expected.getSample (c, i)) << input.getFileName();
            input.deleteFile();
            output.deleteFile();
        }
        intact.deleteFile();
        // The intact file's output name is computed again so its result can be deleted.
        outputFileFor (intact, options).deleteFile();
    }

    TEST (OfflineConverter, takes_the_presets_output_unless_the_command_line_chooses_one)
    {
        const auto take = simulatedTake ("corvane-preset-output.wav");
        const auto preset = presetSavedWith ({ { id::output, parameterValueOf (OutputFormat::virtualMicrophone) } });

        ConversionOptions fromPreset;
        fromPreset.force = true;
        fromPreset.preset = preset;
        // An empty return means completion succeeded, and the output format then comes from the
        // preset.
        ASSERT_EQ (completeOptionsFromPreset (fromPreset), "");
        const auto result = outputFileFor (take, fromPreset);
        // The file name ends in the suffix of the chosen format, and virtual-microphone output has
        // two channels.
        EXPECT_TRUE (result.getFileName().endsWith ("-vmic.wav")) << result.getFileName();
        ASSERT_TRUE (convertRecording (take, result, fromPreset).converted());
        EXPECT_EQ (readAll (result).getNumChannels(), 2);

        ConversionOptions overridden = fromPreset;
        // Clearing the values drops any output filled in from the preset, so the explicit
        // first-order choice must survive completion.
        overridden.parameterValues.clear();
        overridden.parameterValues[id::output] = parameterValueOf (OutputFormat::fuma1stOrder);
        ASSERT_EQ (completeOptionsFromPreset (overridden), "");
        EXPECT_EQ (overridden.parameterValues[id::output], parameterValueOf (OutputFormat::fuma1stOrder));

        for (const auto& file : { take, preset, result })
            file.deleteFile();
    }

    TEST (OfflineConverter, refuses_a_preset_that_is_not_a_usable_saved_state)
    {
        const auto take = simulatedTake ("corvane-preset-refused.wav");
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        // Builds a real state that names a filter file and selects it, so the converter must open
        // that file.
        const auto stateNaming = [] (const juce::String& filterFile)
        {
            TessaroAudioProcessor plugin;
            plugin.parameters.state.setProperty (ProcessorProperties::customFilterPath, filterFile, nullptr);
            testsupport::setParameter (plugin, id::filter, 4.0f); // "Previous Custom Filter"
            juce::MemoryBlock state;
            plugin.getStateInformation (state);
            return state;
        };
        const auto write = [&] (const char* name, const juce::MemoryBlock& data)
        {
            const auto file = temp.getChildFile (name);
            file.replaceWithData (data.getData(), data.getSize());
            return file;
        };
        juce::MemoryBlock otherPlugin;
        // A well-formed state whose root element belongs to another plug-in.
        juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherPlugin"), otherPlugin);
        const auto real = stateNaming ("");
        const auto huge = temp.getChildFile ("corvane-zeros.state");
        huge.replaceWithText ({});
        // 200u << 20 is 209715200 bytes, reported as 200.0 MB.
        std::filesystem::resize_file (huge.getFullPathName().toStdString(), 200u << 20); // sparse: no disk used

        // Garbage, empty, half-cut and foreign states share one message; the last three name
        // filter-file problems: missing, not a regular file, or an 8-channel take instead of a
        // 64-channel filter set.
        const std::pair<juce::File, const char*> cases[] = {
            { write ("corvane-garbage.state", juce::MemoryBlock ("garbage!", 8)), "is not a state saved by the Corvane Converter" },
            { write ("corvane-empty.state", {}), "is not a state saved by the Corvane Converter" },
            { write ("corvane-truncated.state", juce::MemoryBlock (real.getData(), real.getSize() / 2)), "is not a state saved by the Corvane Converter" },
            { write ("corvane-other.state", otherPlugin), "is not a state saved by the Corvane Converter" },
            { huge, "is 200.0 MB; a state saved by the plug-in is a few kB" },
            { write ("corvane-missing.state", stateNaming ("/nonexistent/filters.wav")), "chooses the filter file /nonexistent/filters.wav, which does not exist" },
            { write ("corvane-device.state", stateNaming ("/dev/zero")), "/dev/zero is not a regular file" },
            { write ("corvane-a-take.state", stateNaming (take.getFullPathName())), "has 8 channels; a filter set has 64" },
        };

        ConversionOptions options;
        for (const auto& [preset, message] : cases)
        {
            // Only the preset changes between cases; force stays off and the same output name is
            // checked each time.
            options.preset = preset;
            const auto output = outputFileFor (take, options);
            const auto report = convertRecording (take, output, options);
            EXPECT_TRUE (report.problem.contains (message)) << preset.getFileName() << ": " << report.problem;
            EXPECT_FALSE (output.exists());
            preset.deleteFile();
        }
        take.deleteFile();
    }
}

#include "DemoScene.h"

namespace
{
    TEST (SoundFieldMap, finds_the_sources_of_a_simulated_scene_within_five_degrees)
    {
        const auto take = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-scene.wav");
        // Three seconds of the demo scene at 48 kHz become the take.
        ASSERT_TRUE (acoustics::writeWav32 (take.getFullPathName().toStdString(), 48000, recordDemoScene (3.0, 48000.0)));

        ConversionOptions options;
        options.force = true;
        options.parameterValues[id::output] = parameterValueOf (OutputFormat::virtualMicrophone); // the map comes from a second, ambiX, pass
        SoundFieldMap map;
        const auto output = outputFileFor (take, options);
        // Passing a map pointer makes the conversion also fill the map.
        ASSERT_TRUE (convertRecording (take, output, options, &map).converted());

        const auto found = map.strongestDirections (3);
        ASSERT_EQ (found.size(), 3u);
        for (const auto& source : demoSources())
        {
            const auto truth = acoustics::Direction::fromDegrees (source.azimuthDegrees, source.elevationDegrees);
            // 180 degrees is the largest possible angle, so the first found direction always
            // replaces it.
            double closest = 180.0;
            for (const auto& d : found)
                closest = std::min (closest, std::acos (juce::jlimit (-1.0, 1.0, truth.dot (acoustics::Direction::fromDegrees (d.azimuthDegrees, d.elevationDegrees)))) / acoustics::degree);
            // Every demo source must lie within five degrees of some found direction.
            EXPECT_LT (closest, 5.0) << source.name;
        }

        take.deleteFile();
        output.deleteFile();
    }
}

namespace
{
    TEST (OfflineConverter, carries_the_broadcast_wave_description_over)
    {
        const auto take = simulatedTake ("corvane-bwf-source.wav");
        const auto recording = readAll (take);

        const auto bwf = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-bwf.wav");
        juce::WavAudioFormat wav;
        // The description and a time reference of 4800 samples are the values checked after
        // conversion.
        const auto metadata = juce::WavAudioFormat::createBWAVMetadata ("Dawn chorus, north meadow", "Corvane", "take 12",
                                                                       juce::Time::getCurrentTime(), 4800, "");
        // The source is written at 24 bits, so the 32-bit float result shows the converter chooses
        // its own sample format while keeping the metadata.
        ASSERT_TRUE (testsupport::writeAudioFile (bwf, recording, wav, 48000.0, 24, metadata));

        ConversionOptions options;
        options.force = true;
        const auto output = outputFileFor (bwf, options);
        ASSERT_TRUE (convertRecording (bwf, output, options).converted());

        // release hands the stream to the reader; a null reader means the result is not a readable
        // WAV.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (output.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->metadataValues[juce::WavAudioFormat::bwavDescription], "Dawn chorus, north meadow");
        EXPECT_EQ (reader->metadataValues[juce::WavAudioFormat::bwavTimeReference], "4800");
        EXPECT_EQ (reader->bitsPerSample, 32u);
        EXPECT_TRUE (reader->usesFloatingPointData);

        for (const auto& file : { take, bwf, output })
            file.deleteFile();
    }
}
