#pragma once

#include <juce_dsp/juce_dsp.h>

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
    axis (Ivanic and Ruedenberg, J. Phys. Chem. 100, 1996), and so is orthogonal.

    Returns a (order + 1)^2 square matrix; order 0 or less gives [1]. Allocates.
*/
juce::dsp::Matrix<float> calculateRotationMatrix (float yawDegrees, float pitchDegrees, float rollDegrees, int order);

/** Writes the yaw rotation alone into `matrix`, which must already be square of size 4
    or 9 (orders 1 and 2). Allocates nothing, so it may point things on the audio thread. */
void fillYawRotation (float yawDegrees, juce::dsp::Matrix<float>& matrix);
