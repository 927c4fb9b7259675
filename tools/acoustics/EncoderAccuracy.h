#pragma once

// Objective figures of a compensation filter set against the ideal harmonics, measured
// on the array model over a dense grid of plane-wave directions:
//  - spatial correlation per order, averaged over its components (ideal 1);
//  - diffuse level difference per order, in dB (ideal 0);
//  - the first-order direction error of the intensity vector Re(W* (X, Y, Z)), in degrees.
// A common delay (the filters' latency) is aligned before scoring and reported.

#include "CapsuleArray.h"

#include <vector>

namespace acoustics
{
    struct BandAccuracy
    {
        double frequencyHz;
        double correlation[3];       ///< orders 0, 1, 2
        double levelDifferenceDb[3];
        double meanDirectionErrorDegrees, maxDirectionErrorDegrees;
    };

    struct EncoderAccuracy
    {
        double alignedDelaySeconds;
        std::vector<BandAccuracy> bands; ///< third-octave centres from 50 Hz to 20 kHz
    };

    /** Measures `filters` (64, index row + 8 x capsule) at `sampleRateHz` on the
        microphone `unit`. */
    EncoderAccuracy measureEncoder (const std::vector<std::vector<double>>& filters, int sampleRateHz,
                                    const CapsuleArray& unit = CapsuleArray::ideal());

    /** The few figures by which a set on a unit is judged. */
    struct AccuracySummary
    {
        /** The lowest band from which order 2 correlates at 0.9 or better all the way up
            to 4 kHz; infinite when it never does. */
        double secondOrderFromHz;
        double secondOrderAt400Hz, secondOrderAt1kHz;  ///< correlation of order 2
        double worstDirectionErrorDegrees;             ///< first order, bands up to 3.2 kHz
    };

    AccuracySummary summarise (const EncoderAccuracy& accuracy);
}
