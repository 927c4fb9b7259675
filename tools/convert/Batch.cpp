/*
 * Plans and runs a batch conversion. planBatch turns each input name into a job with its resolved
 * input, output and optional map file. It then refuses the run when a result would land on any
 * input, or when two jobs would write the same file. parallelJobsFor bounds the asked job count.
 * runBatch hands each job to a thread pool, turns exceptions into failed outcomes and reports each
 * outcome under one mutex, then waits for the last; it does no collision checks of its own, so
 * planBatch comes first.
 */
#include "Batch.h"
#include "OfflineConverter.h"

#include <condition_variable>
#include <thread>

namespace
{
    // With several inputs, one --map name would otherwise be written by every job, so each gets
    // its own sibling picture: map.png with input take1.wav gives map-take1.png. An empty map file
    // or a single input keeps the name as given.
    juce::File mapFileFor (const ConversionOptions& options, const juce::File& input)
    {
        if (options.mapFile == juce::File() || options.inputs.size() == 1)
            return options.mapFile;
        return options.mapFile.getSiblingFile (options.mapFile.getFileNameWithoutExtension() + "-"
                                               + input.getFileNameWithoutExtension() + ".png");
    }

    // Keys compare paths the way the file system does: where names are case-insensitive, A.wav and
    // a.wav give one key and so count as one file.
    juce::String keyOf (const juce::File& file)
    {
        return juce::File::areFileNamesCaseSensitive() ? file.getFullPathName() : file.getFullPathName().toLowerCase();
    }
}

juce::String planBatch (const ConversionOptions& options, std::vector<BatchJob>& jobs)
{
    jobs.clear();
    std::map<juce::String, juce::String> writers; // a result's key -> the input that writes it
    // Maps each input's key to its name as given, so a result landing on any input, not only its
    // own, is caught; of two inputs with one key, the first name is kept.
    std::map<juce::String, juce::String> inputs;

    for (const auto& name : options.inputs)
    {
        BatchJob job;
        job.nameAsGiven = name;
        job.input = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        job.output = outputFileFor (job.input, options);
        job.map = mapFileFor (options, job.input);
        inputs.emplace (keyOf (job.input), name);
        jobs.push_back (job);
    }

    // Each result is checked against all inputs and then against every earlier result, in job
    // order, so the first clash in that order is the one reported.
    for (const auto& job : jobs)
        for (const auto& result : { job.output, job.map })
        {
            // An empty file means this job has no map; it is not a result.
            if (result == juce::File())
                continue;
            if (const auto input = inputs.find (keyOf (result)); input != inputs.end())
                return "the result of " + job.nameAsGiven + " would overwrite the input " + input->second;
            // emplace leaves the first writer in place and returns it as earlier when the same key
            // comes again.
            if (const auto [earlier, isNew] = writers.emplace (keyOf (result), job.nameAsGiven); ! isNew)
                return earlier->second + " and " + job.nameAsGiven + " would both write " + result.getFullPathName()
                     + " (convert them into different folders)";
        }
    return {};
}

int parallelJobsFor (const ConversionOptions& options)
{
    constexpr int mostThreads = 64;
    // hardware_concurrency may report 0 when it cannot tell; at least one core is then assumed.
    const auto cores = (int) juce::jmax (1u, std::thread::hardware_concurrency());
    // The cap is the smallest of 64, the cores and the number of inputs (at least 1), and the
    // asked value is clamped into 1..cap: --jobs 16 with 8 cores and 3 inputs gives 3.
    return juce::jlimit (1, juce::jmin (mostThreads, cores, juce::jmax (1, options.inputs.size())), options.jobs);
}

int runBatch (const std::vector<BatchJob>& jobs, int numThreads, const std::function<JobOutcome (const BatchJob&)>& convert,
              const std::function<void (const BatchJob&, const JobOutcome&)>& finished)
{
    // Atomic because jobs finish on several threads and count before they take the lock.
    std::atomic<int> converted { 0 };
    std::mutex reporting;
    std::condition_variable jobFinished;
    auto remaining = jobs.size(); // guarded by reporting
    {
        juce::ThreadPool pool (numThreads);
        for (const auto& job : jobs)
        {
            // The job is copied into the task; everything else is captured by reference, which
            // stays valid because this function waits below until remaining reaches 0.
            pool.addJob ([&, job]
            {
                JobOutcome outcome;
                try
                {
                    outcome = convert (job);
                }
                catch (const std::exception& e)
                {
                    // Fields in JobOutcome's order: converted, problem, warning, report,
                    // audioSeconds.
                    outcome = { false, juce::String ("stopped by an unexpected error: ") + e.what(), {}, {}, 0.0 };
                }
                catch (...)
                {
                    outcome = { false, "stopped by an unexpected error", {}, {}, 0.0 };
                }

                if (outcome.converted)
                    ++converted;
                // Holding the lock keeps the finished callbacks one at a time and makes the
                // decrement visible to the waiting thread.
                const std::lock_guard lock (reporting);
                finished (job, outcome);
                --remaining;
                jobFinished.notify_all();
            });
        }

        // The pool's destructor would give running jobs only seconds; and the last result
        // is reported the moment it is done, not at the next look.
        std::unique_lock lock (reporting);
        // The predicate is checked before waiting and after each wakeup, so a notify sent before
        // the wait began is not lost.
        jobFinished.wait (lock, [&] { return remaining == 0; });
    }
    // Read after the pool's scope has closed, when every job has counted.
    return converted.load();
}
