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

/** How the mid-side pair leaves: as left and right (mid + side, mid - side) or as it is. */
enum class MidSideOutput
{
    stereo,
    midAndSide
};

/** The settings that shape the two decoded outputs, as the parameters give them. */
struct VirtualMicrophoneSettings
{
    DecodedPair pair = DecodedPair::none;
    float micWidthDegrees = 90.0f;
    float micPattern = 0.5f;  ///< directivity of the stereo pair, 0 to 1
    float micType = 3.0f;     ///< the weighting's choice index
    float msPattern = 1.0f;   ///< directivity of the mid microphone, 0 to 2
    float msBalance = 0.0f;   ///< -1 side only ... 0 even ... 1 mid only
    MidSideOutput msOutput = MidSideOutput::stereo;
};

/** The two virtual microphones behind the decoded outputs: the left and right
    microphones of the virtual stereo pair, or the mid and side microphones.

    Stereo pair: both use the chosen weighting and directivity, looking at +width/2 (left)
    and -width/2 (right). Mid-side: the mid microphone is in-phase weighted, looks ahead
    with directivity msPattern / 2; the side microphone is a dipole looking left.
    Settings are applied only when they changed; a switch into a mode re-applies that
    mode's settings. Width and type belong to the stereo pair: changed in another mode,
    they wait for the next switch into it.

    The pair also makes the two decoded output channels (decodeInPlace): the stereo pair as
    it is, or mid and side weighted by the balance, ramped across the block, as left and
    right or as they are.

    Threading: prepare, update, process, decodeInPlace and reset belong to the audio thread;
    the mode flags, the balance gains and the microphones' getWeights() may be read from
    any thread.
*/
class VirtualMicrophonePair
{
public:
    VirtualMicrophonePair();

    /** Sizes the decoding's work buffers for blocks of up to `maximumBlockSize`. */
    void prepare (int maximumBlockSize);

    /** Applies changed settings; takes effect, ramped, at the next process. Allocates
        nothing. */
    void update (const VirtualMicrophoneSettings& settings);

    /** Decodes one block of second-order B-format into channel 0 of each output. */
    void process (const juce::AudioBuffer<float>& ambisonic,
                  juce::AudioBuffer<float>& leftOrMid,
                  juce::AudioBuffer<float>& rightOrSide);

    /** Replaces the second-order B-format in the first channels of `buffer` by the two
        decoded outputs in channels 0 and 1 and clears the rest (no more samples than
        prepared). */
    void decodeInPlace (juce::AudioBuffer<float>& buffer);

    /** Puts the current settings in force without a ramp. */
    void reset();

    /** The mid and side gains that the balance gave the last block; 1 before any. */
    float getMidGain() const noexcept  { return midGain.load (std::memory_order_relaxed); }
    float getSideGain() const noexcept { return sideGain.load (std::memory_order_relaxed); }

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

    // Written by decodeInPlace on the audio thread, read for the display.
    std::atomic<float> midGain { 1.0f }, sideGain { 1.0f };

    // Audio thread only: the decoding's work buffers and the mid-side settings last given.
    juce::AudioBuffer<float> leftOrMidBuffer, rightOrSideBuffer;
    float msBalance = 0.0f;
    MidSideOutput msOutput = MidSideOutput::stereo;

    // Audio thread only: the values last applied.
    float lastMicWidth = 0.0f, lastMicPattern = 0.0f, lastMsPattern = 0.0f;
    int lastMicType = 0;
};
