/*
 * Converts one eight-channel A-format recording offline through the plug-in's processor, and holds
 * the helpers for presets and output names. convertRecording checks the input, then
 * prepareProcessor applies the preset, filter file and parameter values, sets the bus layout and
 * plays silence until the compensation filters are in force. The audio then flows through
 * ReadAheadWriteBehind in chunks, each processed in place in blocks of blockSize and handed back
 * to a ResultWriter that writes into a PartialFile, committed only when reading and every write
 * succeeded. When a map is asked for and the output is not second-order ambiX, a second processor
 * prepared for that format feeds it from a copy of the capsule signals.
 */
#include "OfflineConverter.h"
#include "AudioFileOpener.h"
#include "CheckedOutputStream.h"
#include "FilterSetReader.h"
#include "ParameterIds.h"
#include "PartialFile.h"
#include "PluginProcessor.h"
#include "ReadAheadWriteBehind.h"
#include "ProcessorProperties.h"
#include "ResultWriter.h"

#include <thread>

namespace
{
    // The block size the processors are prepared for and the size each chunk is cut into; the last
    // block of a chunk can be shorter.
    constexpr int blockSize = 4096;
    // 1 MiB: a larger preset is refused before it is read into memory.
    constexpr juce::int64 largestPresetBytes = 1 << 20; // a saved state is a few kB

    juce::AudioChannelSet outputSetFor (OutputFormat format)
    {
        // Decoded formats give a stereo bus, the others an ambisonic bus of the format's order.
        return isDecoded (format) ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::ambisonic (ambisonicOrderOf (format));
    }

    /** The output format the options ask for; ambiX 2nd order unless told. */
    OutputFormat chosenOutput (const ConversionOptions& options)
    {
        // parameterValues is keyed by parameter ID and holds plain values, not normalised ones.
        const auto found = options.parameterValues.find (ParameterIds::output);
        return found != options.parameterValues.end() ? outputFormatFromParameter (found->second) : OutputFormat::ambiX2ndOrder;
    }

    void setParameter (TessaroAudioProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // convertTo0to1 turns the plain value into the normalised range that setValueNotifyingHost
        // takes.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Plays silence until the filters asked for are in force or have failed. */
    FilterLoadState settle (TessaroAudioProcessor& processor, int numChannels)
    {
        // The buffer is processed in place, so it has room for the larger of the 8 inputs and the
        // outputs.
        juce::AudioBuffer<float> silence (numChannels, blockSize);
        juce::MidiBuffer midi;
        // At most 10000 blocks with a 1 ms pause after each, so the wait lasts at least about ten
        // seconds before it gives up and returns loading.
        for (int i = 0; i < 10000; ++i)
        {
            silence.clear();
            processor.processBlock (silence, midi);
            const auto state = processor.getCompensationFilterState();
            // A state is accepted only from the third block on; loading keeps the loop going.
            if (i >= 2 && state != FilterLoadState::loading)
            {
                // Reset so the conversion does not start on the state the silent blocks left in
                // the processor.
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
    // Example: take.wav with no output folder gets take-<the format's short name>.wav beside it,
    // or .amb for FuMa.
    const auto folder = options.outputFolder == juce::File() ? input.getParentDirectory() : options.outputFolder;
    // FuMa results are AMB files, the B-format convention of the tools that read FuMa.
    const auto format = chosenOutput (options);
    return folder.getChildFile (input.getFileNameWithoutExtension() + "-" + outputFormatShortNames[(size_t) format]
                                + (isFuma (format) ? ".amb" : ".wav"));
}

namespace
{
    /** A processor with the preset and options applied, ready to play 8 capsules into
        `output`'s format at `rate`, its filters in force. */
    juce::Result prepareProcessor (TessaroAudioProcessor& processor, const ConversionOptions& options,
                                   OutputFormat output, double rate)
    {
        // The preset comes first so the command line's parameter values, set after it, override
        // it.
        if (options.preset != juce::File())
            if (const auto problem = applyPreset (processor, options.preset); problem.isNotEmpty())
                return juce::Result::fail (problem);

        if (options.customFilter != juce::File())
            processor.setCustomFilterPath (options.customFilter.getFullPathName());

        for (const auto& [id, value] : options.parameterValues)
            setParameter (processor, id, value);
        // The output is set last, from `output`, so it wins over any output among the options;
        // this is how the analysis processor gets second-order ambiX.
        setParameter (processor, ParameterIds::output, parameterValueOf (output));

        const auto filter = filterChoiceFromParameter (processor.parameters.getRawParameterValue (ParameterIds::filter)->load());
        // A filter choice that names a user file needs an existing file at the stored custom path,
        // whether the path came from --filter or from the preset.
        if (isUserFile (filter) && ! FilterSetReader::namesExistingFile (processor.parameters.state.getProperty (ProcessorProperties::customFilterPath).toString()))
            return juce::Result::fail (juce::String ("--filter \"") + filterChoiceTexts[(size_t) filter] + "\" needs a filter file (--filter FILE)");

        auto layout = processor.getBusesLayout();
        // Eight discrete capsule channels in, whatever layout the chosen format needs out.
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::discreteChannels (8);
        layout.outputBuses.getReference (0) = outputSetFor (output);
        processor.setBusesLayout (layout);
        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);

        // Settles with the same channel count the conversion's blocks will have.
        switch (settle (processor, juce::jmax (8, processor.getTotalNumOutputChannels())))
        {
            case FilterLoadState::inForce:
                return juce::Result::ok();
            case FilterLoadState::failed:
            {
                // Raw filter values below 4 are treated as built-in choices, for which the message
                // suggests giving a filter file.
                const auto builtIn = processor.parameters.getRawParameterValue (ParameterIds::filter)->load() < 4.0f;
                return juce::Result::fail (processor.getCompensationFilterProblem() + (builtIn ? "; give a filter file with --filter" : ""));
            }
            // Still loading after the full wait falls through to the failure below.
            case FilterLoadState::loading:
                break;
        }
        return juce::Result::fail ("the compensation filters did not load");
    }
}

juce::String applyPreset (TessaroAudioProcessor& processor, const juce::File& preset)
{
    const auto name = "the preset " + preset.getFullPathName();
    if (preset.getSize() > largestPresetBytes)
        return name + " is " + juce::File::descriptionOfSizeInBytes (preset.getSize()) + "; a state saved by the plug-in is a few kB";

    juce::MemoryBlock state;
    // An empty file reads as an empty state and is left for restoreState to accept or refuse.
    if (! preset.loadFileAsData (state) && preset.getSize() > 0)
        return "cannot read " + name;

    // restoreState decides whether the data is a saved state and reports a filter file it names
    // that is missing.
    const auto restored = processor.restoreState (state.getData(), (int) state.getSize());
    if (! restored.accepted)
        return name + " is not a state saved by the Corvane Converter";
    if (restored.missingFilterFile.isNotEmpty())
        return name + " chooses the filter file " + restored.missingFilterFile + ", which does not exist";
    return {};
}

juce::String completeOptionsFromPreset (ConversionOptions& options)
{
    if (options.preset == juce::File())
        return {};

    // A throwaway processor: only the preset's check and its output choice are used here; each
    // conversion applies the preset again to its own processor.
    TessaroAudioProcessor scratch;
    if (auto problem = applyPreset (scratch, options.preset); problem.isNotEmpty())
        return problem;
    // Only an output the command line did not give is filled in, so chosenOutput and the output
    // names follow the preset unless the command line chose.
    if (options.parameterValues.count (ParameterIds::output) == 0)
        options.parameterValues[ParameterIds::output] = scratch.parameters.getRawParameterValue (ParameterIds::output)->load();
    return {};
}

namespace
{
    ResultWriter::Layout resultLayoutFor (OutputFormat format)
    {
        // FuMa formats get the FuMa layout, whose fmt chunk carries the B-format sub-format; the
        // other ambisonic formats get ambiX.
        return isDecoded (format) ? ResultWriter::Layout::stereo
             : isFuma (format)    ? ResultWriter::Layout::fuma
                                  : ResultWriter::Layout::ambiX;
    }

    /** The broadcast-wave description, the one piece of a recording's metadata we read,
        check and carry over. */
    juce::StringPairArray descriptionOf (const juce::AudioFormatReader& reader)
    {
        juce::StringPairArray description;
        // Only these six broadcast-wave fields are carried; absent keys are skipped, so a
        // recording with none of them gives an empty description and no bext chunk.
        for (const auto* key : { juce::WavAudioFormat::bwavDescription, juce::WavAudioFormat::bwavOriginator,
                                 juce::WavAudioFormat::bwavOriginatorRef, juce::WavAudioFormat::bwavOriginationDate,
                                 juce::WavAudioFormat::bwavOriginationTime, juce::WavAudioFormat::bwavTimeReference })
            if (reader.metadataValues.containsKey (key))
                description.set (key, reader.metadataValues[key]); // the writer cuts each to its field
        return description;
    }
}

ConversionReport convertRecording (const juce::File& input, const juce::File& output, const ConversionOptions& options,
                                   SoundFieldMap* map)
{
    ConversionReport report;
    // Each failure returns a copy of the report with its problem set, keeping any warning already
    // taken from the opener.
    const auto fail = [&report] (const juce::String& why) { report.problem = why; return report; };

    // Checked first so nothing is opened or prepared for an output that would be refused.
    if (output.exists() && ! options.force)
        return fail (output.getFullPathName() + " exists (--force overwrites it)");

    AudioFileOpener files;
    auto opened = files.open (input);
    if (opened.reader == nullptr)
        return fail (opened.problem);
    auto& reader = *opened.reader;
    report.warning = opened.warning;
    if (reader.numChannels != 8)
        return fail ("has " + juce::String (reader.numChannels) + " channels; an A-format recording has 8");

    const auto rate = reader.sampleRate;
    // Written as a negated range test so that a NaN rate, for which both comparisons are false, is
    // refused too.
    if (! (rate >= FilterSetReader::lowestRateHz && rate <= FilterSetReader::highestRateHz))
        return fail ("has a sample rate of " + juce::String (rate) + " Hz; recordings are made at "
                     + juce::String (FilterSetReader::lowestRateHz) + " to " + juce::String (FilterSetReader::highestRateHz) + " Hz");

    TessaroAudioProcessor processor;
    const auto format = chosenOutput (options);
    if (const auto prepared = prepareProcessor (processor, options, format, rate); prepared.failed())
        return fail (prepared.getErrorMessage());

    // The map needs second-order ambiX; another output gets a second processor for it.
    std::unique_ptr<TessaroAudioProcessor> analysis;
    // With second-order ambiX output the main processor's own output feeds the map, so no second
    // processor is made.
    if (map != nullptr && format != OutputFormat::ambiX2ndOrder)
    {
        analysis = std::make_unique<TessaroAudioProcessor>();
        if (const auto prepared = prepareProcessor (*analysis, options, OutputFormat::ambiX2ndOrder, rate); prepared.failed())
            return fail (prepared.getErrorMessage());
    }

    const auto numOutputs = processor.getTotalNumOutputChannels();
    // Matches the chunk buffers, which ReadAheadWriteBehind sizes to the larger of the reader's 8
    // channels and the outputs.
    const auto numBufferChannels = juce::jmax (8, numOutputs);
    const auto cannotWrite = "could not write " + output.getFullPathName() + " (disk full?)";

    PartialFile partial (output);
    auto writeFailed = false;
    {
        // The stream reaches the writer only once it has opened; on the early return the
        // unique_ptr still owns it and deletes it.
        auto stream = std::make_unique<CheckedOutputStream> (partial.getFile(), writeFailed);
        if (! stream->openedOk())
            return fail ("cannot write " + output.getFullPathName());
        // The writer takes ownership of the stream and writes a provisional header at once.
        auto writer = std::make_unique<ResultWriter> (stream.release(), rate, numOutputs, resultLayoutFor (format), descriptionOf (reader));

        // Example: a 10 s window at 48000 Hz maps the first 480000 frames; with no window the
        // whole recording is mapped.
        const auto mappedSamples = options.mapWindowSeconds > 0.0 ? (juce::int64) (options.mapWindowSeconds * rate)
                                                                  : reader.lengthInSamples;
        // Nine channels, the count of second-order ambisonics; the analysis processor writes them
        // over the 8 copied capsules and the cleared ninth.
        juce::AudioBuffer<float> analysisBlock (9, blockSize);
        juce::MidiBuffer midi;
        ReadAheadWriteBehind io (reader, *writer, numOutputs);
        while (auto* chunk = io.nextInput())
        {
            for (int offset = 0; offset < chunk->length; offset += blockSize)
            {
                const auto length = juce::jmin (blockSize, chunk->length - offset);
                const auto start = chunk->start + offset;
                // A view onto the chunk's own channels at `offset`, not a copy, so processing
                // writes the output straight into the chunk that is written later.
                juce::AudioBuffer<float> block (chunk->audio.getArrayOfWritePointers(), numBufferChannels, offset, length);

                const auto mapping = map != nullptr && start < mappedSamples;
                // Only frames before the window's end reach the map: with mappedSamples 480000,
                // start 479000 and length 4096 this is 1000.
                const auto mappedLength = (int) juce::jmin ((juce::int64) length, mappedSamples - start);

                // The analysis copy is taken before the main processor runs, since that one
                // overwrites the capsule signals in place.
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
                // Here the main output is itself second-order ambiX, so its 9 channels are mapped
                // directly.
                if (mapping && analysis == nullptr)
                    map->accumulate (juce::AudioBuffer<float> (block.getArrayOfWritePointers(), 9, mappedLength));
            }
            // Handed back once all its blocks are processed; chunks are written in the order they
            // are handed back.
            io.write (chunk);
        }
        // Waits until every handed-back chunk is written or something failed, before the errors
        // are read.
        io.finish();

        // A return inside these braces destroys the I/O thread, then the writer, and at the
        // function's end the PartialFile deletes the unfinished file.
        if (const auto problem = io.readProblem(); problem.isNotEmpty())
            return fail (problem);
        if (io.writeFailed())
            return fail (cannotWrite);
    } // the writer writes the header and its last frames here

    // Checked after the braces because the header rewrite at the writer's destruction also goes
    // through the checked stream.
    if (writeFailed)
        return fail (cannotWrite);
    if (! partial.commit())
        return fail ("could not move the result to " + output.getFullPathName());
    // Counts the whole recording: 2880000 frames at 48000 Hz are 60 s.
    report.audioSeconds = (double) reader.lengthInSamples / rate;
    return report;
}
