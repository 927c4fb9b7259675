#include "Calibration.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace acoustics
{
    namespace
    {
        constexpr int numCapsules = ArrayModel::numCapsules;

        // The directional fit's band: low enough for the patterns, high enough that the
        // capsules' places show in the phases, below spatial aliasing's nulls.
        constexpr double lowestFitHz = 150.0, highestFitHz = 6000.0;
        constexpr int numFitFrequencies = 40;

        // Within a hair of full scale counts as clipped: converters stop a step short.
        constexpr double clipLevel = 0.999;
        constexpr double silenceRms = 1e-4; // -80 dBFS

        // The diffuse gain is the mean over the bands where the field is most diffuse;
        // below the lowest band a room's few modes are not diffuse, so the response is held.
        constexpr double lowestGainHz = 200.0, highestGainHz = 4000.0, lowestResponseHz = 250.0;

        std::string formatted (double value, int decimals)
        {
            std::ostringstream text;
            text.setf (std::ios::fixed);
            text.precision (decimals);
            text << value;
            return text.str();
        }
    }

    std::string problemWithRecording (const CapsuleSignals& capsules, double sampleRateHz, double shortestSeconds)
    {
        if (capsules.size() != (size_t) numCapsules)
            return "has " + std::to_string (capsules.size()) + " channels; the microphone records 8";

        const auto seconds = (double) capsules.front().size() / sampleRateHz;
        if (seconds < shortestSeconds)
            return "lasts " + formatted (seconds, 2) + " s; at least " + formatted (shortestSeconds, 1) + " s is needed";

        double energy = 0.0;
        for (size_t k = 0; k < capsules.size(); ++k)
        {
            const auto clipped = std::count_if (capsules[k].begin(), capsules[k].end(), [] (double x) { return std::abs (x) >= clipLevel; });
            if (clipped > 0)
                return "is clipped (" + std::to_string (clipped) + " samples at full scale on capsule " + std::to_string (k + 1)
                     + "): record again with less gain";
            for (const auto x : capsules[k])
                energy += x * x;
        }

        if (std::sqrt (energy / (double) (numCapsules * capsules.front().size())) < silenceRms)
            return "holds no sound (below -80 dBFS): was the source playing?";
        return {};
    }

    UnitCalibration calibrateDirectional (const std::vector<SourceRecording>& recordings, double sampleRateHz)
    {
        UnitCalibration result;
        if ((int) recordings.size() < fewestDirections)
        {
            result.problem = "the takes have " + std::to_string (recordings.size()) + " source directions; at least "
                           + std::to_string (fewestDirections) + " are needed, above, below and all around the microphone";
            return result;
        }

        const auto frequencies = logSpacedFrequencies (lowestFitHz, std::min (highestFitHz, 0.4 * sampleRateHz), numFitFrequencies);
        std::vector<DirectionalMeasurement> measurements;
        for (const auto& recording : recordings)
        {
            if (const auto problem = problemWithRecording (recording.capsules, sampleRateHz, shortestDirectionalSeconds); ! problem.empty())
            {
                result.problem = recording.name + " " + problem;
                return result;
            }
            measurements.push_back ({ recording.source, transfersFromSum (recording.capsules, sampleRateHz, frequencies) });
        }

        const auto fit = fitDirectional (measurements, frequencies);
        result.problem = fit.problem;
        result.unit = fit.unit;
        result.uncertainty = fit.uncertainty;
        return result;
    }

    UnitCalibration calibrateDiffuse (const CapsuleSignals& capsules, double sampleRateHz)
    {
        UnitCalibration result;
        if (const auto problem = problemWithRecording (capsules, sampleRateHz, shortestDiffuseSeconds); ! problem.empty())
        {
            result.problem = problem;
            return result;
        }

        // Octave bands: a capsule's response is smooth, and the second order, which
        // small level errors spoil first, needs every estimate as steady as it can be.
        std::vector<double> bands;
        for (auto f = lowestResponseHz; f < 0.4 * sampleRateHz; f *= 2.0)
            bands.push_back (f);
        const auto powers = bandPowers (capsules, sampleRateHz, bands, 1.0);

        result.unit = CapsuleArray::ideal();
        for (int k = 0; k < numCapsules; ++k)
        {
            // Level against the array's geometric mean, in natural-log amplitude.
            std::vector<double> logLevels;
            for (const auto& power : powers)
            {
                double logMean = 0.0;
                for (const auto p : power)
                    logMean += std::log (std::max (p, 1e-300)) / numCapsules;
                logLevels.push_back (0.5 * (std::log (std::max (power[(size_t) k], 1e-300)) - logMean));
            }

            double sum = 0.0, sumOfSquares = 0.0;
            int count = 0;
            for (size_t b = 0; b < bands.size(); ++b)
                if (bands[b] >= lowestGainHz && bands[b] <= highestGainHz)
                {
                    sum += logLevels[b];
                    sumOfSquares += logLevels[b] * logLevels[b];
                    ++count;
                }

            const auto logGain = sum / count;
            auto& capsule = result.unit.capsules[(size_t) k];
            capsule.gain = std::exp (logGain);
            capsule.magnitude.frequenciesHz = bands;
            for (const auto level : logLevels)
                capsule.magnitude.factors.push_back (std::exp (level - logGain));

            // The bands scatter about the gain; their spread over sqrt (count) is its error.
            const auto spread = std::sqrt (std::max (0.0, sumOfSquares / count - logGain * logGain));
            result.uncertainty[(size_t) k] = { 20.0 / std::log (10.0) * spread / std::sqrt ((double) count), 0.0, 0.0, 0.0 };
        }
        return result;
    }
}
