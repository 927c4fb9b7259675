/*
 * Builds the processor's sixteen host parameters in the order the host lists them. Three helpers
 * make float, choice and bool parameters, each keyed by its ParameterIds string with version hint
 * 1. Float parameters take their range, step and default in display units. Choice parameters take
 * their texts from the ParameterChoices arrays, with the default given as an index into those
 * texts. The processor hands the result to its AudioProcessorValueTreeState.
 */
#include "PluginProcessor.h"
#include "ParameterChoices.h"
#include "ParameterIds.h"

namespace
{
    // Every parameter carries version hint 1; hosts that key automation on it need a
    // stable, non-zero value.
    constexpr int parameterVersion = 1;

    // The range snaps to multiples of step from the minimum; for example trim, -20..20 in steps of
    // 0.1, has 401 possible values.
    std::unique_ptr<juce::RangedAudioParameter> makeFloat (const char* id, const char* name,
                                                          float minimum, float maximum, float step,
                                                          float defaultValue, const char* label)
    {
        // The label is the unit text a host shows beside the value, such as "dB" or "deg".
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersion },
                                                            name,
                                                            juce::NormalisableRange<float> (minimum, maximum, step),
                                                            defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label));
    }

    template <std::size_t numChoices>
    std::unique_ptr<juce::RangedAudioParameter> makeChoice (const char* id, const char* name,
                                                           const std::array<const char*, numChoices>& texts, int defaultIndex)
    {
        // A choice's stored value is its position in texts, so the array order fixes what saved
        // states and automation mean.
        return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, parameterVersion },
                                                             name, juce::StringArray (texts.data(), (int) numChoices), defaultIndex);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeBool (const char* id, const char* name)
    {
        // Every switch starts off.
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, parameterVersion },
                                                           name, false);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout TessaroAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The order of these arguments is the order the host lists the parameters. Yaw's default of 0
    // over -180..180 sits at normalised 0.5.
    layout.add (makeFloat (id::trim, "Trim", -20.0f, 20.0f, 0.1f, 0.0f, "dB"),
                makeFloat (id::yaw, "Rotation", -180.0f, 180.0f, 0.1f, 0.0f, "deg"),
                makeFloat (id::pitch, "Tilt (Pitch)", -45.0f, 45.0f, 0.1f, 0.0f, "deg"),
                makeFloat (id::roll, "Roll", -45.0f, 45.0f, 0.1f, 0.0f, "deg"),
                makeChoice (id::orientation, "Mic Orientation", orientationTexts, (int) MicOrientation::upright),
                makeChoice (id::output, "Output", outputFormatTexts, (int) OutputFormat::ambiX2ndOrder),
                makeChoice (id::filter, "Filter", filterChoiceTexts, (int) FilterChoice::type1),
                makeBool (id::highPass, "High Pass Active"),
                makeBool (id::activateR, "Activate R Channel"),
                makeFloat (id::micWidth, "Mic Width", 0.0f, 180.0f, 0.5f, 90.0f, "deg"),
                makeFloat (id::micPattern, "Mic Pattern", 0.0f, 1.0f, 0.01f, 0.5f, ""),
                makeChoice (id::micType, "Mic Type", micTypeTexts, figure8),
                makeChoice (id::hpCutoff, "High Pass Cut-off", highPassCutoffTexts, (int) HighPassCutoff::hz80),
                makeFloat (id::msPattern, "Mid-Side Pattern", 0.0f, 2.0f, 0.01f, 1.0f, ""),
                makeFloat (id::msBalance, "Mid-Side Balance", -1.0f, 1.0f, 0.01f, 0.0f, ""),
                makeChoice (id::msOutput, "Mid-Side Output", msOutputTexts, 0));
    return layout;
}
