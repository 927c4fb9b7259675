/*
 * Checks SoundFieldRotation by applying its matrices to the nine spherical harmonics of a
 * direction and comparing the result with the harmonics of where the source should end up.
 * Parameterised conventions cover yaw, pitch, roll and the two mountings. Separate tests pin the
 * exact sign pattern of the inverted mounting and the two ramp ends, previousRotationMatrix and
 * rotationMatrix, after each update. They also cover how update reports a change through its
 * return value and the rotationChanged flag, and how micOrientationFromParameter maps parameter
 * values.
 */
#include "SoundFieldRotation.h"
#include "support/DirectionRotations.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    // A plain matrix-vector product over the matrix's own rows and columns, promoting each float
    // element to double.
    std::array<double, 9> multiply (const juce::dsp::Matrix<float>& m, const std::array<double, 9>& v)
    {
        std::array<double, 9> out {};
        for (size_t i = 0; i < m.getNumRows(); ++i)
            for (size_t j = 0; j < m.getNumColumns(); ++j)
                out[i] += m (i, j) * v[j];
        return out;
    }

    // Each of the nine channels must match within 1e-5.
    void expectHarmonicsOf (const std::array<double, 9>& actual, const Direction& direction)
    {
        const auto expected = sphericalHarmonics (direction);
        for (size_t i = 0; i < 9; ++i)
            EXPECT_NEAR (actual[i], expected[i], 1e-5) << "channel " << i;
    }

    struct Convention
    {
        const char* description;
        float yaw, pitch, roll;
        MicOrientation orientation;
        // heard is the source direction before rotation; leaves is where the rotated field must
        // place it.
        Direction heard, leaves;
    };

    void PrintTo (const Convention& c, std::ostream* os) { *os << c.description; }

    class RotationConvention : public testing::TestWithParam<Convention> {};

    TEST_P (RotationConvention, moves_a_source_where_the_user_expects)
    {
        const auto& c = GetParam();
        SoundFieldRotation rotation;
        ASSERT_TRUE (rotation.update (c.yaw, c.pitch, c.roll, c.orientation));
        expectHarmonicsOf (multiply (rotation.rotationMatrix, sphericalHarmonics (c.heard)), c.leaves);
    }

    const auto front = Direction::fromDegrees (0, 0);

    INSTANTIATE_TEST_SUITE_P (
        Conventions, RotationConvention,
        testing::Values (
            Convention { "yaw_90_moves_the_front_to_the_left", 90, 0, 0, MicOrientation::upright, front, Direction::fromDegrees (90, 0) },
            Convention { "pitch_45_moves_the_front_down", 0, 45, 0, MicOrientation::upright, front, Direction::fromDegrees (0, -45) },
            Convention { "roll_30_moves_the_left_down", 0, 0, 30, MicOrientation::upright, Direction::fromDegrees (90, 0), Direction::fromDegrees (90, -30) },
            Convention { "end_fire_turns_the_top_into_the_front", 0, 0, 0, MicOrientation::endFire, Direction::fromDegrees (0, 90), front },
            Convention { "invert_turns_the_left_into_the_right", 0, 0, 0, MicOrientation::invert, Direction::fromDegrees (90, 0), Direction::fromDegrees (-90, 0) },
            Convention { "mounting_acts_before_the_user_yaw", 90, 0, 0, MicOrientation::endFire, Direction::fromDegrees (0, 90), Direction::fromDegrees (90, 0) }),
        [] (const testing::TestParamInfo<Convention>& testInfo) { return std::string (testInfo.param.description); });

    TEST (SoundFieldRotation, invert_negates_exactly_the_channels_odd_in_y_and_z)
    {
        SoundFieldRotation rotation;
        rotation.update (0, 0, 0, MicOrientation::invert);

        // Under (x, −y, −z) in ACN order, Y, Z, V (xy) and S (xz) change sign. T (yz) keeps its
        // sign because both of its factors flip.
        const float expectedDiagonal[] = { 1, -1, -1, 1, -1, 1, 1, -1, 1 };
        for (size_t i = 0; i < 9; ++i)
            for (size_t j = 0; j < 9; ++j)
                EXPECT_NEAR (rotation.rotationMatrix (i, j), i == j ? expectedDiagonal[i] : 0.0f, 1e-6) << i << "," << j;
    }

    TEST (SoundFieldRotation, user_angles_ramp_from_the_old_rotation_but_a_mounting_change_does_not)
    {
        SoundFieldRotation rotation;
        rotation.update (0, 0, 0, MicOrientation::upright);
        // The flag is cleared by hand so the next update can show whether it sets it.
        rotation.rotationChanged = false;
        EXPECT_FALSE (rotation.update (0, 0, 0, MicOrientation::upright));
        EXPECT_FALSE (rotation.rotationChanged);

        // The previous matrix still maps the front to the front, so the ramp starts at the old
        // rotation and ends at yaw 40.
        ASSERT_TRUE (rotation.update (40, 0, 0, MicOrientation::upright));
        EXPECT_TRUE (rotation.rotationChanged);
        const auto left = Direction::fromDegrees (40, 0);
        expectHarmonicsOf (multiply (rotation.previousRotationMatrix, sphericalHarmonics (front)), front);
        expectHarmonicsOf (multiply (rotation.rotationMatrix, sphericalHarmonics (front)), left);

        // Mid-ramp, the mounting changes: both ends of the ramp carry the new mounting and
        // the reached yaw, so the switch is immediate.
        ASSERT_TRUE (rotation.update (40, 0, 0, MicOrientation::endFire));
        const auto top = Direction::fromDegrees (0, 90);
        expectHarmonicsOf (multiply (rotation.previousRotationMatrix, sphericalHarmonics (top)), left);
        expectHarmonicsOf (multiply (rotation.rotationMatrix, sphericalHarmonics (top)), left);
    }

    // 0.4 maps to upright and 0.6 to invert, consistent with rounding to the nearest step. 7, past
    // the last orientation, maps to upright.
    TEST (SoundFieldRotation, reads_other_orientation_values_as_upright)
    {
        EXPECT_EQ (micOrientationFromParameter (0.4f), MicOrientation::upright);
        EXPECT_EQ (micOrientationFromParameter (0.6f), MicOrientation::invert);
        EXPECT_EQ (micOrientationFromParameter (2.0f), MicOrientation::endFire);
        EXPECT_EQ (micOrientationFromParameter (7.0f), MicOrientation::upright);
    }
}
