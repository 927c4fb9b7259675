#include "CompensationFilterBank.h"
#include "FilterSetTable.h"
#include "support/FilterBankHelpers.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    constexpr int blockSize = 512;

    /** A recognisable set: filter [r][k] is a single tap of (k + 1) / 16 at sample r + 1. */
    juce::AudioBuffer<float> markerSet (int numChannels = 64, int length = 32)
    {
        juce::AudioBuffer<float> set (numChannels, length);
        set.clear();
        for (int c = 0; c < numChannels; ++c)
            set.setSample (c, (c % 8) + 1, (float) (c / 8 + 1) / 16.0f);
        return set;
    }

    juce::File writeSet (juce::AudioFormat& format, const juce::AudioBuffer<float>& set, double rate, int bits)
    {
        auto file = juce::File::createTempFile (format.getFileExtensions()[0]);
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        const auto bestQuality = juce::jmax (0, format.getQualityOptions().size() - 1); // for lossy codecs
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, (unsigned int) set.getNumChannels(), bits, {}, bestQuality));
        if (writer == nullptr)
            return {};
        stream.release();
        writer->writeFromAudioSampleBuffer (set, 0, set.getNumSamples());
        return file;
    }

    /** Each filter of a marker set in place: exactly, or (for a lossy codec, which smears
        the single tap) by its DC gain. */
    void expectMarkers (CompensationFilterBank& bank, float tolerance, bool lossy = false)
    {
        for (int k = 0; k < 8; ++k)
        {
            const auto out = impulseResponse (bank, k, 64);
            for (int r = 0; r < 8; ++r)
            {
                const auto acn = CompensationFilterBank::acnOfRow (r);
                float measured = out.getSample (acn, r + 1);
                if (lossy)
                {
                    measured = 0.0f;
                    for (int t = 0; t < out.getNumSamples(); ++t)
                        measured += out.getSample (acn, t);
                }
                EXPECT_NEAR (measured, (float) (k + 1) / 16.0f, tolerance) << "row " << r << ", capsule " << k;
            }
        }
    }

    TEST (CompensationFilterBank, a_built_in_set_lands_channel_r_plus_8k_in_filter_r_k)
    {
        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        ASSERT_TRUE (bank.loadBuiltInSet (1, 48000)); // resource 1: "Type 2" at 48 kHz
        settle (bank, blockSize);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (
            juce::File (CORVANE_FILTER_SET_FOLDER).getChildFile (FilterSetTable::fileNameOfResource (1)).createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> set (64, (int) reader->lengthInSamples);
        reader->read (&set, 0, set.getNumSamples(), 0, true, true);

        // Capsule 1 alone: ACN 2 (row 2) carries channel 10, the Z filter of capsule 1.
        const auto out = impulseResponse (bank, 1, set.getNumSamples());
        for (int t = 0; t < set.getNumSamples(); ++t)
            ASSERT_NEAR (out.getSample (2, t), set.getSample (10, t), 1e-6f) << "tap " << t;
        EXPECT_EQ (out.getMagnitude (6, 0, out.getNumSamples()), 0.0f); // R is never made
    }

    TEST (CompensationFilterBank, refuses_rates_without_a_built_in_set)
    {
        CompensationFilterBank bank;
        for (const auto rate : { 32000, 176400, 0 })
            EXPECT_FALSE (bank.loadBuiltInSet (0, rate)) << rate;
        EXPECT_FALSE (bank.loadBuiltInSet (4, 48000));
    }

    struct UserFormat
    {
        const char* name;
        std::function<std::unique_ptr<juce::AudioFormat>()> make;
        int bits;
        float tolerance;
        bool lossy;
    };

    void PrintTo (const UserFormat& f, std::ostream* os) { *os << f.name; }

    class UserFilterFile : public testing::TestWithParam<UserFormat> {};

    TEST_P (UserFilterFile, loads_in_every_64_channel_format_the_readers_open)
    {
        auto format = GetParam().make();
        const auto file = writeSet (*format, markerSet(), 48000.0, GetParam().bits);
        ASSERT_TRUE (file.existsAsFile());

        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        EXPECT_TRUE (bank.loadFile (file));
        settle (bank, blockSize);
        expectMarkers (bank, GetParam().tolerance, GetParam().lossy);
        file.deleteFile();
    }

    INSTANTIATE_TEST_SUITE_P (
        Formats, UserFilterFile,
        // FLAC holds at most eight channels, so no 64-channel set can be a FLAC file.
        testing::Values (UserFormat { "wav", [] { return std::make_unique<juce::WavAudioFormat>(); }, 32, 1e-6f, false },
                         UserFormat { "aiff", [] { return std::make_unique<juce::AiffAudioFormat>(); }, 24, 1e-6f, false },
                         UserFormat { "ogg", [] { return std::make_unique<juce::OggVorbisAudioFormat>(); }, 16, 0.03f, true }),
        [] (const testing::TestParamInfo<UserFormat>& testInfo) { return std::string (testInfo.param.name); });

    TEST (CompensationFilterBank, a_user_set_at_another_rate_is_resampled_to_the_host_rate)
    {
        juce::WavAudioFormat wav;
        auto set = markerSet (64, 256);
        const auto file = writeSet (wav, set, 44100.0, 32);

        CompensationFilterBank bank;
        bank.prepare (96000.0, blockSize);
        ASSERT_TRUE (bank.loadFile (file));
        settle (bank, blockSize);

        // Resampled, a filter keeps its frequency response: a tap of (k + 1) / 16 keeps its DC gain.
        const auto out = impulseResponse (bank, 3, 512);
        double sum = 0.0;
        for (int t = 0; t < out.getNumSamples(); ++t)
            sum += out.getSample (0, t);
        EXPECT_NEAR (sum, 4.0 / 16.0, 0.01);
        file.deleteFile();
    }

    TEST (CompensationFilterBank, keeps_its_filters_when_a_user_file_does_not_load)
    {
        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        juce::WavAudioFormat wav;
        const auto good = writeSet (wav, markerSet(), 48000.0, 32);
        ASSERT_TRUE (bank.loadFile (good));

        const auto wrongCount = writeSet (wav, markerSet (63), 48000.0, 32);
        const auto stereo = writeSet (wav, markerSet (2), 48000.0, 32);
        const auto notAudio = juce::File::createTempFile ("wav");
        notAudio.replaceWithText ("not a wave file");
        const auto unknownExtension = juce::File::createTempFile ("xyz");
        good.copyFileTo (unknownExtension);

        for (const auto& bad : { wrongCount, stereo, notAudio, unknownExtension, juce::File ("/nonexistent/set.wav") })
            EXPECT_FALSE (bank.loadFile (bad)) << bad.getFullPathName();

        settle (bank, blockSize);
        expectMarkers (bank, 1e-6f);

        for (const auto& file : { good, wrongCount, stereo, notAudio, unknownExtension })
            file.deleteFile();
    }
}
