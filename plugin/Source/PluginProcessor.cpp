#include "PluginProcessor.h"
#include "FumaConversion.h"
#include "ParameterIds.h"
#include "ProcessorProperties.h"

namespace
{
    std::atomic<float>* rawValue (juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr);
        return value;
    }

    /** "Previous Custom Filter" and "Custom" both play the user's file: moving between
        them loads nothing. */
    FilterChoice filterSourceOf (FilterChoice choice) { return isUserFile (choice) ? FilterChoice::previousCustomFilter : choice; }

    DecodedPair decodedPairOf (OutputFormat format)
    {
        return format == OutputFormat::virtualMicrophone ? DecodedPair::stereoPair
             : format == OutputFormat::midSide           ? DecodedPair::midSide
                                                         : DecodedPair::none;
    }

    // A 7.1 track carries the capsules as L, C, R, Lss, Rss, Lsr, Rsr, LFE; JUCE orders
    // 7.1 as L, R, C, LFE, Lss, Rss, Lsr, Rsr.
    constexpr std::array<int, 8> surround71CapsuleChannels { 0, 2, 1, 4, 5, 6, 7, 3 };
    constexpr std::array<int, 8> capsuleChannels { 0, 1, 2, 3, 4, 5, 6, 7 };
    constexpr int outputMeterChannels[9] = { 0, 1, 2, 3, 4, 5, 6, 7, 8 };

    /** Non-finite samples become silence: one NaN must not poison the filters for ever. */
    void silenceNonFinite (juce::AudioBuffer<float>& buffer, int numChannels)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (samples[i]))
                    samples[i] = 0.0f;
        }
    }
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

TessaroAudioProcessor::TessaroAudioProcessor (EditorFactory makeEditor)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::ambisonic (2), true)
                          .withOutput ("Output", juce::AudioChannelSet::ambisonic (2), true)),
      parameters (*this, nullptr, ProcessorProperties::stateType, createParameterLayout()),
      editorFactory (std::move (makeEditor)),
      hostLayoutHabit (layoutHabitOfThisHost (wrapperType)),
      parameterValues (parameters),
      filterParameter (*parameters.getParameter (ParameterIds::filter)),
      filterBank ([this] { triggerAsyncUpdate(); })
{
    // Start from an empty tree so that the two properties come first in every saved state.
    parameters.replaceState (juce::ValueTree (ProcessorProperties::stateType));
    parameters.state.setProperty (ProcessorProperties::customFilterPath, ProcessorProperties::noCustomFilter, nullptr);
    parameters.state.setProperty (ProcessorProperties::hasLoadedBefore, false, nullptr);

    // The parameter tree makes a "PARAM" node per parameter but writes a value into it only
    // once the value changes; a state saved before that would hold no values at all.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.state.getChildWithProperty ("id", ranged->getParameterID())
                .setProperty ("value", ranged->convertFrom0to1 (ranged->getValue()), nullptr);

    // Designed in place from now on, so that a cut-off change allocates nothing.
    highPassFilter.state = new juce::dsp::IIR::Coefficients<float>();
    updateHighPassCoefficients (lastHpCutoff);

    parameters.getParameter (ParameterIds::output)->addListener (&outputChangeWatcher);
}

TessaroAudioProcessor::~TessaroAudioProcessor()
{
    parameters.getParameter (ParameterIds::output)->removeListener (&outputChangeWatcher);
}

const juce::String TessaroAudioProcessor::getName() const { return CORVANE_CONVERTER_NAME; }

void TessaroAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Without a rate there is nothing to convert with: blocks stay silent until a real one.
    if (! (sampleRate > 0.0))
    {
        preparedBlockSize = 0;
        return;
    }

    preparedBlockSize = juce::jmax (1, samplesPerBlock);
    lastSampleRate = sampleRate;

    inputMeters.prepare (sampleRate);
    outputMeters.prepare (sampleRate);
    // Asked for before the bank prepares, which has the loader serve it at once.
    requestChosenFilters();
    filterBank.prepare (sampleRate, preparedBlockSize);
    ambisonicBuffer.setSize (numAmbisonicChannels, preparedBlockSize);
    fumaBuffer.setSize (numAmbisonicChannels, preparedBlockSize);
    virtualMicrophones.prepare (preparedBlockSize);

    updateHighPassCoefficients (highPassCutoffFromParameter (parameterValues.hpCutoff->load()));
    highPassFilter.prepare ({ sampleRate, (juce::uint32) preparedBlockSize, (juce::uint32) numCapsules });

    reset();
    announceParameterValuesToLv2Host();
}

void TessaroAudioProcessor::announceParameterValuesToLv2Host()
{
    // An LV2 host learns a parameter's value only from the plug-in's own messages (the
    // framework's wrapper answers no request for it, and says only what changes): without
    // this, hosts show 0 or the defaults while the plug-in plays its real values.
    if (wrapperType != wrapperType_LV2)
        return;

    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getValue());
}

void TessaroAudioProcessor::updateHighPassCoefficients (HighPassCutoff cutoff)
{
    // Assigned into the existing set, whose storage is kept.
    *highPassFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (lastSampleRate, frequencyHzOf (cutoff));
    lastHpCutoff = cutoff;
}

void TessaroAudioProcessor::releaseResources() {}

void TessaroAudioProcessor::reset()
{
    updateParameters();
    inputMeters.reset (lastSampleRate);
    outputMeters.reset (lastSampleRate);
    filterBank.reset();
    highPassFilter.reset();
    virtualMicrophones.reset();
}

void TessaroAudioProcessor::updateParameters()
{
    const auto format = outputFormatFromParameter (parameterValues.output->load());
    ambisonicOrder = ambisonicOrderOf (format);
    ambiXOutput = ! isFuma (format);

    rotation.update (parameterValues.yaw->load(),
                     parameterValues.pitch->load(),
                     parameterValues.roll->load(),
                     micOrientationFromParameter (parameterValues.orientation->load()));

    requestChosenFilters();

    virtualMicrophones.update ({ decodedPairOf (format),
                                 parameterValues.micWidth->load(),
                                 parameterValues.micPattern->load(),
                                 parameterValues.micType->load(),
                                 parameterValues.msPattern->load(),
                                 parameterValues.msBalance->load(),
                                 parameterValues.msOutput->load() == 0.0f ? MidSideOutput::stereo : MidSideOutput::midAndSide });

    const auto cutoff = highPassCutoffFromParameter (parameterValues.hpCutoff->load());
    if (cutoff != lastHpCutoff)
        updateHighPassCoefficients (cutoff);
}

void TessaroAudioProcessor::requestChosenFilters() noexcept
{
    const auto filterSource = filterSourceOf (filterChoiceFromParameter (parameterValues.filter->load()));
    if (filterSource != requestedFilterSource)
    {
        if (isUserFile (filterSource))
            filterBank.requestUserFile();
        else
            filterBank.requestBuiltInSet (static_cast<int> (filterSource));
        requestedFilterSource = filterSource;
    }
}

void TessaroAudioProcessor::processorLayoutsChanged()
{
    inputIsSurround71.store (getChannelLayoutOfBus (true, 0) == juce::AudioChannelSet::create7point1());
}

void TessaroAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // A host that plays before preparing gets silence: there is nothing to convert with.
    if (preparedBlockSize == 0)
    {
        buffer.clear();
        return;
    }

    // A host may hand over more than it announced: take it in prepared-size pieces.
    const auto numSamples = buffer.getNumSamples();
    if (numSamples <= preparedBlockSize)
    {
        processChunk (buffer);
        return;
    }

    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, juce::jmin (preparedBlockSize, numSamples - start));
        processChunk (chunk);
    }
}

void TessaroAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer)
{
    updateParameters();

    const auto& channelMap = inputIsSurround71.load (std::memory_order_relaxed) ? surround71CapsuleChannels : capsuleChannels;
    const auto numBufferChannels = buffer.getNumChannels();
    const auto numIns = juce::jmin (getTotalNumInputChannels(), numCapsules, numBufferChannels);
    const auto numOuts = juce::jmin (getTotalNumOutputChannels(), numBufferChannels);
    const auto numAmbisonic = numOuts >= numAmbisonicChannels ? (ambisonicOrder + 1) * (ambisonicOrder + 1) : 4;
    const auto numSamples = buffer.getNumSamples();

    for (int channel = numIns; channel < numOuts; ++channel)
        buffer.clear (channel, 0, numSamples);

    silenceNonFinite (buffer, numIns);

    if (parameterValues.highPass->load() == 1.0f && numBufferChannels >= numCapsules)
    {
        auto capsules = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numCapsules);
        highPassFilter.process (juce::dsp::ProcessContextReplacing<float> (capsules));
    }

    applyTrim (buffer);

    const auto numActive = inputMeters.measure (buffer, channelMap.data(), numIns);

    // One live capsule is a test or a fault, not a sound field: pass it on as it is.
    if (numActive != 1)
    {
        filterBank.process (buffer, channelMap, numIns, ambisonicBuffer);
        buffer.clear();
        rotation.process (ambisonicBuffer, buffer, numAmbisonic);

        if (parameterValues.activateR->load() != 0.0f && ! virtualMicrophones.isVirtualMicMode()
            && ambisonicOrder == 2 && numSamples > 0 && numBufferChannels > 6)
        {
            // R of a source on the horizontal plane (SN3D): the capsules cannot make it.
            buffer.copyFrom (6, 0, buffer.getReadPointer (0), numSamples, -0.5f);
        }

        if (! ambiXOutput)
            FumaConversion::convertToFuma (buffer, juce::jmin (numBufferChannels, numAmbisonic), fumaBuffer);
    }

    const auto decoded = virtualMicrophones.isVirtualMicMode() || virtualMicrophones.isMidSideMode();
    if (decoded)
        virtualMicrophones.decodeInPlace (buffer);

    outputMeters.measure (buffer, outputMeterChannels, decoded ? 2 : juce::jmin (numOuts, numAmbisonicChannels));
}

void TessaroAudioProcessor::applyTrim (juce::AudioBuffer<float>& buffer)
{
    const auto trimDb = parameterValues.trim->load();
    const auto gain = trimDb > -100.0f ? juce::Decibels::decibelsToGain (trimDb) : 0.0f;

    if (gain != lastTrimGain)
        buffer.applyGainRamp (0, buffer.getNumSamples(), lastTrimGain, gain);
    else if (gain != 1.0f)
        buffer.applyGain (gain);

    lastTrimGain = gain;
}

double TessaroAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TessaroAudioProcessor::acceptsMidi() const { return false; }
bool TessaroAudioProcessor::producesMidi() const { return false; }
bool TessaroAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TessaroAudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

bool TessaroAudioProcessor::hasEditor() const { return editorFactory != nullptr; }

// One fixed program: hosts that insist on programs see a single unnamed one.
int TessaroAudioProcessor::getNumPrograms() { return 1; }
int TessaroAudioProcessor::getCurrentProgram() { return 0; }
void TessaroAudioProcessor::setCurrentProgram (int) {}
const juce::String TessaroAudioProcessor::getProgramName (int)
{
    // VST3 validators and LV2 hosts take an empty name for a fault or show a blank preset.
    return wrapperType == wrapperType_AAX ? juce::String() : juce::String ("Default");
}
void TessaroAudioProcessor::changeProgramName (int, const juce::String&) {}

void TessaroAudioProcessor::setCustomFilterPath (const juce::String& absolutePath)
{
    parameters.state.setProperty (ProcessorProperties::customFilterPath, absolutePath, nullptr);
    filterBank.setUserFilePath (absolutePath);
}

void TessaroAudioProcessor::handleAsyncUpdate()
{
    followUpFilterLoad();
}

void TessaroAudioProcessor::followUpFilterLoad()
{
    if (filterChoiceFromParameter (parameterValues.filter->load()) == FilterChoice::custom && filterBank.hasLoadedUserFile())
        filterParameter.setValueNotifyingHost (filterParameter.convertTo0to1 (parameterValueOf (FilterChoice::previousCustomFilter)));
}

void TessaroAudioProcessor::updateDirectivityPatterns()
{
    directivityPatterns.update (virtualMicrophones, virtualMicrophones.getMidGain(), virtualMicrophones.getSideGain());
}

bool TessaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return isConverterLayoutSupported (layout, hostLayoutHabit);
}

