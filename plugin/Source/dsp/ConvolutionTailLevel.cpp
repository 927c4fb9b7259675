/*
 * Convolves one level of the filter matrix's later partitions by overlap-save and spreads each
 * segment's work over the head partitions before it is due. The constructor transforms every
 * filter partition once. Each tick finds its step within the segment and runs that step's slice of
 * numbered units. Units below eight transform one input's latest 2N samples into the delay line's
 * newest slot. The other units add one row's products, four partitions at a time, into that row's
 * sum, and a row's last part inverse-transforms it into the output ring. Call reset before the
 * first tick.
 */
#include "ConvolutionTailLevel.h"
#include "BinProducts.h"

// Example: a level of 1024-sample partitions under a 256-sample head gives 4 ticks per segment; 6
// partitions give 2 parts per row (rounded up), so 8 + 8 x 2 = 24 units.
ConvolutionTailLevel::ConvolutionTailLevel (const filtermatrix::FilterMatrix& filters, PartitionLevel levelToRun, int headPartition)
    : level (levelToRun),
      ticksPerSegment (levelToRun.partitionSize / headPartition),
      partsPerRow ((levelToRun.count + partitionsPerUnit - 1) / partitionsPerUnit),
      numUnits (numChannels + numChannels * partsPerRow),
      fft (2 * levelToRun.partitionSize),
      stride (fft.getStride()),
      spectrumSize (fft.getSpectrumSize()),
      spectra ((size_t) (numChannels * numChannels * levelToRun.count * fft.getSpectrumSize())),
      delayLine ((size_t) (numChannels * levelToRun.count * fft.getSpectrumSize())),
      rowSums ((size_t) (numChannels * fft.getSpectrumSize()))
{
    const auto n = level.partitionSize;
    AlignedFloats work ((size_t) (2 * n));
    for (int r = 0; r < numChannels; ++r)
        for (int k = 0; k < numChannels; ++k)
        {
            const auto& filter = filters[(size_t) r][(size_t) k];
            for (int p = 0; p < level.count; ++p)
            {
                // Overlap-save: the partition in the first half, the second half silent.
                work.clear();
                const auto start = level.firstTap + p * n;
                // A filter that ends before this partition's start gives a negative count, clamped
                // to 0, so the partition stays silent; a filter ending inside it gives the partial
                // length.
                const auto taps = juce::jlimit (0, n, filter.getNumSamples() - start);
                if (taps > 0)
                    std::copy_n (filter.getReadPointer (0) + start, taps, work.data());
                fft.forward (work.data(), spectrum (r, k, p));
            }
        }
}

float* ConvolutionTailLevel::spectrum (int row, int input, int p) noexcept { return spectra.data() + (size_t) (((row * numChannels + input) * level.count + p) * spectrumSize); }
float* ConvolutionTailLevel::delayLineOf (int input, int slot) noexcept    { return delayLine.data() + (size_t) ((input * level.count + slot) * spectrumSize); }
float* ConvolutionTailLevel::rowSumOf (int row) noexcept                   { return rowSums.data() + (size_t) (row * spectrumSize); }

void ConvolutionTailLevel::reset() noexcept
{
    // As if a silent segment had just ended at time zero: the units still due for it sum
    // silence.
    delayLine.clear();
    rowSums.clear();
    newestSlot = 0;
    segmentEnd = 0;
}

void ConvolutionTailLevel::tick (std::int64_t time, const SampleRing& inputs, SampleRing& outputs, float* scratch) noexcept
{
    // The divisor is the head partition, so this is the tick index within the segment. Example: N
    // 1024, head 256, time 1536 gives 1536 / 256 = 6, and 6 % 4 = 2.
    const auto step = (int) ((time / (level.partitionSize / ticksPerSegment)) % ticksPerSegment);
    if (step == 0)
    {
        segmentEnd = time;
        // Step 0 opens a new segment: the slot after the newest is the oldest, and it is
        // overwritten by this segment's transforms.
        newestSlot = (newestSlot + 1) % level.count;
    }

    // Units are split evenly across the ticks. With 24 units over 4 ticks, step 2 runs units 12 to
    // 17. The forward transforms are units 0-7, so they always run before any products that read
    // them.
    const auto firstUnit = numUnits * step / ticksPerSegment;
    const auto endUnit = numUnits * (step + 1) / ticksPerSegment;
    for (auto unit = firstUnit; unit < endUnit; ++unit)
        runUnit (unit, inputs, outputs, scratch);
}

void ConvolutionTailLevel::runUnit (int unit, const SampleRing& inputs, SampleRing& outputs, float* scratch) noexcept
{
    if (unit < numChannels)
    {
        // The segment just ended with the one before it: 2N samples, of which the
        // products keep the last N outputs.
        const auto n = level.partitionSize;
        // The 2N samples end at segmentEnd, so `inputs` must still hold the segment before the one
        // that just ended.
        inputs.read (unit, segmentEnd - 2 * n, scratch, 2 * n);
        fft.forward (scratch, delayLineOf (unit, newestSlot));
        return;
    }

    // Example: with 2 parts per row, unit 13 gives row (13 - 8) / 2 = 2 and part 1, that row's
    // last part.
    const auto row = (unit - numChannels) / partsPerRow;
    const auto part = (unit - numChannels) % partsPerRow;
    addRowProducts (row, part);
    if (part == partsPerRow - 1)
        emitRow (row, outputs, scratch);
}

void ConvolutionTailLevel::addRowProducts (int row, int part) noexcept
{
    auto* sum = rowSumOf (row);
    // The first part restarts the sum; the parts that follow add to it.
    if (part == 0)
        std::fill_n (sum, spectrumSize, 0.0f);

    BinProductSum products (sum, stride);
    const auto last = std::min (level.count, (part + 1) * partitionsPerUnit);
    for (int k = 0; k < numChannels; ++k)
        for (auto p = part * partitionsPerUnit; p < last; ++p)
            products.add (delayLineOf (k, (newestSlot - p + level.count) % level.count), spectrum (row, k, p));
    products.flush();
}

void ConvolutionTailLevel::emitRow (int row, SampleRing& outputs, float* scratch) noexcept
{
    // Segment j ends at t: its partitions' contributions fall on [t - N + firstTap,
    // t + firstTap), at least N samples after t.
    const auto n = level.partitionSize;
    fft.inverse (rowSumOf (row), scratch);
    // Overlap-save keeps only the second half of the inverse transform. The first half is
    // wrapped-around convolution and is discarded.
    outputs.add (row, segmentEnd - n + level.firstTap, scratch + n, n);
}
