/*
 * Builds the demo scene: three synthetic signals are made sample by sample, paired by index with
 * the directions of demoSources, and given to the plane-wave simulator, which returns the capsule
 * signals. The signals array must list the sounds in the order of demoSources. The noise has a
 * fixed seed, so calls with the same length and rate give the same scene.
 */
#include "DemoScene.h"

#include <cmath>
#include <random>

namespace
{
    constexpr double twoPi = 2.0 * acoustics::pi;

    /** A voice-like sound: a 140 Hz source with vibrato, twenty harmonics falling off,
        opening and closing four times a second like syllables. */
    std::vector<double> voiceLike (int numSamples, double rate)
    {
        std::vector<double> signal ((size_t) numSamples);
        double phase = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = i / rate;
            // Phase is accumulated rather than computed from t so the frequency can vary without
            // jumps; the vibrato swings 2% around 140 Hz five times a second, from 137.2 to 142.8
            // Hz.
            phase += twoPi * 140.0 * (1.0 + 0.02 * std::sin (twoPi * 5.0 * t)) / rate;
            double sample = 0.0;
            // Harmonic n has amplitude 1/n; the 20th lies at 2.8 kHz.
            for (int harmonic = 1; harmonic <= 20; ++harmonic)
                sample += std::sin (harmonic * phase) / harmonic;
            // A raised cosine that goes from 0 to 1 and back four times a second.
            const auto syllable = 0.5 - 0.5 * std::cos (twoPi * 4.0 * t);
            signal[(size_t) i] = 0.2 * syllable * sample;
        }
        return signal;
    }

    /** 1.2 kHz bursts of 150 ms every 300 ms, with soft edges. */
    std::vector<double> toneBursts (int numSamples, double rate)
    {
        std::vector<double> signal ((size_t) numSamples);
        // At 48 kHz the period is 14400 samples and a burst 7200.
        const auto period = (int) (0.3 * rate), length = (int) (0.15 * rate);
        for (int i = 0; i < numSamples; ++i)
        {
            const auto within = i % period;
            // sin² rises from 0 and falls back to 0 across each burst, so bursts start and end
            // without a jump.
            const auto envelope = within < length ? std::pow (std::sin (acoustics::pi * within / length), 2) : 0.0;
            signal[(size_t) i] = 0.4 * envelope * std::sin (twoPi * 1200.0 * i / rate);
        }
        return signal;
    }

    /** Noise kept between about 1 and 2.5 kHz. */
    std::vector<double> bandNoise (int numSamples, double rate)
    {
        std::vector<double> signal ((size_t) numSamples);
        // A fixed seed gives the same noise on every call.
        std::mt19937 random (7);
        std::uniform_real_distribution<double> uniform (-1.0, 1.0);
        // Coefficients of one-pole smoothers: low sets the 2.5 kHz low-pass, and high a 1 kHz
        // smoother whose output is subtracted to make a high-pass.
        const auto low = std::exp (-twoPi * 2500.0 / rate), high = std::exp (-twoPi * 1000.0 / rate);
        double lows[3] {}, highs[3] {};
        for (auto& sample : signal)
        {
            auto value = uniform (random);
            // Three low-pass stages in series, each smoothing the previous one's output.
            for (auto& stage : lows)
                value = stage = low * stage + (1.0 - low) * value;
            for (auto& stage : highs)
            {
                stage = high * stage + (1.0 - high) * value;
                // Removing each stage's smoothed part leaves the part above 1 kHz; three stages
                // steepen the cut.
                value -= stage;
            }
            sample = 2.0 * value;
        }
        return signal;
    }
}

const std::vector<DemoSource>& demoSources()
{
    static const std::vector<DemoSource> sources {
        { "voice", -50.0, 10.0 },
        { "tone bursts", 70.0, 35.0 },
        { "noise", 165.0, -15.0 },
    };
    return sources;
}

std::vector<std::vector<double>> recordDemoScene (double seconds, double sampleRateHz)
{
    // 4 s at 48 kHz gives 192000 samples; the cast drops any fraction of a sample.
    const auto numSamples = (int) (seconds * sampleRateHz);
    const std::vector<double> signals[] = { voiceLike (numSamples, sampleRateHz), toneBursts (numSamples, sampleRateHz),
                                            bandNoise (numSamples, sampleRateHz) };

    std::vector<acoustics::PlaneWave> waves;
    // Each direction is paired with the signal at the same index, so the voice is heard from -50
    // degrees azimuth and 10 degrees elevation.
    for (size_t i = 0; i < demoSources().size(); ++i)
        waves.push_back ({ acoustics::Direction::fromDegrees (demoSources()[i].azimuthDegrees, demoSources()[i].elevationDegrees), signals[i] });

    return acoustics::renderPlaneWaves (waves, numSamples, sampleRateHz);
}
