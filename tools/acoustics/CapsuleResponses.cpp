/*
 * Estimates, from eight capsule channels, each capsule's cross-spectrum with the channels' sum and
 * each capsule's own power spectrum, by Welch averaging in CrossSpectra. Each public function
 * builds its own CrossSpectra from the whole recording, then reads the bins nearest the
 * frequencies asked for. transfersFromSum divides a capsule-to-sum cross-spectrum by the sum's
 * power; bandPowers adds diagonal entries across a band.
 */
#include "CapsuleResponses.h"
#include "Fft.h"

#include <algorithm>
#include <cmath>

namespace acoustics
{
    namespace
    {
        constexpr int numCapsules = ArrayModel::numCapsules;

        /** The Welch average of X_i X_j^* over the recording, at every bin up to Nyquist:
            [bin][i][j], where channels 0-7 are the capsules and 8 is their sum. */
        class CrossSpectra
        {
        public:
            static constexpr int numChannels = numCapsules + 1;

            // Every channel must hold at least as many samples as the first. A recording shorter
            // than one segment leaves every value zero.
            CrossSpectra (const std::vector<std::vector<double>>& capsules, double sampleRateHz)
                : segmentLength (nextPowerOfTwo ((size_t) (0.04 * sampleRateHz))),
                  values (segmentLength / 2 + 1)
            {
                const auto length = capsules.front().size();
                std::vector<double> window (segmentLength);
                // Periodic Hann window: divided by the segment length, not by length - 1.
                for (size_t i = 0; i < segmentLength; ++i)
                    window[i] = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) segmentLength);

                std::array<std::vector<Complex>, numChannels> spectra;
                // Segments advance by half their length, so most samples fall in two segments.
                for (size_t start = 0; start + segmentLength <= length; start += segmentLength / 2)
                {
                    for (int c = 0; c < numChannels; ++c)
                        spectra[(size_t) c].assign (segmentLength, Complex());

                    for (size_t i = 0; i < segmentLength; ++i)
                    {
                        // The ninth channel is the capsules' plain sum, formed sample by sample
                        // before windowing, so its spectrum is the sum of theirs.
                        double sum = 0.0;
                        for (int k = 0; k < numCapsules; ++k)
                        {
                            const auto x = capsules[(size_t) k][start + i];
                            spectra[(size_t) k][i] = x * window[i];
                            sum += x;
                        }
                        spectra[numCapsules][i] = sum * window[i];
                    }

                    for (auto& spectrum : spectra)
                        fft (spectrum, false);

                    // Products accumulate without dividing by the segment count; only ratios and
                    // powers compared across capsules are read, so the scale cancels.
                    for (size_t bin = 0; bin < values.size(); ++bin)
                        for (int i = 0; i < numChannels; ++i)
                            for (int j = 0; j < numChannels; ++j)
                                values[bin][(size_t) i][(size_t) j] += spectra[(size_t) i][bin] * std::conj (spectra[(size_t) j][bin]);
                }
            }

            size_t binOf (double frequencyHz, double sampleRateHz) const
            {
                // Rounds to the nearest bin and clamps to the Nyquist bin, so frequencies at or
                // above half the rate all read the last bin.
                return std::min (values.size() - 1, (size_t) std::lround (frequencyHz * (double) segmentLength / sampleRateHz));
            }

            const Complex& at (size_t bin, int i, int j) const { return values[bin][(size_t) i][(size_t) j]; }

        private:
            size_t segmentLength;
            std::vector<std::array<std::array<Complex, numChannels>, numChannels>> values;
        };
    }

    std::vector<CapsuleValues> transfersFromSum (const std::vector<std::vector<double>>& capsules, double sampleRateHz,
                                                 const std::vector<double>& frequenciesHz)
    {
        const CrossSpectra spectra (capsules, sampleRateHz);
        constexpr auto sum = CrossSpectra::numChannels - 1;

        std::vector<CapsuleValues> transfers;
        for (const auto f : frequenciesHz)
        {
            const auto bin = spectra.binOf (f, sampleRateHz);
            CapsuleValues transfer;
            for (int k = 0; k < numCapsules; ++k)
                transfer[(size_t) k] = spectra.at (bin, k, sum) / std::max (spectra.at (bin, sum, sum).real(), 1e-300);
            transfers.push_back (transfer);
        }
        return transfers;
    }

    std::vector<std::array<double, ArrayModel::numCapsules>> bandPowers (const std::vector<std::vector<double>>& capsules,
                                                                        double sampleRateHz,
                                                                        const std::vector<double>& frequenciesHz,
                                                                        double widthOctaves)
    {
        const CrossSpectra spectra (capsules, sampleRateHz);
        // halfBand is 2 to the power width/2: for one octave around 1 kHz it is about 1.414, and
        // every bin from about 707 Hz to 1414 Hz is added, both ends included.
        const auto halfBand = std::pow (2.0, widthOctaves / 2.0);

        std::vector<std::array<double, numCapsules>> powers;
        for (const auto f : frequenciesHz)
        {
            std::array<double, numCapsules> power {};
            for (auto bin = spectra.binOf (f / halfBand, sampleRateHz); bin <= spectra.binOf (f * halfBand, sampleRateHz); ++bin)
                for (int k = 0; k < numCapsules; ++k)
                    power[(size_t) k] += spectra.at (bin, k, k).real();
            powers.push_back (power);
        }
        return powers;
    }

    std::vector<double> logSpacedFrequencies (double lowestHz, double highestHz, int count)
    {
        std::vector<double> frequencies;
        // Geometric steps: 100 Hz to 10 kHz with count 3 gives 100, 1000 and 10000 Hz.
        for (int i = 0; i < count; ++i)
            frequencies.push_back (lowestHz * std::pow (highestHz / lowestHz, i / (count - 1.0)));
        return frequencies;
    }
}
