// Runs the built Corvane Converter VST3 offline, as a host would, over a generated
// eight-capsule test signal and writes the nine-channel result as a WAV file.
//
//   corvane_render_demo <CorvaneConverter.vst3> <output.wav>

#include "PluginHost.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
    constexpr double sampleRateHz = 48000.0;
    constexpr int blockSize = 512;
    constexpr double lengthSeconds = 4.0;
    constexpr int numCapsules = 8;

    /** One tone per capsule (110 Hz times the capsule's number, -12 dBFS), so that every
        input channel can be told apart in the output. */
    juce::AudioBuffer<float> makeCapsuleTones()
    {
        const auto numSamples = (int) (sampleRateHz * lengthSeconds);
        juce::AudioBuffer<float> tones (numCapsules, numSamples);

        for (int capsule = 0; capsule < numCapsules; ++capsule)
        {
            const auto frequencyHz = 110.0 * (capsule + 1);
            auto* samples = tones.getWritePointer (capsule);
            for (int i = 0; i < numSamples; ++i)
                samples[i] = 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRateHz);
        }

        return tones;
    }

    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();

        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRateHz, (unsigned int) audio.getNumChannels(), 24, {}, 0));
        if (writer == nullptr)
            return false;

        stream.release(); // the writer owns the stream now
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    int run (const juce::File& pluginFile, const juce::File& outputFile)
    {
        PluginHost host;
        juce::String error;
        auto plugin = host.load (pluginFile.getFullPathName(), sampleRateHz, blockSize, error);
        if (plugin == nullptr)
        {
            std::cerr << "Could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
            return 1;
        }

        // A VST3 host offers no discrete eight-channel track; 7.1 SDDS carries the capsules.
        const auto input = juce::AudioChannelSet::create7point1SDDS();
        const auto output = juce::AudioChannelSet::ambisonic (2);
        if (! PluginHost::setMainLayout (*plugin, input, output, sampleRateHz, blockSize))
        {
            std::cerr << plugin->getName() << " refused " << input.getDescription() << " in, "
                      << output.getDescription() << " out\n";
            return 1;
        }

        const auto tones = makeCapsuleTones();
        const auto result = PluginHost::render (*plugin, tones, blockSize);

        if (! writeWav (outputFile, result))
        {
            std::cerr << "Could not write " << outputFile.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "Loaded " << plugin->getName() << " (" << plugin->getPluginDescription().pluginFormatName
                  << ") from " << pluginFile.getFullPathName() << "\n"
                  << "Played " << lengthSeconds << " s of eight capsule tones (110 Hz to 880 Hz, -12 dBFS) at "
                  << sampleRateHz << " Hz in blocks of " << blockSize << ", "
                  << input.getDescription() << " in, " << output.getDescription() << " out\n";

        for (int channel = 0; channel < result.getNumChannels(); ++channel)
            std::cout << "  output " << channel << ": peak "
                      << juce::Decibels::toString (juce::Decibels::gainToDecibels (result.getMagnitude (channel, 0, result.getNumSamples())))
                      << "\n";

        std::cout << "Wrote " << result.getNumChannels() << " channels to " << outputFile.getFullPathName() << "\n";
        return 0;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: corvane_render_demo <plugin.vst3> <output.wav>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
}
