// A host's project file is outside input: any block given as the plug-in's saved state
// must leave it playing finite audio.
#include "PluginProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
    /** One processor for the whole run, never destroyed: the fuzzer ends the process with
        exit(), and the framework cannot be shut down from there. */
    TessaroAudioProcessor& processor()
    {
        static auto* instance = []
        {
            new juce::ScopedJuceInitialiser_GUI();
            auto* created = new TessaroAudioProcessor();
            created->setPlayConfigDetails (8, 9, 48000.0, 256);
            created->prepareToPlay (48000.0, 256);
            return created;
        }();
        return *instance;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& plugin = processor();
    plugin.setStateInformation (data, (int) size);

    juce::AudioBuffer<float> block (9, 256);
    juce::MidiBuffer midi;
    for (int b = 0; b < 3; ++b)
    {
        for (int c = 0; c < 8; ++c)
            for (int i = 0; i < 256; ++i)
                block.setSample (c, i, 0.1f * std::sin (0.05f * (float) (i + 7 * c + 256 * b)));
        plugin.processBlock (block, midi);

        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (c, i)))
                {
                    std::fprintf (stderr, "non-finite output on channel %d after restoring this state\n", c);
                    std::abort();
                }
    }
    return 0;
}
