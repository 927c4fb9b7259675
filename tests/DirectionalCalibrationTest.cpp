// A unit measured on a turntable is fitted, and the set designed for the fit makes it
// encode as well as the ideal array does.
#include "CalibrationRecordings.h"
#include "EncoderAccuracy.h"
#include "ImperfectUnits.h"
#include "UnitFilterDesign.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
    using namespace acoustics;

    // Every test here uses these values; the 0.30 s in the bad-takes case is half of takeSeconds.
    constexpr double rate = 48000.0, takeSeconds = 0.6;

    TEST (DirectionalCalibration, recovers_each_capsule_of_a_known_unit_within_its_stated_error)
    {
        // Both noise passes use this same unit, so the noise is the only thing that changes
        // between them.
        const auto truth = drawUnit (CapsuleSpread::allTogether(), 2101);

        // An empty optional runs the turntable with no noise, and 30.0 adds noise at 30 dB SNR;
        // the same tolerances apply to both runs.
        for (const auto snr : { std::optional<double>(), std::optional<double> (30.0) })
        {
            SCOPED_TRACE (snr ? "30 dB SNR" : "no noise");
            const auto calibration = calibrateDirectional (simulateTurntable (truth, rate, takeSeconds, snr, 5), rate);
            ASSERT_EQ (calibration.problem, "");

            for (size_t k = 0; k < truth.capsules.size(); ++k)
            {
                SCOPED_TRACE (testing::Message() << "capsule " << k);
                const auto& fitted = calibration.unit.capsules[k];
                const auto& real = truth.capsules[k];
                const auto& error = calibration.uncertainty[k];

                // Within 0.05 dB, 0.005, 0.2 deg and 0.05 mm, and within four standard errors
                // or a tenth of that, whichever is more: the errors it states are honest.
                const auto within = [] (double difference, double tolerance, double standardError)
                {
                    // The error allowed is four standard errors, never less than a tenth of the
                    // tolerance and never more than the tolerance. For a 0.05 dB tolerance, a
                    // stated 0.01 dB allows 0.04, a stated 0.001 dB allows 0.005, and a stated 0.1
                    // dB allows only 0.05.
                    return std::abs (difference) <= std::min (tolerance, std::max (4.0 * standardError, 0.1 * tolerance));
                };
                EXPECT_TRUE (within (calibration.unit.gainDbAgainstArray ((int) k) - truth.gainDbAgainstArray ((int) k), 0.05, error.gainDb));
                EXPECT_TRUE (within (fitted.omniShare - real.omniShare, 0.005, error.omniShare));
                // This is the angle between the fitted and real axes in degrees; the dot product
                // is clamped at 1 because rounding can push it just above 1, and there acos
                // returns NaN.
                EXPECT_TRUE (within (std::acos (std::min (1.0, fitted.axis.dot (real.axis))) / degree, 0.2, error.pointingDegrees));
                EXPECT_TRUE (within (fitted.radiusMetres - real.radiusMetres, 0.05e-3, error.radiusMetres));
                EXPECT_TRUE (fitted.magnitude.factors.empty()) << "a flat response is no more than chance";
            }
        }
    }

    // Two capsules tilt their responses (by up to half a decibel, in shapes the fit's
    // octave points can follow); what a ratio can see of that is recovered: each response
    // less its mean over the bands and the capsules' mean in each band.
    TEST (DirectionalCalibration, recovers_the_capsules_magnitude_responses)
    {
        auto truth = drawUnit (CapsuleSpread::allTogether(), 2151);
        // Each response lists frequencies, then factors: 0.97 to 1.06 is about -0.26 to +0.51 dB,
        // and 1.03 to 0.96 is about +0.26 to -0.35 dB.
        truth.capsules[2].magnitude = { { 250.0, 1000.0, 4000.0 }, { 0.97, 1.0, 1.06 } };
        truth.capsules[5].magnitude = { { 250.0, 4000.0 }, { 1.03, 0.96 } };

        const auto calibration = calibrateDirectional (simulateTurntable (truth, rate, takeSeconds, 30.0, 6), rate);
        ASSERT_EQ (calibration.problem, "");

        // Both units are compared at capsule 0's fitted frequencies, and at() evaluates the true
        // responses at those same points.
        const auto& bands = calibration.unit.capsules[0].magnitude.frequenciesHz;
        ASSERT_FALSE (bands.empty());
        const auto centred = [&bands] (const CapsuleArray& unit)
        {
            // Each response goes to dB. Taking away each capsule's own mean over the bands removes
            // a constant offset, and taking away each band's mean over the capsules removes any
            // shape the capsules share; a capsule with all factors at 1 reads 0 dB before this
            // centring.
            std::vector<std::vector<double>> db (unit.capsules.size(), std::vector<double> (bands.size()));
            for (size_t k = 0; k < db.size(); ++k)
                for (size_t b = 0; b < bands.size(); ++b)
                    db[k][b] = 20.0 * std::log10 (unit.capsules[k].magnitude.at (bands[b]));
            for (auto& capsule : db)
            {
                const auto mean = std::accumulate (capsule.begin(), capsule.end(), 0.0) / (double) capsule.size();
                for (auto& v : capsule)
                    v -= mean;
            }
            for (size_t b = 0; b < bands.size(); ++b)
            {
                double mean = 0.0;
                for (const auto& capsule : db)
                    mean += capsule[b] / (double) db.size();
                for (auto& capsule : db)
                    capsule[b] -= mean;
            }
            return db;
        };

        // Every band of every capsule must agree to within 0.05 dB, including the capsules given
        // no tilt.
        const auto fitted = centred (calibration.unit), real = centred (truth);
        for (size_t k = 0; k < fitted.size(); ++k)
            for (size_t b = 0; b < bands.size(); ++b)
                EXPECT_NEAR (fitted[k][b], real[k][b], 0.05) << "capsule " << k << " at " << bands[b] << " Hz";
    }

    TEST (DirectionalCalibration, the_fitted_units_set_encodes_a_fresh_unit_as_the_ideal_array_does)
    {
        // Each seed sets both the drawn unit and the turntable noise, so the design is tried on
        // two different units.
        for (const auto seed : { 2201u, 2202u })
        {
            SCOPED_TRACE (testing::Message() << "unit " << seed);
            const auto unit = drawUnit (CapsuleSpread::allTogether(), seed);
            const auto calibration = calibrateDirectional (simulateTurntable (unit, rate, takeSeconds, 30.0, seed), rate);
            ASSERT_EQ (calibration.problem, "");

            // Before is the ideal array's set encoding the imperfect unit; after is the set
            // designed for the fit, encoding the same unit.
            const auto before = summarise (measureEncoder (EncoderDesign::designFilterSet (FilterType::type1, 48000, 1024), 48000, unit));
            const auto after = summarise (measureEncoder (designUnitFilterSet (calibration.unit, FilterType::type1, 48000, 1024), 48000, unit));

            // This guards the premise: if the ideal set already kept secondOrderFromHz at or below
            // 1 kHz, the limits that follow would prove little.
            EXPECT_GT (before.secondOrderFromHz, 1000.0) << "a unit this imperfect loses second order below 1 kHz";
            EXPECT_LE (after.secondOrderFromHz, 400.0);
            EXPECT_GE (after.secondOrderAt1kHz, 0.95);
            EXPECT_LE (after.worstDirectionErrorDegrees, 3.5);
        }
    }

    // A case pairs the text the problem must contain with a function that spoils a copy of the
    // good takes; the captureless lambdas below convert to this function pointer.
    struct BadTakes
    {
        const char* expectedProblem;
        void (*spoil) (std::vector<SourceRecording>&);
    };

    TEST (DirectionalCalibration, refuses_takes_it_cannot_trust_and_says_why)
    {
        // The good takes have no noise, so each case can fail only because of its own spoiling.
        const auto good = simulateTurntable (drawUnit (CapsuleSpread::allTogether(), 2301), rate, takeSeconds, std::nullopt, 9);

        // The messages tie take indices to directions: take 10 is azimuth 90, elevation 0; take 0
        // is azimuth 0, elevation -40; take 17 is azimuth 45, elevation 40. Halving take 17 leaves
        // 0.30 s, and dropping its last capsule leaves 7 channels. Takes 8 to 15 are eight
        // directions, enough by count, but all on the horizon.
        const BadTakes cases[] = {
            { "the takes have 6 source directions; at least 8", [] (auto& takes) { takes.resize (6); } },
            { "azimuth 90, elevation 0 holds no sound", [] (auto& takes)
              { for (auto& capsule : takes[10].capsules) std::fill (capsule.begin(), capsule.end(), 0.0); } },
            { "azimuth 0, elevation -40 is clipped", [] (auto& takes) { takes[0].capsules[3][100] = 1.0; } },
            { "azimuth 45, elevation 40 lasts 0.30 s", [] (auto& takes)
              { for (auto& capsule : takes[17].capsules) capsule.resize (capsule.size() / 2); } },
            { "azimuth 45, elevation 40 has 7 channels", [] (auto& takes) { takes[17].capsules.pop_back(); } },
            { "do not fit the microphone", [] (auto& takes) // a take labelled with the wrong direction
              { std::swap (takes[3].capsules, takes[12].capsules); } },
            { "do not pin down", [] (auto& takes) // the horizon only: the tilt up or down is unseen
              { takes = std::vector<SourceRecording> (takes.begin() + 8, takes.begin() + 16); } },
        };

        for (const auto& bad : cases)
        {
            // Each case spoils its own copy, so no case builds on an earlier one.
            auto takes = good;
            bad.spoil (takes);
            const auto calibration = calibrateDirectional (takes, rate);
            // Using find instead of equality lets the problem carry more text than the expected
            // part.
            EXPECT_NE (calibration.problem.find (bad.expectedProblem), std::string::npos)
                << "expected \"" << bad.expectedProblem << "\", got \"" << calibration.problem << "\"";
        }
    }
}
