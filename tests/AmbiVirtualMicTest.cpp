/*
 * Checks AmbiVirtualMic's weights against worked polar patterns and its gain ramps across audio
 * blocks. response() dots the weights with the spherical harmonics of a horizontal direction, so a
 * pattern is read straight from the weights. Other tests feed constant-1 channels, so each output
 * sample equals the sum of the gains in force at that sample. Tests set patterns, directivity and
 * steering before reset(), which puts the settings in force without a ramp; a fresh mic instead
 * ramps in its first block.
 */
#include "AmbiVirtualMic.h"
#include "SphericalHarmonicRotation.h"
#include "support/DirectionRotations.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    /** The microphone's gain for a horizontal plane wave from `azimuth` degrees. */
    double response (const AmbiVirtualMic& mic, double azimuth)
    {
        const auto harmonics = sphericalHarmonics (Direction::fromDegrees (azimuth, 0));
        const auto weights = mic.getWeights();
        double sum = 0.0;
        // This assumes sphericalHarmonics returns at least as many values as there are weights.
        for (size_t i = 0; i < weights.size(); ++i)
            sum += weights[i] * harmonics[i];
        return sum;
    }

    juce::AudioBuffer<float> constantChannels (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // With every input at 1, an output sample equals the sum of the per-channel gains applied
        // to it.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, numSamples);
        return buffer;
    }

    float sumOfWeights (const AmbiVirtualMic& mic, int numChannels = AmbiVirtualMic::numChannels)
    {
        const auto weights = mic.getWeights();
        // numChannels lets a test count only the leading channels, as for a four-channel input.
        return std::accumulate (weights.begin(), weights.begin() + numChannels, 0.0f);
    }

    struct PolarCase
    {
        const char* description;
        AmbiVirtualMicPatterns weighting;
        float directivity;
        std::function<double (double)> expected; // of the angle from the look direction, radians
    };

    void PrintTo (const PolarCase& c, std::ostream* os) { *os << c.description; }

    // This is the max-rE case's first-order term relative to order zero; its pattern divides by 1
    // + maxRE1 so the look direction gives exactly 1.
    const double maxRE1 = 3.0 * 0.574431;

    class PolarResponse : public testing::TestWithParam<PolarCase> {};

    TEST_P (PolarResponse, matches_the_worked_pattern_wherever_the_microphone_points)
    {
        const auto& c = GetParam();
        // Three look directions, one negative, show that steering rotates the pattern without
        // changing its shape.
        for (const auto lookDegrees : { 0.0f, 45.0f, -120.0f })
        {
            AmbiVirtualMic mic;
            mic.setPatterns (c.weighting, c.weighting, 0.0f);
            mic.setDirectivity (c.directivity);
            mic.setSteeringMatrix (calculateRotationMatrix (lookDegrees, 0, 0, 2));
            mic.reset();

            // 24 azimuths 15° apart, each compared after subtracting the look direction.
            for (double azimuth = -180.0; azimuth < 180.0; azimuth += 15.0)
                EXPECT_NEAR (response (mic, azimuth), c.expected ((azimuth - lookDegrees) * degree), 1e-5)
                    << "look " << lookDegrees << ", azimuth " << azimuth;
        }
    }

    INSTANTIATE_TEST_SUITE_P (
        WorkedPatterns, PolarResponse,
        testing::Values (
            PolarCase { "basic_first_order", basic, 0.5f, [] (double g) { return (1 + 3 * std::cos (g)) / 4; } },
            PolarCase { "in_phase_first_order", inPhase, 0.5f, [] (double g) { return (1 + std::cos (g)) / 2; } },
            PolarCase { "max_rE_first_order", maxRE, 0.5f, [] (double g) { return (1 + maxRE1 * std::cos (g)) / (1 + maxRE1); } },
            PolarCase { "figure8_full", figure8, 1.0f, [] (double g) { return std::cos (g); } },
            PolarCase { "figure8_half_is_a_cardioid", figure8, 0.5f, [] (double g) { return (1 + std::cos (g)) / 2; } },
            PolarCase { "basic_omni", basic, 0.0f, [] (double) { return 1.0; } },
            PolarCase { "max_rE_omni", maxRE, 0.0f, [] (double) { return 1.0; } },
            PolarCase { "figure8_omni", figure8, 0.0f, [] (double) { return 1.0; } },
            // second order, basic: (1 + 3 cos g + 5 P2(cos g)) / 9
            PolarCase { "basic_second_order", basic, 1.0f, [] (double g) { const auto x = std::cos (g); return (1 + 3 * x + 2.5 * (3 * x * x - 1)) / 9; } }),
        [] (const testing::TestParamInfo<PolarCase>& testInfo) { return std::string (testInfo.param.description); });

    TEST (AmbiVirtualMic, passes_its_look_direction_at_unity_gain_for_every_setting)
    {
        // This covers 4 weightings × 5 directivities = 20 settings, each steered to 70° and read
        // at 70°.
        for (auto weighting : { basic, maxRE, inPhase, figure8 })
            for (auto directivity : { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f })
            {
                AmbiVirtualMic mic;
                mic.setPatterns (weighting, weighting, 0.0f);
                mic.setDirectivity (directivity);
                mic.setSteeringMatrix (calculateRotationMatrix (70.0f, 0, 0, 2));
                mic.reset();
                EXPECT_NEAR (response (mic, 70.0), 1.0, 1e-5) << "weighting " << (int) weighting << ", directivity " << directivity;
            }
    }

    TEST (AmbiVirtualMic, a_fresh_decoder_ramps_from_silence_to_the_second_order_beam_then_holds)
    {
        AmbiVirtualMic mic;
        constexpr int numSamples = 64;
        const auto input = constantChannels (9, numSamples);
        juce::AudioBuffer<float> output (1, numSamples);

        // No reset: the mic ramps in its first block from silence to its default second-order
        // beam.
        mic.process (input, output);

        const float expectedGains[] = { 1, 0, 0, 3, 0, 0, -2.5f, 0, 4.33013f };
        const auto weights = mic.getWeights();
        for (size_t i = 0; i < 9; ++i)
            EXPECT_NEAR (weights[i], expectedGains[i] / 9.0f, 1e-6) << "channel " << i;

        const auto total = sumOfWeights (mic);
        for (int s = 0; s < numSamples; ++s)
            EXPECT_NEAR (output.getSample (0, s), total * (float) s / numSamples, 1e-5) << "sample " << s;

        mic.process (input, output);
        for (int s = 0; s < numSamples; ++s)
            EXPECT_NEAR (output.getSample (0, s), total, 1e-5) << "sample " << s;
    }

    TEST (AmbiVirtualMic, a_change_ramps_from_the_gains_the_last_block_ended_with)
    {
        AmbiVirtualMic mic;
        mic.reset();
        // After reset, the gains in force already equal the settled weights, so their sum is the
        // ramp's start.
        const auto before = sumOfWeights (mic);

        mic.setDirectivity (0.0f); // omnidirectional: W alone at gain 1
        constexpr int numSamples = 32;
        juce::AudioBuffer<float> output (1, numSamples);
        mic.process (constantChannels (9, numSamples), output);

        EXPECT_NEAR (output.getSample (0, 0), before, 1e-5);
        // The ramp is linear over 32 samples from the old sum: sample 31 sits 31/32 of the way to
        // 1.
        EXPECT_NEAR (output.getSample (0, numSamples - 1), before + (1.0f - before) * (numSamples - 1) / numSamples, 1e-5);
        EXPECT_FLOAT_EQ (sumOfWeights (mic), 1.0f);
    }

    TEST (AmbiVirtualMic, a_zero_sample_block_clears_the_output_and_completes_the_ramp)
    {
        AmbiVirtualMic mic;
        juce::AudioBuffer<float> output (1, 16);
        juce::FloatVectorOperations::fill (output.getWritePointer (0), 0.7f, 16);

        // A zero-length input still zeroes all 16 output samples and finishes the ramp.
        mic.process (juce::AudioBuffer<float> (9, 0), output);
        for (int s = 0; s < 16; ++s)
            EXPECT_EQ (output.getSample (0, s), 0.0f);

        // The settings are in force now: the next block holds them without a ramp.
        mic.process (constantChannels (9, 16), output);
        EXPECT_NEAR (output.getSample (0, 0), sumOfWeights (mic), 1e-6);
    }

    TEST (AmbiVirtualMic, only_the_channels_present_contribute)
    {
        AmbiVirtualMic mic;
        mic.reset();
        juce::AudioBuffer<float> output (1, 8);
        mic.process (constantChannels (4, 8), output);
        // Only the first four weights count; any sample works because reset left no ramp.
        EXPECT_NEAR (output.getSample (0, 3), sumOfWeights (mic, 4), 1e-6);
    }

    TEST (AmbiVirtualMic, ignores_a_steering_change_within_the_tolerance)
    {
        AmbiVirtualMic mic;
        mic.setSteeringMatrix (calculateRotationMatrix (30, 0, 0, 2));
        mic.reset();
        const auto settled = mic.getWeights();

        auto nudged = calculateRotationMatrix (30, 0, 0, 2);
        // A change of 0.00009 leaves the weights bit-identical. The 0.00029 total below must not,
        // which places the tolerance between the two.
        nudged (3, 3) += 0.00009f;
        mic.setSteeringMatrix (nudged);
        juce::AudioBuffer<float> output (1, 8);
        mic.process (constantChannels (9, 8), output);
        EXPECT_EQ (mic.getWeights(), settled);

        nudged (3, 3) += 0.0002f;
        mic.setSteeringMatrix (nudged);
        mic.process (constantChannels (9, 8), output);
        EXPECT_NE (mic.getWeights(), settled);
    }
}
