#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Conversion from the internal ACN/SN3D channels to FuMa (Furse-Malham) order and
    weights, indexed by the ACN source channel:
      ACN       W    Y  Z  X  V      T      R  S      U
      FuMa ch.  0    2  3  1  8      6      4  5      7
      gain      1/sqrt2  1  1  1  2/sqrt3 2/sqrt3 1 2/sqrt3 2/sqrt3
*/
namespace FumaConversion
{
    inline constexpr int fumaChannelOrder[9] = { 0, 2, 3, 1, 8, 6, 4, 5, 7 };
    inline constexpr float fumaGains[9] = { 0.70710677f, 1.0f, 1.0f, 1.0f, 1.1547005f, 1.1547005f, 1.0f, 1.1547005f, 1.1547005f };

    /** Rewrites the first `numChannels` channels of `buffer` (ACN) as FuMa, in place;
        `scratch` must hold as many channels and samples. Allocates nothing. */
    void convertToFuma (juce::AudioBuffer<float>& buffer, int numChannels, juce::AudioBuffer<float>& scratch);
}
