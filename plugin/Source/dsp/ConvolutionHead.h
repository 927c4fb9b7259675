#pragma once

#include "FilterMatrix.h"
#include "RealFft.h"

/** The start of a filter matrix, convolved with no latency: uniform partitions as long as
    the blocks the host sends, overlap-add in the frequency domain. Each block takes one
    forward transform per input and one inverse transform per output, because the eight
    input spectra serve all eight rows and each row's sum is formed before its single
    inverse transform. A block shorter than the partition transforms the partition so far
    anew on every call: the output is never late.

    Threading: made off the audio thread; everything else is the audio thread's, wait-free
    and allocation-free. */
class ConvolutionHead
{
public:
    static constexpr int numChannels = filtermatrix::numChannels;

    /** Taps [0, count * partition) of `filters`. */
    ConvolutionHead (const filtermatrix::FilterMatrix& filters, int partition, int count);

    void reset() noexcept;

    /** Convolves `numSamples` samples from `offset` on, at most up to the end of the
        current partition, into `outputs` (overwritten); returns true when the partition is
        complete. */
    bool process (const float* const* inputs, int numInputs, float* const* outputs, int offset, int numSamples) noexcept;

    /** Samples still missing from the current partition. */
    int samplesToPartitionEnd() const noexcept { return partition - position; }

private:
    float* spectrum (int row, int input, int p) noexcept;
    float* historyOf (int input, int slot) noexcept;
    float* currentOf (int input) noexcept;
    float* pastSumOf (int row) noexcept;

    void startBlock (int numInputs) noexcept;
    void finishBlock() noexcept;

    const int partition, numPartitions, fftSize;
    RealFft fft;
    const int stride, spectrumSize;

    AlignedFloats spectra;        // [row][input][partition] complex bins, planar
    AlignedFloats history;        // [input][slot]: spectra of the last complete partitions
    AlignedFloats inputBlocks;    // [input]: the current partition's samples
    AlignedFloats work;           // one FFT's worth of samples
    AlignedFloats currentSpectra; // [input]: the current partition so far
    AlignedFloats pastSums;       // [row]: earlier partitions' contributions to this block
    AlignedFloats rowSum;         // one row's spectrum, planar
    AlignedFloats overlaps;       // [row]: the previous block's tail
    int position = 0, newestSlot = 0;
};
