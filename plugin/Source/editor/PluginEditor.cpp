/*
 * Builds the editor's fixed layout over one background picture. The constructor loads the artwork
 * and creates every control, binding sliders, boxes and buttons to parameters through attachments,
 * then gives each component an ID. resized puts each component at fixed pixel positions. paint
 * draws the background, the state dots for orientation and high-pass cutoff and the version text,
 * reading the values straight from cached parameter pointers. The mode-specific parts (virtual-mic
 * and mid-side panels, decoded meters, lights and letters) reuse the places of output meters 7 and
 * 8. showPanelsForOutput shows or hides them. A timer is started only once everything exists and
 * has been sized.
 */
#include "PluginEditor.h"

#include "FilterSetReader.h"
#include "HouseColours.h"
#include "ParameterIds.h"
#include "PluginResources.h"
#include "ProcessorProperties.h"

namespace
{
    namespace colour = HouseColours;

    // Rotary angles are in radians, so the knob ranges below are written as multiples of pi.
    constexpr float pi = juce::MathConstants<float>::pi;
    juce::String degreeSign() { return juce::String::fromUTF8 ("\xc2\xb0"); }

    // Turns a slider into a bare number: with background, track and thumb transparent, only the
    // value text and its suffix show over the artwork.
    void makeValueBox (juce::Slider& box, juce::Colour textColour, const juce::String& suffix)
    {
        box.setSliderStyle (juce::Slider::LinearBarVertical);
        for (auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::thumbColourId })
            box.setColour (id, colour::transparent);
        box.setColour (juce::Slider::textBoxTextColourId, textColour);
        box.setTextValueSuffix (suffix);
    }

    // Rotary knobs carry no text box of their own; a separate value box bound to the same
    // parameter shows the number. The fromCentre property is read by the look and feel.
    void makeKnob (juce::Slider& knob, float startAngle, float endAngle, bool stopAtEnd)
    {
        knob.setSliderStyle (juce::Slider::Rotary);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 75, 25);
        knob.setTextValueSuffix (degreeSign());
        knob.setRotaryParameters (startAngle, endAngle, stopAtEnd);
        knob.getProperties().set (Tarnwick_LookAndFeel::fromCentre, true);
        knob.setColour (juce::Slider::thumbColourId, colour::teal);
    }

    // The side identifier is stored as a component property so the look and feel can draw the
    // slider as the left or right half of a circle.
    void makeHalfCircle (juce::Slider& slider, const juce::Identifier& side)
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 75, 25);
        slider.getProperties().set (side, true);
        slider.setColour (juce::Slider::thumbColourId, colour::blue);
    }

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    /** Adds a slider, lets `configure` set it up and only then attaches it, so the
        attachment sees the final range mapping and text functions. */
    void addAttached (juce::Component& parent, juce::AudioProcessorValueTreeState& state, juce::Slider& slider,
                      std::unique_ptr<SliderAttachment>& attachment, const char* parameterId,
                      const std::function<void (juce::Slider&)>& configure)
    {
        parent.addAndMakeVisible (slider);
        configure (slider);
        // Replacing the unique_ptr destroys any earlier attachment, so the slider is never bound
        // twice.
        attachment = std::make_unique<SliderAttachment> (state, parameterId, slider);
    }

    // Styles the small channel letters beside the output meters and the decoded meters.
    void makeLetter (juce::Label& label)
    {
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, colour::darkGrey);

        // The letters' boxes are 11 px high: the house face at the label's usual 15 px,
        // inside a border, cut their tops and bottoms off.
        label.setBorderSize ({});
        label.setFont (label.getFont().withHeight (11.0f));
    }
}

// Caches the raw atomic value of each parameter so paint can read it with load() without a lookup;
// every ID used here must name an existing parameter, since the pointers are dereferenced
// unchecked.
TessaroAudioProcessorEditor::ParameterValues::ParameterValues (juce::AudioProcessorValueTreeState& state)
    : yaw (state.getRawParameterValue (ParameterIds::yaw)),
      pitch (state.getRawParameterValue (ParameterIds::pitch)),
      roll (state.getRawParameterValue (ParameterIds::roll)),
      orientation (state.getRawParameterValue (ParameterIds::orientation)),
      output (state.getRawParameterValue (ParameterIds::output)),
      highPass (state.getRawParameterValue (ParameterIds::highPass)),
      hpCutoff (state.getRawParameterValue (ParameterIds::hpCutoff)),
      activateR (state.getRawParameterValue (ParameterIds::activateR)),
      micType (state.getRawParameterValue (ParameterIds::micType)),
      msOutput (state.getRawParameterValue (ParameterIds::msOutput))
{
}

// Order matters here: the look and feel comes first, the knob pictures are added before the knobs
// so they sit below them, and attachments are made only after their items or configuration exist.
TessaroAudioProcessorEditor::TessaroAudioProcessorEditor (TessaroAudioProcessor& owner,
                                                          juce::AudioProcessorValueTreeState& state)
    : AudioProcessorEditor (owner), valueTreeState (state), processor (owner), values (state)
{
    using Item = PluginResources::Item;
    namespace id = ParameterIds;

    // Cleared again in the destructor, before the lookAndFeel member goes away.
    setLookAndFeel (&lookAndFeel);

    // Knob pictures, lowest in the stack.
    backgroundImage = PluginResources::image (Item::editorBackground);
    yawImage = PluginResources::image (Item::yawHead);
    pitchImage = PluginResources::image (Item::pitchHead);
    rollImage = PluginResources::image (Item::rollHead);
    // Added first, so the knobs added later are drawn on top of their pictures.
    for (auto [component, image] : { std::pair (&yawImageComponent, &yawImage),
                                     std::pair (&pitchImageComponent, &pitchImage),
                                     std::pair (&rollImageComponent, &rollImage) })
    {
        addAndMakeVisible (*component);
        component->setImage (*image);
    }

    addAndMakeVisible (outputBox);
    // Item IDs start at 1, the offset ComboBoxAttachment expects between choice index and ID, so
    // this order must match the output parameter's choices.
    outputBox.addItemList ({ "ambiX 2nd Order", "ambiX 1st Order", "FuMa 2nd Order", "FuMa 1st Order",
                             "Virtual Mic", "Mid-Side" }, 1);
    outputAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, id::output, outputBox);
    outputBox.setColour (juce::ComboBox::textColourId, colour::lightGrey);
    outputBox.addListener (this);

    addAndMakeVisible (filterBox);
    {
        const auto path = valueTreeState.state.getProperty (ProcessorProperties::customFilterPath).toString();
        // One item per FilterChoice in enum order, with IDs taken from filterItemIdOf.
        for (size_t i = 0; i < filterChoiceTexts.size(); ++i)
            filterBox.addItem (filterChoiceTexts[i], filterItemIdOf (static_cast<FilterChoice> (i)));

        // The previous custom item shows the file's name, "none" before there is one.
        const auto previousItem = filterItemIdOf (FilterChoice::previousCustomFilter);
        const auto hasFile = ! path.equalsIgnoreCase (ProcessorProperties::noCustomFilter);
        filterBox.changeItemText (previousItem, hasFile ? juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension() : "none");
        // The previous custom item can be picked only when a path was stored and the file is still
        // there, so a moved or deleted file cannot be chosen again.
        filterBox.setItemEnabled (previousItem, hasFile && FilterSetReader::namesExistingFile (path));
    }
    filterAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, id::filter, filterBox);
    filterBox.addListener (this);
    filterBox.setColour (juce::ComboBox::textColourId, colour::midGrey);
    // Takes the selected item ID minus one as the parameter's choice index. It is remembered so
    // that the destructor can restore it if the editor closes while the file dialog is open.
    filterChoiceBeforeCustom = filterChoiceFromParameter ((float) (filterBox.getSelectedId() - 1));
    openFilterFileDialog = [this] { openCustomFilterChooser(); };

    // Says why the filters asked for are not playing; empty while they are.
    addAndMakeVisible (filterProblemLabel);
    filterProblemLabel.setJustificationType (juce::Justification::centredRight);
    filterProblemLabel.setColour (juce::Label::textColourId, colour::lightGrey);
    filterProblemLabel.setFont (11.0f);

    const auto degrees = degreeSign();
    // The factory returns a configure callback that captures its angles by value, so the callback
    // stays valid after this lambda returns.
    auto knob = [] (float startAngle, float endAngle, bool stopAtEnd)
    {
        return [=] (juce::Slider& slider) { makeKnob (slider, startAngle, endAngle, stopAtEnd); };
    };
    auto valueBox = [] (juce::Colour textColour, const juce::String& suffix)
    {
        return [=] (juce::Slider& box) { makeValueBox (box, textColour, suffix); };
    };

    // The trim slider is a plain horizontal bar, green for both track and thumb, with no text of
    // its own.
    addAttached (*this, valueTreeState, trimSlider, trimAttachment, id::trim, [] (juce::Slider& slider)
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 75, 25);
        slider.setColour (juce::Slider::trackColourId, colour::green);
        slider.setColour (juce::Slider::thumbColourId, colour::green);
    });
    // Two sliders share the trim parameter, each through its own attachment, so dragging either
    // one moves the other.
    addAttached (*this, valueTreeState, trimValue, trimValueAttachment, id::trim, valueBox (colour::lightGrey, " dB"));
    // Angles run clockwise from 12 o'clock. π to 3π is a full turn that starts and ends at the
    // bottom. Because stopAtEnd is false, dragging past the bottom wraps instead of stopping.
    addAttached (*this, valueTreeState, yawKnob, yawAttachment, id::yaw, knob (pi, 3.0f * pi, false));
    addAttached (*this, valueTreeState, yawValue, yawValueAttachment, id::yaw, valueBox (colour::midGrey, degrees));
    // π/4 to 3π/4 is a 90° arc on the right, centred on 3 o'clock, that stops at both ends.
    addAttached (*this, valueTreeState, pitchKnob, pitchAttachment, id::pitch, knob (pi / 4.0f, 3.0f * pi / 4.0f, true));
    addAttached (*this, valueTreeState, pitchValue, pitchValueAttachment, id::pitch, valueBox (colour::midGrey, degrees));
    // 7π/4 to 9π/4 is a 90° arc centred on 12 o'clock that stops at both ends.
    addAttached (*this, valueTreeState, rollKnob, rollAttachment, id::roll, knob (7.0f * pi / 4.0f, 9.0f * pi / 4.0f, true));
    addAttached (*this, valueTreeState, rollValue, rollValueAttachment, id::roll, valueBox (colour::midGrey, degrees));

    addAndMakeVisible (orientationIcon);
    addAndMakeVisible (orientationButton);
    // The three pictures come in the same order as the orientation values 0, 1 and 2 that paint
    // uses to light its dots.
    orientationImages = { PluginResources::image (Item::orientationUpright),
                          PluginResources::image (Item::orientationInvert),
                          PluginResources::image (Item::orientationEndFire) };
    for (auto* button : { &orientationUpButton, &orientationDownButton, &orientationEndButton })
        addAndMakeVisible (*button);
    // The main orientation button and the three small dot buttons all report to this editor's
    // button callback.
    for (auto* button : { &orientationButton, &orientationUpButton, &orientationDownButton, &orientationEndButton })
        button->addListener (this);
    setOrientationStateImage();

    // The pictures are ordered off, 80 Hz, 120 Hz, 160 Hz.
    highPassImages = { PluginResources::image (Item::highPassOff), PluginResources::image (Item::highPass80Hz),
                       PluginResources::image (Item::highPass120Hz), PluginResources::image (Item::highPass160Hz) };
    addAndMakeVisible (highPassIcon);
    addAndMakeVisible (highPassButton);
    highPassButton.addListener (this);
    // The toggle's tick is hidden; the icon added beneath it, sharing its bounds, shows the state.
    highPassButton.setColour (juce::ToggleButton::tickColourId, colour::transparent);
    updateHighPassIcon();
    for (auto* button : { &cutoff80Button, &cutoff120Button, &cutoff160Button })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    // Created once and kept as a member; it starts in the home directory, accepts only .wav files
    // and asks for the native dialog.
    filterFileChooser = std::make_unique<juce::FileChooser> ("Please select the .wav file containing your compensation filters",
                                                             juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                             "*.wav", true);

    // The loop indexes inputClipLights by inputMeters' size, so both arrays must be the same
    // length.
    for (size_t i = 0; i < inputMeters.size(); ++i)
    {
        addAndMakeVisible (inputMeters[i]);
        inputMeters[i].barColour = colour::green;
        addAndMakeVisible (inputClipLights[i]);
    }

    addAndMakeVisible (activateRButton);
    activateRButton.addListener (this);
    activateRButton.setColour (juce::ToggleButton::tickColourId, colour::transparent);
    activateRAttachment = std::make_unique<ButtonAttachment> (valueTreeState, id::activateR, activateRButton);

    // Output meters grow from the right edge, towards their letters and clip lights on the left;
    // outputClipLights and outputLabels must be at least as long as outputMeters.
    for (size_t i = 0; i < outputMeters.size(); ++i)
    {
        addAndMakeVisible (outputMeters[i]);
        outputMeters[i].barColour = colour::blue;
        outputMeters[i].fillsFromLeft = false;
        addAndMakeVisible (outputClipLights[i]);
        addAndMakeVisible (outputLabels[i]);
        makeLetter (outputLabels[i]);
    }
    // The letters shown depend on the output format currently selected.
    setLettersForOutput (outputFormatFromParameter (values.output->load()));

    addAndMakeVisible (virtualMicPanel);
    virtualMicPanelImage = PluginResources::image (Item::virtualMicPanel);
    virtualMicPanel.setImage (virtualMicPanelImage);
    addAndMakeVisible (midSidePanel);
    midSidePanelImage = PluginResources::image (Item::midSidePanel);
    midSidePanel.setImage (midSidePanelImage);

    // Styled like the output meters, since resized places them exactly over outputs 7 and 8.
    for (auto [meter, light] : { std::pair (&decodedMeterL, &decodedClipLightL), std::pair (&decodedMeterR, &decodedClipLightR) })
    {
        addAndMakeVisible (*meter);
        meter->barColour = colour::blue;
        meter->fillsFromLeft = false;
        addAndMakeVisible (*light);
    }

    addAndMakeVisible (micTypeBox);
    micTypeBox.addItemList ({ "Basic", "Max rE", "In-Phase", "Figure 8" }, 1);
    micTypeAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, id::micType, micTypeBox);
    micTypeBox.setColour (juce::ComboBox::textColourId, colour::lightGrey);

    // Left green and right blue, the same colours as the input and output bars; resized stacks
    // both drawers in one square so the two lobes share a single plot.
    patternDrawerL = std::make_unique<DirectivityPatternDrawer> (DirectivityPatterns::numPlotPoints, colour::green);
    patternDrawerR = std::make_unique<DirectivityPatternDrawer> (DirectivityPatterns::numPlotPoints, colour::blue);
    addAndMakeVisible (*patternDrawerL);
    addAndMakeVisible (*patternDrawerR);
    // Fills both drawers' gains from the current parameters before the first paint.
    showDirectivityPatterns();

    auto halfCircle = [] (const juce::Identifier& side) { return [side] (juce::Slider& slider) { makeHalfCircle (slider, side); }; };
    // Width sits on the right half-circle and pattern on the left; the mid-side balance and
    // pattern sliders use the same places, and only one set shows per mode.
    addAttached (*this, valueTreeState, micWidthSlider, micWidthAttachment, id::micWidth, halfCircle (Tarnwick_LookAndFeel::halfCircleRight));
    addAttached (*this, valueTreeState, micWidthValue, micWidthValueAttachment, id::micWidth, valueBox (colour::lightGrey, degrees));
    addAttached (*this, valueTreeState, micPatternSlider, micPatternAttachment, id::micPattern, halfCircle (Tarnwick_LookAndFeel::halfCircleLeft));
    addAttached (*this, valueTreeState, micPatternValue, micPatternValueAttachment, id::micPattern, valueBox (colour::lightGrey, {}));
    addAttached (*this, valueTreeState, msBalanceSlider, msBalanceAttachment, id::msBalance, halfCircle (Tarnwick_LookAndFeel::halfCircleRight));
    addAttached (*this, valueTreeState, msBalanceValue, msBalanceValueAttachment, id::msBalance, valueBox (colour::lightGrey, {}));
    addAttached (*this, valueTreeState, msPatternSlider, msPatternAttachment, id::msPattern, halfCircle (Tarnwick_LookAndFeel::halfCircleLeft));
    addAttached (*this, valueTreeState, msPatternValue, msPatternValueAttachment, id::msPattern, valueBox (colour::lightGrey, {}));

    addAndMakeVisible (msOutputBox);
    msOutputBox.addItemList ({ "L-R", "M-S" }, 1);
    msOutputAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, id::msOutput, msOutputBox);
    msOutputBox.setColour (juce::ComboBox::textColourId, colour::lightGrey);
    // The listener lets a switch between L-R and M-S be handled, for example by updating the
    // decoded letters.
    msOutputBox.addListener (this);
    addAndMakeVisible (decodedLabelL);
    addAndMakeVisible (decodedLabelR);
    makeLetter (decodedLabelL);
    makeLetter (decodedLabelR);

    // After the mid-side box and letters exist, so they too start hidden outside their mode.
    showPanelsForOutput (outputFormatFromParameter (values.output->load()));

    // Run after the pattern sliders are attached, so it acts on their final state.
    updateMicPatternRange();

    // Member names as IDs, for tools and tests.
    auto name = [] (juce::Component& component, const juce::String& text) { component.setComponentID (text); };
    name (outputBox, "outputBox");                 name (filterBox, "filterBox");
    name (filterProblemLabel, "filterProblemLabel");
    name (trimSlider, "trimSlider");               name (trimValue, "trimValue");
    name (yawKnob, "yawKnob");                     name (yawValue, "yawValue");
    name (pitchKnob, "pitchKnob");                 name (pitchValue, "pitchValue");
    name (rollKnob, "rollKnob");                   name (rollValue, "rollValue");
    name (orientationButton, "orientationButton"); name (orientationIcon, "orientationIcon");
    name (orientationUpButton, "orientationUpButton");
    name (orientationDownButton, "orientationDownButton");
    name (orientationEndButton, "orientationEndButton");
    name (highPassButton, "highPassButton");       name (highPassIcon, "highPassIcon");
    name (cutoff80Button, "cutoff80Button");       name (cutoff120Button, "cutoff120Button");
    name (cutoff160Button, "cutoff160Button");     name (activateRButton, "activateRButton");
    for (size_t i = 0; i < inputMeters.size(); ++i)
    {
        // The index is appended to the base name, giving IDs such as inputMeters0, inputMeters1
        // and so on.
        name (inputMeters[i], "inputMeters" + juce::String (i));
        name (inputClipLights[i], "inputClipLights" + juce::String (i));
    }
    for (size_t i = 0; i < outputMeters.size(); ++i)
    {
        name (outputMeters[i], "outputMeters" + juce::String (i));
        name (outputClipLights[i], "outputClipLights" + juce::String (i));
        name (outputLabels[i], "outputLabels" + juce::String (i));
    }
    name (yawImageComponent, "yawImageComponent"); name (pitchImageComponent, "pitchImageComponent");
    name (rollImageComponent, "rollImageComponent");
    name (virtualMicPanel, "virtualMicPanel");     name (midSidePanel, "midSidePanel");
    name (decodedMeterL, "decodedMeterL");         name (decodedMeterR, "decodedMeterR");
    name (decodedClipLightL, "decodedClipLightL"); name (decodedClipLightR, "decodedClipLightR");
    name (micTypeBox, "micTypeBox");
    name (micPatternSlider, "micPatternSlider");   name (micWidthSlider, "micWidthSlider");
    name (micPatternValue, "micPatternValue");     name (micWidthValue, "micWidthValue");
    name (*patternDrawerL, "patternDrawerL");      name (*patternDrawerR, "patternDrawerR");
    name (msOutputBox, "msOutputBox");
    name (msPatternSlider, "msPatternSlider");     name (msBalanceSlider, "msBalanceSlider");
    name (msPatternValue, "msPatternValue");       name (msBalanceValue, "msBalanceValue");
    name (decodedLabelL, "decodedLabelL");         name (decodedLabelR, "decodedLabelR");

    // setSize triggers resized, so every component has bounds before the first timer tick.
    setSize (editorWidth, editorHeight);
    // Started last, so the timer callback never sees a half-built editor.
    startTimer (timerMilliseconds);
}

// The caller takes ownership of the returned editor.
juce::AudioProcessorEditor* makeConverterEditor (TessaroAudioProcessor& processor)
{
    return new TessaroAudioProcessorEditor (processor, processor.parameters);
}

TessaroAudioProcessorEditor::~TessaroAudioProcessorEditor()
{
    // Closed under an open dialog: nothing was chosen, so the choice goes back.
    if (choosingFilterFile)
        setParameter (ParameterIds::filter, parameterValueOf (filterChoiceBeforeCustom));

    // Detaches the look and feel before the lookAndFeel member is destroyed, so no child is left
    // pointing at it.
    setLookAndFeel (nullptr);
}

void TessaroAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background is stretched to the whole editor; every fixed position below is in its
    // pixels.
    g.drawImage (backgroundImage, getLocalBounds().toFloat());

    // The same three rows serve the orientation dots (x 552) and the cutoff dots (x 211), matching
    // the 7 × 8 dot buttons at y 265, 280 and 295 in resized.
    const float dotY[] = { 266.0f, 281.5f, 297.0f };
    // The choice value is truncated to 0, 1 or 2; the dot whose row equals it turns teal and the
    // others stay grey.
    const auto orientation = (int) values.orientation->load();
    for (int k = 0; k < 3; ++k)
    {
        g.setColour (orientation == k ? colour::teal : colour::lightGrey);
        g.fillEllipse (552.0f, dotY[k], 7.0f, 7.0f);
    }

    // A cutoff dot turns green only while the high-pass is on, so with the filter off all three
    // stay grey whatever the cutoff is.
    const bool highPassOn = values.highPass->load() != 0.0f;
    const auto cutoff = (int) values.hpCutoff->load();
    for (int k = 0; k < 3; ++k)
    {
        g.setColour (highPassOn && cutoff == k ? colour::green : colour::lightGrey);
        g.fillEllipse (211.0f, dotY[k], 7.0f, 7.0f);
    }

    g.setColour (colour::lightGrey);
    g.setFont (12.0f);
    // The version text comes from the CORVANE_VERSION build macro.
    g.drawText ("v" + juce::String (CORVANE_VERSION), juce::Rectangle<int> (25, 42, 50, 12),
                juce::Justification::centredLeft, false);
}

void TessaroAudioProcessorEditor::resized()
{
    // All positions are absolute pixels over the background picture, which is sized editorWidth ×
    // editorHeight.
    yawKnob.setBounds (283, 57, 204, 204);
    pitchKnob.setBounds (21, 77, 164, 164);
    rollKnob.setBounds (585, 77, 164, 164);
    outputBox.setBounds (520, 383, 123, 20);
    filterBox.setBounds (545, 15, 120, 20);
    filterProblemLabel.setBounds (285, 37, 380, 14);
    highPassButton.setBounds (228, 258, 54, 54);
    // The icon takes the button's bounds so it sits exactly under the clickable area; the same
    // applies to the orientation icon.
    highPassIcon.setBounds (highPassButton.getBounds());
    cutoff80Button.setBounds (211, 265, 7, 8);
    cutoff120Button.setBounds (211, 280, 7, 8);
    cutoff160Button.setBounds (211, 295, 7, 8);
    orientationButton.setBounds (488, 258, 54, 54);
    orientationIcon.setBounds (orientationButton.getBounds());
    orientationUpButton.setBounds (552, 265, 7, 8);
    orientationDownButton.setBounds (552, 280, 7, 8);
    orientationEndButton.setBounds (552, 295, 7, 8);

    for (int i = 0; i < (int) inputMeters.size(); ++i)
    {
        // Rows are 15 px apart: input meter 2 starts at y = 448 + 30 = 478, with its 7 × 7 clip
        // light 1 px lower.
        inputMeters[(size_t) i].setBounds (25, 448 + 15 * i, 312, 9);
        inputClipLights[(size_t) i].setBounds (343, 449 + 15 * i, 7, 7);
    }
    for (int i = 0; i < (int) outputMeters.size(); ++i)
    {
        outputMeters[(size_t) i].setBounds (433, 433 + 15 * i, 312, 9);
        outputClipLights[(size_t) i].setBounds (419, 434 + 15 * i, 7, 7);
        outputLabels[(size_t) i].setBounds (398, 433 + 15 * i, 20, 11);
    }
    setRChannelButtonColour();

    trimSlider.setBounds (21, 429, 334, 13);
    trimValue.setBounds (154, 383, 68, 20);
    yawValue.setBounds (359, 326, 52, 20);
    pitchValue.setBounds (77, 275, 52, 20);
    rollValue.setBounds (641, 275, 52, 20);
    yawImageComponent.setBounds (299, 73, 172, 172);
    pitchImageComponent.setBounds (37, 93, 132, 132);
    rollImageComponent.setBounds (601, 93, 132, 132);
    virtualMicPanel.setBounds (400, 410, 370, 190);
    midSidePanel.setBounds (400, 410, 370, 190);
    // The decoded meters, lights and letters copy the places of outputs 7 and 8, so outputMeters,
    // outputClipLights and outputLabels need at least nine entries.
    decodedMeterL.setBounds (outputMeters[7].getBounds());
    decodedMeterR.setBounds (outputMeters[8].getBounds());
    decodedClipLightL.setBounds (outputClipLights[7].getBounds());
    decodedClipLightR.setBounds (outputClipLights[8].getBounds());
    micTypeBox.setBounds (661, 427, 85, 20);
    micWidthSlider.setBounds (582, 407, 72, 144);
    // The mid-side sliders and value boxes reuse the virtual-mic ones' rectangles; which set shows
    // is decided by showPanelsForOutput.
    msBalanceSlider.setBounds (micWidthSlider.getBounds());
    micWidthValue.setBounds (670, 469, 67, 20);
    msBalanceValue.setBounds (micWidthValue.getBounds());
    micPatternSlider.setBounds (510, 407, 72, 144);
    msPatternSlider.setBounds (micPatternSlider.getBounds());
    micPatternValue.setBounds (426, 469, 67, 20);
    msPatternValue.setBounds (micPatternValue.getBounds());
    // Both pattern drawers get the same square, so the left and right patterns overlay on one
    // plot.
    patternDrawerL->setBounds (533, 430, 99, 99);
    patternDrawerR->setBounds (533, 430, 99, 99);
    msOutputBox.setBounds (428, 510, 70, 20);
    decodedLabelL.setBounds (outputLabels[7].getBounds());
    decodedLabelR.setBounds (outputLabels[8].getBounds());
}
