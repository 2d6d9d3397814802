// Least squares by dgelsd (real) and through the complex SVD.
#include "linalg/least_squares.h"

#include <algorithm>

#include "frame/numeric.h"
#include "linalg/lapack_kernels.h"
#include "linalg/matrix_products.h"
#include "linalg/svd.h"
#include "linalg/transpose.h"

namespace qen {

StatusCode SolveLeastSquares(const double* A, std::int32_t m, std::int32_t n,
                             const double* B, std::int32_t nrhs, double* X,
                             double rcond) {
  if (m < 1 || n < 1 || nrhs < 1) return kSamplesNotPositive;
  if (MatrixHasNonFinite(A, ElementCount(m, n))) return kNonFiniteInput;
  if (MatrixHasNonFinite(B, ElementCount(m, nrhs))) return kNonFiniteInput;
  const std::int32_t mn = std::min(m, n);
  // dgelsd reads the m rows of B and writes the n rows of X in the same block, so each column must
  // hold the longer of the two.
  const std::int32_t ldb = std::max(m, n);

  // B column by column into an ldb x nrhs block; rows m .. ldb-1 are
  // dgelsd's to use.
  ScratchArray<double> block;
  ScratchArray<double> copy;
  ScratchArray<double> s;
  ScratchArray<lapack_int> iwork;
  // dgelsd needs 3 * mn * levels + 11 * mn integers. Taking levels as at most nlvl + 1 gives (3 *
  // nlvl + 14) * mn; with mn = 100 and nlvl = 6 that is 3200.
  const std::int64_t nlvl = std::max(0, Log2Floor(mn));
  StatusCode status = block.Allocate(ElementCount(ldb, nrhs));
  if (status == kSuccess) status = copy.Allocate(ElementCount(m, n));
  if (status == kSuccess) status = s.Allocate(mn);
  if (status == kSuccess) status = iwork.Allocate((3 * nlvl + 14) * mn);
  if (status != kSuccess) return kNoMemory;
  CopyRowsToColumns(B, m, nrhs, ldb, block.get());
  TransposeMatrix(A, m, n, copy.get());  // column-major A, leading dimension m

  // dgelsd compares singular values with this factor times the largest one. For a 3 x 2 matrix and
  // rcond = -1 it is 3 * 2.22e-16 = 6.66e-16. A NaN rcond fails the comparison and also selects
  // the default.
  const double threshold =
      (rcond >= 0.0 ? rcond : kMatrixEpsilon) * static_cast<double>(ldb);
  lapack_int rank = 0;
  lapack_int info = 0;
  status = RunWithQueriedWorkspace<double>(
      [&](double* work, lapack_int lwork) {
        LAPACK_dgelsd(&m, &n, &nrhs, copy.get(), &m, block.get(), &ldb, s.get(),
                      &threshold, &rank, work, &lwork, iwork.get(), &info);
      },
      &info);
  // A failed workspace allocation shows up in status, a failure inside dgelsd in info, so both are
  // tested before X is written.
  if (status != kSuccess) return status;
  status = MapLapackInfo(info, kMaxIterations);
  if (status != kSuccess) return status;
  CopyColumnsToRows(block.get(), ldb, n, nrhs, X);
  return rank < mn ? kWarnRankDeficient : kSuccess;
}

StatusCode SolveLeastSquaresVector(const double* A, std::int32_t m,
                                   std::int32_t n, const double* b, double* x,
                                   double rcond) {
  return SolveLeastSquares(A, m, n, b, 1, x, rcond);
}

StatusCode SolveComplexSvd(const ComplexValue* A, std::int32_t m,
                           std::int32_t n, const ComplexValue* B,
                           std::int32_t nrhs, ComplexValue* X, double tol) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  if (nrhs > 0 && ComplexMatrixHasNonFinite(B, ElementCount(m, nrhs))) {
    return kNonFiniteInput;
  }
  const std::int32_t mn = std::min(m, n);
  std::int64_t count;
  // One block holds U (m * mn values) followed by V (n * mn values), hence the checked product (m
  // + n) * mn.
  if (!CheckedMultiply(std::int64_t{m} + n, mn, &count)) return kNoMemory;
  ScratchArray<ComplexValue> uv;
  ScratchArray<double> S;
  StatusCode status = uv.Allocate(count);
  if (status == kSuccess) status = S.Allocate(mn);
  if (status != kSuccess) return kNoMemory;
  ComplexValue* U = uv.get();                  // m x mn
  ComplexValue* V = U + ElementCount(m, mn);   // n x mn
  status = ComplexSvdDecompose(A, m, n, U, S.get(), V, 0);
  if (status != kSuccess) return status;

  // Unlike rcond in SolveLeastSquares, a tol of exactly 0 selects the default here.
  const double threshold = (tol > 0.0 ? tol : kMatrixEpsilon) *
                           (static_cast<double>(std::max(m, n)) * S.get()[0]);
  ScratchArray<ComplexValue> W;
  status = W.Allocate(ElementCount(n, m));
  if (status != kSuccess) return status;
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < mn; ++i) {
    const double si = S.get()[i];
    // The strict comparison also covers a zero matrix: threshold and si are both 0, so the
    // reciprocal below is not taken.
    if (si > threshold) {
      ++kept;
      // Column i of the row-major V has stride mn. Scaling it by 1 / si, or zeroing it when the
      // value is dropped, turns V into V diag(S^+) in place.
      cblas_zdscal(n, 1.0 / si, V + i, mn);
    } else {
      for (std::int64_t r = 0; r < n; ++r) V[r * mn + i] = {0.0, 0.0};
    }
  }
  status = ConjugateTransposeMatrix(U, m, mn, nullptr);  // U^H, mn x m
  if (status != kSuccess) return status;
  // W = V diag(S^+) U^H is the n x m pseudo-inverse of A. X is first written by the product with B
  // that follows.
  ComplexMatrixMultiply(V, U, n, mn, m, W.get());
  status = ComplexMatrixMultiply(W.get(), B, n, m, nrhs, X);
  if (status != kSuccess) return status;
  return kept < mn ? kWarnRankDeficient : kSuccess;
}

}  // namespace qen
