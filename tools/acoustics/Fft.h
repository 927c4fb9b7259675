#pragma once

#include <complex>
#include <vector>

namespace acoustics
{
    /** In-place radix-2 FFT; the size must be a power of two. Forward: X[k] = sum x[n]
        e^{-i 2 pi k n / N}; inverse: divides by N. */
    void fft (std::vector<std::complex<double>>& data, bool inverse);

    /** The smallest power of two that is at least `n`. */
    size_t nextPowerOfTwo (size_t n);
}
