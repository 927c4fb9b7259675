// The matrix convolver against the convolution sum itself, in double precision, on the
// built-in filter sets at their own rates: whatever partitions the engine chooses, and
// whatever blocks a host sends, the output is the convolution.
#include "FilterSetReader.h"
#include "MatrixConvolver.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
    constexpr int n = MatrixConvolver::numChannels;

    /** y[r] = sum over k of x[k] convolved with filters[r][k], in double precision. */
    std::vector<std::vector<double>> directConvolution (const MatrixConvolver::FilterMatrix& filters, const juce::AudioBuffer<float>& x, int numInputs)
    {
        const auto length = x.getNumSamples();
        std::vector<std::vector<double>> y ((size_t) numInputs, std::vector<double> ((size_t) length, 0.0));
        for (int r = 0; r < numInputs; ++r)
            for (int k = 0; k < numInputs; ++k)
            {
                const auto& filter = filters[(size_t) r][(size_t) k];
                std::vector<double> h (filter.getReadPointer (0), filter.getReadPointer (0) + filter.getNumSamples());
                const auto* input = x.getReadPointer (k);
                auto& out = y[(size_t) r];
                for (int i = 0; i < length; ++i)
                {
                    double sum = 0.0;
                    const auto taps = std::min ((int) h.size(), i + 1);
                    for (int t = 0; t < taps; ++t)
                        sum += h[(size_t) t] * (double) input[i - t];
                    out[(size_t) i] += sum;
                }
            }
        return y;
    }

    /** Lets the convolver take its filters in and finish fading, then forgets the past. */
    void settle (MatrixConvolver& convolver, int blockSize)
    {
        juce::AudioBuffer<float> silence (n, blockSize), out (n, blockSize);
        silence.clear();
        for (int i = 0; i < 5000 && (i < 10 || ! convolver.isSettled()); ++i)
        {
            convolver.process (silence.getArrayOfReadPointers(), n, out.getArrayOfWritePointers(), blockSize);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        ASSERT_TRUE (convolver.isSettled());
        convolver.reset();
    }

    struct Case
    {
        int rateHz, announcedBlock, largestSentBlock, numInputs;
    };

    void PrintTo (const Case& c, std::ostream* os)
    {
        *os << c.numInputs << " inputs at " << c.rateHz << " Hz, blocks of 1-" << c.largestSentBlock << " announced as " << c.announcedBlock;
    }

    class EqualsTheConvolutionSum : public testing::TestWithParam<Case> {};

    TEST_P (EqualsTheConvolutionSum, within_a_millionth_of_the_peak)
    {
        const auto& c = GetParam();
        const auto set = FilterSetReader::readBuiltInSet (0, c.rateHz);
        ASSERT_TRUE (set.filters.has_value()) << set.problem;
        const auto taps = (*set.filters)[0][0].getNumSamples();

        MatrixConvolver convolver;
        convolver.prepare (c.rateHz, c.announcedBlock);
        auto copy = *set.filters;
        convolver.load (std::move (copy), c.rateHz);
        settle (convolver, c.announcedBlock);

        // Long enough for every partition of the filter to have had a whole turn.
        const auto input = testsupport::whiteNoise (n, 2 * taps + 4096, c.rateHz + c.largestSentBlock, 0.5f);
        juce::AudioBuffer<float> ours (n, input.getNumSamples());
        juce::Random random (c.largestSentBlock);
        for (int start = 0; start < input.getNumSamples();)
        {
            const auto count = std::min (1 + random.nextInt (c.largestSentBlock), input.getNumSamples() - start);
            std::array<const float*, n> in {};
            std::array<float*, n> out {};
            for (int k = 0; k < c.numInputs; ++k)
            {
                in[(size_t) k] = input.getReadPointer (k, start);
                out[(size_t) k] = ours.getWritePointer (k, start);
            }
            convolver.process (in.data(), c.numInputs, out.data(), count);
            start += count;
        }

        const auto expected = directConvolution (*set.filters, input, c.numInputs);
        for (int r = 0; r < c.numInputs; ++r)
        {
            double peak = 0.0, worst = 0.0;
            for (auto value : expected[(size_t) r])
                peak = std::max (peak, std::abs (value));
            for (int i = 0; i < input.getNumSamples(); ++i)
                worst = std::max (worst, std::abs ((double) ours.getSample (r, i) - expected[(size_t) r][(size_t) i]));
            EXPECT_LT (worst, 1e-6 * peak) << "row " << r << " (peak " << peak << ")";
        }
    }

    INSTANTIATE_TEST_SUITE_P (BuiltInSets, EqualsTheConvolutionSum,
                              testing::Values (Case { 48000, 32, 32, 8 },      // 1024 taps in growing partitions
                                               Case { 48000, 1024, 1024, 8 },  // one partition, blocks of any size
                                               Case { 48000, 64, 64, 5 },      // fewer inputs
                                               Case { 88200, 100, 100, 8 },    // a block that is no power of two
                                               Case { 96000, 512, 512, 8 },
                                               Case { 192000, 32, 32, 8 },     // 4396 taps from blocks of 32
                                               Case { 192000, 1024, 1, 8 },    // single samples, announced as 1024
                                               Case { 192000, 8192, 64, 8 })); // announced far beyond what is sent
}
