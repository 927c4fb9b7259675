// The processor's saved state: the parameter tree as single-line XML in JUCE's binary
// wrapper (magic "VC2!", the text's length, the text, a 0 byte), root "CorvaneParams".
#include "PluginProcessor.h"
#include "FilterSetReader.h"
#include "ParameterIds.h"
#include "ProcessorProperties.h"

namespace
{
    template <typename Choice>
    void setChoice (juce::AudioProcessorValueTreeState& tree, const char* id, Choice choice)
    {
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameterValueOf (choice)));
    }
}

void TessaroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A user's output choice must survive the next reopening, which would otherwise take
    // the output from the track's channel count.
    if (outputChangeWatcher.changed.load())
        parameters.state.setProperty (ProcessorProperties::hasLoadedBefore, true, nullptr);

    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void TessaroAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // JUCE's reader takes a block only if it has more than 8 bytes, the magic and a
    // positive length, and never reads past the block. A state that cannot be used
    // changes nothing, the output choice included.
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ProcessorProperties::stateType))
        return;

    const auto previousPath = parameters.state.getProperty (ProcessorProperties::customFilterPath).toString();
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    const auto restoredBefore = (bool) parameters.state.getProperty (ProcessorProperties::hasLoadedBefore, false);

    // Another file under the same "filter" choice must be loaded too.
    const auto path = parameters.state.getProperty (ProcessorProperties::customFilterPath).toString();
    if (path != previousPath)
        filterBank.setUserFilePath (path);

    repairCustomFilterChoice();

    if (! restoredBefore)
        chooseOutputForChannelCount();

    parameters.state.setProperty (ProcessorProperties::hasLoadedBefore, true, nullptr);
}

void TessaroAudioProcessor::repairCustomFilterChoice()
{
    if (! isUserFile (filterChoiceFromParameter (parameterValues.filter->load())))
        return;

    if (! FilterSetReader::namesExistingFile (parameters.state.getProperty (ProcessorProperties::customFilterPath).toString()))
        setChoice (parameters, ParameterIds::filter, FilterChoice::type1);
}

void TessaroAudioProcessor::chooseOutputForChannelCount()
{
    const auto numOutputs = getTotalNumOutputChannels();
    const auto format = numOutputs > 8 ? OutputFormat::ambiX2ndOrder
                      : numOutputs < 4 ? OutputFormat::virtualMicrophone
                                       : OutputFormat::ambiX1stOrder;
    setChoice (parameters, ParameterIds::output, format);
}
