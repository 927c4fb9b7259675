#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** Smoothed RMS and peak levels and clip-hold counters of up to nine channels.

    Per block of N samples, with a = 1 - exp (-N / (0.25 s x rate)) the coefficient of a
    0.25 s smoother for that block's own length, so that levels fall at the same rate in
    seconds whatever blocks the host sends:
      rms state  s = a rms + (1 - a) s
      peak state p = max (peak, (1 - a) p + a peak)   (rises at once, falls like the RMS)
      clip hold  c = N when the block reached full scale; then grows by N per block and
                 returns to 0 once it has passed the hold length (about five seconds).
    Levels are linear amplitudes, full scale 1.0.

    Threading: measure, prepare and reset belong to the audio thread; the published
    values are atomics that any thread may read (values of different channels may come
    from different blocks).
*/
class LevelMeters
{
public:
    static constexpr int maxChannels = 9;

    /** An input counts as active above this peak: the smallest float step at 1.0. */
    static constexpr float activityThreshold = 1.1920929e-7f;

    /** Sets the rate that the smoothing's time constant is counted in. */
    void prepare (double sampleRateHz);

    /** Zeroes every level and counter; clip lights hold for five seconds at `sampleRateHz`. */
    void reset (double sampleRateHz);

    /** Measures meter k on buffer channel channels[k] for k < numMeasured; meters from
        numMeasured on get a peak of 0. Returns how many measured channels were active. */
    int measure (const juce::AudioBuffer<float>& buffer, const int* channels, int numMeasured);

    float getRms (int meter) const noexcept  { return rmsLevels[(size_t) meter].load (std::memory_order_relaxed); }
    float getPeak (int meter) const noexcept { return peakLevels[(size_t) meter].load (std::memory_order_relaxed); }

    /** True while meter `meter`'s clip light is held. */
    bool isClipping (int meter) const noexcept { return clipCounters[(size_t) meter].load (std::memory_order_relaxed) > 0; }

private:
    float smoothingSamples = 12000.0f; // 0.25 s at the prepared rate
    int clipHoldSamples = 0;

    // Audio thread only.
    std::array<float, maxChannels> rmsState {}, peakState {};

    // Written on the audio thread, read anywhere.
    std::array<std::atomic<float>, maxChannels> rmsLevels {}, peakLevels {};
    std::array<std::atomic<int>, maxChannels> clipCounters {};
};
