// corvane-calibrate: measures one Corvane microphone from recordings (diffuse noise, or a
// source at known directions) and designs its own compensation filters.

#include "CalibrateUnit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // Sets up JUCE for the whole run, which the chart's drawing and text use.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // --help anywhere prints the usage and exits 0; no arguments at all also print it but exit 2.
    if (arguments.isEmpty() || arguments.contains ("--help"))
    {
        std::cout << calibrationUsage();
        return arguments.isEmpty() ? 2 : 0;
    }

    CalibrationOptions options;
    // Exit codes: 2 for a command-line problem, followed by the usage; 1 when calibration wrote
    // nothing; 0 on success.
    if (const auto problem = parseCalibrationOptions (arguments, options); problem.isNotEmpty())
    {
        std::cerr << "corvane-calibrate: " << problem << "\n" << calibrationUsage();
        return 2;
    }

    const auto outcome = calibrateUnit (options);
    if (outcome.problem.isNotEmpty())
    {
        std::cerr << "corvane-calibrate: nothing written: " << outcome.problem << "\n";
        return 1;
    }

    // The report goes to standard output, followed by the filter file's full path and the other
    // two results by name.
    std::cout << outcome.report << "\nWrote " << options.filterFile().getFullPathName() << ", "
              << options.reportFile().getFileName() << " and " << options.pictureFile().getFileName() << "\n";
    return 0;
}
