#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** One line of a directional take list: a recording (or the part of one from an onset
    to the next) of a source at a known direction. */
struct Take
{
    juce::File file;
    double azimuthDegrees = 0.0, elevationDegrees = 0.0;
    std::optional<double> onsetSeconds;
    std::optional<double> endSeconds;  ///< the next onset in the same file, if any
    int line = 0;
};

/** Reads a take list: "FILE AZIMUTH ELEVATION [ONSET]" per line, '#' starting a comment,
    files relative to the list's folder. Returns why it cannot, or an empty string. */
juce::String readTakeList (const juce::File& list, std::vector<Take>& takes);
