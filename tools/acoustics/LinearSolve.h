#pragma once

// Dense linear systems, small enough (tens of unknowns) for Gaussian elimination with
// partial pivoting: the normal equations of the calibration fit and the per-frequency
// least squares of the unit's filter design.

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace acoustics
{
    /** A row-major matrix of `rows` x `columns`. */
    template <typename T>
    struct Matrix
    {
        int rows = 0, columns = 0;
        std::vector<T> values;

        Matrix (int r, int c) : rows (r), columns (c), values ((size_t) (r * c)) {}

        T& operator() (int r, int c)             { return values[(size_t) (r * columns + c)]; }
        const T& operator() (int r, int c) const { return values[(size_t) (r * columns + c)]; }
    };

    /** Solves A X = B for X in place of B (A square, B with any number of columns); A is
        destroyed. False when A is singular to working precision. */
    template <typename T>
    bool solveInPlace (Matrix<T>& a, Matrix<T>& b)
    {
        const auto n = a.rows;
        double largest = 0.0;
        for (const auto& v : a.values)
            largest = std::max (largest, (double) std::abs (v));

        for (int column = 0; column < n; ++column)
        {
            auto pivot = column;
            for (int r = column + 1; r < n; ++r)
                if (std::abs (a (r, column)) > std::abs (a (pivot, column)))
                    pivot = r;

            if (! (std::abs (a (pivot, column)) > 1e-14 * largest))
                return false;

            if (pivot != column)
            {
                for (int c = 0; c < n; ++c)
                    std::swap (a (pivot, c), a (column, c));
                for (int c = 0; c < b.columns; ++c)
                    std::swap (b (pivot, c), b (column, c));
            }

            for (int r = column + 1; r < n; ++r)
            {
                const auto factor = a (r, column) / a (column, column);
                if (factor == T {})
                    continue;
                for (int c = column; c < n; ++c)
                    a (r, c) -= factor * a (column, c);
                for (int c = 0; c < b.columns; ++c)
                    b (r, c) -= factor * b (column, c);
            }
        }

        for (int r = n - 1; r >= 0; --r)
            for (int c = 0; c < b.columns; ++c)
            {
                auto sum = b (r, c);
                for (int k = r + 1; k < n; ++k)
                    sum -= a (r, k) * b (k, c);
                b (r, c) = sum / a (r, r);
            }
        return true;
    }
}
