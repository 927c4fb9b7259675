#include "OfflineConverter.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"

#include <thread>

namespace
{
    constexpr int blockSize = 4096;

    juce::AudioChannelSet outputSetFor (OutputFormat format)
    {
        return isDecoded (format) ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::ambisonic (ambisonicOrderOf (format));
    }

    /** The output format the options ask for; ambiX 2nd order unless told. */
    OutputFormat chosenOutput (const ConversionOptions& options)
    {
        const auto found = options.parameterValues.find (ParameterIds::output);
        return found != options.parameterValues.end() ? outputFormatFromParameter (found->second) : OutputFormat::ambiX2ndOrder;
    }

    void setParameter (TessaroAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Plays silence until the filters asked for are in force or have failed. */
    FilterLoadState settle (TessaroAudioProcessor& processor, int numChannels)
    {
        juce::AudioBuffer<float> silence (numChannels, blockSize);
        juce::MidiBuffer midi;
        for (int i = 0; i < 10000; ++i)
        {
            silence.clear();
            processor.processBlock (silence, midi);
            const auto state = processor.getCompensationFilterState();
            if (i >= 2 && state != FilterLoadState::loading)
            {
                processor.reset();
                return state;
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return FilterLoadState::loading;
    }
}

juce::File outputFileFor (const juce::File& input, const ConversionOptions& options)
{
    const auto folder = options.outputFolder == juce::File() ? input.getParentDirectory() : options.outputFolder;
    return folder.getChildFile (input.getFileNameWithoutExtension() + "-" + outputFormatShortNames[(size_t) chosenOutput (options)] + ".wav");
}

namespace
{
    /** A processor with the preset and options applied, ready to play 8 capsules into
        `output`'s format at `rate`, its filters in force. */
    juce::Result prepareProcessor (TessaroAudioProcessor& processor, const ConversionOptions& options,
                                   OutputFormat output, double rate)
    {
        if (options.preset != juce::File())
        {
            juce::MemoryBlock state;
            if (! options.preset.loadFileAsData (state))
                return juce::Result::fail ("cannot read the preset " + options.preset.getFullPathName());
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }

        if (options.customFilter != juce::File())
            processor.setCustomFilterPath (options.customFilter.getFullPathName());

        for (const auto& [id, value] : options.parameterValues)
            setParameter (processor, id, value);
        setParameter (processor, ParameterIds::output, parameterValueOf (output));

        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::discreteChannels (8);
        layout.outputBuses.getReference (0) = outputSetFor (output);
        processor.setBusesLayout (layout);
        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);

        switch (settle (processor, juce::jmax (8, processor.getTotalNumOutputChannels())))
        {
            case FilterLoadState::inForce:
                return juce::Result::ok();
            case FilterLoadState::failed:
            {
                const auto builtIn = processor.parameters.getRawParameterValue (ParameterIds::filter)->load() < 4.0f;
                return juce::Result::fail (processor.getCompensationFilterProblem() + (builtIn ? "; give a filter file with --filter" : ""));
            }
            case FilterLoadState::loading:
                break;
        }
        return juce::Result::fail ("the compensation filters did not load");
    }
}

juce::Result convertRecording (const juce::File& input, const juce::File& output, const ConversionOptions& options,
                               SoundFieldMap* map)
{
    const auto fail = [&] (const juce::String& why) { return juce::Result::fail (input.getFileName() + ": " + why); };

    if (output.exists() && ! options.force)
        return fail (output.getFullPathName() + " exists (--force overwrites it)");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));
    if (reader == nullptr)
        return fail (input.existsAsFile() ? "not an audio file this tool reads (WAV, BWF, RF64, AIFF, FLAC, Ogg)" : "no such file");
    if (reader->numChannels != 8)
        return fail ("has " + juce::String (reader->numChannels) + " channels; an A-format recording has 8");

    const auto rate = reader->sampleRate;
    TessaroAudioProcessor processor;
    const auto format = chosenOutput (options);
    if (const auto prepared = prepareProcessor (processor, options, format, rate); prepared.failed())
        return fail (prepared.getErrorMessage());

    // The map needs second-order ambiX; another output gets a second processor for it.
    std::unique_ptr<TessaroAudioProcessor> analysis;
    if (map != nullptr && format != OutputFormat::ambiX2ndOrder)
    {
        analysis = std::make_unique<TessaroAudioProcessor>();
        if (const auto prepared = prepareProcessor (*analysis, options, OutputFormat::ambiX2ndOrder, rate); prepared.failed())
            return fail (prepared.getErrorMessage());
    }

    const auto numOutputs = processor.getTotalNumOutputChannels();
    const auto numBufferChannels = juce::jmax (8, numOutputs);

    juce::TemporaryFile temporary (output);
    {
        std::unique_ptr<juce::OutputStream> stream (temporary.getFile().createOutputStream());
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            stream == nullptr ? nullptr : wav.createWriterFor (stream.get(), rate, (unsigned int) numOutputs, 32, reader->metadataValues, 0));
        if (writer == nullptr)
            return fail ("cannot write " + output.getFullPathName());
        stream.release(); // the writer owns it

        const auto mappedSamples = options.mapWindowSeconds > 0.0 ? (juce::int64) (options.mapWindowSeconds * rate)
                                                                  : reader->lengthInSamples;
        juce::AudioBuffer<float> block (numBufferChannels, blockSize), analysisBlock (9, blockSize);
        juce::MidiBuffer midi;
        for (juce::int64 start = 0; start < reader->lengthInSamples; start += blockSize)
        {
            const auto length = (int) juce::jmin ((juce::int64) blockSize, reader->lengthInSamples - start);
            block.setSize (numBufferChannels, length, false, false, true);
            block.clear();
            if (! reader->read (&block, 0, length, start, true, true))
                return fail ("could not be read past sample " + juce::String (start));

            const auto mapping = map != nullptr && start < mappedSamples;
            const auto mappedLength = (int) juce::jmin ((juce::int64) length, mappedSamples - start);

            if (analysis != nullptr && mapping)
            {
                analysisBlock.setSize (9, length, false, false, true);
                analysisBlock.clear();
                for (int c = 0; c < 8; ++c)
                    analysisBlock.copyFrom (c, 0, block, c, 0, length);
                analysis->processBlock (analysisBlock, midi);
                map->accumulate (juce::AudioBuffer<float> (analysisBlock.getArrayOfWritePointers(), 9, mappedLength));
            }

            processor.processBlock (block, midi);
            if (mapping && analysis == nullptr)
                map->accumulate (juce::AudioBuffer<float> (block.getArrayOfWritePointers(), 9, mappedLength));

            if (! writer->writeFromAudioSampleBuffer (block, 0, length))
                return fail ("writing " + output.getFullPathName() + " failed (disk full?)");
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("could not move the result to " + output.getFullPathName());
    return juce::Result::ok();
}
