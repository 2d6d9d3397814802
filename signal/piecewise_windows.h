// Polynomial and piecewise windows in periodic form (period n, w[n-k] =
// w[k], w[0] the lone end value): triangle, Bartlett-Hann, Bohman, Parzen
// and Welch.  None of them allocates.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Triangle: x[0] = 0, and x[k], x[n-k] *= 2k/n for k = 1 .. n/2.  n = 1 sets
// x[0] = 0.  -20003 for n < 1.
StatusCode ApplyTriangleWindow(double* x, std::int32_t n);

// out[i] = x[i] w[i] (a null out writes over x) with
//   Bartlett-Hann  w[k] = 0.62 - 0.48 |k/n - 1/2| - 0.38 cos(2 pi k/n),
//   Bohman         w[k] = sin(2 pi k/n)/pi - (2k/n) cos(2 pi k/n), k <= n/2,
//   Parzen         L = n/2, d = |k - L|: 2 (1 - d/L)^3 for d > L/2, else
//                  1 - 6 (d/L)^2 + 6 (d/L)^3,
//   Welch          L = n/2: 1 - ((k - L)/L)^2,
// each with w[0] = 0 and, for even n, w[n/2] = 1 (Bartlett-Hann reaches 1
// there by its formula).  n < 1: -20003; n == 1: out[0] = x[0] (the
// one-point window is 1).
StatusCode ApplyBartlettHannWindow(double* x, std::int32_t n, double* out);
StatusCode ApplyBohmanWindow(double* x, std::int32_t n, double* out);
StatusCode ApplyParzenWindow(double* x, std::int32_t n, double* out);
StatusCode ApplyWelchWindow(double* x, std::int32_t n, double* out);

}  // namespace qen
