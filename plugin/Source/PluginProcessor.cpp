#include "PluginProcessor.h"
#include "BusLayoutRule.h"
#include "ParameterIds.h"

namespace
{
    std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    }

    constexpr float highPassCutoffsHz[] = { 80.0f, 120.0f, 160.0f };
}

TessaroAudioProcessor::ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& tree)
    : trim        (rawValue (tree, ParameterIds::trim)),
      yaw         (rawValue (tree, ParameterIds::yaw)),
      pitch       (rawValue (tree, ParameterIds::pitch)),
      roll        (rawValue (tree, ParameterIds::roll)),
      orientation (rawValue (tree, ParameterIds::orientation)),
      output      (rawValue (tree, ParameterIds::output)),
      filter      (rawValue (tree, ParameterIds::filter)),
      highPass    (rawValue (tree, ParameterIds::highPass)),
      activateR   (rawValue (tree, ParameterIds::activateR)),
      micWidth    (rawValue (tree, ParameterIds::micWidth)),
      micPattern  (rawValue (tree, ParameterIds::micPattern)),
      micType     (rawValue (tree, ParameterIds::micType)),
      hpCutoff    (rawValue (tree, ParameterIds::hpCutoff)),
      msPattern   (rawValue (tree, ParameterIds::msPattern)),
      msBalance   (rawValue (tree, ParameterIds::msBalance)),
      msOutput    (rawValue (tree, ParameterIds::msOutput))
{
}

TessaroAudioProcessor::TessaroAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::ambisonic (2), true)
                          .withOutput ("Output", juce::AudioChannelSet::ambisonic (2), true)),
      parameters (*this, nullptr, "CorvaneParams", createParameterLayout()),
      parameterValues (parameters)
{
    // Start from an empty tree so that the two properties come first in every saved state.
    static const juce::Identifier propertyLastFilter ("customFiltMat");
    static const juce::Identifier propertyHasLoaded ("hasLoadedBefore");

    parameters.replaceState (juce::ValueTree ("CorvaneParams"));
    parameters.state.setProperty (propertyLastFilter, "None", nullptr);
    parameters.state.setProperty (propertyHasLoaded, false, nullptr);

    // Five zero coefficients until prepareToPlay knows the sample rate.
    highPassFilter.state = new juce::dsp::IIR::Coefficients<float>();
}

TessaroAudioProcessor::~TessaroAudioProcessor() = default;

const juce::String TessaroAudioProcessor::getName() const { return JucePlugin_Name; }

void TessaroAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    lastSampleRate = sampleRate;

    updateHighPassCoefficients (juce::jlimit (0, 2, juce::roundToInt (parameterValues.hpCutoff->load())));
    highPassFilter.prepare ({ sampleRate, (juce::uint32) juce::jmax (1, samplesPerBlock), (juce::uint32) numCapsules });

    reset();
}

void TessaroAudioProcessor::updateHighPassCoefficients (int cutoffIndex)
{
    auto designed = juce::dsp::IIR::Coefficients<float>::makeHighPass (lastSampleRate, highPassCutoffsHz[cutoffIndex]);
    *highPassFilter.state = *designed;
    lastHpCutoff = cutoffIndex;
}

void TessaroAudioProcessor::releaseResources() {}

void TessaroAudioProcessor::reset()
{
    updateParameters();
    highPassFilter.reset();
    virtualMicrophones.reset();
}

void TessaroAudioProcessor::updateParameters()
{
    const auto output = parameterValues.output->load();
    const auto outputIndex = (int) output;
    const auto decoded = outputIndex == 4 || outputIndex == 5;

    // The decoders and the second-order formats need second order; the rest need first.
    const auto workingOrder = outputIndex == 0 || outputIndex == 2 || decoded ? 2 : 1;

    rotation.update (parameterValues.yaw->load(),
                     parameterValues.pitch->load(),
                     parameterValues.roll->load(),
                     micOrientationFromParameter (parameterValues.orientation->load()),
                     workingOrder);

    virtualMicrophones.update ({ output,
                                 parameterValues.micWidth->load(),
                                 parameterValues.micPattern->load(),
                                 parameterValues.micType->load(),
                                 parameterValues.msPattern->load() });
}

void TessaroAudioProcessor::updateDirectivityPatterns()
{
    directivityPatterns.update (virtualMicrophones, midGain.load(), sideGain.load());
}

void TessaroAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The conversion chain is not in place yet: the block passes through unchanged, and
    // output channels without a matching input are silent.
    juce::ScopedNoDenormals noDenormals;
    updateParameters();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double TessaroAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TessaroAudioProcessor::acceptsMidi() const { return false; }
bool TessaroAudioProcessor::producesMidi() const { return false; }
bool TessaroAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TessaroAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool TessaroAudioProcessor::hasEditor() const { return true; }

// One fixed program: hosts that insist on programs see a single unnamed one.
int TessaroAudioProcessor::getNumPrograms() { return 1; }
int TessaroAudioProcessor::getCurrentProgram() { return 0; }
void TessaroAudioProcessor::setCurrentProgram (int) {}
const juce::String TessaroAudioProcessor::getProgramName (int) { return {}; }
void TessaroAudioProcessor::changeProgramName (int, const juce::String&) {}

void TessaroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void TessaroAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

bool TessaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return isConverterLayoutSupported (layout);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaroAudioProcessor();
}
