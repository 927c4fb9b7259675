// A plane wave recorded by the simulated microphone and encoded by the built-in "Type 1"
// filters comes out as the SN3D harmonics of its direction, 0.25 ms later.
#include "CompensationFilterBank.h"
#include "PlaneWaveSimulator.h"
#include "support/FilterBankHelpers.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numSamples = 8192;
    constexpr int latencySamples = 12; // the filters' modelling delay, 0.25 ms

    // The burst is a Hann-windowed sine, 4800 samples long (0.1 s at 48 kHz), peaking at 0.5. It
    // starts at sample 1000 and ends at 5800, so silence is left on both sides and the 12-sample
    // shift and the filter tails fit inside the 8192 samples.
    std::vector<double> toneBurst (double frequencyHz)
    {
        std::vector<double> signal (numSamples, 0.0);
        const int start = 1000, length = 4800;
        for (int i = 0; i < length; ++i)
        {
            const auto window = 0.5 - 0.5 * std::cos (2.0 * acoustics::pi * i / length);
            signal[(size_t) (start + i)] = 0.5 * window * std::sin (2.0 * acoustics::pi * frequencyHz * i / sampleRate);
        }
        return signal;
    }

    struct Case
    {
        double azimuth, elevation, frequencyHz;
    };

    // gtest uses this to print each parameter in failure messages as "azimuth/elevation at f Hz",
    // instead of raw bytes.
    void PrintTo (const Case& c, std::ostream* os) { *os << c.azimuth << "/" << c.elevation << " at " << c.frequencyHz << " Hz"; }

    class EncodedPlaneWave : public testing::TestWithParam<Case> {};

    TEST_P (EncodedPlaneWave, carries_the_harmonics_of_its_direction)
    {
        const auto [azimuth, elevation, frequency] = GetParam();
        const auto direction = acoustics::Direction::fromDegrees (azimuth, elevation);
        const auto signal = toneBurst (frequency);
        // There is one double-valued signal per capsule, indexed 0 to 7, and it is copied into the
        // 8-channel float buffer below.
        const auto capsules = acoustics::renderPlaneWaves ({ { direction, signal } }, numSamples, sampleRate);

        juce::AudioBuffer<float> capsuleBuffer (8, numSamples), ambisonic (9, numSamples);
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < numSamples; ++i)
                capsuleBuffer.setSample (k, i, (float) capsules[(size_t) k][(size_t) i]);

        CompensationFilterBank bank;
        bank.prepare (sampleRate, blockSize);
        bank.requestBuiltInSet (0); // "Type 1"
        settle (bank, blockSize);
        // ASSERT stops the test here, so process never runs on a bank whose load failed or is
        // still pending.
        ASSERT_EQ (bank.getLoadState(), FilterLoadState::inForce);
        bank.process (capsuleBuffer, identityMap, 8, ambisonic);

        const auto harmonics = acoustics::sphericalHarmonics (direction);
        // The error is measured relative to the input burst's energy. A tolerance of 0.05 lets the
        // error energy reach 0.25% of it, and 0.16 lets it reach about 2.6%.
        double signalEnergy = 0.0;
        for (const auto s : signal)
            signalEnergy += s * s;

        for (int c = 0; c < 9; ++c)
        {
            // Checking the channel against zero makes every sample it outputs count as error.
            const auto expectedGain = c == 6 ? 0.0 : harmonics[(size_t) c]; // R is never produced
            double errorEnergy = 0.0;
            // The loop starts at latencySamples, so the expected index i - 12 begins at 0. Output
            // after the burst has ended must also be near zero, because the shifted input is
            // silent there.
            for (int i = latencySamples; i < numSamples; ++i)
            {
                const auto expected = expectedGain * signal[(size_t) (i - latencySamples)];
                errorEnergy += std::pow (ambisonic.getSample (c, i) - expected, 2);
            }
            // Orders 0 and 1 correlate above 0.998 here, order 2 above 0.97 (the published table).
            const auto tolerance = acoustics::orderOfChannel (c) < 2 ? 0.05 : 0.16;
            EXPECT_LT (std::sqrt (errorEnergy / signalEnergy), tolerance) << "ACN " << c;
        }
    }

    // Six directions cover the horizontal plane, both poles and oblique angles; each is paired
    // with a frequency between 1300 and 2500 Hz.
    INSTANTIATE_TEST_SUITE_P (Directions, EncodedPlaneWave,
                              // Where the published accuracy holds every order within 1 dB.
                              testing::Values (Case { 0, 0, 1300 }, Case { 90, 0, 1600 }, Case { 0, 90, 2000 },
                                               Case { 30, 20, 2500 }, Case { -120, -40, 1600 }, Case { 170, 60, 1300 }));
}
