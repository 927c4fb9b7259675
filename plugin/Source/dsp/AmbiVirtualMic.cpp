/*
 * Forms one virtual-microphone signal as a weighted sum of ambisonic channels. For each order k up
 * to `order`, the coefficient table is weighted by a blend of two order weightings and kept as
 * column k of orderPatterns. Directivity interpolates between neighbouring columns, and
 * steeringMatrix turns that pattern into per-channel weights. Setters only store values and raise
 * needsUpdate; process recomputes at the start of a block and ramps from the last block's weights.
 * Finished weights are copied for other threads under a spin lock that the processing side only
 * tries.
 */
#include "AmbiVirtualMic.h"
#include "OrderWeights.h"

namespace
{
    // Weight of order n in a beam of order beamOrder; figure8 keeps first order alone, and basic
    // gives every order 1.
    float weightOfOrder (AmbiVirtualMicPatterns weighting, int beamOrder, int n)
    {
        switch (weighting)
        {
            case maxRE:   return OrderWeights::maxRE (beamOrder, n);
            case inPhase: return OrderWeights::inPhase (beamOrder, n);
            case figure8: return n == 1 ? 1.0f : 0.0f;
            case basic:   break;
        }
        return 1.0f;
    }

    // Relies on the enum running from basic to figure8; anything outside that range falls back to
    // basic.
    AmbiVirtualMicPatterns sanitised (AmbiVirtualMicPatterns weighting)
    {
        return weighting >= basic && weighting <= figure8 ? weighting : basic;
    }
}

const AmbiVirtualMic::BeamCoefficients AmbiVirtualMic::beamCoefficients {
    1.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f, -2.5f, 0.0f,
    4.33013f, 0.0f, 0.0f, 0.0f, 0.0f, -4.28661f, 0.0f, 5.53399f,
    0.0f, 0.0f, 0.0f, 0.0f, 3.375f, 0.0f, -5.03115f, 0.0f,
    6.65559f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.32535f,
    0.0f, -5.75204f, 0.0f, 7.71717f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, -4.0625f, 0.0f, 5.88712f, 0.0f, -6.44902f, 0.0f,
    8.73201f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, -6.20098f, 0.0f, 6.44425f, 0.0f, -7.12438f, 0.0f, 9.7089f,
};

AmbiVirtualMic::AmbiVirtualMic()
    : steeringMatrix (juce::dsp::Matrix<float>::identity ((size_t) numChannels)),
      orderPatterns ((size_t) numChannels, (size_t) order + 1)
{
    updateInterpolationPatterns();
}

void AmbiVirtualMic::applyByOrderWeights (BeamCoefficients& coefficients, int beamOrder) const
{
    std::array<float, 8> w {};

    if (beamOrder == 0)
    {
        w[0] = 1.0f; // order 0 is omnidirectional whatever the weighting
    }
    else
    {
        // A linear blend of the two weightings: with patternMix 0.25, each w[n] is 0.75 of
        // patternA's weight plus 0.25 of patternB's.
        for (int n = 0; n <= beamOrder; ++n)
            w[(size_t) n] = (1.0f - patternMix) * weightOfOrder (patternA, beamOrder, n)
                          + patternMix * weightOfOrder (patternB, beamOrder, n);
    }

    // Each order n contributes (2n + 1) times its weight; with basic at order 1 that is 1 + 3 = 4,
    // so every coefficient is divided by 4.
    float lookDirectionGain = 0.0f;
    for (int n = 0; n <= beamOrder; ++n)
        lookDirectionGain += (float) (2 * n + 1) * w[(size_t) n];

    // Order n occupies channels n squared to n squared plus 2n, so order 2 covers channels 4 to 8.
    for (int n = 0; n <= beamOrder; ++n)
        for (int i = n * n; i <= n * n + 2 * n; ++i)
            coefficients[(size_t) i] *= w[(size_t) n] / lookDirectionGain;
}

void AmbiVirtualMic::updateInterpolationPatterns()
{
    orderPatterns.clear();

    // Column k is the beam cut off at order k; rows above (k + 1) squared stay zero from the
    // clear.
    for (int k = 0; k <= order; ++k)
    {
        auto beam = beamCoefficients;
        applyByOrderWeights (beam, k);

        for (int j = 0; j < (k + 1) * (k + 1); ++j)
            orderPatterns ((size_t) j, (size_t) k) = beam[(size_t) j];
    }
}

void AmbiVirtualMic::updateVirtualMicPattern()
{
    // Figure 8 spans omnidirectional to the dipole only; the others reach second order.
    const auto span = patternA == figure8 && patternB == figure8 ? 1.0f : (float) order;
    // With order 2, span 2 and directivity 0.75, t is 1.5: lo is 1, hi is 2 and f is 0.5, an even
    // blend of columns 1 and 2.
    const auto t = juce::jlimit (0.0f, (float) order, span * directivity);

    const auto lo = (int) std::floor (t);
    // At t equal to order, hi stays at lo, so no column past the last one is read.
    const auto hi = lo == order ? lo : (int) std::ceil (t);
    const auto f = t - (float) lo;

    for (size_t j = 0; j < (size_t) numChannels; ++j)
        pattern[j] = (1.0f - f) * orderPatterns (j, (size_t) lo) + f * orderPatterns (j, (size_t) hi);

    // weights is steeringMatrix times pattern, one weight per ambisonic channel.
    for (size_t i = 0; i < (size_t) numChannels; ++i)
    {
        float gain = 0.0f;
        for (size_t j = 0; j < (size_t) numChannels; ++j)
            gain += steeringMatrix (i, j) * pattern[j];
        weights[i] = gain;
    }

    needsUpdate = false;
    publishPending = true;
}

void AmbiVirtualMic::process (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output)
{
    const auto numInputs = juce::jmin (input.getNumChannels(), numChannels);
    const auto numSamples = input.getNumSamples();

    if (needsUpdate)
        updateVirtualMicPattern();

    // Only channel 0 receives the sum; every other output channel is left silent.
    output.clear();

    if (numSamples > 0)
    {
        for (int i = 0; i < numInputs; ++i)
        {
            const auto from = previousWeights[(size_t) i];
            const auto to = weights[(size_t) i];

            // Unchanged weights need no ramp, and zero weights add nothing.
            if (from == to)
            {
                if (to != 0.0f)
                    output.addFrom (0, 0, input, i, 0, numSamples, to);
            }
            else
            {
                // Sample s gets from + s (to - from) / numSamples.
                output.addFromWithRamp (0, 0, input.getReadPointer (i), numSamples, from, to);
            }
        }
    }

    // The next block ramps from these values.
    previousWeights = weights;

    if (publishPending)
        publishWeights();
}

void AmbiVirtualMic::setPatterns (AmbiVirtualMicPatterns a, AmbiVirtualMicPatterns b, float mix)
{
    a = sanitised (a);
    b = sanitised (b);

    // Unchanged settings skip the rebuild and keep the current weights without a ramp.
    if (a == patternA && b == patternB && mix == patternMix)
        return;

    patternA = a;
    patternB = b;
    patternMix = mix;
    updateInterpolationPatterns();
    needsUpdate = true;
}

void AmbiVirtualMic::setDirectivity (float value)
{
    if (value == directivity)
        return;

    directivity = value;
    needsUpdate = true;
}

void AmbiVirtualMic::setSteeringMatrix (const juce::dsp::Matrix<float>& matrix)
{
    const auto sameSize = matrix.getNumRows() == steeringMatrix.getNumRows()
                       && matrix.getNumColumns() == steeringMatrix.getNumColumns();

    if (! sameSize)
    {
        // A change of size replaces the matrix by assignment, which may allocate.
        steeringMatrix = matrix;
        needsUpdate = true;
        return;
    }

    auto* current = steeringMatrix.getRawDataPointer();
    const auto* proposed = matrix.getRawDataPointer();
    const auto size = matrix.getNumRows() * matrix.getNumColumns();

    bool moved = false;
    // Element changes of 0.0001 or less keep the old matrix and mark nothing for update.
    for (size_t i = 0; i < size && ! moved; ++i)
        moved = std::abs (proposed[i] - current[i]) > 0.0001f;

    if (! moved)
        return;

    // Copied in place: a steering change on the audio thread allocates nothing.
    std::copy (proposed, proposed + size, current);
    needsUpdate = true;
}

void AmbiVirtualMic::reset()
{
    // Recomputes at once and sets previousWeights to match, so the next block starts at the new
    // weights with no ramp.
    updateVirtualMicPattern();
    previousWeights = weights;
    publishWeights();
}

void AmbiVirtualMic::publishWeights()
{
    // Never wait on the audio thread: if a reader holds the lock, try again next block.
    const juce::SpinLock::ScopedTryLockType lock (publishedWeightsLock);
    // publishPending stays set, so the next process call tries again.
    if (! lock.isLocked())
        return;

    publishedWeights = weights;
    publishPending = false;
}

std::array<float, AmbiVirtualMic::numChannels> AmbiVirtualMic::getWeights() const
{
    const juce::SpinLock::ScopedLockType lock (publishedWeightsLock);
    return publishedWeights;
}
