#pragma once

#include <juce_graphics/juce_graphics.h>

/** The house colours of both deliverables (ARGB). */
namespace HouseColours
{
    inline const juce::Colour green { 0xFF00AB71 };      ///< inputs, left or mid
    inline const juce::Colour teal { 0xFF009F98 };       ///< knobs, values
    inline const juce::Colour blue { 0xFF4F94D2 };       ///< outputs, right or side
    inline const juce::Colour lightGrey { 0xFF828282 };  ///< captions and light texts
    inline const juce::Colour midGrey { 0xFF383838 };    ///< texts on light wells
    inline const juce::Colour darkGrey { 0xFF3F3F3F };   ///< tracks, outlines, unlit lamps
    inline const juce::Colour transparent { 0x00000000 };
}
