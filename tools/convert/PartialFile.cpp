/*
 * Keeps results under hidden partial names and registers those names in a fixed table that a
 * signal handler reads without locks or allocation. Each PartialFile derives its name from the
 * target and the process ID, publishes it into a free slot on construction, and withdraws it on
 * destruction, after deleting the file unless commit moved it onto the target. findStale uses the
 * process ID in a name to tell files of live runs from those of runs that have ended.
 */
#include "PartialFile.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace
{
    constexpr const char* marker = ".corvane-partial-";

    /** The names the signal handler removes. A slot is claimed (busy), filled, then
        published (ready); the handler only reads ready slots. */
    struct Slot
    {
        enum State { free, busy, ready };
        std::atomic<int> state { free };
        char path[PATH_MAX] {};
    };

    // When all 256 slots are taken, or the path does not fit, publish returns -1 and that file is
    // not removed on a signal.
    std::array<Slot, 256> slots;

    int publish (const juce::File& file)
    {
        const auto path = file.getFullPathName().toStdString();
        if (path.size() >= PATH_MAX)
            return -1;

        for (int i = 0; i < (int) slots.size(); ++i)
        {
            auto expected = (int) Slot::free;
            // The compare-exchange lets only one thread claim a given free slot.
            if (slots[(size_t) i].state.compare_exchange_strong (expected, Slot::busy))
            {
                std::memcpy (slots[(size_t) i].path, path.c_str(), path.size() + 1);
                // Release pairs with the handler's acquire, so a ready slot is seen with its whole
                // path.
                slots[(size_t) i].state.store (Slot::ready, std::memory_order_release);
                return i;
            }
        }
        return -1;
    }

    void withdraw (int slot)
    {
        if (slot >= 0)
            slots[(size_t) slot].state.store (Slot::free, std::memory_order_release);
    }

    extern "C" void removePartialFilesAndEnd (int signalNumber)
    {
        for (auto& slot : slots)
            if (slot.state.load (std::memory_order_acquire) == Slot::ready)
                ::unlink (slot.path);

        // Restores the default action and raises again so the process ends as the signal would
        // have ended it.
        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }
}

PartialFile::PartialFile (const juce::File& targetFile)
    : target (targetFile),
      file (targetFile.getSiblingFile ("." + targetFile.getFileName() + marker + juce::String ((int) ::getpid())))
{
    slot = publish (file);
}

PartialFile::~PartialFile()
{
    if (! committed)
        file.deleteFile();
    withdraw (slot);
}

bool PartialFile::commit()
{
    committed = file.moveFileTo (target);
    return committed;
}

void PartialFile::removeOnInterrupt()
{
    for (auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
        std::signal (signalNumber, removePartialFilesAndEnd);
}

juce::Array<juce::File> PartialFile::findStale (const juce::File& folder)
{
    juce::Array<juce::File> stale;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*" + juce::String (marker) + "*", juce::File::findFiles))
    {
        const auto pid = entry.getFile().getFileName().fromLastOccurrenceOf (marker, false, false);
        // kill with signal 0 only checks that the process exists; a suffix that is empty or not
        // all digits counts as stale.
        const auto running = pid.containsOnly ("0123456789") && pid.isNotEmpty() && ::kill ((pid_t) pid.getIntValue(), 0) == 0;
        if (! running)
            stale.add (entry.getFile());
    }
    return stale;
}
