/*
 * Provides aligned float storage and a real FFT with a planar spectrum, using either FFTW or
 * JUCE's FFT depending on JUCE_DSP_USE_STATIC_FFTW. Each RealFft owns its Plans, which hold an
 * interleaved scratch buffer. forward() transforms into that scratch buffer and then splits it
 * into the real and imaginary halves; inverse() interleaves first and then transforms back. A
 * process-wide planning choice is read when each RealFft is constructed, so setPlanning() affects
 * only instances made afterwards.
 */
#include "RealFft.h"

#include <atomic>

#if JUCE_DSP_USE_STATIC_FFTW
 #include <fftw3.h>
#endif

#if JUCE_DSP_USE_STATIC_FFTW
AlignedFloats::AlignedFloats (size_t size) : values (fftwf_alloc_real (size)), count (size) { clear(); }
AlignedFloats::~AlignedFloats() { fftwf_free (values); }
#else
// std::aligned_alloc needs a size that is a multiple of the alignment, so the count is rounded up
// to the next multiple of 8 floats, 32 bytes. For example, 10 floats allocate 16, and 16 allocate
// 24.
AlignedFloats::AlignedFloats (size_t size)
    : values (static_cast<float*> (std::aligned_alloc (RealFft::alignment * sizeof (float),
                                                       (size + RealFft::alignment) / RealFft::alignment * RealFft::alignment * sizeof (float)))),
      count (size)
{
    clear();
}
AlignedFloats::~AlignedFloats() { std::free (values); }
#endif

AlignedFloats::AlignedFloats (AlignedFloats&& other) noexcept
    : values (std::exchange (other.values, nullptr)), count (std::exchange (other.count, 0)) {}

// The swap leaves this object's old storage in `other`, which frees it when destroyed.
AlignedFloats& AlignedFloats::operator= (AlignedFloats&& other) noexcept
{
    std::swap (values, other.values);
    std::swap (count, other.count);
    return *this;
}

void AlignedFloats::clear() noexcept
{
    // values is null after default construction or after being moved from.
    if (values != nullptr)
        std::fill (values, values + count, 0.0f);
}

namespace
{
    std::atomic<RealFft::Planning> planning { RealFft::Planning::measured };
}

void RealFft::setPlanning (Planning howToPlan) noexcept
{
    planning.store (howToPlan);
}

//==============================================================================
#if JUCE_DSP_USE_STATIC_FFTW

namespace
{
    /** FFTW's planner is not thread-safe, and the framework's own FFTs (its convolution,
        on threads of its own) plan with it too: the planner is made safe for every caller
        before any code plans. */
    const struct ThreadSafePlanner
    {
        // Runs during static initialisation, before any code can plan.
        ThreadSafePlanner() { fftwf_make_planner_thread_safe(); }
    } threadSafePlanner;
}

struct RealFft::Plans
{
    // size + 2 floats hold size / 2 + 1 interleaved complex bins.
    explicit Plans (int size) : interleaved ((size_t) (size + 2)) {}

    fftwf_plan forward = nullptr, inverse = nullptr;

    // FFTW's interleaved real transforms run up to twice as fast as its split ones at the
    // sizes a convolution uses; converting to and from the planar layout costs less than
    // the difference.
    AlignedFloats interleaved;
    fftwf_complex* bins() noexcept { return reinterpret_cast<fftwf_complex*> (interleaved.data()); }
};

RealFft::RealFft (int fftSize) : size (fftSize), plans (std::make_unique<Plans> (fftSize))
{
    // The plans are made on scratch arrays because FFTW_MEASURE overwrites the arrays it plans
    // with. forward and inverse later apply the plans to the caller's arrays, which must share the
    // scratch arrays' alignment.
    AlignedFloats samples ((size_t) size);
    const auto flags = planning.load() == Planning::measured ? FFTW_MEASURE : FFTW_ESTIMATE;
    plans->forward = fftwf_plan_dft_r2c_1d (size, samples.data(), plans->bins(), flags);
    plans->inverse = fftwf_plan_dft_c2r_1d (size, plans->bins(), samples.data(), flags);
}

RealFft::~RealFft()
{
    fftwf_destroy_plan (plans->forward);
    fftwf_destroy_plan (plans->inverse);
}

void RealFft::forward (const float* samples, float* spectrum) noexcept
{
    fftwf_execute_dft_r2c (plans->forward, const_cast<float*> (samples), plans->bins());

    const auto* bins = plans->interleaved.data();
    auto* real = spectrum;
    auto* imaginary = spectrum + getStride();
    // Splits the interleaved bins into the real half and the imaginary half, which starts
    // getStride() floats later.
    for (int b = 0; b < getNumBins(); ++b)
    {
        real[b] = bins[2 * b];
        imaginary[b] = bins[2 * b + 1];
    }
}

void RealFft::inverse (float* spectrum, float* samples) noexcept
{
    // FFTW's inverse is unnormalised, so the bins are scaled on the way in. For example, size 1024
    // scales by about 0.000977.
    const auto scale = 1.0f / (float) size;
    const auto* real = spectrum;
    const auto* imaginary = spectrum + getStride();
    auto* bins = plans->interleaved.data();
    for (int b = 0; b < getNumBins(); ++b)
    {
        bins[2 * b] = real[b] * scale;
        bins[2 * b + 1] = imaginary[b] * scale;
    }

    fftwf_execute_dft_c2r (plans->inverse, plans->bins(), samples);
}

#else

struct RealFft::Plans
{
    // The FFT order is log2 (size), and the work buffer holds 2 * size floats for JUCE's real-only
    // transforms.
    explicit Plans (int size) : fft (juce::roundToInt (std::log2 (size))), work ((size_t) (2 * size)) {}
    juce::dsp::FFT fft;
    std::vector<float> work; // JUCE's FFT works in place on interleaved values
};

RealFft::RealFft (int fftSize) : size (fftSize), plans (std::make_unique<Plans> (fftSize)) {}
RealFft::~RealFft() = default;

void RealFft::forward (const float* samples, float* spectrum) noexcept
{
    auto* real = spectrum;
    auto* imaginary = spectrum + getStride();
    auto* work = plans->work.data();
    std::copy_n (samples, size, work);
    // The upper half is zeroed because the transform works in place across all 2 * size floats.
    std::fill (work + size, work + 2 * size, 0.0f);
    // The flag asks for only the non-negative frequency bins, which are the size / 2 + 1 bins read
    // below.
    plans->fft.performRealOnlyForwardTransform (work, true);
    for (int b = 0; b < getNumBins(); ++b)
    {
        real[b] = work[2 * b];
        imaginary[b] = work[2 * b + 1];
    }
}

void RealFft::inverse (float* spectrum, float* samples) noexcept
{
    const auto* real = spectrum;
    const auto* imaginary = spectrum + getStride();
    auto* work = plans->work.data();
    for (int b = 0; b < getNumBins(); ++b)
    {
        work[2 * b] = real[b];
        work[2 * b + 1] = imaginary[b];
    }
    plans->fft.performRealOnlyInverseTransform (work);
    std::copy_n (work, size, samples);
}

#endif
