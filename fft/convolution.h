// Linear convolution, cross-correlation and deconvolution of sampled
// sequences, by direct sums or through FFTs of a fast length.
//
// A convolution or correlation of lengths nx and ny has nx + ny - 1 output
// values; a deconvolution of y (ny values) by h (nh values) has ny - nh + 1.
// The caller provides output arrays of these lengths.  The FFT methods copy
// their inputs into scratch before anything is written, so their output may
// overlap an input; the direct methods write while they read, so their
// output must overlap neither input.
//
// The filter design and fitting code multiply polynomials out with
// RealConvolve and ComplexConvolve (method 0, direct sums).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Methods of RealConvolve and ComplexConvolve.
inline constexpr std::int32_t kConvolveDirect = 0;
inline constexpr std::int32_t kConvolveFft = 1;

// out[k] = sum_j x[j] y[k-j], k = 0 .. nx+ny-2.  method 0 sums directly,
// method 1 uses real FFTs.  -20003 when nx < 1 or ny < 1, -20061 for another
// method, -20001 when the scratch, the plan or a transform length above the
// 32-bit range cannot be had.
StatusCode RealConvolve(const double* x, std::int32_t nx, const double* y,
                        std::int32_t ny, std::int32_t method, double* out);

// out[k] = sum_j x[j] y[j + k - (nx-1)], k = 0 .. nx+ny-2: out[nx-1] is lag
// 0, lower indices negative lags.  Not normalised; always by real FFTs (one
// forward transform fewer when x and y are the same array with nx = ny).
// Statuses as RealConvolve; out is written only on success.
StatusCode RealCorrelate(const double* x, std::int32_t nx, const double* y,
                         std::int32_t ny, double* out);

// The x of ny - nh + 1 values whose convolution with h is y, by division of
// the spectra on the smallest power of two >= ny.  -20003 when ny < 1 or
// nh < 1, -20008 when nh > ny, -20060 when a bin of the kernel's spectrum is
// zero to within rounding (see HalfComplexDivide; the quotient does not
// exist and x is left untouched), -20001 when the scratch or the plan cannot
// be had.
StatusCode Deconvolve(const double* y, std::int32_t ny, const double* h,
                      std::int32_t nh, double* x);

// out[k] = sum_j x[j] y[k-j] (complex products, no conjugation), k = 0 ..
// nx+ny-2.  method 0 direct, 1 by complex FFTs.  -20003 when nx < 1 or
// ny < 1, -20061 for another method, -20001 as for RealConvolve.
StatusCode ComplexConvolve(const ComplexValue* x, std::int32_t nx,
                           const ComplexValue* y, std::int32_t ny,
                           ComplexValue* out, std::int32_t method);

// The two methods of ComplexConvolve, for nx, ny >= 1.
StatusCode ComplexConvolveDirect(const ComplexValue* x, std::int32_t nx,
                                 const ComplexValue* y, std::int32_t ny,
                                 ComplexValue* out);
StatusCode ComplexConvolveFft(const ComplexValue* x, std::int32_t nx,
                              const ComplexValue* y, std::int32_t ny,
                              ComplexValue* out);

// Bin-wise product of two half-complex spectra of length n into out, which
// must differ from a and b.  When a and b are the same array the result is
// the power spectrum (squared magnitudes, imaginary parts 0).
void HalfComplexMultiply(const double* a, const double* b, double* out,
                         std::int32_t n);

// Bin-wise quotient num / den of half-complex spectra of length n, in place
// in num.  -20060 with num unchanged when a bin of den is zero, or no larger
// than the rounding of a transform against the largest bin
// (4 (log2 n + 1) eps times its size); else 0.
StatusCode HalfComplexDivide(double* num, std::int32_t n, const double* den);

// Replaces y by the inverse transform of RFFT(y) / RFFT(h), all of length n
// (y holds the kernel's spectrum on the way).  -20060 when a bin of RFFT(h)
// is zero, -20001 when the scratch or the plan cannot be had; y then carries
// no meaning.
StatusCode CircularDeconvolve(double* y, const double* h, std::int32_t n);

// *out = sum_{t < count} a[t] b[t], accumulated from 0 in index order, the
// real and imaginary sums apart.
void ComplexSumOfProducts(const ComplexValue* a, std::int32_t count,
                          const ComplexValue* b, ComplexValue* out);

}  // namespace qen
