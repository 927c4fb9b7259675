#pragma once

#include "RealFft.h"

#include <algorithm>
#include <cstdint>

/** A few channels of samples addressed by absolute time (samples since a reset), kept in
    a power-of-two ring: a convolution's input history and the output it has computed
    ahead of time. Spans may wrap around the ring's end; none may be longer than the ring.

    Threading: made off the audio thread; everything else is wait-free and
    allocation-free, for one thread at a time. */
class SampleRing
{
public:
    SampleRing (int numChannels, int minimumLength);

    void clear() noexcept;

    /** Overwrites [time, time + count) of `channel` with `source`, or with silence when
        `source` is null. */
    void write (int channel, std::int64_t time, const float* source, int count) noexcept;

    /** Adds `source` to [time, time + count) of `channel`. */
    void add (int channel, std::int64_t time, const float* source, int count) noexcept;

    /** Copies [time, time + count) of `channel` to `destination`. */
    void read (int channel, std::int64_t time, float* destination, int count) const noexcept;

    /** Adds [time, time + count) of `channel` to `destination` (when not null) and leaves
        silence there for the ring's next turn. */
    void take (int channel, std::int64_t time, float* destination, int count) noexcept;

private:
    /** Calls `visit (ringIndex, spanOffset, length)` for the at most two pieces of a span. */
    template <typename Visit>
    void forEachPiece (std::int64_t time, int count, Visit&& visit) const noexcept
    {
        const auto start = (int) (time & mask);
        const auto first = std::min (count, length - start);
        visit (start, 0, first);
        if (first < count)
            visit (0, first, count - first);
    }

    float* channelData (int channel) noexcept { return samples.data() + (size_t) channel * (size_t) length; }
    const float* channelData (int channel) const noexcept { return samples.data() + (size_t) channel * (size_t) length; }

    const int length;
    const std::int64_t mask;
    AlignedFloats samples;
};
