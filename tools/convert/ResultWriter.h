#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Writes a conversion's result as the ambisonic tools people use expect it: 32-bit float
    WAVE_FORMAT_EXTENSIBLE without speaker positions (channel mask 0) for ambiX, the AMB
    format (the B-format sub-format) for FuMa, plain stereo for two channels; RF64 once
    the data passes 4 GB; the BWF description, when there is one, in a "bext" chunk.

    Sizes are written when the writer is destroyed; the stream's own checks report a
    failure of that last write too. Not for the audio thread. */
class ResultWriter final : public juce::AudioFormatWriter
{
public:
    enum class Layout { ambiX, fuma, stereo };

    /** Takes ownership of `stream` (positioned at its start). */
    ResultWriter (juce::OutputStream* stream, double sampleRate, int numChannels, Layout layout,
                  const juce::StringPairArray& description);
    ~ResultWriter() override;

    bool write (const int** samplesToWrite, int numSamples) override;

private:
    void writeHeader (juce::uint64 dataBytes);

    const Layout layout;
    const juce::StringPairArray description;
    juce::uint64 dataBytes = 0;
    juce::int64 dataStart = 0;
    juce::HeapBlock<float> interleaved;
    int interleavedCapacity = 0;
    bool failed = false;
};
