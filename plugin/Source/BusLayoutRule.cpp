/*
 * Decides whether a host's proposed bus layout is one the converter takes, looking only at the
 * first input bus and the first output bus. The check depends on the host's habit: a host that
 * keeps its first channel counts is judged by channel counts alone, and any other host by the
 * channel sets themselves. layoutHabitOfThisHost picks that habit from the plug-in wrapper type
 * and the host executable's path.
 */
#include "BusLayoutRule.h"

namespace
{
    juce::AudioChannelSet mainSet (const juce::Array<juce::AudioChannelSet>& buses)
    {
        // A missing bus reads as an empty set, whose size is 0 and which equals none of the
        // accepted sets, so both branches below refuse it.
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

bool isConverterLayoutSupported (const juce::AudioProcessor::BusesLayout& layout, HostLayoutHabit habit)
{
    const auto input = mainSet (layout.inputBuses), output = mainSet (layout.outputBuses);
    if (habit == HostLayoutHabit::keepsItsFirstChannelCounts)
    {
        constexpr int ownChannelCount = 9; // the default layout's, each way
        return input.size() == ownChannelCount && output.size() == ownChannelCount;
    }
    return isCapsuleInput (input) && isConverterOutput (output);
}

HostLayoutHabit layoutHabitOfThisHost (juce::AudioProcessor::WrapperType wrapper)
{
    const auto host = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
    // Only the VST3 wrapper inside a host whose path contains "ardour", in any case, gets the
    // counts-only rule.
    return wrapper == juce::AudioProcessor::wrapperType_VST3 && host.containsIgnoreCase ("ardour")
               ? HostLayoutHabit::keepsItsFirstChannelCounts
               : HostLayoutHabit::followsTheLayout;
}
