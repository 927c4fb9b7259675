/*
 * Looks up per-order ambisonic beam weights in two constant 8 x 8 tables, indexed by the beam's
 * highest order and the order n. Entries past a row's given values are zero-initialised, so n
 * above beamOrder returns 0.
 */
#include "OrderWeights.h"

namespace
{
    // Rows N = 0..7 (the beam's highest order), columns n = 0..7.
    constexpr float maxReWeights[8][8] = {
        { 1 },
        { 1, 0.574431f },
        { 1, 0.773976f, 0.398557f },
        { 1, 0.860951f, 0.611854f, 0.303994f },
        { 1, 0.906107f, 0.731545f, 0.500691f, 0.245281f },
        { 1, 0.932432f, 0.804145f, 0.628063f, 0.421738f, 0.205385f },
        { 1, 0.949084f, 0.851141f, 0.713618f, 0.54689f, 0.363387f, 0.176546f },
        { 1, 0.960272f, 0.883183f, 0.773312f, 0.637145f, 0.482649f, 0.318748f, 0.154745f },
    };

    constexpr float inPhaseWeights[8][8] = {
        { 1 },
        { 1, 0.333333f },
        { 1, 0.5f, 0.1f },
        { 1, 0.6f, 0.2f, 0.028571f },
        { 1, 0.666667f, 0.285714f, 0.071429f, 0.007937f },
        { 1, 0.714286f, 0.357143f, 0.119048f, 0.02381f, 0.002165f },
        { 1, 0.75f, 0.416667f, 0.166667f, 0.045455f, 0.007576f, 0.000583f },
        { 1, 0.777778f, 0.466667f, 0.212121f, 0.070707f, 0.016317f, 0.002331f, 0.000155f },
    };
}

namespace OrderWeights
{
    // There is no bounds check: both indices must lie between 0 and 7. For example, maxRE (1, 1)
    // is 0.574431 and maxRE (1, 3) is 0.
    float maxRE (int beamOrder, int n) noexcept { return maxReWeights[beamOrder][n]; }
    float inPhase (int beamOrder, int n) noexcept { return inPhaseWeights[beamOrder][n]; }
}
