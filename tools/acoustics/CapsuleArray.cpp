/*
 * Evaluates the capsule model declared in CapsuleArray.h. MagnitudeCurve::at gives the
 * frequency-dependent factor. Capsule combines that factor with gain and pattern and adds the
 * phase of its lead over the array centre. CapsuleArray builds the design's array once and
 * compares capsule gains on a log scale.
 */
#include "CapsuleArray.h"

#include <algorithm>
#include <cmath>

namespace acoustics
{
    double MagnitudeCurve::at (double frequencyHz) const
    {
        if (frequenciesHz.empty())
            return 1.0;

        // Negative frequencies take the positive ones' magnitude, so response gives the conjugate
        // there.
        const auto f = std::abs (frequencyHz);
        if (f <= frequenciesHz.front())
            return factors.front();
        if (f >= frequenciesHz.back())
            return factors.back();

        const auto above = (size_t) (std::upper_bound (frequenciesHz.begin(), frequenciesHz.end(), f) - frequenciesHz.begin());
        const auto below = above - 1;
        // Linear in log frequency: with points 250 Hz to 1.0 and 1000 Hz to 2.0, 500 Hz gives t =
        // ln 2 / ln 4 = 0.5 and a factor of 1.5. factors needs one entry per frequency, with
        // frequencies ascending.
        const auto t = std::log (f / frequenciesHz[below]) / std::log (frequenciesHz[above] / frequenciesHz[below]);
        return (1.0 - t) * factors[below] + t * factors[above];
    }

    Complex Capsule::response (const Direction& source, double frequencyHz) const
    {
        return gainTowards (source, frequencyHz) * std::polar (1.0, 2.0 * pi * frequencyHz * leadSeconds (source));
    }

    double Capsule::gainTowards (const Direction& source, double frequencyHz) const
    {
        return gain * magnitude.at (frequencyHz) * (omniShare + (1.0 - omniShare) * axis.dot (source));
    }

    double Capsule::leadSeconds (const Direction& source) const
    {
        return radiusMetres / ArrayModel::speedOfSoundMetresPerSecond * place.dot (source);
    }

    double CapsuleArray::gainDbAgainstArray (int capsule) const
    {
        double logMean = 0.0;
        for (const auto& c : capsules)
            logMean += std::log (c.gain) / numCapsules;
        // Gains must be positive for the logs. Seven gains of 1 and one of 2 give a log mean of ln
        // 2 / 8, so that capsule reads 8.69 x ln 2 x 7/8, about 5.27 dB, and each other capsule
        // about -0.75 dB.
        return 20.0 / std::log (10.0) * (std::log (capsules[(size_t) capsule].gain) - logMean);
    }

    const CapsuleArray& CapsuleArray::ideal()
    {
        // Built on first call and shared. Gains stay 1 and responses flat by the defaults, while
        // axis and place both take the design direction.
        static const auto array = []
        {
            CapsuleArray built;
            for (int k = 0; k < numCapsules; ++k)
            {
                auto& capsule = built.capsules[(size_t) k];
                capsule.omniShare = ArrayModel::cardioidOmniShare;
                capsule.axis = capsule.place = ArrayModel::capsuleDirection (k);
                capsule.radiusMetres = ArrayModel::radiusMetres;
            }
            return built;
        }();
        return array;
    }
}
