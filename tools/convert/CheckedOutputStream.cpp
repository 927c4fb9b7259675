/*
 * Writes a file through a POSIX descriptor with its own 64 KiB buffer, so writes, seeks, flushes
 * and the final close can each report failure through the shared flag. write fills the buffer and
 * drains it when full; setPosition and flush drain it first; the destructor flushes, syncs and
 * closes. A file that could not be opened sets the flag at once, and every later write fails.
 */
#include "CheckedOutputStream.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CheckedOutputStream::CheckedOutputStream (const juce::File& file, bool& failedFlag)
    : buffer (1 << 16), failed (failedFlag)
{
    descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        fail();
}

CheckedOutputStream::~CheckedOutputStream()
{
    if (descriptor < 0)
        return;
    flush();
    if (::close (descriptor) != 0)
        fail();
}

bool CheckedOutputStream::fail()
{
    failed = true;
    return false;
}

bool CheckedOutputStream::writeBuffer()
{
    // Loops because write may take fewer bytes than asked; a call interrupted by a signal is
    // retried.
    for (size_t done = 0; done < bytesInBuffer;)
    {
        const auto written = ::write (descriptor, buffer.data() + done, bytesInBuffer - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // The buffered bytes are dropped on failure, so later calls do not try them again.
            bytesInBuffer = 0;
            return fail();
        }
        done += (size_t) written;
    }
    bytesInBuffer = 0;
    return true;
}

void CheckedOutputStream::flush()
{
    // fsync runs only after the buffer drained; a failed drain has already set the flag.
    if (descriptor >= 0 && writeBuffer() && ::fsync (descriptor) != 0)
        fail();
}

bool CheckedOutputStream::setPosition (juce::int64 newPosition)
{
    // Buffered bytes belong at the old position, so they are written before seeking.
    if (descriptor < 0 || ! writeBuffer() || ::lseek (descriptor, (off_t) newPosition, SEEK_SET) != (off_t) newPosition)
        return fail();
    position = newPosition;
    return true;
}

bool CheckedOutputStream::write (const void* data, size_t numBytes)
{
    if (descriptor < 0)
        return fail();

    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto part = juce::jmin (numBytes, buffer.size() - bytesInBuffer);
        std::memcpy (buffer.data() + bytesInBuffer, bytes, part);
        bytesInBuffer += part;
        // position counts bytes accepted into the buffer, not bytes already on disk.
        position += (juce::int64) part;
        bytes += part;
        numBytes -= part;
        if (bytesInBuffer == buffer.size() && ! writeBuffer())
            return false;
    }
    return true;
}
