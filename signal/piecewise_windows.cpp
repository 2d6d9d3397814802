/*
 * Applies windows that are symmetric about n/2 by computing a weight for the lower half and using
 * it on both mirrored samples. Four of the windows pass their formula as a lambda to one shared
 * loop, which handles the length checks, the optional output array and the end sample; the
 * triangle has its own in-place loop.
 */
#include "signal/piecewise_windows.h"

#include <cmath>
#include <numbers>

namespace qen {
namespace {

// out[k] = x[k] w(k) and out[n-k] = x[n-k] w(k) for k = 0 .. n/2, with w(k)
// evaluated once for each mirrored pair.
template <typename Weight>
StatusCode ApplyMirroredWindow(double* x, std::int32_t n, double* out,
                               Weight weight) {
  if (n < 1) return kSamplesNotPositive;
  double* y = out != nullptr ? out : x;
  if (n == 1) {
    y[0] = x[0];  // the one-point window is 1
    return kSuccess;
  }
  // Handled apart from the loop because its mirror index would be n, past the end. Multiplying
  // instead of storing 0 lets a NaN or infinite sample come out as NaN.
  y[0] = x[0] * 0.0;
  for (std::int32_t k = 1; k <= n / 2; ++k) {
    const double w = weight(k);
    y[k] = x[k] * w;
    // The middle sample of an even n is its own mirror; without this test an in-place call would
    // weight it twice.
    if (n - k != k) y[n - k] = x[n - k] * w;
  }
  return kSuccess;
}

double Angle(std::int32_t k, std::int32_t n) {
  return 2.0 * std::numbers::pi * k / n;
}

}  // namespace

StatusCode ApplyTriangleWindow(double* x, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  x[0] = 0.0;
  for (std::int32_t k = 1; k <= n / 2; ++k) {
    const double w = 2.0 * k / n;
    x[k] *= w;
    if (n - k != k) x[n - k] *= w;
  }
  return kSuccess;
}

StatusCode ApplyBartlettHannWindow(double* x, std::int32_t n,
                                   double* out) {
  return ApplyMirroredWindow(x, n, out, [n](std::int32_t k) {
    return 0.62 - 0.48 * std::fabs(static_cast<double>(k) / n - 0.5) -
           0.38 * std::cos(Angle(k, n));
  });
}

StatusCode ApplyBohmanWindow(double* x, std::int32_t n, double* out) {
  return ApplyMirroredWindow(x, n, out, [n](std::int32_t k) {
    // Returned directly because the computed sine of pi is not exactly 0.
    if (2 * k == n) return 1.0;
    const double t = Angle(k, n);
    return std::sin(t) / std::numbers::pi - (2.0 * k / n) * std::cos(t);
  });
}

StatusCode ApplyParzenWindow(double* x, std::int32_t n, double* out) {
  const double half = n / 2.0;
  return ApplyMirroredWindow(x, n, out, [half](std::int32_t k) {
    // For n = 8, k = 1 gives q = 0.75 and weight 2 * 0.25^3 = 0.03125, while k = 2 gives q = 0.5
    // and weight 0.25, where both branches agree.
    const double q = std::fabs(k - half) / half;
    if (q > 0.5) {
      const double r = 1.0 - q;
      return 2.0 * r * r * r;
    }
    return 1.0 - 6.0 * q * q + 6.0 * q * q * q;
  });
}

StatusCode ApplyWelchWindow(double* x, std::int32_t n, double* out) {
  const double half = n / 2.0;
  return ApplyMirroredWindow(x, n, out, [half](std::int32_t k) {
    const double q = (k - half) / half;
    return 1.0 - q * q;
  });
}

}  // namespace qen
