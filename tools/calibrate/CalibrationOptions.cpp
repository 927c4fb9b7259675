/*
 * Turns the command line into CalibrationOptions and supplies its help text. The first two
 * arguments are always the mode and the input, and the rest are options in any order. The unit
 * name is checked last because it names all three result files.
 */
#include "CalibrationOptions.h"

namespace
{
    // Rejects an empty name, a leading dot, path separators, the characters Windows forbids in
    // file names, and anything over 100 characters.
    bool isUsableUnitName (const juce::String& name)
    {
        // It becomes a file name: no folders, nothing hidden.
        return name.isNotEmpty() && ! name.startsWithChar ('.') && ! name.containsAnyOf ("/\\:*?\"<>|")
            && name.length() <= 100;
    }
}

juce::String parseCalibrationOptions (const juce::StringArray& arguments, CalibrationOptions& options)
{
    if (arguments.size() < 2)
        return "needs a mode (diffuse or directional) and a recording or take list";

    // Modes are matched exactly, case included.
    if (arguments[0] == "diffuse")
        options.mode = CalibrationOptions::Mode::diffuse;
    else if (arguments[0] == "directional")
        options.mode = CalibrationOptions::Mode::directional;
    else
        return "unknown mode \"" + arguments[0] + "\" (diffuse or directional)";

    // Both paths resolve against the working directory; the output folder stays there unless --out
    // replaces it.
    options.input = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[1]);
    options.outputFolder = juce::File::getCurrentWorkingDirectory();

    for (int i = 2; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];
        // An option that needs a value but comes last on the line falls through to the final
        // error, which then also mentions the missing value.
        const auto hasValue = i + 1 < arguments.size();

        if (option == "--force")
            options.force = true;
        else if (option == "--unit" && hasValue)
            options.unitName = arguments[++i];
        else if (option == "--out" && hasValue)
            options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        else if (option == "--type" && hasValue)
        {
            const auto value = arguments[++i];
            // Matching ignores case, so "2ln" is read as 2LN.
            const auto found = juce::StringArray { "1", "2", "1LN", "2LN" }.indexOf (value, true);
            if (found < 0)
                return "--type takes 1, 2, 1LN or 2LN, not \"" + value + "\"";
            // The options' order is FilterType's: Type 1, Type 2, Type 1 LN, Type 2 LN.
            options.type = static_cast<acoustics::FilterType> (found);
        }
        else
            return "unknown option \"" + option + "\"" + (hasValue ? juce::String() : juce::String (" or a missing value"));
    }

    // This is checked after the loop, so --unit may appear anywhere among the options.
    if (options.unitName.isEmpty())
        return "needs --unit NAME: the unit's name (its serial number, say) names the results";
    if (! isUsableUnitName (options.unitName))
        return "the unit's name \"" + options.unitName + "\" cannot name a file";
    return {};
}

juce::String calibrationUsage()
{
    // Printed on --help, when there are no arguments, and after any command-line error.
    return "usage: corvane-calibrate diffuse RECORDING --unit NAME [options]\n"
           "       corvane-calibrate directional TAKES.txt --unit NAME [options]\n"
           "\n"
           "Measures one Corvane microphone and designs its own compensation filters.\n"
           "  diffuse      RECORDING is at least 3 s of the microphone in diffuse noise (a\n"
           "               reverberant room, or noise from many loudspeakers at once): corrects\n"
           "               each capsule's gain and magnitude response.\n"
           "  directional  TAKES.txt lists recordings of a source at known directions, one per\n"
           "               line: FILE AZIMUTH ELEVATION [ONSET], degrees and seconds; lines\n"
           "               with onsets share one file, each source sounding from its onset\n"
           "               to the next. At least 8 directions, above, below and around (a\n"
           "               turntable at 10-30 positions): fits each capsule's gain, pattern,\n"
           "               pointing, place and magnitude response.\n"
           "\n"
           "Writes NAME.wav (the 64-channel set: load it as \"Custom\" in Corvane Converter,\n"
           "or give it to corvane-convert --filter), NAME-report.txt and NAME-report.png.\n"
           "  --unit NAME   the unit's name, for the results (required)\n"
           "  --out FOLDER  where to write them (default: here)\n"
           "  --type T      the built-in set to match: 1, 2, 1LN or 2LN (default 1)\n"
           "  --force       replace results that exist\n";
}
