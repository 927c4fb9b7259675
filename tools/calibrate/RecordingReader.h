#pragma once

#include "Calibration.h"

#include <juce_core/juce_core.h>

#include <optional>

/** A recording read for calibration: every channel, as doubles at full scale +-1. */
struct CalibrationRecording
{
    acoustics::CapsuleSignals channels;
    double sampleRateHz = 0.0;
    juce::String problem;  ///< why it could not be read, after the file's name; empty on success
};

/** Reads `file` from `fromSeconds` up to `toSeconds` (or its end), at most two minutes:
    more adds nothing to the averages. */
CalibrationRecording readCalibrationRecording (const juce::File& file, double fromSeconds = 0.0,
                                               std::optional<double> toSeconds = std::nullopt);
