#pragma once

// Repeatable white noise for tests and benchmarks: uniform in [-peak, peak].

#include <juce_audio_basics/juce_audio_basics.h>

namespace testsupport
{
    inline juce::AudioBuffer<float> whiteNoise (int numChannels, int numSamples, int seed, float peak)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f * peak - peak);
        return buffer;
    }
}
