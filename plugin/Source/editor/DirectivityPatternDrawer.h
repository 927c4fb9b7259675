#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A polar plot of a virtual microphone's horizontal pick-up pattern, seen from above.

    Row i of `patternValues` is the gain for a sound from i × angleStep counter-clockwise
    of the front (so a quarter turn is the left); it is drawn at that angle from the top of
    the display towards the left, at its absolute value, so the left microphone's lobe
    points left on screen. No fill, grid or axis: the artwork behind supplies the circle.

    Threading: message thread only; the owner assigns `patternValues` and repaints.
*/
class DirectivityPatternDrawer : public juce::Component
{
public:
    DirectivityPatternDrawer (int numPoints, juce::Colour colour);

    void paint (juce::Graphics&) override;
    void resized() override {}

    juce::dsp::Matrix<float> patternValues;   ///< numPoints rows × 1 column
    juce::Path outline;                       ///< the curve, rebuilt on every paint
    float angleStep;                          ///< radians between rows
    int numPoints;
    juce::Colour lineColour;
};
