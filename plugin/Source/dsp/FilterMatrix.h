#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

/** Eight inputs, eight outputs: filters[row][input], one channel each, any lengths. Output
    row r is the sum over inputs k of input k convolved with filters[r][k]. */
namespace filtermatrix
{
    inline constexpr int numChannels = 8;
    using FilterMatrix = std::array<std::array<juce::AudioBuffer<float>, numChannels>, numChannels>;

    /** The longest filter's length, at least one tap. */
    inline int longestFilter (const FilterMatrix& filters) noexcept
    {
        int longest = 1;
        for (auto& row : filters)
            for (auto& filter : row)
                longest = std::max (longest, filter.getNumSamples());
        return longest;
    }
}
