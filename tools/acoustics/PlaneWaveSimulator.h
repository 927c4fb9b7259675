#pragma once

// Renders what the eight capsules of the array model record from plane waves, exactly:
// each capsule's response is applied in the frequency domain (gain and fractional-sample
// lead), over a zero-padded FFT long enough that nothing wraps round.

#include "ArrayModel.h"

#include <vector>

namespace acoustics
{
    struct PlaneWave
    {
        Direction from;
        std::vector<double> signal; ///< the wave at the array centre, full scale +-1
    };

    /** Eight capsule signals of `numSamples` each. Signals shorter than `numSamples` are
        padded with silence, longer ones cut. */
    std::vector<std::vector<double>> renderPlaneWaves (const std::vector<PlaneWave>& waves,
                                                       int numSamples, double sampleRateHz);
}
