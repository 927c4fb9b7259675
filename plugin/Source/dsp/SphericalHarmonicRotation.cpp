/*
 * Builds 9 x 9 real spherical-harmonic rotations about single axes, composes them with a product
 * that skips zero entries, and copies the result into JUCE matrices. rotationFromAngles is the one
 * composer, copyRotation truncates its result to the target's size, and calculateRotationMatrix
 * wraps both for callers that may allocate.
 */
#include "SphericalHarmonicRotation.h"

namespace
{
    constexpr float degreesToRadians = 0.017453292f;
    constexpr float halfRoot3 = 0.8660254f;    // sqrt(3) / 2
    constexpr float quarterRoot3 = 0.4330127f; // sqrt(3) / 4

    // Holds the sine and cosine of both the angle and twice the angle, because second-order
    // entries depend on 2a.
    struct Trig
    {
        explicit Trig (float degrees)
            : s (std::sin (degrees * degreesToRadians)),
              c (std::cos (degrees * degreesToRadians)),
              s2 (std::sin (2.0f * degrees * degreesToRadians)),
              c2 (std::cos (2.0f * degrees * degreesToRadians))
        {
        }

        float s, c, s2, c2;
    };

    // About the vertical axis, W, Z and R stay fixed, the X/Y pair and T/S pair turn by the angle,
    // and U/V turn by twice it. A 90 degree yaw gives Y' = X and X' = -Y, which moves a frontal
    // source to the left.
    AmbisonicRotation yawRotation (float degrees) noexcept
    {
        const Trig t (degrees);
        AmbisonicRotation m {};
        m[0][0] = 1.0f;
        m[1][1] = t.c;   m[1][3] = t.s;
        m[2][2] = 1.0f;
        m[3][1] = -t.s;  m[3][3] = t.c;
        m[4][4] = t.c2;  m[4][8] = t.s2;
        m[5][5] = t.c;   m[5][7] = t.s;
        m[6][6] = 1.0f;
        m[7][5] = -t.s;  m[7][7] = t.c;
        m[8][4] = -t.s2; m[8][8] = t.c2;
        return m;
    }

    // Pitch turns about the left-right axis: W and Y stay, Z/X and V/T turn by the angle, and R, S
    // and U mix through the double-angle terms. At zero degrees every block reduces to the
    // identity, since c2 = 1 makes the R, S and U diagonal entries (3 + 1) / 4 and (1 + 3) / 4.
    AmbisonicRotation pitchRotation (float degrees) noexcept
    {
        const Trig t (degrees);
        AmbisonicRotation m {};
        m[0][0] = 1.0f;
        m[1][1] = 1.0f;
        m[2][2] = t.c;   m[2][3] = t.s;
        m[3][2] = -t.s;  m[3][3] = t.c;
        m[4][4] = t.c;   m[4][5] = -t.s;
        m[5][4] = t.s;   m[5][5] = t.c;
        m[6][6] = (3.0f * t.c2 + 1.0f) * 0.25f;
        m[6][7] = halfRoot3 * t.s2;
        m[6][8] = (1.0f - t.c2) * quarterRoot3;
        m[7][6] = -halfRoot3 * t.s2;
        m[7][7] = t.c2;
        m[7][8] = 0.5f * t.s2; // antisymmetric to (8, 7): the block stays orthogonal
        m[8][6] = (1.0f - t.c2) * quarterRoot3;
        m[8][7] = -0.5f * t.s2;
        m[8][8] = (t.c2 + 3.0f) * 0.25f;
        return m;
    }

    // Roll turns about the front axis: W and X stay, Y/Z and V/S turn by the angle, and T, R and U
    // mix through double-angle terms. At 180 degrees s2 = 0 and c2 = 1, so T, R and U are
    // unchanged while Y, Z, V and S flip sign.
    AmbisonicRotation rollRotation (float degrees) noexcept
    {
        const Trig t (degrees);
        AmbisonicRotation m {};
        m[0][0] = 1.0f;
        m[1][1] = t.c;   m[1][2] = -t.s;
        m[2][1] = t.s;   m[2][2] = t.c;
        m[3][3] = 1.0f;
        m[4][4] = t.c;   m[4][7] = -t.s;
        m[5][5] = t.c2;
        m[5][6] = -halfRoot3 * t.s2;
        m[5][8] = -0.5f * t.s2;
        m[6][5] = halfRoot3 * t.s2;
        m[6][6] = (3.0f * t.c2 + 1.0f) * 0.25f;
        m[6][8] = -(1.0f - t.c2) * quarterRoot3;
        m[7][4] = t.s;   m[7][7] = t.c;
        m[8][5] = 0.5f * t.s2;
        m[8][6] = -(1.0f - t.c2) * quarterRoot3;
        m[8][8] = (t.c2 + 3.0f) * 0.25f;
        return m;
    }
}

AmbisonicRotation operator* (const AmbisonicRotation& a, const AmbisonicRotation& b) noexcept
{
    AmbisonicRotation product {};
    for (size_t i = 0; i < 9; ++i)
        for (size_t k = 0; k < 9; ++k)
            if (a[i][k] != 0.0f)
                for (size_t j = 0; j < 9; ++j)
                    product[i][j] += a[i][k] * b[k][j];
    return product;
}

AmbisonicRotation rotationFromAngles (float yawDegrees, float pitchDegrees, float rollDegrees) noexcept
{
    return rollRotation (rollDegrees) * pitchRotation (pitchDegrees) * yawRotation (yawDegrees);
}

void copyRotation (const AmbisonicRotation& rotation, juce::dsp::Matrix<float>& matrix) noexcept
{
    jassert (matrix.getNumRows() == matrix.getNumColumns() && (matrix.getNumRows() == 4 || matrix.getNumRows() == 9));

    for (size_t i = 0; i < matrix.getNumRows(); ++i)
        for (size_t j = 0; j < matrix.getNumColumns(); ++j)
            matrix (i, j) = rotation[i][j];
}

juce::dsp::Matrix<float> calculateRotationMatrix (float yawDegrees, float pitchDegrees, float rollDegrees, int order)
{
    if (order <= 0)
        return juce::dsp::Matrix<float>::identity (1);

    const size_t size = order == 1 ? 4 : 9;
    juce::dsp::Matrix<float> matrix (size, size);
    copyRotation (rotationFromAngles (yawDegrees, pitchDegrees, rollDegrees), matrix);
    return matrix;
}
