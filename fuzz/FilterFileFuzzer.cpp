// Any file chosen as a compensation filter set is read and checked as the plug-in does.
#include "FilterSetReader.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static AudioFileOpener files;
    auto opened = files.open (std::make_unique<juce::MemoryInputStream> (data, size, false));
    if (opened.reader != nullptr)
        FilterSetReader::read (*opened.reader, "fuzzed.wav");
    return 0;
}
