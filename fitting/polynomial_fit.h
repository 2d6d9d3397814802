// Weighted least-squares fit of y = c_0 + c_1 x + ... + c_m x^m, optionally
// with some coefficients held at given values, solved by
// SolveGeneralLeastSquares on the powers of x.  At most orders 0 .. 25 are
// fitted (with fixed coefficients, up to the second free order when that
// lies higher); the coefficients above come back 0 with the warning 20031.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// The highest order that PolynomialFit fits without fixed coefficients.
inline constexpr std::int32_t kMaxPolynomialFitOrder = 25;

// x, y and weights (null: unweighted) hold n values; coef receives order + 1
// ascending coefficients.  algorithm is a code of SolveGeneralLeastSquares.
// fixedOrders/fixedValues: nFixed entries "coefficient fixedOrders[j] is
// fixedValues[j]" (orders outside 0 .. order ignored, the later of two
// entries for an order wins); null when nFixed = 0.
// Without fixed coefficients the fitted values and the error are written
// only together (bestFit, or over x when bestFit is null); with fixed
// coefficients a bestFit alone is written too.
// Codes in order: nFixed < 0 or order < 0: -20103; n <= order - nFixed:
// -20037; scratch: -20001; those of SolveGeneralLeastSquares; else 20031
// when the order was capped, else 0.
StatusCode PolynomialFit(double* x, const double* y, const double* weights,
                         std::int32_t n, std::int32_t order,
                         std::uint32_t algorithm,
                         const std::int32_t* fixedOrders,
                         const double* fixedValues, std::int32_t nFixed,
                         double* bestFit, double* coef, double* mse);

// The algorithm codes 0, 1, 2, 3 of the polynomial exports as solver codes
// (SVD, Householder QR, LU and Cholesky on the normal equations); any other
// value is returned unchanged.
std::uint32_t PolynomialAlgorithmCode(std::uint32_t algorithm);

}  // namespace qen
