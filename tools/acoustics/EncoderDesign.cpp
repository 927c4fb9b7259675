/*
 * Designs the FIR compensation filters that turn capsule signals into encoded channels. A fixed
 * encoder matrix maps capsules to rows, and one equalisation impulse response per order corrects
 * that order's frequency response in the model. For each order, the diffuse-field response
 * (sampled once into a log-frequency table) sets the magnitude to invert; radialEqualisation
 * soft-limits that inverse and cancels the mode phase, a modelling delay is added, and
 * truncatedImpulseResponse turns the half spectrum into windowed taps. designFilterSet then scales
 * each order's response by the matrix gain of every row and capsule.
 */
#include "EncoderDesign.h"
#include "Fft.h"
#include "FilterSetTable.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace acoustics
{
    namespace
    {
        // Below this the second order's limited inverse has its phase turned towards zero.
        constexpr double secondOrderPhaseCornerHz = 70.0;

        // Frequencies this close to DC are evaluated here instead, where the model is finite.
        constexpr double lowestFrequencyHz = 1e-3;
    }

    namespace
    {
        /** The diffuse-field response of one order on a logarithmic grid, interpolated:
            it is smooth, and evaluating it at every FFT bin would be slow. */
        class DiffuseResponseTable
        {
        public:
            // Each grid point calls diffuseFieldResponse, which walks its whole direction set, so
            // building one table costs 600 such evaluations.
            explicit DiffuseResponseTable (int order)
            {
                for (int i = 0; i < numPoints; ++i)
                    values[(size_t) i] = EncoderDesign::diffuseFieldResponse (order, frequencyOf (i));
            }

            double at (double frequencyHz) const
            {
                // Fractional index on the log grid, clamped, so frequencies below 5 Hz (0
                // included) get the first value and those above 100 kHz the last.
                const auto position = std::clamp (std::log (std::max (frequencyHz, lowestHz) / lowestHz) / logStep, 0.0, numPoints - 1.0);
                // Capping i at numPoints - 2 keeps i + 1 in range at the top: position 599 gives i
                // = 598 and t = 1, which is exactly the last value.
                const auto i = std::min ((int) position, numPoints - 2);
                const auto t = position - i;
                return (1.0 - t) * values[(size_t) i] + t * values[(size_t) i + 1];
            }

        private:
            static constexpr int numPoints = 600;
            static constexpr double lowestHz = 5.0, highestHz = 100000.0;
            // ln (20000) / 599, about 0.0165, so neighbouring points are about 1.7 percent apart
            // in frequency.
            inline static const double logStep = std::log (highestHz / lowestHz) / (numPoints - 1);

            static double frequencyOf (int i) { return lowestHz * std::exp (logStep * i); }

            std::array<double, numPoints> values {};
        };
    }

    int EncoderDesign::acnOfRow (int row) { return FilterSetTable::acnOfRow (row); }

    std::array<std::array<double, ArrayModel::numCapsules>, EncoderDesign::numRows> EncoderDesign::encoderMatrix()
    {
        std::array<std::array<double, ArrayModel::numCapsules>, numRows> e {};

        for (int row = 0; row < numRows; ++row)
        {
            const auto acn = (size_t) acnOfRow (row);
            double energy = 0.0;
            for (int k = 0; k < ArrayModel::numCapsules; ++k)
                energy += std::pow (sphericalHarmonics (ArrayModel::capsuleDirection (k))[acn], 2);

            for (int k = 0; k < ArrayModel::numCapsules; ++k)
            {
                // Each row is its harmonic sampled at the capsule directions, divided by those
                // samples' sum of squares, so the row applied to the harmonic's own samples gives
                // exactly 1.
                const auto value = sphericalHarmonics (ArrayModel::capsuleDirection (k))[acn] / energy;
                // Harmonics that vanish at a capsule give exact zeros, not rounding noise.
                e[(size_t) row][(size_t) k] = std::abs (value) < 1e-12 ? 0.0 : value;
            }
        }
        return e;
    }

    double EncoderDesign::maxGainDb (FilterType type, int order)
    {
        // Only the low-noise types limit order 2 below orders 0 and 1; a value outside the four
        // types falls through to 20 dB.
        const auto secondOrder = order >= 2;
        switch (type)
        {
            case FilterType::type1:         return 20.0;
            case FilterType::type2:         return 30.0;
            case FilterType::type1LowNoise: return secondOrder ? 12.0 : 20.0;
            case FilterType::type2LowNoise: return secondOrder ? 20.0 : 30.0;
        }
        return 20.0;
    }

    double EncoderDesign::diffuseFieldResponse (int order, double frequencyHz)
    {
        // Both are built on the first call and shared by every later call, for any order and
        // frequency.
        static const auto directions = fibonacciSphere (240);
        static const auto encoder = encoderMatrix();

        double encodedEnergy = 0.0, idealEnergy = 0.0;
        for (const auto& d : directions)
        {
            std::array<Complex, ArrayModel::numCapsules> capsules;
            for (int k = 0; k < ArrayModel::numCapsules; ++k)
                capsules[(size_t) k] = ArrayModel::capsuleResponse (k, d, frequencyHz);

            const auto ideal = sphericalHarmonics (d);
            for (int row = 0; row < numRows; ++row)
            {
                const auto acn = acnOfRow (row);
                if (orderOfChannel (acn) != order)
                    continue;

                Complex encoded;
                for (size_t k = 0; k < capsules.size(); ++k)
                    encoded += encoder[(size_t) row][k] * capsules[k];

                // Energies are summed over all directions and all channels of the order before the
                // single square root, giving an RMS amplitude ratio of the model's encoded order
                // to the ideal one.
                encodedEnergy += std::norm (encoded);
                idealEnergy += ideal[(size_t) acn] * ideal[(size_t) acn];
            }
        }
        return std::sqrt (encodedEnergy / idealEnergy);
    }

    Complex EncoderDesign::radialEqualisation (int order, double frequencyHz, double diffuseResponse, double maxGainDb)
    {
        const auto f = std::max (frequencyHz, lowestFrequencyHz);
        const auto a = ArrayModel::cardioidOmniShare;
        const auto modePhase = std::arg (ArrayModel::orderResponse (order, f));
        const auto g = std::pow (10.0, maxGainDb / 20.0);
        // Inverting diffuse / a and then dividing by a gives an overall magnitude near 1 /
        // diffuse, with a ceiling near G / a; the floor keeps the division inside atan finite
        // where the response vanishes.
        const auto magnitude = std::max (diffuseResponse / a, 1e-12);

        // Soft limit: the plain inverse where the response is strong, at most G elsewhere.
        auto h = std::polar ((2.0 * g / pi) * std::atan (pi / (2.0 * g * magnitude)), -modePhase);

        if (order >= 2)
            h *= std::polar (1.0, std::atan (secondOrderPhaseCornerHz / f));

        return h / a;
    }

    int EncoderDesign::tapsForRate (int sampleRateHz)
    {
        switch (sampleRateHz)
        {
            case 44100:  return 1023;
            case 48000:  return 1024;
            case 88200:  return 2021;
            case 96000:  return 2180;
            case 192000: return 4396;
            // Any other sample rate yields 0 taps.
            default:     return 0;
        }
    }

    std::vector<double> EncoderDesign::truncatedImpulseResponse (const std::vector<Complex>& halfSpectrum, int taps)
    {
        // A half spectrum of N/2 + 1 bins describes a real signal of N samples.
        const auto fftSize = 2 * (halfSpectrum.size() - 1);
        std::vector<Complex> spectrum (fftSize);
        for (size_t bin = 0; bin < halfSpectrum.size(); ++bin)
        {
            // DC and Nyquist are real, the rest mirrored, so the response is real.
            const auto edge = bin == 0 || bin == fftSize / 2;
            spectrum[bin] = edge ? Complex (halfSpectrum[bin].real(), 0.0) : halfSpectrum[bin];
            if (! edge)
                spectrum[fftSize - bin] = std::conj (halfSpectrum[bin]);
        }

        fft (spectrum, true);

        // The last quarter of the kept taps is faded by a raised cosine that reaches exactly 0 at
        // the final tap; with 1024 taps the fade starts at tap 768. Fewer than 4 taps give a fade
        // length of 0, and the window then stays 1 throughout, so nothing divides by zero.
        const auto fadeLength = taps / 4;
        std::vector<double> response ((size_t) taps);
        for (int t = 0; t < taps; ++t)
        {
            const auto intoFade = t - (taps - fadeLength);
            const auto window = intoFade < 0 ? 1.0 : 0.5 * (1.0 + std::cos (pi * (intoFade + 1) / (double) fadeLength));
            // Only the first taps samples of the transform are kept; everything later, including
            // anything wrapped to the end of the buffer, is discarded.
            response[(size_t) t] = spectrum[(size_t) t].real() * window;
        }
        return response;
    }

    std::vector<std::vector<double>> EncoderDesign::designFilterSet (FilterType type, int sampleRateHz, int taps)
    {
        // At least 8 times the taps and never under 16384: 1024 taps give 16384 points and 4396
        // taps give 65536, so the bins are finely spaced relative to the kept length.
        const auto fftSize = nextPowerOfTwo ((size_t) std::max (8 * taps, 16384));

        // One impulse response per order.
        std::array<std::vector<double>, 3> perOrder;
        for (int order = 0; order < 3; ++order)
        {
            // Built once on the first call and reused by every later design, whatever the type or
            // rate.
            static const DiffuseResponseTable diffuseTables[] = { DiffuseResponseTable (0), DiffuseResponseTable (1), DiffuseResponseTable (2) };
            const auto& diffuse = diffuseTables[order];

            std::vector<Complex> halfSpectrum (fftSize / 2 + 1);
            for (size_t bin = 0; bin < halfSpectrum.size(); ++bin)
            {
                // Bin 0 asks for 0 Hz; radialEqualisation raises that to its lowest frequency, and
                // the table returns its 5 Hz value.
                const auto f = (double) bin * sampleRateHz / (double) fftSize;
                // The linear phase delays the response by modellingDelaySeconds, so energy ahead
                // of the main peak falls at positive time instead of wrapping to the end of the
                // buffer, where truncation would cut it.
                halfSpectrum[bin] = radialEqualisation (order, f, diffuse.at (f), maxGainDb (type, order))
                                  * std::polar (1.0, -2.0 * pi * f * modellingDelaySeconds);
            }
            perOrder[(size_t) order] = truncatedImpulseResponse (halfSpectrum, taps);
        }

        const auto encoder = encoderMatrix();
        std::vector<std::vector<double>> filters ((size_t) numFilters);

        for (int k = 0; k < ArrayModel::numCapsules; ++k)
            for (int row = 0; row < numRows; ++row)
            {
                const auto gain = encoder[(size_t) row][(size_t) k];
                // All filters of one order share a single impulse shape and differ only by the
                // encoder gain of their row and capsule.
                const auto& response = perOrder[(size_t) orderOfChannel (acnOfRow (row))];

                // Index row + numRows x capsule, the layout measureEncoder reads back.
                auto& filter = filters[(size_t) (row + numRows * k)];
                filter.resize ((size_t) taps);
                for (size_t t = 0; t < (size_t) taps; ++t)
                    filter[t] = gain * response[t];
            }

        return filters;
    }

    std::string EncoderDesign::typeName (FilterType type)
    {
        switch (type)
        {
            case FilterType::type1:         return "Type 1";
            case FilterType::type2:         return "Type 2";
            case FilterType::type1LowNoise: return "Type 1 LN";
            case FilterType::type2LowNoise: return "Type 2 LN";
        }
        // An out-of-range type gives an empty name.
        return {};
    }

    std::string EncoderDesign::describe (FilterType type, int sampleRateHz, int taps)
    {
        // The gain queried at order 0 stands for orders 0 and 1, because maxGainDb returns the
        // same value for both for every type.
        std::ostringstream text;
        text << "Corvane " << typeName (type) << " compensation filters, " << sampleRateHz << " Hz, " << taps
             << " taps. Model: 8 cardioid capsules (a = " << ArrayModel::cardioidOmniShare << ") on an open sphere of radius "
             << ArrayModel::radiusMetres * 1000.0 << " mm, rings at +-" << ArrayModel::ringElevationDegrees
             << " deg, c = " << ArrayModel::speedOfSoundMetresPerSecond << " m/s. Mode-matching encoder of ACN 0-5, 7, 8 (SN3D), "
             << "soft-limited radial equalisation, maximum gain " << maxGainDb (type, 0) << " dB (orders 0-1), "
             << maxGainDb (type, 2) << " dB (order 2), modelling delay " << modellingDelaySeconds * 1000.0 << " ms.";
        return text.str();
    }
}
