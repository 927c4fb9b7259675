#pragma once

#include "MatrixConvolutionEngine.h"

#include <array>
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>

/** Convolves up to eight inputs with an 8 x 8 matrix of FIR filters into eight outputs:
    output r = sum over inputs k of input k convolved with filter [r][k].

    Partitioned in the frequency domain (MatrixConvolutionEngine): the start of the
    filters in partitions as long as the blocks the host sends, convolved in the block
    that brings the input, so no latency is added; the rest in partitions that grow along
    the filters, their work spread over the blocks before it is due. The head partition
    follows the blocks the host really sends (at first the prepared block; every 256
    blocks the engine is rebuilt on the loader thread if the blocks sent call for another
    size), not the largest it announced.

    Filters are handed over with load() and prepared (resampled to the processing rate,
    partitioned, transformed) on the convolver's one background thread; the audio thread
    lets a new engine hear the input for a filter length, then cross-fades to it over
    50 ms. Before any load every path passes its input through unchanged. The owner may
    give that thread more work of the same kind (reading filter files): it runs before
    each look for new filters, at least every 50 ms.

    Threading: process and reset belong to the audio thread and never lock, wait or
    allocate. load allocates and wakes the loader (an instant inside the loader's wake-up
    lock): call it from any thread but the audio thread. prepare must not run
    concurrently with process.
*/
class MatrixConvolver
{
public:
    static constexpr int numChannels = filtermatrix::numChannels;
    using FilterMatrix = filtermatrix::FilterMatrix;

    /** `backgroundWork`, if given, runs on the loader thread before each look for new
        filters; it may call load(). */
    explicit MatrixConvolver (std::function<void()> backgroundWork = {});
    ~MatrixConvolver();

    /** Sets the processing rate and the largest block; rebuilds the filters for them. */
    void prepare (double sampleRateHz, int maximumBlockSize);

    /** Clears the history of every path. */
    void reset();

    /** Queues a new filter matrix recorded at `filterSampleRateHz`. */
    void load (FilterMatrix&& filters, double filterSampleRateHz);

    /** Has the loader look for work at once rather than at its next regular look (up to
        50 ms on): for a request raised while preparing. Not on the audio thread. */
    void lookForWorkNow();

    /** True once everything loaded so far is in force and no cross-fade is running.
        Any thread, wait-free (offline rendering waits for this before the audio that
        counts). */
    bool isSettled() const noexcept;

    /** The partition of the engine playing now (it follows the blocks the host sends).
        Any thread, wait-free. */
    int getPartitionInUse() const noexcept { return partitionInUse.load(); }

    /** Convolves `numSamples` (at most the prepared block size) of inputs 0..numInputs-1
        into rows 0..numInputs-1 of `outputs` (overwritten). */
    void process (const float* const* inputs, int numInputs, float* const* outputs, int numSamples) noexcept;

private:
    struct FilterSet;
    class Loader;

    void retire (MatrixConvolutionEngine*) noexcept;
    void followTheBlocksSent (int numSamples) noexcept;
    std::unique_ptr<MatrixConvolutionEngine> build (const FilterSet&);

    static constexpr int smallestPartition = 32, blocksPerLook = 256;

    // The filters last loaded, kept to rebuild engines when the processing spec changes.
    // Guarded by filterSetMutex, which the audio thread never takes.
    std::mutex filterSetMutex;
    std::shared_ptr<const FilterSet> lastFilterSet;

    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> partitionSize { 0 };
    std::atomic<int> generation { 0 };

    // Hand-overs between the loader thread and the audio thread.
    std::atomic<FilterSet*> pendingFilterSet { nullptr };
    std::atomic<bool> rebuildRequested { false };
    std::atomic<bool> loaderBusy { false };
    std::atomic<MatrixConvolutionEngine*> readyEngine { nullptr };
    std::array<std::atomic<MatrixConvolutionEngine*>, 8> retiredEngines {};
    std::atomic<bool> crossFading { false }; // written on the audio thread, read anywhere
    std::atomic<int> partitionInUse { 0 };   // written on the audio thread, read anywhere

    // Audio thread only.
    std::unique_ptr<MatrixConvolutionEngine> current, fadingOut;
    MatrixConvolutionEngine* waitingToRetire = nullptr;
    int fadeSamplesDone = 0, fadeLength = 2400, warmUpRemaining = 0;
    int largestPartition = smallestPartition, blocksObserved = 0, largestBlockObserved = 0;
    std::array<juce::AudioBuffer<float>, 2> fadeBuffers;

    const std::function<void()> backgroundWork;
    std::unique_ptr<Loader> loader;
};
