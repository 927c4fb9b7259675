#pragma once

// The recordings a calibration is made from, simulated for a unit whose truth is known:
// a turntable measurement (white noise from 24 directions: every 45 deg of azimuth at
// elevations -40, 0 and +40 deg) and a diffuse field (independent white noise from 64
// directions at once), each optionally with the capsules' own noise.

#include "Calibration.h"

#include <cstdint>
#include <optional>

namespace acoustics
{
    /** One take per direction, `seconds` long, at -20 dBFS RMS. */
    std::vector<SourceRecording> simulateTurntable (const CapsuleArray& unit, double sampleRateHz, double seconds,
                                                    std::optional<double> signalToNoiseDb, uint32_t seed);

    /** `seconds` of a diffuse field. */
    CapsuleSignals simulateDiffuseField (const CapsuleArray& unit, double sampleRateHz, double seconds,
                                         std::optional<double> signalToNoiseDb, uint32_t seed);
}
