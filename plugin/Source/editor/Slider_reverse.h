#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider that runs the other way (dragging, thumb and drawing all follow the reversed
    mapping) and reads typed angles, wrapping them into -180 ... 180.

    Threading: message thread only.
*/
class Slider_reverse : public juce::Slider
{
public:
    Slider_reverse() = default;

    double valueToProportionOfLength (double value) override;
    double proportionOfLengthToValue (double proportion) override;

    /** "+45" -> 45, "  -90°" -> -90, "270" -> -90; text without digits -> 0. */
    double getValueFromText (const juce::String& text) override;
};
