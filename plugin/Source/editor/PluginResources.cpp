/*
 * Maps each resource item to the byte array and size that BinaryData embeds for it, so screens ask
 * for pictures and the font by item rather than by generated name. A number matching no listed
 * case gets an empty resource. houseTypefaceData is a direct route to the font item.
 */
#include "PluginResources.h"

#include <BinaryData.h>

namespace PluginResources
{
    EmbeddedResource resource (Item item)
    {
        // There is no default case, so a number cast into Item that names none of these cases,
        // such as 33, reaches the empty return below.
        switch (item)
        {
            case Item::highPass80Hz:        return { BinaryData::highpass_80_png, BinaryData::highpass_80_pngSize };
            case Item::highPass120Hz:       return { BinaryData::highpass_120_png, BinaryData::highpass_120_pngSize };
            case Item::highPass160Hz:       return { BinaryData::highpass_160_png, BinaryData::highpass_160_pngSize };
            case Item::orientationUpright:  return { BinaryData::orientation_upright_png, BinaryData::orientation_upright_pngSize };
            case Item::orientationInvert:   return { BinaryData::orientation_invert_png, BinaryData::orientation_invert_pngSize };
            case Item::orientationEndFire:  return { BinaryData::orientation_endfire_png, BinaryData::orientation_endfire_pngSize };
            case Item::midSidePanel:        return { BinaryData::midside_panel_png, BinaryData::midside_panel_pngSize };
            case Item::virtualMicPanel:     return { BinaryData::virtualmic_panel_png, BinaryData::virtualmic_panel_pngSize };
            case Item::editorBackground:    return { BinaryData::editor_background_png, BinaryData::editor_background_pngSize };
            case Item::rollHead:            return { BinaryData::head_front_png, BinaryData::head_front_pngSize };
            case Item::yawHead:             return { BinaryData::head_top_png, BinaryData::head_top_pngSize };
            case Item::pitchHead:           return { BinaryData::head_profile_png, BinaryData::head_profile_pngSize };
            case Item::highPassOff:         return { BinaryData::highpass_off_png, BinaryData::highpass_off_pngSize };
            case Item::houseTypeface:       return { BinaryData::HouseTypeface_ttf, BinaryData::HouseTypeface_ttfSize };
        }
        // An empty resource: no data and size zero.
        return {};
    }
}

// Gives the font's bytes without going through the PluginResources namespace or its item numbers.
EmbeddedResource houseTypefaceData()
{
    return PluginResources::resource (PluginResources::Item::houseTypeface);
}
