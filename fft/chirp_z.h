// The chirp-Z transform and its inverse.
//
// For x[0 .. n-1] and complex A, W the transform is
//   X[m] = sum_k x[k] A^(-k) W^(m k),  m = 0 .. M-1,
// the z-transform at z_m = A W^(-m): polynomial evaluation of
// p(t) = sum_k x[k] t^k at the nodes t_m = A^(-1) W^m.  With A = 1,
// W = exp(-2 pi i / n) and M = n it is the DFT.  The inverse interpolates
// that polynomial from M consecutive values.  Every power is the principal
// power of ComplexPower.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Methods of RealChirpZ and ComplexChirpZ.
inline constexpr std::int32_t kChirpZDirect = 0;
inline constexpr std::int32_t kChirpZBluestein = 1;

// Contour parameters and output of one transform, passed by value.
struct ChirpZParams {
  ComplexValue A;   // start of the contour
  ComplexValue W;   // ratio between consecutive points
  ComplexValue* y;  // M output values
  std::int32_t M;   // number of output points; below 1 means n
};

// The transform of n real (RealChirpZ) or complex (ComplexChirpZ) values
// into params.y, which must not overlap x.  method 0 sums directly (n M
// powers), method 1 is Bluestein's method on one FFT convolution.
// Checks: -20003 for n < 1; -20061 for a method other than 0 or 1; -20068
// when A has an infinite, NaN or extreme part, -20141 when A is zero; the
// same two for W.  Then -20001 when the scratch, the plan or a convolution
// length above the 32-bit range cannot be had.
StatusCode RealChirpZ(const double* x, std::int32_t n, std::int32_t method,
                      ChirpZParams params);
StatusCode ComplexChirpZ(const ComplexValue* x, std::int32_t n,
                         std::int32_t method, ChirpZParams params);

// The M coefficients p[0 .. M-1] whose chirp-Z transform with the same A and
// W reproduces x at M consecutive points s .. s+M-1: s = 0 for M = n,
// otherwise the window centred on the node nearest the unit circle.  With
// params.y null the result replaces x[0 .. M-1].
// Checks: -20003 for n < 1; for A, then W, -20068 (non-finite) and -20141
// (zero); -20008 for M > n; then -20001 for the scratch; -20049 when
// W^j = 1 (to rounding) for some 0 < j < M, since the nodes then coincide
// and no interpolant exists; -20046 when the powers of W overflow (or
// underflow, so that a reciprocal overflows) and finite data would give
// infinite or NaN coefficients.  On any failure the output is untouched.
StatusCode InverseChirpZ(ComplexValue* x, std::int32_t n, ChirpZParams params);

// Reorders the n roots in place into Leja order (largest modulus first, then
// each next root the one farthest, in product of distances, from those
// already taken) and writes the lower coefficients c[0 .. n-1] of the monic
// prod (z - roots[i]) = z^n + c[n-1] z^(n-1) + ... + c[0].  -20001 when the
// weight array cannot be had; else 0.
StatusCode LejaPolynomialFromRoots(ComplexValue* roots, std::int32_t n,
                                   ComplexValue* coeffs);

// out[i] = a[i] c, i = 0 .. n-1; a null out writes into a.
void ScaleComplexArray(ComplexValue* a, std::int32_t n, ComplexValue* out,
                       ComplexValue c);

// out[i] = a[i] b[i]; out may be a or b.  -20003 for n < 1, else 0.
StatusCode MultiplyComplexArrays(const ComplexValue* a, ComplexValue* out,
                                 const ComplexValue* b, std::int32_t n);

void SwapComplex(ComplexValue* a, ComplexValue* b);

}  // namespace qen
