/*
 * Keeps each channel as a power-of-two ring inside one contiguous sample block, indexed by
 * absolute time masked down to a ring position. Each accessor finds its channel's base and lets
 * forEachPiece split the span into at most two unbroken pieces, so the copies, sums and fills need
 * no per-sample wrap check.
 */
#include "SampleRing.h"

#include <juce_core/juce_core.h>

// Rounding up to a power of two lets the mask (length - 1) replace a modulo: minimumLength 1000
// gives length 1024 and mask 1023, and time 1030 lands at index 6.
SampleRing::SampleRing (int numChannels, int minimumLength)
    : length (juce::nextPowerOfTwo (std::max (1, minimumLength))),
      mask (length - 1),
      samples ((size_t) numChannels * (size_t) length)
{
}

void SampleRing::clear() noexcept
{
    samples.clear();
}

void SampleRing::write (int channel, std::int64_t time, const float* source, int count) noexcept
{
    auto* data = channelData (channel);
    forEachPiece (time, count, [&] (int index, int offset, int n)
    {
        if (source != nullptr)
            std::copy_n (source + offset, n, data + index);
        else
            std::fill_n (data + index, n, 0.0f);
    });
}

void SampleRing::add (int channel, std::int64_t time, const float* source, int count) noexcept
{
    auto* data = channelData (channel);
    forEachPiece (time, count, [&] (int index, int offset, int n)
    {
        for (int i = 0; i < n; ++i)
            data[index + i] += source[offset + i];
    });
}

void SampleRing::read (int channel, std::int64_t time, float* destination, int count) const noexcept
{
    const auto* data = channelData (channel);
    forEachPiece (time, count, [&] (int index, int offset, int n) { std::copy_n (data + index, n, destination + offset); });
}

void SampleRing::take (int channel, std::int64_t time, float* destination, int count) noexcept
{
    auto* data = channelData (channel);
    forEachPiece (time, count, [&] (int index, int offset, int n)
    {
        if (destination != nullptr)
            for (int i = 0; i < n; ++i)
                destination[offset + i] += data[index + i];
        std::fill_n (data + index, n, 0.0f);
    });
}
