/*
 * Turns a window code into samples and multiplies a record by them, as a bare periodic window,
 * scaled to unit coherent gain, or in symmetric form. ApplyWindowByCode is the shared dispatcher.
 * The scaled and symmetric forms mostly run it over scratch ones, so the record changes only after
 * the window has succeeded; cosine sums in the scaled form instead go straight onto the record,
 * with tabulated constants. A negative status stops the work, while zero and above let it
 * continue.
 */
#include "signal/window_by_code.h"

#include <cmath>
#include <limits>

#include "frame/memory.h"
#include "signal/cosine_windows.h"
#include "signal/parametric_windows.h"
#include "signal/piecewise_windows.h"
#include "signal/window_codes.h"
#include "signal/window_constants.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Code 11 needs its own test because 10, which names no window, lies between it and the range 1 to
// 9.
bool IsCosineCode(std::int32_t code) {
  return (code >= kWindowHann && code <= kWindowLowSideLobe) ||
         code == kWindowBlackmanNuttall;
}

// The codes whose window is built on a scratch array of ones before its
// constants are measured.
bool IsGeneratedCode(std::int32_t code) {
  return (code >= kWindowTriangle && code <= kWindowWelch) ||
         (code >= kWindowKaiser && code <= kWindowGaussian);
}

// An array of n doubles set to 1.0 (n = 0 gives a valid empty block).
StatusCode AllocateOnes(double** w, std::int32_t n) {
  const StatusCode status = AllocateArray(w, n);
  if (status != kSuccess) return status;
  for (std::int32_t i = 0; i < n; ++i) (*w)[i] = 1.0;
  return kSuccess;
}

}  // namespace

StatusCode ApplyWindowByCode(std::int32_t code, double* x, std::int32_t n,
                             double parameter, std::int32_t symmetric) {
  switch (code) {
    case kWindowTriangle:
      return ApplyTriangleWindow(x, n);
    case kWindowBartlettHann:
      return ApplyBartlettHannWindow(x, n, nullptr);
    case kWindowBohman:
      return ApplyBohmanWindow(x, n, nullptr);
    case kWindowParzen:
      return ApplyParzenWindow(x, n, nullptr);
    case kWindowWelch:
      return ApplyWelchWindow(x, n, nullptr);
    case kWindowKaiser:
      return ApplyKaiserWindow(x, n, parameter);
    case kWindowChebyshev:
      return ApplyChebyshevWindow(x, n, parameter, symmetric);
    case kWindowGaussian:
      return ApplyGaussianWindow(x, n, parameter, symmetric);
    default:
      // Code 0 and unknown codes also land here, so the cosine routine decides their status; the
      // last argument 0 leaves the sum unscaled.
      return ApplyCosineWindow(x, n, code, 0);
  }
}

double PrepareWindowParameter(std::int32_t code, double parameter) {
  if (code == kWindowChebyshev) {
    // A level of 40 gives the ratio 100, and the fallback of 1000 equals a level of 60.
    return parameter < 0.0 ? 1000.0 : std::pow(10.0, parameter / 20.0);
  }
  if (code == kWindowGaussian && parameter < 0.0) return 0.2;
  return parameter;
}

StatusCode ApplyScaledWindow(double* x, std::int32_t n, std::int32_t code,
                             double parameter, WindowConstants* out) {
  if (n < 0) return kSamplesNegative;
  StatusCode status = kSuccess;
  if (code == kWindowRectangular) {
    *out = {1.0, 1.0};
  } else if (IsCosineCode(code)) {
    // The status can be dropped because every code IsCosineCode accepts has a table row.
    WindowConstantsByType(static_cast<std::uint32_t>(code), out);
    if (n > 0) status = ApplyCosineWindow(x, n, code, 1);
  } else if (IsGeneratedCode(code)) {
    double* w = nullptr;
    status = AllocateOnes(&w, n);
    if (status != kSuccess) return status;
    // Running over ones leaves the bare window in w, with x still untouched.
    status = ApplyWindowByCode(code, w, n, parameter, 0);
    if (status >= 0) {
      WindowConstants constants;
      status = MergeStatus(status, WindowConstantsFromSamples(w, n, &constants));
      if (status >= 0) {
        *out = constants;
        // Samples 0, 0.5, 1, 0.5 have gain 0.5, so the factors are 0, 1, 2, 1, whose mean is 1.
        for (std::int32_t i = 0; i < n; ++i) x[i] *= w[i] / constants.coherentGain;
      }
    }
    FreeBlock(w);
  } else {
    status = kInvalidSelection;
  }
  // This also replaces table constants already written when the cosine routine then fails.
  if (status < 0) *out = {kNaN, kNaN};
  return status;
}

StatusCode BuildSymmetricWindow(std::int32_t code, double* w, std::int32_t n,
                                double parameter) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) w[i] = 1.0;
  if (n == 1) return kSuccess;
  if (code == kWindowChebyshev || code == kWindowGaussian) {
    return ApplyWindowByCode(code, w, n, parameter, 1);
  }
  // With n = 5, code 1 fills four points with 0, 0.5, 1, 0.5, and copying w[0] to the end
  // completes the symmetry.
  const StatusCode status = ApplyWindowByCode(code, w, n - 1, parameter, 0);
  if (status >= 0) w[n - 1] = w[0];
  return status;
}

StatusCode ApplySymmetricWindow(std::int32_t code, double* x, std::int32_t n,
                                double parameter) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  double* w = nullptr;
  StatusCode status = AllocateArray(&w, n);
  if (status != kSuccess) return status;
  status = BuildSymmetricWindow(code, w, n, parameter);
  if (status >= 0) {
    for (std::int32_t i = 0; i < n; ++i) x[i] *= w[i];
  }
  FreeBlock(w);
  return status;
}

}  // namespace qen
