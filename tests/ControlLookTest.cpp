// Corvane Control's look, where it differs from the converter's,
// and the app's artwork and font resources.
#include "AppResources.h"
#include "Tarnwick_LookAndFeel.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

namespace
{
    // The controlApp look is compared against a plain LookAndFeel_V4. The popup menu background
    // must be one fixed colour. The slider track colour must equal the framework's own, so this
    // look leaves that colour untouched.
    TEST (ControlLook, ignores_the_half_circle_switches_and_keeps_the_framework_track_colour)
    {
        Tarnwick_LookAndFeel lookAndFeel { Tarnwick_LookAndFeel::Deliverable::controlApp };
        juce::LookAndFeel_V4 framework;
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xB33F3F3F));
        EXPECT_EQ (lookAndFeel.findColour (juce::Slider::trackColourId), framework.findColour (juce::Slider::trackColourId));

        // A knob marked as a left half circle is still drawn round its own centre.
        juce::Slider knob (juce::Slider::Rotary, juce::Slider::NoTextBox);
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSize (164, 164);
        knob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        // The halfCircleLeft property is set on the knob's own property set, which is where the
        // look can read a per-knob mark.
        knob.getProperties().set (Tarnwick_LookAndFeel::halfCircleLeft, true);
        const auto image = rendering::render (knob);
        // The probe lies at angle 0 on a circle of radius 75.5 round (82, 82), the centre of the
        // 164×164 knob. The check expects the ring colour there, as for a knob drawn round its own
        // centre.
        const auto top = rendering::onCircle ({ 82.0f, 82.0f }, 75.5f, 0.0f);
        EXPECT_TRUE (rendering::near (image.getPixelAt (top.x, top.y), juce::Colour (0xFF3F3F3F)));
        knob.setLookAndFeel (nullptr);
    }

    TEST (ControlArtwork, every_picture_decodes_at_its_size_and_the_font_is_the_house_typeface)
    {
        using Item = AppResources::Item;
        struct Case { Item item; int width, height; };
        // Each case pairs an artwork item with its expected pixel size. All meter pictures are
        // 53×20, the mute pictures 54×54 and the knobs 132×132.
        const Case cases[] = {
            { Item::panelBackground, 576, 360 },
            { Item::meterCapsule, 53, 20 }, { Item::meterCapsuleSelected, 53, 20 },
            { Item::meterMonitor, 53, 20 }, { Item::meterMonitorSelected, 53, 20 },
            { Item::mute, 54, 54 }, { Item::muteOn, 54, 54 },
            { Item::meterOff, 53, 20 }, { Item::meterOffSelected, 53, 20 },
            { Item::headphoneKnob, 132, 132 }, { Item::micGainKnob, 132, 132 }, { Item::mixKnob, 132, 132 },
        };
        for (const auto& c : cases)
        {
            // The item's integer value goes into the trace, so a failure shows which case broke.
            SCOPED_TRACE ((int) c.item);
            const auto image = AppResources::image (c.item);
            // ASSERT returns from the whole test, so one undecodable picture stops the remaining
            // cases as well.
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }
        // The point (288, 350) is the horizontal middle of the 576-wide background, near its
        // bottom edge.
        EXPECT_TRUE (AppResources::image (Item::panelBackground).getPixelAt (288, 350).isOpaque());

        const auto font = AppResources::resource (Item::houseTypeface);
        // The font resource's bytes become a typeface in memory. A null result means the bytes
        // could not be read as a font, and the test stops there.
        const auto typeface = juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "OSP-DIN");
    }
}
