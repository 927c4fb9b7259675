// The converter's look, rendered offscreen and probed where its
// drawing rules make a visible difference; its artwork and font resources.
#include "PluginResources.h"
#include "Tarnwick_LookAndFeel.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

namespace
{
    using juce::MathConstants;
    using rendering::near;
    using rendering::onCircle;
    using rendering::render;

    // The colours the pixel probes expect: outlineGrey for tracks and the thumb's dot, teal for
    // value arcs and fills, and thumbBlue, which each slider sets as its thumbColourId.
    const juce::Colour outlineGrey (0xFF3F3F3F), teal (0xFF009F98), thumbBlue (0xFF4F94D2);

    struct HouseLook : testing::Test
    {
        // One look-and-feel per test, built for the converter deliverable. As a fixture member it
        // is destroyed after the components declared in the test body.
        Tarnwick_LookAndFeel lookAndFeel { Tarnwick_LookAndFeel::Deliverable::converter };

        // Every component is sized here before it is rendered. StyledSlider drops the
        // look-and-feel in its destructor, and the other components drop it by hand at the end of
        // their tests.
        void style (juce::Component& component, int width, int height)
        {
            component.setLookAndFeel (&lookAndFeel);
            component.setSize (width, height);
        }

        void TearDown() override {}
    };

    struct StyledSlider : juce::Slider
    {
        // Detaches the look-and-feel before the Slider base destructor runs.
        ~StyledSlider() override { setLookAndFeel (nullptr); }
    };

    /** Runs the other way, as the tilt knob does. */
    struct ReversedSlider : StyledSlider
    {
        // Both directions are flipped, so the two mappings stay inverse to each other: the value
        // 1.0 maps to proportion 0, and proportion 0 maps back to 1.0.
        double valueToProportionOfLength (double value) override { return 1.0 - Slider::valueToProportionOfLength (value); }
        double proportionOfLengthToValue (double proportion) override { return Slider::proportionOfLengthToValue (1.0 - proportion); }
    };

    // Angles are in radians, clockwise from 12 o'clock. The sweep runs from 1.25 pi (7:30) to 2.75
    // pi (4:30), which is 270 degrees through the top. Across the range -1..1, the value 0 lands
    // at 2 pi, the top.
    void makeHouseKnob (StyledSlider& knob, double value)
    {
        knob.setSliderStyle (juce::Slider::Rotary);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRotaryParameters (1.25f * MathConstants<float>::pi, 2.75f * MathConstants<float>::pi, true);
        knob.setRange (-1.0, 1.0);
        knob.setValue (value, juce::dontSendNotification);
        knob.setColour (juce::Slider::thumbColourId, thumbBlue);
    }

    TEST_F (HouseLook, a_house_knob_draws_track_value_arc_and_thumb_and_only_the_track_when_disabled)
    {
        StyledSlider knob;
        style (knob, 120, 120);
        makeHouseKnob (knob, 1.0);
        const juce::Point<float> centre (60.0f, 60.0f);
        // The probes sit on the track's radius, half the width less 6.5 px.
        const float radius = 60.0f - 6.5f;
        // Angle 0 is the top. At the value 1.0 the value arc passes over the top on its way to the
        // end, so the top probe sees teal.
        const auto top = onCircle (centre, radius, 0.0f);
        const auto end = onCircle (centre, radius, 2.75f * MathConstants<float>::pi);

        auto enabled = render (knob);
        EXPECT_TRUE (near (enabled.getPixelAt (top.x, top.y), teal));
        // Four pixels right of the end point, on the thumb's body rather than its centre.
        EXPECT_TRUE (near (enabled.getPixelAt (end.x + 4, end.y), thumbBlue));
        EXPECT_TRUE (near (enabled.getPixelAt (end.x, end.y), outlineGrey));   // the thumb's dot

        // Once disabled, no teal and no thumb colour may appear anywhere, and the top of the ring
        // shows the grey track.
        knob.setEnabled (false);
        auto disabled = render (knob);
        EXPECT_TRUE (near (disabled.getPixelAt (top.x, top.y), outlineGrey));
        EXPECT_FALSE (rendering::hasPixelsOf (disabled, disabled.getBounds(), thumbBlue));
        EXPECT_FALSE (rendering::hasPixelsOf (disabled, disabled.getBounds(), teal));
    }

    TEST_F (HouseLook, a_disabled_standard_knob_keeps_its_thumb_but_loses_its_value_arc)
    {
        StyledSlider knob;
        style (knob, 120, 120);
        makeHouseKnob (knob, 1.0);
        // The standardRotary property selects the other knob drawing, whose ring the probes expect
        // at a radius of 50 rather than 53.5.
        knob.getProperties().set (Tarnwick_LookAndFeel::standardRotary, true);
        const float radius = 50.0f;   // 10 in from every side
        const auto top = onCircle ({ 60.0f, 60.0f }, radius, 0.0f);
        const auto end = onCircle ({ 60.0f, 60.0f }, radius, 2.75f * MathConstants<float>::pi);

        knob.setEnabled (false);
        auto image = render (knob);
        EXPECT_TRUE (near (image.getPixelAt (top.x, top.y), outlineGrey));
        EXPECT_TRUE (near (image.getPixelAt (end.x + 6, end.y), thumbBlue, 40));   // gradient edge
        EXPECT_FALSE (rendering::hasPixelsOf (image, image.getBounds(), teal));
    }

    TEST_F (HouseLook, from_centre_knobs_draw_their_value_arc_from_the_middle_of_the_range)
    {
        StyledSlider knob;
        style (knob, 120, 120);
        // The value 0.0 is the middle of -1..1, which these rotary parameters put at 2 pi. The
        // probes sit 0.5 rad either side of it, and both see bare track.
        makeHouseKnob (knob, 0.0);
        knob.getProperties().set (Tarnwick_LookAndFeel::fromCentre, true);
        const juce::Point<float> centre (60.0f, 60.0f);
        const float radius = 53.5f;
        const auto leftOfTop = onCircle (centre, radius, 2.0f * MathConstants<float>::pi - 0.5f);
        const auto rightOfTop = onCircle (centre, radius, 2.0f * MathConstants<float>::pi + 0.5f);

        auto middle = render (knob);
        EXPECT_TRUE (near (middle.getPixelAt (leftOfTop.x, leftOfTop.y), outlineGrey));
        EXPECT_TRUE (near (middle.getPixelAt (rightOfTop.x, rightOfTop.y), outlineGrey));

        // The value -0.6 is proportion 0.2, at 1.25 pi + 0.2 x 1.5 pi = 1.55 pi. The arc from the
        // top back to 1.55 pi covers 2 pi - 0.5 on the left, but not 2 pi + 0.5 on the right.
        knob.setValue (-0.6, juce::dontSendNotification);
        auto below = render (knob);
        EXPECT_TRUE (near (below.getPixelAt (leftOfTop.x, leftOfTop.y), teal));
        EXPECT_TRUE (near (below.getPixelAt (rightOfTop.x, rightOfTop.y), outlineGrey));
    }

    TEST_F (HouseLook, half_circle_sliders_follow_their_value_and_a_reversed_mapping_moves_the_thumb_the_other_way)
    {
        // The circle is centred at (72, 72), the middle of the right edge of the 72 x 144 slider,
        // so the half circle bulges to the left. Each probe is 4 px right of its point, on the
        // thumb.
        auto thumbAt = [] (juce::Slider& slider, float angle)
        {
            const auto image = render (slider);
            const auto point = onCircle ({ 72.0f, 72.0f }, 65.5f, angle);
            return near (image.getPixelAt (point.x + 4, point.y), thumbBlue);
        };
        // Measured like the rotary angles: 7 pi / 4 is up and to the left, and 5 pi / 4 is down
        // and to the left.
        const auto upperLeft = 7.0f * MathConstants<float>::pi / 4.0f, lowerLeft = 5.0f * MathConstants<float>::pi / 4.0f;

        StyledSlider plain;
        ReversedSlider reversed;
        // Both sliders get the same setup. The value 1.0 is the top of a vertical slider, so the
        // plain thumb sits upper left and the reversed thumb lower left.
        for (auto* slider : { static_cast<StyledSlider*> (&plain), static_cast<StyledSlider*> (&reversed) })
        {
            style (*slider, 72, 144);
            slider->setSliderStyle (juce::Slider::LinearVertical);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider->setRange (0.0, 1.0);
            slider->setValue (1.0, juce::dontSendNotification);
            slider->setColour (juce::Slider::thumbColourId, thumbBlue);
            slider->getProperties().set (Tarnwick_LookAndFeel::halfCircleLeft, true);
        }

        EXPECT_TRUE (thumbAt (plain, upperLeft));
        EXPECT_FALSE (thumbAt (plain, lowerLeft));
        EXPECT_TRUE (thumbAt (reversed, lowerLeft));
        EXPECT_FALSE (thumbAt (reversed, upperLeft));

        // Dragging covers the vertical span of the quarter arc.
        EXPECT_EQ (lookAndFeel.getSliderLayout (plain).sliderBounds, juce::Rectangle<int> (0, 21, 72, 102));
    }

    TEST_F (HouseLook, a_horizontal_track_fills_from_the_middle_towards_the_thumb)
    {
        StyledSlider slider;
        style (slider, 200, 20);
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The value 0 of -20..20 lies at the middle of the track, which the probes take as x = 100
        // of 200.
        slider.setRange (-20.0, 20.0);

        slider.setValue (-20.0, juce::dontSendNotification);
        auto atMinimum = render (slider);
        const auto thumbX = juce::roundToInt (slider.getPositionOfValue (-20.0));
        // At the minimum, the fill runs from the middle leftwards to the thumb, so the probe
        // halfway between them is teal and x = 150, right of the middle, stays grey.
        EXPECT_TRUE (near (atMinimum.getPixelAt ((thumbX + 100) / 2, 10), teal));
        EXPECT_TRUE (near (atMinimum.getPixelAt (150, 10), outlineGrey));

        slider.setValue (20.0, juce::dontSendNotification);
        auto atMaximum = render (slider);
        // At the maximum the fill mirrors to the right side, and x = 50 shows bare track.
        EXPECT_TRUE (near (atMaximum.getPixelAt (150, 10), teal));
        EXPECT_TRUE (near (atMaximum.getPixelAt (50, 10), outlineGrey));
    }

    TEST_F (HouseLook, a_bar_is_only_its_track_coloured_fill_up_to_the_value)
    {
        StyledSlider bar;
        style (bar, 200, 20);
        // A bar is checked at two points: inside the fill, which must be the trackColourId red,
        // and 20 px past the value, which must be fully transparent, so nothing else is painted
        // behind the fill.
        bar.setSliderStyle (juce::Slider::LinearBar);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        bar.setRange (0.0, 1.0);
        bar.setValue (0.5, juce::dontSendNotification);
        bar.setColour (juce::Slider::trackColourId, juce::Colours::red);
        const auto image = render (bar);
        const auto valueX = juce::roundToInt (bar.getPositionOfValue (0.5));
        EXPECT_TRUE (near (image.getPixelAt (valueX / 2, 10), juce::Colours::red));
        EXPECT_EQ (image.getPixelAt (valueX + 20, 10).getAlpha(), 0);
    }

    TEST_F (HouseLook, combo_boxes_have_no_arrow_and_toggle_buttons_no_tick_box)
    {
        juce::ComboBox box;
        style (box, 120, 20);
        // The item's text is empty, and the arrow colour is red, so any arrow drawn would show up
        // as red pixels.
        box.addItem ("", 1);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
        auto comboImage = render (box);
        EXPECT_FALSE (rendering::hasPixelsOf (comboImage, comboImage.getBounds(), juce::Colours::red));
        // Plain JUCE components have no StyledSlider destructor, so the look-and-feel is removed
        // by hand.
        box.setLookAndFeel (nullptr);

        juce::ToggleButton toggle;
        style (toggle, 60, 24);
        toggle.setToggleState (true, juce::dontSendNotification);
        auto toggleImage = render (toggle);
        // The toggled-on button must draw no white pixels, the colour this check looks for as a
        // tick.
        EXPECT_FALSE (rendering::hasPixelsOf (toggleImage, toggleImage.getBounds(), juce::Colours::white));
        toggle.setLookAndFeel (nullptr);
    }

    TEST_F (HouseLook, text_buttons_are_flat_halved_when_disabled_and_draw_nothing_when_empty)
    {
        juce::TextButton button;
        style (button, 40, 20);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF808080));
        // Alpha at the centre: 255 when enabled and 128 when disabled, so a disabled fill is drawn
        // at half opacity.
        EXPECT_EQ (render (button).getPixelAt (20, 10).getAlpha(), 255);
        button.setEnabled (false);
        EXPECT_EQ (render (button).getPixelAt (20, 10).getAlpha(), 128);

        // Zero and one-pixel sizes, each in both dimensions or in one. The background is drawn
        // straight into a 4 x 4 image, and the 3 x 3 area from (1, 1) must stay free of white.
        for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 12), juce::Point<int> (12, 1) })
        {
            button.setSize (size.x, size.y);
            juce::Image image (juce::Image::ARGB, 4, 4, true);
            juce::Graphics g (image);
            lookAndFeel.drawButtonBackground (g, button, juce::Colours::white, false, false);
            EXPECT_FALSE (rendering::hasPixelsOf (image, { 1, 1, 3, 3 }, juce::Colours::white));
        }
        button.setLookAndFeel (nullptr);
    }

    TEST_F (HouseLook, the_house_typeface_becomes_every_text_s_default_face)
    {
        ASSERT_NE (Tarnwick_LookAndFeel::houseTypeface(), nullptr);
        EXPECT_EQ (Tarnwick_LookAndFeel::houseTypeface()->getName(), "OSP-DIN");
        // A plain 14-point font asked of the default look-and-feel must come back as the very same
        // typeface object. The width check then confirms that the face measures text.
        const auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (14.0f));
        EXPECT_EQ (typeface.get(), Tarnwick_LookAndFeel::houseTypeface().get());
        EXPECT_GT (juce::Font (14.0f).getStringWidthFloat ("tilt"), 0.0f);
    }

    /** WCAG contrast of two opaque colours. */
    double contrast (juce::Colour a, juce::Colour b)
    {
        // Each sRGB channel is linearised and then weighted 0.2126 / 0.7152 / 0.0722 into a
        // luminance. The ratio (lighter + 0.05) / (darker + 0.05) runs from 1 for equal colours to
        // 21 for black against white.
        const auto luminance = [] (juce::Colour c)
        {
            const auto linear = [] (juce::uint8 v) { const auto x = v / 255.0; return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4); };
            return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
        };
        const auto la = luminance (a), lb = luminance (b);
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    }

    TEST_F (HouseLook, a_popup_menu_reads_at_4_5_to_1_in_both_deliverables_where_menus_cannot_be_translucent)
    {
        if (juce::Desktop::canUseSemiTransparentWindows())
            GTEST_SKIP() << "menus can be translucent here; the case is a desktop without compositing";
        for (const auto deliverable : { Tarnwick_LookAndFeel::Deliverable::converter, Tarnwick_LookAndFeel::Deliverable::controlApp })
        {
            Tarnwick_LookAndFeel look { deliverable };
            juce::Image image (juce::Image::ARGB, 200, 24, true);
            {
                // What the framework does for an opaque menu: white first, then the menu.
                juce::Graphics g (image);
                g.fillAll (juce::Colours::white);
                look.drawPopupMenuBackground (g, 200, 24);
                look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, false, false,
                                               "ambiX 2nd Order", {}, nullptr, nullptr);
            }
            // The top-right pixel stands for the menu background, which relies on the item text
            // never reaching that corner.
            const auto background = image.getPixelAt (199, 0);
            // Starts at 1.0, the contrast of equal colours. The highest contrast any pixel has
            // against the background stands for the text's, and it must reach 4.5.
            auto best = 1.0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 200; ++x)
                    best = juce::jmax (best, contrast (image.getPixelAt (x, y), background));
            // The int cast names the failing deliverable in the message.
            EXPECT_GE (best, 4.5) << "deliverable " << (int) deliverable;
        }
    }

    TEST_F (HouseLook, the_house_typeface_has_a_glyph_for_every_sign_the_deliverables_draw)
    {
        // Units and signs of the value boxes and meters, and every letter and digit.
        juce::String signs (juce::CharPointer_UTF8 ("0123456789.,:+-%()/ \xc2\xb0\xc2\xb1\xe2\x88\x92\xe2\x80\x93"));
        // Adds each capital with its lowercase letter: c - 'A' + 'a' turns 'B' into 'b'.
        for (auto c = 'A'; c <= 'Z'; ++c)
            signs << juce::String::charToString (c) << juce::String::charToString (c - 'A' + 'a');

        const auto typeface = Tarnwick_LookAndFeel::houseTypeface();
        for (auto sign : signs)
        {
            // The space is skipped because it has no outline to check.
            if (sign == ' ')
                continue;
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            typeface->getGlyphPositions (juce::String::charToString (sign), glyphs, offsets);
            // One character must give exactly one glyph, and the ASSERT stops the loop before
            // glyphs[0] could be read from an empty array.
            ASSERT_EQ (glyphs.size(), 1);
            juce::Path outline;
            typeface->getOutlineForGlyph (glyphs[0], outline);
            // Glyph 0 is a font's missing-glyph slot, so a positive number means the character has
            // its own glyph.
            EXPECT_GT (glyphs[0], 0) << "no glyph for U+" << juce::String::toHexString ((int) sign);
            EXPECT_FALSE (outline.isEmpty()) << "U+" << juce::String::toHexString ((int) sign);
        }
    }

    TEST (ConverterArtwork, every_picture_decodes_at_the_size_its_screen_is_built_around)
    {
        using Item = PluginResources::Item;
        struct Case { Item item; int width, height; };
        const Case cases[] = {
            { Item::highPass80Hz, 54, 54 }, { Item::highPass120Hz, 54, 54 }, { Item::highPass160Hz, 54, 54 },
            { Item::orientationUpright, 54, 54 }, { Item::orientationInvert, 54, 54 }, { Item::orientationEndFire, 54, 54 },
            { Item::midSidePanel, 370, 190 }, { Item::virtualMicPanel, 370, 190 }, { Item::editorBackground, 770, 600 },
            { Item::rollHead, 132, 132 }, { Item::yawHead, 172, 172 }, { Item::pitchHead, 132, 132 },
            { Item::highPassOff, 54, 54 },
        };
        for (const auto& c : cases)
        {
            // Adds the item's number to any failure inside this iteration.
            SCOPED_TRACE ((int) c.item);
            const auto image = PluginResources::image (c.item);
            ASSERT_TRUE (image.isValid());
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }
        // The panels cover the output meters, so they must be opaque.
        EXPECT_TRUE (PluginResources::image (Item::virtualMicPanel).getPixelAt (5, 5).isOpaque());
        // The sample points lie near opposite corners inside the 370 x 190 panels: (5, 5) near the
        // top left of one and (360, 180) near the bottom right of the other.
        EXPECT_TRUE (PluginResources::image (Item::midSidePanel).getPixelAt (360, 180).isOpaque());
    }
}
