// Any file given to corvane-convert as a recording is opened and read as it would be.
#include "AudioFileOpener.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static AudioFileOpener files;
    auto opened = files.open (std::make_unique<juce::MemoryInputStream> (data, size, false));
    if (opened.reader == nullptr || opened.reader->numChannels != 8)
        return 0;

    constexpr int blockSize = 4096;
    juce::AudioBuffer<float> block (8, blockSize);
    const auto length = juce::jmin (opened.reader->lengthInSamples, (juce::int64) 1 << 20);
    for (juce::int64 start = 0; start < length; start += blockSize)
        if (! opened.reader->read (&block, 0, (int) juce::jmin ((juce::int64) blockSize, length - start), start, true, true))
            break;
    return 0;
}
