#pragma once

// A short scene recorded by the simulated microphone: three sources at known directions
// (a voice-like sound, a tone burst and band-limited noise), for the demo and its test.

#include "PlaneWaveSimulator.h"

struct DemoSource
{
    const char* name;
    double azimuthDegrees, elevationDegrees;
};

/** The three sources, in the order they are mixed. */
const std::vector<DemoSource>& demoSources();

/** The scene's eight capsule signals, `seconds` long at `sampleRateHz`. */
std::vector<std::vector<double>> recordDemoScene (double seconds, double sampleRateHz);
