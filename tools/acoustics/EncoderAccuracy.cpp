/*
 * Scores a compensation filter set by simulating it on the array model. For each third-octave
 * centre below 0.45 of the sample rate, encodeGrid evaluates every filter's frequency response and
 * combines it with the unit's capsule responses for a grid of plane-wave directions. score then
 * compares those encoded channels with the ideal spherical harmonics. measureEncoder first
 * searches for the common delay that maximises the summed first-order correlation below
 * first-order aliasing, then scores every band at that delay. summarise reduces the per-band
 * figures to the few numbers in AccuracySummary.
 */
#include "EncoderAccuracy.h"
#include "EncoderDesign.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace acoustics
{
    namespace
    {
        // Number of fibonacciSphere directions on which every band is scored; the mean and maximum
        // direction errors are taken over these.
        constexpr int numGridDirections = 480;

        std::vector<double> thirdOctaveCentres()
        {
            std::vector<double> centres;
            // Each step of i is a third of an octave: i = -13 gives about 49.6 Hz and i = 13 about
            // 20159 Hz, 27 centres in all.
            for (int i = -13; i <= 13; ++i) // 50 Hz to 20 kHz around 1 kHz
                centres.push_back (1000.0 * std::pow (2.0, i / 3.0));
            return centres;
        }

        /** The encoded channels (rows) for each grid direction at one frequency. */
        std::vector<std::array<Complex, EncoderDesign::numRows>> encodeGrid (const std::vector<std::vector<double>>& filters,
                                                                              const std::vector<Direction>& grid,
                                                                              double frequencyHz, int sampleRateHz,
                                                                              const CapsuleArray& unit)
        {
            std::array<std::array<Complex, ArrayModel::numCapsules>, EncoderDesign::numRows> response {};
            // Normalised angular frequency in radians per sample, so each filter's response below
            // is the sum of taps[t] e^(-j omega t), its DTFT at this frequency.
            const auto omega = 2.0 * pi * frequencyHz / sampleRateHz;

            for (int k = 0; k < ArrayModel::numCapsules; ++k)
                for (int row = 0; row < EncoderDesign::numRows; ++row)
                {
                    // Filters are indexed row + numRows x capsule, the layout designFilterSet
                    // produces.
                    const auto& taps = filters[(size_t) (row + EncoderDesign::numRows * k)];
                    Complex sum;
                    for (size_t t = 0; t < taps.size(); ++t)
                        sum += taps[t] * std::polar (1.0, -omega * (double) t);
                    response[(size_t) row][(size_t) k] = sum;
                }

            std::vector<std::array<Complex, EncoderDesign::numRows>> encoded (grid.size());
            for (size_t q = 0; q < grid.size(); ++q)
            {
                std::array<Complex, ArrayModel::numCapsules> capsules;
                for (int k = 0; k < ArrayModel::numCapsules; ++k)
                    capsules[(size_t) k] = unit.response (k, grid[q], frequencyHz);

                // Each row's output is the sum over capsules of that capsule's filter response
                // times the capsule's own response to the plane wave from grid[q]; encoded starts
                // value-initialised to zero.
                for (size_t row = 0; row < (size_t) EncoderDesign::numRows; ++row)
                    for (size_t k = 0; k < capsules.size(); ++k)
                        encoded[q][row] += response[row][k] * capsules[k];
            }
            return encoded;
        }

        BandAccuracy score (const std::vector<std::array<Complex, EncoderDesign::numRows>>& encoded,
                            const std::vector<Direction>& grid, double frequencyHz, double delaySeconds)
        {
            BandAccuracy band {};
            band.frequencyHz = frequencyHz;
            // Multiplying by e^(+j 2 pi f delay) removes a pure delay of delaySeconds, so a
            // correctly timed filter set gives channels in phase with the real-valued harmonics.
            const auto undoDelay = std::polar (1.0, 2.0 * pi * frequencyHz * delaySeconds);

            double cross[EncoderDesign::numRows] {}, encodedEnergy[EncoderDesign::numRows] {}, idealEnergy[EncoderDesign::numRows] {};
            double errorSum = 0.0, errorMax = 0.0;

            for (size_t q = 0; q < grid.size(); ++q)
            {
                const auto ideal = sphericalHarmonics (grid[q]);
                std::array<Complex, EncoderDesign::numRows> y;
                for (size_t row = 0; row < y.size(); ++row)
                {
                    y[row] = encoded[q][row] * undoDelay;
                    const auto target = ideal[(size_t) EncoderDesign::acnOfRow ((int) row)];
                    // Only the real part is correlated, so any quadrature residue left after
                    // removing the delay counts against the correlation.
                    cross[row] += (y[row] * target).real();
                    encodedEnergy[row] += std::norm (y[row]);
                    idealEnergy[row] += target * target;
                }

                // Intensity: Re (W* X), Re (W* Y), Re (W* Z); rows 3, 1, 2 are X, Y, Z.
                const auto wConj = std::conj (y[0]);
                const Direction intensity { (wConj * y[3]).real(), (wConj * y[1]).real(), (wConj * y[2]).real() };
                const auto length = std::sqrt (intensity.dot (intensity));
                // A zero intensity vector has no direction and is scored as cosine -1, an error of
                // 180 degrees, the worst possible.
                const auto cosine = length > 0.0 ? std::clamp (intensity.dot (grid[q]) / length, -1.0, 1.0) : -1.0;
                const auto error = std::acos (cosine) / degree;
                errorSum += error;
                errorMax = std::max (errorMax, error);
            }

            for (int order = 0; order < 3; ++order)
            {
                double correlationSum = 0.0, encodedSum = 0.0, idealSum = 0.0;
                int components = 0;
                for (int row = 0; row < EncoderDesign::numRows; ++row)
                {
                    if (orderOfChannel (EncoderDesign::acnOfRow (row)) != order)
                        continue;
                    // Normalised cross-correlation per component, averaged over the components of
                    // this order, so each component weighs the same whatever its energy.
                    correlationSum += cross[row] / std::sqrt (encodedEnergy[row] * idealEnergy[row]);
                    encodedSum += encodedEnergy[row];
                    idealSum += idealEnergy[row];
                    ++components;
                }
                band.correlation[order] = correlationSum / components;
                // Energies are summed across the order before the ratio, giving a diffuse power
                // ratio in dB: 3 means the order carries about twice the ideal energy.
                band.levelDifferenceDb[order] = 10.0 * std::log10 (encodedSum / idealSum);
            }

            band.meanDirectionErrorDegrees = errorSum / (double) grid.size();
            band.maxDirectionErrorDegrees = errorMax;
            return band;
        }
    }

    EncoderAccuracy measureEncoder (const std::vector<std::vector<double>>& filters, int sampleRateHz,
                                    const CapsuleArray& unit)
    {
        const auto grid = fibonacciSphere (numGridDirections);

        std::vector<std::vector<std::array<Complex, EncoderDesign::numRows>>> encoded;
        std::vector<double> frequencies;
        for (const auto f : thirdOctaveCentres())
            if (f < 0.45 * sampleRateHz)
            {
                frequencies.push_back (f);
                encoded.push_back (encodeGrid (filters, grid, f, sampleRateHz, unit));
            }

        // The common delay that best aligns the first order below spatial aliasing.
        auto bestDelay = 0.0, bestScore = -1e9;
        // Exhaustive search from 0 to 1 ms in 1 microsecond steps, about a thousand candidates,
        // each rescoring every band below the first-order aliasing frequency; the strict
        // comparison keeps the earliest delay on a tie.
        for (double delay = 0.0; delay <= 1e-3; delay += 1e-6)
        {
            double total = 0.0;
            for (size_t i = 0; i < frequencies.size(); ++i)
                if (frequencies[i] < ArrayModel::aliasingFrequencyHz (1))
                    total += score (encoded[i], grid, frequencies[i], delay).correlation[1];
            if (total > bestScore)
            {
                bestScore = total;
                bestDelay = delay;
            }
        }

        // Every band is then scored at the chosen delay, including those above aliasing that took
        // no part in choosing it.
        EncoderAccuracy result { bestDelay, {} };
        for (size_t i = 0; i < frequencies.size(); ++i)
            result.bands.push_back (score (encoded[i], grid, frequencies[i], bestDelay));
        return result;
    }

    AccuracySummary summarise (const EncoderAccuracy& accuracy)
    {
        // Band centres are 1 kHz times powers of 2^(1/3): these sit within a few hertz.
        const auto near = [] (double f, double target) { return std::abs (f / target - 1.0) < 0.02; };

        AccuracySummary summary { std::numeric_limits<double>::infinity(), 0.0, 0.0, 0.0 };
        // Walks from the top band down: bands above 4 kHz are skipped, and the first band at or
        // below 4 kHz whose order-2 correlation is under 0.9 ends the walk. The last frequency
        // assigned is therefore the bottom of an unbroken passing run that starts at the highest
        // band at or below 4 kHz; if that band already fails, the value stays infinite.
        for (auto band = accuracy.bands.rbegin(); band != accuracy.bands.rend(); ++band)
        {
            if (band->frequencyHz > 4000.0)
                continue;
            if (band->correlation[2] < 0.9)
                break;
            summary.secondOrderFromHz = band->frequencyHz;
        }

        for (const auto& band : accuracy.bands)
        {
            // The band nearest 400 Hz is centred at about 396.9 Hz, 0.8 percent off, while
            // neighbouring centres differ by about 26 percent, so at most one band matches each
            // target; a target with no band leaves its field at 0.
            if (near (band.frequencyHz, 400.0))
                summary.secondOrderAt400Hz = band.correlation[2];
            if (near (band.frequencyHz, 1000.0))
                summary.secondOrderAt1kHz = band.correlation[2];
            // The 3175 Hz band is the highest one counted; the 4 kHz band is not.
            if (band.frequencyHz < 3200.0)
                summary.worstDirectionErrorDegrees = std::max (summary.worstDirectionErrorDegrees, band.maxDirectionErrorDegrees);
        }
        return summary;
    }
}
