#pragma once

// Filter set files made for tests, and which of them a processor is playing.

#include "FilterLoadStatePrinter.h"
#include "PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace testsupport
{
    /** Writes `set` as a temporary file in `format` (32 bits: float WAV); an empty File
        when the format cannot hold it. */
    juce::File writeSetFile (const juce::AudioBuffer<float>& set, juce::AudioFormat& format, double rate = 48000.0, int bits = 32);

    /** A float WAV set whose every filter is a single tap of 0.5 at sample `delay`, so
        that the set in force can be told by its delay; `poison` goes into channel 14,
        sample 5 when it is not 0. */
    juce::File writeFilterSet (int delay, int numChannels = 64, float poison = 0.0f, int length = 16);

    /** The delay of the filters a prepared processor (eight capsules, ambiX 2nd order)
        plays: where W peaks for an impulse on every capsule. */
    int delayInForce (TessaroAudioProcessor& processor);
}
