// The whole processor on the simulated microphone: plane waves come out as the
// harmonics of their (rotated) direction, FuMa is ambiX reordered and weighted, and the
// virtual microphones decode what ambiX carries.
#include "ParameterIds.h"
#include "PlaneWaveSimulator.h"
#include "support/ProcessorHarness.h"
#include "support/DirectionRotations.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;
    namespace id = ParameterIds;

    // 12 samples at 48 kHz equal 0.25 ms.
    constexpr int numSamples = 8192;
    constexpr int latencySamples = 12; // the filters' 0.25 ms

    // A 1000-sample silent lead-in, then a 4800-sample Hann-windowed sine peaking at 0.5 (0.1 s at
    // 48 kHz). It ends at sample 5800, leaving silence up to 8192.
    std::vector<double> toneBurst (double frequencyHz)
    {
        std::vector<double> signal (numSamples, 0.0);
        for (int i = 0; i < 4800; ++i)
        {
            const auto window = 0.5 - 0.5 * std::cos (2.0 * acoustics::pi * i / 4800.0);
            signal[(size_t) (1000 + i)] = 0.5 * window * std::sin (2.0 * acoustics::pi * frequencyHz * i / 48000.0);
        }
        return signal;
    }

    // Renders the single plane wave onto the eight capsules and copies them into a float buffer,
    // one channel per capsule, matching the harness's eight-channel input.
    juce::AudioBuffer<float> recordPlaneWave (const acoustics::Direction& from, const std::vector<double>& signal)
    {
        const auto capsules = acoustics::renderPlaneWaves ({ { from, signal } }, numSamples, 48000.0);
        juce::AudioBuffer<float> buffer (8, numSamples);
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (k, i, (float) capsules[(size_t) k][(size_t) i]);
        return buffer;
    }

    /** Relative error of `channel` against gain x the source, 0.25 ms late. */
    double errorAgainst (const juce::AudioBuffer<float>& out, int channel, double gain, const std::vector<double>& signal)
    {
        // energy sums the unscaled source, so with gain 0 the result is the channel's level
        // relative to the source. The loop starts at latencySamples, which keeps i −
        // latencySamples at zero or above and skips the first 12 output samples.
        double error = 0.0, energy = 0.0;
        for (int i = latencySamples; i < numSamples; ++i)
        {
            const auto expected = gain * signal[(size_t) (i - latencySamples)];
            error += std::pow (out.getSample (channel, i) - expected, 2);
            energy += signal[(size_t) (i - latencySamples)] * signal[(size_t) (i - latencySamples)];
        }
        return std::sqrt (error / energy);
    }

    // The source's azimuth and elevation in degrees, followed by the parameter values for yaw,
    // pitch, roll and the orientation (0 upright, 1 invert, 2 end fire).
    struct Scene
    {
        const char* description;
        double azimuth, elevation;
        float yaw, pitch, roll, orientation;
    };

    void PrintTo (const Scene& s, std::ostream* os) { *os << s.description; }

    // Invert negates y and z. End Fire maps (x, y, z) to (z, y, −x), so the top (0, 0, 1) becomes
    // the front (1, 0, 0). Any other value leaves the direction unchanged.
    Direction mounted (const Direction& d, float orientation)
    {
        if (orientation == 1.0f) return { d.x, -d.y, -d.z };   // "Invert"
        if (orientation == 2.0f) return { d.z, d.y, -d.x };    // "End Fire": the top becomes the front
        return d;
    }

    class PlaneWaveThroughThePlugin : public testing::TestWithParam<Scene> {};

    TEST_P (PlaneWaveThroughThePlugin, leaves_as_the_harmonics_of_its_rotated_direction)
    {
        const auto& scene = GetParam();
        ProcessorHarness harness;
        harness.set (id::yaw, scene.yaw);
        harness.set (id::pitch, scene.pitch);
        harness.set (id::roll, scene.roll);
        harness.set (id::orientation, scene.orientation);
        harness.settle();

        const auto from = acoustics::Direction::fromDegrees (scene.azimuth, scene.elevation);
        const auto signal = toneBurst (1600.0);
        const auto out = harness.play (recordPlaneWave (from, signal));

        // The mounting first, then yaw, the (negated) pitch and the (negated) roll.
        const Direction heard { from.x, from.y, from.z };
        const auto leaves = liftingLeft (liftingFront (aboutZ (mounted (heard, scene.orientation), scene.yaw), -scene.pitch), -scene.roll);
        const auto harmonics = testsupport::sphericalHarmonics (leaves);

        // The microphone cannot record R, so a tilt would carry the missing R into the
        // other second-order channels. The tilted scenes therefore use sources where R is
        // zero (elevation +-35.26 deg); then all nine channels must match.
        const auto recordedR = acoustics::sphericalHarmonics (from)[6];
        for (int c = 0; c < 9; ++c)
        {
            // When the source does carry R, the output R must stay below 1e-3 of the source level.
            if (c == 6 && std::abs (recordedR) > 1e-3)
            {
                EXPECT_LT (errorAgainst (out, c, 0.0, signal), 1e-3) << "R stays silent";
                continue;
            }
            // Orders 0 and 1 must match within 5%, order 2 within 20%.
            const auto tolerance = acoustics::orderOfChannel (c) < 2 ? 0.05 : 0.2;
            EXPECT_LT (errorAgainst (out, c, harmonics[(size_t) c], signal), tolerance) << "ACN " << c;
        }
    }

    // Untilted scenes can use any direction. Every scene with pitch, roll or a mounting sits at
    // ±35.26° elevation.
    INSTANTIATE_TEST_SUITE_P (
        Scenes, PlaneWaveThroughThePlugin,
        testing::Values (Scene { "front", 0, 0, 0, 0, 0, 0 },
                         Scene { "raised_left_rear", 135, 30, 0, 0, 0, 0 },
                         Scene { "yawed", 20, 10, 70, 0, 0, 0 },
                         Scene { "pitched", 0, 35.26, 0, 30, 0, 0 },
                         Scene { "rolled", 90, -35.26, 0, 0, -25, 0 },
                         Scene { "all_three", -60, 35.26, 100, -15, 35, 0 },
                         Scene { "inverted", 45, 35.26, 0, 0, 0, 1 },
                         Scene { "end_fire", 30, -35.26, 0, 0, 0, 2 }),
        [] (const testing::TestParamInfo<Scene>& testInfo) { return std::string (testInfo.param.description); });
}

namespace
{
    // One fixed scene for comparing formats: a 1 kHz burst from azimuth 70°, elevation 20°, with a
    // yaw of 25°. Only the output parameter and the output set vary, and the set defaults to nine
    // channels.
    juce::AudioBuffer<float> playScene (float output, const juce::AudioChannelSet& outputSet = juce::AudioChannelSet::ambisonic (2))
    {
        ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8), outputSet);
        harness.set (id::output, output);
        harness.set (id::yaw, 25.0f);
        harness.settle();
        return harness.play (recordPlaneWave (acoustics::Direction::fromDegrees (70, 20), toneBurst (1000.0)));
    }

    TEST (FormatsOfTheSameField, fuma_is_ambix_reordered_and_weighted_as_the_textbook_tables_have_it)
    {
        // FuMa channel by channel: its letter, the ACN channel it comes from and the weight
        // that turns SN3D into FuMa (Malham's tables as Daniel gives them).
        struct FumaChannel { const char* letter; int acn; double weight; };
        const double halfRoot2 = 1.0 / std::sqrt (2.0), twoOverRoot3 = 2.0 / std::sqrt (3.0);
        const FumaChannel fuma[] = { { "W", 0, halfRoot2 }, { "X", 3, 1.0 }, { "Y", 1, 1.0 }, { "Z", 2, 1.0 },
                                     { "R", 6, 1.0 }, { "S", 7, twoOverRoot3 }, { "T", 5, twoOverRoot3 },
                                     { "U", 8, twoOverRoot3 }, { "V", 4, twoOverRoot3 } };

        // Pairs each ambiX format with its FuMa counterpart: output 0 with 2 on nine channels, and
        // output 1 with 3 on four channels.
        for (const auto& [ambiX, fumaFormat, numChannels] : { std::tuple { 0.0f, 2.0f, 9 }, std::tuple { 1.0f, 3.0f, 4 } })
        {
            const auto reference = playScene (ambiX);
            const auto converted = playScene (fumaFormat);

            // Every third sample is compared. W is scaled by 1/√2 ≈ 0.707, and S to V by 2/√3 ≈
            // 1.155.
            for (int f = 0; f < numChannels; ++f)
                for (int i = 0; i < numSamples; i += 3)
                    ASSERT_NEAR (converted.getSample (f, i), reference.getSample (fuma[f].acn, i) * fuma[f].weight, 1e-5)
                        << fuma[f].letter << ", sample " << i;

            // Channels beyond the format's count must be exactly silent.
            for (int c = numChannels; c < 9; ++c)
                EXPECT_EQ (converted.getMagnitude (c, 0, numSamples), 0.0f) << "channel " << c;
        }
    }

    TEST (FormatsOfTheSameField, the_virtual_microphones_decode_what_ambix_carries)
    {
        const auto ambisonic = playScene (0.0f);
        const auto decoded = playScene (4.0f);

        // A separately built stereo-pair decoder is updated, reset, then fed the whole ambiX
        // recording in one call. Its two outputs are what output 4 must place on channels 0 and 1.
        VirtualMicrophonePair reference;
        VirtualMicrophoneSettings settings;
        settings.pair = DecodedPair::stereoPair;
        reference.update (settings);
        reference.reset();
        juce::AudioBuffer<float> left (1, numSamples), right (1, numSamples);
        reference.process (ambisonic, left, right);

        for (int i = 0; i < numSamples; i += 3)
        {
            ASSERT_NEAR (decoded.getSample (0, i), left.getSample (0, i), 1e-5) << "sample " << i;
            ASSERT_NEAR (decoded.getSample (1, i), right.getSample (0, i), 1e-5) << "sample " << i;
        }
        for (int c = 2; c < 9; ++c)
            EXPECT_EQ (decoded.getMagnitude (c, 0, numSamples), 0.0f) << "channel " << c;
    }
}
