#pragma once

#include "AmbiVirtualMic.h"

#include <atomic>

/** Which pair of microphones the decoder makes, if any. */
enum class DecodedPair
{
    none,
    stereoPair, ///< left and right virtual microphones
    midSide     ///< mid and side microphones
};

/** The settings that shape the two decoded outputs, as the parameters give them. */
struct VirtualMicrophoneSettings
{
    DecodedPair pair = DecodedPair::none;
    float micWidthDegrees = 90.0f;
    float micPattern = 0.5f;  ///< directivity of the stereo pair, 0 to 1
    float micType = 3.0f;     ///< the weighting's choice index
    float msPattern = 1.0f;   ///< directivity of the mid microphone, 0 to 2
};

/** The two virtual microphones behind the decoded outputs: the left and right
    microphones of the virtual stereo pair, or the mid and side microphones.

    Stereo pair: both use the chosen weighting and directivity, looking at +width/2 (left)
    and -width/2 (right). Mid-side: the mid microphone is in-phase weighted, looks ahead
    with directivity msPattern / 2; the side microphone is a dipole looking left.
    Settings are applied only when they changed; a switch into a mode re-applies that
    mode's settings.

    Threading: update, process and reset belong to the audio thread; isMidSideMode() and
    the microphones' getWeights() may be read from any thread.
*/
class VirtualMicrophonePair
{
public:
    VirtualMicrophonePair();

    /** Applies changed settings; takes effect, ramped, at the next process. Allocates
        nothing. */
    void update (const VirtualMicrophoneSettings& settings);

    /** Decodes one block of second-order B-format into channel 0 of each output. */
    void process (const juce::AudioBuffer<float>& ambisonic,
                  juce::AudioBuffer<float>& leftOrMid,
                  juce::AudioBuffer<float>& rightOrSide);

    /** Puts the current settings in force without a ramp. */
    void reset();

    bool isVirtualMicMode() const noexcept { return virtualMicMode.load (std::memory_order_relaxed); }
    bool isMidSideMode() const noexcept    { return midSideMode.load (std::memory_order_relaxed); }

    const AmbiVirtualMic& left() const noexcept  { return virtualMicL; }
    const AmbiVirtualMic& right() const noexcept { return virtualMicR; }

private:
    AmbiVirtualMic virtualMicL, virtualMicR;

    // Mid-side steering never changes; built once so that no block builds it again.
    const juce::dsp::Matrix<float> midSteering, sideSteering;

    // Audio thread only: the stereo pair's steering, rebuilt in place.
    juce::dsp::Matrix<float> steeringMatrixL, steeringMatrixR;

    std::atomic<bool> virtualMicMode { false }, midSideMode { false };

    // Audio thread only: the values last applied.
    float lastMicWidth = 0.0f, lastMicPattern = 0.0f, lastMsPattern = 0.0f;
    int lastMicType = 0;
};
