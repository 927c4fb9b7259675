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
        constexpr int numBlocks = 16;

        // Gains that scatter about equal no more than their errors say chance would (the
        // sum over capsules of (gain / error)^2 below this) are not corrected: a perfect
        // unit keeps its built-in set, where correcting noise would cost second order at
        // low frequencies, which a few hundredths of a decibel already spoil.
        constexpr double largestChanceSpread = 40.0;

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

        // The recording in equal blocks: their scatter is the estimate's own error.
        const auto blockLength = capsules.front().size() / numBlocks;
        std::array<std::vector<double>, numCapsules> levels, blockGains;
        for (auto& capsuleLevels : levels)
            capsuleLevels.assign (bands.size(), 0.0);

        for (size_t block = 0; block < (size_t) numBlocks; ++block)
        {
            CapsuleSignals part;
            for (const auto& capsule : capsules)
                part.emplace_back (capsule.begin() + (std::ptrdiff_t) (block * blockLength),
                                   capsule.begin() + (std::ptrdiff_t) ((block + 1) * blockLength));

            const auto powers = bandPowers (part, sampleRateHz, bands, 1.0);
            for (size_t b = 0; b < bands.size(); ++b)
            {
                double logMean = 0.0;
                for (const auto p : powers[b])
                    logMean += std::log (std::max (p, 1e-300)) / numCapsules;

                for (size_t k = 0; k < (size_t) numCapsules; ++k)
                {
                    // Level against the array's geometric mean, in natural-log amplitude.
                    const auto level = 0.5 * (std::log (std::max (powers[b][k], 1e-300)) - logMean);
                    levels[k][b] += level / numBlocks;
                    if (b == 0)
                        blockGains[k].push_back (0.0);
                    if (bands[b] >= lowestGainHz && bands[b] <= highestGainHz)
                        blockGains[k].back() += level;
                }
            }
        }

        const auto numGainBands = (double) std::count_if (bands.begin(), bands.end(), [] (double f) { return f >= lowestGainHz && f <= highestGainHz; });
        double spreadAgainstError = 0.0;
        result.unit = CapsuleArray::ideal();
        for (size_t k = 0; k < (size_t) numCapsules; ++k)
        {
            double sum = 0.0, sumOfSquares = 0.0;
            for (auto& g : blockGains[k])
            {
                g /= numGainBands;
                sum += g;
                sumOfSquares += g * g;
            }
            const auto logGain = sum / numBlocks;
            const auto error = std::sqrt (std::max (0.0, (sumOfSquares - numBlocks * logGain * logGain) / (numBlocks - 1)) / numBlocks);
            result.uncertainty[k] = { 20.0 / std::log (10.0) * error, 0.0, 0.0, 0.0 };
            spreadAgainstError += std::pow (logGain / std::max (error, 1e-12), 2);

            auto& capsule = result.unit.capsules[k];
            capsule.gain = std::exp (logGain);
            capsule.magnitude.frequenciesHz = bands;
            for (const auto level : levels[k])
                capsule.magnitude.factors.push_back (std::exp (level - logGain));
        }

        if (spreadAgainstError < largestChanceSpread)
        {
            result.unit = CapsuleArray::ideal();
            result.note = "the capsules' gains differ by no more than the measurement's own scatter: the unit is taken as designed";
        }
        return result;
    }
}
