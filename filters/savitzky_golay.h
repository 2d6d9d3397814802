// Savitzky-Golay smoothing: a polynomial of the given order fitted by
// (optionally weighted) least squares to every window of F = 2 side + 1
// samples.  The fit matrix P = (V^T W V)^-1 V^T W ((order+1) x F) maps a
// window to the polynomial's coefficients in the offset t = -side .. side;
// the hat matrix H = V P (F x F) maps it to the fitted values.  Only |w| of a
// weight counts; no weights means W = I.
#pragma once

#include <cstdint>

#include "frame/complex_ops.h"
#include "frame/status.h"

namespace qen {

// Writes H into hat (F x F) and, when fit is not null, P into fit.  Checks in
// order: order < 1: -20063; F <= order (side < 0 included): -20037; an even
// F: -20033; scratch: -20001; then the factorization's status (-20041 when
// the weights leave too few samples for the order).
StatusCode SavitzkyGolayMatrices(std::int32_t order, std::int64_t frame, const double* weights,
                                 double* hat, double* fit);

// Smooths x into y (n values): the centre row of H on the interior and its
// first and last rows on the two ends.  Checks in order: order < 1: -20063;
// F <= order: -20037; n < F: -20008; scratch: -20001; then the matrices'
// status.  y may be x.
StatusCode SavitzkyGolaySmooth(const double* x, std::int32_t n, std::int32_t order,
                               std::int32_t side, const double* weights, double* y);

// The same on the real and the imaginary parts of complex data.
StatusCode ComplexSavitzkyGolaySmooth(const ComplexValue* x, std::int32_t n,
                                      std::int32_t order, std::int32_t side,
                                      const double* weights, ComplexValue* y);

}  // namespace qen
