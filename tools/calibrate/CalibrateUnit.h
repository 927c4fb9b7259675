#pragma once

#include "CalibrationOptions.h"

/** What a calibration run did: the report's text on success, or why nothing was written. */
struct CalibrationOutcome
{
    juce::String problem;
    juce::String report;
};

/** Reads the recordings, measures the unit, designs its set and writes the set, the
    report and its picture; all three or none. */
CalibrationOutcome calibrateUnit (const CalibrationOptions& options);
