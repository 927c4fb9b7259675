/*
 * Reads one window of an audio file into per-channel sample vectors for calibration, or reports in
 * text why it cannot. The window is given in seconds, clamped to the file's length and capped at
 * longestSeconds.
 */
#include "RecordingReader.h"
#include "AudioFileOpener.h"

namespace
{
    constexpr double longestSeconds = 120.0;
}

CalibrationRecording readCalibrationRecording (const juce::File& file, double fromSeconds, std::optional<double> toSeconds)
{
    CalibrationRecording recording;
    AudioFileOpener files;
    auto opened = files.open (file);
    if (opened.reader == nullptr)
    {
        recording.problem = opened.problem;
        return recording;
    }

    auto& reader = *opened.reader;
    recording.sampleRateHz = reader.sampleRate;
    if (! (reader.sampleRate > 0.0))
    {
        recording.problem = "has no sample rate";
        return recording;
    }

    const auto length = reader.lengthInSamples;
    // At 48 kHz, reading from 1.5 s to 4 s takes samples 72000 to 192000; the 120 s cap allows at
    // most 5760000.
    const auto first = juce::jlimit ((juce::int64) 0, length, (juce::int64) (fromSeconds * reader.sampleRate));
    auto last = toSeconds ? juce::jlimit (first, length, (juce::int64) (*toSeconds * reader.sampleRate)) : length;
    last = juce::jmin (last, first + (juce::int64) (longestSeconds * reader.sampleRate));
    const auto numSamples = (int) (last - first);

    // The buffer is at least one sample long so it is valid; an empty window returns every channel
    // empty, with no problem.
    juce::AudioBuffer<float> buffer ((int) reader.numChannels, juce::jmax (1, numSamples));
    buffer.clear();
    if (numSamples > 0 && ! reader.read (&buffer, 0, numSamples, first, true, true))
    {
        recording.problem = "could not be read";
        return recording;
    }

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* samples = buffer.getReadPointer (c);
        recording.channels.emplace_back (samples, samples + numSamples);
    }
    return recording;
}
