// Corvane Control's panel driven tick by tick against the simulated microphone: the real
// panel, the real HID layer, the real sliders under synthetic mouse drags.
#include "AppResources.h"
#include "MainComponent.h"
#include "SimulatedMicrophone.h"
#include "support/MouseActions.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

namespace
{
    using Report = std::vector<std::uint8_t>;
    using mouse::Drag;

    /** What the microphone received as a command: (code, value) + 16 zeros. */
    Report commandBytes (std::uint8_t code, std::uint8_t value)
    {
        // The command is 18 bytes: the code in byte 0, the value in byte 1, and zeros after.
        Report bytes (18, 0);
        bytes[0] = code;
        bytes[1] = value;
        return bytes;
    }

    // Each test calls openPanel itself, so a simulated microphone can be plugged in first. The
    // panel's constructor already looks for a device, which is why the version shows at once.
    struct ControlPanel : testing::Test
    {
        void TearDown() override
        {
            // The panel is destroyed before the simulated devices are removed, so it closes its
            // device while that device still exists.
            panel.reset();
            simulated::unplugAll();
        }

        MainComponent& openPanel()
        {
            panel = std::make_unique<MainComponent>();
            // With the timer stopped, only tick() runs timerCallback. Tick counts are then exact,
            // which matters because several tests hinge on the 17th tick.
            panel->stopTimer();   // the test ticks by hand
            return *panel;
        }

        void tick (int count = 1)
        {
            // Each pass calls timerCallback directly, doing the same work one timer period would
            // do.
            for (int i = 0; i < count; ++i)
                panel->timerCallback();
        }

        /** Lets asynchronous notifications arrive. */
        static void deliverMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

        template <typename ComponentType>
        ComponentType& child (const char* id)
        {
            // The control is found by component ID and cast to the requested type. A missing ID
            // and a wrong type both throw with the ID named, instead of giving a null reference.
            auto* component = dynamic_cast<ComponentType*> (panel->findChildWithID (id));
            if (component == nullptr)
                throw std::runtime_error (std::string ("no child ") + id);
            return *component;
        }

        juce::String version() { return child<juce::Label> ("versionLabel").getText(); }

        bool shows (const char* pictureId, AppResources::Item item)
        {
            // The comparison checks that the picture component holds exactly the resource image,
            // pixel for pixel.
            return rendering::samePixels (child<juce::ImageComponent> (pictureId).getImage(), AppResources::image (item));
        }

        std::unique_ptr<MainComponent> panel;
    };

    // The status bytes are set to known values. Byte 1 (mix) is 9, byte 2 (headphone) 14, byte 17
    // (gain) 23, byte 16 (meter source) 1, and bytes 8 to 15 hold 10 to 17 for the capsule
    // offsets. Later tests expect exactly these values on the controls.
    simulated::Microphone& plugInMicrophone (const std::string& path = "sim-corvane")
    {
        auto& mic = simulated::plugIn (path);
        mic.status[1] = 9;    // mix
        mic.status[2] = 14;   // headphone
        mic.status[17] = 23;  // gain
        mic.status[16] = 1;   // meter on the capsules
        for (int n = 0; n < 8; ++n)
            mic.status[(size_t) (8 + n)] = (std::uint8_t) (10 + n);
        return mic;
    }

    // With no device, the knobs stay at 0 and their pictures stay fully transparent. The version
    // label stays empty until the 17th tick shows "v-", and no device is ever opened.
    TEST_F (ControlPanel, without_a_microphone_the_knobs_rest_at_zero_and_the_version_turns_to_v_dash_on_the_17th_tick)
    {
        openPanel();
        tick();
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 0.0);
        EXPECT_EQ (child<juce::Component> ("micGainPicture").getAlpha(), 0.0f);
        EXPECT_EQ (child<juce::Component> ("headphonePicture").getAlpha(), 0.0f);

        // After 1 + 15 = 16 ticks the label is still empty.
        tick (15);
        EXPECT_EQ (version(), "");
        tick();
        EXPECT_EQ (version(), "v-");
        EXPECT_TRUE (simulated::events().empty());
    }

    TEST_F (ControlPanel, a_present_microphone_shows_its_version_at_once_and_its_settings_from_the_17th_tick)
    {
        auto& mic = plugInMicrophone();
        // releaseNumber 0x0102 is shown as "v1.02" right from construction, after exactly one
        // open.
        mic.releaseNumber = 0x0102;
        openPanel();
        EXPECT_EQ (version(), "v1.02");
        EXPECT_EQ (mic.opens, 1);

        // For 16 ticks the status is not applied, and no command is sent. The 17th tick copies the
        // status into the controls.
        tick (16);
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 0.0);
        EXPECT_TRUE (mic.received.empty());

        tick();
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 23.0);
        EXPECT_EQ (child<juce::Slider> ("micGainBox").getValue(), 23.0);
        EXPECT_EQ (child<juce::Slider> ("mixKnob").getValue(), 9.0);
        EXPECT_EQ (child<juce::Slider> ("headphoneBox").getValue(), 14.0);
        // capsuleOffsetSlider3 reads status byte 10, which holds 10 + 2 = 12. So slider n follows
        // byte 7 + n.
        EXPECT_EQ (child<juce::Slider> ("capsuleOffsetSlider3").getValue(), 12.0);
        EXPECT_TRUE (shows ("mutePicture", AppResources::Item::mute));

        // The capsule offsets arrive with a notification, and their handler sends each
        // changed offset back to the microphone.
        deliverMessages();
        // One command per capsule is expected, with codes 0x08 to 0x0F and values 10 to 17 in
        // slider order.
        std::vector<Report> expected;
        for (std::uint8_t n = 0; n < 8; ++n)
            expected.push_back (commandBytes ((std::uint8_t) (0x08 + n), (std::uint8_t) (10 + n)));
        EXPECT_EQ (mic.received, expected);

        tick();
        // The picture's alpha follows the knob one tick later, as gain / 31: 23 / 31 ≈ 0.742. The
        // tolerance is one 8-bit alpha step.
        EXPECT_NEAR (child<juce::Component> ("micGainPicture").getAlpha(), 23.0f / 31.0f, 1.0f / 255.0f);
    }

    TEST_F (ControlPanel, knob_pictures_fade_in_with_their_knobs)
    {
        openPanel();
        auto& knob = child<juce::Slider> ("micGainKnob");
        auto& picture = child<juce::Component> ("micGainPicture");
        // Starting at -1 lets the alpha of 0 at value 0 pass the strictly-greater check.
        float previous = -1.0f;
        for (int value = 0; value <= 31; ++value)
        {
            // Setting the value without a notification changes only the knob. The tick alone is
            // what brings the picture up to date.
            knob.setValue (value, juce::dontSendNotification);
            tick();
            EXPECT_GT (picture.getAlpha(), previous);
            previous = picture.getAlpha();
        }
        // At value 31 the alpha reaches exactly 1, consistent with an alpha of value / 31.
        EXPECT_EQ (previous, 1.0f);
    }

    TEST_F (ControlPanel, mic_gain_streams_while_dragged_and_mix_sends_exactly_one_command_on_release)
    {
        auto& mic = plugInMicrophone();
        openPanel();

        // The knob is dragged up in five steps of 16 px each.
        Drag gain (child<juce::Slider> ("micGainKnob"));
        for (int step = 0; step < 5; ++step)
            gain.moveUpBy (16.0f);
        gain.release();
        // Gain streams while dragging: at least four of the five moves send code 0x11. The last
        // command carries the knob's final value, and the box mirrors the knob.
        EXPECT_GE (mic.received.size(), 4u);
        for (auto& report : mic.received)
            EXPECT_EQ (report[0], 0x11);
        EXPECT_EQ (mic.received.back(), commandBytes (0x11, (std::uint8_t) child<juce::Slider> ("micGainKnob").getValue()));
        EXPECT_EQ (child<juce::Slider> ("micGainBox").getValue(), child<juce::Slider> ("micGainKnob").getValue());

        mic.received.clear();
        // Mix sends nothing while held, even after queued messages are delivered. It sends only on
        // release.
        Drag mix (child<juce::Slider> ("mixKnob"));
        for (int step = 0; step < 5; ++step)
            mix.moveUpBy (16.0f);
        deliverMessages();
        EXPECT_TRUE (mic.received.empty());

        mix.release();
        deliverMessages();
        const auto finalMix = (std::uint8_t) child<juce::Slider> ("mixKnob").getValue();
        // No tick ran, so the mix knob started at 0. A final value above 0 shows that the drag
        // moved it.
        EXPECT_GT (finalMix, 0);
        ASSERT_EQ (mic.received.size(), 1u);
        EXPECT_EQ (mic.received[0], commandBytes (0x01, finalMix));
        EXPECT_EQ (child<juce::Slider> ("mixBox").getValue(), finalMix);
    }

    TEST_F (ControlPanel, a_held_knob_is_not_pulled_back_by_the_status_report)
    {
        plugInMicrophone();
        openPanel();
        tick (17);
        auto& mixKnob = child<juce::Slider> ("mixKnob");
        ASSERT_EQ (mixKnob.getValue(), 9.0);

        // The drag starts after the 17th tick, so the knob begins at the status value 9.
        Drag drag (mixKnob);
        drag.moveUpBy (40.0f);
        const auto held = mixKnob.getValue();
        ASSERT_NE (held, 9.0);
        // Three status reads while the knob is held must leave its value alone.
        tick (3);
        EXPECT_EQ (mixKnob.getValue(), held);

        drag.release();
        deliverMessages();
        // This tick comes after the release's command has gone out. The status it reads then holds
        // the new value, so the knob stays where it was dropped.
        tick();
        EXPECT_EQ (mixKnob.getValue(), held);   // the microphone took the value
    }

    TEST_F (ControlPanel, an_unplugged_microphone_shows_v_dash_and_on_return_is_reopened_after_the_old_device_closes)
    {
        auto& mic = plugInMicrophone();
        openPanel();
        tick (17);

        // Clearing plugged makes the next tick lose the device and show "v-".
        mic.plugged = false;
        tick();
        EXPECT_EQ (version(), "v-");

        mic.plugged = true;
        mic.releaseNumber = 0x0203;
        // A single tick reopens the returning device and shows its new release number. The events
        // show the old handle closed before the second open.
        tick();
        EXPECT_EQ (version(), "v2.03");
        EXPECT_EQ (simulated::events(), (std::vector<std::string> { "open sim-corvane", "close sim-corvane", "open sim-corvane" }));

        // After a reconnect the status applies on the next tick, with no new 16-tick wait.
        mic.status[17] = 30;
        tick();
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 30.0);
    }

    TEST_F (ControlPanel, a_microphone_held_by_another_instance_counts_as_absent_until_it_is_free)
    {
        auto& mic = plugInMicrophone();
        // A device held by another instance is treated as absent: after 17 ticks the version is
        // "v-" and the knob stays at 0.
        mic.heldElsewhere = true;
        openPanel();
        tick (17);
        EXPECT_EQ (version(), "v-");
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 0.0);

        mic.heldElsewhere = false;
        tick();
        // Once the device is free, one tick connects it and shows the default release number as
        // "v1.02". The following tick applies gain 23.
        EXPECT_EQ (version(), "v1.02");   // connected by the retry at the end of the tick
        tick();
        EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 23.0);
    }

    TEST_F (ControlPanel, the_meter_pictures_follow_status_byte_16)
    {
        using Item = AppResources::Item;
        struct Case { std::uint8_t source; Item off, capsule, monitor; };
        // Byte 16 selects one meter picture: 0 is off, 1 capsule, 2 monitor. Any other value (3,
        // 200) selects none and shows all three unselected.
        const Case cases[] = {
            { 0, Item::meterOffSelected, Item::meterCapsule, Item::meterMonitor },
            { 1, Item::meterOff, Item::meterCapsuleSelected, Item::meterMonitor },
            { 2, Item::meterOff, Item::meterCapsule, Item::meterMonitorSelected },
            { 3, Item::meterOff, Item::meterCapsule, Item::meterMonitor },
            { 200, Item::meterOff, Item::meterCapsule, Item::meterMonitor },
        };

        auto& mic = plugInMicrophone();
        openPanel();
        // After 16 ticks, the first tick in the loop is the 17th, the first one that applies the
        // status.
        tick (16);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (int (c.source));
            mic.status[16] = c.source;
            tick();
            EXPECT_TRUE (shows ("meterOffPicture", c.off));
            EXPECT_TRUE (shows ("meterCapsulePicture", c.capsule));
            EXPECT_TRUE (shows ("meterMonitorPicture", c.monitor));
        }
    }

    TEST_F (ControlPanel, the_microphone_decides_mute_and_calibration_and_a_local_cal_click_is_undone_unless_confirmed)
    {
        auto& mic = plugInMicrophone();
        openPanel();
        tick (17);
        auto& cal = child<juce::Button> ("calButton");
        auto& offset = child<juce::Slider> ("capsuleOffsetSlider1");
        // The offset sliders start disabled, because calibration is off in the status.
        EXPECT_FALSE (offset.isEnabled());

        // With transfers failing, the click is applied only locally: the toggle turns on and the
        // offsets become enabled. The next good status read turns both off again.
        mic.failTransfers = true;   // the click goes nowhere
        cal.triggerClick();
        deliverMessages();
        EXPECT_TRUE (cal.getToggleState());
        EXPECT_TRUE (offset.isEnabled());
        mic.failTransfers = false;
        tick();
        EXPECT_FALSE (cal.getToggleState());
        EXPECT_FALSE (offset.isEnabled());

        // This time the command reaches the microphone, and the next report keeps calibration on.
        cal.triggerClick();
        deliverMessages();
        tick();
        EXPECT_TRUE (cal.getToggleState());
        EXPECT_TRUE (offset.isEnabled());

        child<juce::Button> ("muteButton").triggerClick();
        deliverMessages();
        // Mute is decided only by the status. The picture stays unchanged after the click and
        // switches on the next tick.
        EXPECT_TRUE (shows ("mutePicture", AppResources::Item::mute));   // only the next report tells
        tick();
        EXPECT_TRUE (shows ("mutePicture", AppResources::Item::muteOn));
    }

    TEST_F (ControlPanel, every_control_sends_its_command_bytes)
    {
        struct Case { const char* id; std::uint8_t code, value; };
        // Each button sends one fixed code and value. The three meter buttons share code 0x10 and
        // differ in value: 0, 1 or 2.
        const Case buttons[] = {
            { "muteButton", 0x03, 0x05 }, { "calButton", 0x05, 0x04 }, { "storeOffsetsButton", 0x07, 0x0A },
            { "meterOffButton", 0x10, 0 }, { "meterCapsuleButton", 0x10, 1 }, { "meterMonitorButton", 0x10, 2 },
        };
        const Case sliders[] = {
            { "micGainBox", 0x11, 7 }, { "mixBox", 0x01, 31 }, { "headphoneBox", 0x02, 4 },
            { "micGainKnob", 0x11, 12 }, { "mixKnob", 0x01, 0 }, { "headphoneKnob", 0x02, 30 },
            { "capsuleOffsetSlider1", 0x08, 3 }, { "capsuleOffsetSlider8", 0x0F, 29 },
        };

        auto& mic = plugInMicrophone();
        openPanel();
        for (const auto& c : buttons)
        {
            SCOPED_TRACE (c.id);
            mic.received.clear();
            child<juce::Button> (c.id).triggerClick();
            deliverMessages();
            ASSERT_EQ (mic.received.size(), 1u);
            EXPECT_EQ (mic.received[0], commandBytes (c.code, c.value));
        }
        for (const auto& c : sliders)
        {
            SCOPED_TRACE (c.id);
            mic.received.clear();
            // sendNotificationSync makes the slider send its command during setValue, so no
            // message delivery is needed.
            child<juce::Slider> (c.id).setValue (c.value, juce::sendNotificationSync);
            ASSERT_EQ (mic.received.size(), 1u);
            EXPECT_EQ (mic.received[0], commandBytes (c.code, c.value));
        }
        // headphoneBox was set to 4 and headphoneKnob later to 30. Both showing 30 proves the
        // knob's value is copied into the box.
        EXPECT_EQ (child<juce::Slider> ("headphoneKnob").getValue(), 30.0);
        EXPECT_EQ (child<juce::Slider> ("headphoneBox").getValue(), 30.0);
    }

    TEST_F (ControlPanel, the_service_fields_read_bare_hex_and_code_0_goes_out_unnumbered)
    {
        struct Case { const char* code; const char* value; bool sent; Report bytes; };
        const Case cases[] = {
            { "11", "1f", true, commandBytes (0x11, 0x1F) },
            { "0x05", "1", true, commandBytes (0x00, 0x01) },   // the added prefix stops the scan
            { "10", "2", true, commandBytes (0x10, 0x02) },
            { "", "5", false, {} },
            { "zz", "5", false, {} },
        };

        auto& mic = plugInMicrophone();
        openPanel();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.code) + " " + c.value);
            mic.received.clear();
            child<juce::TextEditor> ("commandEditor").setText (c.code);
            child<juce::TextEditor> ("parameterEditor").setText (c.value);
            child<juce::Button> ("sendButton").triggerClick();
            deliverMessages();
            if (! c.sent)
            {
                EXPECT_TRUE (mic.received.empty());
                continue;
            }
            ASSERT_EQ (mic.received.size(), 1u);
            // hidapi sends an unnumbered report (id 0) without its id byte: 17 bytes.
            const auto expected = c.bytes[0] == 0 ? Report (c.bytes.begin() + 1, c.bytes.end()) : c.bytes;
            EXPECT_EQ (mic.received[0], expected);
        }
    }

    TEST_F (ControlPanel, read_shows_17_bytes_of_the_status_and_the_tick_shows_all_18)
    {
        auto& mic = plugInMicrophone();
        openPanel();
        child<juce::Button> ("readButton").triggerClick();
        deliverMessages();
        // Read shows status bytes 0 to 16 as lowercase hex, each followed by a space, and sends no
        // command.
        EXPECT_EQ (child<juce::Label> ("reportDumpLabel").getText(),
                   "00 09 0e 00 00 00 00 00 0a 0b 0c 0d 0e 0f 10 11 01 ");
        EXPECT_TRUE (mic.received.empty());

        tick (17);
        // The tick's dump adds byte 17: gain 23 is 0x17.
        EXPECT_EQ (child<juce::Label> ("reportDumpLabel").getText(),
                   "00 09 0e 00 00 00 00 00 0a 0b 0c 0d 0e 0f 10 11 01 17 ");
    }

    TEST_F (ControlPanel, a_failed_or_short_status_read_changes_no_control_and_erases_no_capsule_offset)
    {
        auto& mic = plugInMicrophone();
        openPanel();
        tick (17);
        ASSERT_EQ (child<juce::Slider> ("capsuleOffsetSlider1").getValue(), 10.0);
        deliverMessages();

        // Every length short of the whole report, and a read that fails outright.
        for (int length = -1; length < (int) MicrophoneProtocol::reportLength; ++length)
        {
            mic.received.clear();
            if (length < 0)
                mic.failTransfers = true;
            else
                mic.nextReadLength = length;
            tick();
            // The failure is cleared after the tick, so each pass tests exactly one bad read.
            mic.failTransfers = false;
            deliverMessages();
            EXPECT_EQ (child<juce::Slider> ("capsuleOffsetSlider1").getValue(), 10.0) << length << " bytes";
            EXPECT_EQ (child<juce::Slider> ("micGainKnob").getValue(), 23.0) << length << " bytes";
            // Nothing is sent after a bad read, so no capsule offset is treated as changed and
            // sent again.
            EXPECT_TRUE (mic.received.empty()) << length << " bytes";
        }
    }

    TEST_F (ControlPanel, a_knob_reporting_on_release_is_not_pulled_back_before_its_value_goes_out)
    {
        auto& mic = plugInMicrophone();
        openPanel();
        tick (17);
        deliverMessages();
        mic.received.clear();

        auto& mixKnob = child<juce::Slider> ("mixKnob");
        Drag drag (mixKnob);
        drag.moveUpBy (40.0f);
        const auto turnedTo = (std::uint8_t) mixKnob.getValue();
        ASSERT_NE (turnedTo, 9);
        drag.release();
        // This status read, still showing mix 9, happens between the release and the delivery of
        // its command. The knob keeps the turned value, and exactly one command carries it.
        tick(); // the status report, still 9, arrives before the released value is sent
        deliverMessages();

        ASSERT_EQ (mic.received.size(), 1u);
        EXPECT_EQ (mic.received[0], commandBytes (0x01, turnedTo));
        EXPECT_EQ (mixKnob.getValue(), turnedTo);
    }

    TEST_F (ControlPanel, a_microphone_that_fails_to_open_at_first_is_taken_at_the_next_tick_with_its_version)
    {
        openPanel();
        tick (17);
        ASSERT_EQ (version(), "v-");

        auto& mic = plugInMicrophone();
        // failingOpens = 1 makes the first tick's open fail without counting an open. The next
        // tick opens the device and shows its version.
        mic.failingOpens = 1; // still settling after being plugged in
        tick();
        EXPECT_EQ (mic.opens, 0);
        tick();
        EXPECT_EQ (mic.opens, 1);
        EXPECT_EQ (version(), "v1.02");
    }

    TEST_F (ControlPanel, a_microphone_this_user_may_not_open_is_named_with_the_fix_and_not_tried_again)
    {
        auto& mic = plugInMicrophone();
        mic.permissionRefused = true;
        openPanel();
        EXPECT_NE (version(), "v1.02"); // never opened: no version to show
        // When opening is refused for permission, the problem label text contains "udev rule".
        EXPECT_TRUE (child<juce::Label> ("problemLabel").getText().contains ("udev rule")) << child<juce::Label> ("problemLabel").getText();
        tick (40);
        EXPECT_EQ (version(), "v-");
        // Over the next 40 ticks no further open is tried: openAttempts stays at 1.
        EXPECT_EQ (mic.openAttempts, 1);

        // Unplugged and plugged in again (the rule installed meanwhile): tried, and taken.
        simulated::unplugAll();
        // Unplugging clears the problem text on the next tick. A fresh plug-in is then tried again
        // and taken.
        tick();
        EXPECT_TRUE (child<juce::Label> ("problemLabel").getText().isEmpty());
        plugInMicrophone();
        tick();
        EXPECT_EQ (version(), "v1.02");
        EXPECT_TRUE (child<juce::Label> ("problemLabel").getText().isEmpty());
    }

    TEST_F (ControlPanel, with_two_microphones_it_takes_the_first_that_opens_and_on_losing_it_the_other)
    {
        auto& first = plugInMicrophone ("sim-first");
        auto& second = plugInMicrophone ("sim-second");
        // The first device is held elsewhere, so the constructor opens the second one and shows
        // "v2.03".
        first.heldElsewhere = true; // another Corvane Control has it
        second.releaseNumber = 0x0203;
        openPanel();
        EXPECT_EQ (second.opens, 1);
        EXPECT_EQ (version(), "v2.03");

        first.heldElsewhere = false;
        tick (17);
        second.plugged = false; // the open one is unplugged; the first stays
        first.status[1] = 21;
        // When the open device disappears, one tick moves to the first device with a single open.
        // The next tick applies its mix of 21.
        tick();
        EXPECT_EQ (first.opens, 1);
        EXPECT_EQ (version(), "v1.02");
        tick();
        EXPECT_EQ (child<juce::Slider> ("mixKnob").getValue(), 21.0);
    }

    TEST_F (ControlPanel, each_tick_enumerates_once_connected_or_not)
    {
        openPanel();
        // The count is taken after openPanel, so its own enumeration is excluded. Each tick then
        // enumerates exactly once: 20 ticks give 20, and 40 ticks give 40.
        const auto before = simulated::enumerations();
        tick (20);
        EXPECT_EQ (simulated::enumerations() - before, 20);

        plugInMicrophone();
        tick (20);
        EXPECT_EQ (simulated::enumerations() - before, 40);
    }

    TEST_F (ControlPanel, version_texts_put_a_point_after_the_first_hex_digit)
    {
        // The text is the hex digits of the number without leading zeros, with a point after the
        // first digit. 0x0102 gives "102" and then "1.02"; 0x0005 gives "5."; letters stay
        // lowercase.
        EXPECT_EQ (MainComponent::versionTextOf (0x0102), "1.02");
        EXPECT_EQ (MainComponent::versionTextOf (0x0010), "1.0");
        EXPECT_EQ (MainComponent::versionTextOf (0x0005), "5.");
        EXPECT_EQ (MainComponent::versionTextOf (0x1a2f), "1.a2f");
    }

    TEST_F (ControlPanel, a_larger_window_keeps_the_artwork_and_controls_at_their_size_in_the_middle)
    {
        openPanel();
        EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 576, 360));
        panel->setSize (777, 461);
        // The fixed 576×360 layout is centred. Offsets are (777 − 576) / 2 = 100 and (461 − 360) /
        // 2 = 50, with the halves dropped.
        EXPECT_EQ (child<juce::Component> ("micGainKnob").getBounds(), juce::Rectangle<int> (24 + 100, 51 + 50, 164, 164));
        EXPECT_EQ (child<juce::Component> ("meterMonitorButton").getBounds(), juce::Rectangle<int> (466 + 100, 320 + 50, 53, 20));
        // calButton gets empty bounds and is hidden, even though other tests still click it.
        EXPECT_TRUE (child<juce::Component> ("calButton").getBounds().isEmpty());
        EXPECT_FALSE (child<juce::Component> ("calButton").isVisible());

        juce::Image snapshot (juce::Image::ARGB, 777, 461, true);
        juce::Graphics g (snapshot);
        panel->paintEntireComponent (g, false);
        // Outside the artwork, the window shows a fixed opaque fill.
        EXPECT_EQ (snapshot.getPixelAt (5, 5), juce::Colour (0xFF2D2D2D));
        // Value boxes show only their number: no outline round the box.
        for (int y = 50 + 256; y < 50 + 274; ++y)
            EXPECT_LT (snapshot.getPixelAt (100 + 80, y).getBrightness(), 0.5f) << y;
        // The background's pixel at (288, 10) lands at (388, 60) and must be opaque.
        EXPECT_TRUE (snapshot.getPixelAt (100 + 288, 50 + 10).isOpaque());
    }
}
