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
    inline const juce::Colour white { 0xFFFFFFFF };      ///< peak marks
    inline const juce::Colour clipRed { 0xFFC82B54 };    ///< lit clip lamps
    inline const juce::Colour panelGrey { 0xFF2D2D2D };  ///< the control panel's ground
    inline const juce::Colour buttonGrey { 0xFF757575 }; ///< the control panel's buttons
    inline const juce::Colour buttonOnGrey { 0xFF9C9C9C }; ///< a control panel button switched on
    inline const juce::Colour converterMenu { 0xB23F3F3F }; ///< the converter's popup menus
    inline const juce::Colour controlMenu { 0xB33F3F3F };   ///< the control panel's, one step more opaque
}
