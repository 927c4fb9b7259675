// The offline converter: its options, and that a converted take is exactly what the
// plug-in makes of it.
#include "OfflineConverter.h"
#include "ParameterIds.h"
#include "PlaneWaveSimulator.h"
#include "WavFile.h"
#include "support/AudioFiles.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    namespace id = ParameterIds;

    struct OptionCase
    {
        std::vector<const char*> arguments;
        const char* error;                 ///< a part of the message, or "" for success
        const char* parameter = nullptr;   ///< checked on success
        float value = 0.0f;
    };

    void PrintTo (const OptionCase& c, std::ostream* os) { for (auto* a : c.arguments) *os << a << " "; }

    class ConverterOptions : public testing::TestWithParam<OptionCase> {};

    TEST_P (ConverterOptions, are_read_with_the_plugins_names_ranges_and_texts)
    {
        const TessaroAudioProcessor plugin;
        juce::StringArray arguments;
        for (auto* a : GetParam().arguments)
            arguments.add (a);

        ConversionOptions options;
        const auto error = parseConversionOptions (arguments, plugin, options);

        if (juce::String (GetParam().error).isEmpty())
        {
            ASSERT_TRUE (error.isEmpty()) << error;
            if (GetParam().parameter != nullptr)
            {
                EXPECT_EQ (options.parameterValues[GetParam().parameter], GetParam().value);
            }
        }
        else
        {
            EXPECT_TRUE (error.contains (GetParam().error)) << error;
        }
    }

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
                         OptionCase { { "--force" }, "no input files given" }));

    juce::File simulatedTake (const juce::String& name, int rate = 48000, int numChannels = 8)
    {
        std::vector<double> signal (9600);
        juce::Random random (5);
        for (auto& s : signal)
            s = (random.nextDouble() - 0.5) * 0.5;
        auto capsules = acoustics::renderPlaneWaves ({ { acoustics::Direction::fromDegrees (40, 15), signal } }, 9600, rate);
        capsules.resize ((size_t) numChannels, capsules.front());

        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        EXPECT_TRUE (acoustics::writeWav32 (file.getFullPathName().toStdString(), rate, capsules));
        return file;
    }

    constexpr auto readAll = testsupport::readWavFile;

    TEST (OfflineConverter, converts_a_take_exactly_as_the_plugin_plays_it)
    {
        const auto take = simulatedTake ("corvane-take.wav");
        const auto recording = readAll (take);

        using Set = juce::AudioChannelSet;
        for (const auto& [output, outputSet] : { std::pair { 0.0f, Set::ambisonic (2) }, std::pair { 1.0f, Set::ambisonic (1) },
                                                 std::pair { 2.0f, Set::ambisonic (2) }, std::pair { 3.0f, Set::ambisonic (1) },
                                                 std::pair { 4.0f, Set::stereo() }, std::pair { 5.0f, Set::stereo() } })
        {
            ConversionOptions options;
            options.force = true;
            options.parameterValues[id::output] = output;
            options.parameterValues[id::yaw] = 30.0f;
            const auto result = outputFileFor (take, options);
            ASSERT_TRUE (convertRecording (take, result, options).wasOk());

            testsupport::ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8), outputSet);
            harness.set (id::output, output);
            harness.set (id::yaw, 30.0f);
            harness.settle();
            const auto expected = harness.play (recording);
            const auto converted = readAll (result);

            ASSERT_EQ (converted.getNumChannels(), outputSet.size());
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

        TessaroAudioProcessor plugin;
        testsupport::setParameter (plugin, id::output, parameterValueOf (OutputFormat::fuma2ndOrder));
        testsupport::setParameter (plugin, id::roll, -20.0f);
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto preset = juce::File::createTempFile ("state");
        preset.replaceWithData (state.getData(), state.getSize());

        ConversionOptions options;
        options.force = true;
        options.preset = preset;
        options.parameterValues[id::output] = parameterValueOf (OutputFormat::fuma2ndOrder);
        const auto result = outputFileFor (take, options);
        ASSERT_TRUE (convertRecording (take, result, options).wasOk());

        testsupport::ProcessorHarness harness;
        harness.set (id::output, parameterValueOf (OutputFormat::fuma2ndOrder));
        harness.set (id::roll, -20.0f);
        harness.settle();
        const auto expected = harness.play (readAll (take));
        const auto converted = readAll (result);
        for (int c = 0; c < 9; ++c)
            for (int i = 0; i < converted.getNumSamples(); i += 7)
                ASSERT_NEAR (converted.getSample (c, i), expected.getSample (c, i), 1e-5f) << c << ", " << i;

        for (const auto& file : { take, preset, result })
            file.deleteFile();
    }

    TEST (OfflineConverter, refuses_bad_recordings_by_name_and_reason_and_leaves_nothing_behind)
    {
        const auto stereo = simulatedTake ("corvane-stereo.wav", 48000, 2);
        const auto oddRate = simulatedTake ("corvane-32k.wav", 32000);
        const auto text = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-notes.wav");
        text.replaceWithText ("not audio");

        const std::pair<juce::File, const char*> cases[] = {
            { stereo, "corvane-stereo.wav: has 2 channels; an A-format recording has 8" },
            { oddRate, "corvane-32k.wav: no built-in filter set for 32000 Hz (they exist for 44100, 48000, 88200, 96000, 192000 Hz); give a filter file with --filter" },
            { text, "corvane-notes.wav: not an audio file this tool reads" },
            { juce::File ("/nonexistent/take.wav"), "take.wav: no such file" },
        };

        ConversionOptions options;
        for (const auto& [input, message] : cases)
        {
            const auto output = outputFileFor (input, options);
            const auto result = convertRecording (input, output, options);
            EXPECT_TRUE (result.failed());
            EXPECT_TRUE (result.getErrorMessage().startsWith (message)) << result.getErrorMessage();
            EXPECT_FALSE (output.exists()) << output.getFullPathName();
        }

        // An existing result is kept unless asked.
        const auto good = simulatedTake ("corvane-good.wav");
        const auto output = outputFileFor (good, options);
        output.replaceWithText ("earlier work");
        EXPECT_TRUE (convertRecording (good, output, options).getErrorMessage().contains ("exists (--force overwrites it)"));
        EXPECT_EQ (output.loadFileAsString(), "earlier work");

        for (const auto& file : { stereo, oddRate, text, good, output })
            file.deleteFile();
    }
}

#include "DemoScene.h"

namespace
{
    TEST (SoundFieldMap, finds_the_sources_of_a_simulated_scene_within_five_degrees)
    {
        const auto take = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-scene.wav");
        ASSERT_TRUE (acoustics::writeWav32 (take.getFullPathName().toStdString(), 48000, recordDemoScene (3.0, 48000.0)));

        ConversionOptions options;
        options.force = true;
        options.parameterValues[id::output] = parameterValueOf (OutputFormat::virtualMicrophone); // the map comes from a second, ambiX, pass
        SoundFieldMap map;
        const auto output = outputFileFor (take, options);
        ASSERT_TRUE (convertRecording (take, output, options, &map).wasOk());

        const auto found = map.strongestDirections (3);
        ASSERT_EQ (found.size(), 3u);
        for (const auto& source : demoSources())
        {
            const auto truth = acoustics::Direction::fromDegrees (source.azimuthDegrees, source.elevationDegrees);
            double closest = 180.0;
            for (const auto& d : found)
                closest = std::min (closest, std::acos (juce::jlimit (-1.0, 1.0, truth.dot (acoustics::Direction::fromDegrees (d.azimuthDegrees, d.elevationDegrees)))) / acoustics::degree);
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
        const auto metadata = juce::WavAudioFormat::createBWAVMetadata ("Dawn chorus, north meadow", "Corvane", "take 12",
                                                                       juce::Time::getCurrentTime(), 4800, "");
        ASSERT_TRUE (testsupport::writeAudioFile (bwf, recording, wav, 48000.0, 24, metadata));

        ConversionOptions options;
        options.force = true;
        const auto output = outputFileFor (bwf, options);
        ASSERT_TRUE (convertRecording (bwf, output, options).wasOk());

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
