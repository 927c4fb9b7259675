#pragma once

#include "HouseColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A level bar with a peak line, linear in dB from `floorDb` (empty) to 0 dB (full).

    The owner writes the fields and repaints; a level above 0 dB overfills the bar, which
    the component's bounds clip.

    Threading: message thread only.
*/
class Meter : public juce::Component
{
public:
    Meter() = default;

    void paint (juce::Graphics&) override;
    void resized() override {}

    float levelDb = -100.0f;                        ///< level shown by the bar, dB
    float peakDb = -100.0f;                         ///< level shown by the white peak line, dB
    float floorDb = -60.0f;                         ///< level at which the bar is empty, dB
    juce::Colour barColour { HouseColours::transparent };
    bool fillsFromLeft = true;                      ///< false: the bar grows from the right edge
};
