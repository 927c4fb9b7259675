#include "DirectionalFit.h"
#include "ImperfectUnits.h"
#include "LinearSolve.h"

#include <cmath>
#include <sstream>

namespace acoustics
{
    namespace
    {
        constexpr int numCapsules = ArrayModel::numCapsules;
        constexpr int perCapsule = 5;  // log gain, a, two tilts, radius in mm
        constexpr int numParameters = perCapsule * numCapsules;
        constexpr double gaugeWeight = 100.0;
        constexpr int maxIterations = 60;

        // A fit this far from the recordings means they are not what the model describes:
        // a wrong direction, a second source, a capsule not working.
        constexpr double largestRelativeResidual = 0.1;

        // Standard errors beyond these mean the directions do not pin the capsule down.
        constexpr CapsuleUncertainty largestUncertainty { 0.5, 0.05, 3.0, 1.0e-3 };

        using Parameters = std::vector<double>;

        CapsuleArray unitOf (const Parameters& p)
        {
            auto unit = CapsuleArray::ideal();
            for (int k = 0; k < numCapsules; ++k)
            {
                const auto* q = &p[(size_t) (perCapsule * k)];
                auto& capsule = unit.capsules[(size_t) k];
                capsule.gain = std::exp (q[0]);
                capsule.omniShare = q[1];
                capsule.axis = tilted (capsule.axis, q[2], q[3]);
                capsule.radiusMetres = q[4] * 1e-3;
            }
            return unit;
        }

        Parameters designParameters()
        {
            Parameters p;
            for (int k = 0; k < numCapsules; ++k)
                p.insert (p.end(), { 0.0, ArrayModel::cardioidOmniShare, 0.0, 0.0, ArrayModel::radiusMetres * 1e3 });
            return p;
        }

        /** Real and imaginary parts of every misfit, then the gauge residual. */
        std::vector<double> residuals (const Parameters& p, const std::vector<DirectionalMeasurement>& measurements,
                                       const std::vector<double>& frequenciesHz)
        {
            const auto unit = unitOf (p);
            std::vector<double> r;
            for (const auto& measurement : measurements)
                for (size_t i = 0; i < frequenciesHz.size(); ++i)
                {
                    CapsuleValues h;
                    Complex sum;
                    for (int k = 0; k < numCapsules; ++k)
                        sum += (h[(size_t) k] = unit.response (k, measurement.source, frequenciesHz[i]));

                    for (int k = 0; k < numCapsules; ++k)
                    {
                        const auto misfit = measurement.transfers[i][(size_t) k] - h[(size_t) k] / sum;
                        r.push_back (misfit.real());
                        r.push_back (misfit.imag());
                    }
                }

            double logGains = 0.0;
            for (int k = 0; k < numCapsules; ++k)
                logGains += p[(size_t) (perCapsule * k)];
            r.push_back (gaugeWeight * logGains);
            return r;
        }

        double sumOfSquares (const std::vector<double>& r)
        {
            double s = 0.0;
            for (const auto x : r)
                s += x * x;
            return s;
        }

        Matrix<double> jacobian (const Parameters& p, const std::vector<double>& r0,
                                 const std::vector<DirectionalMeasurement>& measurements, const std::vector<double>& frequenciesHz)
        {
            Matrix<double> j ((int) r0.size(), numParameters);
            for (int c = 0; c < numParameters; ++c)
            {
                constexpr double step = 1e-7;
                auto moved = p;
                moved[(size_t) c] += step;
                const auto r = residuals (moved, measurements, frequenciesHz);
                for (int row = 0; row < j.rows; ++row)
                    j (row, c) = (r[(size_t) row] - r0[(size_t) row]) / step;
            }
            return j;
        }

        Matrix<double> normalMatrix (const Matrix<double>& j)
        {
            Matrix<double> a (numParameters, numParameters);
            for (int row = 0; row < j.rows; ++row)
                for (int c1 = 0; c1 < numParameters; ++c1)
                {
                    const auto v = j (row, c1);
                    if (v != 0.0)
                        for (int c2 = 0; c2 < numParameters; ++c2)
                            a (c1, c2) += v * j (row, c2);
                }
            return a;
        }

        std::string describeUnpinned (int capsule, const CapsuleUncertainty& u)
        {
            std::ostringstream text;
            text << "the directions do not pin down capsule " << capsule + 1 << " (standard errors: gain " << u.gainDb
                 << " dB, pattern " << u.omniShare << ", pointing " << u.pointingDegrees << " deg, radius "
                 << u.radiusMetres * 1e3 << " mm): record sources above, below and all around the microphone";
            return text.str();
        }
    }

    DirectionalFitResult fitDirectional (const std::vector<DirectionalMeasurement>& measurements,
                                         const std::vector<double>& frequenciesHz)
    {
        DirectionalFitResult result;
        auto p = designParameters();
        auto r = residuals (p, measurements, frequenciesHz);
        auto cost = sumOfSquares (r);
        auto damping = 1e-3;
        auto converged = false;

        for (int iteration = 0; iteration < maxIterations && ! converged; ++iteration)
        {
            const auto j = jacobian (p, r, measurements, frequenciesHz);
            const auto normal = normalMatrix (j);
            std::vector<double> gradient ((size_t) numParameters);
            for (int row = 0; row < j.rows; ++row)
                for (int c = 0; c < numParameters; ++c)
                    gradient[(size_t) c] -= j (row, c) * r[(size_t) row];

            // Raise the damping until a step lowers the misfit.
            for (;;)
            {
                auto a = normal;
                Matrix<double> step (numParameters, 1);
                for (int c = 0; c < numParameters; ++c)
                {
                    a (c, c) += damping * normal (c, c);
                    step (c, 0) = gradient[(size_t) c];
                }

                auto candidate = p;
                const auto solved = solveInPlace (a, step);
                if (solved)
                    for (int c = 0; c < numParameters; ++c)
                        candidate[(size_t) c] += step (c, 0);

                const auto candidateResiduals = residuals (candidate, measurements, frequenciesHz);
                const auto candidateCost = sumOfSquares (candidateResiduals);
                if (solved && candidateCost <= cost)
                {
                    converged = cost - candidateCost <= 1e-10 * cost;
                    p = candidate;
                    r = candidateResiduals;
                    cost = candidateCost;
                    damping = std::max (damping / 10.0, 1e-12);
                    break;
                }

                damping *= 10.0;
                if (damping > 1e8)
                {
                    converged = true; // no step lowers the misfit: this is its minimum
                    break;
                }
            }
        }

        if (! converged)
        {
            result.problem = "the fit did not converge in " + std::to_string (maxIterations) + " iterations";
            return result;
        }

        result.unit = unitOf (p);

        double transferEnergy = 0.0;
        for (const auto& measurement : measurements)
            for (const auto& values : measurement.transfers)
                for (const auto& v : values)
                    transferEnergy += std::norm (v);
        const auto relativeResidual = std::sqrt (cost / transferEnergy);

        if (relativeResidual > largestRelativeResidual)
        {
            std::ostringstream text;
            text << "the recordings do not fit the microphone (misfit " << 100.0 * relativeResidual
                 << " %): check each direction, and that nothing else was sounding";
            result.problem = text.str();
            return result;
        }

        // Standard errors: the diagonal of s^2 (J^T J)^-1.
        const auto j = jacobian (p, r, measurements, frequenciesHz);
        auto normal = normalMatrix (j);
        Matrix<double> inverse (numParameters, numParameters);
        for (int c = 0; c < numParameters; ++c)
            inverse (c, c) = 1.0;
        const auto variance = cost / std::max (1, j.rows - numParameters);
        const auto invertible = solveInPlace (normal, inverse);

        for (int k = 0; k < numCapsules; ++k)
        {
            const auto error = [&] (int which) { return std::sqrt (std::max (0.0, variance * inverse (perCapsule * k + which, perCapsule * k + which))); };
            auto& u = result.uncertainty[(size_t) k];
            u = { 20.0 / std::log (10.0) * error (0), error (1),
                  std::sqrt (std::pow (error (2), 2) + std::pow (error (3), 2)) / degree, error (4) * 1e-3 };

            if (! invertible || ! (u.gainDb <= largestUncertainty.gainDb && u.omniShare <= largestUncertainty.omniShare
                                   && u.pointingDegrees <= largestUncertainty.pointingDegrees
                                   && u.radiusMetres <= largestUncertainty.radiusMetres))
            {
                result.problem = describeUnpinned (k, u);
                return result;
            }
        }
        return result;
    }
}
