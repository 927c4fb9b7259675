// The generated built-in filter sets: their file layout, read byte by byte, and the
// properties that follow from the capsule directions.
#include "FilterSetTable.h"
#include "SphericalHarmonics.h"
#include "ArrayModel.h"
#include "support/AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
    // The folder comes from a macro defined at build time, and the file name from the resource
    // index through FilterSetTable.
    juce::File setFile (int resource)
    {
        return juce::File (CORVANE_FILTER_SET_FOLDER).getChildFile (FilterSetTable::fileNameOfResource (resource));
    }

    juce::AudioBuffer<float> readSet (int resource) { return testsupport::readWavFile (setFile (resource)); }

    // These helpers read little-endian integers and four-character chunk IDs at byte offsets in
    // the raw file, as RIFF stores them.
    uint32_t read32 (const juce::MemoryBlock& bytes, size_t at) { return juce::ByteOrder::littleEndianInt (bytes.begin() + at); }
    uint16_t read16 (const juce::MemoryBlock& bytes, size_t at) { return juce::ByteOrder::littleEndianShort (bytes.begin() + at); }
    juce::String fourCC (const juce::MemoryBlock& bytes, size_t at) { return juce::String (bytes.begin() + at, 4); }

    // Expected tap counts per rate. Any rate not listed, including the higher ones in the table,
    // expects 4396.
    int expectedTaps (int rate)
    {
        switch (rate)
        {
            case 44100: return 1023;
            case 48000: return 1024;
            case 88200: return 2021;
            case 96000: return 2180;
            default:    return 4396;
        }
    }

    class FilterSetFile : public testing::TestWithParam<int> {};

    // The test expects the plain 44-byte WAVE header: the RIFF size is the file size minus 8, the
    // fmt chunk is 16 bytes of PCM, and the data chunk holds 64 channels × 4 bytes × taps. At 48
    // kHz that is 64 × 4 × 1024 = 262144 bytes.
    TEST_P (FilterSetFile, is_a_64_channel_32_bit_pcm_wave_with_one_trailing_note)
    {
        const auto resource = GetParam();
        juce::MemoryBlock bytes;
        ASSERT_TRUE (setFile (resource).loadFileAsData (bytes));

        const auto rate = FilterSetTable::sampleRateOfResource (resource);
        const auto taps = (uint32_t) expectedTaps (rate);

        EXPECT_EQ (fourCC (bytes, 0), "RIFF");
        EXPECT_EQ (read32 (bytes, 4), bytes.getSize() - 8);
        EXPECT_EQ (fourCC (bytes, 8), "WAVE");
        EXPECT_EQ (fourCC (bytes, 12), "fmt ");
        EXPECT_EQ (read32 (bytes, 16), 16u);
        EXPECT_EQ (read16 (bytes, 20), 1);   // PCM
        EXPECT_EQ (read16 (bytes, 22), 64);  // channels
        EXPECT_EQ (read32 (bytes, 24), (uint32_t) rate);
        EXPECT_EQ (read16 (bytes, 34), 32);  // bits
        EXPECT_EQ (fourCC (bytes, 36), "data");
        EXPECT_EQ (read32 (bytes, 40), 64u * 4u * taps);

        // The note chunk must directly follow the sample data.
        const auto noteAt = 44 + (size_t) read32 (bytes, 40);
        // This check guarantees that the note's ID and size fields lie inside the file before they
        // are read.
        ASSERT_LT (noteAt + 8, bytes.getSize());
        EXPECT_EQ (fourCC (bytes, noteAt), "note");
        const auto noteSize = read32 (bytes, noteAt + 4);
        // RIFF pads an odd-sized chunk with one byte, so a 37-byte note occupies 8 + 37 + 1 bytes
        // and must end exactly at the file's end.
        EXPECT_EQ (noteAt + 8 + noteSize + (noteSize & 1), bytes.getSize()); // nothing after it
        EXPECT_TRUE (juce::String (bytes.begin() + noteAt + 8, noteSize).contains ("radius 15 mm"));
    }

    TEST_P (FilterSetFile, follows_the_capsule_directions)
    {
        const auto set = readSet (GetParam());
        ASSERT_EQ (set.getNumChannels(), 64);
        const auto taps = set.getNumSamples();
        // The eight rows for one capsule are adjacent channels; for example, row 3 of capsule 2 is
        // channel 3 + 16 = 19.
        const auto channel = [] (int row, int capsule) { return row + 8 * capsule; };

        // W: one filter for every capsule.
        for (int k = 1; k < 8; ++k)
            for (int t = 0; t < taps; ++t)
                ASSERT_EQ (set.getSample (channel (0, k), t), set.getSample (channel (0, 0), t)) << "capsule " << k;

        // Exactly the sixteen filters whose harmonic vanishes at the capsule are silent.
        std::set<std::pair<int, int>> silent;
        // The silent pairs are row 7 for capsules 0–3 (4 filters), rows 1, 4 and 5 for capsules 4
        // and 6 (6 filters), and rows 3, 4 and 6 for capsules 5 and 7 (6 filters).
        for (int k = 0; k < 4; ++k) silent.insert ({ 7, k });
        for (int k : { 4, 6 }) for (int row : { 1, 4, 5 }) silent.insert ({ row, k });
        for (int k : { 5, 7 }) for (int row : { 3, 4, 6 }) silent.insert ({ row, k });

        for (int row = 0; row < 8; ++row)
            for (int k = 0; k < 8; ++k)
            {
                // The magnitude is the largest absolute tap, so 0 means every tap is zero.
                const auto magnitude = set.getMagnitude (channel (row, k), 0, taps);
                if (silent.count ({ row, k }) != 0)
                {
                    EXPECT_EQ (magnitude, 0.0f) << "row " << row << ", capsule " << k;
                    continue;
                }

                EXPECT_GT (magnitude, 0.0f) << "row " << row << ", capsule " << k;

                // The DC gain has the sign of the row's harmonic in the capsule's direction.
                double dcGain = 0.0;
                // The sum of the taps is the filter's gain at 0 Hz. Requiring its product with the
                // harmonic to be positive demands the same sign and a nonzero value for both.
                for (int t = 0; t < taps; ++t)
                    dcGain += set.getSample (channel (row, k), t);
                // The 8 rows map onto ACN channels through acnOfRow, because the files carry fewer
                // rows than the 9 second-order channels.
                const auto acn = (size_t) FilterSetTable::acnOfRow (row);
                const auto harmonic = acoustics::sphericalHarmonics (acoustics::ArrayModel::capsuleDirection (k))[acn];
                EXPECT_GT (dcGain * harmonic, 0.0) << "row " << row << ", capsule " << k;
            }
    }

    // The range is half-open, so every index from 0 to numResources - 1 is tested.
    INSTANTIATE_TEST_SUITE_P (EveryResource, FilterSetFile, testing::Range (0, FilterSetTable::numResources));

    TEST (FilterSetFiles, low_noise_twins_share_the_first_order_rows_and_differ_in_the_second)
    {
        // (Type 1, Type 1 LN) and (Type 2, Type 2 LN), at every rate.
        for (const auto& [full, lowNoise] : { std::pair { 0, 2 }, std::pair { 1, 3 } })
            for (const auto rate : FilterSetTable::sampleRatesHz)
            {
                const auto a = readSet (FilterSetTable::resourceFor (full, rate));
                const auto b = readSet (FilterSetTable::resourceFor (lowNoise, rate));
                bool secondOrderDiffers = false;

                // Within each capsule's eight channels, rows 0–3 must match exactly between the
                // twins. Rows 4–7 only need one differing tap somewhere in the set.
                for (int c = 0; c < 64; ++c)
                    for (int t = 0; t < a.getNumSamples(); ++t)
                    {
                        if (c % 8 < 4)
                            ASSERT_EQ (a.getSample (c, t), b.getSample (c, t)) << "channel " << c << " at " << rate;
                        else
                            secondOrderDiffers |= a.getSample (c, t) != b.getSample (c, t);
                    }
                EXPECT_TRUE (secondOrderDiffers) << rate;
            }
    }

    // Resource indices come from the table, not from a rule checked here. A rate with no set, or a
    // choice past the built-in ones, gives -1.
    TEST (FilterSetFiles, resources_follow_the_table_of_choices_and_rates)
    {
        EXPECT_EQ (FilterSetTable::resourceFor (1, 48000), 1);   // "Type 2"
        EXPECT_EQ (FilterSetTable::resourceFor (0, 44100), 5);   // "Type 1"
        EXPECT_EQ (FilterSetTable::resourceFor (2, 192000), 14); // "Type 1 LN"
        EXPECT_EQ (FilterSetTable::resourceFor (3, 88200), 17);  // "Type 2 LN"
        EXPECT_EQ (FilterSetTable::resourceFor (0, 32000), -1);
        EXPECT_EQ (FilterSetTable::resourceFor (4, 48000), -1);
    }
}
