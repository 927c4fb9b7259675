// Prints the objective accuracy of a built-in compensation filter set on the array model.
//
//   corvane_measure_filters [type 0-3] [sample rate]     (default: 0 "Type 1", 48000)

#include "EncoderAccuracy.h"
#include "EncoderDesign.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char* argv[])
{
    using namespace acoustics;

    // atoi gives 0 for text that is not a number, so a bad type falls back to Type 1, and a bad
    // rate becomes 0, which the taps check rejects.
    const auto typeIndex = argc > 1 ? std::atoi (argv[1]) : 0;
    const auto rate = argc > 2 ? std::atoi (argv[2]) : 48000;
    const auto taps = EncoderDesign::tapsForRate (rate);

    // Any rate tapsForRate does not support yields zero taps and ends here with exit code 2.
    if (typeIndex < 0 || typeIndex > 3 || taps == 0)
    {
        std::fprintf (stderr, "usage: corvane_measure_filters [type 0-3] [44100|48000|88200|96000|192000]\n");
        return 2;
    }

    // Indices 0-3 map one to one onto FilterType's values.
    const auto type = static_cast<FilterType> (typeIndex);
    // The 64 filters are designed afresh for this rate and tap count, then handed to
    // measureEncoder at the same rate.
    const auto accuracy = measureEncoder (EncoderDesign::designFilterSet (type, rate, taps), rate);

    std::printf ("%s at %d Hz, %d taps. Aligned delay %.3f ms. Spatial aliasing: order 1 at %.0f Hz, order 2 at %.0f Hz.\n\n",
                 EncoderDesign::typeName (type).c_str(), rate, taps, accuracy.alignedDelaySeconds * 1000.0,
                 ArrayModel::aliasingFrequencyHz (1), ArrayModel::aliasingFrequencyHz (2));
    // A Markdown table follows, one row per band, with columns for orders 0, 1 and 2.
    std::printf ("| Band (Hz) | Corr. 0 | Corr. 1 | Corr. 2 | Level 0 (dB) | Level 1 (dB) | Level 2 (dB) | Dir. error mean / max (deg) |\n");
    std::printf ("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& band : accuracy.bands)
        std::printf ("| %.0f | %.3f | %.3f | %.3f | %+.2f | %+.2f | %+.2f | %.1f / %.1f |\n",
                     band.frequencyHz, band.correlation[0], band.correlation[1], band.correlation[2],
                     band.levelDifferenceDb[0], band.levelDifferenceDb[1], band.levelDifferenceDb[2],
                     band.meanDirectionErrorDegrees, band.maxDirectionErrorDegrees);
    return 0;
}
