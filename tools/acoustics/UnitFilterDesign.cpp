/*
 * Fits a unit-specific filter set: for each frequency bin it asks that the measured unit, once
 * filtered, deliver what the built-in set delivers on the ideal array over 144 directions. It
 * solves that least-squares problem for all eight rows at once and keeps only the difference from
 * the built-in filters. The differences become truncated impulse responses that are added to the
 * built-in taps.
 */
#include "UnitFilterDesign.h"
#include "Fft.h"
#include "LinearSolve.h"

namespace acoustics
{
    namespace
    {
        constexpr int numRows = EncoderDesign::numRows, numCapsules = ArrayModel::numCapsules;
        constexpr int numDirections = 144;
        constexpr double relativeRegularisation = 1e-9;

        /** The spectra of `filters` at bins 0 ... fftSize / 2, [filter][bin]. */
        std::vector<std::vector<Complex>> halfSpectra (const std::vector<std::vector<double>>& filters, size_t fftSize)
        {
            std::vector<std::vector<Complex>> spectra;
            for (const auto& taps : filters)
            {
                std::vector<Complex> spectrum (fftSize);
                // fftSize is at least four times the tap count, so every filter fits in the buffer
                // and its half spectrum is finely sampled.
                std::copy (taps.begin(), taps.end(), spectrum.begin());
                fft (spectrum, false);
                spectrum.resize (fftSize / 2 + 1);
                spectra.push_back (std::move (spectrum));
            }
            return spectra;
        }

        /** H[capsule][direction] of `unit` at one frequency. */
        Matrix<Complex> responses (const CapsuleArray& unit, const std::vector<Direction>& directions, double frequencyHz)
        {
            Matrix<Complex> h (numCapsules, (int) directions.size());
            for (int k = 0; k < numCapsules; ++k)
                for (int q = 0; q < h.columns; ++q)
                    h (k, q) = unit.response (k, directions[(size_t) q], frequencyHz);
            return h;
        }
    }

    std::vector<std::vector<double>> designUnitFilterSet (const CapsuleArray& unit, FilterType type, int sampleRateHz, int taps)
    {
        const auto builtIn = EncoderDesign::designFilterSet (type, sampleRateHz, taps);
        // For example, 1024 taps gives 4096 points and 2049 bins.
        const auto fftSize = nextPowerOfTwo ((size_t) (4 * taps));
        const auto idealSpectra = halfSpectra (builtIn, fftSize);
        const auto directions = fibonacciSphere (numDirections);

        std::vector<std::vector<Complex>> corrections ((size_t) EncoderDesign::numFilters, std::vector<Complex> (fftSize / 2 + 1));

        for (size_t bin = 0; bin <= fftSize / 2; ++bin)
        {
            const auto f = (double) bin * sampleRateHz / (double) fftSize;
            const auto ideal = responses (CapsuleArray::ideal(), directions, f);
            const auto real = responses (unit, directions, f);

            // T = F_ideal H_ideal: what each row should deliver for each direction.
            Matrix<Complex> target (numRows, numDirections);
            for (int row = 0; row < numRows; ++row)
                for (int k = 0; k < numCapsules; ++k)
                {
                    const auto filter = idealSpectra[(size_t) (row + numRows * k)][bin];
                    for (int q = 0; q < numDirections; ++q)
                        target (row, q) += filter * ideal (k, q);
                }

            // Transposed normal equations: (H H^H)^T F^T = (T H^H)^T.
            Matrix<Complex> gram (numCapsules, numCapsules), rightSide (numCapsules, numRows);
            // gram(i, j) sums conj(H_iq) H_jq, the (j, i) entry of H H^H, and rightSide(i, row) is
            // the (row, i) entry of T H^H, so the solution comes out as F^T, with capsule k's
            // filter for each row in rightSide(k, row).
            for (int i = 0; i < numCapsules; ++i)
            {
                for (int j = 0; j < numCapsules; ++j)
                    for (int q = 0; q < numDirections; ++q)
                        gram (i, j) += std::conj (real (i, q)) * real (j, q);

                for (int row = 0; row < numRows; ++row)
                    for (int q = 0; q < numDirections; ++q)
                        rightSide (i, row) += target (row, q) * std::conj (real (i, q));
            }

            double trace = 0.0;
            for (int i = 0; i < numCapsules; ++i)
                trace += gram (i, i).real();
            // The load is 1e-9 times the mean diagonal, so it scales with the capsules' level and
            // matters only where the directions barely constrain the filters.
            const auto regularisation = relativeRegularisation * trace / numCapsules;
            for (int i = 0; i < numCapsules; ++i)
            {
                // Together these terms minimise |F H - T|^2 + load |F - F_ideal|^2, pulling each
                // filter towards its built-in value rather than towards zero.
                gram (i, i) += regularisation;
                for (int row = 0; row < numRows; ++row)
                    rightSide (i, row) += regularisation * idealSpectra[(size_t) (row + numRows * i)][bin];
            }

            // Regularised, the system is never singular; were it so, the built-in set stays.
            if (! solveInPlace (gram, rightSide))
                continue;

            for (int k = 0; k < numCapsules; ++k)
                for (int row = 0; row < numRows; ++row)
                {
                    const auto filter = (size_t) (row + numRows * k);
                    // For the ideal unit the built-in filters meet T exactly and the load pulls
                    // the same way, so the corrections vanish up to rounding.
                    corrections[filter][bin] = rightSide (k, row) - idealSpectra[filter][bin];
                }
        }

        // Only the correction is truncated and faded: the built-in set already was.
        auto filters = builtIn;
        for (size_t filter = 0; filter < filters.size(); ++filter)
        {
            // The correction's half spectrum goes through the same truncation and fade as the
            // built-in design, and any bin whose solve failed contributes zero.
            const auto correction = EncoderDesign::truncatedImpulseResponse (corrections[filter], taps);
            for (size_t t = 0; t < correction.size(); ++t)
                filters[filter][t] += correction[t];
        }
        return filters;
    }
}
