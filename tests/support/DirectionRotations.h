#pragma once

// The harmonics of the array model's library (an independent formulation of what the
// engine computes), plus rotations of a direction vector, for checking the engine's
// rotation and decoder maths.

#include "SphericalHarmonics.h" // the array model's, in tools/acoustics

namespace testsupport
{
    using acoustics::degree;
    using acoustics::Direction;
    using acoustics::sphericalHarmonics;

    /** About +Z by the right-hand rule: positive angles turn the front towards the left. */
    inline Direction aboutZ (const Direction& d, double degrees)
    {
        const auto a = degrees * degree, c = std::cos (a), s = std::sin (a);
        return { c * d.x - s * d.y, s * d.x + c * d.y, d.z };
    }

    /** Lifts the front (+X towards +Z) for positive angles. */
    inline Direction liftingFront (const Direction& d, double degrees)
    {
        const auto a = degrees * degree, c = std::cos (a), s = std::sin (a);
        return { c * d.x - s * d.z, d.y, s * d.x + c * d.z };
    }

    /** Lifts the left side (+Y towards +Z) for positive angles. */
    inline Direction liftingLeft (const Direction& d, double degrees)
    {
        const auto a = degrees * degree, c = std::cos (a), s = std::sin (a);
        return { d.x, c * d.y - s * d.z, s * d.y + c * d.z };
    }
}
