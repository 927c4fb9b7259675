#pragma once

/** Names in the processor's saved state besides the parameters. */
namespace ProcessorProperties
{
    inline constexpr const char* stateType = "CorvaneParams";

    /** Full path of the user's compensation-filter file, or noCustomFilter. */
    inline constexpr const char* customFilterPath = "customFiltMat";
    inline constexpr const char* noCustomFilter = "None";

    /** True once a state has been restored into a processor (or its output chosen). */
    inline constexpr const char* hasLoadedBefore = "hasLoadedBefore";
}
