#pragma once

#include "CalibrationOptions.h"
#include "Calibration.h"
#include "EncoderAccuracy.h"

#include <juce_graphics/juce_graphics.h>

/** How the unit encodes, measured on its fitted model: with the built-in set (before),
    with its own set (after), and the ideal array with the built-in set for reference. */
struct CalibrationFigures
{
    acoustics::EncoderAccuracy ideal, before, after;
};

/** The report's text: what was measured, each capsule's fitted parameters with their
    standard errors, and the figures before and after. */
juce::String describeCalibration (const CalibrationOptions& options, const acoustics::UnitCalibration& calibration,
                                  const CalibrationFigures& figures, double sampleRateHz, int taps);

/** Correlation per order and the first-order direction error against frequency, before
    and after, with the ideal array's curves for reference. */
juce::Image drawCalibrationChart (const CalibrationFigures& figures, const juce::String& title);
