#include "Meter.h"

void Meter::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    const auto fill = juce::roundToInt ((1.0f - juce::jmin (levelDb / floorDb, 1.0f)) * (float) width);
    g.setColour (barColour);
    if (fillsFromLeft)
        g.fillRect (0, 0, fill, height);
    else
        g.fillRect (width - fill, 0, fill, height);

    // Silence has no peak to mark: a line would sit stuck at the empty end.
    if (peakDb <= silenceDb)
        return;

    const auto peakX = (1.0f - juce::jmin (peakDb / floorDb, 1.0f)) * (float) width;
    const auto x = fillsFromLeft ? peakX : (float) width - peakX;
    g.setColour (HouseColours::white);
    g.drawLine (x, 0.0f, x, (float) height, 2.0f);
}
