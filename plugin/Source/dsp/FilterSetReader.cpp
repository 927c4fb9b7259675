/*
 * Turns an audio reader into a checked 8 x 8 filter matrix, or into a problem text for the user.
 * readBuiltInSet opens an embedded resource and readFile opens the user's file through the opener;
 * both pass the reader to read. read checks the channel count, length, rate and duration before it
 * allocates anything. It then reads every tap, rejects any that is not finite, and scatters the 64
 * channels into rows and inputs. Each failure returns at once, with no filters and only the
 * problem set.
 */
#include "FilterSetReader.h"
#include "FilterSetData.h"
#include "FilterSetTable.h"

namespace
{
    // The result's filters stay empty and its rate stays 0, so callers can tell a failure by the
    // empty optional.
    FilterSetReadResult problem (const juce::String& why)
    {
        FilterSetReadResult result;
        result.problem = why;
        return result;
    }

    juce::String supportedRates()
    {
        juce::StringArray rates;
        for (auto rate : FilterSetTable::sampleRatesHz)
            rates.add (juce::String (rate));
        return rates.joinIntoString (", ");
    }
}

namespace FilterSetReader
{
    FilterSetReadResult readBuiltInSet (int filterIndex, int sampleRateHz)
    {
        const auto resource = FilterSetTable::resourceFor (filterIndex, sampleRateHz);
        // The result is negative both for an unknown filter index and for a host rate that has no
        // built-in set.
        if (resource < 0)
            return problem ("no built-in filter set for " + juce::String (sampleRateHz) + " Hz (they exist for "
                            + supportedRates() + " Hz)");

        int size = 0;
        // `size` receives the resource's byte count, which the stream below needs.
        const auto* data = FilterSetData::getNamedResource (FilterSetData::namedResourceList[resource], size);
        if (data == nullptr)
            return problem ("the built-in filter set is missing from this build");

        // Read straight from the plug-in's image, without copying the file.
        const auto opened = WaveFileReader::open (std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false));
        if (opened.reader == nullptr)
            return problem ("the built-in filter set " + opened.problem);
        return read (*opened.reader, "the built-in filter set");
    }

    FilterSetReadResult readFile (const juce::File& file, AudioFileOpener& opener)
    {
        const auto opened = opener.open (file);
        if (opened.reader == nullptr)
            return problem (file.getFullPathName() + " " + opened.problem);
        return read (*opened.reader, file.getFileName());
    }

    bool namesExistingFile (const juce::String& path)
    {
        // The absolute-path test comes first, so a relative path never reaches juce::File and is
        // simply rejected.
        return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
    }

    FilterSetReadResult read (juce::AudioFormatReader& reader, const juce::String& name)
    {
        if (reader.numChannels != (unsigned int) numChannels)
            return problem (name + " has " + juce::String (reader.numChannels) + " channels; a filter set has "
                            + juce::String (numChannels));

        const auto length = reader.lengthInSamples;
        if (length <= 0)
            return problem (name + " holds no filters");
        // The test is written as a negation so that a NaN rate, which fails every comparison, is
        // rejected too.
        if (! (reader.sampleRate >= lowestRateHz && reader.sampleRate <= highestRateHz))
            return problem (name + " claims a sample rate of " + juce::String (reader.sampleRate) + " Hz; filter sets are recorded at "
                            + juce::String (lowestRateHz) + " to " + juce::String (highestRateHz) + " Hz");
        // Example: 60000 samples at 48000 Hz last 1.25 s and are refused before the 64-channel
        // buffer is allocated.
        if ((double) length > longestSeconds * reader.sampleRate)
            return problem (name + " holds filters of " + juce::String ((double) length / reader.sampleRate, 2)
                            + " s; a compensation filter lasts at most " + juce::String (longestSeconds) + " s");

        juce::AudioBuffer<float> set (numChannels, (int) length);
        if (! reader.read (&set, 0, (int) length, 0, true, true))
            return problem (name + " could not be read to its end");

        constexpr int numRows = MatrixConvolver::numChannels;
        FilterSetReadResult result;
        result.sampleRateHz = reader.sampleRate;
        // The matrix is created before the taps are checked. Returning a problem from inside the
        // loop discards the partly filled matrix.
        result.filters.emplace();
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* taps = set.getReadPointer (channel);
            for (int t = 0; t < set.getNumSamples(); ++t)
                if (! std::isfinite (taps[t]))
                    return problem (name + " holds a tap that is not a number (channel " + juce::String (channel + 1)
                                    + ", sample " + juce::String (t) + ")");

            // Channel r + 8k is the filter from capsule k to row r.
            auto& filter = (*result.filters)[(size_t) (channel % numRows)][(size_t) (channel / numRows)];
            // Example: channel 10 gives row 10 % 8 = 2 and input 10 / 8 = 1.
            filter.setSize (1, set.getNumSamples());
            filter.copyFrom (0, 0, set, channel, 0, set.getNumSamples());
        }
        return result;
    }
}
