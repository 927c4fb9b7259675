/*
 * Simulates capsule recordings: renderPlaneWaves transforms each wave's signal once, multiplies
 * its spectrum per capsule by the capsule's directional gain and the phase of its lead, sums all
 * waves per capsule and transforms back. addCapsuleNoise then adds seeded white noise at a level
 * set by the rendered signals, and diffuseNoise builds the wave list for a diffuse field.
 */
#include "PlaneWaveSimulator.h"
#include "Fft.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace acoustics
{
    std::vector<std::vector<double>> renderPlaneWaves (const std::vector<PlaneWave>& waves,
                                                       int numSamples, double sampleRateHz,
                                                       const CapsuleArray& unit)
    {
        // The largest lead or lag is r / c, well under a millisecond; pad generously.
        const auto padding = (size_t) std::ceil (0.002 * sampleRateHz);
        // The signal sits padding samples into the buffer, leaving room on both sides so that a
        // lead or lag of up to 2 ms does not wrap round; 2 s at 48 kHz gives 96000 + 2 x 96 =
        // 96192, rounded up to 131072.
        const auto fftSize = nextPowerOfTwo ((size_t) numSamples + 2 * padding);

        std::vector<std::vector<Complex>> capsuleSpectra (ArrayModel::numCapsules, std::vector<Complex> (fftSize));

        for (const auto& wave : waves)
        {
            std::vector<Complex> spectrum (fftSize);
            for (size_t i = 0; i < wave.signal.size() && i < (size_t) numSamples; ++i)
                spectrum[i + padding] = wave.signal[i];
            fft (spectrum, false);

            for (int k = 0; k < ArrayModel::numCapsules; ++k)
            {
                const auto& capsule = unit.capsules[(size_t) k];
                const auto binHz = sampleRateHz / (double) fftSize;
                const auto lead = capsule.leadSeconds (wave.from);

                // The lead's phase turns by a fixed step from bin to bin; stepping it is far
                // cheaper than a sine and cosine per bin, and exact values every so often
                // keep the rounding from adding up.
                const auto step = std::polar (1.0, 2.0 * pi * binHz * lead);
                Complex phase;
                for (size_t bin = 0; bin < fftSize; ++bin)
                {
                    // Negative frequencies above the Nyquist bin, so the output stays real.
                    const auto f = (bin <= fftSize / 2 ? (double) bin : (double) bin - (double) fftSize) * binHz;
                    // An exact phase is also needed at the first negative-frequency bin, where f
                    // jumps from +Nyquist to just above -Nyquist and a single step would be wrong.
                    phase = (bin % 1024 == 0 || bin == fftSize / 2 + 1) ? std::polar (1.0, 2.0 * pi * f * lead) : phase * step;

                    auto response = capsule.gainTowards (wave.from, f) * phase;
                    // The Nyquist bin is its own negative-frequency partner, so only its real part
                    // keeps the result real.
                    if (bin == fftSize / 2)
                        response = Complex (response.real(), 0.0);
                    capsuleSpectra[(size_t) k][bin] += spectrum[bin] * response;
                }
            }
        }

        std::vector<std::vector<double>> capsules (ArrayModel::numCapsules, std::vector<double> ((size_t) numSamples));
        for (int k = 0; k < ArrayModel::numCapsules; ++k)
        {
            auto& spectrum = capsuleSpectra[(size_t) k];
            fft (spectrum, true);
            for (size_t i = 0; i < (size_t) numSamples; ++i)
                capsules[(size_t) k][i] = spectrum[i + padding].real();
        }
        return capsules;
    }

    void addCapsuleNoise (std::vector<std::vector<double>>& capsules, double signalToNoiseDb, uint32_t seed)
    {
        double energy = 0.0;
        size_t count = 0;
        for (const auto& capsule : capsules)
        {
            for (const auto x : capsule)
                energy += x * x;
            count += capsule.size();
        }

        // The noise RMS is the overall signal RMS scaled down by the ratio (40 dB gives one
        // hundredth of it); the max keeps empty input from dividing by zero.
        const auto noiseRms = std::sqrt (energy / (double) std::max<size_t> (count, 1)) * std::pow (10.0, -signalToNoiseDb / 20.0);
        std::mt19937 random (seed);
        std::normal_distribution<double> noise (0.0, noiseRms);
        for (auto& capsule : capsules)
            for (auto& x : capsule)
                x += noise (random);
    }

    std::vector<PlaneWave> diffuseNoise (int numWaves, int numSamples, double rms, uint32_t seed)
    {
        std::mt19937 random (seed);
        std::normal_distribution<double> noise (0.0, rms);

        std::vector<PlaneWave> waves;
        for (const auto& from : fibonacciSphere (numWaves))
        {
            PlaneWave wave { from, std::vector<double> ((size_t) numSamples) };
            for (auto& x : wave.signal)
                x = noise (random);
            waves.push_back (std::move (wave));
        }
        return waves;
    }
}
