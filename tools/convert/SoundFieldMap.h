#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Where the sound of a take came from: the energy of a second-order max-rE beam steered
    to every direction, from the take's ambiX (ACN, SN3D) signal.

    Only the 9 x 9 covariance of the signal is kept, so a beam's energy in direction d is
    w(d)^T C w(d), with w_i(d) = (2n + 1) a_n Y_i(d) / sum_n (2n + 1) a_n (a_n the max-rE
    weights of order n). R cannot be recorded by the microphone, so it is left out of the
    beams; the beams stay unity-gain in their look direction for the other channels.

    Threading: one thread at a time. */
class SoundFieldMap
{
public:
    /** Adds the first nine channels of `ambisonic` (ambiX 2nd order) to the covariance. */
    void accumulate (const juce::AudioBuffer<float>& ambisonic);

    struct Direction
    {
        double azimuthDegrees, elevationDegrees, levelDb; ///< level relative to the strongest
    };

    /** Up to `maxCount` local maxima, strongest first, at least `separationDegrees` apart
        and within `rangeDb` of the strongest. */
    std::vector<Direction> strongestDirections (int maxCount, double separationDegrees = 25.0, double rangeDb = 12.0) const;

    /** An equirectangular picture: azimuth +180 (left) ... -180 (right) across, as a listener
        facing the front sees it, elevation +90 ... -90 down; a colour scale in dB; the given
        directions marked. */
    juce::Image render (const std::vector<Direction>& marked) const;

    /** The beam energy towards a direction, linear. */
    double energyTowards (double azimuthDegrees, double elevationDegrees) const;

private:
    std::array<double, 81> covariance {};
};
