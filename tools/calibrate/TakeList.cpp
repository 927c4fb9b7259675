/*
 * Parses a take list. Each non-blank line, once any # comment is removed, gives a file relative to
 * the list's folder, an azimuth, an elevation and optionally an onset in seconds. The first bad
 * line stops parsing with its line number. After all lines pass, takes that share a file and have
 * onsets get their end times from the next onset.
 */
#include "TakeList.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
    std::optional<double> numberOf (const juce::String& text)
    {
        const auto trimmed = text.trim();
        // Only sign, digit, point and exponent characters are accepted, and a non-finite result is
        // rejected.
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("+-.0123456789eE"))
            return std::nullopt;
        const auto value = trimmed.getDoubleValue();
        return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
    }
}

juce::String readTakeList (const juce::File& list, std::vector<Take>& takes)
{
    if (! list.existsAsFile())
        return list.getFullPathName() + " does not exist";

    juce::StringArray lines;
    list.readLines (lines);

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto text = lines[i].upToFirstOccurrenceOf ("#", false, false).trim();
        if (text.isEmpty())
            continue;

        juce::StringArray fields;
        // Quotes keep a file name with spaces as one token, and unquoted removes them.
        fields.addTokens (text, " \t", "\"");
        fields.removeEmptyStrings();
        const auto where = list.getFileName() + " line " + juce::String (i + 1) + ": ";
        if (fields.size() < 3 || fields.size() > 4)
            return where + "needs FILE AZIMUTH ELEVATION [ONSET]";

        Take take;
        take.file = list.getParentDirectory().getChildFile (fields[0].unquoted());
        take.line = i + 1;
        const auto azimuth = numberOf (fields[1]), elevation = numberOf (fields[2]);
        // Azimuth may be any finite number; elevation must lie within plus or minus 90.
        if (! azimuth || ! elevation || std::abs (*elevation) > 90.0)
            return where + "the direction \"" + fields[1] + " " + fields[2] + "\" is not an azimuth and an elevation (-90 to 90) in degrees";
        take.azimuthDegrees = *azimuth;
        take.elevationDegrees = *elevation;

        if (fields.size() == 4)
        {
            take.onsetSeconds = numberOf (fields[3]);
            if (! take.onsetSeconds || *take.onsetSeconds < 0.0)
                return where + "the onset \"" + fields[3] + "\" is not a time in seconds";
        }
        takes.push_back (take);
    }

    // Each onset runs until the next one in the same file.
    std::map<juce::String, std::vector<Take*>> byFile;
    // Grouped by full path. For example, onsets 0, 12.5 and 30 in one file end at 12.5, at 30 and
    // at the file's end. The pointers stay valid because takes no longer grows.
    for (auto& take : takes)
        if (take.onsetSeconds)
            byFile[take.file.getFullPathName()].push_back (&take);
    for (auto& [file, inFile] : byFile)
    {
        std::sort (inFile.begin(), inFile.end(), [] (const Take* a, const Take* b) { return *a->onsetSeconds < *b->onsetSeconds; });
        for (size_t i = 0; i + 1 < inFile.size(); ++i)
            inFile[i]->endSeconds = inFile[i + 1]->onsetSeconds;
    }

    if (takes.empty())
        return list.getFileName() + " lists no takes";
    return {};
}
