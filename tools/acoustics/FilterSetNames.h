#pragma once

// Which built-in filter set sits at which embedded resource number, and its file name.

#include "EncoderDesign.h"

#include <string>

namespace acoustics
{
    inline constexpr int numFilterSetResources = 20;
    inline constexpr int filterSetRatesHz[] = { 44100, 48000, 88200, 96000, 192000 };

    struct FilterSetIdentity
    {
        FilterType type;
        int sampleRateHz;
    };

    /** Resources 0-4 "Type 2", 5-9 "Type 1", 10-14 "Type 1 LN", 15-19 "Type 2 LN". */
    inline FilterSetIdentity filterSetOfResource (int resource)
    {
        constexpr FilterType typeOfBlock[] = { FilterType::type2, FilterType::type1,
                                               FilterType::type1LowNoise, FilterType::type2LowNoise };
        return { typeOfBlock[resource / 5], filterSetRatesHz[resource % 5] };
    }

    /** "filterset_07_type1_88200.wav": the number keeps the embedding order visible. */
    inline std::string filterSetFileName (int resource)
    {
        constexpr const char* typeNames[] = { "type1", "type2", "type1ln", "type2ln" };
        const auto set = filterSetOfResource (resource);
        return "filterset_" + std::string (resource < 10 ? "0" : "") + std::to_string (resource) + "_"
             + typeNames[(int) set.type] + "_" + std::to_string (set.sampleRateHz) + ".wav";
    }
}
