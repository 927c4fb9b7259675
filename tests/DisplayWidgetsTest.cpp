// The editor's small widgets: meter geometry, the polar plot's curve, the reversed slider.
#include "DirectivityPatternDrawer.h"
#include "Meter.h"
#include "Slider_reverse.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

namespace
{
    // The same colour paints the meter bar and picks its pixels out of the render, with a
    // tolerance of 2.
    const juce::Colour bar (0xFF4F94D2);

    /** The filled columns of a rendered meter, as [first, last] (first > last: empty); the
        two columns at each edge, where a silent peak line sits, are not looked at. */
    std::pair<int, int> filledColumns (Meter& meter)
    {
        // 120 columns across the 60 dB range give 2 columns per decibel; row 5 is the middle row
        // of the 10.
        meter.setSize (120, 10);
        const auto image = rendering::render (meter);
        // Starting at the width and -1 means an empty meter comes back with first greater than
        // last.
        int first = image.getWidth(), last = -1;
        for (int x = 2; x < image.getWidth() - 2; ++x)
            if (rendering::near (image.getPixelAt (x, 5), bar, 2))
            {
                first = juce::jmin (first, x);
                last = x;
            }
        return { first, last };
    }

    TEST (MeterGeometry, the_bar_is_linear_in_db_from_minus_60_and_mirrors_when_it_fills_from_the_right)
    {
        struct Case { float levelDb; bool fromLeft; int first, last; };
        // From the left, -30 dB is halfway and fills columns 0 to 59, seen as 2 to 59 because the
        // edges are skipped; +3 dB fills every column, seen up to 117. From the right, -30 dB
        // fills 60 to 119, seen as 60 to 117.
        const Case cases[] = {
            { -100.0f, true, 120, -1 }, { -30.0f, true, 2, 59 },  { 3.0f, true, 2, 117 },
            { -100.0f, false, 120, -1 }, { -30.0f, false, 60, 117 }, { 3.0f, false, 2, 117 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.levelDb) + (c.fromLeft ? " from the left" : " from the right"));
            Meter meter;
            meter.barColour = bar;
            meter.levelDb = c.levelDb;
            // A peak at -100 draws no line, as the next test shows, so only the bar gets counted.
            meter.peakDb = -100.0f;
            meter.fillsFromLeft = c.fromLeft;
            const auto [first, last] = filledColumns (meter);
            EXPECT_EQ (first, c.first);
            EXPECT_EQ (last, c.last);
        }
    }

    TEST (MeterGeometry, the_peak_line_sits_at_its_level_on_the_empty_edge_at_minus_60_or_below_and_not_at_all_for_silence)
    {
        // This counts every column, edges included, whose middle pixel has alpha above 100.
        auto whiteColumns = [] (float peakDb, bool fromLeft)
        {
            Meter meter;
            meter.peakDb = peakDb;
            meter.fillsFromLeft = fromLeft;
            meter.setSize (120, 10);
            const auto image = rendering::render (meter);
            juce::Array<int> columns;
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, 5).getAlpha() > 100)
                    columns.add (x);
            return columns;
        };
        // At -30 dB the line straddles columns 59 and 60 whichever way the bar fills; filling from
        // the right, -15 dB lies 90 columns from the right edge, so the line lands on 29 and 30.
        EXPECT_EQ (whiteColumns (-30.0f, true), juce::Array<int> ({ 59, 60 }));
        EXPECT_EQ (whiteColumns (-30.0f, false), juce::Array<int> ({ 59, 60 }));
        // At or below -60 dB the line is one column wide and sits at the empty end: column 0 when
        // the bar fills from the left, column 119 when it fills from the right.
        EXPECT_EQ (whiteColumns (-80.0f, true), juce::Array<int> ({ 0 }));
        EXPECT_EQ (whiteColumns (-60.0f, false), juce::Array<int> ({ 119 }));
        EXPECT_EQ (whiteColumns (-15.0f, false), juce::Array<int> ({ 29, 30 }));
        EXPECT_TRUE (whiteColumns (-100.0f, true).isEmpty());
        EXPECT_TRUE (whiteColumns (-100.0f, false).isEmpty());
    }

    TEST (PolarPlot, the_curve_closes_at_its_first_point_uses_absolute_gains_and_draws_the_left_on_the_left)
    {
        DirectivityPatternDrawer drawer (360, bar);
        drawer.setSize (99, 99);
        auto* gains = drawer.patternValues.getRawDataPointer();

        // With every gain at zero, each point falls on the centre, so the outline has no width and
        // its centre is (48.5, 49).
        rendering::render (drawer);   // all zeros: a degenerate curve at the centre
        EXPECT_EQ (drawer.outline.getBounds().getWidth(), 0.0f);
        EXPECT_EQ (drawer.outline.getBounds().getCentre(), juce::Point<float> (48.5f, 49.0f));

        // A cardioid facing left (row 90), given with negative gains: it reaches the left
        // edge of the circle (x = 1.5) and not the right one.
        for (int sign : { 1, -1 })
        {
            // The gain is 1 at i = 90 and 0 at i = 270; the second pass negates every gain and
            // still has to draw the same picture.
            for (int i = 0; i < 360; ++i)
                gains[i] = (float) sign * (0.5f + 0.5f * std::sin ((float) i * juce::MathConstants<float>::pi / 180.0f));
            const auto image = rendering::render (drawer);
            EXPECT_TRUE (rendering::near (image.getPixelAt (1, 49), bar, 60)) << sign;
            EXPECT_EQ (image.getPixelAt (95, 49).getAlpha(), 0) << sign;
        }

        juce::Path::Iterator points (drawer.outline);
        ASSERT_TRUE (points.next());
        const juce::Point<float> start (points.x1, points.y1);
        juce::Point<float> last;
        int segments = 0;
        // Only lineTo elements are counted: 360 segments ending back on the start point means 359
        // between points plus one that closes the curve.
        while (points.next())
            if (points.elementType == juce::Path::Iterator::lineTo)
            {
                last = { points.x1, points.y1 };
                ++segments;
            }
        EXPECT_EQ (segments, 360);
        EXPECT_EQ (last, start);
    }

    TEST (ReversedSlider, reads_typed_angles_and_wraps_them_into_minus_180_to_180)
    {
        Slider_reverse slider;
        slider.setRange (-180.0, 180.0);
        slider.setTextValueSuffix (juce::String::fromUTF8 ("\xc2\xb0"));
        struct Case { const char* typed; double value; };
        // Leading signs and spaces are read, so "+ +10" gives 10; trailing text is dropped, so
        // "12abc" gives 12; text with no number gives 0. Values of 180 and above come back 360
        // lower: 270 gives -90, 190 gives -170 and 180 gives -180.
        const Case cases[] = {
            { "+45", 45.0 }, { "  -90\xc2\xb0", -90.0 }, { "+ +10", 10.0 }, { "270", -90.0 },
            { "190", -170.0 }, { "180", -180.0 }, { "-200", -200.0 }, { "tilt", 0.0 }, { "12abc", 12.0 },
        };
        for (const auto& c : cases)
            EXPECT_EQ (slider.getValueFromText (juce::String::fromUTF8 (c.typed)), c.value) << c.typed;
    }

    TEST (ReversedSlider, runs_the_other_way_for_dragging_and_drawing)
    {
        Slider_reverse slider;
        slider.setRange (-45.0, 45.0);
        // The value runs backwards along the slider, so proportion 0.25 gives 45 - 0.25 × 90 =
        // 22.5.
        EXPECT_EQ (slider.valueToProportionOfLength (-45.0), 1.0);
        EXPECT_EQ (slider.valueToProportionOfLength (45.0), 0.0);
        EXPECT_EQ (slider.proportionOfLengthToValue (0.0), 45.0);
        EXPECT_EQ (slider.proportionOfLengthToValue (0.25), 22.5);
    }
}
