#pragma once

// Real spherical harmonics up to second order: ACN order, SN3D normalisation, no
// Condon-Shortley phase. +X front, +Y left, +Z up; azimuth counter-clockwise from the
// front, elevation up from the horizontal plane.

#include <array>
#include <cmath>
#include <vector>

namespace acoustics
{
    inline constexpr double pi = 3.14159265358979323846;
    inline constexpr double degree = pi / 180.0;

    /** A unit vector. */
    struct Direction
    {
        double x, y, z;

        static Direction fromDegrees (double azimuthDegrees, double elevationDegrees)
        {
            const auto a = azimuthDegrees * degree, e = elevationDegrees * degree;
            return { std::cos (a) * std::cos (e), std::sin (a) * std::cos (e), std::sin (e) };
        }

        double dot (const Direction& other) const { return x * other.x + y * other.y + z * other.z; }
    };

    inline constexpr int numSecondOrderChannels = 9;
    using Harmonics = std::array<double, numSecondOrderChannels>;

    /** W, Y, Z, X, V, T, R, S, U of a direction, in Cartesian form. */
    inline Harmonics sphericalHarmonics (const Direction& d)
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

    /** `numPoints` nearly uniform directions on the sphere (a Fibonacci lattice). */
    inline std::vector<Direction> fibonacciSphere (int numPoints)
    {
        std::vector<Direction> points;
        const auto golden = pi * (3.0 - std::sqrt (5.0));
        for (int i = 0; i < numPoints; ++i)
        {
            const auto z = 1.0 - (2.0 * i + 1.0) / numPoints;
            const auto radius = std::sqrt (1.0 - z * z);
            points.push_back ({ radius * std::cos (golden * i), radius * std::sin (golden * i), z });
        }
        return points;
    }

    /** The order of ACN channel `acn`. */
    inline constexpr int orderOfChannel (int acn) { return acn < 1 ? 0 : (acn < 4 ? 1 : 2); }
}
