#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

/** Float storage aligned for vector instructions and for the FFT (FFTW's allocator where
    FFTW is used). Zeroed on creation. Not for the audio thread to create. */
class AlignedFloats
{
public:
    AlignedFloats() = default;
    explicit AlignedFloats (size_t size);
    ~AlignedFloats();

    AlignedFloats (AlignedFloats&&) noexcept;
    AlignedFloats& operator= (AlignedFloats&&) noexcept;
    AlignedFloats (const AlignedFloats&) = delete;
    AlignedFloats& operator= (const AlignedFloats&) = delete;

    float* data() noexcept { return values; }
    const float* data() const noexcept { return values; }
    size_t size() const noexcept { return count; }
    void clear() noexcept;

private:
    float* values = nullptr;
    size_t count = 0;
};

/** A real FFT of one power-of-two size, out of place, with the spectrum planar: the
    `size / 2 + 1` real parts, then, at `getStride()` floats from them, the imaginary
    parts: the layout in which products of spectra vectorise. A spectrum takes
    `getSpectrumSize()` floats.

    On FFTW (Linux), plans are measured, once per size and process (FFTW keeps what it
    learnt for every later instance), which takes time: make RealFfts off the audio
    thread. Elsewhere, JUCE's FFT does the work. Every array passed in must come from an
    AlignedFloats and start at a multiple of `alignment` floats from its beginning.

    Threading: forward and inverse are wait-free and allocation-free; one thread at a time
    per instance. */
class RealFft
{
public:
    static constexpr int alignment = 8;

    explicit RealFft (int size);
    ~RealFft();

    /** How plans are made from now on, process-wide: measured (the fastest transforms,
        after up to a second of trials per size, once per process) or estimated (at once;
        for a tool that runs briefly, where its start-up counts more than the last per cent
        of speed). Measured unless told. */
    enum class Planning { measured, estimated };
    static void setPlanning (Planning) noexcept;

    int getSize() const noexcept { return size; }
    int getNumBins() const noexcept { return size / 2 + 1; }
    int getStride() const noexcept { return (getNumBins() + alignment - 1) / alignment * alignment; }
    int getSpectrumSize() const noexcept { return 2 * getStride(); }

    /** `size` samples to a planar spectrum. */
    void forward (const float* samples, float* spectrum) noexcept;

    /** Back to `size` samples, scaled by 1 / size; the spectrum is used up (overwritten). */
    void inverse (float* spectrum, float* samples) noexcept;

private:
    const int size;
    struct Plans;
    std::unique_ptr<Plans> plans;
};
