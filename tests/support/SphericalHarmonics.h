#pragma once

// An independent formulation of the real spherical harmonics the engine works in, for
// checking the engine's maths: ACN order, SN3D, no Condon-Shortley phase; +X front,
// +Y left, +Z up; azimuth from the front towards the left.

#include <array>
#include <cmath>

namespace testsupport
{
    inline constexpr double degree = 3.14159265358979323846 / 180.0;

    struct Direction
    {
        double x, y, z;

        static Direction fromDegrees (double azimuth, double elevation)
        {
            const auto a = azimuth * degree, e = elevation * degree;
            return { std::cos (a) * std::cos (e), std::sin (a) * std::cos (e), std::sin (e) };
        }
    };

    /** The nine SN3D harmonics of a unit direction, written in Cartesian form. */
    inline std::array<double, 9> sphericalHarmonics (const Direction& d)
    {
        const auto r3 = std::sqrt (3.0);
        return { 1.0,
                 d.y,
                 d.z,
                 d.x,
                 r3 * d.x * d.y,
                 r3 * d.y * d.z,
                 0.5 * (3.0 * d.z * d.z - 1.0),
                 r3 * d.x * d.z,
                 0.5 * r3 * (d.x * d.x - d.y * d.y) };
    }

    /** Rotations of a direction vector, each about one axis, by the right-hand rule. */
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
