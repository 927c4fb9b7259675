// Runs the built Corvane Converter VST3 offline, as a host would, over a recording of the
// simulated microphone (a noise burst from one direction) and writes the nine-channel
// ambiX result as a WAV file.
//
//   corvane_render_demo <CorvaneConverter.vst3> <output.wav>

#include "PluginHost.h"
#include "PlaneWaveSimulator.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
    // numCapsules matches the eight channels of the 7.1 SDDS layout that carries the capsules into
    // the plug-in.
    constexpr double sampleRateHz = 48000.0;
    constexpr int blockSize = 512;
    constexpr double lengthSeconds = 4.0;
    constexpr int numCapsules = 8;

    // The same direction gives the expected channel levels printed by run.
    constexpr double sourceAzimuthDegrees = 30.0, sourceElevationDegrees = 10.0;

    /** What the microphone records of noise arriving from the source direction, kept
        between about 1 and 2.5 kHz, where every order of the encoding is at its best. */
    juce::AudioBuffer<float> recordSource()
    {
        // 4 s at 48 kHz makes 192000 samples.
        const auto numSamples = (int) (sampleRateHz * lengthSeconds);
        std::vector<double> noise ((size_t) numSamples);
        juce::Random random (1);
        // One-pole coefficient exp(-2π f / fs); at 48 kHz, 1000 Hz gives about 0.877 and 2500 Hz
        // about 0.721.
        const auto poleAt = [] (double hz) { return std::exp (-2.0 * juce::MathConstants<double>::pi * hz / sampleRateHz); };
        const auto low = poleAt (2500.0), high = poleAt (1000.0);
        double lowStages[3] {}, highStages[3] {};
        for (auto& sample : noise)
        {
            // Uniform white noise between -1 and 1.
            auto value = random.nextDouble() * 2.0 - 1.0;
            // Three one-pole low-pass stages at 2500 Hz in series, each fed the previous stage's
            // output.
            for (auto& stage : lowStages)
                value = stage = low * stage + (1.0 - low) * value;
            // Subtracting a 1000 Hz one-pole low-pass from the signal leaves a high-pass; three of
            // them in series steepen the lower edge of the band.
            for (auto& stage : highStages)
            {
                stage = high * stage + (1.0 - high) * value;
                value -= stage;
            }
            // Scaled by 3 before it reaches the simulated microphone.
            sample = 3.0 * value;
        }

        // One plane wave from the source direction; the result is read as one sample vector per
        // capsule.
        const auto capsules = acoustics::renderPlaneWaves (
            { { acoustics::Direction::fromDegrees (sourceAzimuthDegrees, sourceElevationDegrees), noise } },
            numSamples, sampleRateHz);

        juce::AudioBuffer<float> recording (numCapsules, numSamples);
        for (int k = 0; k < numCapsules; ++k)
            for (int i = 0; i < numSamples; ++i)
                recording.setSample (k, i, (float) capsules[(size_t) k][(size_t) i]);
        return recording;
    }

    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        // The folder is created so that an output path in a new directory works.
        file.getParentDirectory().createDirectory();
        // Deleted first, since JUCE's file output stream writes after any existing content.
        file.deleteFile();

        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        // A 24-bit integer WAV with no metadata.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRateHz, (unsigned int) audio.getNumChannels(), 24, {}, 0));
        if (writer == nullptr)
            return false;

        stream.release(); // the writer owns the stream now
        // Returns false if the write fails; the header is finished when the writer is destroyed as
        // this function returns.
        return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    int run (const juce::File& pluginFile, const juce::File& outputFile)
    {
        PluginHost host;
        juce::String error;
        // A failed load ends the run with exit status 1 and the error the host reported.
        auto plugin = host.load (pluginFile.getFullPathName(), sampleRateHz, blockSize, error);
        if (plugin == nullptr)
        {
            std::cerr << "Could not load " << pluginFile.getFullPathName() << ": " << error << "\n";
            return 1;
        }

        // A VST3 host offers no discrete eight-channel track; 7.1 SDDS carries the capsules.
        const auto input = juce::AudioChannelSet::create7point1SDDS();
        // Second-order ambisonics, nine channels.
        const auto output = juce::AudioChannelSet::ambisonic (2);
        // Exit status 1 when the plug-in refuses this input and output pair; nothing is rendered
        // then.
        if (! PluginHost::setMainLayout (*plugin, input, output, sampleRateHz, blockSize))
        {
            std::cerr << plugin->getName() << " refused " << input.getDescription() << " in, "
                      << output.getDescription() << " out\n";
            return 1;
        }

        const auto recording = recordSource();
        // The result has as many channels as the plug-in's main output after the layout change.
        const auto result = PluginHost::render (*plugin, recording, blockSize);

        if (! writeWav (outputFile, result))
        {
            std::cerr << "Could not write " << outputFile.getFullPathName() << "\n";
            return 1;
        }

        std::cout << "Loaded " << plugin->getName() << " (" << plugin->getPluginDescription().pluginFormatName
                  << ") from " << pluginFile.getFullPathName() << "\n"
                  << "Played " << lengthSeconds << " s of the simulated microphone recording noise (about 1 to 2.5 kHz) from azimuth "
                  << sourceAzimuthDegrees << ", elevation " << sourceElevationDegrees << " deg, at " << sampleRateHz
                  << " Hz in blocks of " << blockSize << ", " << input.getDescription() << " in, "
                  << output.getDescription() << " out (ambiX: ACN, SN3D)\n"
                  << "  channel   RMS relative to W   expected for that direction\n";

        // For one plane wave, each ambiX channel's RMS relative to W should equal the magnitude of
        // that channel's spherical harmonic for the source direction, so the table prints both
        // side by side.
        const auto expected = acoustics::sphericalHarmonics (acoustics::Direction::fromDegrees (sourceAzimuthDegrees, sourceElevationDegrees));
        // Channel names in ACN order, indexed by channel number.
        const char* names[] = { "W", "Y", "Z", "X", "V", "T", "R", "S", "U" };
        const auto w = result.getRMSLevel (0, 0, result.getNumSamples());
        for (int channel = 0; channel < result.getNumChannels(); ++channel)
        {
            const auto rms = result.getRMSLevel (channel, 0, result.getNumSamples());
            std::cout << "  " << channel << " " << names[channel] << "       " << juce::String (rms / w, 3).paddedLeft (' ', 6)
                      << "              " << juce::String (std::abs (expected[(size_t) channel]), 3).paddedLeft (' ', 6)
                      << (channel == 6 ? "  (R cannot be recorded by two rings)" : "") << "\n";
        }

        std::cout << "Wrote " << result.getNumChannels() << " channels to " << outputFile.getFullPathName() << "\n";
        return 0;
    }
}

int main (int argc, char* argv[])
{
    // A wrong argument count prints the usage line and exits with status 2, apart from the status
    // 1 of a failed run.
    if (argc != 3)
    {
        std::cerr << "usage: corvane_render_demo <plugin.vst3> <output.wav>\n";
        return 2;
    }

    // Sets up JUCE's message manager for the whole run, since plug-in hosting is driven from the
    // message thread.
    juce::ScopedJuceInitialiser_GUI juce;
    // Relative paths are resolved against the current working directory.
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]),
                juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
}
