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

    float levelDb = silenceDb;                      ///< level shown by the bar, dB
    static constexpr float silenceDb = -100.0f;     ///< what the level meters report for silence
    float peakDb = silenceDb;                       ///< level shown by the white peak line (none for silence), dB
    float floorDb = -60.0f;                         ///< level at which the bar is empty, dB
    juce::Colour barColour { HouseColours::transparent };
    bool fillsFromLeft = true;                      ///< false: the bar grows from the right edge
};
