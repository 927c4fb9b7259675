/*
 * Tests how CompensationFilterBank loads 64-channel filter sets: built-in sets chosen by resource
 * number, user files in WAV, AIFF and Ogg Vorbis, a user set at another rate, and files that must
 * be refused. markerSet builds a set whose every filter is one tap whose position and height
 * identify it, and expectMarkers reads the bank's response to each capsule to check that each
 * filter arrived in its place. Each test prepares the bank, requests a set, lets the load finish
 * through settle or loadUserFile, then reads getLoadState and getLoadProblem. A refused file must
 * leave the set already loaded in force.
 */
#include "CompensationFilterBank.h"
#include "FilterSetTable.h"
#include "support/AudioFiles.h"
#include "support/FilterBankHelpers.h"
#include "support/FilterSetFiles.h"
#include "support/RiffFiles.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    constexpr int blockSize = 512;

    /** A recognisable set: filter [r][k] is a single tap of (k + 1) / 16 at sample r + 1. */
    juce::AudioBuffer<float> markerSet (int numChannels = 64, int length = 32)
    {
        // Channel c holds the filter of row c mod 8 and capsule c / 8, so channel = r + 8k:
        // channel 13 is row 5, capsule 1, a tap of 2/16 at sample 6. A length of 32 leaves room
        // for taps at samples 1 to 8.
        juce::AudioBuffer<float> set (numChannels, length);
        // A new AudioBuffer's samples are not cleared, so every tap other than the marker has to
        // be zeroed here.
        set.clear();
        for (int c = 0; c < numChannels; ++c)
            set.setSample (c, (c % 8) + 1, (float) (c / 8 + 1) / 16.0f);
        return set;
    }

    /** Each filter of a marker set in place: exactly, or (for a lossy codec, which smears
        the single tap) by its DC gain. */
    void expectMarkers (CompensationFilterBank& bank, float tolerance, bool lossy = false)
    {
        for (int k = 0; k < 8; ++k)
        {
            // The response to capsule k alone over 64 samples, long enough to hold every tap at
            // samples 1 to 8.
            const auto out = impulseResponse (bank, k, 64);
            for (int r = 0; r < 8; ++r)
            {
                // Row r comes out on the channel acnOfRow gives, not necessarily channel r.
                const auto acn = CompensationFilterBank::acnOfRow (r);
                float measured = out.getSample (acn, r + 1);
                // A single tap's sum equals its height, so summing the whole channel gives the DC
                // gain even when the codec spreads the tap over its neighbours.
                if (lossy)
                {
                    measured = 0.0f;
                    for (int t = 0; t < out.getNumSamples(); ++t)
                        measured += out.getSample (acn, t);
                }
                // The height expected is (k + 1) / 16, for example 0.25 for capsule 3 in every
                // row.
                EXPECT_NEAR (measured, (float) (k + 1) / 16.0f, tolerance) << "row " << r << ", capsule " << k;
            }
        }
    }

    TEST (CompensationFilterBank, a_built_in_set_lands_channel_r_plus_8k_in_filter_r_k)
    {
        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        bank.requestBuiltInSet (1); // resource 1: "Type 2" at 48 kHz
        settle (bank, blockSize);
        ASSERT_EQ (bank.getLoadState(), FilterLoadState::inForce);

        // The same resource read straight from the set folder the build names, to compare the
        // bank's output tap by tap.
        const auto set = readWavFile (juce::File (CORVANE_FILTER_SET_FOLDER).getChildFile (FilterSetTable::fileNameOfResource (1)));
        ASSERT_EQ (set.getNumChannels(), 64);

        // Capsule 1 alone: ACN 2 (row 2) carries channel 10, the Z filter of capsule 1.
        const auto out = impulseResponse (bank, 1, set.getNumSamples());
        // Channel 10 is row 2 of capsule 1 by channel = r + 8k, and row 2 comes out on ACN 2.
        for (int t = 0; t < set.getNumSamples(); ++t)
            ASSERT_NEAR (out.getSample (2, t), set.getSample (10, t), 1e-6f) << "tap " << t;
        EXPECT_EQ (out.getMagnitude (6, 0, out.getNumSamples()), 0.0f); // R is never made
    }

    TEST (CompensationFilterBank, has_no_built_in_set_at_other_rates_and_says_so)
    {
        // Neither rate has a built-in set, and the problem must begin by naming the rate asked
        // for.
        for (const auto rate : { 32000, 176400 })
        {
            CompensationFilterBank bank;
            bank.prepare (rate, blockSize);
            bank.requestBuiltInSet (0);
            settle (bank, blockSize);
            EXPECT_EQ (bank.getLoadState(), FilterLoadState::failed) << rate;
            EXPECT_TRUE (bank.getLoadProblem().startsWith ("no built-in filter set for " + juce::String (rate) + " Hz")) << bank.getLoadProblem();
        }
    }

    struct UserFormat
    {
        const char* name;
        // A factory, so each instantiation builds its own format object; bits is the sample depth
        // written and tolerance the error allowed per filter.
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
        const auto file = writeSetFile (markerSet(), *format, 48000.0, GetParam().bits);
        ASSERT_TRUE (file.existsAsFile());

        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        loadUserFile (bank, file, blockSize);
        EXPECT_EQ (bank.getLoadState(), FilterLoadState::inForce) << bank.getLoadProblem();
        // Lossy formats are checked by DC gain with a looser tolerance, the others tap by tap.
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
        // Written at 44.1 kHz but played at 96 kHz, so the bank has to resample it before use.
        auto set = markerSet (64, 256);
        const auto file = writeSetFile (set, wav, 44100.0, 32);

        CompensationFilterBank bank;
        bank.prepare (96000.0, blockSize);
        loadUserFile (bank, file, blockSize);
        ASSERT_EQ (bank.getLoadState(), FilterLoadState::inForce);

        // Resampled, a filter keeps its frequency response: a tap of (k + 1) / 16 keeps its DC gain.
        const auto out = impulseResponse (bank, 3, 512);
        double sum = 0.0;
        for (int t = 0; t < out.getNumSamples(); ++t)
            sum += out.getSample (0, t);
        EXPECT_NEAR (sum, 4.0 / 16.0, 0.01);
        file.deleteFile();
    }

    TEST (CompensationFilterBank, keeps_its_filters_and_says_why_when_a_user_file_cannot_be_used)
    {
        CompensationFilterBank bank;
        bank.prepare (48000.0, blockSize);
        juce::WavAudioFormat wav;
        // A good set is loaded first, so each refusal below can be checked against filters that
        // must stay in force.
        const auto good = writeSetFile (markerSet(), wav, 48000.0, 32);
        loadUserFile (bank, good, blockSize);
        ASSERT_EQ (bank.getLoadState(), FilterLoadState::inForce);

        auto withNaN = markerSet();
        // Channel 13, sample 5 is reported as "channel 14, sample 5": channels are counted from 1
        // and samples from 0, as the infinity at channel 0 shows too.
        withNaN.setSample (13, 5, std::numeric_limits<float>::quiet_NaN());
        auto withInfinity = markerSet();
        withInfinity.setSample (0, 0, std::numeric_limits<float>::infinity());
        const auto notAudio = juce::File::createTempFile ("wav");
        notAudio.replaceWithText ("not a wave file");
        // A float WAV header (format tag 3) for 64 channels at 48 kHz and 32 bits, followed by an
        // empty data chunk.
        const auto empty = testsupport::RiffFile().chunk ("fmt ", testsupport::formatBody (3, 64, 48000, 32)).chunk ("data", "").writeTo ("corvane-empty-set.wav");
        // The data holds 64 channels of 4-byte samples for 16 frames, so only the 1 Hz rate is
        // wrong.
        const auto oneHertz = testsupport::RiffFile().chunk ("fmt ", testsupport::formatBody (3, 64, 1, 32))
                                  .chunk ("data", std::string (64 * 4 * 16, '\0')).writeTo ("corvane-1hz-set.wav");

        // 96000 taps at 48 kHz last 2.00 s, over the 1 s allowed; each problem must appear within
        // the reported text.
        const std::pair<juce::File, juce::String> cases[] = {
            { writeSetFile (markerSet (63), wav, 48000.0, 32), "has 63 channels; a filter set has 64" },
            { writeSetFile (markerSet (2), wav, 48000.0, 32), "has 2 channels; a filter set has 64" },
            { writeSetFile (withNaN, wav, 48000.0, 32), "holds a tap that is not a number (channel 14, sample 5)" },
            { writeSetFile (withInfinity, wav, 48000.0, 32), "holds a tap that is not a number (channel 1, sample 0)" },
            { writeSetFile (markerSet (64, 96000), wav, 48000.0, 32), "holds filters of 2.00 s; a compensation filter lasts at most 1 s" },
            { empty, "holds no filters" },
            { oneHertz, "claims a sample rate of 1 Hz; filter sets are recorded at 8000 to 768000 Hz" },
            { notAudio, "is not an audio file in a format we read" },
            { juce::File ("/nonexistent/set.wav"), "/nonexistent/set.wav does not exist" },
            { juce::File ("/dev/zero"), "/dev/zero is not a regular file" },
        };
        for (const auto& [bad, problem] : cases)
        {
            // The same bank every time: each refused file must fail with its problem while
            // expectMarkers still finds the good set exactly.
            loadUserFile (bank, bad, blockSize);
            EXPECT_EQ (bank.getLoadState(), FilterLoadState::failed) << bad.getFullPathName();
            EXPECT_TRUE (bank.getLoadProblem().contains (problem)) << bank.getLoadProblem();
            expectMarkers (bank, 1e-6f);
        }

        // Files under /dev are left alone; everything else the cases made is removed.
        for (const auto& [file, problem] : cases)
            if (file.getParentDirectory() != juce::File ("/dev"))
                file.deleteFile();

        // What a file holds counts, not its name: a set under an unknown extension is read.
        const auto unknownExtension = juce::File::createTempFile ("xyz");
        good.copyFileTo (unknownExtension);
        loadUserFile (bank, unknownExtension, blockSize);
        EXPECT_EQ (bank.getLoadState(), FilterLoadState::inForce) << bank.getLoadProblem();
        unknownExtension.deleteFile();
        good.deleteFile();
    }
}
