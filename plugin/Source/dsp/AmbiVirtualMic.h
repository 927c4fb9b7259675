#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

/** Per-order weighting of a virtual microphone's beam. Stored as a 32-bit int; values
    other than these count as basic. */
enum AmbiVirtualMicPatterns : int
{
    basic = 0,   ///< every order at full weight
    maxRE = 1,   ///< max-rE weights: the most concentrated energy
    inPhase = 2, ///< in-phase weights: no rear lobes of opposite polarity
    figure8 = 3  ///< first order only: a dipole
};

/** A virtual microphone on a second-order ambisonic signal (ACN, SN3D).

    The microphone is a front-facing beam, weighted per order, blended from
    omnidirectional (directivity 0) up to the full order (directivity 1), then steered by
    a spherical-harmonic rotation. A plane wave from the look direction passes at unity
    gain. Its nine channel gains are recomputed only when a setting changed, and then
    ramp linearly over the next block.

    Beam: coefficient i = (2n + 1) Y(n, m) at the front, n = floor(sqrt(i)),
    m = i - n^2 - n; degree n is scaled by w[n] / sum_k (2k + 1) w[k].

    Threading: process, the setters and reset belong to the audio thread. getWeights()
    may be called from any other thread: it returns the gains last published by the audio
    thread, which publishes with a try-lock and so never waits; a reader holds the lock
    only while nine floats are copied.
*/
class AmbiVirtualMic
{
public:
    static constexpr int order = 2;
    static constexpr int numChannels = (order + 1) * (order + 1);

    /** A front-facing beam for orders 0 to 7, ACN order. */
    using BeamCoefficients = std::array<float, 64>;

    /** The unweighted front-facing beam, rounded to 6 significant digits. */
    static const BeamCoefficients beamCoefficients;

    AmbiVirtualMic();

    /** Decodes one block: clears every channel of `output` and writes the microphone's
        signal to its channel 0. Input channels beyond the ninth are ignored; fewer than
        nine are fine. Allocates nothing. */
    void process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output);

    /** Recomputes the un-steered pattern and the steered gains. */
    void updateVirtualMicPattern();

    /** Rebuilds the beam of each maximum order 0..2 for the current weightings. */
    void updateInterpolationPatterns();

    /** Weights `coefficients` (ACN) for a beam of maximum order `beamOrder` and scales it to
        unity gain in its look direction; degrees above `beamOrder` are left unchanged. */
    void applyByOrderWeights (BeamCoefficients& coefficients, int beamOrder) const;

    /** Blends weighting `a` (mix 0) into `b` (mix 1). */
    void setPatterns (AmbiVirtualMicPatterns a, AmbiVirtualMicPatterns b, float mix);

    /** 0: omnidirectional, 1: the full-order beam (the dipole for figure8). */
    void setDirectivity (float value);

    /** The rotation that points the beam; changes of 0.0001 or less are ignored. */
    void setSteeringMatrix (const juce::dsp::Matrix<float>& matrix);

    /** Applies the settings at once, so that the next block starts without a ramp. */
    void reset();

    /** The gains last published by the audio thread, channel by channel. */
    std::array<float, numChannels> getWeights() const;

private:
    void publishWeights();

    // Audio thread only.
    std::array<float, numChannels> weights {};
    std::array<float, numChannels> previousWeights {};
    std::array<float, numChannels> pattern {};
    AmbiVirtualMicPatterns patternA = basic;
    AmbiVirtualMicPatterns patternB = basic;
    float patternMix = 0.0f;
    bool needsUpdate = true;
    juce::dsp::Matrix<float> steeringMatrix;
    juce::dsp::Matrix<float> orderPatterns;
    float directivity = 1.0f;
    bool publishPending = false;

    // Written on the audio thread, read on any other, under publishedWeightsLock.
    mutable juce::SpinLock publishedWeightsLock;
    std::array<float, numChannels> publishedWeights {};
};
