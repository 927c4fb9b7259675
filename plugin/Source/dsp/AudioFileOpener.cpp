/*
 * Turns a file or a stream into a WaveFileReader::Opened, holding either a reader or a problem
 * phrased to follow the file's name. The file overload rejects folders, missing paths and
 * non-regular files before any stream is made. It then passes the stream to the stream overload,
 * which tries the WAV-family sniffer first and otherwise the formats registered here.
 */
#include "AudioFileOpener.h"

#include <filesystem>

AudioFileOpener::AudioFileOpener()
{
    // false keeps each format from becoming the manager's default; WAV is not registered, since
    // WAV-family streams reach WaveFileReader before the manager.
    otherFormats.registerFormat (new juce::AiffAudioFormat(), false);
   #if JUCE_USE_FLAC
    otherFormats.registerFormat (new juce::FlacAudioFormat(), false);
   #endif
   #if JUCE_USE_OGGVORBIS
    otherFormats.registerFormat (new juce::OggVorbisAudioFormat(), false);
   #endif
}

WaveFileReader::Opened AudioFileOpener::open (const juce::File& file)
{
    WaveFileReader::Opened opened;
    std::error_code error;
    const auto path = std::filesystem::path (file.getFullPathName().toStdString());

    // The error_code overload of is_regular_file does not throw; on an error it returns false, so
    // the path gets the regular-file message.
    if (file.isDirectory())
        opened.problem = "is a folder, not an audio file";
    else if (! file.exists())
        opened.problem = "does not exist";
    else if (! std::filesystem::is_regular_file (path, error))
        opened.problem = "is not a regular file (a device or a pipe?)";
    if (opened.problem.isNotEmpty())
        return opened;

    std::unique_ptr<juce::InputStream> stream (file.createInputStream());
    if (stream == nullptr)
    {
        opened.problem = "cannot be opened (no permission to read it?)";
        return opened;
    }

    return open (std::move (stream));
}

WaveFileReader::Opened AudioFileOpener::open (std::unique_ptr<juce::InputStream> stream)
{
    if (WaveFileReader::looksLikeWave (*stream))
        return WaveFileReader::open (std::move (stream));

    WaveFileReader::Opened opened;
    opened.reader.reset (otherFormats.createReaderFor (std::move (stream)));
    if (opened.reader == nullptr)
        opened.problem = juce::String ("is not an audio file in a format we read (") + formatNames + ")";
    return opened;
}
