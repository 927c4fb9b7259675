/*
 * Turns yaw, pitch, roll and a mounting choice into a second-order spherical-harmonic rotation and
 * applies it to blocks of ambisonic audio. update rebuilds both the previous and the current
 * matrix, each being the user rotation times the mounting correction, but only when an input
 * changed. process ramps every entry from the previous matrix to the current one across one block,
 * then copies current into previous. update must therefore run before process in a block for a
 * change to ramp over that block.
 */
#include "SoundFieldRotation.h"
#include "SphericalHarmonicRotation.h"

namespace
{
    struct MountingAngles
    {
        float yawDegrees, pitchDegrees;
    };

    MountingAngles mountingAngles (MicOrientation orientation) noexcept
    {
        switch (orientation)
        {
            case MicOrientation::invert:  return { 180.0f, 180.0f };
            case MicOrientation::endFire: return { 0.0f, -90.0f };
            case MicOrientation::upright: break;
        }
        return { 0.0f, 0.0f };
    }
}

MicOrientation micOrientationFromParameter (float value) noexcept
{
    // Rounding lets a float choice parameter pick a mounting: 0.6 rounds to 1 (invert), and 2.4
    // rounds to 2 (end-fire).
    switch (juce::roundToInt (value))
    {
        case 1:  return MicOrientation::invert;
        case 2:  return MicOrientation::endFire;
        default: return MicOrientation::upright;
    }
}

SoundFieldRotation::SoundFieldRotation()
    : rotationMatrix (juce::dsp::Matrix<float>::identity (9)),
      previousRotationMatrix (rotationMatrix)
{
}

bool SoundFieldRotation::update (float yawDegrees, float pitchDegrees, float rollDegrees, MicOrientation orientation) noexcept
{
    const auto mounting = mountingAngles (orientation);

    // Only the mounting's pitch tells the three mountings apart ("Invert" and "Upright"
    // differ in pitch too), so it stands for the whole mounting here.
    if (yawDegrees == lastYaw && pitchDegrees == lastPitch && rollDegrees == lastRoll
        && mounting.pitchDegrees == orientationPitch)
        return false;

    orientationPitch = mounting.pitchDegrees;

    const auto correction = rotationFromAngles (mounting.yawDegrees, mounting.pitchDegrees, 0.0f);
    // The previous matrix is rebuilt from the old angles but with the new mounting correction, so
    // a mounting change jumps at once while yaw, pitch and roll ramp from their old values.
    copyRotation (rotationFromAngles (lastYaw, -lastPitch, -lastRoll) * correction, previousRotationMatrix);
    rotationChanged = true;

    lastYaw = yawDegrees;
    lastPitch = pitchDegrees;
    lastRoll = rollDegrees;
    copyRotation (rotationFromAngles (yawDegrees, -pitchDegrees, -rollDegrees) * correction, rotationMatrix);
    return true;
}

void SoundFieldRotation::process (const juce::AudioBuffer<float>& ambisonic, juce::AudioBuffer<float>& rotated, int numChannels) noexcept
{
    const auto numSamples = juce::jmin (ambisonic.getNumSamples(), rotated.getNumSamples());
    // Clamped to the matrix size and the input's channel count, so a 4-channel first-order buffer
    // touches only the top-left 4 x 4 entries.
    numChannels = juce::jlimit (0, (int) rotationMatrix.getNumRows(), juce::jmin (numChannels, ambisonic.getNumChannels()));

    for (int k = 0; k < juce::jmin (numChannels, rotated.getNumChannels()); ++k)
    {
        rotated.clear (k, 0, numSamples);
        for (int l = 0; l < numChannels; ++l)
        {
            const auto from = previousRotationMatrix ((size_t) k, (size_t) l);
            const auto to = rotationMatrix ((size_t) k, (size_t) l);

            // Entries that stay put and are zero are skipped, which saves most of the work because
            // most entries of a rotation are zero.
            if (from != to)
                rotated.addFromWithRamp (k, 0, ambisonic.getReadPointer (l), numSamples, from, to);
            else if (to != 0.0f)
                rotated.addFrom (k, 0, ambisonic, l, 0, numSamples, to);
        }
    }

    if (rotationChanged)
    {
        // Both matrices are always 9 x 9; copy in place.
        const auto size = rotationMatrix.getNumRows() * rotationMatrix.getNumColumns();
        std::copy (rotationMatrix.begin(), rotationMatrix.begin() + size, previousRotationMatrix.begin());
        rotationChanged = false;
    }
}
