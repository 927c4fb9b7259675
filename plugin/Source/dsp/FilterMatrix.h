#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Eight inputs, eight outputs: filters[row][input], one channel each, any lengths. Output
    row r is the sum over inputs k of input k convolved with filters[r][k]. */
namespace filtermatrix
{
    inline constexpr int numChannels = 8;
    using FilterMatrix = std::array<std::array<juce::AudioBuffer<float>, numChannels>, numChannels>;

    /** The longest filter's length, at least one tap. */
    int longestFilter (const FilterMatrix&) noexcept;
}
