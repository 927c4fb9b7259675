/*
 * Drives the processor as a host does: it sets and reads parameters, and plays silent blocks until
 * the compensation filters stop loading.
 */
#include "ProcessorDriving.h"

#include <chrono>
#include <thread>

namespace testsupport
{
    void setParameter (TessaroAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // The unnormalised value is mapped into the parameter's 0 to 1 range before the host-style
        // set.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float parameterValue (const TessaroAudioProcessor& processor, const char* id)
    {
        return processor.parameters.getRawParameterValue (id)->load();
    }

    FilterLoadState playUntilFiltersSettle (TessaroAudioProcessor& processor, int blockSize)
    {
        const auto numChannels = juce::jmax (1, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> block (numChannels, blockSize);
        juce::MidiBuffer midi;
        // At least two blocks always run, even when the state is not loading yet; the loop stops
        // after 5000 one-millisecond blocks at most.
        for (int i = 0; i < 5000 && (i < 2 || processor.getCompensationFilterState() == FilterLoadState::loading); ++i)
        {
            block.clear();
            processor.processBlock (block, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        // The loader's posted result is taken on this thread only after the loop ends.
        processor.followUpFilterLoad();
        return processor.getCompensationFilterState();
    }
}
