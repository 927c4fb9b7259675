// Measures the calibration on many simulated units the fit has never seen and prints
// the published table (docs/calibration-accuracy.md): for each case the median and the
// worst unit of each figure, Type 1 at 48 kHz, scored on the unit's true capsules.
//
//   corvane_calibration_study [units per case] > docs/calibration-accuracy.md     (default 10)

#include "CalibrationRecordings.h"
#include "EncoderAccuracy.h"
#include "ImperfectUnits.h"
#include "UnitFilterDesign.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
    using namespace acoustics;

    // Every case is designed and scored at 48 kHz with 1024-tap filters, the same values
    // builtInSet and designUnitFilterSet receive, so every set is compared on equal terms.
    constexpr int rate = 48000, taps = 1024;
    // Takes last 1 s each and diffuse recordings 5 s, both above the shortest lengths the
    // calibration refuses below; the noisy cases pass 30 dB as the capsules' signal-to-noise
    // ratio.
    constexpr double takeSeconds = 1.0, diffuseSeconds = 5.0, noisySnrDb = 30.0;

    /** Figures of one set on one unit, against the built-in set on the ideal array. */
    struct UnitFigures
    {
        // summarise's headline figures for this unit's set, measured on the unit's own capsules.
        AccuracySummary summary;
        // Stays 0 when the unit beats the ideal array in every counted band, since the maximum
        // starts from 0.
        double secondOrderShortfallFrom400Hz;  ///< the ideal's c2 minus this, worst band from 400 Hz up
        double largestChangeFromBuiltIn;       ///< correlations of any order, any band
    };

    // Measured on first call and kept for the whole run, since every unit's shortfall and change
    // are differences from it.
    const EncoderAccuracy& idealAccuracy()
    {
        static const auto accuracy = measureEncoder (EncoderDesign::designFilterSet (FilterType::type1, rate, taps), rate);
        return accuracy;
    }

    // Scores the filters on the unit's true capsules and compares band by band with the ideal.
    // ideal.bands is read with the same index b, so both measurements must list the same bands in
    // the same order; both use rate.
    UnitFigures figuresOf (const std::vector<std::vector<double>>& filters, const CapsuleArray& unit)
    {
        const auto accuracy = measureEncoder (filters, rate, unit);
        const auto& ideal = idealAccuracy();
        UnitFigures figures { summarise (accuracy), 0.0, 0.0 };
        for (size_t b = 0; b < accuracy.bands.size(); ++b)
        {
            // Only bands above 390 Hz and below 0.45 of the rate (21.6 kHz at 48 kHz) count. A
            // band where the unit's c2 beats the ideal's gives a negative difference and leaves
            // the figure unchanged.
            if (accuracy.bands[b].frequencyHz > 390.0 && accuracy.bands[b].frequencyHz < 0.45 * rate)
                figures.secondOrderShortfallFrom400Hz = std::max (figures.secondOrderShortfallFrom400Hz,
                                                                  ideal.bands[b].correlation[2] - accuracy.bands[b].correlation[2]);
            // Orders 0, 1 and 2 all count, as absolute differences, so a rise in correlation
            // raises this figure as much as a fall.
            for (int order = 0; order < 3; ++order)
                figures.largestChangeFromBuiltIn = std::max (figures.largestChangeFromBuiltIn,
                                                             std::abs (ideal.bands[b].correlation[order] - accuracy.bands[b].correlation[order]));
        }
        return figures;
    }

    // One row of the table: its label, how its units are drawn, and how each unit gets its filter
    // set.
    struct Case
    {
        const char* name;
        CapsuleSpread spread;
        /** The set the unit ends up with, from its seed; empty when calibration refused. */
        std::function<std::vector<std::vector<double>> (const CapsuleArray&, uint32_t)> setFor;
    };

    // Ignores unit and seed: the uncalibrated cases give every unit the same set.
    std::vector<std::vector<double>> builtInSet (const CapsuleArray&, uint32_t)
    {
        return EncoderDesign::designFilterSet (FilterType::type1, rate, taps);
    }

    // Prints the refusal reason to stderr and returns an empty set, which main treats as fatal.
    std::vector<std::vector<double>> designedFrom (const UnitCalibration& calibration)
    {
        if (! calibration.problem.empty())
        {
            std::fprintf (stderr, "calibration refused: %s\n", calibration.problem.c_str());
            return {};
        }
        return designUnitFilterSet (calibration.unit, FilterType::type1, rate, taps);
    }

    // The lambda copies snrDb, so each case keeps its own noise setting. The seed it receives is
    // also the one that drew the unit.
    std::function<std::vector<std::vector<double>> (const CapsuleArray&, uint32_t)> directional (std::optional<double> snrDb)
    {
        return [snrDb] (const CapsuleArray& unit, uint32_t seed)
        {
            return designedFrom (calibrateDirectional (simulateTurntable (unit, rate, takeSeconds, snrDb, seed), rate));
        };
    }

    // As directional, but calibrated from diffuseSeconds of diffuse field, which recovers only
    // gain and magnitude response.
    std::function<std::vector<std::vector<double>> (const CapsuleArray&, uint32_t)> diffuse (std::optional<double> snrDb)
    {
        return [snrDb] (const CapsuleArray& unit, uint32_t seed)
        {
            return designedFrom (calibrateDiffuse (simulateDiffuseField (unit, rate, diffuseSeconds, snrDb, seed), rate));
        };
    }

    // Sorts a copy. An odd count gives the middle value and an even count the mean of the two
    // middle ones: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives 2.5. The vector is never empty here,
    // since main requires at least one unit per case.
    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    // Formats a frequency for the table: 1250 gives "1.25 kHz", 400 gives "400 Hz", and an
    // infinity or NaN gives "never".
    std::string hertz (double f)
    {
        if (! std::isfinite (f))
            return "never";
        char text[32];
        std::snprintf (text, sizeof (text), f >= 1000.0 ? "%.2f kHz" : "%.0f Hz", f >= 1000.0 ? f / 1000.0 : f);
        return text;
    }
}

int main (int argc, char* argv[])
{
    // atoi yields 0 for text that is not a number, so such an argument reaches the usage message
    // below instead of running zero units.
    const auto unitsPerCase = argc > 1 ? std::atoi (argv[1]) : 10;
    if (unitsPerCase < 1)
    {
        std::fprintf (stderr, "usage: corvane_calibration_study [units per case]\n");
        return 2;
    }

    // Cases run in this order, each taking the next block of seeds, so adding or reordering cases
    // changes which units every later case draws.
    const Case cases[] = {
        { "all together, built-in set (no calibration)", CapsuleSpread::allTogether(), builtInSet },
        { "all together, directional", CapsuleSpread::allTogether(), directional (std::nullopt) },
        { "all together, directional, 30 dB SNR", CapsuleSpread::allTogether(), directional (noisySnrDb) },
        { "gains ±1 dB, built-in set (no calibration)", CapsuleSpread::gainsOnly(), builtInSet },
        { "gains ±1 dB, diffuse", CapsuleSpread::gainsOnly(), diffuse (std::nullopt) },
        { "gains ±1 dB, diffuse, 30 dB SNR", CapsuleSpread::gainsOnly(), diffuse (noisySnrDb) },
        { "all together, diffuse", CapsuleSpread::allTogether(), diffuse (std::nullopt) },
        { "perfect unit, directional", CapsuleSpread {}, directional (std::nullopt) },
        { "perfect unit, directional, 30 dB SNR", CapsuleSpread {}, directional (noisySnrDb) },
        { "perfect unit, diffuse, 30 dB SNR", CapsuleSpread {}, diffuse (noisySnrDb) },
    };

    // The ideal array's own figures, printed as the reference line above the table.
    const auto ideal = summarise (idealAccuracy());
    std::printf ("# Accuracy of calibrated units\n\n"
                 "Produced by `corvane_calibration_study %d` (tools/acoustics): %d simulated units per case, each drawn at random "
                 "and never seen by the fit, recorded as a calibration would record them, calibrated with the same code as "
                 "`corvane-calibrate`, given their own Type 1 set at 48 kHz and scored on their true capsules (480 plane-wave "
                 "directions, third-octave bands, as `corvane_measure_filters` scores the built-in sets). Each cell is the "
                 "median / the worst unit.\n\n",
                 unitsPerCase, unitsPerCase);
    std::printf ("- Units: *all together* draws every capsule's gain within ±1 dB, pattern a = 0.5 ± 0.05, pointing within 1° "
                 "and radius 15 ± 0.5 mm, uniformly; *gains ±1 dB* the gain alone; a *perfect unit* is the design.\n"
                 "- Directional: white noise from 24 directions (every 45° of azimuth at −40°, 0° and +40°), %.0f s each. "
                 "Diffuse: %.0f s of independent white noise from 64 directions at once. *30 dB SNR*: each capsule adds its own "
                 "white noise 30 dB below the recording's level.\n"
                 "- Columns: the lowest band from which order 2 correlates at 0.9 or better up to 4 kHz; order 2's correlation "
                 "at 400 Hz and 1 kHz; the worst first-order direction error up to 3.2 kHz; how far order 2's correlation falls "
                 "below the ideal array's in the worst band from 400 Hz up; and the largest change of any order's correlation "
                 "in any band from the ideal array's with the built-in set (for a perfect unit: what calibrating changed).\n\n",
                 takeSeconds, diffuseSeconds);
    std::printf ("For reference, the ideal array with the built-in Type 1 set: order 2 ≥ 0.9 from %s, %.3f at 400 Hz, %.3f at "
                 "1 kHz, direction error %.1f°.\n\n",
                 hertz (ideal.secondOrderFromHz).c_str(), ideal.secondOrderAt400Hz, ideal.secondOrderAt1kHz, ideal.worstDirectionErrorDegrees);
    std::printf ("| Case | Order 2 ≥ 0.9 from | c2 at 400 Hz | c2 at 1 kHz | Direction error to 3.2 kHz (°) | c2 below the ideal array's, 400 Hz up | Largest change from the ideal array's |\n");
    std::printf ("|---|---:|---:|---:|---:|---:|---:|\n");

    // Incremented once per unit across all cases: with 10 units per case, the first case uses
    // 90001 to 90010, the second 90011 to 90020, and so on, so no two cases share a unit.
    uint32_t seed = 90001; // no test draws these units
    for (const auto& c : cases)
    {
        std::vector<UnitFigures> units;
        for (int i = 0; i < unitsPerCase; ++i, ++seed)
        {
            const auto unit = drawUnit (c.spread, seed);
            // The same seed drives the simulated recordings, so each unit's whole result is
            // reproducible from its seed.
            const auto set = c.setFor (unit, seed);
            // A refused calibration ends the run with status 1, and the rows already printed stay
            // on stdout.
            if (set.empty())
                return 1;
            units.push_back (figuresOf (set, unit));
        }

        // Gathers one figure from every unit, in draw order, for the median and worst unit below.
        const auto column = [&] (auto figure) { std::vector<double> v; for (const auto& u : units) v.push_back (figure (u)); return v; };
        const auto from = column ([] (const UnitFigures& u) { return u.summary.secondOrderFromHz; });
        const auto at400 = column ([] (const UnitFigures& u) { return u.summary.secondOrderAt400Hz; });
        const auto at1k = column ([] (const UnitFigures& u) { return u.summary.secondOrderAt1kHz; });
        const auto direction = column ([] (const UnitFigures& u) { return u.summary.worstDirectionErrorDegrees; });
        const auto shortfall = column ([] (const UnitFigures& u) { return u.secondOrderShortfallFrom400Hz; });
        const auto change = column ([] (const UnitFigures& u) { return u.largestChangeFromBuiltIn; });

        // Each cell is median / worst. The worst is the largest value for frequencies, direction
        // errors, shortfall and change, and the smallest for the correlations at 400 Hz and 1 kHz,
        // where higher is better.
        std::printf ("| %s | %s / %s | %.3f / %.3f | %.3f / %.3f | %.1f / %.1f | %.3f / %.3f | %.3f / %.3f |\n", c.name,
                     hertz (median (from)).c_str(), hertz (*std::max_element (from.begin(), from.end())).c_str(),
                     median (at400), *std::min_element (at400.begin(), at400.end()),
                     median (at1k), *std::min_element (at1k.begin(), at1k.end()),
                     median (direction), *std::max_element (direction.begin(), direction.end()),
                     median (shortfall), *std::max_element (shortfall.begin(), shortfall.end()),
                     median (change), *std::max_element (change.begin(), change.end()));
        // Flushing after each case gets finished rows into a redirected file before later cases
        // are computed.
        std::fflush (stdout);
    }
    return 0;
}
