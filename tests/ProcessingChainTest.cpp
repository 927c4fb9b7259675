// The block chain's edge cases: channel maps, pass-through of a single capsule, trim and
// high-pass behaviour, the R channel, the mid-side outputs and bad audio.
#include "ParameterIds.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;
    namespace id = ParameterIds;
    using Set = juce::AudioChannelSet;

    // The seed defaults to 7, so callers that leave it out all ask for the same seed.
    juce::AudioBuffer<float> noise (int numChannels, int numSamples, int seed = 7)
    {
        return testsupport::whiteNoise (numChannels, numSamples, seed, 0.2f);
    }

    // Keeps noise only on channel capsule and zeroes every other channel; a capsule index outside
    // the range returns silence.
    juce::AudioBuffer<float> oneCapsule (int capsule, int numChannels, int numSamples, int seed = 7)
    {
        auto buffer = noise (numChannels, numSamples, seed);
        for (int c = 0; c < numChannels; ++c)
            if (c != capsule)
                buffer.clear (c, 0, numSamples);
        return buffer;
    }

    // Compares the first numChannels channels over a's length, so b needs at least as many
    // channels and samples. ASSERT_NEAR inside a helper returns from the helper only, and the
    // calling test carries on.
    void expectEqual (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int numChannels, float tolerance = 1e-6f)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_NEAR (a.getSample (c, i), b.getSample (c, i), tolerance) << "channel " << c << ", sample " << i;
    }

    // The nine-channel input carries eight capsules. Run on fresh harnesses, the same input with
    // and without channel 8 cleared must give identical output on all nine channels.
    TEST (ProcessingChain, a_nine_channel_input_never_reads_its_ninth_channel)
    {
        ProcessorHarness nine (Set::ambisonic (2), Set::ambisonic (2));
        auto input = noise (9, 4096);
        const auto withNinth = nine.play (input);

        ProcessorHarness clean (Set::ambisonic (2), Set::ambisonic (2));
        input.clear (8, 0, input.getNumSamples());
        expectEqual (withNinth, clean.play (input), 9);
    }

    TEST (ProcessingChain, a_7_1_track_carries_the_capsules_as_l_c_r_lss_rss_lsr_rsr_lfe)
    {
        const auto capsules = noise (8, 4096);
        juce::AudioBuffer<float> surround (8, 4096);
        // Places capsule k on its 7.1 channel in JUCE's L, R, C, LFE, Ls, Rs, Lrs, Rrs order. For
        // example, capsule 1 goes to channel 2 (C) and capsule 7 goes to channel 3 (LFE).
        const int channelOfCapsule[] = { 0, 2, 1, 4, 5, 6, 7, 3 };
        for (int k = 0; k < 8; ++k)
            surround.copyFrom (channelOfCapsule[k], 0, capsules, k, 0, 4096);

        ProcessorHarness discrete (Set::discreteChannels (8), Set::ambisonic (2));
        ProcessorHarness film (Set::create7point1(), Set::ambisonic (2));
        expectEqual (film.play (surround), discrete.play (capsules), 9);

        // Every other eight-channel set takes the capsules in channel order.
        ProcessorHarness sdds (Set::create7point1SDDS(), Set::ambisonic (2));
        // A discrete eight-channel harness serves as the reference for the SDDS layout fed the
        // capsules unreordered.
        ProcessorHarness another (Set::discreteChannels (8), Set::ambisonic (2));
        expectEqual (sdds.play (capsules), another.play (capsules), 9);
    }

    TEST (ProcessingChain, one_live_capsule_passes_through_unconverted_and_silence_stays_silent)
    {
        ProcessorHarness harness;
        // With only capsule 3 live, output channels 0 to 7 must equal the input to within 1e-6,
        // and channel 8 must be exactly silent.
        const auto input = oneCapsule (3, 8, 2048);
        const auto out = harness.play (input);
        expectEqual (out, input, 8);
        EXPECT_EQ (out.getMagnitude (8, 0, 2048), 0.0f);

        // The same harness is reused, so an exactly silent output also requires that nothing from
        // the previous noise block reaches the output.
        juce::AudioBuffer<float> silence (8, 2048);
        silence.clear();
        const auto quiet = harness.play (silence);
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ (quiet.getMagnitude (c, 0, 2048), 0.0f) << "channel " << c;
    }

    // The first four channels of the second-order output must match the first-order output to
    // within 1e-5.
    TEST (ProcessingChain, a_four_channel_output_gets_first_order_only)
    {
        const auto input = noise (8, 4096);
        ProcessorHarness four (Set::discreteChannels (8), Set::ambisonic (1));
        ProcessorHarness nine (Set::discreteChannels (8), Set::ambisonic (2));
        const auto firstOrder = four.play (input);
        ASSERT_EQ (firstOrder.getNumChannels(), 4);
        expectEqual (firstOrder, nine.play (input), 4, 1e-5f);
    }

    TEST (ProcessingChain, the_synthetic_r_channel_follows_w_only_in_second_order_ambisonics)
    {
        const auto input = noise (8, 2048);
        // The values are output choice indices: 0 (ambiX 2nd) and 2 (FuMa 2nd) expect the
        // synthetic R channel, while 1 (ambiX 1st) and 4 (Virtual Microphone) expect silence
        // there.
        for (const auto& [output, expectR] : { std::pair { 0.0f, true }, std::pair { 2.0f, true },
                                              std::pair { 1.0f, false }, std::pair { 4.0f, false } })
        {
            ProcessorHarness harness;
            harness.set (id::output, output);
            harness.set (id::activateR, 1.0f);
            // settle() runs after the settings and before play, so the block measures the settled
            // setting.
            harness.settle();
            const auto out = harness.play (input);

            // FuMa moves W to channel 0 (weighted) and R to channel 4.
            const auto rChannel = output == 2.0f ? 4 : 6;
            // Channel 0 holds W times 0.70710677 in FuMa, so it is divided back out. For example,
            // a FuMa channel 0 of 0.3536 means W is 0.5, so R must be -0.25.
            const auto wGain = output == 2.0f ? 1.0f / 0.70710677f : 1.0f;
            for (int i = 0; i < 2048; ++i)
            {
                const auto expected = expectR ? -0.5f * out.getSample (0, i) * wGain : 0.0f;
                ASSERT_NEAR (out.getSample (rChannel, i), expected, 1e-5f) << "output " << output << ", sample " << i;
            }
        }
    }

    // Trim is +6 dB. The first block must ramp the gain linearly from 1 toward the target, and the
    // second block must hold the target throughout.
    TEST (ProcessingChain, a_trim_change_ramps_over_one_block)
    {
        ProcessorHarness harness;
        // Only channel 2 carries a constant 0.25, and the high-pass is off by default, so the
        // output is the trim gain times 0.25.
        juce::AudioBuffer<float> ones (8, ProcessorHarness::blockSize);
        ones.clear();
        juce::FloatVectorOperations::fill (ones.getWritePointer (2), 0.25f, ProcessorHarness::blockSize);

        harness.set (id::trim, 6.0f);
        const auto ramp = harness.play (ones);
        const auto held = harness.play (ones);

        const auto target = std::pow (10.0f, 6.0f / 20.0f);
        for (int i = 0; i < ProcessorHarness::blockSize; ++i)
        {
            // Gain at sample i is 1 + (target - 1) * i / blockSize, with target about 1.995.
            // Halfway through the block that gives about 0.25 * 1.498, or 0.374; the target itself
            // arrives only with the next block.
            ASSERT_NEAR (ramp.getSample (2, i), 0.25f * (1.0f + (target - 1.0f) * (float) i / ProcessorHarness::blockSize), 1e-5f) << i;
            ASSERT_NEAR (held.getSample (2, i), 0.25f * target, 1e-5f) << i;
        }
    }

    TEST (ProcessingChain, the_high_pass_keeps_its_state_while_switched_off)
    {
        // first and last are identical (same capsule, same seed); between uses seed 9.
        const auto first = oneCapsule (0, 8, 1024), between = oneCapsule (0, 8, 1024, 9), last = oneCapsule (0, 8, 1024);

        ProcessorHarness interrupted, straight;
        for (auto* h : { &interrupted, &straight })
        {
            h->set (id::highPass, 1.0f);
            h->set (id::hpCutoff, 2.0f);
            h->settle();
            h->play (first);
        }

        // Only interrupted plays between with the high-pass off. The last blocks match only if
        // that block leaves the filter's state as it was after first.
        interrupted.set (id::highPass, 0.0f);
        interrupted.play (between);
        interrupted.set (id::highPass, 1.0f);

        expectEqual (interrupted.play (last), straight.play (last), 8);
    }

    TEST (ProcessingChain, stereo_mid_side_is_the_sum_and_difference_of_the_m_s_output)
    {
        const auto input = noise (8, 4096);
        // Each call builds a fresh harness with a stereo bus in Mid-Side format; msOutput 0 is
        // Stereo and 1 is M-S.
        const auto play = [&] (float msOutput)
        {
            ProcessorHarness harness (Set::discreteChannels (8), Set::stereo());
            harness.set (id::output, parameterValueOf (OutputFormat::midSide));
            harness.set (id::msOutput, msOutput);
            harness.settle();
            return harness.play (input);
        };

        const auto stereo = play (0.0f), midSide = play (1.0f);
        for (int i = 0; i < 4096; ++i)
        {
            // Left is M + S and right is M - S, with no halving: M 0.3 and S 0.1 give 0.4 and 0.2.
            ASSERT_NEAR (stereo.getSample (0, i), midSide.getSample (0, i) + midSide.getSample (1, i), 1e-5f) << i;
            ASSERT_NEAR (stereo.getSample (1, i), midSide.getSample (0, i) - midSide.getSample (1, i), 1e-5f) << i;
        }
    }

    TEST (ProcessingChain, non_finite_input_is_heard_as_silence_and_leaves_no_trace)
    {
        auto input = noise (8, 4096);
        ProcessorHarness reference;
        const auto clean = reference.play (input);

        ProcessorHarness harness;
        auto poisoned = input;
        // A NaN on capsule 3 at sample 100 and an infinity on capsule 5 at sample 700, both in one
        // played buffer.
        poisoned.setSample (3, 100, std::numeric_limits<float>::quiet_NaN());
        poisoned.setSample (5, 700, std::numeric_limits<float>::infinity());
        const auto out = harness.play (poisoned);

        for (int c = 0; c < 9; ++c)
            for (int i = 0; i < 4096; ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (c, i))) << "channel " << c << ", sample " << i;

        // Once the filters have forgotten the two zeroed samples, both runs agree again.
        const auto later = harness.play (input), laterClean = reference.play (input);
        expectEqual (later, laterClean, 9, 1e-5f);
    }

    TEST (ProcessingChain, a_block_longer_than_prepared_is_processed_in_pieces)
    {
        const auto input = noise (8, 4096);
        ProcessorHarness pieces, whole;
        // whole plays the input in 2048-sample blocks and pieces plays it in the harness block
        // size; both results must agree to within 1e-6.
        expectEqual (whole.play (input, 2048), pieces.play (input, ProcessorHarness::blockSize), 9, 1e-6f);
    }
}
