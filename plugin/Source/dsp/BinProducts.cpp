#include "BinProducts.h"

#include <cstddef>

#if defined(__GNUC__)

namespace
{
    // Eight floats: two SSE registers on any x86-64, one AVX register where there is AVX;
    // read and written in place at any float's alignment.
    typedef float Vector __attribute__ ((vector_size (32), aligned (4), may_alias));
    constexpr int lanes = 8;

    inline const Vector& at (const float* p) noexcept { return *reinterpret_cast<const Vector*> (p); }
    inline Vector& at (float* p) noexcept { return *reinterpret_cast<Vector*> (p); }

    /** `vectors` x 8 bins of every term, from `bin` on, summed in registers: enough
        independent sums that consecutive terms' multiply-adds do not wait on each other. */
    template <int vectors>
    __attribute__ ((always_inline)) inline void addProductsOfBins (float* y, const float* const* x, const float* const* h, int numTerms, int stride, int bin) noexcept
    {
        Vector real[(std::size_t) vectors], imaginary[(std::size_t) vectors];
        #pragma GCC unroll 8
        for (int v = 0; v < vectors; ++v)
        {
            real[v] = at (y + bin + v * lanes);
            imaginary[v] = at (y + stride + bin + v * lanes);
        }

        for (int t = 0; t < numTerms; ++t)
        {
            const auto* xr = x[t] + bin;
            const auto* xi = xr + stride;
            const auto* hr = h[t] + bin;
            const auto* hi = hr + stride;
            #pragma GCC unroll 8
            for (int v = 0; v < vectors; ++v)
            {
                const auto &a = at (xr + v * lanes), &b = at (xi + v * lanes);
                const auto &c = at (hr + v * lanes), &d = at (hi + v * lanes);
                // One product per statement: each becomes a fused multiply-add.
                real[v] += a * c;
                real[v] -= b * d;
                imaginary[v] += a * d;
                imaginary[v] += b * c;
            }
        }

        #pragma GCC unroll 8
        for (int v = 0; v < vectors; ++v)
        {
            at (y + bin + v * lanes) = real[v];
            at (y + stride + bin + v * lanes) = imaginary[v];
        }
    }

    // stride is a multiple of eight (RealFft::alignment). Four vectors at a time, and the
    // rest in one go: a lone vector would wait on each term's sum before the next.
    __attribute__ ((always_inline)) inline void addAllBins (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept
    {
        int bin = 0;
        for (; stride - bin > 6 * lanes; bin += 4 * lanes)
            addProductsOfBins<4> (y, x, h, numTerms, stride, bin);

        switch ((stride - bin) / lanes)
        {
            case 6: addProductsOfBins<6> (y, x, h, numTerms, stride, bin); break;
            case 5: addProductsOfBins<5> (y, x, h, numTerms, stride, bin); break;
            case 4: addProductsOfBins<4> (y, x, h, numTerms, stride, bin); break;
            case 3: addProductsOfBins<3> (y, x, h, numTerms, stride, bin); break;
            case 2: addProductsOfBins<2> (y, x, h, numTerms, stride, bin); break;
            case 1: addProductsOfBins<1> (y, x, h, numTerms, stride, bin); break;
            default: break;
        }
    }

    void addOnAnyProcessor (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept
    {
        addAllBins (y, x, h, numTerms, stride);
    }

   #if defined(__x86_64__)
    // One build for every x86-64 processor, AVX2 and fused multiply-adds where the
    // processor has them. Chosen once, before main, by a plain function pointer (an ifunc
    // would be resolved before a sanitizer's runtime is up).
    __attribute__ ((target ("avx2,fma"))) void addWithAvx2 (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept
    {
        addAllBins (y, x, h, numTerms, stride);
    }

    using Kernel = void (*) (float*, const float* const*, const float* const*, int, int) noexcept;

    Kernel fastestKernel() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? addWithAvx2 : addOnAnyProcessor;
    }

    const Kernel kernel = fastestKernel();
   #else
    constexpr auto kernel = addOnAnyProcessor;
   #endif
}

void addBinProducts (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept
{
    kernel (y, x, h, numTerms, stride);
}

#else

void addBinProducts (float* y, const float* const* x, const float* const* h, int numTerms, int stride) noexcept
{
    for (int t = 0; t < numTerms; ++t)
        for (int b = 0; b < stride; ++b)
        {
            const auto xr = x[t][b], xi = x[t][stride + b], hr = h[t][b], hi = h[t][stride + b];
            y[b] += xr * hr - xi * hi;
            y[stride + b] += xr * hi + xi * hr;
        }
}

#endif
