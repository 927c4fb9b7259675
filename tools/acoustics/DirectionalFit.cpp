/*
 * Fits each capsule's gain, pattern, pointing, radius and, when it earns its place, octave-band
 * magnitude response to measured transfers from the array's sum, using Levenberg-Marquardt with a
 * forward-difference Jacobian. fitDirectional first fits geometry alone, starting from the design.
 * It then refits with response bands, starting from that geometry, and keeps the fuller model only
 * if its drop in misfit passes an F-ratio test. Model maps a flat parameter vector to a
 * CapsuleArray and to residuals, including gauge residuals for what ratios to the sum cannot see.
 * The result is refused when the fit does not converge, misses by more than 10 %, or leaves a
 * capsule too uncertain.
 */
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
        // These are the first five values of each capsule's block, in this order; response bands
        // follow them.
        constexpr int geometryPerCapsule = 5;  // log gain, a, two tilts, radius in mm
        // Gauge residuals are multiplied by this, so the least-squares fit holds them near zero
        // far more tightly than any single misfit.
        constexpr double gaugeWeight = 100.0;
        constexpr int maxIterations = 60;

        // A fit this far from the recordings means they are not what the model describes:
        // a wrong direction, a second source, a capsule not working.
        constexpr double largestRelativeResidual = 0.1;

        // Standard errors beyond these mean the directions do not pin the capsule down.
        constexpr CapsuleUncertainty largestUncertainty { 0.5, 0.05, 3.0, 1.0e-3 };

        // Responses are kept only when they lower the misfit by more than chance would:
        // an F ratio of the misfit each response parameter removes to the misfit left per
        // degree of freedom. Chance alone stays below 2 almost always.
        constexpr double smallestResponseImprovement = 3.0;

        using Parameters = std::vector<double>;

        /** What is fitted: each capsule's geometry, and optionally its magnitude response
            as log factors at `responseBandsHz` (interpolated as MagnitudeCurve does). */
        struct Model
        {
            std::vector<double> responseBandsHz;

            // Parameters are stored capsule by capsule, with capsule k's block starting at
            // perCapsule() x k. With 5 response bands that is 10 per capsule and 80 in all;
            // without bands it is 5 and 40.
            int perCapsule() const    { return geometryPerCapsule + (int) responseBandsHz.size(); }
            int numParameters() const { return perCapsule() * numCapsules; }

            CapsuleArray unitOf (const Parameters& p) const
            {
                // Starts from the design, so each capsule's place is never fitted and its axis is
                // a tilt of the design axis.
                auto unit = CapsuleArray::ideal();
                for (int k = 0; k < numCapsules; ++k)
                {
                    const auto* q = &p[(size_t) (perCapsule() * k)];
                    auto& capsule = unit.capsules[(size_t) k];
                    // Gain is fitted as its log, so it stays positive; the radius is fitted in
                    // millimetres and converted here.
                    capsule.gain = std::exp (q[0]);
                    capsule.omniShare = q[1];
                    capsule.axis = tilted (capsule.axis, q[2], q[3]);
                    capsule.radiusMetres = q[4] * 1e-3;
                    if (! responseBandsHz.empty())
                    {
                        capsule.magnitude.frequenciesHz = responseBandsHz;
                        for (size_t b = 0; b < responseBandsHz.size(); ++b)
                            capsule.magnitude.factors.push_back (std::exp (q[geometryPerCapsule + b]));
                    }
                }
                return unit;
            }

            /** `geometry`'s parameters (or the design's), with flat responses. */
            Parameters startingFrom (const Parameters* geometry) const
            {
                // Only the first five values per capsule of geometry are read, so geometry must
                // use the geometry-only layout. Response logs start at 0, a factor of 1.
                Parameters p;
                for (int k = 0; k < numCapsules; ++k)
                {
                    if (geometry != nullptr)
                    {
                        const auto first = geometry->begin() + geometryPerCapsule * k;
                        p.insert (p.end(), first, first + geometryPerCapsule);
                    }
                    else
                        p.insert (p.end(), { 0.0, ArrayModel::cardioidOmniShare, 0.0, 0.0, ArrayModel::radiusMetres * 1e3 });
                    p.insert (p.end(), responseBandsHz.size(), 0.0);
                }
                return p;
            }

            /** Real and imaginary parts of every misfit, then the gauge residuals, for what a
                ratio cannot see: the mean log gain is zero, so is each response's mean (the
                gain holds it), and so is the capsules' mean response in each band. */
            std::vector<double> residuals (const Parameters& p, const std::vector<DirectionalMeasurement>& measurements,
                                           const std::vector<double>& frequenciesHz) const
            {
                // Compares each measured transfer with the model's h_k divided by the sum of all
                // eight, the same ratio transfersFromSum estimates. The vector holds 16 values per
                // measurement and frequency. Then come one gauge per capsule when responses are
                // fitted, one for the log gains, and one per band.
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

                // Scaling every gain together leaves every ratio unchanged, so the sum of log
                // gains is pinned to zero. Likewise, a capsule's mean log response trades against
                // its gain, and a response shared by all capsules cancels in each band.
                double logGains = 0.0;
                for (int k = 0; k < numCapsules; ++k)
                {
                    const auto* q = &p[(size_t) (perCapsule() * k)];
                    logGains += q[0];
                    if (! responseBandsHz.empty())
                    {
                        double logResponse = 0.0;
                        for (size_t b = 0; b < responseBandsHz.size(); ++b)
                            logResponse += q[geometryPerCapsule + b];
                        r.push_back (gaugeWeight * logResponse);
                    }
                }
                r.push_back (gaugeWeight * logGains);

                for (size_t b = 0; b < responseBandsHz.size(); ++b)
                {
                    double logResponses = 0.0;
                    for (int k = 0; k < numCapsules; ++k)
                        logResponses += p[(size_t) (perCapsule() * k) + geometryPerCapsule + b];
                    r.push_back (gaugeWeight * logResponses);
                }
                return r;
            }

            Matrix<double> jacobian (const Parameters& p, const std::vector<double>& r0,
                                     const std::vector<DirectionalMeasurement>& measurements, const std::vector<double>& frequenciesHz) const
            {
                // Each column costs one full residual evaluation, with one parameter moved by 1e-7
                // in that parameter's own units.
                Matrix<double> j ((int) r0.size(), numParameters());
                for (int c = 0; c < j.columns; ++c)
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
        };

        double sumOfSquares (const std::vector<double>& r)
        {
            double s = 0.0;
            for (const auto x : r)
                s += x * x;
            return s;
        }

        Matrix<double> normalMatrix (const Matrix<double>& j)
        {
            Matrix<double> a (j.columns, j.columns);
            for (int row = 0; row < j.rows; ++row)
                for (int c1 = 0; c1 < j.columns; ++c1)
                {
                    const auto v = j (row, c1);
                    // Skipping zero entries saves most of the work on sparse rows such as the
                    // gauge rows.
                    if (v != 0.0)
                        for (int c2 = 0; c2 < j.columns; ++c2)
                            a (c1, c2) += v * j (row, c2);
                }
            return a;
        }

        struct Solution
        {
            Parameters p;
            std::vector<double> residuals;
            double cost = 0.0;
            bool converged = false;
        };

        /** Levenberg-Marquardt from `start`. */
        Solution minimise (const Model& model, Parameters start, const std::vector<DirectionalMeasurement>& measurements,
                           const std::vector<double>& frequenciesHz)
        {
            // Damping starts at 1e-3 and scales the diagonal of JtJ. The loop ends after
            // maxIterations outer passes or on convergence.
            Solution s { std::move (start), {}, 0.0, false };
            s.residuals = model.residuals (s.p, measurements, frequenciesHz);
            s.cost = sumOfSquares (s.residuals);
            const auto n = model.numParameters();
            auto damping = 1e-3;

            for (int iteration = 0; iteration < maxIterations && ! s.converged; ++iteration)
            {
                const auto j = model.jacobian (s.p, s.residuals, measurements, frequenciesHz);
                const auto normal = normalMatrix (j);
                std::vector<double> gradient ((size_t) n);
                // gradient holds -Jt r, so the solved step satisfies (JtJ + damping x diag JtJ)
                // step = -Jt r.
                for (int row = 0; row < j.rows; ++row)
                    for (int c = 0; c < n; ++c)
                        gradient[(size_t) c] -= j (row, c) * s.residuals[(size_t) row];

                // Raise the damping until a step lowers the misfit.
                for (;;)
                {
                    auto a = normal;
                    Matrix<double> step (n, 1);
                    for (int c = 0; c < n; ++c)
                    {
                        a (c, c) += damping * normal (c, c);
                        step (c, 0) = gradient[(size_t) c];
                    }

                    auto candidate = s.p;
                    // When the system cannot be solved, the step is not applied and the candidate
                    // is rejected below, raising the damping.
                    const auto solved = solveInPlace (a, step);
                    if (solved)
                        for (int c = 0; c < n; ++c)
                            candidate[(size_t) c] += step (c, 0);

                    auto candidateResiduals = model.residuals (candidate, measurements, frequenciesHz);
                    const auto candidateCost = sumOfSquares (candidateResiduals);
                    // An equal cost is also accepted, and it then counts as converged, as does any
                    // relative improvement of at most 1e-10.
                    if (solved && candidateCost <= s.cost)
                    {
                        s.converged = s.cost - candidateCost <= 1e-10 * s.cost;
                        s.p = std::move (candidate);
                        s.residuals = std::move (candidateResiduals);
                        s.cost = candidateCost;
                        // After an accepted step the next attempt is bolder, with damping floored
                        // at 1e-12.
                        damping = std::max (damping / 10.0, 1e-12);
                        break;
                    }

                    // From 1e-3, twelve rejections in a row pass 1e8; the current parameters then
                    // stand as the minimum.
                    damping *= 10.0;
                    if (damping > 1e8)
                    {
                        s.converged = true; // no step lowers the misfit: this is its minimum
                        break;
                    }
                }
            }
            return s;
        }

        /** Octave centres from 250 Hz up to the highest frequency fitted. */
        std::vector<double> responseBands (const std::vector<double>& frequenciesHz)
        {
            // Centres double from 250 Hz while they lie at least half an octave below the highest
            // frequency. A highest frequency of 8 kHz (limit about 5657 Hz) gives 250, 500, 1000,
            // 2000 and 4000 Hz; below about 354 Hz there are none. frequenciesHz must be non-empty
            // with its highest value last.
            std::vector<double> bands;
            for (auto f = 250.0; f <= frequenciesHz.back() / std::sqrt (2.0); f *= 2.0)
                bands.push_back (f);
            return bands;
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
        const Model geometry;
        // The geometry fit starts from the design: zero log gain, the design pattern and radius,
        // and no tilt.
        auto solution = minimise (geometry, geometry.startingFrom (nullptr), measurements, frequenciesHz);
        auto model = geometry;

        // Then each capsule's response, kept if the misfit it removes is more than chance.
        if (solution.converged)
        {
            const Model withResponses { responseBands (frequenciesHz) };
            auto fuller = minimise (withResponses, withResponses.startingFrom (&solution.p), measurements, frequenciesHz);
            // Less the gauges: a mean per capsule and one per band.
            const auto numBands = (int) withResponses.responseBandsHz.size();
            // The B bands add 8B response values, less 8 per-capsule and B per-band gauges that
            // share one constraint (the sum of all): 8B - 8 - B + 1 = 7(B - 1). Five bands give
            // 28; one band or none gives 0 or less, and the responses are dropped.
            const auto added = (double) ((numCapsules - 1) * (numBands - 1));
            // left counts every residual, gauge rows included, less the fitted parameters.
            const auto left = (double) fuller.residuals.size() - withResponses.numParameters();
            // With fuller.cost 1.0, left 1000 and added 28, the geometry cost must exceed 1.0 + 28
            // x 3 x 1.0 / 1000 = 1.084 for the responses to be kept.
            if (fuller.converged && added > 0.0
                && (solution.cost - fuller.cost) / added > smallestResponseImprovement * fuller.cost / left)
            {
                solution = std::move (fuller);
                model = withResponses;
            }
        }

        // The fuller solution replaces the geometry one only when it converged, so this refusal
        // means the geometry fit itself did not converge.
        if (! solution.converged)
        {
            result.problem = "the fit did not converge in " + std::to_string (maxIterations) + " iterations";
            return result;
        }

        const auto cost = solution.cost;
        // Set before the checks below, so a refused result still carries the fitted unit.
        result.unit = model.unitOf (solution.p);

        double transferEnergy = 0.0;
        for (const auto& measurement : measurements)
            for (const auto& values : measurement.transfers)
                for (const auto& v : values)
                    transferEnergy += std::norm (v);
        // The cost includes the gauge residuals. A cost of 0.02 against a transfer energy of 1.0
        // gives sqrt 0.02, about 0.141, which is above 0.1, so the recordings are refused.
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
        const auto j = model.jacobian (solution.p, solution.residuals, measurements, frequenciesHz);
        auto normal = normalMatrix (j);
        // Solving against the identity leaves the inverse of JtJ in inverse.
        Matrix<double> inverse (j.columns, j.columns);
        for (int c = 0; c < j.columns; ++c)
            inverse (c, c) = 1.0;
        // The residual variance per degree of freedom; the divisor is at least 1 even when there
        // are no more residuals than parameters.
        const auto variance = cost / std::max (1, j.rows - j.columns);
        const auto invertible = solveInPlace (normal, inverse);

        for (int k = 0; k < numCapsules; ++k)
        {
            // Reads capsule k's diagonal entries; the clamp at 0 keeps rounding from taking the
            // root of a negative variance.
            const auto error = [&] (int which) { return std::sqrt (std::max (0.0, variance * inverse (model.perCapsule() * k + which, model.perCapsule() * k + which))); };
            auto& u = result.uncertainty[(size_t) k];
            // The log-gain error becomes dB through 20 / ln 10, about 8.69, so 0.01 gives 0.087
            // dB. The two tilt errors combine as a root sum of squares divided by degree, and the
            // radius error goes from millimetres to metres.
            u = { 20.0 / std::log (10.0) * error (0), error (1),
                  std::sqrt (std::pow (error (2), 2) + std::pow (error (3), 2)) / degree, error (4) * 1e-3 };

            // Written as "not all within", so a NaN error also refuses. Only the first capsule
            // that fails is named, counted from 1 in the text.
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
