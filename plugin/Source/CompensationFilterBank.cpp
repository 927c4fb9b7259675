#include "CompensationFilterBank.h"
#include "FilterSetData.h"
#include "FilterSetTable.h"

namespace
{
    constexpr int numFilters = CompensationFilterBank::numRows * CompensationFilterBank::numCapsules;

    // Room for every filter of two whole sets in flight.
    constexpr int loadingQueueEntries = 2 * numFilters;
}

CompensationFilterBank::CompensationFilterBank()
    : loadingQueue (loadingQueueEntries)
{
    formats.registerBasicFormats(); // WAV/BWF, AIFF, FLAC, Ogg Vorbis

    for (auto& row : convolutions)
        for (auto& convolution : row)
            convolution = std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::Latency { 0 }, loadingQueue);
}

CompensationFilterBank::~CompensationFilterBank() = default;

void CompensationFilterBank::prepare (double sampleRateHz, int maximumBlockSize)
{
    const juce::dsp::ProcessSpec spec { sampleRateHz, (juce::uint32) juce::jmax (1, maximumBlockSize), 1 };

    for (int r = 0; r < numRows; ++r)
        for (int k = 0; k < numCapsules; ++k)
        {
            convolutionBuffers[(size_t) r][(size_t) k].setSize (1, juce::jmax (1, maximumBlockSize));
            convolutions[(size_t) r][(size_t) k]->prepare (spec);
        }
}

void CompensationFilterBank::reset()
{
    for (auto& row : convolutions)
        for (auto& convolution : row)
            convolution->reset();
}

bool CompensationFilterBank::loadBuiltInSet (int filterIndex, int sampleRateHz)
{
    const auto resource = FilterSetTable::resourceFor (filterIndex, sampleRateHz);
    if (resource < 0)
        return false;

    int size = 0;
    const auto* data = FilterSetData::getNamedResource (FilterSetData::namedResourceList[resource], size);
    if (data == nullptr)
        return false;

    // Read straight from the plug-in's image, without copying the file.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
    return reader != nullptr && load (*reader);
}

bool CompensationFilterBank::loadFile (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    return reader != nullptr && load (*reader);
}

bool CompensationFilterBank::load (juce::AudioFormatReader& reader)
{
    const auto length = (int) reader.lengthInSamples;
    if (reader.numChannels != (unsigned int) numFilters || length <= 0)
        return false;

    juce::AudioBuffer<float> set (numFilters, length);
    if (! reader.read (&set, 0, length, 0, true, true))
        return false;

    for (int r = 0; r < numRows; ++r)
        for (int k = 0; k < numCapsules; ++k)
        {
            juce::AudioBuffer<float> filter (1, length);
            filter.copyFrom (0, 0, set, r + numRows * k, 0, length);
            convolutions[(size_t) r][(size_t) k]->loadImpulseResponse (std::move (filter), reader.sampleRate,
                                                                       juce::dsp::Convolution::Stereo::no,
                                                                       juce::dsp::Convolution::Trim::no,
                                                                       juce::dsp::Convolution::Normalise::no);
        }
    return true;
}

void CompensationFilterBank::process (const juce::AudioBuffer<float>& capsules,
                                      const std::array<int, numCapsules>& channelMap,
                                      int numInputs,
                                      juce::AudioBuffer<float>& ambisonic)
{
    const auto numSamples = capsules.getNumSamples();
    numInputs = juce::jlimit (0, numCapsules, numInputs);
    ambisonic.clear();

    // A host may hand over more than it announced: take it in prepared-size pieces.
    const auto chunkSize = convolutionBuffers[0][0].getNumSamples();
    if (chunkSize == 0)
        return; // not prepared

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto length = juce::jmin (chunkSize, numSamples - start);

        for (int r = 0; r < numInputs; ++r)
            for (int k = 0; k < numInputs; ++k)
            {
                auto& work = convolutionBuffers[(size_t) r][(size_t) k];
                work.copyFrom (0, 0, capsules, channelMap[(size_t) k], start, length);

                juce::dsp::AudioBlock<float> block (work.getArrayOfWritePointers(), 1, (size_t) length);
                convolutions[(size_t) r][(size_t) k]->process (juce::dsp::ProcessContextReplacing<float> (block));

                ambisonic.addFrom (acnOfRow (r), start, work, 0, 0, length);
            }
    }
}
