#include "PlaneWaveSimulator.h"
#include "Fft.h"

#include <cmath>

namespace acoustics
{
    std::vector<std::vector<double>> renderPlaneWaves (const std::vector<PlaneWave>& waves,
                                                       int numSamples, double sampleRateHz)
    {
        // The largest lead or lag is r / c, well under a millisecond; pad generously.
        const auto padding = (size_t) std::ceil (0.002 * sampleRateHz);
        const auto fftSize = nextPowerOfTwo ((size_t) numSamples + 2 * padding);

        std::vector<std::vector<Complex>> capsuleSpectra (ArrayModel::numCapsules, std::vector<Complex> (fftSize));

        for (const auto& wave : waves)
        {
            std::vector<Complex> spectrum (fftSize);
            for (size_t i = 0; i < wave.signal.size() && i < (size_t) numSamples; ++i)
                spectrum[i + padding] = wave.signal[i];
            fft (spectrum, false);

            for (int k = 0; k < ArrayModel::numCapsules; ++k)
                for (size_t bin = 0; bin < fftSize; ++bin)
                {
                    // Negative frequencies above the Nyquist bin, so the output stays real.
                    const auto signedBin = bin <= fftSize / 2 ? (double) bin : (double) bin - (double) fftSize;
                    auto response = ArrayModel::capsuleResponse (k, wave.from, signedBin * sampleRateHz / (double) fftSize);
                    if (bin == fftSize / 2)
                        response = Complex (response.real(), 0.0);
                    capsuleSpectra[(size_t) k][bin] += spectrum[bin] * response;
                }
        }

        std::vector<std::vector<double>> capsules (ArrayModel::numCapsules, std::vector<double> ((size_t) numSamples));
        for (int k = 0; k < ArrayModel::numCapsules; ++k)
        {
            auto& spectrum = capsuleSpectra[(size_t) k];
            fft (spectrum, true);
            for (size_t i = 0; i < (size_t) numSamples; ++i)
                capsules[(size_t) k][i] = spectrum[i + padding].real();
        }
        return capsules;
    }
}
