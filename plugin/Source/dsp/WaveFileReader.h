#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Reads WAV, BWF and RF64 files without trusting their headers.

    Recordings reach us from cards that filled up and recorders that lost power, and
    filter files from anywhere: a header may claim more audio than the file holds, none
    at all, or a chunk may run past the end. Every size is checked against the file's
    real length; the frames counted are those really there, never more, and each repair
    is described in `warning`. Only the chunks we use are read ("fmt ", "data", "ds64",
    "bext", each bounded), so no other metadata can cost time, memory or stack.

    Samples come out as 32-bit float whatever they are stored as (8/16/24/32-bit
    integer, 32/64-bit float). Not for the audio thread: it reads the file. */
namespace WaveFileReader
{
    struct Opened
    {
        std::unique_ptr<juce::AudioFormatReader> reader; ///< null when the file cannot be used
        juce::String problem;                            ///< why not, when null ("has no format chunk")
        juce::String warning;                            ///< what was repaired, if anything ("its header claims ...")
    };

    /** True when the stream starts like a WAV or RF64 file (it is left where it was). */
    bool looksLikeWave (juce::InputStream& stream);

    /** Opens a WAV or RF64 stream; the reader owns it. */
    Opened open (std::unique_ptr<juce::InputStream> stream);
}
