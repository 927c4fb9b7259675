/*
 * Drives two AmbiVirtualMic instances as either a steered stereo pair or a mid-side pair, and
 * writes their outputs back into the host buffer. update stores the mode in atomic flags and
 * re-sends steering, directivity and weighting to both microphones when a value or the mode
 * changed. process runs both microphones over one block. decodeInPlace runs process into the work
 * buffers that prepare sized, then writes the two decoded channels, ramping the mid-side balance
 * gains from the values the last block stored.
 */
#include "VirtualMicrophonePair.h"
#include "SphericalHarmonicRotation.h"

namespace
{
    juce::dsp::Matrix<float> lookingAt (float azimuthDegrees)
    {
        return calculateRotationMatrix (azimuthDegrees, 0.0f, 0.0f, AmbiVirtualMic::order);
    }

    // Any index outside the enum's range from maxRE to figure8 falls back to basic, so an
    // out-of-range choice still gives a valid pattern.
    AmbiVirtualMicPatterns weightingFromParameter (int index)
    {
        return index >= maxRE && index <= figure8 ? static_cast<AmbiVirtualMicPatterns> (index) : basic;
    }
}

VirtualMicrophonePair::VirtualMicrophonePair()
    : midSteering (lookingAt (0.0f)),
      sideSteering (lookingAt (90.0f)),
      steeringMatrixL ((size_t) AmbiVirtualMic::numChannels, (size_t) AmbiVirtualMic::numChannels),
      steeringMatrixR ((size_t) AmbiVirtualMic::numChannels, (size_t) AmbiVirtualMic::numChannels)
{
}

void VirtualMicrophonePair::prepare (int maximumBlockSize)
{
    leftOrMidBuffer.setSize (1, juce::jmax (1, maximumBlockSize));
    rightOrSideBuffer.setSize (1, juce::jmax (1, maximumBlockSize));
}

void VirtualMicrophonePair::update (const VirtualMicrophoneSettings& settings)
{
    msBalance = settings.msBalance;
    msOutput = settings.msOutput;

    const auto stereoPair = settings.pair == DecodedPair::stereoPair;
    const auto midSide = settings.pair == DecodedPair::midSide;
    // Compared against the flags as they stood before the stores below, so a switch into a mode is
    // seen once and forces that mode's settings to be re-sent.
    const auto modeChanged = stereoPair != isVirtualMicMode() || midSide != isMidSideMode();
    virtualMicMode.store (stereoPair, std::memory_order_relaxed);
    midSideMode.store (midSide, std::memory_order_relaxed);

    // Width and type shape the stereo pair alone: automated in another mode, they wait
    // for the next switch into the pair instead of bending the mid or side microphone.

    // Steering
    if (stereoPair && (settings.micWidthDegrees != lastMicWidth || modeChanged))
    {
        // Each side is yawed by half the width: a width of 90 degrees aims the left microphone at
        // +45 and the right at -45.
        copyRotation (rotationFromAngles (settings.micWidthDegrees / 2.0f, 0.0f, 0.0f), steeringMatrixL);
        copyRotation (rotationFromAngles (-settings.micWidthDegrees / 2.0f, 0.0f, 0.0f), steeringMatrixR);
        virtualMicL.setSteeringMatrix (steeringMatrixL);
        virtualMicR.setSteeringMatrix (steeringMatrixR);
        lastMicWidth = settings.micWidthDegrees;
    }
    else if (midSide)
    {
        // Re-sent on every update while in mid-side; this only hands over the matrices built in
        // the constructor.
        virtualMicL.setSteeringMatrix (midSteering);
        virtualMicR.setSteeringMatrix (sideSteering);
    }

    // Directivity
    if (stereoPair && (settings.micPattern != lastMicPattern || modeChanged))
    {
        virtualMicL.setDirectivity (settings.micPattern);
        virtualMicR.setDirectivity (settings.micPattern);
        lastMicPattern = settings.micPattern;
    }
    else if (midSide && (settings.msPattern != lastMsPattern || modeChanged))
    {
        // msPattern runs from 0 to 2 and is halved into the 0 to 1 range that the stereo pair's
        // micPattern uses; the side microphone stays at directivity 1.
        virtualMicL.setDirectivity (settings.msPattern * 0.5f);
        virtualMicR.setDirectivity (1.0f);
        lastMsPattern = settings.msPattern;
    }

    // Weighting
    const auto micType = (int) settings.micType;
    if (stereoPair && (micType != lastMicType || modeChanged))
    {
        const auto weighting = weightingFromParameter (micType);
        virtualMicL.setPatterns (weighting, weighting, 0.0f);
        virtualMicR.setPatterns (weighting, weighting, 0.0f);
        lastMicType = micType;
    }
    else if (midSide)
    {
        virtualMicL.setPatterns (inPhase, inPhase, 0.0f);
        virtualMicR.setPatterns (figure8, figure8, 0.0f);
    }
}

void VirtualMicrophonePair::process (const juce::AudioBuffer<float>& ambisonic,
                                     juce::AudioBuffer<float>& leftOrMid,
                                     juce::AudioBuffer<float>& rightOrSide)
{
    virtualMicL.process (ambisonic, leftOrMid);
    virtualMicR.process (ambisonic, rightOrSide);
}

void VirtualMicrophonePair::decodeInPlace (juce::AudioBuffer<float>& buffer)
{
    // The sample count never exceeds what prepare sized the work buffers for. The B-format view
    // wraps buffer's own channel pointers, so process must read it before the clear below
    // overwrites those channels.
    const auto numSamples = juce::jmin (buffer.getNumSamples(), leftOrMidBuffer.getNumSamples());
    const juce::AudioBuffer<float> ambisonic (buffer.getArrayOfWritePointers(),
                                              juce::jmin (buffer.getNumChannels(), AmbiVirtualMic::numChannels), numSamples);
    juce::AudioBuffer<float> left (leftOrMidBuffer.getArrayOfWritePointers(), 1, numSamples);
    juce::AudioBuffer<float> right (rightOrSideBuffer.getArrayOfWritePointers(), 1, numSamples);
    process (ambisonic, left, right);

    buffer.clear();
    if (buffer.getNumChannels() < 2 || numSamples <= 0)
        return;

    if (isVirtualMicMode())
    {
        buffer.copyFrom (0, 0, left, 0, 0, numSamples);
        buffer.copyFrom (1, 0, right, 0, 0, numSamples);
        return;
    }

    // Balance 0 gives 0.5 to each; balance 1 gives mid 1 and side 0; balance -1 gives mid 0 and
    // side 1.
    const auto midTarget = 0.5f + 0.5f * msBalance, sideTarget = 0.5f - 0.5f * msBalance;
    // Ramps start from the gains stored at the end of the previous block, so a balance move glides
    // instead of stepping.
    const auto midFrom = getMidGain(), sideFrom = getSideGain();
    const auto* mid = left.getReadPointer (0);
    const auto* side = right.getReadPointer (0);

    buffer.addFromWithRamp (0, 0, mid, numSamples, midFrom, midTarget);
    if (msOutput == MidSideOutput::stereo)
    {
        // left = mid + side, right = mid - side.
        buffer.addFromWithRamp (0, 0, side, numSamples, sideFrom, sideTarget);
        buffer.addFromWithRamp (1, 0, mid, numSamples, midFrom, midTarget);
        buffer.addFromWithRamp (1, 0, side, numSamples, -sideFrom, -sideTarget);
    }
    else
    {
        buffer.addFromWithRamp (1, 0, side, numSamples, sideFrom, sideTarget);
    }

    midGain.store (midTarget, std::memory_order_relaxed);
    sideGain.store (sideTarget, std::memory_order_relaxed);
}

void VirtualMicrophonePair::reset()
{
    virtualMicL.reset();
    virtualMicR.reset();
    leftOrMidBuffer.clear();
    rightOrSideBuffer.clear();
}
