#pragma once

#include "VirtualMicrophonePair.h"

#include <array>

/** Horizontal polar responses of the two virtual microphones, for display.

    Point r is the microphone's gain for a horizontal plane wave from r degrees
    (counter-clockwise from the front, so 90 is the left), steering included. In mid-side
    mode the two patterns are scaled by the mid and side gains, normalised to the larger.

    Threading: message thread only. It reads the microphones' published gains, which the
    audio thread hands over without waiting.
*/
class DirectivityPatterns
{
public:
    static constexpr int numPlotPoints = 360;
    using Pattern = std::array<float, numPlotPoints>;

    DirectivityPatterns();

    /** Recomputes both patterns from the pair's current gains; `midGain` and `sideGain`
        are the linear gains the mid-side output ended its last block with. */
    void update (const VirtualMicrophonePair& microphones, float midGain, float sideGain);

    const Pattern& left() const noexcept  { return directivityPatternL; }
    const Pattern& right() const noexcept { return directivityPatternR; }

private:
    static void respond (const juce::dsp::Matrix<float>& plot, const AmbiVirtualMic& mic, float gain, Pattern& into);

    /** Row r: the second-order harmonics (ACN, SN3D) of the horizontal direction r degrees. */
    juce::dsp::Matrix<float> plotMatrix;
    Pattern directivityPatternL {}, directivityPatternR {};
};
