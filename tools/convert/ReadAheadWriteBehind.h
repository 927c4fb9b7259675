#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

/** Reads a recording ahead and writes the result behind, in large chunks, on a thread of
    its own: the conversion never waits for the disk, and the disk works while the
    conversion does.

    The converting thread takes chunks of input with nextInput(), turns each into output
    in place and hands it back with write(); chunks come in the recording's order and are
    written in the order handed back. A failure to read or write ends the flow (nextInput
    returns null) and is reported by problem().

    Threading: nextInput, write, finish and the reports belong to one converting thread; the
    reader, the writer and the chunks are the I/O thread's whenever they are not handed
    to it, guarded by one mutex that only these calls and the I/O thread take. */
class ReadAheadWriteBehind
{
public:
    /** A piece of the recording: its first frame in the recording and its length; the
        buffer has room for the larger of the input's and the output's channels. */
    struct Chunk
    {
        juce::AudioBuffer<float> audio;
        juce::int64 start = 0;
        int length = 0;
    };

    /** Starts reading at once. `writer` gets `numOutputChannels` channels of each chunk. */
    ReadAheadWriteBehind (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer, int numOutputChannels);

    /** Stops the thread; chunks not yet written are dropped. */
    ~ReadAheadWriteBehind();

    /** The next chunk of input (channels beyond the input's are silent); null at the end
        or after a failure. */
    Chunk* nextInput();

    /** Queues `chunk`, its output in place, for writing. */
    void write (Chunk* chunk);

    /** Waits until everything handed back is written. */
    void finish();

    /** Why reading stopped ("could not be read past sample 96000"); empty while all is
        well. */
    juce::String readProblem() const;

    /** True once a write has failed. */
    bool writeFailed() const;

private:
    void run();
    bool failed() const; // with the mutex held

    static constexpr int chunkFrames = 32768, numChunks = 4;

    juce::AudioFormatReader& reader;
    juce::AudioFormatWriter& writer;
    const int numOutputChannels;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Chunk> chunks;
    std::deque<Chunk*> free, read, toWrite;
    juce::int64 nextStart = 0;
    int reading = 0, writing = 0;
    bool stopping = false, failedToWrite = false;
    juce::String failedToRead;

    std::thread thread; // last: it starts once everything above is ready
};
