/*
 * Solves a weighted linear least-squares problem along one of three routes and can add the
 * covariance, the fitted values and their error. SolveGeneralLeastSquares validates the input and
 * owns the right-hand side buffer b. The normal-equation route fills b with H^T W y, while the SVD
 * and QR routes fill it with the weighted y and work on a weighted copy of H that they overwrite.
 * Within a route the order of steps matters, because buffers are reused once their contents have
 * served. Matrices are stored by rows, so column i is reached with stride k.
 */
#include "fitting/general_least_squares.h"

#include <cfloat>
#include <cmath>

#include "fitting/fit_helpers.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "linalg/lapack_kernels.h"
#include "linalg/linear_systems.h"
#include "linalg/matrix_products.h"
#include "linalg/qr_decomposition.h"
#include "linalg/svd.h"
#include "linalg/transpose.h"

namespace qen {
namespace {

// Codes 1 to 3 have no constant: they pass the range check and fall through to QR in
// SolveGeneralLeastSquares.
constexpr std::uint32_t kAlgorithmSvd = 0;
constexpr std::uint32_t kAlgorithmNormalLu = 4;
constexpr std::uint32_t kAlgorithmNormalCholesky = 5;
constexpr std::uint32_t kAlgorithmSvdRank = 6;
constexpr std::uint32_t kLastAlgorithm = 6;

// The pseudo-inverse's default tolerance, k * s_max * DBL_EPSILON.
constexpr double kDefaultTolerance = -1.0;

bool DesignHasNonFinite(const double* H, std::int32_t n, std::int32_t k) {
  for (std::int64_t i = 0; i < n; ++i) {
    // Checking row by row passes k as the length, not n * k, which can exceed 32 bits: 70000 x
    // 40000 is 2.8e9.
    if (RealArrayHasNonFinite(H + i * k, k) != 0) return true;
  }
  return false;
}

// Normal equations A = H^T W H, b = H^T W y (W = diag |w_i|, the identity
// without weights), by plain loops over the rows; the lower triangle is
// accumulated and mirrored, so A is exactly symmetric.
void FormNormalEquations(const double* H, std::int32_t n, std::int32_t k,
                         const double* y, const double* weights, double* A,
                         double* b) {
  const std::int64_t kk = k;
  for (std::int64_t j = 0; j < kk * kk; ++j) A[j] = 0.0;
  for (std::int64_t j = 0; j < kk; ++j) b[j] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double* row = H + i * kk;
    const double w = weights != nullptr ? std::fabs(weights[i]) : 1.0;
    for (std::int64_t a = 0; a < kk; ++a) {
      // A single row (1, 2) with weight 3 and y = 5 gives A = (3, 6; 6, 12) and b = (15, 30).
      const double t = w * row[a];
      b[a] += t * y[i];
      double* out = A + a * kk;
      for (std::int64_t c = 0; c <= a; ++c) out[c] += t * row[c];
    }
  }
  for (std::int64_t a = 0; a < kk; ++a) {
    for (std::int64_t c = a + 1; c < kk; ++c) A[a * kk + c] = A[c * kk + a];
  }
}

StatusCode SolveNormalEquations(const double* H, std::int32_t n,
                                std::int32_t k, const double* y,
                                const double* weights, double* b, double* coef,
                                double* covariance, std::uint32_t algorithm) {
  ScratchArray<double> normal;
  StatusCode status = normal.Allocate(std::int64_t{k} * k);
  if (status != kSuccess) return status;
  double* A = normal.get();
  // b has room for n values and n >= k, so H^T W y fits in its first k places.
  FormNormalEquations(H, n, k, y, weights, A, b);
  // The covariance comes before the solve, so a failure here returns with coef not yet computed.
  if (covariance != nullptr) {
    status = PseudoInverse(A, k, k, kDefaultTolerance, covariance);
    if (status != kSuccess) return status;
  }
  if (algorithm == kAlgorithmNormalLu) return SolveLu(A, k, b, coef);
  return SolvePositiveDefiniteVector(A, k, kTriangleLower, b, coef);
}

// Hw and b: the rows of H and y multiplied by sqrt|w_i| (copies without
// weights).
void WeightRows(const double* H, std::int32_t n, std::int32_t k,
                const double* y, const double* weights, double* Hw, double* b) {
  for (std::int64_t i = 0; i < n; ++i) {
    // The square root is taken because the residual is squared later: weight -4 gives s = 2, the
    // row (1, 3) becomes (2, 6), and the squared residual grows by 4 = |w|.
    const double s = weights != nullptr ? SquareRoot(std::fabs(weights[i])) : 1.0;
    const double* row = H + i * k;
    double* out = Hw + i * k;
    for (std::int64_t j = 0; j < k; ++j) out[j] = row[j] * s;
    b[i] = y[i] * s;
  }
}

StatusCode SolveBySvd(double* Hw, std::int32_t n, std::int32_t k,
                      const double* b, double* coef, double* covariance,
                      std::uint32_t algorithm) {
  ScratchArray<double> block;
  StatusCode status = block.Allocate(std::int64_t{k} * k + k);
  if (status != kSuccess) return status;
  double* V = block.get();
  // V and S share one block: for k = 3 it holds 12 values, V in the first 9 and S from offset 9.
  double* S = V + std::int64_t{k} * k;
  // The decomposition works on its own copy, so U may go over Hw.
  status = SvdDecompose(Hw, n, k, Hw, S, V, 0);
  if (status != kSuccess) return status;
  const double threshold =
      algorithm == kAlgorithmSvdRank ? n * S[0] * DBL_EPSILON : 0.0;
  // This must run before the covariance step, which scales the columns of V in place and then
  // writes over U in Hw.
  status = SolveFromSvd(Hw, S, V, b, threshold, coef, n, k);
  if (covariance != nullptr) {
    for (std::int32_t i = 0; i < k; ++i) {
      // The same test as in SolveFromSvd, so coefficients and covariance rest on the same singular
      // values; a dropped or NaN one turns its column into zeros.
      ScaleStridedVector(V + i, k, k, S[i] > threshold ? 1.0 / S[i] : 0.0);
    }
    // V diag(1/S^2) V^T = (V diag(1/S)) (V diag(1/S))^T; Hw (n x k, n >= k)
    // holds the transpose.
    StatusCode later = TransposeMatrix(V, k, k, Hw);
    if (later == kSuccess) later = MatrixMultiply(V, Hw, k, k, k, covariance);
    status = MergeStatus(status, later);
  }
  return status;
}

StatusCode SolveByQr(double* Hw, std::int32_t n, std::int32_t k,
                     const double* b, double* coef, double* covariance) {
  ScratchArray<double> block;
  StatusCode status = block.Allocate(std::int64_t{n} * k + k);
  if (status != kSuccess) return status;
  double* Q = block.get();
  double* q = Q + std::int64_t{n} * k;
  // Economy QR: Q n x k, R k x k over the start of Hw.
  status = QrHouseholder(Hw, n, k, 1, Q, nullptr);
  if (status != kSuccess) return status;
  const double* R = Hw;
  // Transposed in place: from here on the buffer holds Q^T as k x n, and the product with b gives
  // the right-hand side of R c = Q^T b.
  status = TransposeMatrix(Q, n, k, nullptr);
  if (status != kSuccess) return status;
  status = MatrixVectorProduct(Q, k, n, b, q);
  if (status != kSuccess) return status;
  status = BackSubstitution(R, q, k, coef);
  if (status != kSuccess || covariance == nullptr) return status;
  // (R^T R)^+ = (H^T W H)^-1; R^T goes into the Q buffer.
  status = TransposeMatrix(R, k, k, Q);
  // The Q buffer is free again, since q already holds Q^T b. With Q^T Q = I, the product R^T R
  // equals H^T W H.
  if (status == kSuccess) status = MatrixMultiply(Q, R, k, k, k, covariance);
  if (status == kSuccess) {
    status = PseudoInverse(covariance, k, k, kDefaultTolerance, nullptr);
  }
  return status;
}

}  // namespace

void ScaleStridedVector(double* x, std::int32_t count, std::int64_t stride,
                        double factor) {
  for (std::int64_t j = 0; j < count; ++j) x[j * stride] *= factor;
}

void AddScaledStridedVector(double* dst, std::int32_t count, const double* src,
                            double factor, std::int64_t srcStride,
                            std::int64_t dstStride) {
  for (std::int64_t j = 0; j < count; ++j) {
    dst[j * dstStride] += factor * src[j * srcStride];
  }
}

StatusCode SolveFromSvd(const double* U, const double* S, const double* V,
                        const double* b, double threshold, double* coef,
                        std::int32_t n, std::int32_t k) {
  ScratchArray<double> projection;
  StatusCode status = projection.Allocate(k);
  if (status != kSuccess) return status;
  double* r = projection.get();
  // b is taken as a 1 x n row, so the product with U is the k projections (b^T U) without
  // transposing U.
  status = MatrixMultiply(b, U, 1, n, k, r);
  if (status != kSuccess) return status;
  // coef is cleared after the last step that can fail, so an error leaves it untouched.
  for (std::int32_t j = 0; j < k; ++j) coef[j] = 0.0;
  for (std::int32_t i = 0; i < k; ++i) {
    // A NaN singular value fails the test.
    if (S[i] > threshold) AddScaledStridedVector(coef, k, V + i, r[i] / S[i], k, 1);
  }
  return kSuccess;
}

StatusCode SolveGeneralLeastSquares(const double* H, std::int32_t n,
                                    std::int32_t k, const double* y,
                                    const double* weights, double* coef,
                                    double* bestFit, double* mse,
                                    double* covariance,
                                    std::uint32_t algorithm) {
  if (k < 1) return kOrderNotPositive;
  // With k >= 1 already known, this also ensures n >= 1.
  if (n < k) return kPointsNotAboveOrder;
  if (algorithm > kLastAlgorithm) return kInvalidSelection;
  // Every algorithm refuses non-finite data alike; QR and LU would otherwise
  // return NaN coefficients as a success.
  if (DesignHasNonFinite(H, n, k) || RealArrayHasNonFinite(y, n) != 0 ||
      (weights != nullptr && RealArrayHasNonFinite(weights, n) != 0)) {
    return kNonFiniteInput;
  }

  ScratchArray<double> rhs;
  StatusCode status = rhs.Allocate(n);
  if (status != kSuccess) return status;
  double* b = rhs.get();

  // This route reads H directly and needs k x k storage, not the n x k weighted copy of the other
  // two.
  if (algorithm == kAlgorithmNormalLu || algorithm == kAlgorithmNormalCholesky) {
    status = SolveNormalEquations(H, n, k, y, weights, b, coef, covariance,
                                  algorithm);
  } else {
    ScratchArray<double> weighted;
    status = weighted.Allocate(std::int64_t{n} * k);
    if (status != kSuccess) return status;
    double* Hw = weighted.get();
    WeightRows(H, n, k, y, weights, Hw, b);
    if (algorithm == kAlgorithmSvd || algorithm == kAlgorithmSvdRank) {
      status = SolveBySvd(Hw, n, k, b, coef, covariance, algorithm);
    } else {
      status = SolveByQr(Hw, n, k, b, coef, covariance);
    }
  }

  if (status == kSuccess && bestFit != nullptr && mse != nullptr) {
    // The product uses the original H, not Hw, which is weighted and overwritten by now; the fit
    // is thus in the units of y, and the weights enter through mse alone.
    status = MatrixVectorProduct(H, n, k, coef, bestFit);
    if (status == kSuccess) WeightedMeanSquaredError(y, bestFit, weights, n, mse);
  }
  return status;
}

}  // namespace qen
