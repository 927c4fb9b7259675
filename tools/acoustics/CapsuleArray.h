#pragma once

// One microphone as built: the eight capsules with their own sensitivity, pattern,
// pointing and place, where the array model assumes identical ones. A capsule k with
// gain g_k, magnitude response m_k(f), pattern coefficient a_k, axis v_k, placed at
// radius r_k in direction u_k answers a plane wave from d with
//   H_k(f, d) = g_k m_k(f) (a_k + (1 - a_k) v_k . d) e^{+i 2 pi f r_k (u_k . d) / c}
// (the same convention as ArrayModel: it leads the array centre by r_k (u_k . d) / c).

#include "ArrayModel.h"

#include <array>
#include <vector>

namespace acoustics
{
    /** A capsule's magnitude response relative to its gain: points (frequency in Hz,
        linear factor), interpolated in log frequency and held beyond the ends; flat (1)
        when empty. */
    struct MagnitudeCurve
    {
        std::vector<double> frequenciesHz, factors;

        double at (double frequencyHz) const;
    };

    struct Capsule
    {
        double gain = 1.0;           ///< linear, relative to the ideal capsule
        double omniShare = 0.5;      ///< a in a + (1 - a) cos g
        Direction axis {};           ///< where it points
        Direction place {};          ///< from the array centre
        double radiusMetres = 0.0;   ///< distance from the array centre
        MagnitudeCurve magnitude;

        /** The response to a unit plane wave from `source`, relative to the wave at the
            array centre: gainTowards e^{i 2 pi f leadSeconds}. Negative frequencies give
            the conjugate. */
        Complex response (const Direction& source, double frequencyHz) const;

        /** The real gain towards `source`: sensitivity, magnitude response and pattern. */
        double gainTowards (const Direction& source, double frequencyHz) const;

        /** How much earlier than the array centre a wave from `source` arrives, in seconds. */
        double leadSeconds (const Direction& source) const;
    };

    struct CapsuleArray
    {
        static constexpr int numCapsules = ArrayModel::numCapsules;
        std::array<Capsule, numCapsules> capsules;

        /** The array model's microphone: every capsule as designed. */
        static const CapsuleArray& ideal();

        Complex response (int capsule, const Direction& source, double frequencyHz) const
        {
            return capsules[(size_t) capsule].response (source, frequencyHz);
        }

        /** The capsule's gain against the geometric mean of all eight, in dB: what a
            measurement that cannot see the array's overall level can tell. */
        double gainDbAgainstArray (int capsule) const;
    };
}
