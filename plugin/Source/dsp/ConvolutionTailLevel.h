#pragma once

#include "FilterMatrix.h"
#include "PartitionPlan.h"
#include "RealFft.h"
#include "SampleRing.h"

#include <cstdint>

/** One level of a filter matrix's later partitions, convolved by overlap-save in the
    frequency domain with a delay line of input spectra shared by the eight rows.

    A level of partition N starts at tap 2N or later, so each input segment of N samples
    has N samples of time before its first output is due. Its work (eight forward
    transforms, then for each row its products and one inverse transform) is cut into
    units and spread evenly over the head partitions of that time: no block carries a
    level's whole work. Results go into the output ring at the times they are due.

    Threading: made off the audio thread; everything else is the audio thread's, wait-free
    and allocation-free. */
class ConvolutionTailLevel
{
public:
    static constexpr int numChannels = filtermatrix::numChannels;

    ConvolutionTailLevel (const filtermatrix::FilterMatrix& filters, PartitionLevel level, int headPartition);

    void reset() noexcept;

    /** Does this head partition's share of the work. `time` is the number of samples
        since the reset, a multiple of the head partition; `inputs` holds every input up
        to it; `scratch` takes twice this level's partition. */
    void tick (std::int64_t time, const SampleRing& inputs, SampleRing& outputs, float* scratch) noexcept;

private:
    float* spectrum (int row, int input, int p) noexcept;
    float* delayLineOf (int input, int slot) noexcept;
    float* rowSumOf (int row) noexcept;

    void transformInput (int input, float* scratch) noexcept;
    void addRowProducts (int row, int part) noexcept;
    void emitRow (int row, SampleRing& outputs, float* scratch) noexcept;
    void runUnit (int unit, const SampleRing& inputs, SampleRing& outputs, float* scratch) noexcept;

    static constexpr int partitionsPerUnit = 4;

    const PartitionLevel level;
    const int ticksPerSegment;   // head partitions per input segment
    const int partsPerRow;       // units that form one row's products
    const int numUnits;          // eight forward transforms, then every row's parts
    RealFft fft;
    const int stride, spectrumSize;

    AlignedFloats spectra;   // [row][input][partition] complex bins, planar
    AlignedFloats delayLine; // [input][slot]: spectra of the latest segments
    AlignedFloats rowSums;   // [row]: products summed so far
    int newestSlot = 0;
    std::int64_t segmentEnd = 0;
};
