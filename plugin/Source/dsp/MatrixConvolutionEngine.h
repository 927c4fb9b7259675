#pragma once

#include "ConvolutionHead.h"
#include "ConvolutionTailLevel.h"
#include "PartitionPlan.h"
#include "SampleRing.h"

#include <memory>
#include <vector>

/** One filter matrix made ready to run for one block size: the head convolves the start
    of every filter in the block that brings the input, the tail levels (partitions that
    grow along the filter, see PartitionPlan) the rest, their work spread over the blocks
    before it is due. Adds no latency.

    Threading: made off the audio thread (it plans FFTs and allocates); reset and process
    are the audio thread's, wait-free and allocation-free. */
class MatrixConvolutionEngine
{
public:
    static constexpr int numChannels = filtermatrix::numChannels;

    /** `headPartition` is a power of two: the blocks the host sends, rounded up. */
    MatrixConvolutionEngine (const filtermatrix::FilterMatrix& filters, int headPartition, int generationOfSpec);

    void reset() noexcept;

    /** Convolves inputs 0..numInputs-1 into rows 0..numInputs-1 of `outputs` (overwritten);
        the inputs beyond count as silent. */
    void process (const float* const* inputs, int numInputs, float* const* outputs, int numSamples) noexcept;

    int getPartition() const noexcept { return plan.levels.front().partitionSize; }

    /** How many samples of input the engine must have seen before its output is whole. */
    int getLength() const noexcept { return plan.coveredLength(); }

    const PartitionPlan& getPlan() const noexcept { return plan; }

    const int generation;

private:
    void keepHistory (const float* const* inputs, int numInputs, float* const* outputs, int offset, int count) noexcept;

    const PartitionPlan plan;
    ConvolutionHead head;
    std::vector<std::unique_ptr<ConvolutionTailLevel>> tail;
    SampleRing inputHistory, computedOutput;
    AlignedFloats scratch;
    std::int64_t time = 0;
};
