#pragma once

// Audio files written and read back by the tests.

#include <juce_audio_formats/juce_audio_formats.h>

namespace testsupport
{
    /** Writes `audio` to `file` in `format` (32 bits: float WAV), with `metadata`; false
        when the format cannot hold it. */
    bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, juce::AudioFormat& format,
                         double rate, int bits, const juce::StringPairArray& metadata = {});

    /** Every channel and sample of a WAV, RF64 or AMB file; no channels when it cannot be read. */
    juce::AudioBuffer<float> readWavFile (const juce::File& file);
}
