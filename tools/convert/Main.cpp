// corvane-convert: converts A-format recordings of the Corvane microphone with the
// Corvane Converter's own engine, offline, one or many files at a time.

#include "OfflineConverter.h"
#include "PluginProcessor.h"

#include <iostream>
#include <unistd.h>

namespace
{
    juce::File mapFileFor (const ConversionOptions& options, const juce::File& input)
    {
        if (options.inputs.size() == 1)
            return options.mapFile;
        return options.mapFile.getSiblingFile (options.mapFile.getFileNameWithoutExtension() + "-"
                                               + input.getFileNameWithoutExtension() + ".png");
    }

    void showProgress (int done, int total)
    {
        constexpr int width = 30;
        const auto filled = total == 0 ? width : done * width / total;
        std::cout << "[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), ' ') << "] "
                  << done << "/" << total << " files" << std::flush;
    }

    /** Writes the picture and says where the sound came from. */
    juce::String writeMap (const SoundFieldMap& map, const juce::File& file)
    {
        const auto directions = map.strongestDirections (5);
        juce::String report ("  sound field map " + file.getFullPathName() + "; strongest directions (azimuth, elevation):\n");
        for (const auto& d : directions)
            report << "    " << juce::String (d.azimuthDegrees, 1) << ", " << juce::String (d.elevationDegrees, 1)
                   << " deg at " << juce::String (d.levelDb, 1) << " dB\n";

        juce::TemporaryFile temporary (file);
        {
            std::unique_ptr<juce::OutputStream> stream (temporary.getFile().createOutputStream());
            juce::PNGImageFormat png;
            if (stream == nullptr || ! png.writeImageToStream (map.render (directions), *stream))
                return "  could not write the map " + file.getFullPathName() + "\n";
        }
        temporary.overwriteTargetFileWithTemporary();
        return report;
    }

    int run (const juce::StringArray& arguments)
    {
        const TessaroAudioProcessor reference; // the plug-in's parameters, for the options

        if (arguments.contains ("--help") || arguments.isEmpty())
        {
            std::cout << conversionUsage (reference);
            return arguments.isEmpty() ? 2 : 0;
        }

        ConversionOptions options;
        if (const auto error = parseConversionOptions (arguments, reference, options); error.isNotEmpty())
        {
            std::cerr << "corvane-convert: " << error << "\n";
            return 2;
        }

        if (options.outputFolder != juce::File() && ! options.outputFolder.createDirectory())
        {
            std::cerr << "corvane-convert: cannot create " << options.outputFolder.getFullPathName() << "\n";
            return 1;
        }

        std::atomic<int> converted { 0 }, failed { 0 };
        const auto onTerminal = isatty (STDOUT_FILENO) == 1;
        juce::CriticalSection printing;
        juce::ThreadPool pool (options.jobs);

        for (const auto& name : options.inputs)
        {
            pool.addJob ([&, name]
            {
                const auto input = juce::File::getCurrentWorkingDirectory().getChildFile (name);
                const auto output = outputFileFor (input, options);
                SoundFieldMap map;
                const auto wantsMap = options.mapFile != juce::File();
                const auto result = convertRecording (input, output, options, wantsMap ? &map : nullptr);

                juce::String mapReport;
                if (result.wasOk() && wantsMap)
                    mapReport = writeMap (map, mapFileFor (options, input));

                const juce::ScopedLock lock (printing);
                if (onTerminal)
                    std::cout << "\r\033[K"; // the progress bar gives way to the message
                if (result.wasOk())
                {
                    ++converted;
                    std::cout << "converted " << input.getFileName() << " -> " << output.getFullPathName() << "\n" << mapReport;
                }
                else
                {
                    ++failed;
                    std::cerr << "failed    " << result.getErrorMessage() << "\n";
                }
                if (onTerminal)
                    showProgress (converted + failed, options.inputs.size());
            });
        }

        while (pool.getNumJobs() > 0)
            juce::Thread::sleep (20);

        if (onTerminal)
            std::cout << "\r\033[K";
        std::cout << converted.load() << " of " << options.inputs.size() << " converted";
        if (failed.load() > 0)
            std::cout << ", " << failed.load() << " failed";
        std::cout << "\n";
        return failed.load() == 0 ? 0 : 1;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return run (arguments);
}
