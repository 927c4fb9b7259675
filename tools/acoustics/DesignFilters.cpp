// Designs the twenty built-in compensation filter sets from the array model and writes
// them into a folder, in the order the plug-in embeds them:
//   resources 0-4 "Type 2", 5-9 "Type 1", 10-14 "Type 1 LN", 15-19 "Type 2 LN",
//   each at 44.1, 48, 88.2, 96 and 192 kHz.
//
//   corvane_design_filters <output folder>

#include "EncoderDesign.h"
#include "FilterSetNames.h"
#include "WavFile.h"

#include <filesystem>
#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: corvane_design_filters <output folder>\n";
        return 2;
    }

    const std::filesystem::path folder (argv[1]);
    std::filesystem::create_directories (folder);

    for (int resource = 0; resource < acoustics::numFilterSetResources; ++resource)
    {
        const auto set = acoustics::filterSetOfResource (resource);
        const auto taps = acoustics::EncoderDesign::tapsForRate (set.sampleRateHz);
        const auto filters = acoustics::EncoderDesign::designFilterSet (set.type, set.sampleRateHz, taps);
        const auto path = folder / acoustics::filterSetFileName (resource);

        if (! acoustics::writeWav32 (path.string(), set.sampleRateHz, filters,
                                     acoustics::EncoderDesign::describe (set.type, set.sampleRateHz, taps)))
        {
            std::cerr << "could not write " << path << " (a tap beyond full scale, or a file error)\n";
            return 1;
        }
    }

    return 0;
}
