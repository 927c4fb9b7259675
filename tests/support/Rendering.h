#pragma once

// Offscreen rendering for look-and-feel and editor tests: no display needed.

#include <juce_gui_basics/juce_gui_basics.h>

namespace rendering
{
    /** The component and its children painted into a transparent image of its size. */
    inline juce::Image render (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }

    /** Whether two colours agree within `tolerance` on every channel (antialiased edges). */
    inline bool near (juce::Colour actual, juce::Colour expected, int tolerance = 12)
    {
        auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
            && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
    }

    /** Whether two pictures are the same size with the same pixels. */
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    inline bool hasPixelsOf (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (near (image.getPixelAt (x, y), colour))
                    return true;
        return false;
    }

    /** The point at `angle` (radians, clockwise from twelve o'clock) on a circle. */
    inline juce::Point<int> onCircle (juce::Point<float> centre, float radius, float angle)
    {
        return juce::Point<float> (centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle)).roundToInt();
    }
}
