#pragma once

// The converter's 770 × 600 window: a control for every parameter over one background
// picture, input and output meters with clip lamps and channel letters, knob pictures
// that turn with the rotation, and two overlay panels (virtual microphone, mid-side) with
// their own controls, meters and polar displays.
//
// Children are built in stacking order (first added lowest) and never change, only their
// visibility, texts, pictures and transforms. A 33 ms timer refreshes what the processor
// publishes; parameters change only through the parameter tree.
//
// Threading: message thread only. Meter levels, clip counters, the filters' load state and
// the decoders' gains come from the other threads through the processor's hand-overs.

#include "DirectivityPatternDrawer.h"
#include "Meter.h"
#include "PeakLight.h"
#include "PluginProcessor.h"
#include "Slider_reverse.h"
#include "Tarnwick_LookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class TessaroAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    private juce::Button::Listener,
                                    public juce::ComboBox::Listener,
                                    private juce::Timer
{
public:
    TessaroAudioProcessorEditor (TessaroAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~TessaroAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** One refresh, as the 33 ms timer runs it. */
    void timerCallback() override;

    /** What the custom-filter dialog hands back: the picked file, or none when the user
        cancelled. */
    void customFilterChosen (const juce::File& file);

    /** Opens the dialog that picks a filter file, which answers through
        customFilterChosen. Tests put a stand-in here, as no dialog can open without a
        display. */
    std::function<void()> openFilterFileDialog;

    /** A meter level in dB: 20 log10 x, not below -100; -100 for silence. */
    static float toDb (float linear);

    static constexpr int editorWidth = 770, editorHeight = 600;

    /** The filter box lists the "filter" choices in their order; a choice's item ID is its
        index + 1 (combo box IDs start at 1). Items are only ever addressed by these IDs. */
    static constexpr int filterItemIdOf (FilterChoice choice) { return static_cast<int> (choice) + 1; }
    static constexpr int timerMilliseconds = 33;

    /** Every child carries its member name as component ID ("outputMeters3" for an array
        element), so tools and tests find it with findChildWithID. */

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    /** The raw parameter values the editor polls, looked up once. */
    struct ParameterValues
    {
        explicit ParameterValues (juce::AudioProcessorValueTreeState&);
        std::atomic<float> *yaw, *pitch, *roll, *orientation, *output, *highPass, *hpCutoff,
                           *activateR, *micType, *msOutput;
    };

    void buttonClicked (juce::Button*) override;

    void updateMicPatternRange();
    void setOrientationStateImage();
    void updateHighPassIcon();
    /** The overlay panel, decoded meters, lamps and polar plots of one output mode. */
    void showPanelsForOutput (OutputFormat format);
    /** Recomputes both polar patterns and copies them into the plots. */
    void showDirectivityPatterns();
    void showVirtualMicComponents (bool show);
    void showMidSideComponents (bool show);
    void setRChannelButtonColour();
    void setLettersForOutput (OutputFormat format);
    void showMeter (Meter&, PeakLight&, const LevelMeters&, int channel);
    void setParameter (const char* id, float value);
    void openCustomFilterChooser();
    void showFilterProblem();

    Tarnwick_LookAndFeel lookAndFeel { Tarnwick_LookAndFeel::Deliverable::converter };
    juce::AudioProcessorValueTreeState& valueTreeState;
    TessaroAudioProcessor& processor;
    ParameterValues values;
    juce::Image backgroundImage;

    juce::ComboBox outputBox, filterBox;
    std::unique_ptr<ComboBoxAttachment> outputAttachment, filterAttachment;
    juce::Label filterProblemLabel;
    juce::Slider trimSlider;
    std::unique_ptr<SliderAttachment> trimAttachment;
    juce::Slider trimValue;
    std::unique_ptr<SliderAttachment> trimValueAttachment;
    juce::Slider yawKnob;
    std::unique_ptr<SliderAttachment> yawAttachment;
    juce::Slider yawValue;
    std::unique_ptr<SliderAttachment> yawValueAttachment;
    Slider_reverse pitchKnob;
    std::unique_ptr<SliderAttachment> pitchAttachment;
    juce::Slider pitchValue;
    std::unique_ptr<SliderAttachment> pitchValueAttachment;
    juce::Slider rollKnob;
    std::unique_ptr<SliderAttachment> rollAttachment;
    juce::Slider rollValue;
    std::unique_ptr<SliderAttachment> rollValueAttachment;

    juce::TextButton orientationButton, orientationUpButton, orientationDownButton, orientationEndButton;
    std::array<juce::Image, 3> orientationImages;
    juce::ImageComponent orientationIcon;
    juce::TextButton highPassButton, cutoff80Button, cutoff120Button, cutoff160Button;
    std::array<juce::Image, 4> highPassImages;
    juce::ImageComponent highPassIcon;
    juce::ToggleButton activateRButton;
    std::unique_ptr<ButtonAttachment> activateRAttachment;
    int rLabelIndex = 6;

    std::array<Meter, 8> inputMeters;
    std::array<PeakLight, 8> inputClipLights;
    std::array<Meter, 9> outputMeters;
    std::array<PeakLight, 9> outputClipLights;
    std::array<juce::Label, 9> outputLabels;
    const juce::StringArray ambiXChannelNames { "W", "Y", "Z", "X", "V", "T", "R", "S", "U" };
    const juce::StringArray fuMaChannelNames { "W", "X", "Y", "Z", "R", "S", "T", "U", "V" };

    juce::Image yawImage, pitchImage, rollImage;
    juce::ImageComponent yawImageComponent, pitchImageComponent, rollImageComponent;

    juce::Image virtualMicPanelImage;
    juce::ImageComponent virtualMicPanel;
    Meter decodedMeterL, decodedMeterR;
    PeakLight decodedClipLightL, decodedClipLightR;
    juce::ComboBox micTypeBox;
    std::unique_ptr<ComboBoxAttachment> micTypeAttachment;
    juce::Slider micPatternSlider;
    std::unique_ptr<SliderAttachment> micPatternAttachment;
    juce::Slider micWidthSlider;
    std::unique_ptr<SliderAttachment> micWidthAttachment;
    juce::Slider micPatternValue;
    std::unique_ptr<SliderAttachment> micPatternValueAttachment;
    juce::Slider micWidthValue;
    std::unique_ptr<SliderAttachment> micWidthValueAttachment;
    std::unique_ptr<DirectivityPatternDrawer> patternDrawerL, patternDrawerR;
    std::unique_ptr<juce::FileChooser> filterFileChooser;
    float shownMicType = -1.0f;

    juce::Image midSidePanelImage;
    juce::ImageComponent midSidePanel;
    juce::ComboBox msOutputBox;
    std::unique_ptr<ComboBoxAttachment> msOutputAttachment;
    juce::Slider msPatternSlider;
    std::unique_ptr<SliderAttachment> msPatternAttachment;
    juce::Slider msBalanceSlider;
    std::unique_ptr<SliderAttachment> msBalanceAttachment;
    juce::Slider msPatternValue;
    std::unique_ptr<SliderAttachment> msPatternValueAttachment;
    juce::Slider msBalanceValue;
    std::unique_ptr<SliderAttachment> msBalanceValueAttachment;
    juce::Label decodedLabelL, decodedLabelR;

    int shownOrientation = -1;
    float shownHpCutoff = -1.0f, shownHighPass = -1.0f;

    // The filter choice before "Custom" was picked, restored when the dialog is cancelled
    // or the window closes under it. While the dialog is open, changes of the box are the
    // processor's (a loaded file becoming "Previous Custom Filter"), not the user's choice.
    FilterChoice filterChoiceBeforeCustom = FilterChoice::type1;
    bool choosingFilterFile = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaroAudioProcessorEditor)
};

/** The converter's editor for `processor`: the factory the plug-in's entry point gives
    its processors. */
juce::AudioProcessorEditor* makeConverterEditor (TessaroAudioProcessor& processor);
