/*
 * Convolves inputs through a matrix of FIR filters with zero latency by uniform partitioning. Each
 * filter is cut into numPartitions pieces of `partition` taps, and each piece is transformed once
 * at twice that length. Every process call re-transforms the partial current block and multiplies
 * it with piece 0. startBlock sums the later pieces against past blocks' spectra once per block,
 * and finishBlock moves the completed block into the history ring.
 */
#include "ConvolutionHead.h"
#include "BinProducts.h"

ConvolutionHead::ConvolutionHead (const filtermatrix::FilterMatrix& filters, int partitionSize, int count)
    : partition (partitionSize),
      numPartitions (count),
      fftSize (2 * partitionSize),
      fft (2 * partitionSize),
      stride (fft.getStride()),
      spectrumSize (fft.getSpectrumSize()),
      spectra ((size_t) (numChannels * numChannels * count * fft.getSpectrumSize())),
      history ((size_t) (numChannels * count * fft.getSpectrumSize())),
      inputBlocks ((size_t) (numChannels * partitionSize)),
      work ((size_t) (2 * partitionSize)),
      currentSpectra ((size_t) (numChannels * fft.getSpectrumSize())),
      pastSums ((size_t) (numChannels * fft.getSpectrumSize())),
      rowSum ((size_t) fft.getSpectrumSize()),
      overlaps ((size_t) (numChannels * partitionSize))
{
    for (int r = 0; r < numChannels; ++r)
        for (int k = 0; k < numChannels; ++k)
        {
            const auto& filter = filters[(size_t) r][(size_t) k];
            for (int p = 0; p < numPartitions; ++p)
            {
                work.clear();
                const auto start = p * partition;
                // Taps past the filter's end are clamped away. For example, a 300-tap filter with
                // partition 128 gives piece 2 a start of 256 and 44 taps; later pieces stay
                // all-zero spectra.
                const auto taps = juce::jlimit (0, partition, filter.getNumSamples() - start);
                if (taps > 0)
                    std::copy_n (filter.getReadPointer (0) + start, taps, work.data());

                fft.forward (work.data(), spectrum (r, k, p));
            }
        }
}

// Each spectrum is spectrumSize floats in one flat vector: filters are ordered by row, input, then
// piece, and history by input, then ring slot.
float* ConvolutionHead::spectrum (int row, int input, int p) noexcept { return spectra.data() + (size_t) (((row * numChannels + input) * numPartitions + p) * spectrumSize); }
float* ConvolutionHead::historyOf (int input, int slot) noexcept      { return history.data() + (size_t) ((input * numPartitions + slot) * spectrumSize); }
float* ConvolutionHead::currentOf (int input) noexcept                { return currentSpectra.data() + (size_t) (input * spectrumSize); }
float* ConvolutionHead::pastSumOf (int row) noexcept                  { return pastSums.data() + (size_t) (row * spectrumSize); }

void ConvolutionHead::reset() noexcept
{
    history.clear();
    inputBlocks.clear();
    overlaps.clear();
    position = 0;
}

bool ConvolutionHead::process (const float* const* inputs, int numInputs, float* const* outputs, int offset, int count) noexcept
{
    if (position == 0)
        startBlock (numInputs);

    // The current partition so far, transformed: this is what makes the latency zero.
    for (int k = 0; k < numInputs; ++k)
    {
        auto* block = inputBlocks.data() + k * partition;
        std::copy_n (inputs[k] + offset, count, block + position);
        // The whole partition is transformed, zero-padded to fftSize. Samples that have not
        // arrived yet are zero because startBlock cleared the block.
        std::copy_n (block, partition, work.data());
        std::fill (work.data() + partition, work.data() + fftSize, 0.0f);
        fft.forward (work.data(), currentOf (k));
    }

    const auto blockComplete = position + count == partition;

    for (int r = 0; r < numInputs; ++r)
    {
        std::copy_n (pastSumOf (r), spectrumSize, rowSum.data());
        BinProductSum sum (rowSum.data(), stride);
        for (int k = 0; k < numInputs; ++k)
            sum.add (currentOf (k), spectrum (r, k, 0));
        sum.flush();

        fft.inverse (rowSum.data(), work.data());

        auto* overlap = overlaps.data() + r * partition;
        // Only samples position to position + count of the inverse are new output. The overlap
        // adds the tail that the previous complete block left past its partition.
        for (int i = 0; i < count; ++i)
            outputs[r][offset + i] = work.data()[position + i] + overlap[position + i];

        // Only the transform of the complete block holds the full tail, so the overlap is saved
        // just then.
        if (blockComplete)
            std::copy_n (work.data() + partition, partition, overlap);
    }

    position += count;
    if (blockComplete)
        finishBlock();
    return blockComplete;
}

/** The contributions of the earlier partitions to this block, summed once. */
void ConvolutionHead::startBlock (int numInputs) noexcept
{
    inputBlocks.clear();
    pastSums.clear();
    // With one partition there is no earlier piece, and pastSums stays zero.
    if (numPartitions == 1)
        return;

    for (int r = 0; r < numInputs; ++r)
    {
        BinProductSum sum (pastSumOf (r), stride);
        // Piece p pairs with the block p - 1 before the newest. For example, with four partitions,
        // newestSlot 0 and p 3, the slot is (0 - 2 + 4) % 4 = 2.
        for (int k = 0; k < numInputs; ++k)
            for (int p = 1; p < numPartitions; ++p)
                sum.add (historyOf (k, (newestSlot - (p - 1) + numPartitions) % numPartitions), spectrum (r, k, p));
        sum.flush();
    }
}

void ConvolutionHead::finishBlock() noexcept
{
    // Advancing first overwrites the one slot that no piece reaches any more, the oldest block.
    newestSlot = (newestSlot + 1) % numPartitions;
    for (int k = 0; k < numChannels; ++k)
        std::copy_n (currentOf (k), spectrumSize, historyOf (k, newestSlot));

    // Inputs not running this block leave silence, not stale spectra, behind.
    currentSpectra.clear();
    position = 0;
}
