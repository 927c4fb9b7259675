/*
 * Checks the simulator that turns signals arriving from given directions into per-capsule signals.
 * For the ideal array and one drawn unit, a steady tone must reach each capsule with the gain and
 * time lead the capsule model gives. Drawn units must repeat for the same seed and stay within
 * their spread. Rendering several waves at once must equal the sum of rendering each alone.
 */
#include "ImperfectUnits.h"
#include "PlaneWaveSimulator.h"

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // A steady tone reaches each capsule with its pattern's gain, r/c (u . d) early: the
    // designed microphone's cardioids and a drawn unit's own capsules alike.
    TEST (PlaneWaveSimulator, delays_and_weights_each_capsule_as_the_model_says)
    {
        // At 3 kHz and 48 kHz one cycle is 16 samples; 4096 samples leaves room for the 1000 to
        // 3000 window checked below.
        constexpr double rate = 48000.0, frequency = 3000.0;
        constexpr int numSamples = 4096;

        // Seed 7 is fixed, so the drawn unit is the same on every run.
        for (const auto& unit : { CapsuleArray::ideal(), drawUnit (CapsuleSpread::allTogether(), 7) })
            for (const auto& [azimuth, elevation] : { std::pair { 0.0, 0.0 }, std::pair { 100.0, 30.0 }, std::pair { -45.0, -35.26 } })
            {
                const auto from = Direction::fromDegrees (azimuth, elevation);
                std::vector<double> tone (numSamples);
                for (int i = 0; i < numSamples; ++i)
                    tone[(size_t) i] = std::sin (2.0 * pi * frequency * i / rate);

                const auto capsules = renderPlaneWaves ({ { from, tone } }, numSamples, rate, unit);

                for (int k = 0; k < ArrayModel::numCapsules; ++k)
                {
                    const auto& capsule = unit.capsules[(size_t) k];
                    // A first-order pattern: omniShare plus (1 - omniShare) times the cosine
                    // between axis and arrival direction, scaled by the capsule gain. With
                    // omniShare 0.5 a wave on the axis gives the full gain, and one from directly
                    // behind gives 0.
                    const auto gain = capsule.gain * (capsule.omniShare + (1.0 - capsule.omniShare) * capsule.axis.dot (from));
                    // The lead in seconds is the radius over the speed of sound, times the cosine
                    // between the capsule's place and the arrival direction. A positive lead means
                    // the capsule hears the wave early, so the expected tone is evaluated at i /
                    // rate + lead.
                    const auto lead = capsule.radiusMetres / ArrayModel::speedOfSoundMetresPerSecond * capsule.place.dot (from);

                    // Away from the ends, where the tone starts and stops.
                    for (int i = 1000; i < 3000; i += 37)
                        ASSERT_NEAR (capsules[(size_t) k][(size_t) i], gain * std::sin (2.0 * pi * frequency * (i / rate + lead)), 2e-3)
                            << "capsule " << k << ", from " << azimuth << "/" << elevation << ", sample " << i;
                }
            }
    }

    // The ideal unit is the array model; a drawn one stays within its spread.
    TEST (PlaneWaveSimulator, draws_units_within_their_spread)
    {
        // The ideal unit's response must equal the array model's own capsule response at one
        // direction and frequency, to within 1e-15.
        for (int k = 0; k < ArrayModel::numCapsules; ++k)
            EXPECT_NEAR (std::abs (CapsuleArray::ideal().response (k, Direction::fromDegrees (30, 10), 2000.0)
                                   - ArrayModel::capsuleResponse (k, Direction::fromDegrees (30, 10), 2000.0)), 0.0, 1e-15);

        const auto spread = CapsuleSpread::allTogether();
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            const auto unit = drawUnit (spread, seed);
            // Drawing twice with the same seed must give identical values, checked on capsule 3's
            // gain.
            EXPECT_EQ (unit.capsules[3].gain, drawUnit (spread, seed).capsules[3].gain);
            for (size_t k = 0; k < unit.capsules.size(); ++k)
            {
                const auto& capsule = unit.capsules[k];
                const auto& design = CapsuleArray::ideal().capsules[k];
                // The gain spread is in decibels: with a gainDb of 1, gains from about 0.891 to
                // 1.122 pass.
                EXPECT_LE (std::abs (20.0 * std::log10 (capsule.gain)), spread.gainDb);
                EXPECT_LE (std::abs (capsule.omniShare - design.omniShare), spread.omniShare);
                // The pointing error is acos of the dot product between the drawn axis and the
                // design axis. The min clamps rounding above 1, where acos would return NaN, and
                // 1e-9 absorbs rounding at the limit.
                EXPECT_LE (std::acos (std::min (1.0, capsule.axis.dot (design.axis))) / degree, spread.pointingDegrees + 1e-9);
                EXPECT_LE (std::abs (capsule.radiusMetres - design.radiusMetres), spread.radiusMetres);
            }
        }
    }

    TEST (PlaneWaveSimulator, adds_the_capsule_signals_of_several_waves)
    {
        // Two impulses at different samples and with opposite signs, arriving from different
        // directions, so the sum check also exercises linearity.
        std::vector<double> a (512, 0.0), b (512, 0.0);
        a[100] = 1.0;
        b[300] = -0.5;
        const auto left = Direction::fromDegrees (90, 0), up = Direction::fromDegrees (0, 90);

        // Called without a unit argument, unlike the first test.
        const auto together = renderPlaneWaves ({ { left, a }, { up, b } }, 512, 48000.0);
        const auto first = renderPlaneWaves ({ { left, a } }, 512, 48000.0);
        const auto second = renderPlaneWaves ({ { up, b } }, 512, 48000.0);

        // The eight capsule channels are hard-coded here.
        for (size_t k = 0; k < 8; ++k)
            for (size_t i = 0; i < 512; ++i)
                ASSERT_NEAR (together[k][i], first[k][i] + second[k][i], 1e-12);
    }
}
