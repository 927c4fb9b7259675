#pragma once

// The compensation filters that turn the eight capsules into second-order ambisonics
// (ACN 0-5, 7, 8; SN3D), designed from the array model.
//
// Method (Moreau, Daniel and Bertet 2006; Bernschuetz 2011):
//  - mode matching: E = (Y^T Y)^-1 Y^T with Y the eight harmonics sampled at the capsules.
//    On two rings symmetric about the horizontal plane the columns of Y are orthogonal,
//    so E is a scaled Y^T: row W is the same for every capsule, and a filter is exactly
//    zero wherever its harmonic vanishes at the capsule;
//  - per order n, radial equalisation 1 / ((2n + 1) b_n(kr)), soft-limited to a maximum
//    gain G relative to order 0 at DC:
//      h = (1 / b) (2 G |b| / pi) atan (pi / (2 G |b|)),  b = (2n + 1) b_n / a;
//    where |b| is taken from the order's diffuse-field response (the encoded order's
//    level averaged over all directions), which equals the mode strength below spatial
//    aliasing and keeps the boost bounded, and the level diffuse-true, above it;
//  - below the knee where the second order's inverse is limited, its phase is turned
//    towards zero (a +90 deg shift fading out above 70 Hz), so that every filter has a
//    real, positive DC gain with the sign of its harmonic at the capsule;
//  - a modelling delay of 0.25 ms, then the inverse FFT, truncated to the tap count with
//    a half-Hann fade over the last quarter.
//
// Types: "Type 1" limits every order to 20 dB, "Type 2" to 30 dB (more second order at
// low frequencies, more noise). The "LN" (low-noise) twins keep rows 0-3 and limit the
// second-order rows 4-7 to 12 dB (Type 1 LN) and 20 dB (Type 2 LN).

#include "ArrayModel.h"

#include <array>
#include <string>
#include <vector>

namespace acoustics
{
    /** The four built-in sets, by the "filter" parameter's index. */
    enum class FilterType { type1 = 0, type2 = 1, type1LowNoise = 2, type2LowNoise = 3 };

    struct EncoderDesign
    {
        static constexpr int numRows = 8;
        static constexpr int numFilters = numRows * ArrayModel::numCapsules;
        static constexpr double modellingDelaySeconds = 0.25e-3;

        /** The ACN channel that output row `row` produces: rows 0-5 are ACN 0-5, rows 6
            and 7 are S and U (ACN 7, 8). */
        static int acnOfRow (int row);

        /** E[row][capsule]: the mode-matching encoder, with exact zeros. */
        static std::array<std::array<double, ArrayModel::numCapsules>, numRows> encoderMatrix();

        /** The limit of the radial equalisation of `order` in the set `type`, in dB. */
        static double maxGainDb (FilterType type, int order);

        /** The encoded order's RMS level over all directions relative to the ideal
            harmonics, before equalisation: the mode strength |(2n + 1) b_n| below spatial
            aliasing, aliasing energy included above it. */
        static double diffuseFieldResponse (int order, double frequencyHz);

        /** The equalisation of `order` at `frequencyHz`, modelling delay excluded, given
            the order's diffuse-field response there. */
        static Complex radialEqualisation (int order, double frequencyHz, double diffuseResponse, double maxGainDb);

        /** Taps per filter at a supported rate (1023, 1024, 2021, 2180, 4396), else 0. */
        static int tapsForRate (int sampleRateHz);

        /** The first `taps` of the impulse response whose spectrum (bins 0 ... N/2 of an
            N-point FFT, N a power of two) is `halfSpectrum`, faded out over the last quarter. */
        static std::vector<double> truncatedImpulseResponse (const std::vector<Complex>& halfSpectrum, int taps);

        /** The 64 filters of a set, index row + 8 x capsule, `taps` long each. */
        static std::vector<std::vector<double>> designFilterSet (FilterType type, int sampleRateHz, int taps);

        /** The set's name as the plug-in shows it ("Type 1", ...). */
        static std::string typeName (FilterType type);

        /** One line naming the model and the parameters that made a set. */
        static std::string describe (FilterType type, int sampleRateHz, int taps);
    };
}
