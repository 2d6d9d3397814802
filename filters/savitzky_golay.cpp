/*
 * Smooths samples by fitting a polynomial to a sliding window by least squares.
 * SavitzkyGolayMatrices builds the F x F matrix that takes a window's samples to their fitted
 * values, and optionally the matrix that gives the polynomial's coefficients. SavitzkyGolaySmooth
 * applies the middle row of the first matrix along the data and its other rows at the two ends,
 * where no centred window exists. The complex version runs the real one on each part in turn.
 * Temporary blocks are released before returning.
 */
#include "filters/savitzky_golay.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/memory.h"
#include "linalg/inverse_determinant.h"
#include "linalg/matrix_products.h"
#include "linalg/qr_decomposition.h"
#include "linalg/transpose.h"

namespace qen {
namespace {

constexpr std::int32_t kUpperTriangle = 1;

StatusCode CheckOrderAndFrame(std::int32_t order, std::int64_t frame) {
  if (order < 1) return kInvalidPolynomial;
  // A polynomial of this order has order + 1 coefficients, so the window needs at least that many
  // points.
  if (frame <= order) return kPointsNotAboveOrder;
  return kSuccess;
}

// A frame size that fits the 32-bit dimensions of the matrix kernels.
bool FrameFits(std::int64_t frame) { return frame <= INT32_MAX; }

}  // namespace

StatusCode SavitzkyGolayMatrices(std::int32_t order, std::int64_t frame, const double* weights,
                                 double* hat, double* fit) {
  StatusCode status = CheckOrderAndFrame(order, frame);
  if (status != kSuccess) return status;
  if (frame % 2 == 0) return kOddTapsRequired;
  if (!FrameFits(frame)) return kNoMemory;
  const std::int32_t F = static_cast<std::int32_t>(frame);
  const std::int32_t q = order + 1;  // coefficients; q < F
  const std::int64_t fq = std::int64_t{F} * q;
  const std::int64_t qq = std::int64_t{q} * q;
  // V, Vw, V^T and P (when there is no fit output), three q x q matrices and
  // the weights.
  std::int64_t count = 3 * fq + 3 * qq + (fit == nullptr ? fq : 0) + (weights ? F : 0);
  double* block = nullptr;
  // For F = 5 and order 2 without fit, fq is 15 and qq is 9, so the block holds 87 values, or 92
  // with weights.
  if (AllocateArray(&block, count) != kSuccess) return kNoMemory;
  double* V = block;
  double* Vw = V + fq;
  double* Vt = Vw + fq;
  double* R = Vt + fq;
  double* Rinv = R + qq;
  double* G = Rinv + qq;
  double* P = fit != nullptr ? fit : G + qq;
  // The weights come last, after P if P is in the block. Without weights no room is counted for w,
  // and it must not be read.
  double* w = (fit != nullptr ? G + qq : P + fq);

  const std::int32_t m = F / 2;
  for (std::int32_t i = 0; i < F; ++i) {
    // Positions are counted from the window's centre: for F = 5, t runs from -2 to 2 and the first
    // row for order 2 is 1, -2, 4.
    const double t = static_cast<double>(i - m);
    double power = 1.0;
    for (std::int32_t j = 0; j < q; ++j) {
      V[std::int64_t{i} * q + j] = power;
      power = power * t;
    }
  }
  std::memcpy(Vw, V, static_cast<std::size_t>(fq) * sizeof(double));
  if (weights != nullptr) {
    for (std::int32_t i = 0; i < F; ++i) {
      w[i] = std::fabs(weights[i]);
      // Scaling rows by the square root makes Vw^T Vw equal V^T W V. V stays unscaled because the
      // fitted values are formed from it.
      const double scale = std::sqrt(w[i]);
      for (std::int32_t j = 0; j < q; ++j) Vw[std::int64_t{i} * q + j] *= scale;
    }
  }
  // (V^T W V)^-1 = R^-1 R^-T from the economy QR of W^(1/2) V.
  status = QrHouseholder(Vw, F, q, 1, nullptr, R);
  if (status == kSuccess) status = TransposeMatrix(V, F, q, Vt);
  if (status == kSuccess) status = InvertTriangular(R, q, kUpperTriangle, Rinv);
  // R is no longer needed once inverted, so its storage is reused.
  if (status == kSuccess) status = TransposeMatrix(Rinv, q, q, R);  // R := R^-T
  if (status == kSuccess) status = MatrixMultiply(Rinv, R, q, q, q, G);
  if (status == kSuccess) status = MatrixMultiply(G, Vt, q, q, F, P);
  // P so far is G V^T; the right-hand factor W takes the full weight, not its root.
  if (status == kSuccess && weights != nullptr) {
    for (std::int32_t r = 0; r < q; ++r) {
      for (std::int32_t j = 0; j < F; ++j) P[std::int64_t{r} * F + j] *= w[j];
    }
  }
  // Row i of hat gives the fitted value at window position i. For F = 3, order 1 and no weights,
  // the first row is 5/6, 1/3, -1/6 and the middle row is 1/3 throughout.
  if (status == kSuccess) status = MatrixMultiply(V, P, F, q, F, hat);
  return MergeStatus(status, FreeBlock(block));
}

StatusCode SavitzkyGolaySmooth(const double* x, std::int32_t n, std::int32_t order,
                               std::int32_t side, const double* weights, double* y) {
  // Computed in 64 bits, since a large side would overflow 32. A side of zero or less gives a
  // frame of at most 1, which the order check refuses.
  const std::int64_t frame = 2 * std::int64_t{side} + 1;
  StatusCode status = CheckOrderAndFrame(order, frame);
  if (status != kSuccess) return status;
  // With n >= frame the first m and last m outputs never overlap; n = frame leaves one centred
  // window.
  if (n < frame) return kWrongValueCount;
  std::int64_t hatSize = 0;
  if (!FrameFits(frame) || !CheckedMultiply(frame, frame, &hatSize)) return kNoMemory;
  double* hat = nullptr;
  if (AllocateArray(&hat, hatSize) != kSuccess) return kNoMemory;
  // The ends are written while later windows still read x: smooth from a
  // copy when y overlaps it.
  double* copy = nullptr;
  const std::int64_t bytes = std::int64_t{n} * static_cast<std::int64_t>(sizeof(double));
  if (BlocksOverlap(x, bytes, y, bytes)) {
    if (AllocateArray(&copy, n) != kSuccess) {
      FreeBlock(hat);
      return kNoMemory;
    }
    std::memcpy(copy, x, static_cast<std::size_t>(bytes));
    x = copy;
  }
  status = SavitzkyGolayMatrices(order, frame, weights, hat, nullptr);
  if (status >= kSuccess) {
    const std::int32_t F = static_cast<std::int32_t>(frame);
    const std::int32_t m = F / 2;
    // The first m outputs come from rows 0 to m-1, all applied to the first window.
    MatrixMultiply(hat, x, m, F, 1, y);
    const double* centre = hat + std::int64_t{m} * F;
    // For n = 7 and F = 5 this fills y[2] to y[4]; the last window, x[2] to x[6], then gives y[5]
    // and y[6] through rows 3 and 4.
    for (std::int64_t i = m; i < std::int64_t{n} - m; ++i) DotProduct(centre, x + i - m, F, y + i);
    MatrixMultiply(hat + std::int64_t{m + 1} * F, x + (n - F), m, F, 1, y + (n - m));
  }
  FreeBlock(copy);
  return MergeStatus(status, FreeBlock(hat));
}

StatusCode ComplexSavitzkyGolaySmooth(const ComplexValue* x, std::int32_t n,
                                      std::int32_t order, std::int32_t side,
                                      const double* weights, ComplexValue* y) {
  // Without samples the real smoothing's checks decide the status.
  if (n < 1) return SavitzkyGolaySmooth(nullptr, n, order, side, weights, nullptr);
  double* work = nullptr;
  if (AllocateArray(&work, 3 * std::int64_t{n}) != kSuccess) return kNoMemory;
  double* re = work;
  double* im = work + n;
  double* out = work + 2 * std::int64_t{n};
  // Both parts are copied out before y is written, so y may be the same array as x.
  for (std::int32_t i = 0; i < n; ++i) {
    re[i] = x[i].re;
    im[i] = x[i].im;
  }
  StatusCode status = SavitzkyGolaySmooth(re, n, order, side, weights, out);
  if (status >= kSuccess) {
    // The real results must leave out before the second pass reuses it for the imaginary part.
    for (std::int32_t i = 0; i < n; ++i) y[i].re = out[i];
    status = SavitzkyGolaySmooth(im, n, order, side, weights, out);
    if (status >= kSuccess) {
      for (std::int32_t i = 0; i < n; ++i) y[i].im = out[i];
    }
  }
  FreeBlock(work);
  return status;
}

}  // namespace qen
