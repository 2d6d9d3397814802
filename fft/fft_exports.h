// One-dimensional FFT on interleaved complex arrays with a host-held plan,
// zero padding or truncation to an FFT size, and the centred (shifted)
// spectrum order; the converters between half-complex order and the full
// complex spectrum that these and the two-dimensional transforms share.
//
// Shifted order of N bins: index j holds bin (j - floor(N/2)) mod N, so the
// zero-frequency bin sits at floor(N/2) and, for even N, index 0 holds the
// Nyquist bin.
#pragma once

#include <cstdint>

#include "fft/plan.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Real and imaginary parts of an interleaved array as the two strided
// arrays (stride 2) that the execution routines take.
inline const double* RealParts(const ComplexValue* v) {
  return reinterpret_cast<const double*>(v);
}
inline const double* ImagParts(const ComplexValue* v) {
  return reinterpret_cast<const double*>(v) + 1;
}
inline double* RealParts(ComplexValue* v) { return reinterpret_cast<double*>(v); }
inline double* ImagParts(ComplexValue* v) {
  return reinterpret_cast<double*>(v) + 1;
}

// On entry the real parts of y[0..N-1] hold a half-complex spectrum h (as the
// real FFT writes it with output stride 2); the imaginary parts are ignored.
// On return y holds the full spectrum X[0..N-1], in shifted order when shift
// is nonzero.  In place; allocates nothing.
void UnpackHalfComplex(ComplexValue* y, std::int32_t N, std::int32_t shift);

// Writes the half-complex array h[0..n-1] of the spectrum whose bins are
// X[0], X[pitch], ..., X[(n-1) pitch], in natural order (shift 0) or shifted
// order.  Reads only the zero-frequency, positive-frequency and Nyquist bins
// (ignoring the imaginary parts of zero frequency and Nyquist); the
// negative-frequency half is taken to be their conjugates.  pitch >= 1
// steps over the elements of a matrix column.
void PackHalfComplex(const ComplexValue* X, std::int32_t n, std::int32_t shift,
                     double* h, std::int64_t pitch);

// The routines behind the exports, after their argument checks (n >= 1, and
// a supplied plan of the transform length).  A null plan is acquired for
// the call.  The output may be the input array itself.
StatusCode RealFftWithPlan(const double* x, std::int32_t n, std::int32_t N,
                           FftPlan* plan, std::int32_t shift, ComplexValue* y);
StatusCode ComplexFftWithPlan(const ComplexValue* x, std::int32_t n,
                              std::int32_t N, FftPlan* plan,
                              std::int32_t shift, ComplexValue* y);
StatusCode InverseRealFftWithPlan(const ComplexValue* X, std::int32_t n,
                                  FftPlan* plan, std::int32_t shift, double* y);
StatusCode InverseComplexFftWithPlan(const ComplexValue* X, std::int32_t n,
                                     FftPlan* plan, std::int32_t shift,
                                     ComplexValue* y);

}  // namespace qen
