/*
 * Rewrites ACN channels as FuMa: it copies them to scratch, clears them, then writes each source
 * to its FuMa target with that channel's gain.
 */
#include "FumaConversion.h"

void FumaConversion::convertToFuma (juce::AudioBuffer<float>& buffer, int numChannels, juce::AudioBuffer<float>& scratch)
{
    const auto numSamples = buffer.getNumSamples();
    numChannels = juce::jmin (numChannels, buffer.getNumChannels(), scratch.getNumChannels(), 9);

    for (int c = 0; c < numChannels; ++c)
        scratch.copyFrom (c, 0, buffer, c, 0, numSamples);

    for (int c = 0; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);

    for (int c = 0; c < numChannels; ++c)
    {
        const auto target = fumaChannelOrder[c];
        // Targets at or beyond the channel count are dropped. With 4 channels, ACN 0-3 land on 0,
        // 2, 3 and 1.
        if (target < numChannels)
            buffer.copyFrom (target, 0, scratch.getReadPointer (c), numSamples, fumaGains[c]);
    }
}
