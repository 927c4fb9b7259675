/*
 * Turns command-line arguments into ConversionOptions, taking most options from the plug-in's own
 * parameters. Each ranged parameter answers to an option spelled from its ID; its choices accept
 * their texts with case ignored, and its numbers must lie within its range. A few options are
 * matched by name first. Any other argument starting with -- must match a parameter, or the parse
 * stops with a message. The same helpers build the --help text, so usage and parsing describe the
 * same options.
 */
#include "ConversionOptions.h"
#include "ParameterChoices.h"
#include "ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    /** True for an optional sign, digits and at most one decimal point with a digit
        somewhere: "-3", "+0.5", ".25", "12."; not "1.2.3", "30-", "-", "." or "+-3". */
    bool isDecimalNumber (const juce::String& text)
    {
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;
        auto digits = 0, points = 0;
        // points++ == 0 lets only the first point through; a second one falls to return false, as
        // in "1.2.3".
        for (; ! p.isEmpty(); ++p)
        {
            if (juce::CharacterFunctions::isDigit (*p))
                ++digits;
            else if (*p == '.' && points++ == 0)
                continue;
            else
                return false;
        }
        // A sign or a point alone has no digits and is refused, and so is an empty string.
        return digits > 0;
    }

    juce::String optionNameOf (const juce::String& parameterId)
    {
        // Each capital becomes a hyphen and its lower case, so an ID micWidth gives --mic-width.
        juce::String name ("--");
        for (auto c : parameterId)
            name << (juce::CharacterFunctions::isUpperCase (c) ? juce::String ("-") + juce::CharacterFunctions::toLowerCase (c)
                                                               : juce::String::charToString (c));
        return name;
    }

    /** The "output" index of a short name, or -1. */
    int outputOfShortName (const juce::String& name)
    {
        for (int i = 0; i < (int) outputFormatShortNames.size(); ++i)
            if (name.equalsIgnoreCase (outputFormatShortNames[(size_t) i]))
                return i;
        return -1;
    }

    juce::RangedAudioParameter* parameterForOption (const juce::AudioProcessor& plugin, const juce::String& option)
    {
        // Parameters that are not ranged are never options; the first one whose spelled name
        // matches wins.
        for (auto* parameter : plugin.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (optionNameOf (ranged->getParameterID()) == option)
                    return ranged;
        return nullptr;
    }

    juce::String allowedValues (juce::RangedAudioParameter& parameter)
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            // Choice texts are quoted and joined, e.g. "A", "B"; --output also lists its short
            // names and --filter a file.
            auto allowed = "\"" + choice->choices.joinIntoString ("\", \"") + "\"";
            if (parameter.getParameterID() == ParameterIds::output)
                allowed << " or " << juce::StringArray (outputFormatShortNames.data(), (int) outputFormatShortNames.size()).joinIntoString (", ");
            if (parameter.getParameterID() == ParameterIds::filter)
                allowed << " or a 64-channel filter file";
            return allowed;
        }
        // Other parameters are described by the unnormalised ends of their range.
        const auto& range = parameter.getNormalisableRange();
        return "a number from " + juce::String (range.start) + " to " + juce::String (range.end);
    }

    /** Reads `text` as a value of `parameter`; false when it is not one. */
    bool readValue (juce::RangedAudioParameter& parameter, const juce::String& text, float& value)
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        {
            // A choice's value is its index in the list; the texts are matched before the short
            // names.
            for (int i = 0; i < choice->choices.size(); ++i)
                if (choice->choices[i].equalsIgnoreCase (text))
                    return (value = (float) i), true;

            // A short name's position in outputFormatShortNames is taken as the choice index.
            if (parameter.getParameterID() == ParameterIds::output)
                if (const auto output = outputOfShortName (text); output >= 0)
                    return (value = (float) output), true;
            return false;
        }

        // Only text that isDecimalNumber accepts is converted, so trailing or stray characters are
        // refused rather than partly read.
        if (! isDecimalNumber (text))
            return false;
        value = text.getFloatValue();
        const auto& range = parameter.getNormalisableRange();
        // Both range ends are allowed.
        return value >= range.start && value <= range.end;
    }

    juce::String readHighPass (const juce::String& text, ConversionOptions& options)
    {
        // off clears the switch and leaves any cutoff as it was.
        if (text.equalsIgnoreCase ("off"))
            return options.parameterValues[ParameterIds::highPass] = 0.0f, juce::String();

        // The text must equal 80, 120 or 160 exactly; the cutoff choice is its index, so 120 sets
        // the switch to 1 and the cutoff to 1, while "0120" is refused.
        const int cutoffs[] = { 80, 120, 160 };
        for (int i = 0; i < 3; ++i)
            if (text == juce::String (cutoffs[i]))
            {
                options.parameterValues[ParameterIds::highPass] = 1.0f;
                options.parameterValues[ParameterIds::hpCutoff] = (float) i;
                return {};
            }
        return "--high-pass: \"" + text + "\" is not one of 80, 120, 160 or off";
    }
}

juce::String parseConversionOptions (const juce::StringArray& arguments, const juce::AudioProcessor& plugin,
                                     ConversionOptions& options)
{
    // Arguments without a leading -- are input names wherever they stand, so inputs and options
    // may be mixed.
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        if (! argument.startsWith ("--"))
        {
            options.inputs.add (argument);
            continue;
        }

        // needsValue takes the next argument as the value by advancing i, so it is not read again
        // as an input or option; at the end of the list it returns false.
        const auto needsValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= arguments.size())
                return false;
            value = arguments[++i];
            return true;
        };

        juce::String value;
        if (argument == "--force")
        {
            options.force = true;
        }
        else if (argument == "--jobs")
        {
            // Only digits count, and not all zeros: "0" and "000" fail while "007" gives 7; more
            // than six digits are taken as 999999 without parsing, which keeps the value within
            // int.
            if (! needsValue (value) || value.isEmpty() || ! value.containsOnly ("0123456789") || value.trimCharactersAtStart ("0").isEmpty())
                return "--jobs needs a whole number of at least 1";
            // More jobs than inputs or cores gain nothing; parallelJobsFor bounds them.
            options.jobs = value.length() > 6 ? 999999 : value.getIntValue();
        }
        else if (argument == "--output-folder")
        {
            if (! needsValue (value))
                return "--output-folder needs a folder";
            // Relative paths are resolved against the working directory at parse time.
            options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (argument == "--preset")
        {
            if (! needsValue (value))
                return "--preset needs a file saved by the plug-in";
            options.preset = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            // Only the preset must already exist; the output folder and map file are not looked at
            // here.
            if (! options.preset.existsAsFile())
                return "--preset: " + options.preset.getFullPathName() + " does not exist";
        }
        else if (argument == "--map")
        {
            // The suffix check ignores case, so .PNG is accepted.
            if (! needsValue (value) || ! value.endsWithIgnoreCase (".png"))
                return "--map needs a file name ending in .png";
            options.mapFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (argument == "--map-window")
        {
            // The window must be a decimal above 0; the 0 that means the whole take is only the
            // default.
            if (! needsValue (value) || ! isDecimalNumber (value) || value.getDoubleValue() <= 0.0)
                return "--map-window needs a number of seconds above 0";
            options.mapWindowSeconds = value.getDoubleValue();
        }
        else if (argument == "--high-pass")
        {
            if (! needsValue (value))
                return "--high-pass needs 80, 120, 160 or off";
            if (auto error = readHighPass (value, options); error.isNotEmpty())
                return error;
        }
        else if (auto* parameter = parameterForOption (plugin, argument))
        {
            // A switch takes no value; naming it sets it to 1.
            if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
            {
                options.parameterValues[parameter->getParameterID()] = 1.0f;
                continue;
            }

            if (! needsValue (value))
                return argument + " needs " + allowedValues (*parameter);

            float number = 0.0f;
            // Choice texts are tried before file names, so a file named like a choice text is read
            // as that choice.
            if (readValue (*parameter, value, number))
            {
                options.parameterValues[parameter->getParameterID()] = number;
            }
            else if (parameter->getParameterID() == ParameterIds::filter
                     && juce::File::getCurrentWorkingDirectory().getChildFile (value).existsAsFile())
            {
                options.customFilter = juce::File::getCurrentWorkingDirectory().getChildFile (value);
                options.parameterValues[ParameterIds::filter] = 5.0f; // "Custom"
            }
            else
            {
                // The message lists what the option accepts, built the same way as in the usage.
                return argument + ": \"" + value + "\" is not " + allowedValues (*parameter);
            }
        }
        else
        {
            // The parse stops at the first unknown option; arguments after it are not read.
            return "unknown option " + argument + " (see --help)";
        }
    }

    // Checked only after every argument was read, so an option error is reported before a missing
    // input.
    if (options.inputs.isEmpty())
        return "no input files given (see --help)";

    // A user file chosen by name needs the file, from --filter FILE or from the preset.
    if (const auto filter = options.parameterValues.find (ParameterIds::filter); filter != options.parameterValues.end())
        if (isUserFile (filterChoiceFromParameter (filter->second)) && options.customFilter == juce::File() && options.preset == juce::File())
            return juce::String ("--filter \"") + filterChoiceTexts[(size_t) filterChoiceFromParameter (filter->second)]
                 + "\" needs a filter file: give its path (--filter FILE)";
    // An empty string means the options were read without error.
    return {};
}

juce::String conversionUsage (const juce::AudioProcessor& plugin)
{
    juce::String usage ("usage: corvane-convert [options] recording.wav ...\n\n"
                        "Converts eight-channel A-format recordings of the Corvane microphone with the\n"
                        "Corvane Converter's own engine. Options:\n"
                        "  --output-folder DIR   where the results go (default: next to each input)\n"
                        "  --force               overwrite existing results\n"
                        "  --jobs N              convert N files at a time\n"
                        "  --preset FILE         apply a state saved by the plug-in first\n"
                        "  --map FILE.png        picture the sound field and print where it came from\n"
                        "  --map-window S        map only the first S seconds of each take\n"
                        "  --high-pass 80|120|160|off\n");

    // Lists every ranged parameter in the plug-in's order, except the two high-pass ones that
    // --high-pass covers.
    for (auto* parameter : plugin.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto id = ranged->getParameterID();
            if (id == ParameterIds::highPass || id == ParameterIds::hpCutoff)
                continue;
            // Names are padded to 20 characters so the descriptions line up; the parameter's name
            // is asked for at most 100 characters.
            usage << "  " << optionNameOf (id).paddedRight (' ', 20) << "  " << ranged->getName (100) << ": "
                  << (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr ? juce::String ("a switch") : allowedValues (*ranged))
                  << "\n";
        }
    return usage;
}
