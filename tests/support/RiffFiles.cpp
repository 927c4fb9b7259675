/*
 * Builds a RIFF file as a byte string: a header with a size placeholder, then chunks appended in
 * call order. The header size is patched only when bytes() is read. The helpers below produce "fmt
 * " bodies and 16-bit frames whose values the tests can recompute.
 */
#include "support/RiffFiles.h"

namespace testsupport
{
    namespace
    {
        // Least significant byte first: 0x1234 over two bytes gives 0x34 then 0x12.
        std::string littleEndian (juce::uint32 value, int numBytes)
        {
            std::string bytes;
            for (int i = 0; i < numBytes; ++i)
                bytes += (char) ((value >> (8 * i)) & 0xFF);
            return bytes;
        }
    }

    // Only the first four characters of magic are used, and the size field stays zero until
    // bytes() fills it in.
    RiffFile::RiffFile (const char* magic) : content (std::string (magic, 4) + littleEndian (0, 4) + "WAVE") {}

    RiffFile& RiffFile::chunk (const char* tag, const std::string& body)
    {
        return chunkClaiming (tag, (juce::uint32) body.size(), body);
    }

    RiffFile& RiffFile::chunkClaiming (const char* tag, juce::uint32 claimedSize, const std::string& body)
    {
        content += std::string (tag, 4) + littleEndian (claimedSize, 4) + body;
        // A pad byte follows an odd body only when the claimed size is true; a chunk with a false
        // size gets no padding.
        if (body.size() % 2 == 1 && claimedSize == body.size())
            content += '\0';
        return *this;
    }

    std::string RiffFile::bytes() const
    {
        auto file = content;
        // The RIFF size counts every byte after the magic and the size field, so it is the total
        // length minus 8; the header alone gives 4.
        file.replace (4, 4, littleEndian ((juce::uint32) (file.size() - 8), 4));
        return file;
    }

    juce::File RiffFile::writeTo (const juce::String& name) const
    {
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        const auto all = bytes();
        file.replaceWithData (all.data(), all.size());
        return file;
    }

    std::string formatBody (int formatTag, int numChannels, int sampleRate, int bitsPerSample)
    {
        // For example, 8 channels of 16 bits give a blockAlign of 16 bytes, and at 48000 Hz a byte
        // rate of 768000.
        const auto blockAlign = (juce::uint32) (numChannels * bitsPerSample / 8);
        return littleEndian ((juce::uint32) formatTag, 2) + littleEndian ((juce::uint32) numChannels, 2)
             + littleEndian ((juce::uint32) sampleRate, 4) + littleEndian ((juce::uint32) sampleRate * blockAlign, 4)
             + littleEndian (blockAlign, 2) + littleEndian ((juce::uint32) bitsPerSample, 2);
    }

    std::string pcm16Frames (int numChannels, int numFrames)
    {
        std::string frames;
        for (int i = 0; i < numFrames; ++i)
            for (int c = 0; c < numChannels; ++c)
                frames += littleEndian ((juce::uint32) ((i * 7 + c * 1000) % 30000), 2);
        return frames;
    }

    float pcm16Sample (int channel, int frame)
    {
        // This divides by 32768, the 16-bit full scale, so it matches a reader's float conversion
        // of the same frame.
        return (float) ((frame * 7 + channel * 1000) % 30000) / 32768.0f;
    }
}
