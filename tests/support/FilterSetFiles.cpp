/*
 * Builds filter-set files for the tests and measures which delay a processor applies. writeSetFile
 * writes a buffer to a new temporary file and returns an empty File when writing fails.
 * writeFilterSet builds a set of pure delays, optionally with one poisoned sample. delayInForce
 * sends an impulse through processBlock and reports where channel 0 peaks.
 */
#include "FilterSetFiles.h"
#include "AudioFiles.h"

namespace testsupport
{
    juce::File writeSetFile (const juce::AudioBuffer<float>& set, juce::AudioFormat& format, double rate, int bits)
    {
        // A fresh temporary file named with the format's first extension, so the reader can tell
        // its type.
        const auto file = juce::File::createTempFile (format.getFileExtensions()[0]);
        if (writeAudioFile (file, set, format, rate, bits))
            return file;
        // No half-written file is left behind; callers get a default File.
        file.deleteFile();
        return {};
    }

    juce::File writeFilterSet (int delay, int numChannels, float poison, int length)
    {
        juce::AudioBuffer<float> set (numChannels, length);
        set.clear();
        // Each channel holds a single 0.5 at sample `delay`, so delay must be below `length`.
        for (int c = 0; c < numChannels; ++c)
            set.setSample (c, delay, 0.5f);
        // A non-zero poison is written at channel 13, sample 5, which needs at least 14 channels
        // and 6 samples.
        if (poison != 0.0f)
            set.setSample (13, 5, poison);

        juce::WavAudioFormat wav;
        return writeSetFile (set, wav);
    }

    int delayInForce (TessaroAudioProcessor& processor)
    {
        processor.reset();
        // At least nine channels, since the nine ambisonic outputs replace the eight capsule
        // inputs in place.
        juce::AudioBuffer<float> buffer (juce::jmax (9, processor.getTotalNumOutputChannels()), 32);
        buffer.clear();
        // An impulse of 0.25 at sample 0 on all eight capsules.
        for (int c = 0; c < 8; ++c)
            buffer.setSample (c, 0, 0.25f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // Strict > keeps the earliest of equal peaks. A silent output, or a delay of 32 or more,
        // gives 0, and an output peaking at sample 7 gives 7.
        int peak = 0;
        for (int i = 1; i < buffer.getNumSamples(); ++i)
            if (std::abs (buffer.getSample (0, i)) > std::abs (buffer.getSample (0, peak)))
                peak = i;
        return peak;
    }
}
