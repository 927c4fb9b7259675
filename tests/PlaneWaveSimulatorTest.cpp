#include "PlaneWaveSimulator.h"

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // A steady tone reaches each capsule with the cardioid's gain, r/c (u . d) early.
    TEST (PlaneWaveSimulator, delays_and_weights_each_capsule_as_the_model_says)
    {
        constexpr double rate = 48000.0, frequency = 3000.0;
        constexpr int numSamples = 4096;

        for (const auto& [azimuth, elevation] : { std::pair { 0.0, 0.0 }, std::pair { 100.0, 30.0 }, std::pair { -45.0, -35.26 } })
        {
            const auto from = Direction::fromDegrees (azimuth, elevation);
            std::vector<double> tone (numSamples);
            for (int i = 0; i < numSamples; ++i)
                tone[(size_t) i] = std::sin (2.0 * pi * frequency * i / rate);

            const auto capsules = renderPlaneWaves ({ { from, tone } }, numSamples, rate);

            for (int k = 0; k < ArrayModel::numCapsules; ++k)
            {
                const auto cosine = ArrayModel::capsuleDirection (k).dot (from);
                const auto gain = 0.5 + 0.5 * cosine;
                const auto lead = ArrayModel::radiusMetres / ArrayModel::speedOfSoundMetresPerSecond * cosine;

                // Away from the ends, where the tone starts and stops.
                for (int i = 1000; i < 3000; i += 37)
                    ASSERT_NEAR (capsules[(size_t) k][(size_t) i], gain * std::sin (2.0 * pi * frequency * (i / rate + lead)), 2e-3)
                        << "capsule " << k << ", from " << azimuth << "/" << elevation << ", sample " << i;
            }
        }
    }

    TEST (PlaneWaveSimulator, adds_the_capsule_signals_of_several_waves)
    {
        std::vector<double> a (512, 0.0), b (512, 0.0);
        a[100] = 1.0;
        b[300] = -0.5;
        const auto left = Direction::fromDegrees (90, 0), up = Direction::fromDegrees (0, 90);

        const auto together = renderPlaneWaves ({ { left, a }, { up, b } }, 512, 48000.0);
        const auto first = renderPlaneWaves ({ { left, a } }, 512, 48000.0);
        const auto second = renderPlaneWaves ({ { up, b } }, 512, 48000.0);

        for (size_t k = 0; k < 8; ++k)
            for (size_t i = 0; i < 512; ++i)
                ASSERT_NEAR (together[k][i], first[k][i] + second[k][i], 1e-12);
    }
}
