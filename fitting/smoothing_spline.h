// The cubic smoothing spline of n points, in the Reinsch form: a symmetric
// pentadiagonal system of order n-2 for the scaled second derivatives at the
// interior points, solved as a banded system.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// fitted[0..n-1] (or y, when fitted is null) = values at the abscissae of
// the piecewise cubic f with natural ends that minimises, for the balance p,
//   p sum_i |w_i| (y_i - f(x_i))^2
//     + (1 - p) sum_k |s_k| (integral over [x_k, x_(k+1)] of f''^2),
// w_i the weights (null: all 1) and s_k the per-interval smoothness factors
// (null: all 1).  A larger |s_k| smooths interval k more; f is C1, and
// where s changes f'' jumps so that |s_k| f'' is continuous.  With all
// factors 1 this is the natural smoothing spline with lam = (1 - p)/p.
// p = 0 gives the weighted least-squares line, p = 1 exactly the data; p
// outside [0, 1] is replaced by 8 / (8 + H^3), H = (x[n-1] - x[0]) / n.
//
// -20006 for n < 2; n = 2 copies y at once.  p = 1: y is copied first,
// then -20001 for scratch and -20049 when two of three neighbouring
// abscissae are equal.  Otherwise: -20001 for scratch, -20049 when x is not
// strictly increasing, -20141 for a zero weight, then for a zero smoothness
// factor, and the status of the banded solve (-20008 for 3 <= n <= 6,
// whose system is narrower than its five bands); nothing is written on
// these errors.
StatusCode SmoothingSpline(double* y, std::int32_t n, const double* x,
                           const double* weights, const double* smoothness,
                           double balance, double* fitted);

}  // namespace qen
