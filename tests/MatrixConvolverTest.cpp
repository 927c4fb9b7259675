// The matrix convolver against the reference it replaces: 64 of JUCE's own convolutions.
#include "MatrixConvolver.h"
#include "support/FrameworkConvolutionReference.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
    using testsupport::FrameworkConvolutionReference;
    using Reference = FrameworkConvolutionReference;
    constexpr double rate = 48000.0;
    // Each test here works on n channels in and out. The cross-fade test's expected level of 8 x
    // 0.1 assumes that n is 8.
    constexpr int n = MatrixConvolver::numChannels;

    // Builds one filter for every pair. The same seed always gives the same matrix, which lets a
    // test build two identical copies. Each tap is uniform in -0.5..0.5, scaled by exp (-4 t /
    // length), so a filter has decayed to about 0.018 by its last tap.
    MatrixConvolver::FilterMatrix randomFilters (int seed, int shortest, int longest)
    {
        juce::Random random (seed);
        MatrixConvolver::FilterMatrix filters;
        for (auto& row : filters)
            for (auto& filter : row)
            {
                // nextInt returns 0..longest - shortest, so lengths run from shortest to longest
                // inclusive. For 900 and 1100 that is one of 201 lengths.
                const auto length = shortest + random.nextInt (longest - shortest + 1);
                filter.setSize (1, length);
                for (int t = 0; t < length; ++t)
                    filter.setSample (0, t, (random.nextFloat() - 0.5f) * std::exp (-4.0f * (float) t / (float) length));
            }
        return filters;
    }

    juce::AudioBuffer<float> noise (int numChannels, int numSamples, int seed)
    {
        return testsupport::whiteNoise (numChannels, numSamples, seed, 0.5f);
    }

    /** Feeds silence until both have taken their filters in and finished fading. */
    void settle (MatrixConvolver& convolver, Reference& reference, int blockSize)
    {
        // Silence is fed, so nothing here touches the histories that the comparison later depends
        // on.
        juce::AudioBuffer<float> silence (n, blockSize), out (n, blockSize);
        silence.clear();
        // Time for both background threads (ours tells when it is done; the framework's is
        // given as long again, at least 0.2 s), then audio enough for both 50 ms fades.
        int waited = 0;
        // Runs at least 100 rounds, about 0.2 s of sleep, and then on until the convolver reports
        // settled, with a cap of 2500 rounds, about 5 s. waited keeps the count.
        for (; waited < 2500 && (waited < 100 || ! convolver.isSettled()); ++waited)
        {
            convolver.process (silence.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), blockSize);
            reference.process (silence, n, out, 0, blockSize);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        // Runs as many rounds again, plus 4800 / blockSize + 1 blocks. 4800 samples are 100 ms at
        // 48 kHz, covering both 50 ms fades; a 512-sample block adds 9 + 1 = 10 blocks. The sleeps
        // in the first waited rounds give the reference's thread the same time again.
        for (int i = 0; i < waited + 4800 / blockSize + 1; ++i)
        {
            convolver.process (silence.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), blockSize);
            reference.process (silence, n, out, 0, blockSize);
            if (i < waited)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        // Both start the comparison from empty histories.
        convolver.reset();
        reference.reset();
    }

    /** Every sample of the first `numRows` rows within 2e-5 of the row's peak. */
    void expectSameRows (const juce::AudioBuffer<float>& ours, const juce::AudioBuffer<float>& theirs, int numRows)
    {
        for (int r = 0; r < numRows; ++r)
        {
            // The tolerance scales with each reference row's peak, so quiet and loud rows are held
            // to the same relative error.
            const auto scale = theirs.getMagnitude (r, 0, theirs.getNumSamples());
            for (int i = 0; i < ours.getNumSamples(); ++i)
                ASSERT_NEAR (ours.getSample (r, i), theirs.getSample (r, i), 2e-5f * scale) << "row " << r << ", sample " << i;
        }
    }

    void runAndCompare (MatrixConvolver& convolver, Reference& reference, int numInputs, int preparedBlock, int seed)
    {
        const auto input = noise (n, 12000, seed);
        juce::AudioBuffer<float> ours (n, 12000), theirs (n, 12000);
        ours.clear();

        // Host blocks of every size up to the prepared one.
        juce::Random random (seed);
        // Block sizes are drawn from 1..preparedBlock, and the last block is cut to what remains.
        // The seeded Random gives the same sequence on every run.
        for (int start = 0; start < input.getNumSamples();)
        {
            const auto count = juce::jmin (1 + random.nextInt (preparedBlock), input.getNumSamples() - start);
            // Only the first numInputs entries get pointers; the rest stay null. Only those rows
            // are compared.
            std::array<const float*, n> in {};
            std::array<float*, n> out {};
            for (int k = 0; k < numInputs; ++k)
            {
                in[(size_t) k] = input.getReadPointer (k, start);
                out[(size_t) k] = ours.getWritePointer (k, start);
            }
            convolver.process (in.data(), numInputs, out.data(), count);
            reference.process (input, numInputs, theirs, start, count);
            start += count;
        }

        expectSameRows (ours, theirs, numInputs);
    }

    struct Shape
    {
        int preparedBlock, shortest, longest, numInputs;
        double filterRate;
    };

    void PrintTo (const Shape& s, std::ostream* os)
    {
        *os << s.numInputs << " inputs, block " << s.preparedBlock << ", taps " << s.shortest << "-" << s.longest << " at " << s.filterRate;
    }

    class MatchesTheFrameworkConvolution : public testing::TestWithParam<Shape> {};

    TEST_P (MatchesTheFrameworkConvolution, sample_for_sample)
    {
        const auto& shape = GetParam();
        // Seeded with preparedBlock + longest, so the shapes mostly get different filters, while
        // runAndCompare's noise and block sizes are seeded with longest.
        const auto filters = randomFilters (shape.preparedBlock + shape.longest, shape.shortest, shape.longest);

        MatrixConvolver convolver;
        convolver.prepare (rate, shape.preparedBlock);
        // load is given a copy to move from, and the reference keeps the original, so both
        // convolve identical filters.
        auto copy = filters;
        convolver.load (std::move (copy), shape.filterRate);
        Reference reference (filters, shape.filterRate, rate, shape.preparedBlock);

        settle (convolver, reference, shape.preparedBlock);
        runAndCompare (convolver, reference, shape.numInputs, shape.preparedBlock, shape.longest);
    }

    // Only the last shape loads filters at a rate, 44100, other than the processing rate.
    INSTANTIATE_TEST_SUITE_P (Shapes, MatchesTheFrameworkConvolution,
                              testing::Values (Shape { 512, 1024, 1024, 8, rate },   // the built-in sets' shapes
                                               Shape { 512, 1023, 1023, 8, rate },
                                               Shape { 480, 2021, 2021, 8, rate },
                                               Shape { 7, 1024, 1024, 8, rate },     // tiny host blocks
                                               Shape { 64, 2180, 2180, 8, rate },
                                               Shape { 512, 4396, 4396, 8, rate },
                                               Shape { 64, 900, 1100, 8, rate },     // short blocks, many partitions
                                               Shape { 300, 1, 40, 8, rate },        // filters shorter than a block
                                               Shape { 128, 500, 2500, 5, rate },    // fewer inputs
                                               Shape { 256, 800, 1000, 8, 44100.0 })); // filters at another rate

    TEST (MatrixConvolver, follows_the_blocks_a_host_sends_without_a_sample_out_of_place)
    {
        // A host that announces 8192 and sends 64: the partition comes down to the blocks,
        // and the output stays the convolution throughout the change.
        constexpr int announced = 8192, sent = 64;
        MatrixConvolver convolver;
        convolver.prepare (rate, announced);
        Reference reference (randomFilters (9, 1024, 1024), rate, rate, announced);
        convolver.load (randomFilters (9, 1024, 1024), rate);
        settle (convolver, reference, announced);
        // Before any small block arrives, the partition equals the announced size.
        ASSERT_EQ (convolver.getPartitionInUse(), announced);

        const auto input = noise (n, 48000, 4);
        juce::AudioBuffer<float> ours (n, input.getNumSamples()), theirs (n, input.getNumSamples());
        for (int start = 0; start < input.getNumSamples(); start += sent)
        {
            std::array<const float*, n> in {};
            std::array<float*, n> out {};
            for (int k = 0; k < n; ++k)
            {
                in[(size_t) k] = input.getReadPointer (k, start);
                out[(size_t) k] = ours.getWritePointer (k, start);
            }
            convolver.process (in.data(), n, out.data(), sent);
            reference.process (input, n, theirs, start, sent);
            if (start % (16 * sent) == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1)); // the loader's turn
        }

        // After 48000 samples in 64-sample blocks, the partition must have come down to the block
        // size.
        EXPECT_EQ (convolver.getPartitionInUse(), sent);
        expectSameRows (ours, theirs, n);
    }

    TEST (MatrixConvolver, passes_every_input_through_before_any_filter_arrives)
    {
        MatrixConvolver convolver;
        convolver.prepare (rate, 128);
        const auto input = noise (n, 128, 3);
        juce::AudioBuffer<float> out (n, 128);
        convolver.process (input.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), 128);

        // Before anything is loaded, every output row must equal the sum of all inputs, which is
        // each path passing with a gain of 1.
        for (int r = 0; r < n; ++r)
            for (int i = 0; i < 128; ++i)
            {
                float sum = 0.0f;
                for (int k = 0; k < n; ++k)
                    sum += input.getSample (k, i);
                ASSERT_NEAR (out.getSample (r, i), sum, 1e-5f);
            }
    }

    TEST (MatrixConvolver, cross_fades_to_new_filters_without_a_jump)
    {
        // Every path a plain gain: +0.1 before, -0.1 after, on a slow sine.
        const auto gains = [] (float gain)
        {
            MatrixConvolver::FilterMatrix filters;
            for (auto& row : filters)
                for (auto& filter : row)
                {
                    // A one-tap filter makes every path a plain gain.
                    filter.setSize (1, 1);
                    filter.setSample (0, 0, gain);
                }
            return filters;
        };

        MatrixConvolver convolver;
        convolver.prepare (rate, 256);
        convolver.load (gains (0.1f), rate);

        juce::AudioBuffer<float> in (n, 256), out (n, 256);
        double phase = 0.0;
        float previous = 0.0f, largestStep = 0.0f;
        const auto play = [&] (bool measure)
        {
            // The phase advances by 2 pi 100 / 48000 per sample, a 100 Hz sine. It is captured by
            // reference, so the sine stays continuous across calls.
            for (int i = 0; i < 256; ++i, phase += 2.0 * juce::MathConstants<double>::pi * 100.0 / rate)
                for (int k = 0; k < n; ++k)
                    in.setSample (k, i, (float) std::sin (phase));
            convolver.process (in.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), 256);
            for (int i = 0; i < 256; ++i)
            {
                if (measure)
                    largestStep = juce::jmax (largestStep, std::abs (out.getSample (0, i) - previous));
                previous = out.getSample (0, i);
            }
        };

        // Waits at least 20 blocks and until the convolver is settled, capped at 2500 blocks. The
        // sleep in the increment gives the loader thread its time.
        for (int block = 0; block < 2500 && (block < 20 || ! convolver.isSettled()); ++block, std::this_thread::sleep_for (std::chrono::milliseconds (2)))
            play (false);
        play (false);
        ASSERT_GT (out.getMagnitude (0, 0, 256), 0.7f); // 8 x 0.1 x the sine

        // The negated filters are loaded, and every step is measured while the fade runs. previous
        // carries across calls, so the steps at block boundaries are measured too.
        convolver.load (gains (-0.1f), rate);
        for (int block = 0; block < 2500 && (block < 20 || ! convolver.isSettled()); ++block, std::this_thread::sleep_for (std::chrono::milliseconds (2)))
            play (true);
        // The limit of 0.02 sits above the sine's own largest step, 0.8 x 0.0131 = 0.0105.
        play (true);

        // The sine alone moves by at most 0.8 x 2 pi 100 / 48000 per sample; a hard switch
        // would jump by up to 1.6.
        EXPECT_LT (largestStep, 0.02f);
        EXPECT_NEAR (out.getSample (0, 100), -0.8f * in.getSample (0, 100), 1e-5f); // the new filters, in full
    }

    TEST (MatrixConvolver, reset_forgets_the_past)
    {
        auto filters = randomFilters (5, 300, 300);
        // Copied before the matrix is moved into load, so it survives the move.
        const auto expected = filters[2][6];

        MatrixConvolver convolver;
        convolver.prepare (rate, 128);
        convolver.load (std::move (filters), rate);
        juce::AudioBuffer<float> in (n, 128), out (n, 128);
        // Fills the histories with noise while the filters load, so reset has a past to forget.
        for (int i = 0; i < 2500 && (i < 20 || ! convolver.isSettled()); ++i, std::this_thread::sleep_for (std::chrono::milliseconds (2)))
        {
            in = noise (n, 128, i);
            convolver.process (in.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), 128);
        }

        convolver.reset();
        // 384 samples are three 128-sample blocks, enough to cover all 300 taps.
        juce::AudioBuffer<float> impulse (n, 384), response (n, 384);
        impulse.clear();
        // With an impulse on input 6 alone, output 2 is filters[2][6] itself. The first index is
        // the output and the second the input.
        impulse.setSample (6, 0, 1.0f);
        for (int start = 0; start < 384; start += 128)
        {
            std::array<const float*, n> inputs {};
            std::array<float*, n> outputs {};
            for (int k = 0; k < n; ++k)
            {
                inputs[(size_t) k] = impulse.getReadPointer (k, start);
                outputs[(size_t) k] = response.getWritePointer (k, start);
            }
            convolver.process (inputs.data(), n, outputs.data(), 128);
        }

        // Any leftover of the noise would show up as a difference from the bare filter taps.
        for (int t = 0; t < 300; ++t)
            ASSERT_NEAR (response.getSample (2, t), expected.getSample (0, t), 1e-5f) << t;
    }
}

#include "PluginProcessor.h"

namespace
{
    int threadsInThisProcess()
    {
        // Counts the directories under /proc/self/task, one per thread of the process, so this
        // only works on Linux.
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    TEST (MatrixConvolver, a_plugin_instance_starts_a_single_background_thread)
    {
        const auto before = threadsInThisProcess();
        {
            TessaroAudioProcessor processor;
            // Sets rate and block size first, as a host does, then prepares.
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
            // The difference counts the threads started by creating and preparing one processor.
            EXPECT_EQ (threadsInThisProcess() - before, 1);
        }
        // Leaving the scope must bring the count back to where it started.
        EXPECT_EQ (threadsInThisProcess(), before);
    }
}
