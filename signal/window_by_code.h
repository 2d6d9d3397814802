// Windows chosen by window code (window_codes.h): the periodic window of any
// code, the scaled window with its constants, and the symmetric form that
// filter design uses.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Multiplies x[0 .. n-1] in place by the window of `code`, periodic form
// (codes 61 and 62 in symmetric form when `symmetric` is nonzero; the other
// codes ignore the flag).  The parameter is beta for 60, the side-lobe
// amplitude ratio for 61 and sigma for 62; other codes ignore it.  Cosine
// sums are unscaled.  The status is that of the window's routine, or -20061
// (x unchanged) for a code without a window.
StatusCode ApplyWindowByCode(std::int32_t code, double* x, std::int32_t n,
                             double parameter, std::int32_t symmetric);

// The parameter a caller gives to the scaled and symmetric window exports,
// turned into the one the windows take: for code 61 a side-lobe level in dB
// becomes the ratio 10^(dB/20) when it is 0 or above (NaN stays NaN) and
// 1000 when it is below 0; for code 62 a sigma below 0 becomes 0.2; every
// other parameter passes unchanged.
double PrepareWindowParameter(std::int32_t code, double parameter);

// Applies the window of `code` scaled to unit coherent gain and writes its
// constants to *out.
//   n < 0: -20004 (n = 0 is accepted).
//   code 0: constants (1, 1), x unchanged.
//   codes 1-9, 11: the tabulated constants; x[i] *= w[i]/a0 when n > 0.
//   codes 30-34, 60-62: the periodic window is built on n ones (-20001 when
//     that scratch cannot be had, *out untouched), its constants are
//     computed from the samples and x[i] *= w[i]/(coherent gain).
//   other codes: -20061.
// Every other negative status (-20003 for n = 0 with codes 30-34 and 60-62,
// -20061, -20001 from a window routine) writes (NaN, NaN) to *out.
StatusCode ApplyScaledWindow(double* x, std::int32_t n, std::int32_t code,
                             double parameter, WindowConstants* out);

// Writes the n-point symmetric window of `code` (w[n-1-i] = w[i]) into w.
// Codes 0-9, 11, 30-34 and 60 are the periodic window of n - 1 points with
// w[n-1] = w[0] (so the 2-point cosine windows are (1, 1)); 61 and 62 are
// built symmetric on n points.  n < 1: -20003; n == 1: w[0] = 1 and 0 for
// any code; then the status of the window routine, or -20061 for a code
// without a window.  The parameter is as for ApplyWindowByCode.
StatusCode BuildSymmetricWindow(std::int32_t code, double* w, std::int32_t n,
                                double parameter);

// x[i] *= w[i] with the symmetric window of BuildSymmetricWindow.  n < 1:
// -20003; n == 1: 0 with x unchanged whatever the code; -20001 when the
// scratch of n doubles cannot be had; a failing window (-20061 for a code
// without one) leaves x unchanged.
StatusCode ApplySymmetricWindow(std::int32_t code, double* x, std::int32_t n,
                                double parameter);

}  // namespace qen
