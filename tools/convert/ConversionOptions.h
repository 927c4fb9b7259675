#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

/** What one run of the offline converter is asked to do. */
struct ConversionOptions
{
    juce::StringArray inputs;           ///< A-format recordings
    juce::File outputFolder;            ///< empty: next to each input
    bool force = false;                 ///< overwrite existing outputs
    int jobs = 1;                       ///< files converted in parallel, as asked (see parallelJobsFor)
    juce::File preset;                  ///< a state saved by the plug-in, applied first
    juce::File customFilter;            ///< a user's 64-channel filter set
    juce::File mapFile;                 ///< a PNG picture of the sound field, if wanted
    double mapWindowSeconds = 0.0;      ///< map only the take's first seconds; 0: all of it
    std::map<juce::String, float> parameterValues; ///< by parameter ID, unnormalised
};

/** Reads the command line. Every parameter of the plug-in is an option named after its
    ID in lower case with hyphens (--mic-width, --ms-balance, ...); choices take the
    plug-in's own texts (case ignored) and, for --output, the short names ambix2, ambix1,
    fuma2, fuma1, vmic and ms; --filter also takes a filter file; --high-pass takes 80,
    120, 160 or off; switches (--activate-r) take no value.
    The ranges and texts are those of `plugin`'s own parameters.
    Returns an error message naming the option and what it accepts, or an empty string. */
juce::String parseConversionOptions (const juce::StringArray& arguments, const juce::AudioProcessor& plugin,
                                     ConversionOptions& options);

/** The option list, for --help. */
juce::String conversionUsage (const juce::AudioProcessor& plugin);
