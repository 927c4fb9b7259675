#pragma once

// Microphones as a production line makes them: each capsule's gain, pattern, pointing
// and distance from the centre drawn around the design, uniformly within a spread, so
// that calibration can be checked on units whose truth is known.

#include "CapsuleArray.h"

#include <cstdint>

namespace acoustics
{
    /** How far each capsule may be from the design (uniform, +- each value). */
    struct CapsuleSpread
    {
        double gainDb = 0.0;
        double pointingDegrees = 0.0;  ///< the axis tilts by up to this, in any direction
        double omniShare = 0.0;        ///< a = 0.5 +- this
        double radiusMetres = 0.0;

        static CapsuleSpread gainsOnly()    { return { 1.0, 0.0, 0.0, 0.0 }; }
        static CapsuleSpread patternsOnly() { return { 0.0, 0.0, 0.05, 0.0 }; }
        /** A typical unit: +-1 dB, +-1 deg, a +- 0.05, radius +- 0.5 mm. */
        static CapsuleSpread allTogether()  { return { 1.0, 1.0, 0.05, 0.5e-3 }; }
    };

    /** Two unit vectors perpendicular to `axis` and to each other. */
    std::pair<Direction, Direction> perpendiculars (const Direction& axis);

    /** `axis` turned by `towardsFirst` and `towardsSecond` (tangents of the angles) towards
        its two perpendiculars. */
    Direction tilted (const Direction& axis, double towardsFirst, double towardsSecond);

    /** A unit drawn with `spread` around the design; the same seed draws the same unit. */
    CapsuleArray drawUnit (const CapsuleSpread& spread, uint32_t seed);
}
