#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** Rotation of an ambisonic sound field in the spherical-harmonic domain.

    Convention: ACN channel order (W, Y, Z, X, V, T, R, S, U), SN3D normalisation, no
    Condon-Shortley phase; +X front, +Y left, +Z up; azimuth counted from the front
    towards the left. Angles in degrees.

    The result is Roll x Pitch x Yaw, so yaw acts first on a column of channel signals
    (out[i] = sum_j M(i, j) in[j]):
      - yaw moves a source at azimuth phi to phi + yaw (towards the left);
      - pitch lifts the front: z' = cos(a) z + sin(a) x;
      - roll lifts the left side: z' = sin(a) y + cos(a) z.
    Each degree's block is the exact rotation of the real spherical harmonics about that
    axis (Ivanic and Ruedenberg, J. Phys. Chem. 100, 1996), and so is orthogonal. The
    rotation never mixes degrees, so the first-order rotation is the top-left 4 x 4 block
    of the second-order one.
*/

/** A second-order rotation, 9 x 9, row-major: rotation[i][j] = M(i, j). Lives on the
    stack, so that rotations can be built and multiplied on the audio thread. */
using AmbisonicRotation = std::array<std::array<float, 9>, 9>;

/** Roll x Pitch x Yaw at second order. Allocates nothing. */
AmbisonicRotation rotationFromAngles (float yawDegrees, float pitchDegrees, float rollDegrees) noexcept;

/** a x b. Allocates nothing. */
AmbisonicRotation operator* (const AmbisonicRotation& a, const AmbisonicRotation& b) noexcept;

/** Copies the top-left block of `rotation` into `matrix`, which must already be square
    of size 4 (first order) or 9 (second order). Allocates nothing. */
void copyRotation (const AmbisonicRotation& rotation, juce::dsp::Matrix<float>& matrix) noexcept;

/** The rotation as a new (order + 1)^2 square matrix; order 0 or less gives [1]. Allocates. */
juce::dsp::Matrix<float> calculateRotationMatrix (float yawDegrees, float pitchDegrees, float rollDegrees, int order);
