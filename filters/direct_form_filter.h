// Direct-form FIR and IIR filtering with the filter's memory held by the
// caller, so that a long signal can be filtered block by block:
//   y[i] = (sum_{j<nb} b[j] x[i-j] - sum_{1<=j<na} a[j] y[i-j]) / a[0],
// the values before the block's start taken from the state arrays.
//
// bState holds the last nb-1 inputs before the block and aState the last
// na-1 outputs, oldest first (bState[nb-2] is the input just before x[0]);
// zeros are a filter at rest.  Both are rewritten on every call, so
// filtering in blocks of any sizes, shorter than the filter too, gives the
// output of one call over the whole signal.  Complex data is filtered with
// the same real coefficients on the real and imaginary parts alike.  y may be
// the same array as x.  a[0] = 0 is not refused: the outputs become infinite
// or NaN.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// FIR filtering with the numerator b.  Checks: nb < 1 or n < 1: -20003;
// -20001 when the copy of the last min(n, nb-1) inputs cannot be had, with
// nothing written.  nb = 1 neither reads nor writes bState.
StatusCode FirFilterWithState(const double* x, std::int32_t n, const double* b,
                              double* bState, std::int32_t nb, double* y);
StatusCode FirFilterWithState(const ComplexValue* x, std::int32_t n,
                              const double* b, ComplexValue* bState,
                              std::int32_t nb, ComplexValue* y);

// IIR filtering.  When na < 1 or a or aState is null this is the FIR
// filter of x, b, bState and nb (a is then ignored, a[0] included).
// Otherwise: nb < 1 or n < 1: -20003; nothing is allocated.  na = 1 divides
// by a[0] and neither reads nor writes aState.
StatusCode IirFilterWithState(const double* x, std::int32_t n, const double* a,
                              double* aState, std::int32_t na, const double* b,
                              double* bState, std::int32_t nb, double* y);
StatusCode IirFilterWithState(const ComplexValue* x, std::int32_t n,
                              const double* a, ComplexValue* aState,
                              std::int32_t na, const double* b,
                              ComplexValue* bState, std::int32_t nb,
                              ComplexValue* y);

}  // namespace qen
