#pragma once

// A physical model of the Corvane microphone: eight first-order cardioid capsules on an
// open sphere of radius 15 mm, pointing radially outward, on two rings of four.
//
//   capsules 0-3: lower ring, elevation -35.26 deg, azimuth 45, 135, 225, 315 deg
//   capsules 4-7: upper ring, elevation +35.26 deg, azimuth 0, 90, 180, 270 deg
//
// The ring elevation asin(1/sqrt 3) makes the zonal harmonic R vanish at every capsule,
// so R, which two symmetric rings cannot tell from W, does not leak into W either.
//
// A plane wave s(t) from direction d reaches capsule k (r/c) (u_k . d) earlier than the
// array centre and is picked up with the cardioid gain a + (1 - a)(u_k . d). In the
// frequency domain (X(f) = sum x[n] e^{-i 2 pi f n / fs}) the capsule's response is
//   H_k(f, d) = (a + (1 - a) cos g) e^{+i k r cos g},   k = 2 pi f / c,  cos g = u_k . d,
// whose expansion in Legendre polynomials gives the per-order response used by the
// encoder design: sum_n (2n + 1) b_n(kr) P_n(cos g), b_n = i^n [a j_n(kr) - i (1 - a) j_n'(kr)].

#include "SphericalHarmonics.h"

#include <complex>

namespace acoustics
{
    using Complex = std::complex<double>;

    struct ArrayModel
    {
        static constexpr int numCapsules = 8;
        static constexpr double radiusMetres = 0.015;
        static constexpr double speedOfSoundMetresPerSecond = 343.0;
        static constexpr double cardioidOmniShare = 0.5;      ///< a in a + (1 - a) cos g
        static constexpr double ringElevationDegrees = 35.264389682754654; // asin (1 / sqrt 3)

        /** The outward axis of capsule `capsule`. */
        static Direction capsuleDirection (int capsule);

        /** The capsule's response to a unit plane wave from `source` at `frequencyHz`,
            relative to the wave at the array centre (CapsuleArray::ideal()'s). */
        static Complex capsuleResponse (int capsule, const Direction& source, double frequencyHz);

        /** (2n + 1) b_n(kr): the order-n part of every capsule's response. */
        static Complex orderResponse (int order, double frequencyHz);

        /** The frequency above which order `order` aliases: c N / (2 pi r). */
        static double aliasingFrequencyHz (int order);
    };
}
