// Real FFT of any length on a plan of that length, in half-complex order:
// position 0 holds X[0], position k (1 <= k <= n/2) Re X[k] and position n-k
// (1 <= k < n/2) Im X[k]; the bins above n/2 are the conjugates of those
// below and are not stored.  The forward transform is a recursive
// mixed-radix decimation in time whose every intermediate block is itself a
// half-complex spectrum; the inverse runs the same forward passes between two
// Hartley recombinations.  Strides count doubles.
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen {

// Forward transform of the n real samples in[j in_stride] into the
// half-complex spectrum out[k out_stride], unscaled.  Strides are at least 1
// and the output must not overlap the input, which is only read.
// Returns 0; -1 when the plan's length is not n (nothing written); -20001
// when a prime pass cannot get its scratch, or when the strided extent
// (n-1) * stride does not fit the passes' 32-bit indexing.
StatusCode ExecuteRealFft(const FftPlan* plan, const double* in, double* out,
                          std::int32_t in_stride, std::int32_t out_stride,
                          std::int32_t n);

// From the half-complex spectrum in `in`, the samples
// x[j] = (1/n) sum_k X[k] exp(+2 pi i j k / n) into `out`.  The input is
// overwritten (scaled and recombined); callers that need the spectrum
// afterwards pass a copy.  The same statuses; on -1 neither array changes.
StatusCode ExecuteInverseRealFft(const FftPlan* plan, double* in, double* out,
                                 std::int32_t in_stride,
                                 std::int32_t out_stride, std::int32_t n);

}  // namespace qen
