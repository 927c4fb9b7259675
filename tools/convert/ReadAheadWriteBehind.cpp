/*
 * Runs the reading and writing of one conversion on a thread of its own, moving a fixed set of
 * chunks between three queues under one mutex: free chunks are filled by reading, read chunks go
 * to the converting thread, and chunks handed back are written and become free again. The I/O
 * thread serves a waiting write before a new read and releases the lock while it touches the disk.
 * A failure stops both directions; nextInput then returns null and the reason is read from
 * readProblem or writeFailed.
 */
#include "ReadAheadWriteBehind.h"

ReadAheadWriteBehind::ReadAheadWriteBehind (juce::AudioFormatReader& readerToUse, juce::AudioFormatWriter& writerToUse, int outputs)
    : reader (readerToUse), writer (writerToUse), numOutputChannels (outputs)
{
    const auto channels = juce::jmax ((int) reader.numChannels, numOutputChannels);
    for (int i = 0; i < numChunks; ++i)
    {
        // A deque, so pointers to its chunks stay valid as more are pushed.
        chunks.push_back ({ juce::AudioBuffer<float> (channels, chunkFrames), 0, 0 });
        free.push_back (&chunks.back());
    }
    thread = std::thread ([this] { run(); });
}

ReadAheadWriteBehind::~ReadAheadWriteBehind()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

ReadAheadWriteBehind::Chunk* ReadAheadWriteBehind::nextInput()
{
    std::unique_lock<std::mutex> lock (mutex);
    // Wakes once a chunk is ready, a failure happened, or every frame has been read with no read
    // still running.
    changed.wait (lock, [this] { return ! read.empty() || failed() || (nextStart >= reader.lengthInSamples && reading == 0); });
    if (read.empty() || failed())
        return nullptr;

    auto* chunk = read.front();
    read.pop_front();
    return chunk;
}

void ReadAheadWriteBehind::write (Chunk* chunk)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        toWrite.push_back (chunk);
    }
    changed.notify_all();
}

void ReadAheadWriteBehind::finish()
{
    std::unique_lock<std::mutex> lock (mutex);
    changed.wait (lock, [this] { return (toWrite.empty() && writing == 0) || failed(); });
}

juce::String ReadAheadWriteBehind::readProblem() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return failedToRead;
}

bool ReadAheadWriteBehind::writeFailed() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return failedToWrite;
}

bool ReadAheadWriteBehind::failed() const
{
    return failedToWrite || failedToRead.isNotEmpty();
}

void ReadAheadWriteBehind::run()
{
    std::unique_lock<std::mutex> lock (mutex);
    for (;;)
    {
        changed.wait (lock, [this]
        {
            return stopping || failed() || ! toWrite.empty() || (! free.empty() && nextStart < reader.lengthInSamples);
        });
        // Stopping drops whatever is still queued for writing.
        if (stopping || failed())
            return;

        // Writing first: it frees a chunk for reading.
        if (! toWrite.empty())
        {
            auto* chunk = toWrite.front();
            toWrite.pop_front();
            ++writing;
            // The lock is released during disk access so the converting thread can take and hand
            // back chunks meanwhile.
            lock.unlock();
            const auto written = writer.writeFromAudioSampleBuffer (chunk->audio, 0, chunk->length);
            lock.lock();
            --writing;
            failedToWrite = failedToWrite || ! written;
            free.push_back (chunk);
        }
        else
        {
            auto* chunk = free.front();
            free.pop_front();
            chunk->start = nextStart;
            // The last chunk is shorter: a 100000-frame recording leaves 100000 - 98304 = 1696
            // after three full chunks.
            chunk->length = (int) juce::jmin ((juce::int64) chunkFrames, reader.lengthInSamples - nextStart);
            nextStart += chunk->length;
            ++reading;
            lock.unlock();
            // Cleared so channels beyond the reader's are silent.
            chunk->audio.clear();
            const auto readOk = reader.read (&chunk->audio, 0, chunk->length, chunk->start, true, true);
            lock.lock();
            --reading;
            if (readOk)
                read.push_back (chunk);
            else
                failedToRead = "could not be read past sample " + juce::String (chunk->start);
        }
        changed.notify_all();
    }
}
