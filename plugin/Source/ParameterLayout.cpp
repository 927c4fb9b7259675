#include "PluginProcessor.h"
#include "ParameterIds.h"

namespace
{
    // Every parameter carries version hint 1; hosts that key automation on it need a
    // stable, non-zero value.
    constexpr int parameterVersion = 1;

    std::unique_ptr<juce::RangedAudioParameter> makeFloat (const char* id, const char* name,
                                                          float minimum, float maximum, float step,
                                                          float defaultValue, const char* label)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersion },
                                                            name,
                                                            juce::NormalisableRange<float> (minimum, maximum, step),
                                                            defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label));
    }

    std::unique_ptr<juce::RangedAudioParameter> makeChoice (const char* id, const char* name,
                                                           const juce::StringArray& choices, int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, parameterVersion },
                                                             name, choices, defaultIndex);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeBool (const char* id, const char* name)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, parameterVersion },
                                                           name, false);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout TessaroAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeFloat (id::trim, "Trim", -20.0f, 20.0f, 0.1f, 0.0f, "dB"),
                makeFloat (id::yaw, "Rotation", -180.0f, 180.0f, 0.1f, 0.0f, "deg"),
                makeFloat (id::pitch, "Tilt (Pitch)", -45.0f, 45.0f, 0.1f, 0.0f, "deg"),
                makeFloat (id::roll, "Roll", -45.0f, 45.0f, 0.1f, 0.0f, "deg"),
                makeChoice (id::orientation, "Mic Orientation", { "Upright", "Invert", "End Fire" }, 0),
                makeChoice (id::output, "Output",
                            { "ambiX 2nd Order", "ambiX 1st Order", "FuMa 2nd Order", "FuMa 1st Order",
                              "Virtual Microphone", "Mid-Side" }, 0),
                makeChoice (id::filter, "Filter",
                            { "Type 1", "Type 2", "Type 1 LN", "Type 2 LN", "Previous Custom Filter", "Custom" }, 0),
                makeBool (id::highPass, "High Pass Active"),
                makeBool (id::activateR, "Activate R Channel"),
                makeFloat (id::micWidth, "Mic Width", 0.0f, 180.0f, 0.5f, 90.0f, "deg"),
                makeFloat (id::micPattern, "Mic Pattern", 0.0f, 1.0f, 0.01f, 0.5f, ""),
                makeChoice (id::micType, "Mic Type", { "Basic", "Max rE", "In-Phase", "Figure 8" }, 3),
                makeChoice (id::hpCutoff, "High Pass Cut-off", { "80 Hz", "120 Hz", "160 Hz" }, 0),
                makeFloat (id::msPattern, "Mid-Side Pattern", 0.0f, 2.0f, 0.01f, 1.0f, ""),
                makeFloat (id::msBalance, "Mid-Side Balance", -1.0f, 1.0f, 0.01f, 0.0f, ""),
                makeChoice (id::msOutput, "Mid-Side Output", { "Stereo", "M-S" }, 0));
    return layout;
}
