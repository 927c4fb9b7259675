#pragma once

/** The IDs of the converter's sixteen host parameters, in the order the host lists them.
    Saved states and automation refer to parameters by these strings, so they never change.
*/
namespace ParameterIds
{
    inline constexpr const char* trim        = "trim";
    inline constexpr const char* yaw         = "yaw";
    inline constexpr const char* pitch       = "pitch";
    inline constexpr const char* roll        = "roll";
    inline constexpr const char* orientation = "orientation";
    inline constexpr const char* output      = "output";
    inline constexpr const char* filter      = "filter";
    inline constexpr const char* highPass    = "highPass";
    inline constexpr const char* activateR   = "activateR";
    inline constexpr const char* micWidth    = "micWidth";
    inline constexpr const char* micPattern  = "micPattern";
    inline constexpr const char* micType     = "micType";
    inline constexpr const char* hpCutoff    = "hpCutoff";
    inline constexpr const char* msPattern   = "msPattern";
    inline constexpr const char* msBalance   = "msBalance";
    inline constexpr const char* msOutput    = "msOutput";
}
