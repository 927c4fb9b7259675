#pragma once

// The house style of both deliverables: flat square controls, dark tracks, a teal value
// colour, arc knobs and the house typeface for every text.
//
// One source for both deliverables; each says which it is when it makes its look. The
// converter's adds the half-circle sliders ("halfCircleLeft", "halfCircleRight"), a teal
// slider track and the matching slider layout; the control app's leaves those to the
// framework and tints its popup menus one step more opaque.
//
// Component property switches (only the presence of the key matters):
//   "StandardRotary"  rotary sliders drawn in the framework-like style
//   "fromCentre"      the value arc starts at the middle of the range (bipolar knobs)
//   "halfCircleLeft"  the left quarter-arc of a circle centred on the right edge (plug-in)
//   "halfCircleRight" the right quarter-arc of a circle centred on the left edge (plug-in)
//
// Angles are radians, 0 at twelve o'clock, growing clockwise.
//
// Threading: message thread only. The shared typeface is created once per process (or
// plug-in module) under the thread-safe initialisation of a function-local static.

#include <juce_gui_basics/juce_gui_basics.h>

class Tarnwick_LookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The deliverable a look is for. */
    enum class Deliverable
    {
        converter,
        controlApp
    };

    /** Sets the house colours and installs the house typeface as the default sans-serif
        typeface of the framework's default look and feel, so every text in the
        deliverable uses it. Owners detach it (setLookAndFeel (nullptr)) before it dies. */
    explicit Tarnwick_LookAndFeel (Deliverable);
    ~Tarnwick_LookAndFeel() override;

    static inline const juce::Identifier standardRotary { "StandardRotary" };
    static inline const juce::Identifier fromCentre { "fromCentre" };
    static inline const juce::Identifier halfCircleLeft { "halfCircleLeft" };
    static inline const juce::Identifier halfCircleRight { "halfCircleRight" };

    /** The typeface made from the deliverable's embedded font; the same object for the
        whole process. */
    static juce::Typeface::Ptr houseTypeface();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    /** Half-circle sliders drag over the vertical span of their quarter arc. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    enum class HalfCircle { none, left, right };

    /** Which half circle a slider is drawn as; always none in the control app. */
    HalfCircle halfCircleOf (const juce::Component&) const;

    /** A knob in the house style: a 5-wide arc track, its value arc and a dotted thumb. */
    void drawHouseArc (juce::Graphics&, juce::Slider&, juce::Point<float> centre, float radius,
                       float startAngle, float endAngle, float arcStartAngle, float toAngle) const;

    void drawStandardKnob (juce::Graphics&, juce::Slider&, int x, int y, int width, int height,
                           float arcStartAngle, float toAngle, float startAngle, float endAngle) const;

    void drawTrackSlider (juce::Graphics&, int x, int y, int width, int height,
                          float sliderPos, float minSliderPos, float maxSliderPos,
                          juce::Slider::SliderStyle, juce::Slider&);

    const Deliverable deliverable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnwick_LookAndFeel)
};
