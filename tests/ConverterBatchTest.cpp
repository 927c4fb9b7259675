// A run of the offline converter over many inputs: results that would overwrite each
// other or an input are refused before anything starts, and every job ends as converted
// or failed, whatever happens inside it.
#include "Batch.h"

#include <gtest/gtest.h>

namespace
{
    // The inputs, an optional output folder and an optional map file go into ConversionOptions.
    // planBatch's text is returned, and the jobs it builds are discarded. An empty text means the
    // plan was accepted.
    juce::String planOf (std::initializer_list<const char*> inputs, const char* outputFolder = nullptr, const char* map = nullptr)
    {
        ConversionOptions options;
        for (auto* input : inputs)
            options.inputs.add (input);
        if (outputFolder != nullptr)
            options.outputFolder = juce::File (outputFolder);
        if (map != nullptr)
            options.mapFile = juce::File (map);
        std::vector<BatchJob> jobs;
        return planBatch (options, jobs);
    }

    TEST (ConverterBatch, refuses_results_that_would_overwrite_each_other_or_an_input_naming_both)
    {
        // The same file name in two folders collides only when both results go to one output
        // folder.
        EXPECT_EQ (planOf ({ "/cards/card1/T001.wav", "/cards/card2/T001.wav" }, "/results"),
                   "/cards/card1/T001.wav and /cards/card2/T001.wav would both write /results/T001-ambix2.wav (convert them into different folders)");
        // Names differing only in extension case produce the same result name, take-ambix2.wav.
        EXPECT_EQ (planOf ({ "/takes/take.wav", "/takes/take.WAV" }),
                   "/takes/take.wav and /takes/take.WAV would both write /takes/take-ambix2.wav (convert them into different folders)");
        EXPECT_EQ (planOf ({ "/takes/a.wav", "/takes/a.wav" }),
                   "/takes/a.wav and /takes/a.wav would both write /takes/a-ambix2.wav (convert them into different folders)");
        // An input can clash with another input's result name, here a-ambix2.wav.
        EXPECT_EQ (planOf ({ "/takes/a.wav", "/takes/a-ambix2.wav" }), "the result of /takes/a.wav would overwrite the input /takes/a-ambix2.wav");
        // Map results go into the map file's folder as field-<name>.png. a.wav and a.aiff collide
        // there even though they sit in different folders.
        EXPECT_EQ (planOf ({ "/d1/a.wav", "/d2/a.aiff" }, nullptr, "/maps/field.png"),
                   "/d1/a.wav and /d2/a.aiff would both write /maps/field-a.png (convert them into different folders)");

        // Without an output folder, each result goes beside its own input, so the same names in
        // two folders do not clash.
        EXPECT_EQ (planOf ({ "/cards/card1/T001.wav", "/cards/card2/T001.wav" }), "");
        EXPECT_EQ (planOf ({ "/takes/one.wav", "/takes/two.wav" }, "/results", "/maps/field.png"), "");
    }

    TEST (ConverterBatch, every_job_ends_converted_or_failed_even_when_it_throws)
    {
        std::vector<BatchJob> jobs (6);
        for (int i = 0; i < 6; ++i)
            jobs[(size_t) i].nameAsGiven = "take" + juce::String (i) + ".wav";

        std::map<juce::String, JobOutcome> outcomes;
        // Six jobs run with 3 at once. One job throws a std::exception and another throws an int.
        const auto converted = runBatch (jobs, 3, [] (const BatchJob& job) -> JobOutcome
        {
            if (job.nameAsGiven == "take1.wav")
                throw std::runtime_error ("out of memory");
            if (job.nameAsGiven == "take4.wav")
                throw 42;
            // Only the first field is set, converted = true; the others stay empty.
            return { true, {}, {}, {} };
        },
        [&] (const BatchJob& job, const JobOutcome& outcome) { outcomes[job.nameAsGiven] = outcome; });

        // Only the four jobs that returned count as converted. Each of the six still reports
        // exactly one outcome.
        EXPECT_EQ (converted, 4);
        ASSERT_EQ (outcomes.size(), 6u);
        EXPECT_FALSE (outcomes["take1.wav"].converted);
        // An exception's message follows the fixed prefix. A thrown value that is not an exception
        // gets the prefix alone.
        EXPECT_EQ (outcomes["take1.wav"].problem, "stopped by an unexpected error: out of memory");
        EXPECT_FALSE (outcomes["take4.wav"].converted);
        EXPECT_EQ (outcomes["take4.wav"].problem, "stopped by an unexpected error");
    }

    TEST (ConverterBatch, runs_no_more_jobs_at_once_than_inputs_or_cores)
    {
        ConversionOptions options;
        options.inputs = { "a.wav", "b.wav", "c.wav" };
        // Cores are counted as at least 1, since hardware_concurrency may report 0.
        const auto cores = (int) std::max (1u, std::thread::hardware_concurrency());

        options.jobs = 999999;
        // The number of parallel jobs is the smallest of the requested count, the inputs, the
        // cores and 64. With 999999 requested and 3 inputs it is min(3, cores, 64); one input
        // allows only 1.
        EXPECT_EQ (parallelJobsFor (options), std::min ({ 3, cores, 64 }));
        options.jobs = 1;
        EXPECT_EQ (parallelJobsFor (options), 1);
        options.inputs = { "a.wav" };
        options.jobs = 8;
        EXPECT_EQ (parallelJobsFor (options), 1);
    }
}
