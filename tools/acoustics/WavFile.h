#pragma once

#include <string>
#include <vector>

namespace acoustics
{
    /** Writes `channels` (equal lengths, full scale +-1) as a RIFF/WAVE file: PCM format
        tag 1, 32-bit little-endian integers, a 16-byte "fmt " chunk, the "data" chunk and,
        when `note` is not empty, a trailing "note" chunk holding that text, which readers
        skip. Samples beyond full scale are an error: returns false, as for any failure. */
    bool writeWav32 (const std::string& path, int sampleRateHz,
                     const std::vector<std::vector<double>>& channels,
                     const std::string& note = {});
}
