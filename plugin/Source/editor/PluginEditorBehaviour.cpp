// What the converter's window does after construction: the 33 ms refresh, the switches,
// the channel letters and the custom filter dialog.
#include "PluginEditor.h"

#include "ParameterIds.h"
#include "HouseColours.h"

namespace
{
    // Multiplying by this turns degrees into radians (pi / 180), which the head pictures'
    // transforms take; a yaw of 90 gives about 1.571 radians.
    constexpr float degreesToRadians = 0.017453292f;

    // Shows or hides a group of children in one call. Each pointer is dereferenced without a
    // check, so each must point to a live component.
    void setAllVisible (std::initializer_list<juce::Component*> components, bool visible)
    {
        for (auto* component : components)
            component->setVisible (visible);
    }

    // Rotates about the component's centre, in its parent's coordinates and from its current
    // bounds, so the picture turns in place rather than about the parent's origin. The halves are
    // integer: at x 100 with width 51, the pivot x is 125.
    juce::AffineTransform turnAboutCentre (const juce::Component& component, float radians)
    {
        const auto bounds = component.getBounds();
        return juce::AffineTransform::rotation (radians, (float) (bounds.getX() + bounds.getWidth() / 2),
                                                (float) (bounds.getY() + bounds.getHeight() / 2));
    }
}

// Zero or negative input returns -100 without calling log10. Otherwise 0.5 gives about -6.02 dB,
// and 0.000001 gives -120, which is raised to -100.
float TessaroAudioProcessorEditor::toDb (float linear)
{
    return linear > 0.0f ? juce::jmax (20.0f * std::log10 (linear), -100.0f) : -100.0f;
}

// Wraps the change in a begin/end gesture so the host records one edit. The value is given in the
// parameter's own range and converted to 0..1. An unknown id changes nothing.
void TessaroAudioProcessorEditor::setParameter (const char* id, float value)
{
    if (auto* parameter = valueTreeState.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

// The helpers called first compare against what they last showed, so on most ticks they return at
// once.
void TessaroAudioProcessorEditor::timerCallback()
{
    updateMicPatternRange();
    setOrientationStateImage();
    updateHighPassIcon();
    showFilterProblem();

    const auto& inputs = processor.getInputMeters();
    for (int i = 0; i < (int) inputMeters.size(); ++i)
        showMeter (inputMeters[(size_t) i], inputClipLights[(size_t) i], inputs, i);

    // The format is read from the raw parameter rather than the box, so the panels also follow
    // automation. In decoded modes only channels 0 and 1 are metered, on the two decoded meters,
    // and the nine output meters keep whatever they last showed.
    const auto format = outputFormatFromParameter (values.output->load());
    const bool decoded = isDecoded (format);
    showPanelsForOutput (format);

    const auto& outputs = processor.getOutputMeters();
    if (! decoded)
    {
        // Recolouring each tick also moves the R button onto the letter rLabelIndex names, which
        // is channel 4 or 6 depending on the format.
        setRChannelButtonColour();
        for (int i = 0; i < (int) outputMeters.size(); ++i)
            showMeter (outputMeters[(size_t) i], outputClipLights[(size_t) i], outputs, i);
    }
    else
    {
        showMeter (decodedMeterL, decodedClipLightL, outputs, 0);
        showMeter (decodedMeterR, decodedClipLightR, outputs, 1);
    }

    yawImageComponent.setTransform (turnAboutCentre (yawImageComponent, values.yaw->load() * degreesToRadians));
    // Pitch turns in the opposite sense to yaw and roll: a pitch of 10 gives about -0.1745
    // radians.
    pitchImageComponent.setTransform (turnAboutCentre (pitchImageComponent, -values.pitch->load() * degreesToRadians));
    rollImageComponent.setTransform (turnAboutCentre (rollImageComponent, values.roll->load() * degreesToRadians));

    // The patterns are recomputed and both plots repainted on every tick, whatever the output
    // mode.
    showDirectivityPatterns();
    patternDrawerL->repaint();
    patternDrawerR->repaint();
}

// The processor recomputes first, then numPlotPoints values per side are copied straight into each
// drawer's array. copy_n does no size check, so each array must already hold at least that many
// values.
void TessaroAudioProcessorEditor::showDirectivityPatterns()
{
    processor.updateDirectivityPatterns();
    const auto& patterns = processor.getDirectivityPatterns();
    std::copy_n (patterns.left().data(), DirectivityPatterns::numPlotPoints, patternDrawerL->patternValues.getRawDataPointer());
    std::copy_n (patterns.right().data(), DirectivityPatterns::numPlotPoints, patternDrawerR->patternValues.getRawDataPointer());
}

// At most one overlay shows. The decoded meters, lamps and plots show for any decoded format.
void TessaroAudioProcessorEditor::showPanelsForOutput (OutputFormat format)
{
    showVirtualMicComponents (format == OutputFormat::virtualMicrophone);
    showMidSideComponents (format == OutputFormat::midSide);
    setAllVisible ({ &decodedMeterL, &decodedClipLightL, patternDrawerL.get(),
                     &decodedMeterR, &decodedClipLightR, patternDrawerR.get() }, isDecoded (format));
}

void TessaroAudioProcessorEditor::showMeter (Meter& meter, PeakLight& light, const LevelMeters& levels, int channel)
{
    // RMS drives the bar. The peak is capped at 0 dB, so a peak of 2.0 (+6.02 dB) shows as 0.
    meter.levelDb = toDb (levels.getRms (channel));
    meter.peakDb = juce::jmin (0.0f, toDb (levels.getPeak (channel)));
    meter.repaint();

    const bool lit = levels.isClipping (channel);
    // The lamp is repainted only when its state flips, not on every tick.
    if (lit != light.isLit)
    {
        light.isLit = lit;
        light.repaint();
    }
}

void TessaroAudioProcessorEditor::updateHighPassIcon()
{
    const auto cutoff = values.hpCutoff->load();
    const auto active = values.highPass->load();
    // The initial -1 values never match a parameter, so the first tick always sets the picture.
    if (cutoff == shownHpCutoff && active == shownHighPass)
        return;

    // Picture 0 means off. Otherwise the picture is 1 plus the cutoff limited to 0..2, so cutoff 1
    // with the high-pass on picks picture 2.
    const auto index = active == 0.0f ? 0 : 1 + juce::jlimit (0, 2, (int) cutoff);
    highPassIcon.setImage (highPassImages[(size_t) index]);
    repaint();
    shownHpCutoff = cutoff;
    shownHighPass = active;
}

void TessaroAudioProcessorEditor::setOrientationStateImage()
{
    const auto orientation = values.orientation->load();
    if (orientation == (float) shownOrientation)
        return;

    // Truncates toward zero. A value outside 0..2 keeps the old picture but is still recorded, so
    // it is not tried again until the parameter moves.
    const auto k = (int) orientation;
    if (k >= 0 && k < (int) orientationImages.size())
        orientationIcon.setImage (orientationImages[(size_t) k]);
    shownOrientation = k;
    repaint();
}

void TessaroAudioProcessorEditor::updateMicPatternRange()
{
    const auto micType = values.micType->load();
    if (micType == shownMicType)
        return;

    // For these types the slider's value is shown doubled and typed text is halved: 0.75 shows as
    // "1.50", and typing "1.5" stores 0.75.
    if (micType < 3.0f)
    {
        // The first three types show the decoder's effective order, 0 to 2.
        micPatternValue.textFromValueFunction = [] (double value) { return juce::String (value * 2.0, 2); };
        micPatternValue.valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue() * 0.5; };
    }
    else
    {
        micPatternValue.textFromValueFunction = [] (double value) { return juce::String (value, 2); };
        micPatternValue.valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue(); };
    }
    // The text functions were replaced, so the shown text is rebuilt now instead of at the next
    // value change.
    micPatternValue.updateText();
    shownMicType = micType;
}

void TessaroAudioProcessorEditor::showVirtualMicComponents (bool show)
{
    // Showing this panel hides the decoded letters. The mid-side call that follows in
    // showPanelsForOutput sets them again.
    setAllVisible ({ &virtualMicPanel, &micTypeBox, &micWidthSlider, &micWidthValue, &micPatternSlider, &micPatternValue }, show);
    if (show)
        setAllVisible ({ &decodedLabelL, &decodedLabelR }, false);
}

void TessaroAudioProcessorEditor::showMidSideComponents (bool show)
{
    setAllVisible ({ &midSidePanel, &msOutputBox, &msBalanceSlider, &msBalanceValue, &msPatternSlider, &msPatternValue }, show);
    if (show)
    {
        // A non-zero mid-side output parameter letters the decoded meters M and S; zero letters
        // them L and R.
        const bool midSide = values.msOutput->load() != 0.0f;
        decodedLabelL.setText (midSide ? "M" : "L", juce::dontSendNotification);
        decodedLabelR.setText (midSide ? "S" : "R", juce::dontSendNotification);
    }
    setAllVisible ({ &decodedLabelL, &decodedLabelR }, show);
}

void TessaroAudioProcessorEditor::setRChannelButtonColour()
{
    // Both possible R letters are greyed first (4 in the FuMa order, 6 in AmbiX), so after a
    // format switch the old one does not stay green.
    outputLabels[4].setColour (juce::Label::textColourId, HouseColours::darkGrey);
    outputLabels[6].setColour (juce::Label::textColourId, HouseColours::darkGrey);
    if (values.activateR->load() != 0.0f)
        outputLabels[(size_t) rLabelIndex].setColour (juce::Label::textColourId, HouseColours::green);

    const auto letter = outputLabels[(size_t) rLabelIndex].getBounds();
    // The button covers the R letter with 3 extra pixels above and below. jmax keeps the size from
    // going negative for empty bounds.
    activateRButton.setBounds (letter.getX(), letter.getY() - 3,
                               juce::jmax (0, letter.getWidth()), juce::jmax (0, letter.getHeight() + 6));
}

void TessaroAudioProcessorEditor::setLettersForOutput (OutputFormat format)
{
    // The decoded outputs letter their two meters themselves.
    const auto& names = isDecoded (format) ? juce::StringArray() : isFuma (format) ? fuMaChannelNames : ambiXChannelNames;
    // For decoded formats the list is empty, and StringArray returns an empty string out of range,
    // so all nine letters clear.
    for (int i = 0; i < (int) outputLabels.size(); ++i)
        outputLabels[(size_t) i].setText (names[i], juce::dontSendNotification);

    // For decoded formats the previous R position is kept.
    if (! isDecoded (format))
        rLabelIndex = isFuma (format) ? 4 : 6;
}

void TessaroAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &outputBox)
    {
        // The box's 0-based item index is treated as the output parameter's value.
        const auto format = outputFormatFromParameter ((float) outputBox.getSelectedItemIndex());
        if (! isDecoded (format))
            setLettersForOutput (format);
        repaint();
        setRChannelButtonColour();
    }
    else if (box == &filterBox && ! choosingFilterFile)
    {
        const auto itemId = filterBox.getSelectedId();
        // The flag is set before the dialog opens, so box changes the processor makes while it is
        // open are not taken as the user's choice.
        if (itemId == filterItemIdOf (FilterChoice::custom))
        {
            choosingFilterFile = true;
            openFilterFileDialog();
        }
        else if (itemId > 0)
        {
            filterChoiceBeforeCustom = filterChoiceFromParameter ((float) (itemId - 1));
        }
    }
}

void TessaroAudioProcessorEditor::showFilterProblem()
{
    const auto text = processor.getCompensationFilterState() == FilterLoadState::failed
                          ? "Filters not loaded: " + processor.getCompensationFilterProblem()
                          : juce::String();
    // The label is relabelled only when the text differs, not on every tick.
    if (text != filterProblemLabel.getText())
        filterProblemLabel.setText (text, juce::dontSendNotification);
}

void TessaroAudioProcessorEditor::openCustomFilterChooser()
{
    // Asynchronous: a plug-in must not run a modal loop inside its host.
    juce::Component::SafePointer<TessaroAudioProcessorEditor> editor (this);
    // The chooser must already exist. The SafePointer turns into null if the window closes before
    // the user answers, and then the answer is dropped.
    filterFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                    [editor] (const juce::FileChooser& chooser)
                                    {
                                        if (editor != nullptr)
                                            editor->customFilterChosen (chooser.getResult());
                                    });
}

void TessaroAudioProcessorEditor::customFilterChosen (const juce::File& file)
{
    // Cleared first, so later box changes count as the user's again.
    choosingFilterFile = false;

    // A default-constructed File means the dialog was cancelled.
    if (file == juce::File())
    {
        // Cancelled: the attachment has already moved "filter" to "Custom"; take it back.
        setParameter (ParameterIds::filter, parameterValueOf (filterChoiceBeforeCustom));
        // Set without notification, so comboBoxChanged does not handle the restored item as a new
        // pick.
        filterBox.setSelectedId (filterItemIdOf (filterChoiceBeforeCustom), juce::dontSendNotification);
        return;
    }

    // The box's selection is left alone here; the processor reports the loaded file and so moves
    // "filter" on.
    filterBox.changeItemText (filterItemIdOf (FilterChoice::previousCustomFilter), file.getFileNameWithoutExtension());
    filterBox.setItemEnabled (filterItemIdOf (FilterChoice::previousCustomFilter), true);
    processor.setCustomFilterPath (file.getFullPathName());
}

void TessaroAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    namespace id = ParameterIds;

    // The button cycles off, cutoff 0, 1, 2, off. From on, next is (cutoff + 2) % 4: cutoff 0
    // gives 2, so the cutoff becomes 1; cutoff 2 gives 0, so the high-pass turns off.
    if (button == &highPassButton)
    {
        const auto cutoff = (int) values.hpCutoff->load();
        if (values.highPass->load() == 0.0f)
        {
            setParameter (id::highPass, 1.0f);
            setParameter (id::hpCutoff, parameterValueOf (HighPassCutoff::hz80));
        }
        else if (const auto next = (cutoff + 2) % 4; next == 0)
        {
            setParameter (id::highPass, 0.0f);
        }
        else
        {
            setParameter (id::highPass, 1.0f);
            setParameter (id::hpCutoff, (float) (next - 1));
        }
        // Refreshes the icon now rather than waiting up to 33 ms for the timer.
        updateHighPassIcon();
    }
    else if (button == &cutoff80Button || button == &cutoff120Button || button == &cutoff160Button)
    {
        setParameter (id::hpCutoff, parameterValueOf (button == &cutoff80Button    ? HighPassCutoff::hz80
                                                      : button == &cutoff120Button ? HighPassCutoff::hz120
                                                                                   : HighPassCutoff::hz160));
        updateHighPassIcon();
    }
    else if (button == &orientationButton)
    {
        // Steps 0, 1, 2, then back to 0.
        setParameter (id::orientation, (float) (((int) values.orientation->load() + 1) % 3));
        setOrientationStateImage();
    }
    else if (button == &orientationUpButton || button == &orientationDownButton || button == &orientationEndButton)
    {
        setParameter (id::orientation, button == &orientationUpButton ? 0.0f : button == &orientationDownButton ? 1.0f : 2.0f);
        setOrientationStateImage();
    }
    else if (button == &activateRButton)
    {
        // The button's attachment changes the parameter. Here only the letter colour and the
        // button's bounds are redone.
        setRChannelButtonColour();
    }
}
