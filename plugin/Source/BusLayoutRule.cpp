#include "BusLayoutRule.h"

namespace
{
    juce::AudioChannelSet mainSet (const juce::Array<juce::AudioChannelSet>& buses)
    {
        return buses.isEmpty() ? juce::AudioChannelSet() : buses.getReference (0);
    }

    bool isCapsuleInput (const juce::AudioChannelSet& set)
    {
        using Set = juce::AudioChannelSet;
        return set == Set::discreteChannels (8)
            || set == Set::create7point1()
            || set == Set::create7point1SDDS()
            || set == Set::octagonal()
            || set == Set::ambisonic (2);
    }

    bool isConverterOutput (const juce::AudioChannelSet& set)
    {
        using Set = juce::AudioChannelSet;
        return set == Set::ambisonic (1)
            || set == Set::ambisonic (2)
            || set == Set::stereo();
    }
}

bool isConverterLayoutSupported (const juce::AudioProcessor::BusesLayout& layout)
{
    return isCapsuleInput (mainSet (layout.inputBuses))
        && isConverterOutput (mainSet (layout.outputBuses));
}
