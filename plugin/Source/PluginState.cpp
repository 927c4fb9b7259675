// The processor's saved state: the parameter tree as single-line XML in JUCE's binary
// wrapper (magic "VC2!", the text's length, the text, a 0 byte), root "CorvaneParams".
#include "PluginProcessor.h"
#include "FilterSetReader.h"
#include "ParameterIds.h"
#include "ProcessorProperties.h"

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"

    /** The state's XML, if the block holds one in the framework's wrapper (magic, length,
        text). A host's project file is outside input, and the framework's XML parser reads
        past a cut-off UTF-8 sequence: the text is checked before it is parsed. */
    std::unique_ptr<juce::XmlElement> parseState (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != stateMagic)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (length <= 0)
            return {};

        const auto* text = static_cast<const char*> (data) + 8;
        const auto numBytes = juce::jmin (sizeInBytes - 8, length);
        if (! juce::CharPointer_UTF8::isValidString (text, numBytes))
            return {};
        return juce::parseXML (juce::String::fromUTF8 (text, numBytes));
    }

    /** Puts switches and choices on their steps. A host may leave one between steps (a
        switch at 0.2457); a restore whose value equals the step's leaves that in place,
        and hosts then read back a value the state never held. */
    void snapDiscreteParameters (juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr || dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr))
            {
                const auto onStep = ranged->convertTo0to1 (ranged->convertFrom0to1 (ranged->getValue()));
                if (onStep != ranged->getValue())
                    ranged->setValueNotifyingHost (onStep);
            }
    }

    /** A value that is not a finite number (a damaged project) becomes the parameter's
        default: one NaN would turn every output into NaN. */
    void replaceNonFiniteValues (juce::XmlElement& state, juce::AudioProcessorValueTreeState& tree)
    {
        for (auto* child : state.getChildWithTagNameIterator ("PARAM"))
            if (auto* parameter = tree.getParameter (child->getStringAttribute ("id")))
                if (child->hasAttribute ("value") && ! std::isfinite (child->getDoubleAttribute ("value")))
                    child->setAttribute ("value", parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }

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
    restoreState (data, sizeInBytes);
}

TessaroAudioProcessor::RestoredState TessaroAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // A state that cannot be used changes nothing, the output choice included.
    RestoredState restored;
    const auto xml = parseState (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ProcessorProperties::stateType))
        return restored;

    restored.accepted = true;
    replaceNonFiniteValues (*xml, parameters);
    const auto previousPath = parameters.state.getProperty (ProcessorProperties::customFilterPath).toString();
    parameters.replaceState (juce::ValueTree::fromXml (*xml));
    snapDiscreteParameters (*this);
    const auto restoredBefore = (bool) parameters.state.getProperty (ProcessorProperties::hasLoadedBefore, false);

    // Another file under the same "filter" choice must be loaded too.
    const auto path = parameters.state.getProperty (ProcessorProperties::customFilterPath).toString();
    if (path != previousPath)
        filterBank.setUserFilePath (path);

    restored.missingFilterFile = repairCustomFilterChoice();

    if (! restoredBefore)
        chooseOutputForChannelCount();

    parameters.state.setProperty (ProcessorProperties::hasLoadedBefore, true, nullptr);
    announceParameterValuesToLv2Host();
    return restored;
}

juce::String TessaroAudioProcessor::repairCustomFilterChoice()
{
    if (! isUserFile (filterChoiceFromParameter (parameterValues.filter->load())))
        return {};

    const auto path = parameters.state.getProperty (ProcessorProperties::customFilterPath).toString();
    if (FilterSetReader::namesExistingFile (path))
        return {};

    setChoice (parameters, ParameterIds::filter, FilterChoice::type1);
    return path.isEmpty() || path == ProcessorProperties::noCustomFilter ? juce::String ("(no file named)") : path;
}

void TessaroAudioProcessor::chooseOutputForChannelCount()
{
    const auto numOutputs = getTotalNumOutputChannels();
    const auto format = numOutputs > 8 ? OutputFormat::ambiX2ndOrder
                      : numOutputs < 4 ? OutputFormat::virtualMicrophone
                                       : OutputFormat::ambiX1stOrder;
    setChoice (parameters, ParameterIds::output, format);
}
