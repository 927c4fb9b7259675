#pragma once

#include "ConversionOptions.h"

#include <functional>

/** One input of a run and where its results go. */
struct BatchJob
{
    juce::String nameAsGiven; ///< the input's path as the user wrote it, for every message
    juce::File input, output;
    juce::File map;           ///< the sound-field picture, or none
};

/** How one job ended. */
struct JobOutcome
{
    bool converted = false;
    juce::String problem;     ///< why not, when not converted
    juce::String warning;     ///< what was repaired on the way, if anything
    juce::String report;      ///< what else it has to say (the map's findings)
    double audioSeconds = 0.0; ///< the audio converted
};

/** The jobs of a run, or why the run cannot start: two inputs whose results would have
    one name (the later would overwrite the earlier), or a result that would overwrite an
    input. Names are compared as the file system compares them. */
juce::String planBatch (const ConversionOptions& options, std::vector<BatchJob>& jobs);

/** How many jobs run at once: what was asked, at most one per input and per core. */
int parallelJobsFor (const ConversionOptions& options);

/** Runs every job on `numThreads` threads and waits for all of them. Every job ends as
    converted or failed: an exception becomes a failure with its message. `finished` is
    called once per job, one call at a time. Returns how many were converted. */
int runBatch (const std::vector<BatchJob>& jobs, int numThreads, const std::function<JobOutcome (const BatchJob&)>& convert,
              const std::function<void (const BatchJob&, const JobOutcome&)>& finished);
