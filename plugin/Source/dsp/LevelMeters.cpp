/*
 * Measures up to nine channels per block. Each meter's smoothed RMS, peak and clip hold are kept
 * in private state and published through relaxed atomics. prepare must set the smoothing rate
 * before measure; reset sets the clip-hold length.
 */
#include "LevelMeters.h"

void LevelMeters::prepare (double sampleRateHz)
{
    smoothingSamples = (float) sampleRateHz * 0.25f;
}

void LevelMeters::reset (double sampleRateHz)
{
    rmsState.fill (0.0f);
    peakState.fill (0.0f);
    for (int k = 0; k < maxChannels; ++k)
    {
        rmsLevels[(size_t) k].store (0.0f, std::memory_order_relaxed);
        peakLevels[(size_t) k].store (0.0f, std::memory_order_relaxed);
        clipCounters[(size_t) k].store (0, std::memory_order_relaxed);
    }
    // Example: at 48000 Hz the clip light holds for 240000 samples.
    clipHoldSamples = 5 * (int) sampleRateHz;
}

int LevelMeters::measure (const juce::AudioBuffer<float>& buffer, const int* channels, int numMeasured)
{
    const auto numSamples = buffer.getNumSamples();
    numMeasured = juce::jlimit (0, maxChannels, numMeasured);
    // Example: 512 samples with 12000 smoothing samples gives a = 1 - exp(-0.0427), about 0.042.
    const auto coefficient = 1.0f - std::exp (-(float) numSamples / smoothingSamples);
    int numActive = 0;

    for (int k = 0; k < numMeasured; ++k)
    {
        const auto channel = channels[k];
        // A cleared buffer, a bad channel index or an empty block all count as silence. The
        // zero-sample check also keeps the RMS below from dividing by zero.
        const auto readable = channel >= 0 && channel < buffer.getNumChannels() && numSamples > 0 && ! buffer.hasBeenCleared();

        double sumOfSquares = 0.0;
        float peak = 0.0f;
        if (readable)
        {
            const auto* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < numSamples; ++i)
                sumOfSquares += (double) samples[i] * samples[i];

            const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
            // The peak is the larger magnitude of the most negative and the most positive sample.
            peak = juce::jmax (-range.getStart(), range.getEnd());
        }
        const auto rms = readable ? (float) std::sqrt (sumOfSquares / numSamples) : 0.0f;

        auto& s = rmsState[(size_t) k];
        s = coefficient * rms + (1.0f - coefficient) * s;
        rmsLevels[(size_t) k].store (s, std::memory_order_relaxed);

        auto& p = peakState[(size_t) k];
        p = juce::jmax (peak, (1.0f - coefficient) * p + coefficient * peak);
        peakLevels[(size_t) k].store (p, std::memory_order_relaxed);

        auto& counter = clipCounters[(size_t) k];
        const auto held = counter.load (std::memory_order_relaxed);
        // A clipped block restarts the count at N. The count then grows by N per block and goes
        // back to 0 once it reaches the hold length: with 240000 and N 512, the light stays on for
        // about 469 blocks.
        if (peak >= 1.0f)
            counter.store (numSamples, std::memory_order_relaxed);
        else if (held > 0 && held < clipHoldSamples)
            counter.store (held + numSamples, std::memory_order_relaxed);
        else
            counter.store (0, std::memory_order_relaxed);

        if (peak > activityThreshold)
            ++numActive;
    }

    // Unmeasured meters have only their peak zeroed; their RMS and clip counters keep their last
    // values.
    for (int k = numMeasured; k < maxChannels; ++k)
    {
        peakState[(size_t) k] = 0.0f;
        peakLevels[(size_t) k].store (0.0f, std::memory_order_relaxed);
    }

    return numActive;
}
