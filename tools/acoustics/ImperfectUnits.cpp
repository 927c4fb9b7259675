/*
 * Draws imperfect capsule arrays: drawUnit starts from the ideal design and, from one seeded
 * generator, perturbs each capsule's gain, pattern, axis and radius, turning the axis with tilted,
 * which uses perpendiculars.
 */
#include "ImperfectUnits.h"

#include <cmath>
#include <random>

namespace acoustics
{
    namespace
    {
        Direction cross (const Direction& a, const Direction& b)
        {
            return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
        }

        Direction normalised (const Direction& v)
        {
            const auto length = std::sqrt (v.dot (v));
            return { v.x / length, v.y / length, v.z / length };
        }
    }

    // The axis must be unit length; the second perpendicular, a cross product of two perpendicular
    // unit vectors, is then unit without normalising.
    std::pair<Direction, Direction> perpendiculars (const Direction& axis)
    {
        // Any vector not along the axis will do; take the one it is furthest from.
        const auto helper = std::abs (axis.z) < 0.9 ? Direction { 0, 0, 1 } : Direction { 1, 0, 0 };
        const auto first = normalised (cross (helper, axis));
        return { first, cross (axis, first) };
    }

    Direction tilted (const Direction& axis, double towardsFirst, double towardsSecond)
    {
        const auto [first, second] = perpendiculars (axis);
        return normalised ({ axis.x + towardsFirst * first.x + towardsSecond * second.x,
                             axis.y + towardsFirst * first.y + towardsSecond * second.y,
                             axis.z + towardsFirst * first.z + towardsSecond * second.z });
    }

    CapsuleArray drawUnit (const CapsuleSpread& spread, uint32_t seed)
    {
        std::mt19937 random (seed);
        // Every call draws from the same generator, so the per-capsule draw order (gain, pattern,
        // tilt size, tilt direction, radius) fixes which unit a seed gives.
        const auto within = [&] (double limit) { return std::uniform_real_distribution<double> (-limit, limit) (random); };

        auto unit = CapsuleArray::ideal();
        for (auto& capsule : unit.capsules)
        {
            capsule.gain = std::pow (10.0, within (spread.gainDb) / 20.0);
            capsule.omniShare += within (spread.omniShare);

            // The tilt angle is uniform up to the spread, at most tan 1 deg ≈ 0.0175 for
            // allTogether, and its direction is uniform round the axis.
            const auto tilt = std::tan (std::abs (within (spread.pointingDegrees)) * degree);
            const auto towards = within (pi);
            capsule.axis = tilted (capsule.axis, tilt * std::cos (towards), tilt * std::sin (towards));

            capsule.radiusMetres += within (spread.radiusMetres);
        }
        return unit;
    }
}
