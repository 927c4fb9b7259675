// Records a plane wave with the simulated microphone and writes the eight capsule
// signals (A-format) as a WAV file: a pink-ish noise burst, or a tone, from a direction.
//
//   corvane_simulate <output.wav> <azimuth deg> <elevation deg> [seconds] [sample rate] [tone Hz]

#include "PlaneWaveSimulator.h"
#include "WavFile.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <random>

int main (int argc, char* argv[])
{
    using namespace acoustics;

    if (argc < 4)
    {
        std::fprintf (stderr, "usage: corvane_simulate <output.wav> <azimuth deg> <elevation deg> [seconds] [sample rate] [tone Hz]\n");
        return 2;
    }

    const auto azimuth = std::atof (argv[2]), elevation = std::atof (argv[3]);
    const auto seconds = argc > 4 ? std::atof (argv[4]) : 2.0;
    const auto rate = argc > 5 ? std::atoi (argv[5]) : 48000;
    const auto toneHz = argc > 6 ? std::atof (argv[6]) : 0.0;
    const auto numSamples = (int) (seconds * rate);

    if (numSamples <= 0 || rate <= 0)
    {
        std::fprintf (stderr, "corvane_simulate: the length and the sample rate must be positive\n");
        return 2;
    }

    // A tone, or noise with a gentle low-pass (one pole at about 2 kHz), at -12 dBFS.
    std::vector<double> signal ((size_t) numSamples);
    std::mt19937 random (1);
    std::normal_distribution<double> noise (0.0, 0.1);
    const auto pole = std::exp (-2.0 * pi * 2000.0 / rate);
    double state = 0.0;
    for (size_t i = 0; i < signal.size(); ++i)
    {
        state = toneHz > 0.0 ? 0.25 * std::sin (2.0 * pi * toneHz * (double) i / rate)
                             : pole * state + (1.0 - pole) * noise (random) * 4.0;
        signal[i] = std::clamp (state, -0.5, 0.5);
    }

    const auto capsules = renderPlaneWaves ({ { Direction::fromDegrees (azimuth, elevation), signal } }, numSamples, rate);
    if (! writeWav32 (argv[1], rate, capsules))
    {
        std::fprintf (stderr, "corvane_simulate: could not write %s\n", argv[1]);
        return 1;
    }

    std::printf ("Wrote %.2f s of A-format (8 capsules, %d Hz) for a plane wave from azimuth %.1f, elevation %.1f deg to %s\n",
                 seconds, rate, azimuth, elevation, argv[1]);
    return 0;
}
