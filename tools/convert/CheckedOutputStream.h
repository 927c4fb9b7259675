#pragma once

#include <juce_core/juce_core.h>

/** A file stream that remembers any write that failed, the last flush included.

    The WAV writer owns its stream and writes the header and the last buffered frames
    when it is destroyed, where no failure can reach us: a disk that fills up then would
    leave a short result that looks complete (and the framework's file stream ignores a
    short write in its last flush). This stream checks every write to the end, the
    closing of the file included, and keeps its failures in a flag that outlives it. */
class CheckedOutputStream final : public juce::OutputStream
{
public:
    /** Writes `file` from its start; `failed` becomes true at the first failed write. */
    CheckedOutputStream (const juce::File& file, bool& failed);
    ~CheckedOutputStream() override;

    bool openedOk() const { return descriptor >= 0; }

    void flush() override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    bool writeBuffer();
    bool fail();

    int descriptor = -1;
    std::vector<char> buffer;
    size_t bytesInBuffer = 0;
    juce::int64 position = 0;
    bool& failed;
};
