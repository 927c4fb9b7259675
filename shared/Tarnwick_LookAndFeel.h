#pragma once

// The house style of both deliverables: flat square controls, dark tracks, a teal value
// colour, arc knobs and the house typeface for every text.
//
// Each deliverable compiles its own copy. TARNWICK_LOOK_AND_FEEL_FOR_PLUGIN = 1 (the
// converter) adds the half-circle sliders ("halfCircleLeft", "halfCircleRight"), a teal
// slider track and the matching slider layout; 0 (the control app) leaves those to the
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

#ifndef TARNWICK_LOOK_AND_FEEL_FOR_PLUGIN
 #error "Define TARNWICK_LOOK_AND_FEEL_FOR_PLUGIN as 1 (Corvane Converter) or 0 (Corvane Control)"
#endif

class Tarnwick_LookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Sets the house colours and installs the house typeface as the default sans-serif
        typeface of the framework's default look and feel, so every text in the
        deliverable uses it. Owners detach it (setLookAndFeel (nullptr)) before it dies. */
    Tarnwick_LookAndFeel();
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

   #if TARNWICK_LOOK_AND_FEEL_FOR_PLUGIN
    /** Half-circle sliders drag over the vertical span of their quarter arc. */
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
   #endif

private:
    /** A knob in the house style: a 5-wide arc track, its value arc and a dotted thumb. */
    void drawHouseArc (juce::Graphics&, juce::Slider&, juce::Point<float> centre, float radius,
                       float startAngle, float endAngle, float arcStartAngle, float toAngle) const;

    void drawStandardKnob (juce::Graphics&, juce::Slider&, int x, int y, int width, int height,
                           float arcStartAngle, float toAngle, float startAngle, float endAngle) const;

    void drawTrackSlider (juce::Graphics&, int x, int y, int width, int height,
                          float sliderPos, float minSliderPos, float maxSliderPos,
                          juce::Slider::SliderStyle, juce::Slider&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tarnwick_LookAndFeel)
};
