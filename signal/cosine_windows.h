// Cosine-sum windows, periodic form:
//   w[i] = sum over k of (-1)^k a[k] cos(2 pi k i / n),  i = 0 .. n-1,
// so that w[n-i] = w[i] and w[0] is the lone end value.  The coefficient
// rows of the fixed windows (codes 0-9 and 11) are held here.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// The longest coefficient row of a fixed cosine window.
inline constexpr std::int32_t kMaxCosineTerms = 7;

// Writes the coefficient row of a cosine window code into a[0 ..
// kMaxCosineTerms-1] and its length into *count; *count = 0 (a untouched)
// for a code that is no cosine sum, including 10 and negative codes passed
// as unsigned.  Always returns 0.
StatusCode CosineWindowCoefficients(std::uint32_t code, double* a,
                                    std::int32_t* count);

// Multiplies x[0 .. n-1] in place by the cosine sum with coefficients
// a[0 .. na-1], divided by a[0] when `scaled` is nonzero (unit coherent
// gain).  Checks in order: n < 1: -20003; n == 1: 0 with x unchanged;
// na < 1: -20003; na == 1 with a[0] == 1.0: 0 with x unchanged; then
// -20001 when the 4 na doubles of rotation state cannot be had (x
// unchanged).  The cosines come from one rotation per term and sample, so
// their error grows like i times the rounding unit.
StatusCode ApplyCosineSumWindow(double* x, std::int32_t n, const double* a,
                                std::int32_t na, std::int32_t scaled);

// The fixed cosine window of `code` (unscaled when `scaled` is 0): n < 1:
// -20003; a code without a coefficient row: -20061 (x unchanged); then as
// ApplyCosineSumWindow.
StatusCode ApplyCosineWindow(double* x, std::int32_t n, std::int32_t code,
                             std::int32_t scaled);

}  // namespace qen
