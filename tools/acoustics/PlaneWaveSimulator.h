#pragma once

// Renders what the eight capsules of a microphone record from plane waves, exactly:
// each capsule's response is applied in the frequency domain (gain and fractional-sample
// lead), over a zero-padded FFT long enough that nothing wraps round.

#include "CapsuleArray.h"

#include <cstdint>
#include <vector>

namespace acoustics
{
    struct PlaneWave
    {
        Direction from;
        std::vector<double> signal; ///< the wave at the array centre, full scale +-1
    };

    /** Eight capsule signals of `numSamples` each, as `unit` records them. Signals shorter
        than `numSamples` are padded with silence, longer ones cut. */
    std::vector<std::vector<double>> renderPlaneWaves (const std::vector<PlaneWave>& waves,
                                                       int numSamples, double sampleRateHz,
                                                       const CapsuleArray& unit = CapsuleArray::ideal());

    /** Adds each capsule's own white noise, `signalToNoiseDb` below the RMS level of the
        capsule signals (taken over all eight together). */
    void addCapsuleNoise (std::vector<std::vector<double>>& capsules, double signalToNoiseDb, uint32_t seed);

    /** `numWaves` plane waves of independent white noise (RMS `rms`) from nearly uniform
        directions: a diffuse field, as a reverberant room or a ring of loudspeakers makes. */
    std::vector<PlaneWave> diffuseNoise (int numWaves, int numSamples, double rms, uint32_t seed);
}
