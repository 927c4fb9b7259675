#pragma once

// WAV files built chunk by chunk, sizes and all, as damaged recorders and hostile senders
// leave them.

#include <juce_core/juce_core.h>

#include <string>

namespace testsupport
{
    class RiffFile
    {
    public:
        explicit RiffFile (const char* magic = "RIFF");

        /** Appends a chunk whose size field says what it holds. */
        RiffFile& chunk (const char* tag, const std::string& body);

        /** Appends a chunk whose size field claims `claimedSize`, whatever it holds. */
        RiffFile& chunkClaiming (const char* tag, juce::uint32 claimedSize, const std::string& body);

        /** The file's bytes, the RIFF size set to what they are. */
        std::string bytes() const;

        juce::File writeTo (const juce::String& name) const;

    private:
        std::string content;
    };

    /** A "fmt " chunk's body: 1 integer PCM, 3 float. */
    std::string formatBody (int formatTag, int numChannels, int sampleRate, int bitsPerSample);

    /** `numFrames` frames of 16-bit PCM: channel c, frame i holds (i * 7 + c * 1000) % 30000. */
    std::string pcm16Frames (int numChannels, int numFrames);

    /** The sample `pcm16Frames` wrote, as a float. */
    float pcm16Sample (int channel, int frame);
}
