#pragma once

// Compensation filters for one microphone as built. The built-in sets assume identical
// capsules; a unit whose capsules differ in gain, pattern, pointing or place needs its
// own. At each frequency the 8 x 8 filter matrix F is the least-squares answer to
//   F H_unit(f, d_q) = F_ideal(f) H_ideal(f, d_q)   over a dense set of directions d_q,
// one output row at a time, drawn towards the built-in set F_ideal where the unit's
// capsules say nothing (second order near DC, where it is not recorded at all):
//   F = (T H^H + l F_ideal) (H H^H + l I)^-1,   T = F_ideal H_ideal,
// with l tiny against the array's own energy. The unit then delivers what the built-in
// set of the same type delivers on the ideal array, with the same limits and latency;
// an ideal unit gets the built-in set itself (only F - F_ideal is truncated to the tap
// count, as the built-in set already was).

#include "CapsuleArray.h"
#include "EncoderDesign.h"

#include <vector>

namespace acoustics
{
    /** The 64 filters of `type` for `unit`, index row + 8 x capsule, `taps` long each. */
    std::vector<std::vector<double>> designUnitFilterSet (const CapsuleArray& unit, FilterType type,
                                                          int sampleRateHz, int taps);
}
