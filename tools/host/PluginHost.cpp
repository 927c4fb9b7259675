/*
 * Wraps JUCE's plug-in format manager to load a plug-in, change its main bus layout and run audio
 * through it offline. load must come first and returns an instance that is already prepared.
 * setMainLayout prepares it again after a layout change. render then processes a whole buffer in
 * consecutive blocks on the calling thread, taking its channel counts from whatever layout is
 * current.
 */
#include "PluginHost.h"

#include <cmath>

PluginHost::PluginHost()
{
    // Registers the formats JUCE was built with; load only tries these.
    formats.addDefaultFormats();
}

// Only a format named LV2 is told to search, so without one this does nothing; the search does not
// recurse into subfolders.
void PluginHost::addLv2Folder (const juce::File& folder)
{
    // LV2 plug-ins are found by URI, among the bundles of the folders searched so far.
    for (auto* format : formats.getFormats())
        if (format->getName() == "LV2")
            format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false, false);
}

std::unique_ptr<juce::AudioPluginInstance> PluginHost::load (const juce::String& fileOrIdentifier,
                                                             double sampleRateHz,
                                                             int blockSize,
                                                             juce::String& error)
{
    for (auto* format : formats.getFormats())
    {
        // Formats that cannot take this path or identifier are skipped; the first format that
        // finds a description decides the result.
        if (! format->fileMightContainThisPluginType (fileOrIdentifier))
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        format->findAllTypesForFile (found, fileOrIdentifier);

        if (found.isEmpty())
            continue;

        auto instance = formats.createPluginInstance (*found.getFirst(), sampleRateHz, blockSize, error);
        // A failed instantiation returns at once with the error the format manager filled in,
        // without trying further formats.
        if (instance == nullptr)
            return nullptr;

        // Buses are enabled before preparing, so the plug-in prepares with all of its channels.
        instance->enableAllBuses();
        instance->setRateAndBufferSizeDetails (sampleRateHz, blockSize);
        instance->prepareToPlay (sampleRateHz, blockSize);
        return instance;
    }

    error = "no plug-in found at " + fileOrIdentifier;
    return nullptr;
}

juce::AudioProcessorParameter* PluginHost::findParameter (juce::AudioProcessor& plugin,
                                                          const juce::String& name)
{
    // The first parameter whose name, up to 1024 characters, matches exactly is returned; when
    // none matches, the result is null.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

bool PluginHost::setMainLayout (juce::AudioProcessor& plugin,
                                const juce::AudioChannelSet& input,
                                const juce::AudioChannelSet& output,
                                double sampleRateHz,
                                int blockSize)
{
    auto layout = plugin.getBusesLayout();
    // Returns before touching the plug-in when it has no main input or output bus.
    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        return false;

    layout.inputBuses.getReference (0) = input;
    layout.outputBuses.getReference (0) = output;

    // Resources are released before the layout changes. The plug-in is prepared again afterwards
    // whether or not the layout was accepted.
    plugin.releaseResources();
    const auto accepted = plugin.setBusesLayout (layout);
    plugin.setRateAndBufferSizeDetails (sampleRateHz, blockSize);
    plugin.prepareToPlay (sampleRateHz, blockSize);
    return accepted;
}

juce::AudioBuffer<float> PluginHost::render (juce::AudioProcessor& plugin,
                                             const juce::AudioBuffer<float>& input,
                                             int blockSize)
{
    const auto numInputs = plugin.getTotalNumInputChannels();
    const auto numOutputs = plugin.getTotalNumOutputChannels();
    const auto mainOutputs = plugin.getMainBusNumOutputChannels();
    const auto numSamples = input.getNumSamples();

    // processBlock works in place, so one buffer must hold both the input and the output channels.
    juce::AudioBuffer<float> block (juce::jmax (numInputs, numOutputs), blockSize);
    juce::AudioBuffer<float> result (mainOutputs, numSamples);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, numSamples - start);
        // The last block may be shorter: 48000 samples in blocks of 512 give 93 full blocks and
        // one of 384.
        block.setSize (block.getNumChannels(), length, false, false, true);
        block.clear();

        // Extra input channels are dropped; missing ones stay silent because the block was
        // cleared.
        for (int channel = 0; channel < juce::jmin (numInputs, input.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, input, channel, start, length);

        plugin.processBlock (block, midi);
        // Cleared so that any events the plug-in added are not fed into the next block.
        midi.clear();

        // Only the first mainOutputs channels, the main bus, are kept.
        for (int channel = 0; channel < mainOutputs; ++channel)
            result.copyFrom (channel, start, block, channel, 0, length);
    }

    return result;
}

bool PluginHost::allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Stops at the first NaN or infinity; an empty buffer counts as finite.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}
