/*
 * Checks calculateRotationMatrix against an independent calculation. A grid of directions is
 * turned with the test-support rotations, and the harmonics of each turned direction must equal
 * the matrix times the harmonics of the original. The angles are applied as yaw, then pitch, then
 * roll. Two plain tests follow: zero angles must give exactly the identity, and order zero must
 * give a single one. The last test repeats a one-degree yaw step 360 times and expects to arrive
 * back where it started.
 */
#include "SphericalHarmonicRotation.h"
#include "support/DirectionRotations.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    // Multiplies a float matrix by a nine-entry vector, accumulating in double and using only the
    // matrix's own row and column counts. A 4x4 order-1 matrix therefore reads only v[0] to v[3]
    // and returns four values.
    std::vector<double> multiply (const juce::dsp::Matrix<float>& m, const std::array<double, 9>& v)
    {
        std::vector<double> out (m.getNumRows(), 0.0);
        for (size_t i = 0; i < m.getNumRows(); ++i)
            for (size_t j = 0; j < m.getNumColumns(); ++j)
                out[i] += m (i, j) * v[j];
        return out;
    }

    // Rotation angles in degrees, passed straight to calculateRotationMatrix and to the
    // degree-based rotations in DirectionRotations.h.
    struct Angles
    {
        float yaw, pitch, roll;
    };

    // Makes a failing case name its angles as yaw/pitch/roll instead of printing raw bytes.
    void PrintTo (const Angles& a, std::ostream* os) { *os << a.yaw << "/" << a.pitch << "/" << a.roll; }

    class RotationOfHarmonics : public testing::TestWithParam<Angles> {};

    // The matrix must carry the harmonics of every direction to those of the rotated
    // direction: yaw about +Z first, then pitch lifting the front, then roll lifting the left.
    TEST_P (RotationOfHarmonics, moves_every_direction_as_the_field_rotates)
    {
        const auto [yaw, pitch, roll] = GetParam();

        for (const auto order : { 1, 2 })
        {
            const auto matrix = calculateRotationMatrix (yaw, pitch, roll, order);
            // One channel per harmonic up to the order: order 1 gives (1+1)^2 = 4 channels and
            // order 2 gives 9.
            const auto size = (size_t) ((order + 1) * (order + 1));
            ASSERT_EQ (matrix.getNumRows(), size);
            ASSERT_EQ (matrix.getNumColumns(), size);

            // Azimuth runs -180, -143, … 153, which is ten values, and elevation runs -80, -40, 0,
            // 40, 80. That gives 50 directions per order, none of them a pole.
            for (double azimuth = -180.0; azimuth < 180.0; azimuth += 37.0)
                for (double elevation = -80.0; elevation <= 80.0; elevation += 40.0)
                {
                    const auto source = Direction::fromDegrees (azimuth, elevation);
                    // The same order the engine is held to: yaw about +Z first, then pitch, then
                    // roll, each applied to the result of the one before.
                    const auto moved = liftingLeft (liftingFront (aboutZ (source, yaw), pitch), roll);

                    // sphericalHarmonics gives nine values even at order 1; multiply keeps only as
                    // many as the matrix has rows, so only the first `size` are compared.
                    const auto rotated = multiply (matrix, sphericalHarmonics (source));
                    const auto expected = sphericalHarmonics (moved);
                    for (size_t i = 0; i < size; ++i)
                        EXPECT_NEAR (rotated[i], expected[i], 2e-5)
                            << "order " << order << ", channel " << i << ", source " << azimuth << "/" << elevation;
                }
        }
    }

    // Twelve cases: yaw alone, pitch alone (including 90 and 180), roll alone, and three mixed
    // sets with non-round values.
    INSTANTIATE_TEST_SUITE_P (Angles, RotationOfHarmonics,
                              testing::Values (Angles { 0, 0, 0 }, Angles { 90, 0, 0 }, Angles { -135, 0, 0 },
                                               Angles { 0, 30, 0 }, Angles { 0, -45, 0 }, Angles { 0, 90, 0 },
                                               Angles { 0, 180, 0 }, Angles { 0, 0, 30 }, Angles { 0, 0, -60 },
                                               Angles { 45, 20, -10 }, Angles { -170, -35, 44 }, Angles { 12.3f, 67.8f, 150 }));

    // EXPECT_EQ on floats, so zero angles must give exact zeros and ones with no rounding residue.
    TEST (SphericalHarmonicRotation, zero_angles_give_the_identity_and_order_zero_a_single_one)
    {
        for (const auto order : { 1, 2 })
        {
            const auto size = (size_t) ((order + 1) * (order + 1));
            const auto m = calculateRotationMatrix (0, 0, 0, order);
            for (size_t i = 0; i < size; ++i)
                for (size_t j = 0; j < size; ++j)
                    EXPECT_EQ (m (i, j), i == j ? 1.0f : 0.0f);
        }

        // At order zero the matrix is 1x1 and holds 1 whatever the angles, here 30/40/50.
        const auto zero = calculateRotationMatrix (30, 40, 50, 0);
        ASSERT_EQ (zero.getNumRows(), 1u);
        EXPECT_EQ (zero (0, 0), 1.0f);
    }

    TEST (SphericalHarmonicRotation, three_hundred_and_sixty_single_degree_steps_return_to_the_start)
    {
        // One degree of yaw only, at order 2, so 360 applications should amount to one full turn.
        const auto step = calculateRotationMatrix (1, 0, 0, 2);
        // Nine values, the order-2 size. The test needs only that the same values come back, not
        // what they stand for.
        const std::vector<float> front { 1, 0, 0, 1, 0, 0, -0.5f, 0, 0.8660254f };

        auto v = front;
        // Accumulates in float, like the matrix, so 360 rounded products add up; the 1e-4
        // tolerance below allows for that drift.
        for (int i = 0; i < 360; ++i)
        {
            std::vector<float> next (9, 0.0f);
            for (size_t r = 0; r < 9; ++r)
                for (size_t c = 0; c < 9; ++c)
                    next[r] += step (r, c) * v[c];
            v = next;
        }

        for (size_t i = 0; i < 9; ++i)
            EXPECT_NEAR (v[i], front[i], 1e-4) << "channel " << i;
    }
}
