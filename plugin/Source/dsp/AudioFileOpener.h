#pragma once

#include "WaveFileReader.h"

/** Opens the audio files users give us, recordings and filter sets alike: WAV, BWF and
    RF64 through `WaveFileReader` (the framework's WAV reader trusts what it reads), AIFF,
    FLAC and Ogg Vorbis through the framework.

    Threading: one thread at a time; never the audio thread (it reads files). */
class AudioFileOpener
{
public:
    AudioFileOpener();

    /** A reader for `file`, or why there is none; problems and warnings are phrased to
        follow the file's name ("is a folder, not an audio file"). */
    WaveFileReader::Opened open (const juce::File& file);

    /** A reader for what `stream` holds; the reader owns the stream. */
    WaveFileReader::Opened open (std::unique_ptr<juce::InputStream> stream);

    /** The formats `open` reads, for messages. */
    static constexpr const char* formatNames = "WAV, BWF, RF64, AIFF, FLAC, Ogg Vorbis";

private:
    juce::AudioFormatManager otherFormats;
};
