#pragma once

// The converter's choice parameters as types, each with the texts the host shows beside
// it. A choice parameter's value is the index of its choice; saved states and automation
// store those indexes, so the order never changes.

#include <array>
#include <cstddef>

/** Reads a choice parameter's value; anything outside the choices reads as `fallback`. */
template <typename Choice, std::size_t numChoices>
constexpr Choice choiceFromParameter (float value, const std::array<const char*, numChoices>&, Choice fallback) noexcept
{
    const auto index = (int) value;
    return index >= 0 && index < (int) numChoices ? static_cast<Choice> (index) : fallback;
}

/** The value a choice parameter takes for `choice`. */
template <typename Choice>
constexpr float parameterValueOf (Choice choice) noexcept { return (float) static_cast<int> (choice); }

//==============================================================================
/** The "output" parameter. */
enum class OutputFormat
{
    ambiX2ndOrder,
    ambiX1stOrder,
    fuma2ndOrder,
    fuma1stOrder,
    virtualMicrophone,
    midSide
};

inline constexpr std::array<const char*, 6> outputFormatTexts { "ambiX 2nd Order", "ambiX 1st Order", "FuMa 2nd Order",
                                                                "FuMa 1st Order", "Virtual Microphone", "Mid-Side" };

/** Short names: the converter's file suffixes and command-line words. */
inline constexpr std::array<const char*, 6> outputFormatShortNames { "ambix2", "ambix1", "fuma2", "fuma1", "vmic", "ms" };

inline constexpr OutputFormat outputFormatFromParameter (float value) noexcept
{
    return choiceFromParameter (value, outputFormatTexts, OutputFormat::ambiX2ndOrder);
}

/** The two outputs decoded from the sound field: a stereo pair of virtual microphones or mid and side. */
inline constexpr bool isDecoded (OutputFormat format) noexcept
{
    return format == OutputFormat::virtualMicrophone || format == OutputFormat::midSide;
}

inline constexpr bool isFuma (OutputFormat format) noexcept
{
    return format == OutputFormat::fuma2ndOrder || format == OutputFormat::fuma1stOrder;
}

/** The order the chain works at: the decoders and the second-order formats need 2. */
inline constexpr int ambisonicOrderOf (OutputFormat format) noexcept
{
    return format == OutputFormat::ambiX1stOrder || format == OutputFormat::fuma1stOrder ? 1 : 2;
}

//==============================================================================
/** The "filter" parameter: four built-in sets, then the user's file. */
enum class FilterChoice
{
    type1,
    type2,
    type1LowNoise,
    type2LowNoise,
    previousCustomFilter, ///< the user's file last loaded
    custom                ///< the user is choosing a file; becomes previousCustomFilter once it loads
};

inline constexpr std::array<const char*, 6> filterChoiceTexts { "Type 1", "Type 2", "Type 1 LN", "Type 2 LN",
                                                                "Previous Custom Filter", "Custom" };

inline constexpr FilterChoice filterChoiceFromParameter (float value) noexcept
{
    return choiceFromParameter (value, filterChoiceTexts, FilterChoice::type1);
}

inline constexpr bool isUserFile (FilterChoice choice) noexcept
{
    return choice == FilterChoice::previousCustomFilter || choice == FilterChoice::custom;
}

//==============================================================================
/** The "hpCutoff" parameter. */
enum class HighPassCutoff
{
    hz80,
    hz120,
    hz160
};

inline constexpr std::array<const char*, 3> highPassCutoffTexts { "80 Hz", "120 Hz", "160 Hz" };

inline constexpr HighPassCutoff highPassCutoffFromParameter (float value) noexcept
{
    return choiceFromParameter (value, highPassCutoffTexts, HighPassCutoff::hz80);
}

inline constexpr float frequencyHzOf (HighPassCutoff cutoff) noexcept
{
    constexpr float frequencies[] = { 80.0f, 120.0f, 160.0f };
    return frequencies[static_cast<int> (cutoff)];
}

//==============================================================================
/** The texts of the remaining choice parameters, whose types live with the stages that use
    them (MicOrientation, AmbiVirtualMicPatterns). */
inline constexpr std::array<const char*, 3> orientationTexts { "Upright", "Invert", "End Fire" };
inline constexpr std::array<const char*, 4> micTypeTexts { "Basic", "Max rE", "In-Phase", "Figure 8" };
inline constexpr std::array<const char*, 2> msOutputTexts { "Stereo", "M-S" };
