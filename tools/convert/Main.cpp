// corvane-convert: converts A-format recordings of the Corvane microphone with the
// Corvane Converter's own engine, offline, one or many files at a time.

#include "OfflineConverter.h"
#include "PluginProcessor.h"

#include <iostream>

namespace
{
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
        juce::CriticalSection printing;
        juce::ThreadPool pool (options.jobs);

        for (const auto& name : options.inputs)
        {
            pool.addJob ([&, name]
            {
                const auto input = juce::File::getCurrentWorkingDirectory().getChildFile (name);
                const auto output = outputFileFor (input, options);
                const auto result = convertRecording (input, output, options);

                const juce::ScopedLock lock (printing);
                if (result.wasOk())
                {
                    ++converted;
                    std::cout << "converted " << input.getFileName() << " -> " << output.getFullPathName() << "\n";
                }
                else
                {
                    ++failed;
                    std::cerr << "failed    " << result.getErrorMessage() << "\n";
                }
            });
        }

        while (pool.getNumJobs() > 0)
            juce::Thread::sleep (20);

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
