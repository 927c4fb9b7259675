/*
 * Builds polar display curves for the two virtual microphones. The constructor fills a 360-row
 * table of horizontal harmonics by rotating the front direction one degree per row. update picks
 * gains, which differ from one only in mid-side mode, and respond weights every table row by a
 * microphone's weights.
 */
#include "DirectivityPatterns.h"
#include "SphericalHarmonicRotation.h"

DirectivityPatterns::DirectivityPatterns()
    : plotMatrix ((size_t) numPlotPoints, (size_t) AmbiVirtualMic::numChannels)
{
    // Start at the front and turn one step at a time, as the display walks round.
    const float front[] = { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.8660254f };
    std::copy (std::begin (front), std::end (front), plotMatrix.begin());

    // Each row is the previous row times this one-degree rotation, so rounding builds up over the
    // 359 steps.
    const auto step = calculateRotationMatrix (360.0f / numPlotPoints, 0.0f, 0.0f, AmbiVirtualMic::order);

    for (size_t r = 1; r < (size_t) numPlotPoints; ++r)
        for (size_t i = 0; i < (size_t) AmbiVirtualMic::numChannels; ++i)
        {
            float sum = 0.0f;
            for (size_t j = 0; j < (size_t) AmbiVirtualMic::numChannels; ++j)
                sum += step (i, j) * plotMatrix (r - 1, j);
            plotMatrix (r, i) = sum;
        }
}

void DirectivityPatterns::update (const VirtualMicrophonePair& microphones, float midGain, float sideGain)
{
    auto gainL = 1.0f, gainR = 1.0f;

    if (microphones.isMidSideMode())
    {
        // Normalises to the larger gain. Example: mid 0.5 and side 0.25 give 1 and 0.5. If both
        // are zero, both patterns keep a gain of 1.
        const auto larger = juce::jmax (midGain, sideGain);
        if (larger > 0.0f)
        {
            gainL = midGain / larger;
            gainR = sideGain / larger;
        }
    }

    respond (plotMatrix, microphones.left(), gainL, directivityPatternL);
    respond (plotMatrix, microphones.right(), gainR, directivityPatternR);
}

void DirectivityPatterns::respond (const juce::dsp::Matrix<float>& plot, const AmbiVirtualMic& mic, float gain, Pattern& into)
{
    const auto weights = mic.getWeights();

    for (size_t r = 0; r < (size_t) numPlotPoints; ++r)
    {
        float sum = 0.0f;
        // The sum runs only over as many harmonics as the microphone has weights.
        for (size_t j = 0; j < weights.size(); ++j)
            sum += plot (r, j) * weights[j];
        into[r] = sum * gain;
    }
}
