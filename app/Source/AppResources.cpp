/*
 * Maps each panel item to the bytes and size of the matching file compiled into BinaryData, and
 * gives the typeface bytes through a free function as well.
 */
#include "AppResources.h"

#include <BinaryData.h>

namespace AppResources
{
    EmbeddedResource resource (Item item)
    {
        // The switch covers every enumerator. A value outside them, such as one cast from 12 or
        // 13, which the enum skips, falls through to the final return.
        switch (item)
        {
            case Item::panelBackground:       return { BinaryData::panel_background_png, BinaryData::panel_background_pngSize };
            case Item::meterCapsule:          return { BinaryData::meter_capsule_png, BinaryData::meter_capsule_pngSize };
            case Item::meterCapsuleSelected:  return { BinaryData::meter_capsule_selected_png, BinaryData::meter_capsule_selected_pngSize };
            case Item::meterMonitor:          return { BinaryData::meter_monitor_png, BinaryData::meter_monitor_pngSize };
            case Item::meterMonitorSelected:  return { BinaryData::meter_monitor_selected_png, BinaryData::meter_monitor_selected_pngSize };
            case Item::mute:                  return { BinaryData::mute_png, BinaryData::mute_pngSize };
            case Item::muteOn:                return { BinaryData::mute_on_png, BinaryData::mute_on_pngSize };
            case Item::meterOff:              return { BinaryData::meter_off_png, BinaryData::meter_off_pngSize };
            case Item::meterOffSelected:      return { BinaryData::meter_off_selected_png, BinaryData::meter_off_selected_pngSize };
            case Item::headphoneKnob:         return { BinaryData::headphone_knob_png, BinaryData::headphone_knob_pngSize };
            case Item::micGainKnob:           return { BinaryData::micgain_knob_png, BinaryData::micgain_knob_pngSize };
            case Item::mixKnob:               return { BinaryData::mix_knob_png, BinaryData::mix_knob_pngSize };
            case Item::houseTypeface:         return { BinaryData::HouseTypeface_ttf, BinaryData::HouseTypeface_ttfSize };
        }
        // A default-constructed EmbeddedResource, for a value that names no item.
        return {};
    }
}

// Returns the same bytes as resource (Item::houseTypeface), for callers that do not use the item
// enum.
EmbeddedResource houseTypefaceData()
{
    return AppResources::resource (AppResources::Item::houseTypeface);
}
