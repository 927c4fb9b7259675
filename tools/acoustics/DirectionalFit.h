#pragma once

// Fits a unit's capsules to what they recorded from sources at known directions.
//
// For a source at d_j, each capsule's transfer from the array's sum at frequency f is
//   M_k(f, d_j) = H_k(f, d_j) / sum_l H_l(f, d_j)      (H_k as in CapsuleArray)
// which depends neither on the source's spectrum nor on its distance. Per capsule the
// unknowns are the log gain, the pattern coefficient a, the axis tilt towards the two
// perpendiculars of the designed axis, and the radius: 40 in all, found by
// Levenberg-Marquardt (Marquardt's diagonal scaling) on the complex residuals
// T_kj(f) - M_k(f, d_j), the Jacobian by forward differences. A common gain cannot be
// seen in a ratio, so one more residual holds the mean log gain at zero: gains are
// relative to the array. Then each capsule's magnitude response is fitted as well, as
// factors at octave centres from 250 Hz (their mean held at zero, the gain being the
// level, and in each band their mean over the capsules, which a ratio cannot see),
// kept only if it explains more than chance would: an F test of the misfit it
// removes. Standard errors come from s^2 (J^T J)^-1 at the solution.

#include "CapsuleArray.h"
#include "CapsuleResponses.h"

#include <string>
#include <vector>

namespace acoustics
{
    /** What the capsules recorded from one source direction: transfersFromSum at the
        fit's frequencies. */
    struct DirectionalMeasurement
    {
        Direction source;
        std::vector<CapsuleValues> transfers;
    };

    /** One standard error per fitted capsule parameter. */
    struct CapsuleUncertainty
    {
        double gainDb, omniShare, pointingDegrees, radiusMetres;
    };

    struct DirectionalFitResult
    {
        std::string problem;          ///< why there is no fit ("did not converge ..."); empty on success
        CapsuleArray unit;            ///< the fitted capsules
        std::array<CapsuleUncertainty, ArrayModel::numCapsules> uncertainty {};
    };

    /** Fits the unit to `measurements`, all taken at `frequenciesHz`. */
    DirectionalFitResult fitDirectional (const std::vector<DirectionalMeasurement>& measurements,
                                         const std::vector<double>& frequenciesHz);
}
