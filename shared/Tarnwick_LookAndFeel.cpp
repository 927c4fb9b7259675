/*
 * Implements the house look by overriding the framework's drawing hooks. Rotary and linear sliders
 * are routed by component property keys to a standard knob, a house arc or a plain track.
 * Half-circle sliders take their centre, angles and drag bounds from the component's own size. The
 * constructor sets every colour once, picks the menu and track colours by deliverable, and
 * installs the one shared typeface on the default look and feel. Both knob painters draw in the
 * same order: the outline across the whole range, then the value arc from arcStartAngle to
 * toAngle, then the thumb. halfCircleOf is the single gate that limits half-circle drawing and
 * layout to the converter.
 */
#include "Tarnwick_LookAndFeel.h"

#include "EmbeddedResource.h"
#include "HouseColours.h"

namespace
{
    using juce::MathConstants;

    // Both widths are 5; trackWidth also sizes the two-value pointers (twice its width) and their
    // offsets from the thumb positions.
    constexpr float knobStrokeWidth = 5.0f;
    constexpr float trackWidth = 5.0f;

    // Rounded ends serve the arcs and the track background. The value fill uses square ends so its
    // extent can be placed exactly.
    const juce::PathStrokeType knobStroke { knobStrokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    const juce::PathStrokeType valueTrackStroke { trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::square };

    juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
    {
        // Subtracting halfPi turns the house angle (0 at twelve o'clock, clockwise) into the trig
        // convention, where 0 is three o'clock and y grows downwards. For example, angle 0 gives
        // (centre.x, centre.y - radius), the top of the circle.
        return { centre.x + radius * std::cos (angle - MathConstants<float>::halfPi),
                 centre.y + radius * std::sin (angle - MathConstants<float>::halfPi) };
    }

    juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
    {
        juce::Path path;
        // The arc begins a new sub-path and takes its angles in the same house convention as
        // pointOnCircle, so the thumb lands on the arc's end.
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        return path;
    }

    bool has (const juce::Component& component, const juce::Identifier& key)
    {
        // Only the presence of the key matters; its value is never read.
        return component.getProperties().contains (key);
    }

    /** Each channel moved 60 % of the way to white, as the thumb's highlight. */
    juce::Colour brightenedForThumb (juce::Colour colour)
    {
        // The remaining distance to 255 is scaled by 0.625 and the result truncated. For example,
        // a channel of 0 becomes 95 and a channel of 159 becomes 195; alpha is kept.
        auto towardsWhite = [] (juce::uint8 channel) { return (juce::uint8) (255.0f - (255.0f - (float) channel) * 0.625f); };
        return juce::Colour (towardsWhite (colour.getRed()), towardsWhite (colour.getGreen()),
                             towardsWhite (colour.getBlue()), colour.getAlpha());
    }

    bool isHorizontal (juce::Slider::SliderStyle style)
    {
        // LinearBar counts as horizontal; LinearBarVertical and every vertical style fall through
        // to false.
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }
}

Tarnwick_LookAndFeel::HalfCircle Tarnwick_LookAndFeel::halfCircleOf (const juce::Component& component) const
{
    // The deliverable is checked before the keys, so control-app sliders never become half circles
    // even if they carry the keys.
    if (deliverable != Deliverable::converter)
        return HalfCircle::none;
    // When a slider carries both keys, left wins.
    if (has (component, halfCircleLeft))
        return HalfCircle::left;
    if (has (component, halfCircleRight))
        return HalfCircle::right;
    return HalfCircle::none;
}

Tarnwick_LookAndFeel::Tarnwick_LookAndFeel (Deliverable lookFor) : deliverable (lookFor)
{
    const auto converter = deliverable == Deliverable::converter;
    setColour (juce::ComboBox::backgroundColourId, HouseColours::transparent);
    setColour (juce::ComboBox::outlineColourId, HouseColours::transparent);
    // The two menu colours differ only in alpha (0xB2 against 0xB3).
    setColour (juce::PopupMenu::backgroundColourId, converter ? HouseColours::converterMenu : HouseColours::controlMenu);
    // The house grey reads at 2.7:1 on the menu colour; white at more than 10:1.
    setColour (juce::PopupMenu::textColourId, HouseColours::white);
    setColour (juce::Slider::backgroundColourId, HouseColours::darkGrey);
    setColour (juce::Slider::textBoxOutlineColourId, HouseColours::transparent);
    setColour (juce::Slider::textBoxBackgroundColourId, HouseColours::transparent);
    setColour (juce::TextButton::buttonColourId, HouseColours::transparent);
    setColour (juce::TextButton::buttonOnColourId, HouseColours::transparent);
    // Only the converter sets a track colour; the control app keeps the framework's default.
    if (converter)
        setColour (juce::Slider::trackColourId, HouseColours::teal);
    setColour (juce::Slider::rotarySliderFillColourId, HouseColours::teal);
    setColour (juce::Slider::rotarySliderOutlineColourId, HouseColours::darkGrey);
    setColour (juce::Label::backgroundWhenEditingColourId, HouseColours::transparent);
    setColour (juce::Label::outlineWhenEditingColourId, HouseColours::transparent);

    // Every font resolves through the default look and feel, so installing the typeface
    // there (not here) puts all text of the deliverable in the house face.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (houseTypeface());
}

Tarnwick_LookAndFeel::~Tarnwick_LookAndFeel() = default;

juce::Typeface::Ptr Tarnwick_LookAndFeel::houseTypeface()
{
    // The lambda runs once, under the thread-safe static initialisation; every later call, from
    // any look, returns the same pointer.
    static const juce::Typeface::Ptr typeface = []
    {
        const auto font = houseTypefaceData();
        return juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);
    }();
    return typeface;
}

void Tarnwick_LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour& backgroundColour, bool, bool)
{
    // The half-pixel inset puts the 1-pixel outline on pixel centres; jmax keeps a zero-sized
    // button at zero width instead of negative.
    const juce::Rectangle<float> bounds (0.5f, 0.5f,
                                         (float) juce::jmax (0, button.getWidth() - 1),
                                         (float) juce::jmax (0, button.getHeight() - 1));

    // Focus on the button or any of its children raises the saturation by 30 %; otherwise it drops
    // by 10 %. The highlighted and down flags are ignored.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    if (! button.isEnabled())
        base = base.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (base.getAlpha() * 0.5f)));

    g.setColour (base);
    // The outline colour is read from the combo box id, which the constructor sets transparent, so
    // buttons show no outline unless a component overrides it.
    const auto outline = button.findColour (juce::ComboBox::outlineColourId);

    // Connected and standalone buttons produce the same square shape; connected ones are filled
    // and stroked as a path.
    if (button.isConnectedOnLeft() || button.isConnectedOnRight())
    {
        juce::Path path;
        path.addRectangle (bounds);
        g.fillPath (path);
        g.setColour (outline);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    else
    {
        g.fillRect (bounds);
        g.setColour (outline);
        g.drawRect (bounds, 1.0f);
    }
}

void Tarnwick_LookAndFeel::drawTickBox (juce::Graphics&, juce::Component&, float, float, float, float,
                                        bool, bool, bool, bool)
{
    // Toggle buttons show only their text.
}

void Tarnwick_LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // Where the platform cannot make a translucent window, the framework makes the menu
    // opaque and fills it white first: the translucent house colour would turn light grey.
    auto colour = findColour (juce::PopupMenu::backgroundColourId);
    // withAlpha keeps the hue, so both menus become opaque 0x3F3F3F grey, not the light grey the
    // framework's white fill would give.
    if (! juce::Desktop::canUseSemiTransparentWindows())
        colour = colour.withAlpha (1.0f);
    g.fillAll (colour);
}

void Tarnwick_LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                         int, int, int, int, juce::ComboBox& box)
{
    // All arrow and button arguments are ignored and no arrow is drawn; the flat fill and outline
    // are transparent unless a box overrides them.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (juce::Rectangle<int> (0, 0, width, height));

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1)), 1.0f);
}

void Tarnwick_LookAndFeel::drawHouseArc (juce::Graphics& g, juce::Slider& slider, juce::Point<float> centre,
                                         float radius, float startAngle, float endAngle,
                                         float arcStartAngle, float toAngle) const
{
    // The outline track always spans the full startAngle to endAngle range.
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (arc (centre, radius, startAngle, endAngle), knobStroke);

    // A disabled slider shows only the outline track, with no value arc and no thumb.
    if (! slider.isEnabled())
        return;

    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    // For a fromCentre slider, arcStartAngle is the middle, so this arc can run backwards when the
    // value is below centre.
    g.strokePath (arc (centre, radius, arcStartAngle, toAngle), knobStroke);

    const auto thumb = pointOnCircle (centre, radius, toAngle);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // The thumb is a 13-pixel disc in the thumb colour with a 5-pixel dot of the background colour
    // at its centre, which gives a ring.
    g.fillEllipse (juce::Rectangle<float> (13.0f, 13.0f).withCentre (thumb));
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (thumb));
}

void Tarnwick_LookAndFeel::drawStandardKnob (juce::Graphics& g, juce::Slider& slider, int x, int y, int width, int height,
                                             float arcStartAngle, float toAngle, float startAngle, float endAngle) const
{
    // A 10-pixel margin is kept on every side. For example, a 100×80 area gives a 80×60 inner
    // area, radius 30 and a line width of min(15, 8) = 8.
    const auto innerWidth = (float) juce::jmax (0, width - 20);
    const auto innerHeight = (float) juce::jmax (0, height - 20);
    const auto radius = juce::jmin (innerWidth, innerHeight) / 2.0f;
    const juce::Point<float> centre ((float) x + 10.0f + innerWidth / 2.0f, (float) y + 10.0f + innerHeight / 2.0f);
    // The line width is capped at half the radius, so small knobs keep a hole in the middle.
    const auto lineWidth = juce::jmin (radius / 2.0f, 8.0f);
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (arc (centre, radius, startAngle, endAngle), stroke);

    if (slider.isEnabled())
    {
        g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
        g.strokePath (arc (centre, radius, arcStartAngle, toAngle), stroke);
    }

    const auto thumb = pointOnCircle (centre, radius, toAngle);
    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    // This is a radial gradient from the brightened colour at the thumb's centre to the plain
    // thumb colour 8 pixels away. Unlike the value arc, the thumb is drawn even when the slider is
    // disabled.
    g.setGradientFill (juce::ColourGradient (brightenedForThumb (thumbColour), thumb,
                                             thumbColour, thumb.translated (8.0f, 0.0f), true));
    // The thumb's diameter is twice the line width, so it overhangs the arc by half a line width
    // on each side.
    g.fillEllipse (juce::Rectangle<float> (2.0f * lineWidth, 2.0f * lineWidth).withCentre (thumb));
}

void Tarnwick_LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float startAngle, float endAngle, juce::Slider& slider)
{
    // For example, a range of -2.5 to 2.5 radians with sliderPos 0.25 gives toAngle -1.25, and a
    // fromCentre arc starts at 0.
    const auto toAngle = startAngle + sliderPos * (endAngle - startAngle);
    const auto arcStartAngle = has (slider, fromCentre) ? (startAngle + endAngle) / 2.0f : startAngle;

    // The standard style takes precedence over the half-circle keys.
    if (has (slider, standardRotary))
    {
        drawStandardKnob (g, slider, x, y, width, height, arcStartAngle, toAngle, startAngle, endAngle);
        return;
    }

    auto centreX = (float) x + (float) width / 2.0f;
    auto size = (float) juce::jmin (width, height);

    switch (halfCircleOf (slider))
    {
        // A left half circle is centred on the right edge and a right one on the left edge; both
        // take the full height as their diameter.
        case HalfCircle::left:  centreX = (float) (x + width); size = (float) height; break;
        case HalfCircle::right: centreX = 0.0f;                size = (float) height; break;
        case HalfCircle::none:  break;
    }

    const juce::Point<float> centre (centreX, (float) y + (float) height / 2.0f);
    // Subtracting half the knob stroke (2.5) and 4 more keeps the 13-pixel thumb (6.5 half-width)
    // inside the square. For example, a height of 100 gives radius 43.5.
    drawHouseArc (g, slider, centre, size / 2.0f - 2.5f - 4.0f, startAngle, endAngle, arcStartAngle, toAngle);
}

void Tarnwick_LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float minSliderPos, float maxSliderPos,
                                             juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (slider.isBar())
    {
        // Bars fill from x up to sliderPos when horizontal, or from sliderPos down to the bottom
        // when vertical, inset half a pixel across.
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        if (isHorizontal (style))
            g.fillRect (juce::Rectangle<float> ((float) x, (float) y + 0.5f, sliderPos - (float) x, (float) height - 1.0f));
        else
            g.fillRect (juce::Rectangle<float> ((float) x + 0.5f, sliderPos, (float) width - 1.0f, (float) (y + height) - sliderPos));
        return;
    }

    if (const auto half = halfCircleOf (slider); half != HalfCircle::none)
    {
        // The framework's position is ignored: the arc follows the slider's own mapping,
        // so a slider that reverses it also reverses the drawing.
        const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());
        const bool left = half == HalfCircle::left;
        // The left arc runs from 225° to 315° (lower left to upper left). The right arc runs from
        // 495° to 405°, which is 135° to 45° (lower right to upper right). Both therefore rise as
        // the value grows.
        const auto startAngle = left ? 5.0f * MathConstants<float>::pi / 4.0f : 11.0f * MathConstants<float>::pi / 4.0f;
        const auto endAngle = left ? 7.0f * MathConstants<float>::pi / 4.0f : 9.0f * MathConstants<float>::pi / 4.0f;
        // The middle is nine o'clock for left and three o'clock (450°) for right, matching the
        // angle ranges above.
        const auto middleAngle = left ? 3.0f * MathConstants<float>::halfPi : 5.0f * MathConstants<float>::halfPi;
        const auto arcStartAngle = has (slider, fromCentre) ? middleAngle : startAngle;
        const auto toAngle = startAngle + proportion * (endAngle - startAngle);
        // The centre comes from the component's size, not the x, y, width and height passed in by
        // the framework.
        const juce::Point<float> centre (left ? (float) slider.getWidth() : 0.0f, (float) slider.getHeight() / 2.0f);

        // As with rotary half circles, a radius of half the height minus 6.5 keeps the thumb
        // inside the component.
        drawHouseArc (g, slider, centre, (float) slider.getHeight() / 2.0f - 6.5f,
                      startAngle, endAngle, arcStartAngle, toAngle);
        return;
    }

    drawTrackSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void Tarnwick_LookAndFeel::drawTrackSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const bool horizontal = isHorizontal (style);
    const bool twoValue = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical;
    const bool threeValue = style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;
    const auto fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;

    // Horizontal tracks run left to right through the vertical middle; vertical tracks run bottom
    // to top, so the fill grows upwards.
    const auto start = horizontal ? juce::Point<float> (fx, fy + fh / 2.0f) : juce::Point<float> (fx + fw / 2.0f, fy + fh);
    const auto end = horizontal ? juce::Point<float> (fx + fw, fy + fh / 2.0f) : juce::Point<float> (fx + fw / 2.0f, fy);

    juce::Path background;
    background.startNewSubPath (start);
    background.lineTo (end);
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    // The background uses the rounded knob stroke in the slider's background colour (dark grey by
    // default).
    g.strokePath (background, knobStroke);

    auto along = [&] (float position) { return horizontal ? juce::Point<float> (position, fh / 2.0f)
                                                           : juce::Point<float> (fw / 2.0f, position); };

    juce::Point<float> valueFrom, valueTo;
    if (twoValue || threeValue)
    {
        valueFrom = along (minSliderPos);
        valueTo = threeValue ? along (sliderPos) : along (maxSliderPos);
    }
    else if (horizontal)
    {
        // With square ends the fill starts exactly at the middle and grows to the thumb.
        const auto middle = fx + fw / 2.0f;
        // Square caps extend half the 5-pixel stroke past each end, so moving the start 2.5
        // towards the thumb makes the visible edge land on the middle. For example, x 0, width 200
        // and a thumb at 150 give a path from 102.5 to 150, visible from 100 to 152.5.
        valueFrom = { middle + (sliderPos >= middle ? 2.5f : -2.5f), fy + fh / 2.0f };
        valueTo = { sliderPos, fy + fh / 2.0f };
    }
    else
    {
        // Single-value vertical sliders fill from the bottom up to the thumb.
        valueFrom = start;
        valueTo = { fx + fw / 2.0f, sliderPos };
    }

    juce::Path valueTrack;
    valueTrack.startNewSubPath (valueFrom);
    valueTrack.lineTo (valueTo);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.strokePath (valueTrack, valueTrackStroke);

    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    // Single-value and three-value sliders get a round thumb at the fill's end; two-value sliders
    // show only pointers.
    if (! twoValue)
    {
        const auto thumb = valueTo;
        g.setColour (thumbColour);
        // The 6.5-pixel circle stroked 5 wide gives an 11.5-pixel ring, and the 5-pixel dot fills
        // its centre with the background colour.
        g.drawEllipse (juce::Rectangle<float> (6.5f, 6.5f).withCentre (thumb), 5.0f);
        g.setColour (slider.findColour (juce::Slider::backgroundColourId));
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (thumb));
    }

    if (twoValue || threeValue)
    {
        const auto pointerSize = 2.0f * trackWidth;
        // The pointer offset is the track width, capped at 40 % of the track's thickness for thin
        // sliders.
        const auto sr = juce::jmin (trackWidth, 0.4f * (horizontal ? fh : fw));

        if (horizontal)
        {
            // The final argument is the pointer's direction code for the framework's drawPointer;
            // the min and max pointers face opposite ways.
            drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, fy + fh / 2.0f - pointerSize), pointerSize, thumbColour, 2);
            drawPointer (g, maxSliderPos - trackWidth, juce::jmin (fy + fh - pointerSize, fy + fh / 2.0f), pointerSize, thumbColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, fx + fw / 2.0f - pointerSize), minSliderPos - trackWidth, pointerSize, thumbColour, 1);
            drawPointer (g, juce::jmin (fx + fw - pointerSize, fx + fw / 2.0f), maxSliderPos - sr, pointerSize, thumbColour, 3);
        }
    }
}

juce::Slider::SliderLayout Tarnwick_LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The version-2 layout is the starting point, so its text-box bounds are kept.
    auto layout = LookAndFeel_V2::getSliderLayout (slider);

    if (halfCircleOf (slider) != HalfCircle::none)
    {
        const auto width = (float) slider.getWidth();
        const auto height = (float) slider.getHeight();
        // The vertical span of the quarter arc: dragging across it covers the whole range.
        layout.sliderBounds = { 0, juce::roundToInt (height * 0.29289323f * 0.5f),
                                juce::roundToInt (width), juce::roundToInt (height / 1.4142135f) };
    }

    return layout;
}

