// Records what a calibration needs with a simulated unit whose capsules are drawn with a
// typical spread: a turntable's 24 takes with their list, and a diffuse field.
//
//   corvane_simulate_calibration <output folder> [unit number] [sample rate]
//
// writes take00.wav ... take23.wav, takes.txt and diffuse.wav; the same number draws the
// same unit.

#include "CalibrationRecordings.h"
#include "ImperfectUnits.h"
#include "WavFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main (int argc, char* argv[])
{
    using namespace acoustics;

    if (argc < 2)
    {
        std::fprintf (stderr, "usage: corvane_simulate_calibration <output folder> [unit number] [sample rate]\n");
        return 2;
    }

    const std::filesystem::path folder (argv[1]);
    const auto unitNumber = (uint32_t) (argc > 2 ? std::strtoul (argv[2], nullptr, 10) : 1);
    const auto rate = argc > 3 ? std::atoi (argv[3]) : 48000;
    if (rate < 8000)
    {
        std::fprintf (stderr, "corvane_simulate_calibration: the sample rate must be at least 8000 Hz\n");
        return 2;
    }
    std::filesystem::create_directories (folder);

    const auto unit = drawUnit (CapsuleSpread::allTogether(), unitNumber);
    const auto takes = simulateTurntable (unit, rate, 1.0, 40.0, unitNumber);

    std::ofstream list (folder / "takes.txt");
    list << "# file, azimuth and elevation in degrees\n";
    for (size_t i = 0; i < takes.size(); ++i)
    {
        char name[32];
        std::snprintf (name, sizeof (name), "take%02d.wav", (int) i);
        const auto& d = takes[i].source;
        if (! writeWav32 ((folder / name).string(), rate, takes[i].capsules))
        {
            std::fprintf (stderr, "corvane_simulate_calibration: could not write %s\n", name);
            return 1;
        }
        list << name << " " << std::lround (std::atan2 (d.y, d.x) / degree) << " " << std::lround (std::asin (d.z) / degree) << "\n";
    }

    if (! writeWav32 ((folder / "diffuse.wav").string(), rate, simulateDiffuseField (unit, rate, 10.0, 40.0, unitNumber)) || ! list)
    {
        std::fprintf (stderr, "corvane_simulate_calibration: could not write to %s\n", argv[1]);
        return 1;
    }

    std::printf ("Wrote the takes of simulated unit %u (24 directions, takes.txt) and diffuse.wav to %s\n", unitNumber, argv[1]);
    return 0;
}
