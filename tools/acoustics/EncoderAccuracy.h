#pragma once

// Objective figures of a compensation filter set against the ideal harmonics, measured
// on the array model over a dense grid of plane-wave directions:
//  - spatial correlation per order, averaged over its components (ideal 1);
//  - diffuse level difference per order, in dB (ideal 0);
//  - the first-order direction error of the intensity vector Re(W* (X, Y, Z)), in degrees.
// A common delay (the filters' latency) is aligned before scoring and reported.

#include "ArrayModel.h"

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

    /** Measures `filters` (64, index row + 8 x capsule) at `sampleRateHz`. */
    EncoderAccuracy measureEncoder (const std::vector<std::vector<double>>& filters, int sampleRateHz);
}
