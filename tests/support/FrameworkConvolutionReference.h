/*
 * Holds one single-channel JUCE convolution for every row and column of the matrix, each loaded
 * with that path's filter at the filter rate and resampled by JUCE to the processing rate. Build
 * it once, then call process for each block. Each output row is the sum of every input channel
 * convolved with its path. Call reset to clear every path's history between runs.
 */
#pragma once

// The reference for the matrix convolver: 64 of JUCE's own convolutions, one per path,
// summed per row (what the plug-in used before).

#include "MatrixConvolver.h"

namespace testsupport
{
    struct FrameworkConvolutionReference
    {
        static constexpr int n = MatrixConvolver::numChannels;

        FrameworkConvolutionReference (const MatrixConvolver::FilterMatrix& filters, double filterRate, double processingRate, int blockSize)
        {
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < n; ++k)
                {
                    // Paths are stored row-major, so path (r, k) sits at r * n + k; process
                    // indexes the same way.
                    auto& c = convolutions[(size_t) (r * n + k)];
                    c = std::make_unique<juce::dsp::Convolution>();
                    c->prepare ({ processingRate, (juce::uint32) blockSize, 1 });
                    // The filter is copied because loadImpulseResponse takes its buffer by rvalue,
                    // which leaves the caller's matrix untouched.
                    auto copy = filters[(size_t) r][(size_t) k];
                    c->loadImpulseResponse (std::move (copy), filterRate, juce::dsp::Convolution::Stereo::no,
                                            juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
                }
            // The scratch buffer holds one block, so process must never be given a count larger
            // than the prepared blockSize.
            work.setSize (1, blockSize);
        }

        void process (const juce::AudioBuffer<float>& in, int numInputs, juce::AudioBuffer<float>& out, int start, int count)
        {
            for (int r = 0; r < numInputs; ++r)
            {
                // Each row is cleared first because the paths are summed into it with addFrom.
                out.clear (r, start, count);
                // Only the first numInputs rows and columns run; the other paths keep their old
                // state and their output rows are left as they were.
                for (int k = 0; k < numInputs; ++k)
                {
                    // Each path convolves in place, so every input is copied into the scratch
                    // buffer first and the caller's input is never altered.
                    work.copyFrom (0, 0, in, k, start, count);
                    juce::dsp::AudioBlock<float> block (work.getArrayOfWritePointers(), 1, (size_t) count);
                    convolutions[(size_t) (r * n + k)]->process (juce::dsp::ProcessContextReplacing<float> (block));
                    out.addFrom (r, start, work, 0, 0, count);
                }
            }
        }

        void reset()
        {
            for (auto& c : convolutions)
                c->reset();
        }

        std::array<std::unique_ptr<juce::dsp::Convolution>, n * n> convolutions;
        juce::AudioBuffer<float> work;
    };
}
