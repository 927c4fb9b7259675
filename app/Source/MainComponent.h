#pragma once

// Corvane Control's panel: three knobs (mic gain, monitor mix, headphone level) with value
// boxes, mute, the meter-source selector and the firmware version over fixed artwork,
// plus a service section (capsule offsets, calibration, raw commands) that is built and
// kept up to date but not placed.
//
// A 50 ms tick finds the microphones (one enumeration), keeps the panel connected to the
// first that opens, reads its status report and brings the controls up to date; every
// change the user makes goes out as a command report. A microphone this user may not
// open is named under the version, with the way to fix it.
//
// Threading: message thread only (constructor, tick, handlers, destructor).

#include "Tarnwick_LookAndFeel.h"
#include "hid/Hid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MainComponent : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Slider::Listener,
                      public juce::Timer
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

    /** Firmware version text: the release number in lower-case hex with a point after its
        first digit (0x0102 -> "1.02", 0x0005 -> "5."). */
    static juce::String versionTextOf (juce::uint16 releaseNumber);

    /** Each byte as two lower-case hex digits and a space. */
    static juce::String dumpOf (const juce::uint8* bytes, size_t count);

    static constexpr int tickMilliseconds = 50;
    static constexpr int waitingTicks = 16;
    static constexpr int designWidth = 576, designHeight = 360;

    /** Every control and picture carries its member name as component ID, so tools and
        tests can find it with findChildWithID. */

private:
    /** Enumerates the microphones once and brings the connection in line: a microphone
        that went away is let go, and without one the first that opens is taken (a node
        that refused this user is not tried again until it has gone and come back). */
    void followTheMicrophones();
    void showOpenProblem();
    void showVersion (const juce::String& text);
    /** Reads the status report (id 0) into a zeroed buffer; false when the read failed. */
    bool readStatusInto (std::array<juce::uint8, hid::reportLength>& buffer);
    void applyStatusReport();
    void showMeterSource (int source);
    void setCalibrationEnabled (bool enabled);
    void sendCommand (juce::uint8 code, juce::uint8 value);

    Tarnwick_LookAndFeel lookAndFeel { Tarnwick_LookAndFeel::Deliverable::controlApp };
    bool connected = false;
    bool calibrationEnabled = false;

    juce::Slider micGainKnob, mixKnob, headphoneKnob;
    juce::Slider micGainBox, mixBox, headphoneBox;
    std::array<juce::Slider, 8> capsuleOffsetSliders;
    juce::TextButton muteButton;
    juce::TextButton calButton { "CAL" }, storeOffsetsButton { "Store Offsets" }, readButton { "Read" };
    juce::TextButton meterOffButton, meterCapsuleButton, meterMonitorButton;
    juce::TextEditor commandEditor, parameterEditor;
    juce::TextButton sendButton { "Send" };
    juce::Label commandLabel, parameterLabel;
    std::array<juce::Label, 8> capsuleLabels;
    juce::String reportDumpText;
    juce::Label reportDumpLabel;
    std::array<juce::Image, 12> images;
    juce::ImageComponent meterCapsulePicture, meterMonitorPicture, mutePicture, meterOffPicture,
                         headphonePicture, micGainPicture, mixPicture;
    juce::String versionText;
    juce::Label versionLabel, problemLabel;
    juce::StringArray refusedPaths;
    hid::OpenProblem openProblem = hid::OpenProblem::none;
    int tickCounter = 0;
    std::array<juce::uint8, hid::reportLength> report {};
    bool knobDragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
