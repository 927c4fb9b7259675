// The converter's window on the real processor and parameter tree: what shows in each
// output mode, where it sits, and how the switches, letters and boxes react.
#include "ParameterIds.h"
#include "PluginResources.h"
#include "ProcessorProperties.h"
#include "support/EditorHarness.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

namespace
{
    namespace id = ParameterIds;
    // These are the colours the tests expect to find in rendered pixels and in label text colours.
    const juce::Colour green (0xFF00AB71), teal (0xFF009F98), lightGrey (0xFF828282), darkGrey (0xFF3F3F3F);

    struct Editor : testing::Test, EditorHarness
    {
        bool iconShows (const char* iconId, PluginResources::Item item)
        {
            // This compares the pixels of the component's current image with the resource image,
            // so a different picture of the same size fails.
            return rendering::samePixels (child<juce::ImageComponent> (iconId).getImage(), PluginResources::image (item));
        }

        juce::Colour letterColour (int index)
        {
            // The letters are labels named outputLabels0 to outputLabels8, and this reads the
            // colour set on the label, not a rendered pixel.
            return child<juce::Label> ("outputLabels" + juce::String (index)).findColour (juce::Label::textColourId);
        }
    };

    TEST_F (Editor, each_output_shows_its_panel_decoded_meters_and_letters)
    {
        struct Case { int output; bool virtualMic, midSide; const char* letters; };
        // Outputs 0 and 1 list the letters in one order and 2 and 3 in another; 4 shows the
        // virtual-microphone panel and 5 the mid-side panel, and neither shows letters.
        const Case cases[] = {
            { 0, false, false, "WYZXVTRSU" }, { 1, false, false, "WYZXVTRSU" },
            { 2, false, false, "WXYZRSTUV" }, { 3, false, false, "WXYZRSTUV" },
            { 4, true, false, "" },           { 5, false, true, "" },
        };
        const char* virtualMicOnly[] = { "virtualMicPanel", "micTypeBox", "micWidthSlider", "micWidthValue", "micPatternSlider", "micPatternValue" };
        const char* midSideOnly[] = { "midSidePanel", "msOutputBox", "msBalanceSlider", "msBalanceValue", "msPatternSlider", "msPatternValue", "decodedLabelL", "decodedLabelR" };
        // These appear for either decoded output, 4 or 5, and are hidden for all the others.
        const char* decodedOnly[] = { "decodedMeterL", "decodedClipLightL", "patternDrawerL", "decodedMeterR", "decodedClipLightR", "patternDrawerR" };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.output);
            set (id::output, (float) c.output);
            open();
            // Each case is checked as opened and again after a tick, so the state shown on opening
            // and the timer's update must agree.
            for (int ticked = 0; ticked < 2; ++ticked)
            {
                SCOPED_TRACE (ticked ? "after a tick" : "as opened");
                for (auto* name : virtualMicOnly)
                    EXPECT_EQ (child (name).isVisible(), c.virtualMic) << name;
                for (auto* name : midSideOnly)
                    EXPECT_EQ (child (name).isVisible(), c.midSide) << name;
                for (auto* name : decodedOnly)
                    EXPECT_EQ (child (name).isVisible(), c.virtualMic || c.midSide) << name;
                EXPECT_EQ (letters().joinIntoString (""), c.letters);
                tick();
            }
            // The editor is destroyed here so the next case opens a fresh one under its own
            // output.
            editor.reset();
        }
    }

    TEST_F (Editor, children_sit_at_their_places_in_a_fixed_770_by_600_window)
    {
        struct Case { const char* name; juce::Rectangle<int> bounds; };
        const Case cases[] = {
            { "yawKnob", { 283, 57, 204, 204 } },        { "pitchKnob", { 21, 77, 164, 164 } },
            { "rollKnob", { 585, 77, 164, 164 } },       { "outputBox", { 520, 383, 123, 20 } },
            { "filterBox", { 545, 15, 120, 20 } },       { "highPassIcon", { 228, 258, 54, 54 } },
            { "cutoff160Button", { 211, 295, 7, 8 } },   { "orientationIcon", { 488, 258, 54, 54 } },
            { "inputMeters7", { 25, 553, 312, 9 } },     { "inputClipLights0", { 343, 449, 7, 7 } },
            { "outputMeters8", { 433, 553, 312, 9 } },   { "outputLabels0", { 398, 433, 20, 11 } },
            { "activateRButton", { 398, 520, 20, 17 } }, { "trimSlider", { 21, 429, 334, 13 } },
            { "yawImageComponent", { 299, 73, 172, 172 } }, { "virtualMicPanel", { 400, 410, 370, 190 } },
            { "decodedMeterL", { 433, 538, 312, 9 } },   { "decodedClipLightR", { 419, 554, 7, 7 } },
            { "micWidthSlider", { 582, 407, 72, 144 } }, { "msPatternSlider", { 510, 407, 72, 144 } },
            { "patternDrawerR", { 533, 430, 99, 99 } },  { "msOutputBox", { 428, 510, 70, 20 } },
            { "decodedLabelR", { 398, 553, 20, 11 } },   { "msBalanceValue", { 670, 469, 67, 20 } },
        };
        // Bounds are checked whether or not each child is visible, so hidden panels must keep
        // their places too.
        open();
        for (const auto& c : cases)
            EXPECT_EQ (child (c.name).getBounds(), c.bounds) << c.name;

        EXPECT_EQ (editor->getBounds().getWidth(), 770);
        EXPECT_EQ (editor->getBounds().getHeight(), 600);
        EXPECT_FALSE (editor->isResizable());
    }

    TEST_F (Editor, the_high_pass_switch_cycles_off_80_120_160_off_and_its_icon_follows)
    {
        using Item = PluginResources::Item;
        struct Step { float highPass, cutoff; Item icon; };
        // Each click moves one step: from off at cutoff 0 it turns on at 80 Hz, then goes up
        // through 120 and 160, then turns off leaving the cutoff at 2, then turns on again with
        // the cutoff back at 0.
        const Step steps[] = {
            { 1, 0, Item::highPass80Hz }, { 1, 1, Item::highPass120Hz }, { 1, 2, Item::highPass160Hz },
            { 0, 2, Item::highPassOff },  { 1, 0, Item::highPass80Hz },
        };
        open();
        EXPECT_TRUE (iconShows ("highPassIcon", Item::highPassOff));
        for (const auto& step : steps)
        {
            click ("highPassButton");
            EXPECT_EQ (get (id::highPass), step.highPass);
            EXPECT_EQ (get (id::hpCutoff), step.cutoff);
            EXPECT_TRUE (iconShows ("highPassIcon", step.icon));
        }
    }

    TEST_F (Editor, a_cut_off_dot_clicked_while_off_changes_the_cut_off_but_keeps_the_off_icon_and_grey_dots)
    {
        open();
        // Clicking a dot sets hpCutoff to 2 without switching the filter on.
        click ("cutoff160Button");
        EXPECT_EQ (get (id::hpCutoff), 2.0f);
        EXPECT_EQ (get (id::highPass), 0.0f);
        tick();
        EXPECT_TRUE (iconShows ("highPassIcon", PluginResources::Item::highPassOff));

        const auto picture = rendering::render (*editor);
        // While the filter is off, all three dots at x 214 (y 269, 285 and 300) stay light grey,
        // even with the cutoff at 160 Hz.
        for (auto dotY : { 269, 285, 300 })
            EXPECT_TRUE (rendering::near (picture.getPixelAt (214, dotY), lightGrey)) << dotY;

        // As the cycle above showed, turning on from off goes to 80 Hz and resets the cutoff, so
        // the 160 dot at y 300 goes back to grey.
        click ("highPassButton");   // on at 80 Hz: the first dot turns green
        const auto lit = rendering::render (*editor);
        EXPECT_TRUE (rendering::near (lit.getPixelAt (214, 269), green));
        EXPECT_TRUE (rendering::near (lit.getPixelAt (214, 300), lightGrey));
    }

    TEST_F (Editor, the_orientation_switch_cycles_and_its_dots_set_it_directly)
    {
        open();
        // Each click steps 0, 1, 2 and then wraps back to 0.
        for (float expected : { 1.0f, 2.0f, 0.0f })
        {
            click ("orientationButton");
            EXPECT_EQ (get (id::orientation), expected);
        }
        // The end dot sets 2 directly from 0 without passing through 1, and its icon and teal dot
        // follow.
        click ("orientationEndButton");
        EXPECT_EQ (get (id::orientation), 2.0f);
        EXPECT_TRUE (iconShows ("orientationIcon", PluginResources::Item::orientationEndFire));
        EXPECT_TRUE (rendering::near (rendering::render (*editor).getPixelAt (555, 300), teal));
    }

    TEST_F (Editor, fuma_letters_move_the_r_toggle_and_its_green_from_the_seventh_to_the_fifth_letter)
    {
        set (id::activateR, 1.0f);
        open();
        tick();
        // In the letter order of outputs 0 and 1, R is the seventh letter (index 6) and V the
        // fifth (index 4).
        EXPECT_EQ (letterColour (6), green);
        EXPECT_EQ (letterColour (4), darkGrey);

        // Choosing item index 2 in the box sets the output to the FuMa value, whose letter order
        // puts R fifth.
        child<juce::ComboBox> ("outputBox").setSelectedItemIndex (2, juce::sendNotificationSync);
        EXPECT_EQ (get (id::output), parameterValueOf (OutputFormat::fuma2ndOrder));
        EXPECT_EQ (letters().joinIntoString (" "), "W X Y Z R S T U V");
        EXPECT_EQ (letterColour (4), green);
        EXPECT_EQ (letterColour (6), darkGrey);
        // The R toggle moves up 30 pixels, from y 520 to 490, to stay beside the moved R letter.
        EXPECT_EQ (child ("activateRButton").getBounds(), juce::Rectangle<int> (398, 490, 20, 17));

        click ("activateRButton");   // the toggle sits on the R letter and switches it off
        EXPECT_EQ (get (id::activateR), 0.0f);
        EXPECT_EQ (letterColour (4), darkGrey);
    }

    TEST_F (Editor, every_output_letter_fits_inside_its_label)
    {
        open();
        // Any label left empty or hidden in an output is skipped.
        for (const auto output : { OutputFormat::ambiX2ndOrder, OutputFormat::fuma2ndOrder, OutputFormat::midSide })
        {
            set (ParameterIds::output, parameterValueOf (output));
            tick();
            for (int i = 0; i < 9; ++i)
            {
                auto& label = child<juce::Label> ("outputLabels" + juce::String (i));
                if (label.getText().isEmpty() || ! label.isVisible())
                    continue;
                const auto image = rendering::render (label);
                // A row counts as inked when any pixel in it has alpha above 60.
                const auto inkIn = [&image] (int y)
                {
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt (x, y).getAlpha() > 60)
                            return true;
                    return false;
                };
                auto inkRows = 0;
                for (int y = 0; y < image.getHeight(); ++y)
                    inkRows += inkIn (y) ? 1 : 0;
                const auto what = label.getText() + " in output " + juce::String ((int) output);
                EXPECT_GT (inkRows, 4) << what;                       // drawn, at a readable size
                // Ink in the label's first or last row means the glyph runs past its bounds and
                // gets cut.
                EXPECT_FALSE (inkIn (0)) << what << ": cut at the top";
                EXPECT_FALSE (inkIn (image.getHeight() - 1)) << what << ": cut at the bottom";
            }
        }
    }

    TEST_F (Editor, mid_side_letters_read_l_r_or_m_s)
    {
        set (id::output, parameterValueOf (OutputFormat::midSide));
        open();
        tick();
        EXPECT_EQ (child<juce::Label> ("decodedLabelL").getText(), "L");
        EXPECT_EQ (child<juce::Label> ("decodedLabelR").getText(), "R");
        // A tick alone, with no reopening, is enough for the letters to follow msOutput.
        set (id::msOutput, 1.0f);
        tick();
        EXPECT_EQ (child<juce::Label> ("decodedLabelL").getText(), "M");
        EXPECT_EQ (child<juce::Label> ("decodedLabelR").getText(), "S");
    }

    TEST_F (Editor, the_pattern_box_shows_the_order_for_the_first_three_types_and_the_blend_for_figure_8)
    {
        set (id::micType, 0.0f);
        // With type 0 the box shows the parameter doubled, so 0.5 reads "1.00", and it halves
        // typed text, so 1.5 becomes 0.75; with type 3 it shows and reads the value unchanged.
        set (id::micPattern, 0.5f);
        set (id::output, parameterValueOf (OutputFormat::virtualMicrophone));
        open();
        auto& box = child<juce::Slider> ("micPatternValue");
        EXPECT_EQ (box.getTextFromValue (box.getValue()), "1.00");
        EXPECT_EQ (box.getValueFromText ("1.5"), 0.75);

        set (id::micType, 3.0f);
        tick();
        EXPECT_EQ (box.getTextFromValue (box.getValue()), "0.50");
        EXPECT_EQ (box.getValueFromText ("0.3"), 0.3);
    }

    TEST_F (Editor, meters_show_silence_at_minus_100_and_a_peak_over_full_scale_at_0_db)
    {
        // The blocks are 512 samples long; channel 0 swings between +2 and -2, twice full scale,
        // and every other channel is silent.
        processor.setPlayConfigDetails (8, 9, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> block (9, 512);
        juce::MidiBuffer midi;
        for (int round = 0; round < 20; ++round)
        {
            block.clear();
            for (int i = 0; i < 512; ++i)
                block.setSample (0, i, i % 2 == 0 ? 2.0f : -2.0f);
            processor.processBlock (block, midi);
        }

        open();
        tick();
        auto& loud = child<Meter> ("inputMeters0");
        auto& silent = child<Meter> ("inputMeters1");
        // The peak reads exactly 0 dB while the level reads above it, so the peak stops at full
        // scale.
        EXPECT_EQ (loud.peakDb, 0.0f);
        EXPECT_GT (loud.levelDb, 0.0f);
        EXPECT_TRUE (child<PeakLight> ("inputClipLights0").isLit);
        EXPECT_EQ (silent.levelDb, -100.0f);
        EXPECT_EQ (silent.peakDb, -100.0f);
        EXPECT_FALSE (child<PeakLight> ("inputClipLights1").isLit);

        // toDb floors zero, negative and very small values at -100 dB; 0.5 gives 20 log10 0.5,
        // about -6.02 dB.
        EXPECT_EQ (TessaroAudioProcessorEditor::toDb (0.0f), -100.0f);
        EXPECT_EQ (TessaroAudioProcessorEditor::toDb (-1.0f), -100.0f);
        EXPECT_EQ (TessaroAudioProcessorEditor::toDb (1.0e-9f), -100.0f);
        EXPECT_NEAR (TessaroAudioProcessorEditor::toDb (0.5f), -6.0206f, 1.0e-3f);
        processor.releaseResources();
    }

    TEST_F (Editor, knob_pictures_turn_with_yaw_tilt_and_roll)
    {
        set (id::yaw, 90.0f);
        set (id::pitch, 30.0f);
        open();
        tick();
        const auto yawTurn = child ("yawImageComponent").getTransform();
        // This is a quarter turn about (385, 159), the centre of yawImageComponent's 172-pixel
        // square at (299, 73); the translation term gets a looser tolerance because it is measured
        // in pixels.
        const auto expected = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, 385.0f, 159.0f);
        EXPECT_NEAR (yawTurn.mat00, expected.mat00, 1e-5f);
        EXPECT_NEAR (yawTurn.mat02, expected.mat02, 1e-3f);
        // In a JUCE rotation mat01 is minus the sine, so matching +sin 30° (0.5) means the pitch
        // picture turns by -30 degrees; 0.017453292 is pi / 180.
        EXPECT_NEAR (child ("pitchImageComponent").getTransform().mat01, std::sin (30.0f * 0.017453292f), 1e-5f);
        // With roll left untouched, its picture has no transform at all.
        EXPECT_TRUE (child ("rollImageComponent").getTransform().isIdentity());
    }

    TEST_F (Editor, the_fifth_filter_item_names_the_saved_file_and_is_enabled_only_if_it_exists)
    {
        const auto existing = juce::File::createTempFile ("wav");
        // Only the file's existence matters for enabling the item, so it holds plain text instead
        // of filters.
        existing.replaceWithText ("not really filters");
        struct Case { juce::var property; juce::String text; bool enabled; };
        // An existing path shows its file name and enables the item; a missing path still shows
        // its name but stays disabled; "None" shows "none"; no property shows nothing; none of the
        // last three enable the item.
        const Case cases[] = {
            { existing.getFullPathName(), existing.getFileNameWithoutExtension(), true },
            { "/nowhere/gone-filters.wav", "gone-filters", false },
            { "None", "none", false },
            { juce::var(), "", false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.property.toString());
            // The void case removes the property instead of storing an empty var.
            if (c.property.isVoid())
                processor.parameters.state.removeProperty (ProcessorProperties::customFilterPath, nullptr);
            else
                processor.parameters.state.setProperty (ProcessorProperties::customFilterPath, c.property, nullptr);
            open();
            auto& box = child<juce::ComboBox> ("filterBox");
            // getItemText takes a zero-based index while isItemEnabled takes a JUCE item ID, so 4
            // and 5 here are counted in different ways.
            EXPECT_EQ (box.getItemText (4), c.text);
            EXPECT_EQ (box.isItemEnabled (5), c.enabled);
            // The editor is reset before the next case so the box is rebuilt from the changed
            // property.
            editor.reset();
        }
        existing.deleteFile();
    }
}
