// SPDX-License-Identifier: MIT
// Bracketed root finding (Brent-Dekker) for the pricing libraries' own searches.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace orb::pricing {

struct RootResult {
    double x = 0.0;
    bool converged = false;
    int evaluations = 0;  // calls of f made by the search (the bracket's two values not counted)
};

// Finds x in [a, b] with f(x) = 0, given fa = f(a) and fb = f(b) of opposite signs (or one of
// them 0). Stops when the bracket is narrower than xTolerance, or after maxEvaluations calls of f,
// or when f returns a value that is not finite; converged says which. Never loops otherwise.
template<class F>
RootResult brentRoot(F&& f, double a, double b, double fa, double fb, double xTolerance, int maxEvaluations)
{
    if (fa == 0.0)
        return {a, true, 0};
    if (fb == 0.0)
        return {b, true, 0};
    if (!std::isfinite(fa) || !std::isfinite(fb) || (fa > 0.0) == (fb > 0.0))
        return {b, false, 0};

    constexpr double eps = std::numeric_limits<double>::epsilon();
    double c = b, fc = fb, d = b - a, e = d;
    for (int evaluations = 0;;) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2.0 * eps * std::fabs(b) + 0.5 * xTolerance;
        const double half = 0.5 * (c - b);
        if (std::fabs(half) <= tol || fb == 0.0)
            return {b, true, evaluations};
        if (evaluations >= maxEvaluations)
            return {b, false, evaluations};

        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            // Inverse quadratic interpolation, or the secant when only two points differ.
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2.0 * half * s;
                q = 1.0 - s;
            } else {
                const double qa = fa / fc, r = fb / fc;
                p = s * (2.0 * half * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0)
                q = -q;
            p = std::fabs(p);
            if (2.0 * p < std::min(3.0 * half * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;  // bisection
            e = d;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : std::copysign(tol, half);
        fb = f(b);
        ++evaluations;
        if (!std::isfinite(fb))
            return {b, false, evaluations};
    }
}

}  // namespace orb::pricing
