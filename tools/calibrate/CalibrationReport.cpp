/*
 * Turns a calibration's fitted unit and its three accuracy measurements into a plain-text report
 * and a chart image. describeCalibration writes the header, one line per capsule, and a
 * fixed-width table whose rows come from figuresLine. drawCalibrationChart plots the same three
 * measurements band by band on two panels that share a logarithmic frequency axis, with a legend
 * down the right margin.
 */
#include "CalibrationReport.h"

namespace
{
    // The widths 28, 9, 11, 10 and 14 line the columns up under the heading written in
    // describeCalibration; a second-order threshold that is never reached prints as "never".
    juce::String figuresLine (const char* name, const acoustics::EncoderAccuracy& accuracy)
    {
        const auto s = acoustics::summarise (accuracy);
        const auto from = std::isfinite (s.secondOrderFromHz) ? juce::String (juce::roundToInt (s.secondOrderFromHz)) + " Hz" : juce::String ("never");
        return juce::String (name).paddedRight (' ', 28) + from.paddedLeft (' ', 9) + juce::String (s.secondOrderAt400Hz, 3).paddedLeft (' ', 11)
             + juce::String (s.secondOrderAt1kHz, 3).paddedLeft (' ', 10) + juce::String (s.worstDirectionErrorDegrees, 1).paddedLeft (' ', 14) + "\n";
    }
}

juce::String describeCalibration (const CalibrationOptions& options, const acoustics::UnitCalibration& calibration,
                                  const CalibrationFigures& figures, double sampleRateHz, int taps)
{
    using namespace acoustics;
    // Diffuse measurements fit only gains and responses, so pattern, pointing and radius are
    // listed only for directional ones.
    const auto directional = options.mode == CalibrationOptions::Mode::directional;
    // The separator between a value and its standard error, spaced on both sides; the heading uses
    // it trimmed.
    const auto pm = juce::String::fromUTF8 (" \xc2\xb1 ");

    juce::String text;
    text << "Corvane calibration of unit " << options.unitName << "\n"
         << (directional ? "Directional" : "Diffuse") << " measurement from " << options.input.getFullPathName() << "\n"
         << "Filters: " << options.filterFile().getFullPathName() << " (" << EncoderDesign::typeName (options.type) << " for this unit, "
         << juce::String (sampleRateHz, 0) << " Hz, " << taps << " taps)\n\n"
         << "Capsule parameters (gain relative to the array's mean; standard errors after " << pm.trim() << ")\n";

    for (size_t k = 0; k < calibration.unit.capsules.size(); ++k)
    {
        const auto& capsule = calibration.unit.capsules[k];
        const auto& error = calibration.uncertainty[k];
        const auto& design = CapsuleArray::ideal().capsules[k];
        text << "  capsule " << (int) k + 1 << ": gain " << juce::String (calibration.unit.gainDbAgainstArray ((int) k), 2) << pm
             << juce::String (error.gainDb, 3) << " dB";
        // Pointing error is the angle between the fitted and design axes. The dot product is
        // capped at 1 so that rounding cannot push acos out of its domain, and dividing by degree
        // gives degrees. Radius is shown in millimetres.
        if (directional)
            text << ", pattern a = " << juce::String (capsule.omniShare, 3) << pm << juce::String (error.omniShare, 4)
                 << ", pointing " << juce::String (std::acos (juce::jmin (1.0, capsule.axis.dot (design.axis))) / degree, 2) << pm
                 << juce::String (error.pointingDegrees, 2) << " deg off its design"
                 << ", radius " << juce::String (capsule.radiusMetres * 1000.0, 2) << pm << juce::String (error.radiusMetres * 1000.0, 3) << " mm";
        if (! capsule.magnitude.factors.empty())
        {
            // The response's extremes in dB; for example, factors from 0.9 to 1.1 read "within
            // -0.92 to +0.83 dB".
            const auto [low, high] = std::minmax_element (capsule.magnitude.factors.begin(), capsule.magnitude.factors.end());
            text << ", response within " << juce::String (20.0 * std::log10 (*low), 2) << " to +"
                 << juce::String (20.0 * std::log10 (*high), 2) << " dB of its gain";
        }
        text << "\n";
    }

    if (! calibration.note.empty())
        text << "\nNote: " << juce::String (calibration.note) << ".\n";

    text << "\nHow it encodes (on the measured model; order-2 correlation; first-order direction error up to 3.2 kHz):\n"
         << juce::String().paddedRight (' ', 28) << "order 2 >= 0.9 from   at 400 Hz   at 1 kHz   direction error\n"
         << figuresLine ("ideal array, built-in set", figures.ideal)
         << figuresLine ("this unit, built-in set", figures.before)
         << figuresLine ("this unit, its own set", figures.after);
    if (! directional)
        text << "\nA diffuse measurement sees the capsules' gains and responses only, so the figures\n"
                "above show what those cost and what correcting them regains; the capsules' patterns,\n"
                "pointing and places, which a directional measurement also corrects, may cost more.\n";
    return text;
}

juce::Image drawCalibrationChart (const CalibrationFigures& figures, const juce::String& title)
{
    // The plot area is 960 - 70 - 190 = 700 pixels wide. The right margin holds the legend, and
    // the gap below each panel holds its frequency labels.
    constexpr int width = 960, height = 720, left = 70, right = 190, top = 50, panelHeight = 270, gap = 60;
    constexpr double lowestHz = 50.0, highestHz = 20000.0, largestErrorDegrees = 20.0;

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (16.0f);
    g.drawText (title, juce::Rectangle<int> (0, 10, width, 24), juce::Justification::centred);

    const auto plotWidth = width - left - right;
    // Log-frequency mapping from 50 Hz at the left edge to 20 kHz at the right. 1 kHz sits
    // halfway, since 1000 / 50 = 20 = sqrt(400), at x = 70 + 350 = 420.
    const auto xOf = [&] (double f) { return (float) (left + plotWidth * std::log (f / lowestHz) / std::log (highestHz / lowestHz)); };

    struct Panel { int y; double low, high; const char* label; };
    // The correlation panel spans 0 to 1 from y = 50; the error panel starts 270 + 60 pixels
    // lower, at y = 380, and spans 0 to 20 degrees.
    const Panel panels[] = { { top, 0.0, 1.0, "spatial correlation" }, { top + panelHeight + gap, 0.0, largestErrorDegrees, "direction error (deg, worst)" } };

    g.setFont (12.0f);
    for (const auto& panel : panels)
    {
        // Grid lines are grey; the colour switches to black for each label and then back, so every
        // line is drawn grey.
        g.setColour (juce::Colour (0xffe0e0e0));
        for (double f : { 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0 })
        {
            g.drawVerticalLine ((int) xOf (f), (float) panel.y, (float) (panel.y + panelHeight));
            g.setColour (juce::Colours::black);
            g.drawText (f >= 1000.0 ? juce::String (f / 1000.0) + "k" : juce::String (f), juce::Rectangle<float> (xOf (f) - 20.0f, (float) (panel.y + panelHeight + 2), 40.0f, 14.0f), juce::Justification::centred);
            g.setColour (juce::Colour (0xffe0e0e0));
        }
        for (int i = 0; i <= 4; ++i)
        {
            const auto y = panel.y + panelHeight * i / 4;
            g.drawHorizontalLine (y, (float) left, (float) (left + plotWidth));
            g.setColour (juce::Colours::black);
            // Five labels from top to bottom. The correlation panel reads 1.00, 0.75 and so on
            // down to 0.00, with two decimals. The error panel reads 20, 15, 10, 5 and 0 with
            // none, since its top exceeds 1.
            g.drawText (juce::String (panel.high - (panel.high - panel.low) * i / 4.0, panel.high > 1.0 ? 0 : 2), juce::Rectangle<int> (0, y - 7, left - 6, 14), juce::Justification::centredRight);
            g.setColour (juce::Colour (0xffe0e0e0));
        }
        g.setColour (juce::Colours::black);
        g.drawRect (left, panel.y, plotWidth, panelHeight);
        g.drawText (panel.label, juce::Rectangle<int> (left, panel.y - 18, plotWidth, 16), juce::Justification::centredLeft);
    }

    struct Curve { const acoustics::EncoderAccuracy* accuracy; const char* name; float thickness; float alpha; };
    // Curves are drawn in this order, so the after curves lie on top, with thickness and opacity
    // growing from reference to after.
    const Curve curves[] = { { &figures.ideal, "ideal array", 1.0f, 0.35f }, { &figures.before, "before", 1.2f, 0.6f }, { &figures.after, "after", 2.5f, 1.0f } };
    const juce::Colour orderColours[] = { juce::Colour (0xff2a7fd4), juce::Colour (0xff2ca02c), juce::Colour (0xffd62728) };

    const auto yOf = [&] (const Panel& panel, double value)
    {
        // Values are clamped to the panel's range, so an error above 20 degrees runs along the top
        // edge instead of leaving the panel.
        return (float) (panel.y + panelHeight * (1.0 - (juce::jlimit (panel.low, panel.high, value) - panel.low) / (panel.high - panel.low)));
    };

    auto legendY = top;
    for (const auto& curve : curves)
    {
        const auto dashed = curve.accuracy == &figures.before;
        // Series 0 to 2 are the correlations for orders 0, 1 and 2, in the three colours on the
        // top panel; series 3 is the direction error, in black on the lower panel.
        for (int series = 0; series < 4; ++series)
        {
            const auto& panel = panels[series < 3 ? 0 : 1];
            const auto colour = (series < 3 ? orderColours[series] : juce::Colours::black).withAlpha (curve.alpha);
            juce::Path path;
            const auto& bands = curve.accuracy->bands;
            for (size_t b = 0; b < bands.size(); ++b)
            {
                const auto value = series < 3 ? bands[b].correlation[series] : bands[b].maxDirectionErrorDegrees;
                const juce::Point<float> point (xOf (bands[b].frequencyHz), yOf (panel, value));
                if (b == 0)
                    path.startNewSubPath (point);
                else
                    path.lineTo (point);
            }

            g.setColour (colour);
            // Before curves are dashed, 6 pixels on and 4 off, to set them apart from the others.
            if (dashed)
            {
                const float pattern[] = { 6.0f, 4.0f };
                juce::Path dashes;
                juce::PathStrokeType (curve.thickness).createDashedStroke (dashes, path, pattern, 2);
                g.fillPath (dashes);
            }
            else
                g.strokePath (path, juce::PathStrokeType (curve.thickness));

            const auto name = juce::String (curve.name) + (series < 3 ? ", order " + juce::String (series) : ", first order");
            // Each legend entry is 16 pixels tall, with 8 more between curves, so the 12 entries
            // take 12 x 16 + 3 x 8 = 216 pixels down from y = 50.
            g.drawLine ((float) (width - right + 10), (float) legendY + 7.0f, (float) (width - right + 34), (float) legendY + 7.0f, curve.thickness);
            g.drawText (name, juce::Rectangle<int> (width - right + 40, legendY, right - 42, 14), juce::Justification::centredLeft);
            legendY += 16;
        }
        legendY += 8;
    }
    return image;
}
