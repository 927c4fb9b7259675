#pragma once

#include "AudioFileOpener.h"
#include "MatrixConvolver.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

/** A compensation filter set read and checked: the 8 x 8 filters and the rate they were
    recorded at, or why there are none. */
struct FilterSetReadResult
{
    std::optional<MatrixConvolver::FilterMatrix> filters;
    double sampleRateHz = 0.0;

    /** Why the set cannot be used, for the user ("has 63 channels; ..."); empty on success. */
    juce::String problem;
};

/** Reads compensation filter sets: one audio file of 64 equally long channels, channel
    r + 8k holding the filter from capsule k to output row r. A set is usable only when
    every tap is a finite number (a single NaN would silence its output row for good),
    its rate is one audio is recorded at and it lasts at most a second: a header that
    claims otherwise would cost minutes and gigabytes before anything could fail.

    Reading allocates and may take milliseconds: never call these on the audio thread.
*/
namespace FilterSetReader
{
    inline constexpr int numChannels = MatrixConvolver::numChannels * MatrixConvolver::numChannels;

    /** The built-in set `filterIndex` (0 "Type 1" ... 3 "Type 2 LN") for a host rate. */
    FilterSetReadResult readBuiltInSet (int filterIndex, int sampleRateHz);

    inline constexpr double lowestRateHz = 8000.0, highestRateHz = 768000.0, longestSeconds = 1.0;

    /** A user's set, in any format that `opener` opens. */
    FilterSetReadResult readFile (const juce::File& file, AudioFileOpener& opener);

    /** True when `path` names an existing file under an absolute path: the rule by which a
        saved or remembered filter file still counts (what it holds is checked when it is
        read). */
    bool namesExistingFile (const juce::String& path);

    /** A set from an open reader; `name` says what it is in a problem's text. */
    FilterSetReadResult read (juce::AudioFormatReader& reader, const juce::String& name);
}
