#pragma once

#include "FilterSetTable.h"
#include "MatrixConvolver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>

/** The 8 x 8 matrix of FIR filters that turns the eight capsules into second-order
    ambisonics: output row r is the sum over capsules k of capsule k convolved with filter
    [r][k]. Rows 0-5 are ACN 0-5, rows 6 and 7 are ACN 7 and 8; R (ACN 6) is never made.

    A filter set is one audio file of 64 equally long channels, channel r + 8k holding
    filter [r][k], at any sample rate (the convolver resamples it).

    Threading: prepare, process, reset and the loads belong to the audio thread (a load
    reads a file and allocates, and only happens when the set changes); the convolver
    prepares a loaded set on its background thread and cross-fades to it.
*/
class CompensationFilterBank
{
public:
    static constexpr int numRows = 8;
    static constexpr int numCapsules = 8;

    CompensationFilterBank();

    /** Sizes the work buffers and prepares the convolver. */
    void prepare (double sampleRateHz, int maximumBlockSize);

    /** Clears every path's history. */
    void reset();

    /** Loads the built-in set `filterIndex` (0 "Type 1" ... 3 "Type 2 LN") for a host
        rate. Returns false, loading nothing, for a rate with no built-in set. */
    bool loadBuiltInSet (int filterIndex, int sampleRateHz);

    /** Loads a user's set from any format the registered readers open. Returns false,
        loading nothing, when no reader opens the file or it has not exactly 64 channels. */
    bool loadFile (const juce::File& file);

    /** Convolves capsule k (buffer channel channelMap[k]) through the filters of the
        first `numInputs` rows and capsules and writes the sums into `ambisonic` (9
        channels, ACN, at least as long as `capsules`; channels without a row are
        cleared). Blocks longer than prepared are taken in prepared-size pieces. */
    void process (const juce::AudioBuffer<float>& capsules,
                  const std::array<int, numCapsules>& channelMap,
                  int numInputs,
                  juce::AudioBuffer<float>& ambisonic);

    /** True once the filters loaded so far are in force (no load or cross-fade pending). */
    bool isSettled() const noexcept { return convolver.isSettled(); }

    /** The ACN channel that row `row` produces. */
    static constexpr int acnOfRow (int row) { return FilterSetTable::acnOfRow (row); }

private:
    bool load (juce::AudioFormatReader& reader);

    juce::AudioFormatManager formats;
    MatrixConvolver convolver;
    int preparedBlockSize = 0;
};
