/*
 * Runs an 8 x 8 FIR matrix convolution for the audio thread while engines are built on a
 * background Loader thread. Filter sets pass from load() through the atomic pendingFilterSet to
 * the Loader. The Loader keeps the latest set in lastFilterSet under a mutex, builds a
 * MatrixConvolutionEngine at the current rate, partition and generation, and hands it over through
 * readyEngine. process() takes that engine, warms it up and cross-fades to it, then passes the old
 * one back through retiredEngines for the Loader to delete. prepare() rebuilds synchronously and
 * must not overlap process().
 */
#include "MatrixConvolver.h"

namespace
{
    constexpr float crossfadeSeconds = 0.05f;

    juce::AudioBuffer<float> resampled (const juce::AudioBuffer<float>& filter, double fromRateHz, double toRateHz)
    {
        if (fromRateHz == toRateHz || filter.getNumSamples() == 0)
            return filter;

        // As JUCE's convolution does: resample, then scale so that the gain stays.
        const auto ratio = fromRateHz / toRateHz;
        // The filter is copied because the memory source reads the buffer in place (its copy flag
        // is false) and needs a non-const buffer.
        auto copy = filter;
        juce::MemoryAudioSource source (copy, false);
        juce::ResamplingAudioSource resampler (&source, false, 1);
        // The length scales inversely with the ratio and is at least one sample. For example, 1000
        // taps at 44100 Hz resampled to 48000 Hz give a ratio of 0.91875 and 1088 taps.
        const auto length = juce::roundToInt (juce::jmax (1.0, filter.getNumSamples() / ratio));
        resampler.setResamplingRatio (ratio);
        resampler.prepareToPlay (length, fromRateHz);

        juce::AudioBuffer<float> result (1, length);
        resampler.getNextAudioBlock ({ &result, 0, length });
        // The gain equals the ratio. For example, going from 48000 to 96000 Hz doubles the taps
        // and halves each one, so the sum of the taps, and with it the low-frequency gain, stays
        // about the same.
        result.applyGain ((float) (fromRateHz / toRateHz));
        return result;
    }
}

//==============================================================================
struct MatrixConvolver::FilterSet
{
    FilterMatrix filters;
    double sampleRateHz;
};

//==============================================================================
class MatrixConvolver::Loader : public juce::Thread
{
public:
    explicit Loader (MatrixConvolver& ownerToServe) : juce::Thread ("Corvane filter loader"), owner (ownerToServe) {}

    void run() override
    {
        while (! threadShouldExit())
        {
            // Returns early when notify() is called by load, lookForWorkNow or the destructor.
            // Otherwise the Loader looks for work every 50 ms.
            wait (50);

            // Raised before looking, so that a set taken from the queue is never unseen.
            owner.loaderBusy.store (true);

            if (owner.backgroundWork)
                owner.backgroundWork();

            // The exchange takes ownership of the queued set, so each set is taken once. If load()
            // queues another meanwhile, it is picked up on the next pass.
            if (auto* raw = owner.pendingFilterSet.exchange (nullptr))
            {
                std::shared_ptr<const FilterSet> set (raw);
                {
                    const std::lock_guard<std::mutex> lock (owner.filterSetMutex);
                    // Kept as the last set so that prepare() and later partition changes can
                    // rebuild from it without a new load.
                    owner.lastFilterSet = set;
                }
                publish (*set);
            }
            else if (owner.rebuildRequested.exchange (false))
            {
                std::shared_ptr<const FilterSet> set;
                {
                    const std::lock_guard<std::mutex> lock (owner.filterSetMutex);
                    set = owner.lastFilterSet;
                }
                publish (*set);
            }

            // Lowered only after any engine is in readyEngine, so isSettled cannot see both the
            // flag and the hand-over empty while work is still on its way.
            owner.loaderBusy.store (false);

            // Engines are deleted here, on the Loader thread, so that the audio thread never frees
            // memory.
            for (auto& slot : owner.retiredEngines)
                delete slot.exchange (nullptr);
        }
    }

private:
    void publish (const FilterSet& set)
    {
        // Until prepare() runs, partitionSize is 0 and there is nothing to build for.
        if (owner.partitionSize.load() == 0)
            return; // not prepared yet: prepare builds from the last set itself

        auto engine = owner.build (set);
        // An engine the audio thread has not taken yet is replaced and deleted, so only the newest
        // one is ever picked up.
        delete owner.readyEngine.exchange (engine.release());
    }

    MatrixConvolver& owner;
};

//==============================================================================
MatrixConvolver::MatrixConvolver (std::function<void()> work)
    : backgroundWork (std::move (work))
{
    // Until filters arrive, every path passes its input through.
    auto identity = std::make_shared<FilterSet>();
    identity->sampleRateHz = sampleRate.load();
    for (auto& row : identity->filters)
        for (auto& filter : row)
        {
            filter.setSize (1, 1);
            filter.setSample (0, 0, 1.0f);
        }
    lastFilterSet = identity;

    // Started last, once lastFilterSet exists, because run() and publish() read the owner's
    // members.
    loader = std::make_unique<Loader> (*this);
    loader->startThread();
}

MatrixConvolver::~MatrixConvolver()
{
    loader->signalThreadShouldExit();
    // Wakes the thread from its 50 ms wait so that it sees the exit request at once.
    loader->notify();
    loader->stopThread (2000);

    // After the thread has stopped, nothing else touches the hand-over slots, so whatever they
    // still hold is freed here.
    delete pendingFilterSet.exchange (nullptr);
    delete readyEngine.exchange (nullptr);
    for (auto& slot : retiredEngines)
        delete slot.exchange (nullptr);
    delete waitingToRetire;
}

std::unique_ptr<MatrixConvolutionEngine> MatrixConvolver::build (const FilterSet& set)
{
    // The generation is read before building, and the engine carries it. If prepare() bumps the
    // generation meanwhile, process() sees the mismatch and discards the engine.
    const auto spec = generation.load();
    const auto rate = sampleRate.load();

    FilterMatrix atProcessingRate;
    for (int r = 0; r < numChannels; ++r)
        for (int k = 0; k < numChannels; ++k)
            atProcessingRate[(size_t) r][(size_t) k] = resampled (set.filters[(size_t) r][(size_t) k], set.sampleRateHz, rate);

    return std::make_unique<MatrixConvolutionEngine> (atProcessingRate, partitionSize.load(), spec);
}

void MatrixConvolver::prepare (double sampleRateHz, int maximumBlockSize)
{
    sampleRate.store (sampleRateHz);
    // Rounded up to a power of two and at least 32. For example, a maximum block of 480 gives 512,
    // and 16 gives 32.
    largestPartition = juce::nextPowerOfTwo (juce::jmax (smallestPartition, maximumBlockSize));
    // Starts at the largest partition. followTheBlocksSent may lower it later.
    partitionSize.store (largestPartition);
    // Marks any engine built for the old rate or block size as stale.
    ++generation;

    // For example, 0.05 s at 48000 Hz gives 2400 samples.
    fadeLength = juce::jmax (1, juce::roundToInt (crossfadeSeconds * sampleRateHz));
    // Each buffer holds eight channels of up to largestPartition samples. This is enough because
    // process() is given at most the prepared block size.
    for (auto& buffer : fadeBuffers)
        buffer.setSize (numChannels, largestPartition);
    blocksObserved = 0;
    largestBlockObserved = 0;
    warmUpRemaining = 0;

    std::shared_ptr<const FilterSet> set;
    {
        const std::lock_guard<std::mutex> lock (filterSetMutex);
        set = lastFilterSet;
    }
    // Built on the calling thread, so the first blocks after prepare() already use the current
    // filters.
    current = build (*set);
    partitionInUse.store (current->getPartition());
    fadingOut.reset();
    crossFading.store (false);
    // Any engine built for the previous settings is dropped.
    delete readyEngine.exchange (nullptr);
}

void MatrixConvolver::reset()
{
    for (auto* engine : { current.get(), fadingOut.get() })
        if (engine != nullptr)
            engine->reset();
}

void MatrixConvolver::load (FilterMatrix&& filters, double filterSampleRateHz)
{
    // A set the Loader has not taken yet is replaced and deleted, so only the latest matrix is
    // ever built.
    delete pendingFilterSet.exchange (new FilterSet { std::move (filters), filterSampleRateHz });
    loader->notify();
}

void MatrixConvolver::lookForWorkNow()
{
    loader->notify();
}

bool MatrixConvolver::isSettled() const noexcept
{
    return pendingFilterSet.load() == nullptr && ! loaderBusy.load() && readyEngine.load() == nullptr
        && ! rebuildRequested.load() && ! crossFading.load();
}

void MatrixConvolver::retire (MatrixConvolutionEngine* engine) noexcept
{
    for (auto& slot : retiredEngines)
    {
        MatrixConvolutionEngine* empty = nullptr;
        // Takes the first empty slot atomically. The Loader empties the slots concurrently.
        if (slot.compare_exchange_strong (empty, engine))
            return;
    }

    // Every slot taken (the loader is behind): hold it and try again next block.
    jassert (waitingToRetire == nullptr);
    waitingToRetire = engine;
}

void MatrixConvolver::followTheBlocksSent (int numSamples) noexcept
{
    // The partition follows the blocks the host really sends, not the largest it
    // announced: a host that prepares for 8192 and sends 64 would otherwise pay for a
    // partition of 8192 on every block.
    largestBlockObserved = juce::jmax (largestBlockObserved, numSamples);
    // The host's blocks are judged once every 256 blocks, using the largest block seen in that
    // span.
    if (++blocksObserved < blocksPerLook)
        return;

    // For example, blocks of 100 samples give 128, blocks of 10 give 32, and blocks of 8192 after
    // a prepare for 512 are clamped to 512.
    const auto fitting = juce::jlimit (smallestPartition, largestPartition, (int) juce::nextPowerOfTwo (largestBlockObserved));
    blocksObserved = 0;
    largestBlockObserved = 0;

    // A new size is requested only when no cross-fade, hand-over, rebuild or load is in progress,
    // so at most one rebuild is pending.
    if (fitting != current->getPartition() && fadingOut == nullptr && readyEngine.load() == nullptr
        && ! rebuildRequested.load() && ! loaderBusy.load())
    {
        // Stored before the flag is raised, so the Loader builds at the new size.
        partitionSize.store (fitting);
        rebuildRequested.store (true);
    }
}

void MatrixConvolver::process (const float* const* inputs, int numInputs, float* const* outputs, int numSamples) noexcept
{
    numInputs = juce::jlimit (0, numChannels, numInputs);

    // Retries an engine held back because every retire slot was full.
    if (waitingToRetire != nullptr)
    {
        auto* engine = std::exchange (waitingToRetire, nullptr);
        retire (engine);
    }

    if (readyEngine.load() != nullptr)
    {
        // Raised before the engine leaves the hand-over, so that isSettled never sees
        // the engine in neither place.
        crossFading.store (true);
        auto* arrived = readyEngine.exchange (nullptr); // only this thread empties it

        if (arrived->generation != generation.load())
        {
            // Made for an earlier block size or rate: have it made again (the loader looks
            // every 50 ms; waking it would take a lock here).
            retire (arrived);
            rebuildRequested.store (true);
            // The flag stays raised only if an earlier cross-fade is still running.
            crossFading.store (fadingOut != nullptr);
        }
        else
        {
            // If a fade is already running, its oldest engine is dropped at once. The outgoing
            // current engine then fades out in its place.
            if (fadingOut != nullptr)
                retire (fadingOut.release());
            fadingOut = std::move (current);
            current.reset (arrived);
            partitionInUse.store (current->getPartition());
            fadeSamplesDone = 0;

            // The newcomer hears the input for a whole filter length before it is heard:
            // its output is then exact, and the fade goes between two exact signals.
            warmUpRemaining = current->getLength();
        }
    }

    // current is null until prepare() has run.
    if (current == nullptr || numSamples <= 0)
        return;

    followTheBlocksSent (numSamples);

    if (fadingOut == nullptr)
    {
        current->process (inputs, numInputs, outputs, numSamples);
        return;
    }

    auto* const* older = fadeBuffers[0].getArrayOfWritePointers();
    auto* const* newer = fadeBuffers[1].getArrayOfWritePointers();
    // Both engines hear the same input, each into its own scratch buffer.
    fadingOut->process (inputs, numInputs, older, numSamples);
    current->process (inputs, numInputs, newer, numSamples);

    // Samples still warming up count toward neither the fade nor its progress.
    const auto warming = juce::jmin (warmUpRemaining, numSamples);
    warmUpRemaining -= warming;
    for (int r = 0; r < numInputs; ++r)
        for (int i = 0; i < numSamples; ++i)
        {
            // The gain is 0 while warming, then rises linearly. For example, with fadeLength 2400,
            // no warm-up and 0 samples done, i = 0 gives 0 and i = 511 gives about 0.213.
            const auto g = i < warming ? 0.0f : juce::jmin (1.0f, (float) (fadeSamplesDone + i - warming) / (float) fadeLength);
            outputs[r][i] = older[r][i] * (1.0f - g) + newer[r][i] * g;
        }

    fadeSamplesDone += numSamples - warming;
    // Once the fade has run its full length, the old engine is retired and the new one plays
    // alone.
    if (fadeSamplesDone >= fadeLength)
    {
        retire (fadingOut.release());
        crossFading.store (false);
    }
}
