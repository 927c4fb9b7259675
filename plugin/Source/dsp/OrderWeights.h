#pragma once

/** Per-order weights of an ambisonic beam whose highest order is `beamOrder` (0 to 7), for
    each order n from 0 to beamOrder; 6 significant digits.

      max rE:   P_n (cos (137.9 deg / (N + 1.51))), P_n the Legendre polynomial (Zotter
                and Frank's approximation): the most concentrated energy;
      in-phase: N! (N + 1)! / ((N + n + 1)! (N - n)!): no rear lobes of opposite polarity.
*/
namespace OrderWeights
{
    inline constexpr int maxBeamOrder = 7;

    float maxRE (int beamOrder, int n) noexcept;
    float inPhase (int beamOrder, int n) noexcept;
}
