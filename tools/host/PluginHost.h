#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads built plug-ins (VST3, LV2) through JUCE's plug-in hosting and drives them
    offline, as a host would.

    Threading: call everything on the message thread; an instance is processed on the
    calling thread, block after block.
*/
class PluginHost
{
public:
    PluginHost();

    /** Makes the LV2 plug-ins in the bundles inside `folder` loadable by their URIs. */
    void addLv2Folder (const juce::File& folder);

    /** Loads the first plug-in found in `fileOrIdentifier` (a .vst3 bundle, or the URI of an
        LV2 plug-in in a known folder), ready to play at `sampleRateHz` with blocks of up to
        `blockSize` samples. Returns null and fills `error` when nothing loadable is there. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& fileOrIdentifier,
                                                     double sampleRateHz,
                                                     int blockSize,
                                                     juce::String& error);

    /** Finds a parameter by its display name; hosts hash parameter IDs, names survive. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin,
                                                         const juce::String& name);

    /** Asks the plug-in for a main input and output layout and prepares it again.
        Returns false, leaving the plug-in as it was, when the plug-in refuses. */
    static bool setMainLayout (juce::AudioProcessor& plugin,
                               const juce::AudioChannelSet& input,
                               const juce::AudioChannelSet& output,
                               double sampleRateHz,
                               int blockSize);

    /** Runs `input` through the plug-in in blocks of `blockSize` samples and returns
        what its main output produced; the channels follow the plug-in's current layout. */
    static juce::AudioBuffer<float> render (juce::AudioProcessor& plugin,
                                            const juce::AudioBuffer<float>& input,
                                            int blockSize);

    /** True when every sample of `buffer` is a finite number: what a host asks first of a
        plug-in's output. */
    static bool allFinite (const juce::AudioBuffer<float>& buffer);

private:
    juce::AudioPluginFormatManager formats;
};
