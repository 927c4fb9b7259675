/*
 * Draws the control panel over its background artwork and keeps it in step with one microphone.
 * Each timer tick finds or drops the device. After a start-up wait, each tick also reads the whole
 * status report and applies it to the knobs, boxes, capsule sliders and pictures. User changes go
 * the other way: knobs, boxes, sliders and buttons end in sendCommand, which writes a code and a
 * value as one feature report. knobDragging stops reads from overwriting a knob being turned, and
 * refusedPaths stops a node that denied permission from being reopened every tick.
 */
#include "MainComponent.h"

#include "AppResources.h"
#include "HouseColours.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace
{
    constexpr juce::uint16 vendorId = MicrophoneProtocol::vendorId;
    constexpr juce::uint16 productId = MicrophoneProtocol::productId;
    namespace command = MicrophoneProtocol::command;
    namespace statusByte = MicrophoneProtocol::statusByte;

    /** Image slots: the panel's order of its artwork items. */
    enum Slot
    {
        background, capsuleOff, capsuleOn, monitorOff, monitorOn, offOff, offOn,
        muteOff, muteOn, headphone, micGain, mix, numSlots
    };

    // Indexed by Slot, whose order differs from the item numbers: slot offOff (5) loads
    // Item::meterOff (7), and muteOff (7) loads Item::mute (5).
    constexpr AppResources::Item itemOfSlot[numSlots] = {
        AppResources::Item::panelBackground,
        AppResources::Item::meterCapsule, AppResources::Item::meterCapsuleSelected,
        AppResources::Item::meterMonitor, AppResources::Item::meterMonitorSelected,
        AppResources::Item::meterOff, AppResources::Item::meterOffSelected,
        AppResources::Item::mute, AppResources::Item::muteOn,
        AppResources::Item::headphoneKnob, AppResources::Item::micGainKnob, AppResources::Item::mixKnob
    };

    /** One hexadecimal byte as the service fields are read: "0x" + text through "%hhx",
        so a typed "0x05" reads as 0 (the scan stops at the second x). Nothing when the text
        does not start with a hex digit: an empty or mistyped field sends no command. */
    std::optional<juce::uint8> hexByte (const juce::String& typed)
    {
        // Only the first character is checked. For example, "5z" passes and reads as 5 because the
        // scan stops at z.
        if (juce::CharacterFunctions::getHexDigitValue (typed[0]) < 0)
            return std::nullopt;

        unsigned char value = 0;
        std::sscanf (("0x" + typed).toRawUTF8(), "%hhx", &value);
        return value;
    }

    /** Slider values go out rounded half to even, low 8 bits. */
    int roundedValue (const juce::Slider& slider) { return (int) std::lrint (slider.getValue()); }
}

MainComponent::MainComponent()
{
    // The house look is set before any child exists. The destructor must clear it before the
    // lookAndFeel member is destroyed.
    setLookAndFeel (&lookAndFeel);

    // Every picture is decoded once here and then used by slot.
    for (int slot = 0; slot < numSlots; ++slot)
        images[(size_t) slot] = AppResources::image (itemOfSlot[slot]);

    // When already connected, the first report is read and dumped but not applied. The controls
    // follow it only on timer ticks after the wait.
    followTheMicrophones();
    if (connected)
    {
        // The result is ignored here, so a failed read shows as a dump of zeros.
        readStatusInto (report);
        reportDumpText = dumpOf (report.data(), report.size());
        reportDumpLabel.setText (reportDumpText, juce::dontSendNotification);
    }

    auto configureKnob = [this] (juce::Slider& knob, const char* id, bool reportOnRelease)
    {
        knob.setComponentID (id);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The range 0 to 31 matches the boxes, and timerCallback divides by 31 to get the picture
        // alpha.
        knob.setRange (0.0, 31.0, 1.0);
        // Sweeps 1.5 pi, from 1.25 pi to 2.75 pi, and stops at both ends.
        knob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        knob.setScrollWheelEnabled (false);
        knob.onDragStart = [this] { knobDragging = true; };

        // A knob that reports on release sends its value through a message posted just
        // before this; the status report must not pull the knob back until it has gone.
        knob.onDragEnd = [this] { juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MainComponent> (this)]
                                                                   { if (safe != nullptr) safe->knobDragging = false; }); };
        // Mix and headphone then send one command per drag, when it is released. Mic gain sends on
        // every step while dragging.
        if (reportOnRelease)
            knob.setChangeNotificationOnlyOnRelease (true);
        knob.addListener (this);
    };
    configureKnob (micGainKnob, "micGainKnob", false);
    configureKnob (mixKnob, "mixKnob", true);
    configureKnob (headphoneKnob, "headphoneKnob", true);
    for (auto* knob : { &micGainKnob, &mixKnob })
    {
        // Mic gain is drawn green and mix teal. The headphone knob keeps its default thumb colour
        // and uses it for the fill too.
        const auto colour = knob == &micGainKnob ? HouseColours::green : HouseColours::teal;
        knob->setColour (juce::Slider::thumbColourId, colour);
        knob->setColour (juce::Slider::rotarySliderFillColourId, colour);
    }
    headphoneKnob.setColour (juce::Slider::rotarySliderFillColourId, headphoneKnob.findColour (juce::Slider::thumbColourId));

    auto configureBox = [this] (juce::Slider& box, const char* id)
    {
        box.setComponentID (id);
        box.setSliderStyle (juce::Slider::LinearBarVertical);
        box.setRange (0.0, 31.0, 1.0);
        box.setNumDecimalPlacesToDisplay (0);
        // With background, track and thumb transparent, only the value text of each box shows over
        // the artwork.
        for (auto colourId : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::thumbColourId })
            box.setColour (colourId, HouseColours::transparent);
        box.addListener (this);
    };
    configureBox (micGainBox, "micGainBox");
    configureBox (mixBox, "mixBox");
    configureBox (headphoneBox, "headphoneBox");

    for (size_t n = 0; n < capsuleOffsetSliders.size(); ++n)
    {
        auto& slider = capsuleOffsetSliders[n];
        // IDs count from 1: capsuleOffsetSlider1 for n = 0.
        slider.setComponentID ("capsuleOffsetSlider" + juce::String (n + 1));
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 20);
        slider.setRange (0.0, 31.0, 1.0);
        slider.setColour (juce::Slider::thumbColourId, HouseColours::teal);
        slider.setColour (juce::Slider::rotarySliderFillColourId, HouseColours::teal);
        // Starts from calibrationEnabled; applied reports and the cal button change it later
        // through setCalibrationEnabled.
        slider.setEnabled (calibrationEnabled);
        slider.addListener (this);

        capsuleLabels[n].setText ("C" + juce::String (n + 1), juce::dontSendNotification);
        capsuleLabels[n].setJustificationType (juce::Justification::centred);
        // false places the label above the slider; the command and parameter labels below use true
        // to sit at the left.
        capsuleLabels[n].attachToComponent (&slider, false);
    }

    versionLabel.setComponentID ("versionLabel");
    versionLabel.setColour (juce::Label::textColourId, HouseColours::lightGrey);
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    problemLabel.setComponentID ("problemLabel");
    problemLabel.setColour (juce::Label::textColourId, HouseColours::lightGrey);
    problemLabel.setJustificationType (juce::Justification::centredLeft);

    muteButton.setComponentID ("muteButton");
    meterOffButton.setComponentID ("meterOffButton");
    meterCapsuleButton.setComponentID ("meterCapsuleButton");
    meterMonitorButton.setComponentID ("meterMonitorButton");

    calButton.setComponentID ("calButton");
    calButton.setColour (juce::TextButton::buttonColourId, HouseColours::buttonGrey);
    calButton.setColour (juce::TextButton::buttonOnColourId, HouseColours::buttonOnGrey);
    storeOffsetsButton.setComponentID ("storeOffsetsButton");
    readButton.setComponentID ("readButton");
    sendButton.setComponentID ("sendButton");
    for (auto* button : { &storeOffsetsButton, &readButton, &sendButton })
        button->setColour (juce::TextButton::buttonColourId, HouseColours::buttonGrey);

    commandEditor.setComponentID ("commandEditor");
    parameterEditor.setComponentID ("parameterEditor");
    commandLabel.setText ("Command :", juce::dontSendNotification);
    parameterLabel.setText ("Parameter :", juce::dontSendNotification);
    for (auto* label : { &commandLabel, &parameterLabel })
        label->setJustificationType (juce::Justification::centred);
    commandLabel.attachToComponent (&commandEditor, true);
    parameterLabel.attachToComponent (&parameterEditor, true);

    reportDumpLabel.setComponentID ("reportDumpLabel");
    reportDumpLabel.setJustificationType (juce::Justification::centredLeft);

    micGainPicture.setComponentID ("micGainPicture");
    mixPicture.setComponentID ("mixPicture");
    headphonePicture.setComponentID ("headphonePicture");
    mutePicture.setComponentID ("mutePicture");
    meterOffPicture.setComponentID ("meterOffPicture");
    meterCapsulePicture.setComponentID ("meterCapsulePicture");
    meterMonitorPicture.setComponentID ("meterMonitorPicture");
    // mutePicture gets no image here; it gets one only when a status report is applied.
    micGainPicture.setImage (images[micGain]);
    mixPicture.setImage (images[mix]);
    headphonePicture.setImage (images[headphone]);
    meterOffPicture.setImage (images[offOff]);
    meterCapsulePicture.setImage (images[capsuleOff]);
    meterMonitorPicture.setImage (images[monitorOff]);

    // Stacking order: later children lie on top. The service section is added but never
    // placed, so it stays hidden.
    addAndMakeVisible (versionLabel);
    addAndMakeVisible (problemLabel);
    addAndMakeVisible (meterCapsulePicture);
    addChildComponent (reportDumpLabel);
    addAndMakeVisible (mutePicture);
    // Each button is added after the picture that has the same bounds, so it lies above the
    // picture and receives the clicks.
    addAndMakeVisible (muteButton);
    addAndMakeVisible (micGainPicture);
    addAndMakeVisible (micGainKnob);
    addAndMakeVisible (micGainBox);
    addAndMakeVisible (mixPicture);
    addAndMakeVisible (mixKnob);
    addAndMakeVisible (mixBox);
    addAndMakeVisible (headphonePicture);
    addAndMakeVisible (headphoneKnob);
    addAndMakeVisible (headphoneBox);
    for (size_t n = 0; n < capsuleOffsetSliders.size(); ++n)
    {
        addChildComponent (capsuleOffsetSliders[n]);
        addChildComponent (capsuleLabels[n]);
    }
    addChildComponent (calButton);
    addChildComponent (storeOffsetsButton);
    addChildComponent (readButton);
    addChildComponent (parameterEditor);
    addChildComponent (parameterLabel);
    addChildComponent (commandEditor);
    addChildComponent (commandLabel);
    addChildComponent (sendButton);
    addAndMakeVisible (meterOffPicture);
    addAndMakeVisible (meterOffButton);
    addAndMakeVisible (meterCapsuleButton);
    addAndMakeVisible (meterMonitorPicture);
    addAndMakeVisible (meterMonitorButton);

    for (auto* button : { &muteButton, &calButton, &storeOffsetsButton, &readButton,
                          &meterOffButton, &meterCapsuleButton, &meterMonitorButton, &sendButton })
        button->addListener (this);

    // The controls were set up before they had the panel as parent, so their text boxes
    // were made with the framework's look; make them again with the house one.
    sendLookAndFeelChange();

    // Each tick re-enumerates the microphones, so plugging or unplugging is noticed within one
    // tick.
    startTimer (tickMilliseconds);
    // Sized last, so resized places children that all exist already.
    setSize (designWidth, designHeight);
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);
    // The connection is closed before the library is shut down.
    hid::disconnect();
    hid::exit();
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (HouseColours::panelGrey);
    // Drawn at its design size around the centre, with the same origin resized uses. A window 100
    // px wider than the design leaves 50 px on each side.
    g.drawImageAt (images[background], getWidth() / 2 - designWidth / 2, getHeight() / 2 - designHeight / 2);
}

void MainComponent::resized()
{
    // Shares paint's origin, so the controls stay on their artwork as the window grows.
    const juce::Point<int> origin (getWidth() / 2 - designWidth / 2, getHeight() / 2 - designHeight / 2);
    auto place = [origin] (juce::Component& component, int x, int y, int width, int height)
    {
        component.setBounds (juce::Rectangle<int> (x, y, width, height) + origin);
    };

    // Design coordinates. Each picture sits 16 px inside its 164 px knob (40 - 24 = 16, 132 + 2 *
    // 16 = 164), and each box sits below its knob.
    place (micGainKnob, 24, 51, 164, 164);
    place (micGainPicture, 40, 67, 132, 132);
    place (micGainBox, 80, 255, 52, 20);
    place (mixKnob, 206, 51, 164, 164);
    place (mixPicture, 222, 67, 132, 132);
    place (mixBox, 262, 255, 52, 20);
    place (headphoneKnob, 388, 51, 164, 164);
    place (headphonePicture, 404, 67, 132, 132);
    place (headphoneBox, 444, 255, 52, 20);
    place (mutePicture, 170, 205, 54, 54);
    place (muteButton, 170, 205, 54, 54);
    place (meterOffPicture, 338, 320, 53, 20);
    place (meterOffButton, 338, 320, 53, 20);
    place (meterCapsulePicture, 402, 320, 53, 20);
    place (meterCapsuleButton, 402, 320, 53, 20);
    place (meterMonitorPicture, 466, 320, 53, 20);
    place (meterMonitorButton, 466, 320, 53, 20);
    place (versionLabel, 20, 42, 50, 12);
    place (problemLabel, 20, 56, 536, 12);
}

juce::String MainComponent::versionTextOf (juce::uint16 releaseNumber)
{
    // The hex digits of the release number, with a dot after the first one: 0x0102 gives "102",
    // and so "1.02".
    const auto hex = juce::String::toHexString ((int) releaseNumber);
    return hex.substring (0, 1) + "." + hex.substring (1);
}

juce::String MainComponent::dumpOf (const juce::uint8* bytes, size_t count)
{
    juce::String dump;
    // Each byte becomes two hex digits and a space: bytes 1 and 22 give "01 16 ".
    for (size_t i = 0; i < count; ++i)
        dump << juce::String::toHexString ((int) bytes[i]).paddedLeft ('0', 2) << ' ';
    return dump;
}

void MainComponent::showVersion (const juce::String& text)
{
    versionText = text;
    // The label shows the text after a "v", so "-" appears as "v-" while disconnected.
    versionLabel.setText ("v" + versionText, juce::dontSendNotification);
    repaint();
}

void MainComponent::followTheMicrophones()
{
    // One enumeration per call, and so one per timer tick.
    const auto present = hid::getDeviceInfos (vendorId, productId);
    const auto isPresent = [&present] (const juce::String& path)
    {
        return std::any_of (present.begin(), present.end(), [&path] (const hid::DeviceInfo& info) { return info.path == path; });
    };

    // A node that refused us is tried again only once it has gone and come back.
    for (int i = refusedPaths.size(); --i >= 0;)
        if (! isPresent (refusedPaths[i]))
            refusedPaths.remove (i);

    // The connection is dropped as soon as its path is missing from the enumeration.
    if (connected && ! isPresent (hid::getConnectedDevice().info.path))
    {
        hid::disconnect();
        connected = false;
    }

    // Cleared on every call, and left empty while a device stays connected.
    openProblem = {};
    if (connected)
        return;

    for (const auto& info : present)
    {
        // A refused node is skipped, but it still makes the permission hint show.
        if (refusedPaths.contains (info.path))
        {
            openProblem = hid::OpenProblem::noPermission;
            continue;
        }

        // Any old handle is closed before each attempt.
        hid::disconnect(); // a handle left from a microphone that went away
        if (auto* device = hid::changeConnection (true, info, false).device)
        {
            device->setNonBlocking (true);
            connected = true;
            openProblem = {};
            showVersion (versionTextOf (info.releaseNumber));
            break;
        }

        // Recording the refusal means later ticks skip this node until it disappears from the
        // enumeration.
        if (hid::lastOpenProblem() == hid::OpenProblem::noPermission)
            refusedPaths.add (info.path);
        // A permission problem wins over the others. If one node is refused and a later one fails
        // for another reason, the hint still shows.
        if (openProblem != hid::OpenProblem::noPermission)
            openProblem = hid::lastOpenProblem();
    }
    showOpenProblem();
}

void MainComponent::showOpenProblem()
{
    // Only noPermission produces text; any other problem clears the label.
    problemLabel.setText (openProblem == hid::OpenProblem::noPermission
                              ? "Microphone found, but this user may not open it: install the udev rule (see README)"
                              : juce::String(),
                          juce::dontSendNotification);
}

bool MainComponent::readStatusInto (std::array<juce::uint8, hid::reportLength>& buffer)
{
    // Zeroed first, so on failure the caller holds zeros and not the previous report.
    buffer.fill (0);
    auto* device = hid::getConnectedDevice().device;
    size_t bytesRead = 0;

    // A short report would be applied with zeros where bytes are missing: the capsule
    // offsets, the user's calibration, among them. Only a whole report counts.
    return device != nullptr && device->getFeatureReport (buffer.data(), buffer.size(), &bytesRead).wasOk()
        && bytesRead == buffer.size();
}

void MainComponent::timerCallback()
{
    // Alpha is value / 31: 31 is opaque, 0 is invisible and 15 is about 0.48. This runs every
    // tick, during drags and before the wait ends.
    micGainPicture.setAlpha ((float) (micGainKnob.getValue() / 31.0));
    mixPicture.setAlpha ((float) (mixKnob.getValue() / 31.0));
    headphonePicture.setAlpha ((float) (headphoneKnob.getValue() / 31.0));

    followTheMicrophones();

    // For the first waitingTicks ticks only the microphones are followed. The counter then stops
    // at waitingTicks, and from then on every tick reads the status.
    if (tickCounter < waitingTicks)
    {
        ++tickCounter;
        return;
    }

    if (connected)
    {
        const bool succeeded = readStatusInto (report);
        // The dump is updated even when the read fails.
        reportDumpText = dumpOf (report.data(), report.size());
        reportDumpLabel.setText (reportDumpText, juce::dontSendNotification);

        // A failed read leaves zeros, which would erase the capsule offsets when applied.
        if (succeeded && ! knobDragging)
            applyStatusReport();
        return;
    }

    // While disconnected after the wait, the version is reset every tick.
    showVersion ("-");
}

void MainComponent::applyStatusReport()
{
    // Applied without notification, so the values do not come back through sliderValueChanged as
    // commands.
    micGainKnob.setValue (report[statusByte::micGain], juce::dontSendNotification);
    micGainBox.setValue (report[statusByte::micGain], juce::dontSendNotification);
    mixKnob.setValue (report[statusByte::mix], juce::dontSendNotification);
    mixBox.setValue (report[statusByte::mix], juce::dontSendNotification);
    headphoneKnob.setValue (report[statusByte::headphone], juce::dontSendNotification);
    headphoneBox.setValue (report[statusByte::headphone], juce::dontSendNotification);

    // The microphone's own offsets come back through the handler, which sends them again.
    for (size_t n = 0; n < capsuleOffsetSliders.size(); ++n)
        capsuleOffsetSliders[n].setValue (report[(size_t) statusByte::firstCapsuleOffset + n], juce::sendNotificationAsync);

    // Mute byte 0 shows muteOff; any other value shows muteOn.
    mutePicture.setImage (images[report[statusByte::mute] == 0 ? muteOff : muteOn]);
    showMeterSource (report[statusByte::meterSource]);
    setCalibrationEnabled (report[statusByte::mode] == statusByte::calibrationMode);
}

void MainComponent::showMeterSource (int source)
{
    // Sources 0, 1 and 2 each light one picture; any other value lights none of them.
    meterOffPicture.setImage (images[source == 0 ? offOn : offOff]);
    meterCapsulePicture.setImage (images[source == 1 ? capsuleOn : capsuleOff]);
    meterMonitorPicture.setImage (images[source == 2 ? monitorOn : monitorOff]);
}

void MainComponent::setCalibrationEnabled (bool enabled)
{
    calibrationEnabled = enabled;
    // The toggle state is set without notification, so mirroring the device does not count as a
    // click.
    calButton.setToggleState (enabled, juce::dontSendNotification);
    for (auto& slider : capsuleOffsetSliders)
        slider.setEnabled (enabled);
}

void MainComponent::sendCommand (juce::uint8 code, juce::uint8 value)
{
    // Does nothing without a connection.
    if (! hid::connectionStatus())
        return;

    // Bytes after the code and value stay zero, and a full reportLength buffer is always sent.
    std::array<juce::uint8, hid::reportLength> buffer {};
    buffer[0] = code;
    buffer[1] = value;
    if (auto* device = hid::getConnectedDevice().device)
        device->sendFeatureReport (buffer.data(), buffer.size());
}

void MainComponent::sliderValueChanged (juce::Slider* slider)
{
    // Rounded once, and the same value feeds both controls of the pair and the command.
    const auto value = roundedValue (*slider);

    auto setPair = [value] (juce::Slider& knob, juce::Slider& box)
    {
        // Without notification, so syncing the partner control does not re-enter this handler.
        knob.setValue (value, juce::dontSendNotification);
        box.setValue (value, juce::dontSendNotification);
    };

    juce::uint8 code = 0;
    if (slider == &micGainKnob || slider == &micGainBox)
    {
        code = command::micGain;
        setPair (micGainKnob, micGainBox);
    }
    else if (slider == &mixKnob || slider == &mixBox)
    {
        code = command::mix;
        setPair (mixKnob, mixBox);
    }
    else if (slider == &headphoneKnob || slider == &headphoneBox)
    {
        code = command::headphone;
        setPair (headphoneKnob, headphoneBox);
    }
    else
    {
        // Slider n sends firstCapsuleOffset + n: the third slider (n = 2) sends firstCapsuleOffset
        // + 2.
        for (size_t n = 0; n < capsuleOffsetSliders.size(); ++n)
            if (slider == &capsuleOffsetSliders[n])
                code = (juce::uint8) (command::firstCapsuleOffset + n);
        // A code still 0 means the slider is not one of the panel's own, so nothing is sent.
        if (code == 0)
            return;
    }

    // With the range 0 to 31, the mask leaves the value unchanged.
    sendCommand (code, (juce::uint8) (value & 0xFF));
}

void MainComponent::buttonClicked (juce::Button* button)
{
    if (button == &readButton)
    {
        // Reading needs a connection; without one the click does nothing.
        if (! hid::connectionStatus())
            return;

        std::array<juce::uint8, hid::reportLength> buffer {};
        readStatusInto (buffer);
        reportDumpText = dumpOf (buffer.data(), buffer.size() - 1);
        reportDumpLabel.setText (reportDumpText, juce::dontSendNotification);
        return;
    }

    // The local state changes at once, so the sliders enable before the device answers. The next
    // applied report confirms or reverses it.
    if (button == &calButton)
        setCalibrationEnabled (! calibrationEnabled);

    if (button == &muteButton)                sendCommand (command::mute, command::muteValue);
    else if (button == &calButton)            sendCommand (command::calibration, command::calibrationValue);
    else if (button == &storeOffsetsButton)   sendCommand (command::storeOffsets, command::storeOffsetsValue);
    else if (button == &meterOffButton)       sendCommand (command::meterSource, 0);
    else if (button == &meterCapsuleButton)   sendCommand (command::meterSource, 1);
    else if (button == &meterMonitorButton)   sendCommand (command::meterSource, 2);
    else if (button == &sendButton)
    {
        // Both fields must parse; if either does not, nothing is sent.
        const auto code = hexByte (commandEditor.getText());
        const auto value = hexByte (parameterEditor.getText());
        if (code && value)
            sendCommand (*code, *value);
    }
}
