// A unit recorded in a diffuse field gets its capsules' gains corrected.
#include "CalibrationRecordings.h"
#include "EncoderAccuracy.h"
#include "ImperfectUnits.h"
#include "UnitFilterDesign.h"

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // With the capsules' own noise 30 dB down, as a quiet room gives.
    TEST (DiffuseCalibration, corrects_a_known_gain_spread_to_the_ideal_arrays_accuracy)
    {
        // The unit strays from the ideal array only as far as CapsuleSpread::gainsOnly lets it,
        // and seed 3101 picks which such unit is drawn.
        const auto unit = drawUnit (CapsuleSpread::gainsOnly(), 3101);
        // The recording runs for just shortestDiffuseSeconds with noise 30 dB down, so the gain
        // tolerances below have to hold at that length.
        const auto calibration = calibrateDiffuse (simulateDiffuseField (unit, 48000.0, shortestDiffuseSeconds, 30.0, 4), 48000.0);
        // ASSERT rather than EXPECT: if the recording is refused, the test ends before it reads
        // the fitted unit and its uncertainties.
        ASSERT_EQ (calibration.problem, "");

        for (size_t k = 0; k < unit.capsules.size(); ++k)
        {
            EXPECT_NEAR (calibration.unit.gainDbAgainstArray ((int) k), unit.gainDbAgainstArray ((int) k), 0.1) << "capsule " << k;
            EXPECT_LT (calibration.uncertainty[k].gainDb, 0.1) << "capsule " << k;
        }

        // The reference is the ideal set measured with no unit passed in, while the calibrated set
        // is measured on the drawn unit.
        const auto ideal = measureEncoder (EncoderDesign::designFilterSet (FilterType::type1, 48000, 1024), 48000);
        const auto calibrated = measureEncoder (designUnitFilterSet (calibration.unit, FilterType::type1, 48000, 1024), 48000, unit);
        for (size_t b = 0; b < ideal.bands.size(); ++b)
        {
            // In each band from 390 Hz up, correlation[2] may sit at most 0.05 below the
            // reference; bands under 390 Hz are not compared.
            if (ideal.bands[b].frequencyHz >= 390.0)
            {
                EXPECT_GE (calibrated.bands[b].correlation[2], ideal.bands[b].correlation[2] - 0.05) << ideal.bands[b].frequencyHz << " Hz";
            }
        }
    }

    // Correcting a perfect unit's measurement noise would cost second order below 300 Hz.
    TEST (DiffuseCalibration, leaves_a_perfect_unit_as_designed)
    {
        const auto calibration = calibrateDiffuse (simulateDiffuseField (CapsuleArray::ideal(), 48000.0, shortestDiffuseSeconds, 30.0, 6), 48000.0);
        ASSERT_EQ (calibration.problem, "");
        // A note is still required, even though every capsule keeps gain 1.0 and no magnitude
        // factors.
        EXPECT_NE (calibration.note, "");
        for (const auto& capsule : calibration.unit.capsules)
        {
            EXPECT_EQ (capsule.gain, 1.0);
            EXPECT_TRUE (capsule.magnitude.factors.empty());
        }
    }

    TEST (DiffuseCalibration, refuses_a_recording_too_short_to_average)
    {
        // No noise figure is given, and 1.0 s falls short of the 3.0 s the message asks for; the
        // whole message is compared, number formats included.
        const auto calibration = calibrateDiffuse (simulateDiffuseField (CapsuleArray::ideal(), 48000.0, 1.0, std::nullopt, 5), 48000.0);
        EXPECT_EQ (calibration.problem, "lasts 1.00 s; at least 3.0 s is needed");
    }
}
