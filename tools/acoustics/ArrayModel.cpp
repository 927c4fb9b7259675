/*
 * Models the array's acoustics. It gives the capsule axes on the two rings, the order-n response
 * built from spherical Bessel functions, and the frequency where each order starts to alias.
 * Single capsule responses come from CapsuleArray::ideal().
 */
#include "ArrayModel.h"
#include "CapsuleArray.h"

namespace acoustics
{
    namespace
    {
        // Spherical Bessel functions j_n and their derivatives for n = 0..2, with series
        // near zero where the closed forms cancel.
        void sphericalBessel (int n, double x, double& j, double& derivative)
        {
            // Below 1e-3 the closed forms divide by tiny powers of x and cancel, so truncated
            // series are used instead.
            if (x < 1e-3)
            {
                const auto x2 = x * x;
                switch (n)
                {
                    case 0:  j = 1.0 - x2 / 6.0;             derivative = -x / 3.0 + x * x2 / 30.0; return;
                    case 1:  j = x / 3.0 - x * x2 / 30.0;    derivative = 1.0 / 3.0 - x2 / 10.0;    return;
                    // Every n other than 0 and 1 takes the second-order formulas.
                    default: j = x2 / 15.0 - x2 * x2 / 210.0; derivative = 2.0 * x / 15.0 - 4.0 * x * x2 / 210.0; return;
                }
            }

            const auto s = std::sin (x), c = std::cos (x);
            const auto j0 = s / x;
            const auto j1 = s / (x * x) - c / x;

            switch (n)
            {
                case 0:  j = j0; derivative = -j1; return;
                // This uses j1' = j0 - 2 j1 / x, from the recurrence j_n' = j_(n-1) - (n + 1) j_n
                // / x.
                case 1:  j = j1; derivative = j0 - 2.0 * j1 / x; return;
                default:
                {
                    const auto j2 = (3.0 / (x * x) - 1.0) * s / x - 3.0 * c / (x * x);
                    j = j2;
                    // The same recurrence with n = 2: j2' = j1 - 3 j2 / x.
                    derivative = j1 - 3.0 * j2 / x;
                    return;
                }
            }
        }
    }

    Direction ArrayModel::capsuleDirection (int capsule)
    {
        // Capsules 0 to 3 sit on the lower ring at 45 + 90k degrees, and 4 to 7 on the upper ring
        // at 90(k - 4) degrees. For example, capsule 2 is at 225 degrees below the equator, and
        // capsule 6 at 180 degrees above it.
        const auto upper = capsule >= 4;
        const auto azimuth = upper ? 90.0 * (capsule - 4) : 45.0 + 90.0 * capsule;
        return Direction::fromDegrees (azimuth, upper ? ringElevationDegrees : -ringElevationDegrees);
    }

    Complex ArrayModel::capsuleResponse (int capsule, const Direction& source, double frequencyHz)
    {
        return CapsuleArray::ideal().response (capsule, source, frequencyHz);
    }

    Complex ArrayModel::orderResponse (int order, double frequencyHz)
    {
        // kr = 2 pi f r / c; at 1 kHz this is 6283.19 / 343 * 0.015, about 0.275.
        const auto kr = 2.0 * pi * frequencyHz / speedOfSoundMetresPerSecond * radiusMetres;
        double j = 0.0, derivative = 0.0;
        sphericalBessel (order, kr, j, derivative);

        // i^n for orders 0, 1 and 2; any higher order also gets -1.
        const Complex iToTheN = order == 0 ? Complex (1, 0) : (order == 1 ? Complex (0, 1) : Complex (-1, 0));
        // b_n = i^n [a j_n - i (1 - a) j_n'], with a as the cardioid's omni share.
        const auto b = iToTheN * Complex (cardioidOmniShare * j, -(1.0 - cardioidOmniShare) * derivative);
        return (2.0 * order + 1.0) * b;
    }

    double ArrayModel::aliasingFrequencyHz (int order)
    {
        // This is where kr reaches the order: for order 2, 343 * 2 / (2 pi * 0.015) is about 7279
        // Hz.
        return speedOfSoundMetresPerSecond * order / (2.0 * pi * radiusMetres);
    }
}
