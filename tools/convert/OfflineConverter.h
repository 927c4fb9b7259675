#pragma once

#include "ConversionOptions.h"
#include "SoundFieldMap.h"

/** Converts one A-format recording with the plug-in's own processor, offline, block by
    block, into a 32-bit float WAV (RF64 past 4 GB) with the chosen output's channels at
    the input's sample rate, carrying the input's metadata (BWF "bext") over.

    The result is written under a temporary name and renamed when complete, so a failed
    conversion never leaves a partial file. With a `map`, the take's second-order ambiX
    sound field (rotation included) is accumulated into it as well. Safe to run on
    several threads at once, one file each. */
juce::Result convertRecording (const juce::File& input, const juce::File& output, const ConversionOptions& options,
                               SoundFieldMap* map = nullptr);

/** Where the result of `input` goes: "<name>-<format>.wav" in the output folder, or next
    to the input. */
juce::File outputFileFor (const juce::File& input, const ConversionOptions& options);
