#pragma once

// A unit's capsules measured from its recordings, two ways:
//  - directional: sources at known directions (a turntable, 10-30 directions); the
//    capsules' gain, pattern, pointing, radius and response are fitted (DirectionalFit);
//  - diffuse: noise arriving from everywhere at once (a reverberant room, many
//    loudspeakers); every capsule then hears the same power, whatever its place, so
//    its level against the array's, octave by octave, is its gain and magnitude
//    response. Pattern, pointing and place cannot be seen this way.
// Recordings that cannot be trusted are refused with the reason.

#include "DirectionalFit.h"

#include <string>
#include <vector>

namespace acoustics
{
    using CapsuleSignals = std::vector<std::vector<double>>; ///< eight channels, full scale +-1

    /** One source direction and what the capsules recorded from it. */
    struct SourceRecording
    {
        Direction source;
        CapsuleSignals capsules;
        std::string name; ///< how a problem names it ("take 3 (azimuth 90, elevation 0)")
    };

    struct UnitCalibration
    {
        /** Why the recordings were refused; empty on success. A diffuse recording's
            reason follows its name ("lasts 1.00 s; ..."); a directional one stands alone,
            naming the take when one is to blame. */
        std::string problem;
        CapsuleArray unit;
        std::array<CapsuleUncertainty, ArrayModel::numCapsules> uncertainty {};
        std::string note;     ///< what the report should say of the result, if anything
    };

    inline constexpr double shortestDirectionalSeconds = 0.5, shortestDiffuseSeconds = 3.0;
    inline constexpr int fewestDirections = 8;

    /** Why `capsules` cannot be used, or empty: not eight channels, shorter than
        `shortestSeconds`, clipped, or silent. */
    std::string problemWithRecording (const CapsuleSignals& capsules, double sampleRateHz, double shortestSeconds);

    UnitCalibration calibrateDirectional (const std::vector<SourceRecording>& recordings, double sampleRateHz);

    UnitCalibration calibrateDiffuse (const CapsuleSignals& capsules, double sampleRateHz);
}
