/*
 * Builds and evaluates a cubic spline in two stages. The first solves a tridiagonal system for the
 * second derivatives at the nodes; the second finds the interval around x0 and combines its two
 * nodes with those derivatives. One y2 array therefore serves many evaluations, as long as x and y
 * stay unchanged.
 */
#include "fitting/cubic_spline.h"

#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"

namespace qen {

StatusCode SplineSecondDerivatives(const double* x, const double* y,
                                   std::int32_t n, double firstSlope,
                                   double lastSlope, double* y2) {
  if (n < 1) return kSamplesNotPositive;
  // Both end conditions need an interval; a single point has a zero second
  // derivative, and nothing beyond x[0] and y[0] is read.
  if (n == 1) {
    y2[0] = 0.0;
    return kSuccess;
  }
  double* u = nullptr;
  if (AllocateArray(&u, n) != kSuccess) return kNoMemory;

  if (firstSlope > kNaturalSplineEndSlope) {
    y2[0] = 0.0;
    u[0] = 0.0;
  } else {
    const double h = x[1] - x[0];
    // The clamped end row, scaled to a unit diagonal, reads y2[0] = -0.5 y2[1] + u[0], the same
    // form the elimination gives the interior rows.
    y2[0] = -0.5;
    u[0] = (3.0 / h) * ((y[1] - y[0]) / h - firstSlope);
  }

  // Forward elimination of the tridiagonal system; y2[i] holds the
  // eliminated superdiagonal, u[i] the eliminated right-hand side.
  for (std::int64_t i = 1; i + 1 < n; ++i) {
    // These three differences are divisors below; u has to be released before leaving early.
    if (x[i - 1] == x[i + 1] || x[i - 1] == x[i] || x[i] == x[i + 1]) {
      FreeBlock(u);
      return kXValuesNotDistinct;
    }
    const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    const double slopeChange = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) -
                               (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * slopeChange / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }

  double qn = 0.0;
  double un = 0.0;
  if (!(lastSlope > kNaturalSplineEndSlope)) {
    const double h = x[n - 1] - x[n - 2];
    qn = 0.5;
    un = (3.0 / h) * (lastSlope - (y[n - 1] - y[n - 2]) / h);
  }
  // At a natural end qn and un are both zero, which makes the last second derivative zero.
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);

  for (std::int64_t k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  FreeBlock(u);
  return kSuccess;
}

StatusCode SplineEvaluate(const double* x, const double* y, const double* y2,
                          std::int32_t n, double x0, double* y0) {
  if (n < 1) return kSamplesNotPositive;
  std::int64_t lo = 0;
  std::int64_t hi = n - 1;
  const bool ascending = x[0] < x[n - 1];
  // For nodes 0, 1, 2, 3 and x0 = 1.5, lo moves to 1 and then hi to 2. An x0 outside the nodes
  // ends in the first or last interval.
  while (hi - lo > 1) {
    const std::int64_t k = (hi + lo) / 2;
    const bool below = ascending ? x0 < x[k] : x0 > x[k];
    if (below) {
      hi = k;
    } else {
      lo = k;
    }
  }
  const double h = x[hi] - x[lo];
  if (h == 0.0) return kXValuesNotDistinct;
  // The weights a and b sum to 1; at a node one is 1 and the other 0, so the cubic terms vanish
  // and the node's y is returned.
  const double a = (x[hi] - x0) / h;
  const double b = (x0 - x[lo]) / h;
  *y0 = (a * y[lo] + b * y[hi]) +
        h * h * ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) / 6.0;
  return kSuccess;
}

}  // namespace qen
