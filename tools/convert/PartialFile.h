#pragma once

#include <juce_core/juce_core.h>

/** A result being written: it lives under a hidden name beside its target until it is
    complete, so that a failed or interrupted conversion never leaves a file that looks
    like a result.

    Its name is registered where the handlers of SIGINT, SIGTERM and SIGHUP find it: an
    interrupted run removes what it was writing. A run that was killed outright leaves the
    file behind; `findStale` names such files on the next run.

    Threading: any thread may create, commit and destroy its own PartialFile; the
    registry of names is a fixed table of atomic slots, read by the signal handler
    without locks or allocation. */
class PartialFile
{
public:
    /** Registers a partial file for `target`. */
    explicit PartialFile (const juce::File& target);

    /** Removes the partial file unless it was committed. */
    ~PartialFile();

    PartialFile (const PartialFile&) = delete;
    PartialFile& operator= (const PartialFile&) = delete;

    /** Where to write. */
    const juce::File& getFile() const noexcept { return file; }

    /** Moves the complete file to its target, replacing what is there. */
    bool commit();

    /** Removes partial files on SIGINT, SIGTERM and SIGHUP, then ends the process as the
        signal would have. Call once, before any conversion starts. */
    static void removeOnInterrupt();

    /** Partial files of ours in `folder` left by runs that are no longer running. */
    static juce::Array<juce::File> findStale (const juce::File& folder);

private:
    juce::File target, file;
    int slot = -1;
    bool committed = false;
};
