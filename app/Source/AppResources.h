#pragma once

// Corvane Control's embedded pictures and font, by the item numbers its panel is
// designed around.

#include "EmbeddedResource.h"

namespace AppResources
{
    enum class Item
    {
        panelBackground = 0,
        meterCapsule = 1,
        meterCapsuleSelected = 2,
        meterMonitor = 3,
        meterMonitorSelected = 4,
        mute = 5,
        muteOn = 6,
        meterOff = 7,
        meterOffSelected = 8,
        headphoneKnob = 9,
        micGainKnob = 10,
        mixKnob = 11,
        houseTypeface = 14
    };

    /** Every item, in number order. */
    inline constexpr Item allItems[] = {
        Item::panelBackground, Item::meterCapsule, Item::meterCapsuleSelected, Item::meterMonitor,
        Item::meterMonitorSelected, Item::mute, Item::muteOn, Item::meterOff, Item::meterOffSelected,
        Item::headphoneKnob, Item::micGainKnob, Item::mixKnob, Item::houseTypeface
    };

    /** The bytes of an item. */
    EmbeddedResource resource (Item);

    /** A picture item, decoded. */
    inline juce::Image image (Item item) { return loadEmbeddedImage (resource (item)); }
}
