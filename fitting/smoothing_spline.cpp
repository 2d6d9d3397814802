#include "fitting/smoothing_spline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fitting/cubic_spline.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "linalg/linear_systems.h"

namespace qen {

namespace {

// Copies y into fitted when fitted is given and is another array.
void CopyData(const double* y, std::int64_t n, double* fitted) {
  if (fitted != nullptr && fitted != y) std::copy(y, y + n, fitted);
}

// One block of scratch, freed on every path.
class Scratch {
 public:
  ~Scratch() { FreeBlock(block_); }
  double* Allocate(std::int64_t count) {
    return AllocateArray(&block_, count) == kSuccess ? block_ : nullptr;
  }

 private:
  double* block_ = nullptr;
};

// Interpolation (p = 1): the data themselves, once the abscissae pass the
// natural spline's check.
StatusCode InterpolatingSpline(const double* y, std::int64_t n, const double* x,
                               double* fitted) {
  CopyData(y, n, fitted);
  Scratch scratch;
  double* y2 = scratch.Allocate(n);
  if (y2 == nullptr) return kNoMemory;
  return SplineSecondDerivatives(x, y, static_cast<std::int32_t>(n),
                                 2.0 * kNaturalSplineEndSlope,
                                 2.0 * kNaturalSplineEndSlope, y2);
}

// h[k] = x[k+1] - x[k], k = 0..n-2.
void IntervalWidths(std::int64_t n, const double* x, double* h) {
  for (std::int64_t k = 0; k + 1 < n; ++k) h[k] = x[k + 1] - x[k];
}

}  // namespace

StatusCode SmoothingSpline(double* y, std::int32_t n, const double* x,
                           const double* weights, const double* smoothness,
                           double balance, double* fitted) {
  if (n < 2) return kSamplesBelowTwo;
  const std::int64_t count = n;
  if (count == 2) {
    CopyData(y, count, fitted);
    return kSuccess;
  }
  if (balance == 1.0) return InterpolatingSpline(y, count, x, fitted);

  // Scratch: dy, e (n each), h, g (n-1 each), the three entries q1, q2, q3
  // of each column of the scaled second-difference matrix, the right-hand
  // side (m = n-2 each) and the five bands of the system (5 m).
  const std::int64_t m = count - 2;
  Scratch scratch;
  double* dy = scratch.Allocate(2 * count + 2 * (count - 1) + 9 * m);
  if (dy == nullptr) return kNoMemory;
  double* e = dy + count;
  double* h = e + count;
  double* g = h + (count - 1);
  double* q1 = g + (count - 1);
  double* q2 = q1 + m;
  double* q3 = q2 + m;
  double* b = q3 + m;
  double* band = b + m;

  IntervalWidths(count, x, h);
  for (std::int64_t k = 0; k + 1 < count; ++k) {
    if (!(h[k] > 0.0)) return kXValuesNotDistinct;
  }

  double p = balance;
  if (p < 0.0 || p > 1.0) {
    const double H = (x[count - 1] - x[0]) / static_cast<double>(count);
    p = 8.0 / (8.0 + H * H * H);
  }

  // dy_i: the scaled standard deviations sqrt(6 (1 - p) / |w_i|).
  const double r = std::sqrt(6.0 * (1.0 - p));
  for (std::int64_t i = 0; i < count; ++i) {
    if (weights == nullptr) {
      dy[i] = r;
    } else {
      if (weights[i] == 0.0) return kNumberIsZero;
      dy[i] = r / std::sqrt(std::fabs(weights[i]));
    }
  }
  for (std::int64_t k = 0; k + 1 < count; ++k) {
    if (smoothness == nullptr) {
      g[k] = h[k];
    } else {
      if (smoothness[k] == 0.0) return kNumberIsZero;
      g[k] = h[k] / std::fabs(smoothness[k]);
    }
  }

  for (std::int64_t j = 0; j < m; ++j) {
    q1[j] = dy[j] / h[j];
    q2[j] = -(1.0 / h[j] + 1.0 / h[j + 1]) * dy[j + 1];
    q3[j] = dy[j + 2] / h[j + 1];
    b[j] = q1[j] * (y[j] / dy[j]) + q2[j] * (y[j + 1] / dy[j + 1]) +
           q3[j] * (y[j + 2] / dy[j + 2]);
  }

  // A = Q^T Q + the roughness matrix, in the band layout of the solver:
  // row r, column j holds A[j + r - 2][j]; entries outside A are 0.
  std::fill(band, band + 5 * m, 0.0);
  for (std::int64_t j = 0; j < m; ++j) {
    band[2 * m + j] = q1[j] * q1[j] + q2[j] * q2[j] + q3[j] * q3[j] +
                      2.0 * p * (g[j] + g[j + 1]);
    if (j + 1 < m) {
      const double a1 = q2[j] * q1[j + 1] + q3[j] * q2[j + 1] + p * g[j + 1];
      band[1 * m + j + 1] = a1;  // A[j][j+1]
      band[3 * m + j] = a1;      // A[j+1][j]
    }
    if (j + 2 < m) {
      const double a2 = q3[j] * q1[j + 2];
      band[0 * m + j + 2] = a2;  // A[j][j+2]
      band[4 * m + j] = a2;      // A[j+2][j]
    }
  }
  const StatusCode status =
      SolveBanded(band, static_cast<std::int32_t>(m), 2, 2, b, 1);
  if (status < 0) return status;

  // e = Q u; the fitted values are y - dy e.
  for (std::int64_t i = 0; i < count; ++i) {
    double sum = 0.0;
    if (i < m) sum += q1[i] * b[i];
    if (i >= 1 && i - 1 < m) sum += q2[i - 1] * b[i - 1];
    if (i >= 2) sum += q3[i - 2] * b[i - 2];
    e[i] = sum;
  }
  double* out = fitted != nullptr ? fitted : y;
  for (std::int64_t i = 0; i < count; ++i) out[i] = y[i] - dy[i] * e[i];
  return kSuccess;
}

}  // namespace qen
