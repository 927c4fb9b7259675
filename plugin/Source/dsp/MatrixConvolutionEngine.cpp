/*
 * Runs a whole filter matrix without latency. The head convolves each chunk of the input directly.
 * A chunk ends early at the head partition's end, and every completed partition ticks each tail
 * level. The tail levels read the shared input ring and add into the output ring, which
 * keepHistory merges into the head's output.
 */
#include "MatrixConvolutionEngine.h"

namespace
{
    PartitionPlan planFor (const filtermatrix::FilterMatrix& filters, int headPartition)
    {
        return planPartitions (headPartition, filtermatrix::longestFilter (filters));
    }
}

// The members are built in declaration order: plan, then head, then the rings. So the plan is
// complete before the head and the ring sizes use it.
MatrixConvolutionEngine::MatrixConvolutionEngine (const filtermatrix::FilterMatrix& filters, int headPartition, int generationOfSpec)
    : generation (generationOfSpec),
      plan (planFor (filters, headPartition)),
      head (filters, headPartition, plan.levels.front().count),
      // A segment is read up to a whole partition after it ended; an output is computed up
      // to the filter's length ahead.
      inputHistory (numChannels, 3 * plan.longestPartition()),
      computedOutput (numChannels, plan.coveredLength() + headPartition),
      scratch ((size_t) (2 * plan.longestPartition()))
{
    // Level 0 of the plan is the head; every later level gets its own tail level.
    for (size_t l = 1; l < plan.levels.size(); ++l)
        tail.push_back (std::make_unique<ConvolutionTailLevel> (filters, plan.levels[l], headPartition));
}

void MatrixConvolutionEngine::reset() noexcept
{
    head.reset();
    for (auto& level : tail)
        level->reset();
    inputHistory.clear();
    computedOutput.clear();
    time = 0;
}

void MatrixConvolutionEngine::process (const float* const* inputs, int numInputs, float* const* outputs, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        // Chunks end at partition boundaries, so the tail ticks at exact multiples of the head
        // partition. Example: with a 256 partition, 200 samples in and a 128-sample block, the
        // chunks are 56 and then 72 samples.
        const auto count = std::min (numSamples - done, head.samplesToPartitionEnd());
        const auto partitionComplete = head.process (inputs, numInputs, outputs, done, count);
        if (! tail.empty())
            keepHistory (inputs, numInputs, outputs, done, count);

        done += count;
        // Time advances before the ticks, so each tail level sees the end of the partition that
        // just completed.
        time += count;
        if (partitionComplete)
            for (auto& level : tail)
                level->tick (time, inputHistory, computedOutput, scratch.data());
    }
}

/** The inputs go into the history the tail reads; what the tail computed for these
    samples joins the head's output. */
void MatrixConvolutionEngine::keepHistory (const float* const* inputs, int numInputs, float* const* outputs, int offset, int count) noexcept
{
    for (int k = 0; k < numChannels; ++k)
    {
        const auto running = k < numInputs;
        // `time` is still the chunk's start here. Inputs beyond numInputs are passed as null, for
        // channels the engine treats as silent.
        inputHistory.write (k, time, running ? inputs[k] + offset : nullptr, count);
        computedOutput.take (k, time, running ? outputs[k] + offset : nullptr, count);
    }
}
