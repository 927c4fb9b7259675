// Levels and clip lights as the editor will show them.
#include "LevelMeters.h"
#include "ParameterIds.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
    // Checks LevelMeters directly and through the processor harness: peaks that jump up and then
    // decay exponentially, a smoothed RMS, clip lights with a hold, and a count of active inputs.
    // Each direct test prepares and resets meters at 48 kHz and feeds 512-sample, 8-channel
    // blocks, mostly a tone on channel 0 followed by silence. The processor tests check that decay
    // follows sample time whatever the host block size, and which output meters move in
    // virtual-microphone mode.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    // Maps each measured channel to the meter with the same index, one entry for each index 0 to
    // 8.
    constexpr int identity[9] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };

    // 750 Hz at 48 kHz has a 64-sample period, so the block holds exactly eight cycles and its RMS
    // is the peak divided by the square root of two.
    juce::AudioBuffer<float> sineOnChannel0 (float peak)
    {
        juce::AudioBuffer<float> buffer (8, blockSize);
        buffer.clear();
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, peak * (float) std::sin (juce::MathConstants<double>::twoPi * 750.0 * i / rate));
        buffer.setSample (0, 16, peak); // the crest of the tone, exactly
        return buffer;
    }

    struct Meters
    {
        Meters() { meters.prepare (rate); meters.reset (rate); }
        // Measures the first n channels, all eight by default, and returns how many of them count
        // as active.
        int measure (const juce::AudioBuffer<float>& b, int n = 8) { return meters.measure (b, identity, n); }
        LevelMeters meters;
    };

    TEST (LevelMeters, a_full_scale_peak_lights_the_clip_light_for_five_seconds_and_0_999_never)
    {
        Meters m;
        juce::AudioBuffer<float> silence (8, blockSize);
        silence.clear();

        // 0.999 is below full scale, so the light stays off even though the crest sample is
        // exactly 0.999.
        m.measure (sineOnChannel0 (0.999f));
        EXPECT_FALSE (m.meters.isClipping (0));

        m.measure (sineOnChannel0 (1.0f));
        EXPECT_TRUE (m.meters.isClipping (0));
        EXPECT_FALSE (m.meters.isClipping (1));

        // The hold (240000 samples at 48 kHz) is passed in the 469th block after the clip,
        // and the light goes out in the block after that.
        int litBlocks = 0;
        // The comma operator measures one silent block before testing the light, so the loop
        // counts the silent blocks after which channel 0 is still lit.
        while (m.measure (silence), m.meters.isClipping (0))
            ++litBlocks;
        // (240000 + 511) / 512 rounds 468.75 up to 469; subtracting one gives 468 lit silent
        // blocks.
        EXPECT_EQ (litBlocks, (240000 + blockSize - 1) / blockSize - 1);
    }

    TEST (LevelMeters, peaks_jump_up_and_fall_by_the_smoothing_factor_per_block)
    {
        Meters m;
        m.measure (sineOnChannel0 (0.5f));
        EXPECT_FLOAT_EQ (m.meters.getPeak (0), 0.5f);

        juce::AudioBuffer<float> silence (8, blockSize);
        silence.clear();
        // Smoothing factor for a 12000-sample time constant over one 512-sample block: 1 −
        // exp(−0.04267) ≈ 0.0418.
        const auto alpha = 1.0f - std::exp (-512.0f / 12000.0f);
        EXPECT_NEAR (alpha, 0.0418f, 1e-4f);
        for (int block = 1; block <= 10; ++block)
        {
            m.measure (silence);
            // After ten silent blocks this expects 0.5 × 0.9582^10 ≈ 0.326.
            EXPECT_NEAR (m.meters.getPeak (0), 0.5f * std::pow (1.0f - alpha, (float) block), 1e-6f) << block;
        }

        // RMS rises smoothly: one block of a sine at 0.5 peak moves it by alpha of its RMS.
        Meters fresh;
        fresh.measure (sineOnChannel0 (0.5f));
        // Starting from zero, the expected RMS is 0.0418 × 0.3536 ≈ 0.0148.
        EXPECT_NEAR (fresh.meters.getRms (0), alpha * 0.5f / std::sqrt (2.0f), 2e-3f);
    }

    TEST (LevelMeters, counts_active_inputs_above_the_smallest_float_step)
    {
        Meters m;
        juce::AudioBuffer<float> buffer (8, blockSize);
        buffer.clear();
        EXPECT_EQ (m.measure (buffer), 0);

        buffer.setSample (3, 10, 2.0e-7f);
        EXPECT_EQ (m.measure (buffer), 1);

        // Channel 3 still holds its sample, so the count stays at one.
        buffer.setSample (5, 10, LevelMeters::activityThreshold); // exactly at the threshold is not active
        EXPECT_EQ (m.measure (buffer), 1);
    }

    TEST (LevelMeters, unmeasured_meters_read_no_peak_and_reset_clears_everything)
    {
        Meters m;
        m.measure (sineOnChannel0 (1.0f));
        ASSERT_GT (m.meters.getPeak (0), 0.0f);

        juce::AudioBuffer<float> silence (8, blockSize);
        silence.clear();
        // After a measure of zero channels, channel 0 reads a peak of exactly zero rather than a
        // decayed value.
        m.meters.measure (silence, identity, 0);
        EXPECT_EQ (m.meters.getPeak (0), 0.0f);

        m.measure (sineOnChannel0 (1.0f));
        m.meters.reset (rate);
        for (int k = 0; k < LevelMeters::maxChannels; ++k)
        {
            EXPECT_EQ (m.meters.getPeak (k), 0.0f);
            EXPECT_EQ (m.meters.getRms (k), 0.0f);
            EXPECT_FALSE (m.meters.isClipping (k));
        }
    }

    TEST (ProcessorMetering, levels_fall_at_the_same_rate_in_seconds_whatever_blocks_the_host_sends)
    {
        // 512 samples at half scale, then 24576 samples (0.512 s) of silence.
        juce::AudioBuffer<float> input (8, 512 + 24576);
        input.clear();
        for (int c = 0; c < 8; ++c)
            juce::FloatVectorOperations::fill (input.getWritePointer (c), 0.5f, 512);
        // 0.5 × exp(−2.048) ≈ 0.0645, the decay of 24576 samples at the 12000-sample time
        // constant.
        const auto expected = 0.5f * std::exp (-24576.0f / 12000.0f);

        // 32-sample blocks differ from the 512 the harness announces, so matching results show the
        // decay follows samples played, not blocks counted.
        for (const auto hostBlock : { 32, 512 })
        {
            testsupport::ProcessorHarness harness; // announces 512-sample blocks
            harness.play (input, hostBlock);
            EXPECT_NEAR (harness.processor.getInputMeters().getPeak (0), expected, expected * 1e-3f) << "blocks of " << hostBlock;
        }
    }

    TEST (ProcessorMetering, in_virtual_microphone_mode_only_two_outputs_move)
    {
        testsupport::ProcessorHarness harness;
        harness.set (ParameterIds::output, parameterValueOf (OutputFormat::virtualMicrophone));
        harness.settle();

        juce::Random random (3);
        juce::AudioBuffer<float> input (8, 4096);
        for (int c = 0; c < 8; ++c)
            for (int i = 0; i < 4096; ++i)
                input.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
        harness.play (input);

        // A reference, so the reads after reset see the cleared meters.
        const auto& outputs = harness.processor.getOutputMeters();
        EXPECT_GT (outputs.getPeak (0), 0.0f);
        EXPECT_GT (outputs.getPeak (1), 0.0f);
        for (int k = 2; k < 9; ++k)
            EXPECT_EQ (outputs.getPeak (k), 0.0f) << "output " << k;
        for (int k = 0; k < 8; ++k)
            EXPECT_GT (harness.processor.getInputMeters().getPeak (k), 0.0f) << "input " << k;

        harness.processor.reset();
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ (outputs.getPeak (k), 0.0f);
    }
}
