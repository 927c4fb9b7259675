/*
 * Turns the eight capsule signals into ambisonic channels through an 8 x 8 matrix of FIR filters
 * held by a MatrixConvolver. loadBuiltInSet and loadFile only open a reader, and both hand it to
 * load. load checks the shape, reads the whole file into memory and splits it into the matrix.
 * process must follow prepare; it feeds the convolver in pieces no longer than the prepared block
 * size.
 */
#include "CompensationFilterBank.h"
#include "FilterSetData.h"
#include "FilterSetTable.h"

namespace
{
    // 8 x 8 = 64, the exact channel count a filter set must have.
    constexpr int numFilters = CompensationFilterBank::numRows * CompensationFilterBank::numCapsules;
}

CompensationFilterBank::CompensationFilterBank()
{
    formats.registerBasicFormats(); // WAV/BWF, AIFF, FLAC, Ogg Vorbis
}

void CompensationFilterBank::prepare (double sampleRateHz, int maximumBlockSize)
{
    // Clamped to at least 1, so the piece loop in process always advances.
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    convolver.prepare (sampleRateHz, preparedBlockSize);
}

void CompensationFilterBank::reset()
{
    convolver.reset();
}

bool CompensationFilterBank::loadBuiltInSet (int filterIndex, int sampleRateHz)
{
    const auto resource = FilterSetTable::resourceFor (filterIndex, sampleRateHz);
    // A negative resource index means there is no built-in set for this filter and rate.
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
    // lengthInSamples is 64-bit and is narrowed to int here; a length of zero or less is refused
    // below.
    const auto length = (int) reader.lengthInSamples;
    if (reader.numChannels != (unsigned int) numFilters || length <= 0)
        return false;

    juce::AudioBuffer<float> set (numFilters, length);
    if (! reader.read (&set, 0, length, 0, true, true))
        return false;

    MatrixConvolver::FilterMatrix filters;
    for (int r = 0; r < numRows; ++r)
        for (int k = 0; k < numCapsules; ++k)
        {
            auto& filter = filters[(size_t) r][(size_t) k];
            filter.setSize (1, length);
            // File channel r + 8k holds filter [r][k]. For example, row 2 and capsule 3 read
            // channel 2 + 8 * 3 = 26.
            filter.copyFrom (0, 0, set, r + numRows * k, 0, length);
        }

    // The file's own rate goes with the filters, so the convolver can resample a set made at
    // another rate.
    convolver.load (std::move (filters), reader.sampleRate);
    return true;
}

void CompensationFilterBank::process (const juce::AudioBuffer<float>& capsules,
                                      const std::array<int, numCapsules>& channelMap,
                                      int numInputs,
                                      juce::AudioBuffer<float>& ambisonic)
{
    const auto numSamples = capsules.getNumSamples();
    // Clamped to 0..8, so the loop below never indexes past the channel map or the row arrays.
    numInputs = juce::jlimit (0, numCapsules, numInputs);
    ambisonic.clear();

    // A zero block size means prepare never ran, and the output stays cleared.
    if (preparedBlockSize == 0)
        return; // not prepared

    // A host may hand over more than it announced: take it in prepared-size pieces.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        // For example, 1000 samples with a prepared size of 256 run as pieces of 256, 256, 256 and
        // 232.
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);

        // Slots past numInputs stay null; the convolver is told to use only the first numInputs of
        // them.
        std::array<const float*, numCapsules> inputs {};
        std::array<float*, numRows> rows {};
        for (int k = 0; k < numInputs; ++k)
        {
            inputs[(size_t) k] = capsules.getReadPointer (channelMap[(size_t) k], start);
            // Row k writes to its ACN channel, so rows 6 and 7 fill ACN 7 and 8, and ACN 6 stays
            // cleared.
            rows[(size_t) k] = ambisonic.getWritePointer (acnOfRow (k), start);
        }

        convolver.process (inputs.data(), numInputs, rows.data(), length);
    }
}
