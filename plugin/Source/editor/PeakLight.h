#pragma once

#include "HouseColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A round clip lamp over its whole bounds.

    Threading: message thread only.
*/
class PeakLight : public juce::Component
{
public:
    PeakLight() = default;

    void paint (juce::Graphics& g) override
    {
        g.setColour (isLit ? litColour : unlitColour);
        g.fillEllipse (getLocalBounds().toFloat());
    }

    void resized() override {}

    bool isLit = false;
    juce::Colour litColour { HouseColours::clipRed };
    juce::Colour unlitColour { HouseColours::darkGrey };
};
