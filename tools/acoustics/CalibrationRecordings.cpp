/*
 * Simulates the two kinds of calibration recording for a unit whose capsules are known. White
 * noise is rendered as plane waves through renderPlaneWaves, and addCapsuleNoise optionally adds
 * each capsule's own noise. Both functions are reproducible from their seed.
 */
#include "CalibrationRecordings.h"
#include "PlaneWaveSimulator.h"

#include <random>
#include <string>

namespace acoustics
{
    namespace
    {
        // An RMS of 0.1 is -20 dBFS, since 20 log10 0.1 = -20; the diffuse field divides it among
        // its waves.
        constexpr double sourceRms = 0.1;
    }

    std::vector<SourceRecording> simulateTurntable (const CapsuleArray& unit, double sampleRateHz, double seconds,
                                                    std::optional<double> signalToNoiseDb, uint32_t seed)
    {
        // Truncates, so 1.0 s at 48000 Hz gives 48000 samples.
        const auto numSamples = (int) (seconds * sampleRateHz);
        // One generator feeds every take in turn, so the takes differ from one another while the
        // same seed reproduces them all.
        std::mt19937 random (seed);
        std::normal_distribution<double> noise (0.0, sourceRms);

        std::vector<SourceRecording> takes;
        // Three elevations times eight azimuths give 24 takes, elevation outermost, each named
        // like "azimuth 90, elevation 0".
        for (const auto elevation : { -40.0, 0.0, 40.0 })
            for (int azimuth = 0; azimuth < 360; azimuth += 45)
            {
                std::vector<double> signal ((size_t) numSamples);
                for (auto& x : signal)
                    x = noise (random);

                const auto from = Direction::fromDegrees (azimuth, elevation);
                auto capsules = renderPlaneWaves ({ { from, signal } }, numSamples, sampleRateHz, unit);
                // The noise seed is drawn from the same generator, so each take's capsule noise
                // differs too.
                if (signalToNoiseDb)
                    addCapsuleNoise (capsules, *signalToNoiseDb, random());

                takes.push_back ({ from, std::move (capsules),
                                   "azimuth " + std::to_string (azimuth) + ", elevation " + std::to_string ((int) elevation) });
            }
        return takes;
    }

    CapsuleSignals simulateDiffuseField (const CapsuleArray& unit, double sampleRateHz, double seconds,
                                         std::optional<double> signalToNoiseDb, uint32_t seed)
    {
        const auto numSamples = (int) (seconds * sampleRateHz);
        // 64 waves sum to eight times the level of one.
        auto capsules = renderPlaneWaves (diffuseNoise (64, numSamples, sourceRms / 8.0, seed), numSamples, sampleRateHz, unit);
        // Seed + 1 keeps the capsule noise from reusing the seed that drew the diffuse waves.
        if (signalToNoiseDb)
            addCapsuleNoise (capsules, *signalToNoiseDb, seed + 1);
        return capsules;
    }
}
