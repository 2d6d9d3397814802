// Interpolating cubic splines: the second derivatives at the nodes, with a
// clamped (given first derivative) or natural (zero second derivative)
// condition at each end, and the value of the spline at one abscissa.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// An end slope strictly above this selects the natural end condition; any
// other value (this one and NaN included) is a clamped end slope.
inline constexpr double kNaturalSplineEndSlope = 9.9e29;

// y2[0..n-1] = second derivatives at the nodes of the cubic spline through
// the n points, by the tridiagonal recurrence (forward elimination, back
// substitution).  n = 1 gives y2[0] = 0.
// -20003 for n < 1, -20001 when scratch cannot be had, -20049 when two of
// x[i-1], x[i], x[i+1] are equal at an interior point i (y2 is then partly
// written with elimination values).
StatusCode SplineSecondDerivatives(const double* x, const double* y,
                                   std::int32_t n, double firstSlope,
                                   double lastSlope, double* y2);

// *y0 = value at x0 of the cubic spline given by the nodes and their second
// derivatives.  The interval is found by bisection, so x must be monotonic
// (ascending, or descending when x[0] >= x[n-1]); beyond the ends the cubic
// of the first or last interval is extended.
// -20003 for n < 1, -20049 when the interval found has zero width (always
// for n = 1).
StatusCode SplineEvaluate(const double* x, const double* y, const double* y2,
                          std::int32_t n, double x0, double* y0);

}  // namespace qen
