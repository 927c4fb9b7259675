/*
 * Test helpers for audio files. writeAudioFile writes a float buffer through any JUCE AudioFormat,
 * at the highest quality option for lossy codecs. readWavFile reads a WAV-family file back through
 * the project's WaveFileReader. Either returns false or an empty buffer when the file cannot be
 * made or read.
 */
#include "AudioFiles.h"
#include "WaveFileReader.h"

namespace testsupport
{
    bool writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, juce::AudioFormat& format,
                         double rate, int bits, const juce::StringPairArray& metadata)
    {
        // Deleted first so the new stream starts on an empty file rather than after any old
        // contents.
        file.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        // Index of the last quality option, or 0 when the format lists none.
        const auto bestQuality = juce::jmax (0, format.getQualityOptions().size() - 1); // for lossy codecs
        std::unique_ptr<juce::AudioFormatWriter> writer (
            stream == nullptr ? nullptr
                              : format.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), bits, metadata, bestQuality));
        if (writer == nullptr)
            return false;
        // The stream is released only after a writer exists. When writer creation fails, `stream`
        // still owns the stream and deletes it.
        stream.release(); // the writer owns it
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    juce::AudioBuffer<float> readWavFile (const juce::File& file)
    {
        // Our own reader: the framework's refuses float B-format (AMB) files.
        auto opened = WaveFileReader::open (file.createInputStream());
        auto& reader = opened.reader;
        // An unreadable file gives a buffer with no channels and no samples.
        if (reader == nullptr)
            return {};
        // Sized from the header so every channel and frame is read in one call.
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }
}
