// Complex FFT of any length on a plan of that length: a recursive
// mixed-radix decimation in time over the plan's ascending factors, on split
// arrays (real parts and imaginary parts apart) addressed with strides that
// count doubles.  An interleaved ComplexValue array is two such arrays with
// stride 2, the imaginary array one double after the real one.
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen {

// Forward transform X[k] = sum_j x[j] exp(-2 pi i j k / n), unscaled.
// Input j is in_re[j in_stride] + i in_im[j in_stride]; output k goes to
// out_re[k out_stride] + i out_im[k out_stride].  Strides are at least 1 and
// the output must not overlap the input, which is only read.
// Returns 0; -1 when the plan's length is not n (nothing written); -20001
// when a prime pass cannot get its scratch, or when the strided extent
// (n-1) * stride does not fit the passes' 32-bit indexing.
StatusCode ExecuteComplexFft(const FftPlan* plan, const double* in_re,
                             const double* in_im, double* out_re,
                             double* out_im, std::int32_t in_stride,
                             std::int32_t out_stride, std::int32_t n);

// ExecuteComplexFft but for its last pass, the twiddle pass of the plan's
// first factor f (plans of two or more factors): the f sub-transforms of
// length n / f into the consecutive blocks of the output, for a caller that
// runs that pass fused with its own next step.  The same statuses; -1 also
// for a plan of one factor.
StatusCode ExecuteComplexFftSubTransforms(const FftPlan* plan,
                                         const double* in_re,
                                         const double* in_im, double* out_re,
                                         double* out_im,
                                         std::int32_t in_stride,
                                         std::int32_t out_stride,
                                         std::int32_t n);

// Inverse transform x[j] = (1/n) sum_k X[k] exp(+2 pi i j k / n); the same
// arguments and statuses.
StatusCode ExecuteInverseComplexFft(const FftPlan* plan, const double* in_re,
                                    const double* in_im, double* out_re,
                                    double* out_im, std::int32_t in_stride,
                                    std::int32_t out_stride, std::int32_t n);

// Turns the forward transform of x, at re[k stride] + i im[k stride], into
// the inverse transform of x (what ExecuteInverseComplexFft adds to the
// forward one).
void ForwardToInverseSpectrum(double* re, double* im, std::int32_t stride,
                              std::int32_t n);

}  // namespace qen
