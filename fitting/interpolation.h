// Interpolation of tabulated data (x[i], y[i]), i = 0..n-1, at one abscissa:
// the polynomial of degree n-1 through all points by Neville's tableau, and
// the diagonal rational function through all points by the Bulirsch-Stoer
// tableau.  The abscissae need not be sorted.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// *y0 = value at x0 of the polynomial through the n points; *error = the
// correction of the last tableau column (the difference between the full
// interpolant and one through n-1 of the points).  The tableau starts at the
// node nearest x0 (the lowest index on a tie).
// -20003 for n < 1, -20001 when scratch cannot be had, -20049 when two
// abscissae are equal (*y0 then holds the sum of the finished columns and
// *error is not written).
StatusCode PolynomialInterpolate(const double* x, const double* y,
                                 std::int32_t n, double x0, double* y0,
                                 double* error);

// *y0 = value at x0 of the diagonal rational function through the n points
// (numerator and denominator of equal degree for odd n, the denominator
// one degree higher for even n);
// *error = the last correction.  x0 equal to a node gives that node's y (the
// first such node) with error 0, before any tableau is built.  The tableau
// seeds its denominators with an offset of 1e-10 times the largest |y_i|,
// so that scaling the data scales the result.
// -20003 for n < 1, -20001 when scratch cannot be had, -20050 when a
// tableau denominator vanishes (a pole at x0; *y0 then holds the partial
// sum and *error is not written).
StatusCode RationalInterpolate(const double* x, const double* y,
                               std::int32_t n, double x0, double* y0,
                               double* error);

}  // namespace qen
