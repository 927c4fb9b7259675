/*
 * Runs one calibration from options to files. It measures the unit from a diffuse recording or
 * from a list of directional takes, then designs both the unit's own filter set and the built-in
 * set at the same rate and length. Both sets are measured for the report and the chart. Every
 * check that can refuse the run comes before any output, and the three results go to temporary
 * files that are moved over their targets only once all three are written.
 */
#include "CalibrateUnit.h"
#include "CalibrationReport.h"
#include "FilterSetReader.h"
#include "RecordingReader.h"
#include "TakeList.h"
#include "UnitFilterDesign.h"
#include "WavFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    using namespace acoustics;

    // A measurement's result plus the rate it was recorded at, which the filter design and the
    // output files both need.
    struct MeasuredUnit
    {
        UnitCalibration calibration;
        double sampleRateHz = 0.0;
    };

    /** "90", "22.5", "-40": as a person would write the angle in a take list. */
    juce::String degreesText (double degrees)
    {
        // Three decimals, then trailing zeros and a dangling point are removed: 100.0 becomes
        // "100.000", then "100.", then "100", and 22.5 becomes "22.5".
        auto text = juce::String (degrees, 3);
        return text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    }

    juce::String rateProblem (double rate)
    {
        // An empty result means the rate lies within the FilterSetReader range; callers treat any
        // text as the reason to stop.
        if (rate >= FilterSetReader::lowestRateHz && rate <= FilterSetReader::highestRateHz)
            return {};
        return "has a sample rate of " + juce::String (rate) + " Hz; recordings are made at "
             + juce::String (FilterSetReader::lowestRateHz) + " to " + juce::String (FilterSetReader::highestRateHz) + " Hz";
    }

    MeasuredUnit measureDiffuse (const juce::File& input)
    {
        MeasuredUnit measured;
        const auto recording = readCalibrationRecording (input);
        measured.sampleRateHz = recording.sampleRateHz;
        // A read failure takes precedence over the rate check, and any problem, including one from
        // the fit itself, is prefixed with the file's name.
        const auto problem = recording.problem.isNotEmpty() ? recording.problem : rateProblem (recording.sampleRateHz);
        if (problem.isEmpty())
            measured.calibration = calibrateDiffuse (recording.channels, recording.sampleRateHz);
        else
            measured.calibration.problem = problem.toStdString();

        if (! measured.calibration.problem.empty())
            measured.calibration.problem = input.getFileName().toStdString() + " " + measured.calibration.problem;
        return measured;
    }

    MeasuredUnit measureDirectional (const juce::File& list)
    {
        MeasuredUnit measured;
        std::vector<Take> takes;
        if (const auto problem = readTakeList (list, takes); problem.isNotEmpty())
        {
            measured.calibration.problem = problem.toStdString();
            return measured;
        }

        std::vector<SourceRecording> recordings;
        for (const auto& take : takes)
        {
            // Each take is labelled with its file, list line and direction so that a problem names
            // the take it came from; the same label goes with the recording into the fit.
            const auto name = take.file.getFileName() + " (line " + juce::String (take.line) + ": azimuth "
                            + degreesText (take.azimuthDegrees) + ", elevation " + degreesText (take.elevationDegrees) + ")";
            // Takes without an onset read from the file's start; endSeconds is set only for takes
            // followed by a later onset in the same file.
            auto recording = readCalibrationRecording (take.file, take.onsetSeconds.value_or (0.0), take.endSeconds);
            auto problem = recording.problem.isNotEmpty() ? recording.problem : rateProblem (recording.sampleRateHz);
            // Every take must share the first readable take's rate, and the first failing take
            // stops the whole measurement.
            if (problem.isEmpty() && measured.sampleRateHz > 0.0 && recording.sampleRateHz != measured.sampleRateHz)
                problem = "is at " + juce::String (recording.sampleRateHz) + " Hz, the takes before it at " + juce::String (measured.sampleRateHz) + " Hz";
            if (problem.isNotEmpty())
            {
                measured.calibration.problem = (name + " " + problem).toStdString();
                return measured;
            }
            measured.sampleRateHz = recording.sampleRateHz;
            recordings.push_back ({ Direction::fromDegrees (take.azimuthDegrees, take.elevationDegrees),
                                    std::move (recording.channels), name.toStdString() });
        }

        measured.calibration = calibrateDirectional (recordings, measured.sampleRateHz);
        return measured;
    }

    int tapsFor (double rate)
    {
        // The built-in sets' lengths where there is one, else the same length in time.
        const auto builtIn = EncoderDesign::tapsForRate ((int) rate);
        // A rate without a built-in length, say 88200 Hz, would get 1024 x 88200 / 48000 = 1881.6,
        // rounded to 1882 taps.
        return builtIn > 0 ? builtIn : juce::roundToInt (1024.0 * rate / 48000.0);
    }
}

CalibrationOutcome calibrateUnit (const CalibrationOptions& options)
{
    CalibrationOutcome outcome;
    // Existing results refuse the run before any reading or design, unless --force is given.
    for (const auto& result : { options.filterFile(), options.reportFile(), options.pictureFile() })
        if (result.exists() && ! options.force)
        {
            outcome.problem = result.getFullPathName() + " exists (--force replaces it)";
            return outcome;
        }

    const auto measured = options.mode == CalibrationOptions::Mode::diffuse ? measureDiffuse (options.input)
                                                                            : measureDirectional (options.input);
    if (! measured.calibration.problem.empty())
    {
        outcome.problem = juce::String (measured.calibration.problem);
        return outcome;
    }

    // Fractional rates are truncated here; the filters, the built-in set and the file header all
    // use this whole rate.
    const auto rate = (int) measured.sampleRateHz;
    const auto taps = tapsFor (rate);
    const auto& unit = measured.calibration.unit;
    const auto filters = designUnitFilterSet (unit, options.type, rate, taps);
    // The built-in set has the same rate and tap count so that before and after compare like with
    // like.
    const auto builtIn = EncoderDesign::designFilterSet (options.type, rate, taps);

    // "ideal" is the built-in set on the ideal array, "before" is the built-in set on the fitted
    // unit, and "after" is the unit's own set on the same model.
    CalibrationFigures figures { measureEncoder (builtIn, rate), measureEncoder (builtIn, rate, unit), measureEncoder (filters, rate, unit) };
    outcome.report = describeCalibration (options, measured.calibration, figures, rate, taps);

    if (! options.outputFolder.createDirectory())
    {
        outcome.problem = "cannot create " + options.outputFolder.getFullPathName();
        return outcome;
    }

    // Each result is written beside its target and moved into place only when all are.
    juce::TemporaryFile filterFile (options.filterFile()), reportFile (options.reportFile()), pictureFile (options.pictureFile());
    const auto description = "Corvane " + EncoderDesign::typeName (options.type) + " compensation filters for unit "
                           + options.unitName.toStdString() + ", " + std::to_string (rate) + " Hz, " + std::to_string (taps) + " taps";
    // Short-circuit order: the report is written only if the filter file was.
    auto written = writeWav32 (filterFile.getFile().getFullPathName().toStdString(), rate, filters, description)
                && reportFile.getFile().replaceWithText (outcome.report);
    if (written)
    {
        juce::FileOutputStream stream (pictureFile.getFile());
        juce::PNGImageFormat png;
        const auto chart = drawCalibrationChart (figures, "Unit " + options.unitName + ": before and after calibration");
        written = stream.openedOk() && png.writeImageToStream (chart, stream);
        // Flushing before reading the status makes a write error in buffered data count as a
        // failure.
        stream.flush();
        written = written && stream.getStatus().wasOk();
    }
    written = written && filterFile.overwriteTargetFileWithTemporary() && reportFile.overwriteTargetFileWithTemporary()
           && pictureFile.overwriteTargetFileWithTemporary();

    if (! written)
    {
        // On any failure the targets are deleted so that no partial set of results remains.
        for (const auto& result : { options.filterFile(), options.reportFile(), options.pictureFile() })
            result.deleteFile();
        outcome.problem = "could not write the results to " + options.outputFolder.getFullPathName() + " (disk full?)";
    }
    return outcome;
}
