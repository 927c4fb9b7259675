#pragma once

#include "ConversionOptions.h"
#include "SoundFieldMap.h"

class TessaroAudioProcessor;

/** How one conversion ended. */
struct ConversionReport
{
    juce::String problem; ///< why nothing was written ("has 2 channels; ..."); empty when converted
    juce::String warning; ///< what was repaired in a damaged recording, if anything
    double audioSeconds = 0.0; ///< how much of the recording was converted

    bool converted() const noexcept { return problem.isEmpty(); }
};

/** Converts one A-format recording with the plug-in's own processor, offline, block by
    block, into a 32-bit float WAV (RF64 past 4 GB; AMB for FuMa) with the chosen output's
    channels at the input's sample rate, carrying the input's broadcast-wave description
    over (the only metadata we read and check).

    The result is written under a partial name and renamed when complete and every write
    has succeeded, so a failed conversion never leaves a partial file. A damaged
    recording gives the frames really in it, with a warning. With a `map`, the take's
    second-order ambiX sound field (rotation included) is accumulated into it as well.
    Safe to run on several threads at once, one file each. */
ConversionReport convertRecording (const juce::File& input, const juce::File& output, const ConversionOptions& options,
                                   SoundFieldMap* map = nullptr);

/** Applies a state saved by the plug-in to `processor`; why not, when it is not one or it
    chooses a filter file that is not there. */
juce::String applyPreset (TessaroAudioProcessor& processor, const juce::File& preset);

/** Checks `options.preset` and, where the command line chose no output, takes the
    preset's: options given override the preset, everything else comes from it. Returns
    why the preset cannot be used, or an empty string. */
juce::String completeOptionsFromPreset (ConversionOptions& options);

/** Where the result of `input` goes: "<name>-<format>.wav" ("-fuma1.amb", "-fuma2.amb"
    for FuMa) in the output folder, or next to the input. */
juce::File outputFileFor (const juce::File& input, const ConversionOptions& options);
