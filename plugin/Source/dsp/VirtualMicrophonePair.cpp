#include "VirtualMicrophonePair.h"
#include "SphericalHarmonicRotation.h"

namespace
{
    juce::dsp::Matrix<float> lookingAt (float azimuthDegrees)
    {
        return calculateRotationMatrix (azimuthDegrees, 0.0f, 0.0f, AmbiVirtualMic::order);
    }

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

void VirtualMicrophonePair::update (const VirtualMicrophoneSettings& settings)
{
    const auto stereoPair = settings.pair == DecodedPair::stereoPair;
    const auto midSide = settings.pair == DecodedPair::midSide;
    const auto modeChanged = stereoPair != isVirtualMicMode() || midSide != isMidSideMode();
    virtualMicMode.store (stereoPair, std::memory_order_relaxed);
    midSideMode.store (midSide, std::memory_order_relaxed);

    // Steering
    if (settings.micWidthDegrees != lastMicWidth || (modeChanged && stereoPair))
    {
        copyRotation (rotationFromAngles (settings.micWidthDegrees / 2.0f, 0.0f, 0.0f), steeringMatrixL);
        copyRotation (rotationFromAngles (-settings.micWidthDegrees / 2.0f, 0.0f, 0.0f), steeringMatrixR);
        virtualMicL.setSteeringMatrix (steeringMatrixL);
        virtualMicR.setSteeringMatrix (steeringMatrixR);
        lastMicWidth = settings.micWidthDegrees;
    }
    else if (midSide)
    {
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
        virtualMicL.setDirectivity (settings.msPattern * 0.5f);
        virtualMicR.setDirectivity (1.0f);
        lastMsPattern = settings.msPattern;
    }

    // Weighting
    const auto micType = (int) settings.micType;
    if (micType != lastMicType || (stereoPair && modeChanged))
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

void VirtualMicrophonePair::reset()
{
    virtualMicL.reset();
    virtualMicR.reset();
}
