// corvane_load_plugin: loads a plug-in as a host does and plays a second of noise through
// it, so that a bundle can be checked wherever it was installed.
//   corvane_load_plugin <bundle.vst3 | LV2 URI> [folder of LV2 bundles]
// Prints what the host sees (name, manufacturer, version, channels); the exit status is 1
// when nothing loads there or the plug-in plays back silence or a value that is not finite.
#include "PluginHost.h"

#include <iostream>

namespace
{
    constexpr double sampleRateHz = 48000.0;
    constexpr int blockSize = 512;

    juce::AudioBuffer<float> oneSecondOfNoise (int numChannels)
    {
        juce::Random random (1);
        juce::AudioBuffer<float> buffer (numChannels, (int) sampleRateHz);
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
        return buffer;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::cerr << "usage: corvane_load_plugin <bundle.vst3 | LV2 URI> [folder of LV2 bundles]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    PluginHost host;
    if (argc == 3)
        host.addLv2Folder (juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])));

    juce::String error;
    auto plugin = host.load (argv[1], sampleRateHz, blockSize, error);
    if (plugin == nullptr)
    {
        std::cerr << "corvane_load_plugin: " << error << "\n";
        return 1;
    }

    const auto description = plugin->getPluginDescription();
    std::cout << "name: " << description.name << "\n"
              << "manufacturer: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "inputs: " << plugin->getTotalNumInputChannels() << "\n"
              << "outputs: " << plugin->getTotalNumOutputChannels() << "\n";

    const auto output = PluginHost::render (*plugin, oneSecondOfNoise (plugin->getTotalNumInputChannels()), blockSize);
    if (! PluginHost::allFinite (output) || output.getMagnitude (0, output.getNumSamples()) == 0.0f)
    {
        std::cerr << "corvane_load_plugin: the plug-in played back silence or values that are not finite\n";
        return 1;
    }
    std::cout << "plays: yes\n";
    return 0;
}
