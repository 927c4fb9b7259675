#pragma once

// Filter set files made for tests, and which of them a processor is playing.

#include "FilterLoadStatePrinter.h"
#include "PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace testsupport
{
    /** Writes `set` as a temporary file in `format` (32 bits: float WAV); an empty File
        when the format cannot hold it. */
    inline juce::File writeSetFile (const juce::AudioBuffer<float>& set, juce::AudioFormat& format, double rate = 48000.0, int bits = 32)
    {
        auto file = juce::File::createTempFile (format.getFileExtensions()[0]);
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        const auto bestQuality = juce::jmax (0, format.getQualityOptions().size() - 1); // for lossy codecs
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, (unsigned int) set.getNumChannels(), bits, {}, bestQuality));
        if (writer == nullptr)
            return {};
        stream.release();
        writer->writeFromAudioSampleBuffer (set, 0, set.getNumSamples());
        return file;
    }

    /** A float WAV set whose every filter is a single tap of 0.5 at sample `delay`, so
        that the set in force can be told by its delay; `poison` goes into channel 14,
        sample 5 when it is not 0. */
    inline juce::File writeFilterSet (int delay, int numChannels = 64, float poison = 0.0f, int length = 16)
    {
        juce::AudioBuffer<float> set (numChannels, length);
        set.clear();
        for (int c = 0; c < numChannels; ++c)
            set.setSample (c, delay, 0.5f);
        if (poison != 0.0f)
            set.setSample (13, 5, poison);

        juce::WavAudioFormat wav;
        return writeSetFile (set, wav);
    }

    /** The delay of the filters a prepared processor (eight capsules, ambiX 2nd order)
        plays: where W peaks for an impulse on every capsule. */
    inline int delayInForce (TessaroAudioProcessor& processor)
    {
        processor.reset();
        juce::AudioBuffer<float> buffer (juce::jmax (9, processor.getTotalNumOutputChannels()), 32);
        buffer.clear();
        for (int c = 0; c < 8; ++c)
            buffer.setSample (c, 0, 0.25f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        int peak = 0;
        for (int i = 1; i < buffer.getNumSamples(); ++i)
            if (std::abs (buffer.getSample (0, i)) > std::abs (buffer.getSample (0, peak)))
                peak = i;
        return peak;
    }
}
