/*
 * Draws the pick-up pattern as a closed outline with one vertex per row of patternValues. Each
 * vertex sits |gain| × radius from the centre at angle i × angleStep, and row 0 points straight
 * up. The outline is rebuilt on every paint into a path whose space is reserved once.
 */
#include "DirectivityPatternDrawer.h"

DirectivityPatternDrawer::DirectivityPatternDrawer (int pointCount, juce::Colour colour)
    : patternValues ((size_t) juce::jmax (1, pointCount), 1),
      angleStep (6.2831855f / (float) juce::jmax (1, pointCount)),
      numPoints (juce::jmax (1, pointCount)),
      lineColour (colour)
{
    outline.preallocateSpace (3 * numPoints + 3);
}

void DirectivityPatternDrawer::paint (juce::Graphics& g)
{
    outline.clear();

    // 95% of half the smaller side, so a 99 × 99 drawer gets a radius of about 47.0 px.
    const auto radius = (float) juce::jmin (getWidth(), getHeight()) * 0.95f * 0.5f;
    const auto cx = (float) (getWidth() / 2);
    const auto cy = (float) (getHeight() / 2);
    const auto* gains = patternValues.getRawDataPointer();

    const juce::Point<float> first (cx - 0.5f, cy - std::abs (gains[0]) * radius);
    outline.startNewSubPath (first);
    for (int i = 1; i < numPoints; ++i)
    {
        const auto r = std::abs (gains[i]) * radius;
        const auto angle = (float) i * angleStep;
        // Subtracting the sine turns positive angles leftwards: a quarter turn (π/2) puts the
        // point at (cx − r − 0.5, cy), the left side.
        outline.lineTo (cx - r * std::sin (angle) - 0.5f, cy - r * std::cos (angle));
    }
    // Returning to the first point closes the curve.
    outline.lineTo (first);

    g.setColour (lineColour);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
