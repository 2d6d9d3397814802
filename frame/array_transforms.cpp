// Element-by-element transforms of real arrays: rectangular and polar
// coordinates, a polynomial at every element, scaling by the largest
// magnitude and scaling into [-1, 1] around the midpoint of the range.
//
// Each export passes its arguments to one routine; the two-dimensional ones
// pass rows x cols as a wrapped 32-bit element count, which only the
// routine's n < 1 test checks.  A null output writes over the input named
// beside it.  Every input of an index is read before that index's outputs
// are written, so outputs equal to inputs work.  Nothing here allocates.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "frame/array_ops.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// magnitude = |re + i im|, phase = atan2(im, re) in [-pi, pi]; both +0.0
// when re and im compare equal to zero (so -0 + 0i has phase 0, not pi).  A
// NaN part gives NaN outputs.
StatusCode RectToPolar(double re, double im, double* magnitude,
                       double* phase) {
  if (re == 0.0 && im == 0.0) {
    *magnitude = 0.0;
    *phase = 0.0;
    return kSuccess;
  }
  // re^2 + im^2 overflows above about 1.3e154 and loses bits or vanishes
  // below about 1.5e-154; only there take the scaled form.  A NaN part must
  // stay NaN, which hypot would not give beside an infinite part.
  const double square = re * re + im * im;
  const bool outOfRange = std::isinf(square) || square < DBL_MIN;
  *magnitude = outOfRange ? std::hypot(re, im) : std::sqrt(square);
  *phase = std::atan2(im, re);
  return kSuccess;
}

// re = cos(phase) magnitude, im = sin(phase) magnitude.
StatusCode PolarToRect(double magnitude, double phase, double* re,
                       double* im) {
  *re = std::cos(phase) * magnitude;
  *im = std::sin(phase) * magnitude;
  return kSuccess;
}

StatusCode RectToPolarArrays(double* re, double* im, std::int32_t n,
                             double* magnitude, double* phase) {
  if (n < 1) return kSamplesNotPositive;
  if (magnitude == nullptr) magnitude = re;
  if (phase == nullptr) phase = im;
  for (std::int32_t i = 0; i < n; ++i) {
    double m;
    double p;
    RectToPolar(re[i], im[i], &m, &p);
    magnitude[i] = m;
    phase[i] = p;
  }
  return kSuccess;
}

StatusCode PolarToRectArrays(double* magnitude, double* phase, std::int32_t n,
                             double* re, double* im) {
  if (n < 1) return kSamplesNotPositive;
  if (re == nullptr) re = magnitude;
  if (im == nullptr) im = phase;
  for (std::int32_t i = 0; i < n; ++i) {
    double r;
    double j;
    PolarToRect(magnitude[i], phase[i], &r, &j);
    re[i] = r;
    im[i] = j;
  }
  return kSuccess;
}

// y[i] = c[0] + c[1] v + ... + c[nc-1] v^(nc-1) with v = x[i]: the powers by
// repeated multiplication and the terms summed in ascending order, each step
// rounded.  -20003 when n < 1 or nc < 1.  A null y writes over x.  When y
// overlaps the coefficients they are evaluated from a copy (-20001 when the
// copy cannot be had, nothing written).
constexpr std::int64_t kDoubleBytes = sizeof(double);

StatusCode PolyEvalArray(double* x, std::int32_t n, const double* c,
                         std::int32_t nc, double* y) {
  if (n < 1 || nc < 1) return kSamplesNotPositive;
  if (y == nullptr) y = x;
  double* copy = nullptr;
  if (BlocksOverlap(y, std::int64_t{n} * kDoubleBytes, c,
                    std::int64_t{nc} * kDoubleBytes)) {
    if (AllocateArray(&copy, nc) != kSuccess) return kNoMemory;
    std::memcpy(copy, c, static_cast<std::size_t>(nc) * sizeof(double));
    c = copy;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const double v = x[i];
    double sum = c[0];
    double power = 1.0;
    for (std::int32_t k = 1; k < nc; ++k) {
      power = power * v;
      sum = sum + power * c[k];
    }
    y[i] = sum;
  }
  return FreeBlock(copy);
}

// y = x / max |x[i]| with the largest magnitude (NaN skipped) in *maxAbs.
// When it is zero, y is a copy of x and *maxAbs is +0.0.  A null y writes
// over x.
StatusCode QuickScaleArray(double* x, std::int32_t n, double* y,
                           double* maxAbs) {
  if (n < 1) return kSamplesNotPositive;
  if (y == nullptr) y = x;
  double largest = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double magnitude = std::fabs(x[i]);
    if (magnitude > largest) largest = magnitude;
  }
  if (largest == 0.0) {
    if (y != x) std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(double));
    *maxAbs = 0.0;
    return kSuccess;
  }
  const double reciprocal = 1.0 / largest;
  for (std::int32_t i = 0; i < n; ++i) y[i] = x[i] * reciprocal;
  *maxAbs = largest;
  return kSuccess;
}

// y[i] = (x[i] - offset) / scale with scale half the range and offset its
// midpoint (NaN elements skipped in finding the range), so the extremes map
// to -1 and +1.  Every element NaN: offset and scale NaN, y not written.  A
// range of zero, or one whose reciprocal is not finite: scale 1, offset the
// largest element.  A null y writes over x.
StatusCode ScaleToUnitRange(double* x, std::int32_t n, double* y,
                            double* offset, double* scale) {
  if (n < 1) return kSamplesNotPositive;
  if (y == nullptr) y = x;
  double max;
  double min;
  std::int32_t maxIndex;
  std::int32_t minIndex;
  const StatusCode status = ArrayMaxMin(x, n, &max, &maxIndex, &min, &minIndex);
  if (status != kSuccess) return status;
  if (std::isnan(max) && std::isnan(min)) {
    *scale = std::numeric_limits<double>::quiet_NaN();
    *offset = std::numeric_limits<double>::quiet_NaN();
    return kSuccess;
  }
  double half = (max - min) * 0.5;
  // A finite range wider than the largest double: halve before subtracting
  // so that the scale stays finite (max - min would overflow to infinity).
  if (std::isinf(half) && std::isfinite(max) && std::isfinite(min)) {
    half = max * 0.5 - min * 0.5;
  }
  const double mid = min + half;
  const double reciprocal = 1.0 / half;
  if (std::isfinite(reciprocal)) {
    for (std::int32_t i = 0; i < n; ++i) y[i] = (x[i] - mid) * reciprocal;
    *scale = half;
    *offset = mid;
  } else {
    for (std::int32_t i = 0; i < n; ++i) y[i] = x[i] - max;
    *scale = 1.0;
    *offset = max;
  }
  return kSuccess;
}

}  // namespace qen

using qen::WrappedProduct32;

extern "C" {

StatusCode QenFunc172(double re, double im, double* magnitude,
                      double* phase) {
  return qen::RectToPolar(re, im, magnitude, phase);
}

StatusCode QenFunc173(double* re, double* im, int32_t n, double* magnitude,
                      double* phase) {
  return qen::RectToPolarArrays(re, im, n, magnitude, phase);
}

StatusCode QenFunc174(double magnitude, double phase, double* re,
                      double* im) {
  return qen::PolarToRect(magnitude, phase, re, im);
}

StatusCode QenFunc232(double* magnitude, double* phase, int32_t n, double* re,
                      double* im) {
  return qen::PolarToRectArrays(magnitude, phase, n, re, im);
}

StatusCode QenFunc135(double* x, int32_t n, const double* c, int32_t nc,
                      double* y) {
  return qen::PolyEvalArray(x, n, c, nc, y);
}

StatusCode QenFunc136(double* x, int32_t rows, int32_t cols, const double* c,
                      int32_t nc, double* y) {
  return qen::PolyEvalArray(x, WrappedProduct32(rows, cols), c, nc, y);
}

StatusCode QenFunc143(double* x, int32_t n, double* y, double* maxAbs) {
  return qen::QuickScaleArray(x, n, y, maxAbs);
}

StatusCode QenFunc144(double* x, int32_t rows, int32_t cols, double* y,
                      double* maxAbs) {
  return qen::QuickScaleArray(x, WrappedProduct32(rows, cols), y, maxAbs);
}

StatusCode QenFunc153(double* x, int32_t n, double* y, double* offset,
                      double* scale) {
  return qen::ScaleToUnitRange(x, n, y, offset, scale);
}

StatusCode QenFunc154(double* x, int32_t rows, int32_t cols, double* y,
                      double* offset, double* scale) {
  return qen::ScaleToUnitRange(x, WrappedProduct32(rows, cols), y, offset,
                               scale);
}

}  // extern "C"
