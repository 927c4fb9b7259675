#pragma once

// What the calibration measures in a recording of the eight capsules, by Welch's method
// (Hann windows, half overlap, averaged periodograms; segments of about 40 ms):
//  - each capsule's transfer from the array's sum, S_kr / S_rr with r = sum of the eight:
//    the source's spectrum and its distance cancel, and noise in a single capsule does
//    not bias it;
//  - each capsule's power spectral density.

#include "ArrayModel.h"

#include <array>
#include <vector>

namespace acoustics
{
    using CapsuleValues = std::array<Complex, ArrayModel::numCapsules>;

    /** At each of `frequenciesHz`, every capsule's transfer from the sum of all eight. */
    std::vector<CapsuleValues> transfersFromSum (const std::vector<std::vector<double>>& capsules, double sampleRateHz,
                                                 const std::vector<double>& frequenciesHz);

    /** At each of `frequenciesHz`, every capsule's power, summed over a band
        `widthOctaves` wide around it (arbitrary units, the same for every capsule). */
    std::vector<std::array<double, ArrayModel::numCapsules>> bandPowers (const std::vector<std::vector<double>>& capsules,
                                                                        double sampleRateHz,
                                                                        const std::vector<double>& frequenciesHz,
                                                                        double widthOctaves);

    /** `count` frequencies spaced evenly in log frequency from `lowestHz` to `highestHz`. */
    std::vector<double> logSpacedFrequencies (double lowestHz, double highestHz, int count);
}
