#pragma once

// Which embedded resource holds which built-in compensation filter set. Plain C++: the
// filter designer, which runs before the plug-in is built, writes the sets in this order.
//
//   resources 0-4 "Type 2", 5-9 "Type 1", 10-14 "Type 1 LN", 15-19 "Type 2 LN",
//   each block at 44.1, 48, 88.2, 96 and 192 kHz.

#include <string>

namespace FilterSetTable
{
    inline constexpr int numFilterTypes = 4;
    inline constexpr int numResources = 20;
    inline constexpr int numRates = 5;
    inline constexpr int sampleRatesHz[numRates] = { 44100, 48000, 88200, 96000, 192000 };

    /** The first resource of each "filter" choice 0-3 ("Type 1", "Type 2", "Type 1 LN", "Type 2 LN"). */
    inline constexpr int firstResourceOfFilter[numFilterTypes] = { 5, 0, 10, 15 };

    /** The resource for a built-in "filter" choice at a sample rate, or -1 when there is none. */
    inline int resourceFor (int filterIndex, int sampleRateHz)
    {
        if (filterIndex < 0 || filterIndex >= numFilterTypes)
            return -1;

        for (int rate = 0; rate < numRates; ++rate)
            if (sampleRatesHz[rate] == sampleRateHz)
                return firstResourceOfFilter[filterIndex] + rate;

        return -1;
    }

    /** The "filter" choice (0-3) that a resource holds. */
    inline int filterIndexOfResource (int resource)
    {
        for (int filter = 0; filter < numFilterTypes; ++filter)
            if (resource / numRates == firstResourceOfFilter[filter] / numRates)
                return filter;
        return -1;
    }

    inline int sampleRateOfResource (int resource) { return sampleRatesHz[resource % numRates]; }

    /** The ACN channel that output row `row` of a filter set produces: rows 0-5 are
        ACN 0-5, rows 6 and 7 are S and U (ACN 7, 8); R (ACN 6) has no row. */
    inline constexpr int acnOfRow (int row) { return row < 6 ? row : row + 1; }

    /** The generated file of a resource: "filterset_07.wav". */
    inline std::string fileNameOfResource (int resource)
    {
        return std::string ("filterset_") + (resource < 10 ? "0" : "") + std::to_string (resource) + ".wav";
    }
}
