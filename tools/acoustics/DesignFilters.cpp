// Designs the twenty built-in compensation filter sets from the array model and writes
// them into a folder, in the order the plug-in embeds them:
//   resources 0-4 "Type 2", 5-9 "Type 1", 10-14 "Type 1 LN", 15-19 "Type 2 LN",
//   each at 44.1, 48, 88.2, 96 and 192 kHz.
//
//   corvane_design_filters <output folder>

#include "EncoderDesign.h"
#include "FilterSetTable.h"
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

    for (int resource = 0; resource < FilterSetTable::numResources; ++resource)
    {
        // The "filter" choices 0-3 are the design's filter types, in the same order.
        const auto type = static_cast<acoustics::FilterType> (FilterSetTable::filterIndexOfResource (resource));
        const auto rate = FilterSetTable::sampleRateOfResource (resource);
        const auto taps = acoustics::EncoderDesign::tapsForRate (rate);
        const auto filters = acoustics::EncoderDesign::designFilterSet (type, rate, taps);
        const auto path = folder / FilterSetTable::fileNameOfResource (resource);

        if (! acoustics::writeWav32 (path.string(), rate, filters, acoustics::EncoderDesign::describe (type, rate, taps)))
        {
            std::cerr << "could not write " << path << " (a tap beyond full scale, or a file error)\n";
            return 1;
        }
    }

    return 0;
}
