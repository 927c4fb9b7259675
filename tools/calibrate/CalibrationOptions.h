#pragma once

#include "EncoderDesign.h"

#include <juce_core/juce_core.h>

/** What corvane-calibrate was asked to do. */
struct CalibrationOptions
{
    enum class Mode { diffuse, directional };

    Mode mode = Mode::directional;
    juce::File input;          ///< the diffuse recording, or the list of directional takes
    juce::String unitName;     ///< names the results: "<unit>.wav", "<unit>-report.txt", "<unit>-report.png"
    juce::File outputFolder;
    acoustics::FilterType type = acoustics::FilterType::type1;
    bool force = false;        ///< replace results that exist

    juce::File filterFile() const  { return outputFolder.getChildFile (unitName + ".wav"); }
    juce::File reportFile() const  { return outputFolder.getChildFile (unitName + "-report.txt"); }
    juce::File pictureFile() const { return outputFolder.getChildFile (unitName + "-report.png"); }
};

/** Reads the command line into `options`; returns why it cannot, or an empty string. */
juce::String parseCalibrationOptions (const juce::StringArray& arguments, CalibrationOptions& options);

/** The command line's help. */
juce::String calibrationUsage();
