#pragma once

#include "AudioFileOpener.h"
#include "FilterSetTable.h"
#include "MatrixConvolver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

/** Where the compensation filters stand: the set last asked for is being read or
    faded in, is in force, or could not be used (the set before it stays in force). */
enum class FilterLoadState
{
    loading,
    inForce,
    failed
};

/** The 8 x 8 matrix of FIR filters that turns the eight capsules into second-order
    ambisonics: output row r is the sum over capsules k of capsule k convolved with filter
    [r][k]. Rows 0-5 are ACN 0-5, rows 6 and 7 are ACN 7 and 8; R (ACN 6) is never made.

    The set is a built-in one for the host's rate or the user's file (see FilterSetReader
    for what makes a set usable). Asking for a set
    only raises a request; the convolver's loader thread reads, checks and prepares it and
    the convolver fades it in. The last request always wins: a request raised while
    another set is loading is served after it.

    Threading: reset and process belong to the audio thread, prepare to the thread that
    prepares the plug-in (it allocates and wakes the loader); the requests are wait-free and may be made from any
    thread. setUserFilePath, getLoadProblem and hasLoadedUserFile take a lock that the
    audio thread never takes. The request is a generation counter (raised by any thread,
    served by the loader), so a newer request is never cleared by an older load finishing.
*/
class CompensationFilterBank
{
public:
    static constexpr int numRows = 8;
    static constexpr int numCapsules = 8;

    /** `onLoadFinished` runs on the loader thread after every request it served, loaded
        or not. */
    explicit CompensationFilterBank (std::function<void()> onLoadFinished = {});

    /** Sizes the work buffers and prepares the convolver; asks for the set again when the
        rate changed or the last set could not be used. */
    void prepare (double sampleRateHz, int maximumBlockSize);

    /** Clears every path's history. */
    void reset();

    /** Asks for built-in set `filterIndex` (0 "Type 1" ... 3 "Type 2 LN"). Wait-free. */
    void requestBuiltInSet (int filterIndex) noexcept;

    /** Asks for the user's file. Wait-free. */
    void requestUserFile() noexcept;

    /** Names the user's filter file (an absolute path) and asks for the set again. Not on
        the audio thread. */
    void setUserFilePath (const juce::String& absolutePath);

    /** Where the set last asked for stands. Wait-free. */
    FilterLoadState getLoadState() const noexcept;

    /** Why the set last asked for could not be used; empty when it could. Not on the
        audio thread. */
    juce::String getLoadProblem() const;

    /** True when the set last asked for is the user's file and it loaded (it may still
        be fading in). Not on the audio thread. */
    bool hasLoadedUserFile() const;

    /** Convolves capsule k (buffer channel channelMap[k]) through the filters of the
        first `numInputs` rows and capsules and writes the sums into `ambisonic` (9
        channels, ACN, at least as long as `capsules`; channels without a row are
        cleared). Blocks longer than prepared are taken in prepared-size pieces. */
    void process (const juce::AudioBuffer<float>& capsules,
                  const std::array<int, numCapsules>& channelMap,
                  int numInputs,
                  juce::AudioBuffer<float>& ambisonic);

    /** The ACN channel that row `row` produces. */
    static constexpr int acnOfRow (int row) { return FilterSetTable::acnOfRow (row); }

private:
    /** Asks for the set last chosen once more. Wait-free. */
    void askAgain() noexcept;

    /** Loader thread: serves the newest request, if there is one it has not served. */
    void loadCompensationFilterMat();

    const std::function<void()> onLoadFinished;

    // Raised by any thread, served by the loader thread. The source: a built-in set's
    // index, userFileSource or noSource.
    static constexpr int noSource = -1, userFileSource = FilterSetTable::numFilterTypes;
    std::atomic<int> requestedSource { noSource };
    std::atomic<unsigned int> requestedGeneration { 0 };
    std::atomic<unsigned int> servedGeneration { 0 };
    std::atomic<int> hostRateHz { 0 };
    std::atomic<bool> lastLoadFailed { false };

    // The user's file and the outcome of the last load, for the message and loader threads.
    mutable std::mutex loaderStateMutex;
    juce::String userFilePath;
    juce::String loadProblem;
    bool userFileLoaded = false;

    AudioFileOpener files; // loader thread only
    int preparedBlockSize = 0;        // audio thread only

    // Last, so that its loader thread stops before anything it uses goes.
    MatrixConvolver convolver;
};
