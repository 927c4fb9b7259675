#pragma once

/** Sums of products of spectra in the planar layout of RealFft (the real parts of the
    bins, then, `stride` floats on, the imaginary parts):

        y += x[0] h[0] + x[1] h[1] + ... + x[numTerms - 1] h[numTerms - 1]

    over every bin. The sum is kept in registers across the terms, a stretch of bins at a
    time, so that y is read and written once however many terms there are: the frequency
    domain's inner loop, where a partitioned convolution spends most of its time. Picks the
    widest vector instructions the processor has when it runs.

    `stride` is a multiple of RealFft::alignment; the padding bins between `numBins` and
    `stride` are computed too (they carry nothing). Wait-free, allocation-free. */
void addBinProducts (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept;

/** Collects terms for addBinProducts and sums them into `y` in batches: any number
    of terms, no allocation. Call flush() after the last term. */
class BinProductSum
{
public:
    BinProductSum (float* sum, int strideOfSpectra) noexcept : y (sum), stride (strideOfSpectra) {}

    void add (const float* x, const float* h) noexcept
    {
        xs[count] = x;
        hs[count] = h;
        if (++count == capacity)
            flush();
    }

    void flush() noexcept
    {
        if (count > 0)
            addBinProducts (y, xs, hs, count, stride);
        count = 0;
    }

private:
    static constexpr int capacity = 32;
    float* const y;
    const int stride;
    const float* xs[capacity];
    const float* hs[capacity];
    int count = 0;
};
