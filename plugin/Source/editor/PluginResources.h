#pragma once

// The converter's embedded pictures and font, by the item numbers its screens are
// designed around. Items 0-19 are the compensation filter sets (FilterSetTable.h).

#include "EmbeddedResource.h"

namespace PluginResources
{
    enum class Item
    {
        highPass80Hz = 20,
        highPass120Hz = 21,
        highPass160Hz = 22,
        orientationUpright = 23,
        orientationInvert = 24,
        orientationEndFire = 25,
        midSidePanel = 26,
        virtualMicPanel = 27,
        editorBackground = 28,
        rollHead = 29,
        yawHead = 30,
        pitchHead = 31,
        highPassOff = 32,
        houseTypeface = 35
    };

    /** Every item, in number order. */
    inline constexpr Item allItems[] = {
        Item::highPass80Hz, Item::highPass120Hz, Item::highPass160Hz, Item::orientationUpright,
        Item::orientationInvert, Item::orientationEndFire, Item::midSidePanel, Item::virtualMicPanel,
        Item::editorBackground, Item::rollHead, Item::yawHead, Item::pitchHead, Item::highPassOff,
        Item::houseTypeface
    };

    /** The bytes of an item. */
    EmbeddedResource resource (Item);

    /** A picture item, decoded. */
    inline juce::Image image (Item item) { return loadEmbeddedImage (resource (item)); }
}
