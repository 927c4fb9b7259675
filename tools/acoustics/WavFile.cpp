/*
 * Writes sample channels as an uncompressed 32-bit integer RIFF/WAVE file. Two helpers write each
 * value byte by byte, low byte first, so the layout does not depend on the host's byte order.
 * writeWav32 checks its input and computes every chunk size up front. It then writes the header,
 * the interleaved samples and an optional text chunk in one pass.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace acoustics
{
    namespace
    {
        void put16 (std::ofstream& out, uint16_t v) { const char b[] = { (char) (v & 0xff), (char) (v >> 8) }; out.write (b, 2); }
        void put32 (std::ofstream& out, uint32_t v)
        {
            const char b[] = { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) };
            out.write (b, 4);
        }
    }

    bool writeWav32 (const std::string& path, int sampleRateHz,
                     const std::vector<std::vector<double>>& channels, const std::string& note)
    {
        if (channels.empty())
            return false;

        const auto numChannels = (uint32_t) channels.size();
        const auto numFrames = (uint32_t) channels.front().size();
        for (const auto& channel : channels)
            if (channel.size() != numFrames)
                return false;

        // Four bytes per sample. For example, 2 channels of 3 frames give 24 data bytes and, with
        // no note, a RIFF size of 4 + 24 + 32 = 60.
        const uint32_t dataBytes = numChannels * numFrames * 4;
        const auto noteBytes = (uint32_t) note.size();
        // Chunks must start on even offsets, so an odd-length note gets one pad byte that its own
        // size field does not count.
        const uint32_t noteChunk = noteBytes == 0 ? 0 : 8 + noteBytes + (noteBytes & 1);

        std::ofstream out (path, std::ios::binary);
        if (! out)
            return false;

        out.write ("RIFF", 4);
        put32 (out, 4 + (8 + 16) + (8 + dataBytes) + noteChunk);
        out.write ("WAVE", 4);

        out.write ("fmt ", 4);
        put32 (out, 16);
        put16 (out, 1); // PCM
        put16 (out, (uint16_t) numChannels);
        put32 (out, (uint32_t) sampleRateHz);
        put32 (out, (uint32_t) sampleRateHz * numChannels * 4);
        put16 (out, (uint16_t) (numChannels * 4));
        put16 (out, 32);

        out.write ("data", 4);
        put32 (out, dataBytes);
        for (uint32_t frame = 0; frame < numFrames; ++frame)
            for (const auto& channel : channels)
            {
                // Scales +-1 to the 32-bit integer range; any rounded value outside that range
                // stops the write and returns false.
                const auto scaled = std::round (channel[frame] * 2147483648.0);
                if (scaled > 2147483647.0 || scaled < -2147483648.0)
                    return false;
                put32 (out, (uint32_t) (int32_t) scaled);
            }

        if (noteChunk != 0)
        {
            out.write ("note", 4);
            put32 (out, noteBytes);
            out.write (note.data(), (std::streamsize) noteBytes);
            if (noteBytes & 1)
                out.put ('\0');
        }

        return (bool) out;
    }
}
