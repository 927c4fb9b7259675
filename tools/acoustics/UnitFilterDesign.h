#pragma once

// Compensation filters for one microphone as built. The built-in sets assume identical
// capsules; a unit whose capsules differ in gain, pattern, pointing or place needs its
// own. At each frequency the 8 x 8 filter matrix F is the least-squares answer to
//   F H_unit(f, d_q) = F_ideal(f) H_ideal(f, d_q)   over a dense set of directions d_q,
// one output row at a time:  F = T H^H (H H^H + l I)^-1,  T = F_ideal H_ideal,
// so the unit delivers what the built-in set of the same type delivers on the ideal
// array: the same limits, the same latency, and for an ideal unit the built-in set
// itself. l is small, relative to the array's own energy: it only keeps the system
// solvable at DC, where second order is not recorded at all.

#include "CapsuleArray.h"
#include "EncoderDesign.h"

#include <vector>

namespace acoustics
{
    /** The 64 filters of `type` for `unit`, index row + 8 x capsule, `taps` long each. */
    std::vector<std::vector<double>> designUnitFilterSet (const CapsuleArray& unit, FilterType type,
                                                          int sampleRateHz, int taps);
}
