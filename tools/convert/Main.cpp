// corvane-convert: converts A-format recordings of the Corvane microphone with the
// Corvane Converter's own engine, offline, one or many files at a time.

#include "Batch.h"
#include "CheckedOutputStream.h"
#include "OfflineConverter.h"
#include "PartialFile.h"
#include "PluginProcessor.h"
#include "RealFft.h"

#include <iostream>
#include <set>
#include <unistd.h>

namespace
{
    void showProgress (int done, int total)
    {
        // Each cell of the 30-wide bar is 1/30 of the jobs: with 7 of 20 done, filled = 7 * 30 /
        // 20 = 10 (integer division), so 10 '#' and 20 spaces; with no jobs the bar is drawn full
        // instead of dividing by zero.
        constexpr int width = 30;
        const auto filled = total == 0 ? width : done * width / total;
        // No newline: the completion callback clears this line before printing, and the next bar
        // overwrites it.
        std::cout << "[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), ' ') << "] "
                  << done << "/" << total << " files" << std::flush;
    }

    /** Writes the picture; says where the sound came from, or why there is no picture. */
    JobOutcome writeMap (const SoundFieldMap& map, const juce::File& file)
    {
        // The same five directions go into the text report and into the rendered picture, so the
        // two agree.
        const auto directions = map.strongestDirections (5);
        JobOutcome outcome;
        outcome.report << "  sound field map " << file.getFullPathName() << "; strongest directions (azimuth, elevation):\n";
        for (const auto& d : directions)
            outcome.report << "    " << juce::String (d.azimuthDegrees, 1) << ", " << juce::String (d.elevationDegrees, 1)
                           << " deg at " << juce::String (d.levelDb, 1) << " dB\n";

        // The image is written under the partial name and moved onto `file` only by commit, so a
        // failed write leaves no picture that looks finished.
        PartialFile partial (file);
        auto writeFailed = false;
        {
            // The stream is given writeFailed by reference; the braces end its lifetime before the
            // flag decides whether to commit.
            CheckedOutputStream stream (partial.getFile(), writeFailed);
            juce::PNGImageFormat png;
            writeFailed = writeFailed || ! png.writeImageToStream (map.render (directions), stream);
        }
        outcome.converted = ! writeFailed && partial.commit();
        if (! outcome.converted)
            outcome.problem = "converted, but could not write the map " + file.getFullPathName() + " (disk full?)";
        return outcome;
    }

    JobOutcome convertJob (const BatchJob& job, const ConversionOptions& options)
    {
        // An existing map is refused before any audio is converted.
        if (job.map != juce::File() && job.map.exists() && ! options.force)
            return { false, job.map.getFullPathName() + " exists (--force overwrites it)", {}, {}, 0.0 };

        SoundFieldMap map;
        const auto report = convertRecording (job.input, job.output, options, job.map != juce::File() ? &map : nullptr);
        if (! report.converted())
            return { false, report.problem, report.warning, {}, 0.0 };

        // A map that cannot be written makes the job a failure even though its audio was written;
        // the warning and the audio seconds are kept either way.
        auto outcome = job.map != juce::File() ? writeMap (map, job.map) : JobOutcome { true, {}, {}, {}, 0.0 };
        outcome.warning = report.warning;
        outcome.audioSeconds = report.audioSeconds;
        return outcome;
    }

    /** Partial results of runs that were killed before they could remove them. */
    void reportStalePartialFiles (const std::vector<BatchJob>& jobs)
    {
        // A set, so a folder shared by many outputs is scanned once and each stale file is
        // reported once.
        std::set<juce::String> folders;
        for (const auto& job : jobs)
            folders.insert (job.output.getParentDirectory().getFullPathName());
        for (const auto& folder : folders)
            for (const auto& stale : PartialFile::findStale (juce::File (folder)))
                std::cerr << "corvane-convert: " << stale.getFullPathName()
                          << " is a partial result of an interrupted run; it can be deleted\n";
    }

    int run (const juce::StringArray& arguments)
    {
        const TessaroAudioProcessor reference; // the plug-in's parameters, for the options

        // No arguments prints the usage and exits with 2, the same code as a bad command line;
        // --help exits with 0.
        if (arguments.contains ("--help") || arguments.isEmpty())
        {
            std::cout << conversionUsage (reference);
            return arguments.isEmpty() ? 2 : 0;
        }

        ConversionOptions options;
        std::vector<BatchJob> jobs;
        // Each step runs only if the ones before succeeded, so the first error is the one
        // reported: options, then preset, then the job list.
        auto error = parseConversionOptions (arguments, reference, options);
        if (error.isEmpty())
            error = completeOptionsFromPreset (options);
        if (error.isEmpty())
            error = planBatch (options, jobs);
        if (error.isNotEmpty())
        {
            std::cerr << "corvane-convert: " << error << "\n";
            return 2;
        }

        if (options.outputFolder != juce::File() && ! options.outputFolder.createDirectory())
        {
            std::cerr << "corvane-convert: cannot create " << options.outputFolder.getFullPathName() << "\n";
            return 1;
        }

        // Scanned before this run writes anything; partial files named with this process's ID
        // would not count, since that process is running.
        reportStalePartialFiles (jobs);
        // Installed before runBatch so every partial file of the conversions is covered.
        PartialFile::removeOnInterrupt();

        // The progress bar and its escape sequences are used only on a terminal; redirected output
        // gets plain lines.
        const auto onTerminal = isatty (STDOUT_FILENO) == 1;
        auto numFinished = 0;
        auto audioSeconds = 0.0;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto converted = runBatch (jobs, parallelJobsFor (options),
                                         [&options] (const BatchJob& job) { return convertJob (job, options); },
                                         [&] (const BatchJob& job, const JobOutcome& outcome)
        {
            if (onTerminal)
                std::cout << "\r\033[K"; // the progress bar gives way to the message
            if (outcome.warning.isNotEmpty())
                std::cerr << "warning   " << job.nameAsGiven << ": " << outcome.warning << "\n";
            // Added for every outcome, so a job that failed only at writing its map still counts
            // its converted audio.
            audioSeconds += outcome.audioSeconds;
            if (outcome.converted)
                std::cout << "converted " << job.nameAsGiven << " -> " << job.output.getFullPathName() << "\n" << outcome.report;
            else
                std::cerr << "failed    " << job.nameAsGiven << ": " << outcome.problem << "\n";
            if (onTerminal)
                showProgress (++numFinished, (int) jobs.size());
        });

        if (onTerminal)
            std::cout << "\r\033[K";
        const auto failed = (int) jobs.size() - converted;
        std::cout << converted << " of " << jobs.size() << " converted";
        if (failed > 0)
            std::cout << ", " << failed << " failed";
        const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        // Example: 600 s of audio in 12 s is 50 x real time; skipped when nothing was converted or
        // no time was measured.
        if (audioSeconds > 0.0 && wallSeconds > 0.0)
            std::cout << " (" << juce::String (audioSeconds, 1) << " s of audio in " << juce::String (wallSeconds, 2)
                      << " s, " << juce::roundToInt (audioSeconds / wallSeconds) << " x real time)";
        std::cout << "\n";
        // 0 only when every job converted, 1 otherwise; 2 is kept for command-line errors.
        return failed == 0 ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    // A conversion is over in seconds: a second of FFT trials per transform size would
    // cost more than the measured transforms save.
    RealFft::setPlanning (RealFft::Planning::estimated);
    // argv[0], the program's name, is skipped; the rest are taken as UTF-8.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return run (arguments);
}
