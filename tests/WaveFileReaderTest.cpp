// Reading WAV files whose headers cannot be trusted: recordings from cards that filled up
// and recorders that lost power give the frames really there, with a warning; metadata we
// do not use costs nothing however it is damaged.
#include "WaveFileReader.h"
#include "support/RiffFiles.h"

#include <gtest/gtest.h>

namespace
{
    using testsupport::RiffFile;
    using testsupport::formatBody;
    using testsupport::pcm16Frames;

    // Eight channels of 16-bit audio: 4800 frames, 0.1 s at 48000 Hz.
    constexpr int numChannels = 8, numFrames = 4800;
    const auto fmt = formatBody (1, numChannels, 48000, 16);
    const auto audio = pcm16Frames (numChannels, numFrames);
    // 8 channels × 2 bytes = 16 bytes per frame, so the audio is 76800 bytes.
    constexpr juce::uint32 bytesPerFrame = numChannels * 2;

    // A 28-byte cue body with its first four bytes set high and the rest zero, used by the case
    // named for a two-billion-point count. Reading it must cost nothing and raise no warning.
    std::string cueClaimingBillionsOfPoints()
    {
        std::string body (28, '\0');
        body[0] = body[1] = body[2] = '\xFF';
        body[3] = '\x7F';
        return body;
    }

    /** An RF64 whose ds64 chunk claims `claimedBytes` of audio. */
    std::string rf64Claiming (juce::uint64 claimedBytes)
    {
        // Bytes 8 to 15 of the 28-byte ds64 body get the claimed size, least significant byte
        // first. The data chunk's own size is set to 0xFFFFFFFF so that the reader looks it up in
        // ds64.
        std::string ds64 (28, '\0');
        for (int i = 0; i < 8; ++i)
            ds64[(size_t) (8 + i)] = (char) ((claimedBytes >> (8 * i)) & 0xFF);
        return RiffFile ("RF64").chunk ("ds64", ds64).chunk ("fmt ", fmt).chunkClaiming ("data", 0xFFFFFFFF, audio).bytes();
    }

    // 100000 opening tags that never close, 300000 bytes in all. As an iXML chunk it must not stop
    // the audio being read or raise a warning.
    std::string deeplyNestedXml()
    {
        std::string xml;
        for (int i = 0; i < 100000; ++i)
            xml += "<a>";
        return xml;
    }

    // One damaged or unusual file, the frame count the reader must report and a fragment its
    // warning must contain.
    struct DamageCase
    {
        const char* name;
        std::string file;
        juce::int64 expectedFrames;
        // An empty fragment means the test requires no warning at all.
        const char* warning; ///< a part of it, or "" for none
    };

    // Names the case by `name` so a failure does not print the whole file.
    void PrintTo (const DamageCase& c, std::ostream* os) { *os << c.name; }

    class DamagedRecording : public testing::TestWithParam<DamageCase> {};

    TEST_P (DamagedRecording, gives_the_frames_really_there_and_says_what_was_repaired)
    {
        // The stream keeps its own copy of the bytes (the `true` argument), so it does not depend
        // on the parameter's string staying put.
        auto opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (GetParam().file.data(), GetParam().file.size(), true));
        // A damaged header must be repaired or noted, never refused, so a null reader here fails
        // the case with the reason given.
        ASSERT_NE (opened.reader, nullptr) << opened.problem;
        EXPECT_EQ (opened.reader->lengthInSamples, GetParam().expectedFrames);
        if (juce::String (GetParam().warning).isEmpty())
            EXPECT_TRUE (opened.warning.isEmpty()) << opened.warning;
        else
            EXPECT_TRUE (opened.warning.contains (GetParam().warning)) << opened.warning;

        // With no frames there is nothing to read, and frame numSamples − 1 would be −1.
        if (GetParam().expectedFrames == 0)
            return;
        juce::AudioBuffer<float> read (numChannels, (int) GetParam().expectedFrames);
        ASSERT_TRUE (opened.reader->read (&read, 0, read.getNumSamples(), 0, true, true));
        // Checks the first, middle and last frames: 0, 2400 and 4799 for 4800 frames. The last one
        // shows the reported length reaches real audio.
        for (int c = 0; c < numChannels; ++c)
            for (const auto frame : { 0, read.getNumSamples() / 2, read.getNumSamples() - 1 })
                ASSERT_EQ (read.getSample (c, frame), testsupport::pcm16Sample (c, frame)) << "channel " << c << ", frame " << frame;
    }

    // Each case is a RiffFile built chunk by chunk; chunkClaiming writes a size field that differs
    // from the bytes actually written.
    INSTANTIATE_TEST_SUITE_P (
        Files, DamagedRecording,
        testing::Values (
            DamageCase { "intact", RiffFile().chunk ("fmt ", fmt).chunk ("data", audio).bytes(), numFrames, "" },
            DamageCase { "data_size_larger_than_the_file",
                         RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 480000 * bytesPerFrame, audio).bytes(), numFrames,
                         "claims 480000 frames but the file holds 4800" },
            DamageCase { "unfinished_data_size", RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 0xFFFFFFFF, audio).bytes(),
                         numFrames, "does not say how much audio it holds but the file holds 4800" },
            DamageCase { "data_size_zero_with_audio", RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 0, audio).bytes(),
                         numFrames, "claims 0 frames but the file holds 4800" },
            DamageCase { "junk_running_past_the_end",
                         RiffFile().chunkClaiming ("JUNK", 1 << 30, std::string (28, '\0')).chunk ("fmt ", fmt).chunk ("data", audio).bytes(),
                         numFrames, "\"JUNK\" chunk claims to run past the end" },
            DamageCase { "stray_bytes_after_the_last_frame", RiffFile().chunk ("fmt ", fmt).chunk ("data", audio + "\x01\x02\x03").bytes(),
                         numFrames, "" },
            DamageCase { "cue_claiming_two_billion_points",
                         RiffFile().chunk ("fmt ", fmt).chunk ("cue ", cueClaimingBillionsOfPoints()).chunk ("data", audio).bytes(),
                         numFrames, "" },
            DamageCase { "ixml_nested_100000_deep",
                         RiffFile().chunk ("fmt ", fmt).chunk ("iXML", deeplyNestedXml()).chunk ("data", audio).bytes(), numFrames, "" },
            // Found by fuzzing: a size near 2^63 overflowed the check against the file's length.
            DamageCase { "rf64_claiming_the_largest_size", rf64Claiming (0x7FFFFFFFFFFFFFFFull), numFrames, "but the file holds 4800" },
            DamageCase { "empty_data_before_another_chunk",
                         RiffFile().chunk ("fmt ", fmt).chunk ("data", "").chunk ("LIST", "INFOtext").bytes(), 0, "" }));

    TEST (WaveFileReader, refuses_what_it_cannot_read_with_a_reason)
    {
        // Each file with the phrase its refusal must contain. The reader must be null and the
        // phrase must appear in opened.problem.
        const std::pair<std::string, const char*> cases[] = {
            { "plain text, not audio", "is not a WAV file" },
            { RiffFile().chunk ("data", audio).bytes(), "has no format chunk" },
            { RiffFile().chunk ("fmt ", fmt).bytes(), "holds no audio (no data chunk)" },
            { RiffFile().chunk ("fmt ", fmt.substr (0, 10)).chunk ("data", audio).bytes(), "has a damaged format chunk" },
            { RiffFile().chunk ("fmt ", formatBody (1, 8, 48000, 12)).chunk ("data", audio).bytes(), "holds 12-bit audio in a coding we do not read" },
            { RiffFile().chunk ("fmt ", formatBody (1, 0, 48000, 16)).chunk ("data", audio).bytes(), "gives 0 channels" },
            { RiffFile().chunk ("fmt ", formatBody (1, 8, 0, 16)).chunk ("data", audio).bytes(), "sample rate of 0 Hz" },
        };
        for (const auto& [file, problem] : cases)
        {
            const auto opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (file.data(), file.size(), true));
            EXPECT_EQ (opened.reader, nullptr) << problem;
            EXPECT_TRUE (opened.problem.contains (problem)) << opened.problem;
        }
    }

    // Format tag 3 with 64 bits: one channel of doubles at 96000 Hz.
    TEST (WaveFileReader, reads_64_bit_float_rf64_and_headers_of_many_channels)
    {
        std::string doubles;
        for (const double value : { 0.25, -0.5, 0.1234567890123 })
            doubles.append (reinterpret_cast<const char*> (&value), 8);
        const auto float64 = RiffFile().chunk ("fmt ", formatBody (3, 1, 96000, 64)).chunk ("data", doubles).bytes();
        auto opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (float64.data(), float64.size(), true));
        ASSERT_NE (opened.reader, nullptr) << opened.problem;
        juce::AudioBuffer<float> read (1, 3);
        ASSERT_TRUE (opened.reader->read (&read, 0, 3, 0, true, true));
        // 0.25 and −0.5 are exact in float, so they must come through unchanged. The third value
        // is compared with its own float rounding.
        EXPECT_EQ (read.getSample (0, 0), 0.25f);
        EXPECT_EQ (read.getSample (0, 1), -0.5f);
        EXPECT_EQ (read.getSample (0, 2), (float) 0.1234567890123);
        EXPECT_EQ (opened.reader->sampleRate, 96000.0);

        // RF64: the data chunk's size lives in "ds64".
        std::string ds64 (28, '\0');
        // Only the low three bytes are written: 76800 fits in 24 bits, and the remaining bytes of
        // the field stay zero.
        ds64[8] = (char) (audio.size() & 0xFF);
        ds64[9] = (char) ((audio.size() >> 8) & 0xFF);
        ds64[10] = (char) ((audio.size() >> 16) & 0xFF);
        // A LIST chunk after the data means the reader must take the length from ds64 rather than
        // from where the file ends. A correct ds64 gives no warning.
        const auto rf64 = RiffFile ("RF64").chunk ("ds64", ds64).chunk ("fmt ", fmt).chunkClaiming ("data", 0xFFFFFFFF, audio).chunk ("LIST", "INFO").bytes();
        opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (rf64.data(), rf64.size(), true));
        ASSERT_NE (opened.reader, nullptr) << opened.problem;
        EXPECT_EQ (opened.reader->lengthInSamples, numFrames);
        EXPECT_TRUE (opened.warning.isEmpty()) << opened.warning;

        // A header naming 65535 channels must still open; only the channel count is checked.
        const auto wide = RiffFile().chunk ("fmt ", formatBody (1, 65535, 48000, 16)).chunk ("data", audio).bytes();
        opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (wide.data(), wide.size(), true));
        ASSERT_NE (opened.reader, nullptr) << opened.problem;
        EXPECT_EQ (opened.reader->numChannels, 65535u);
    }
}
