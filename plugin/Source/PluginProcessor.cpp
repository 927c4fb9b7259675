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

    constexpr const char* customFilterProperty = "customFiltMat";
    constexpr float previousCustomFilter = 4.0f, customFilter = 5.0f;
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
      parameterValues (parameters),
      filterParameter (*parameters.getParameter (ParameterIds::filter))
{
    // Start from an empty tree so that the two properties come first in every saved state.
    static const juce::Identifier propertyLastFilter (customFilterProperty);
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
    filterBank.prepare (sampleRate, samplesPerBlock);

    if (sampleRate != lastSampleRate)
    {
        lastSampleRate = sampleRate;
        loadCompensationFilterMat();
    }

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
    filterBank.reset();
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

    const auto filter = parameterValues.filter->load();
    if (filterReloadRequested.load (std::memory_order_acquire) || filter != lastFilter)
    {
        loadCompensationFilterMat();
        lastFilter = filter;
    }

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

void TessaroAudioProcessor::loadCompensationFilterMat()
{
    const auto filter = parameterValues.filter->load();

    if (filter < previousCustomFilter)
    {
        // At a rate without a built-in set the request stays, and costs nothing to retry.
        if (filterBank.loadBuiltInSet ((int) filter, (int) getSampleRate()))
            filterReloadRequested.store (false, std::memory_order_release);
        return;
    }

    juce::String path;
    {
        const juce::SpinLock::ScopedLockType lock (customFilterPathLock);
        path = customFilterPath;
    }

    const auto loaded = juce::File::isAbsolutePath (path) && filterBank.loadFile (juce::File (path));

    // A file that does not load is not read again on every block.
    filterReloadRequested.store (false, std::memory_order_release);

    // Once loaded, the file becomes the remembered choice, for the host and the saved state.
    if (loaded && filter == customFilter)
        filterParameter.setValueNotifyingHost (filterParameter.convertTo0to1 (previousCustomFilter));
}

void TessaroAudioProcessor::setCustomFilterPath (const juce::String& absolutePath)
{
    parameters.state.setProperty (customFilterProperty, absolutePath, nullptr);
    takeCustomFilterPathFromState();
    filterReloadRequested.store (true, std::memory_order_release);
}

void TessaroAudioProcessor::takeCustomFilterPathFromState()
{
    const auto path = parameters.state.getProperty (customFilterProperty).toString();
    const juce::SpinLock::ScopedLockType lock (customFilterPathLock);
    customFilterPath = path;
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
    {
        if (xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        {
            const auto previousPath = parameters.state.getProperty (customFilterProperty).toString();
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
            takeCustomFilterPathFromState();

            // Another file under the same "filter" choice must be loaded too.
            if (parameters.state.getProperty (customFilterProperty).toString() != previousPath)
                filterReloadRequested.store (true, std::memory_order_release);
        }
    }
}

bool TessaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return isConverterLayoutSupported (layout);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaroAudioProcessor();
}
