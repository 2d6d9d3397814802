// Hilbert and Hartley transforms of a real array, in place, each on one real
// FFT of the array's own length with the spectrum kept in half-complex order.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// x becomes the inverse FFT of its spectrum with bin 0 and the Nyquist bin
// cleared and bin k (0 < k < n/2) multiplied by -i: a cosine becomes the
// sine of the same frequency and phase.  n = 1 gives 0.
StatusCode HilbertTransform(double* x, std::int32_t n);
// Minus the Hilbert transform.
StatusCode InverseHilbertTransform(double* x, std::int32_t n);
// H[k] = Re X[k] - Im X[k], unscaled; its own inverse up to 1/n.
StatusCode HartleyTransform(double* x, std::int32_t n);
// The Hartley transform divided by n.
StatusCode InverseHartleyTransform(double* x, std::int32_t n);

}  // namespace qen
