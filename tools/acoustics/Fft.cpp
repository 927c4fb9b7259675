/*
 * Radix-2 FFT in place: nextPowerOfTwo sizes the zero-padded buffers that callers pass to fft,
 * which first reorders the data by bit-reversed index and then merges butterflies of doubling
 * length, from 2 up to the full size.
 */
#include "Fft.h"

#include <cassert>
#include <cmath>

namespace acoustics
{
    size_t nextPowerOfTwo (size_t n)
    {
        size_t size = 1;
        // For n of 0 or 1 the result is 1; for n = 96192 it is 131072.
        while (size < n)
            size <<= 1;
        return size;
    }

    void fft (std::vector<std::complex<double>>& data, bool inverse)
    {
        const auto n = data.size();
        assert (n > 0 && (n & (n - 1)) == 0);

        // j tracks i's bit-reversed index: adding one to j from the top bit down clears set bits
        // until it sets a clear one, and swapping only when i < j exchanges each pair once.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            auto bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (data[i], data[j]);
        }

        const auto sign = inverse ? 1.0 : -1.0;
        for (size_t length = 2; length <= n; length <<= 1)
        {
            const auto angle = sign * 2.0 * 3.14159265358979323846 / (double) length;
            const std::complex<double> step (std::cos (angle), std::sin (angle));

            for (size_t start = 0; start < n; start += length)
            {
                std::complex<double> w (1.0, 0.0);
                for (size_t k = 0; k < length / 2; ++k)
                {
                    const auto even = data[start + k];
                    const auto odd = data[start + k + length / 2] * w;
                    data[start + k] = even + odd;
                    data[start + k + length / 2] = even - odd;
                    w *= step;
                }
            }
        }

        if (inverse)
            for (auto& value : data)
                value /= (double) n;
    }
}
