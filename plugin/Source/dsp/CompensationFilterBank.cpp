#include "CompensationFilterBank.h"
#include "FilterSetReader.h"

CompensationFilterBank::CompensationFilterBank (std::function<void()> finished)
    : onLoadFinished (std::move (finished)),
      convolver ([this] { loadCompensationFilterMat(); })
{
}

void CompensationFilterBank::prepare (double sampleRateHz, int maximumBlockSize)
{
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    convolver.prepare (sampleRateHz, preparedBlockSize);

    // The built-in sets differ by rate; a set that failed may load now (a file restored,
    // a rate that has a built-in set).
    const auto rateHz = (int) sampleRateHz;
    if (hostRateHz.exchange (rateHz) != rateHz || lastLoadFailed.load())
        askAgain();

    // Whatever was asked for before or while preparing is served now: the first blocks
    // then play the filters asked for, and an offline render does not wait a loader's
    // turn before it starts.
    convolver.lookForWorkNow();
}

void CompensationFilterBank::reset()
{
    convolver.reset();
}

void CompensationFilterBank::requestBuiltInSet (int filterIndex) noexcept
{
    requestedSource.store (filterIndex);
    askAgain();
}

void CompensationFilterBank::requestUserFile() noexcept
{
    requestedSource.store (userFileSource);
    askAgain();
}

void CompensationFilterBank::askAgain() noexcept
{
    // Only the generation: rewriting the choice here could undo a newer choice that
    // another thread stored in between.
    requestedGeneration.fetch_add (1, std::memory_order_release);
}

void CompensationFilterBank::setUserFilePath (const juce::String& absolutePath)
{
    {
        const std::lock_guard<std::mutex> lock (loaderStateMutex);
        userFilePath = absolutePath;
    }
    askAgain();
}

FilterLoadState CompensationFilterBank::getLoadState() const noexcept
{
    if (servedGeneration.load (std::memory_order_acquire) != requestedGeneration.load (std::memory_order_acquire))
        return FilterLoadState::loading;
    if (lastLoadFailed.load())
        return FilterLoadState::failed;
    return convolver.isSettled() ? FilterLoadState::inForce : FilterLoadState::loading;
}

juce::String CompensationFilterBank::getLoadProblem() const
{
    const std::lock_guard<std::mutex> lock (loaderStateMutex);
    return loadProblem;
}

bool CompensationFilterBank::hasLoadedUserFile() const
{
    if (servedGeneration.load (std::memory_order_acquire) != requestedGeneration.load (std::memory_order_acquire)
        || lastLoadFailed.load())
        return false;

    const std::lock_guard<std::mutex> lock (loaderStateMutex);
    return userFileLoaded;
}

void CompensationFilterBank::loadCompensationFilterMat()
{
    const auto generation = requestedGeneration.load (std::memory_order_acquire);
    if (generation == servedGeneration.load())
        return;

    const auto source = requestedSource.load();
    const auto userFile = source == userFileSource;

    FilterSetReadResult result;
    if (userFile)
    {
        juce::String path;
        {
            const std::lock_guard<std::mutex> lock (loaderStateMutex);
            path = userFilePath;
        }
        if (juce::File::isAbsolutePath (path))
            result = FilterSetReader::readFile (juce::File (path), files);
        else
            result.problem = "no filter file has been chosen";
    }
    else if (source != noSource)
    {
        result = FilterSetReader::readBuiltInSet (source, hostRateHz.load());
    }

    if (result.filters.has_value())
        convolver.load (std::move (*result.filters), result.sampleRateHz);

    {
        const std::lock_guard<std::mutex> lock (loaderStateMutex);
        loadProblem = result.problem;
        if (result.filters.has_value())
            userFileLoaded = userFile;
    }
    lastLoadFailed.store (result.problem.isNotEmpty());
    servedGeneration.store (generation, std::memory_order_release);

    if (onLoadFinished)
        onLoadFinished();
}

void CompensationFilterBank::process (const juce::AudioBuffer<float>& capsules,
                                      const std::array<int, numCapsules>& channelMap,
                                      int numInputs,
                                      juce::AudioBuffer<float>& ambisonic)
{
    const auto numSamples = capsules.getNumSamples();
    numInputs = juce::jlimit (0, numCapsules, numInputs);
    ambisonic.clear();

    if (preparedBlockSize == 0)
        return; // not prepared

    // A host may hand over more than it announced: take it in prepared-size pieces.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);

        std::array<const float*, numCapsules> inputs {};
        std::array<float*, numRows> rows {};
        for (int k = 0; k < numInputs; ++k)
        {
            inputs[(size_t) k] = capsules.getReadPointer (channelMap[(size_t) k], start);
            rows[(size_t) k] = ambisonic.getWritePointer (acnOfRow (k), start);
        }

        convolver.process (inputs.data(), numInputs, rows.data(), length);
    }
}
