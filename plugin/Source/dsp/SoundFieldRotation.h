#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** How the microphone is mounted; the parameter's choice index. */
enum class MicOrientation
{
    upright = 0, ///< capsules as designed
    invert = 1,  ///< hanging upside down: a half turn about the front axis
    endFire = 2  ///< lying on its back, top towards the source: the top becomes the front
};

/** Maps the "orientation" parameter's value to a mounting; anything but 1 or 2 is upright. */
MicOrientation micOrientationFromParameter (float value) noexcept;

/** The rotation applied to the converted sound field: the mounting correction first, then
    the user's yaw, pitch and roll (degrees).

    Holds the matrix now in force and the one the next block ramps from, both at second
    order; a first-order chain uses their top-left 4 x 4 blocks, which are the first-order
    rotation. Yaw, pitch and roll changes ramp from the old user rotation; a change of
    mounting takes effect at once, because both matrices are rebuilt with the new mounting.

    Threading: audio thread only. Allocates nothing after construction.
*/
class SoundFieldRotation
{
public:
    SoundFieldRotation();

    /** Applies the current settings. Returns true (and raises rotationChanged) when the
        matrices were rebuilt. Positive pitch moves a frontal source down and positive roll
        moves a source on the left down, so both are applied negated. */
    bool update (float yawDegrees, float pitchDegrees, float rollDegrees, MicOrientation orientation) noexcept;

    /** The rotation in force, 9 x 9. */
    juce::dsp::Matrix<float> rotationMatrix;

    /** The rotation the next block ramps from; the chain copies rotationMatrix into it
        once the ramp is done. */
    juce::dsp::Matrix<float> previousRotationMatrix;

    /** Raised when the matrices were rebuilt; process lowers it. */
    bool rotationChanged = true;

    /** Rotates one block: channel k < numChannels of `rotated` becomes the sum over l of
        M(k, l) times channel l of `ambisonic`, M sliding linearly across the block from
        previousRotationMatrix to rotationMatrix; the next block starts at rotationMatrix.
        Channels of `rotated` beyond its own count are skipped. Allocates nothing. */
    void process (const juce::AudioBuffer<float>& ambisonic, juce::AudioBuffer<float>& rotated, int numChannels) noexcept;

private:
    float lastYaw = 0.0f, lastPitch = 0.0f, lastRoll = 0.0f;
    float orientationPitch = 0.0f;
};
