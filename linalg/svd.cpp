// SVD on the row-major buffer.  The buffer, read column by column with
// leading dimension n, is the n x m matrix A^T; LAPACK decomposes that:
// A^T = U' S V'^T, so A = V' S U'^T.  LAPACK's VT array (ucols x m,
// column-major), read row by row, is U of A; its U array (n x vrows), read
// row by row, is V^T and is transposed into V.  For complex A,
// A^T = U' S V'^H gives A = conj(V') S U'^T: VT read row by row is again U,
// and V is the conjugate transpose of U' read row by row.
#include "linalg/svd.h"

#include <algorithm>

#include "linalg/lapack_kernels.h"
#include "linalg/matrix_products.h"
#include "linalg/transpose.h"

namespace qen {

namespace {

// Sizes of one decomposition.
struct SvdShape {
  std::int32_t k;      // min(m, n)
  std::int32_t ucols;  // columns of U
  std::int32_t vrows;  // columns of V (rows of V^T)
  const char* job;
};

SvdShape ShapeOf(std::int32_t m, std::int32_t n, std::int32_t full) {
  const std::int32_t k = std::min(m, n);
  if (full != 0) return {k, m, n, kLapackAll};
  return {k, k, k, kLapackSome};
}

// Element count of the LAPACK result block: ucols*m (VT), extra, vrows*n (U).
StatusCode ResultBlockCount(const SvdShape& shape, std::int32_t m,
                            std::int32_t n, std::int64_t extra,
                            std::int64_t* count) {
  std::int64_t total;
  if (!CheckedAdd(ElementCount(shape.ucols, m), ElementCount(shape.vrows, n), &total) ||
      !CheckedAdd(total, extra, count)) {
    return kNoMemory;
  }
  return kSuccess;
}

// zgesdd's real workspace: k(5k + 7), or LAPACK's documented minimum for
// jobs "A" and "S", max(5k^2 + 5k, 2 max(m,n) k + 2k^2 + k), when larger.
StatusCode ComplexRealWorkCount(std::int32_t m, std::int32_t n, bool vectors,
                                std::int64_t* count) {
  const std::int64_t k = std::min(m, n);
  const std::int64_t mx = std::max(m, n);
  if (!CheckedMultiply(k, 5 * k + 7, count)) return kNoMemory;
  std::int64_t documented;
  if (vectors) {
    if (!CheckedMultiply(2 * mx + 2 * k + 1, k, &documented)) return kNoMemory;
    *count = std::max(*count, documented);
  }
  return kSuccess;
}

StatusCode SvdInfoStatus(lapack_int info) {
  return info == 0 ? kSuccess : kMaxIterations;
}

}  // namespace

StatusCode SvdDecompose(const double* A, std::int32_t m, std::int32_t n,
                        double* U, double* S, double* V, std::int32_t full) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(m, n);
  if (MatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const SvdShape shape = ShapeOf(m, n, full);

  ScratchArray<double> copy;
  ScratchArray<double> block;
  ScratchArray<lapack_int> iwork;
  std::int64_t blockCount = 0;
  StatusCode status = copy.Allocate(count);
  if (status == kSuccess) status = ResultBlockCount(shape, m, n, shape.k, &blockCount);
  if (status == kSuccess) status = block.Allocate(blockCount);
  if (status == kSuccess) status = iwork.Allocate(8 * std::int64_t{shape.k});
  if (status != kSuccess) return kNoMemory;
  CopyElements(A, count, copy.get());

  double* vt = block.get();
  double* s = vt + ElementCount(shape.ucols, m);
  double* u = s + shape.k;
  const lapack_int ldu = n;
  const lapack_int ldvt = shape.ucols;
  lapack_int info = 0;
  status = RunWithQueriedWorkspace<double>(
      [&](double* work, lapack_int lwork) {
        LAPACK_dgesdd(shape.job, &n, &m, copy.get(), &n, s, u, &ldu, vt, &ldvt,
                      work, &lwork, iwork.get(), &info);
      },
      &info);
  if (status != kSuccess) return status;
  if (info != 0) return SvdInfoStatus(info);

  CopyElements(vt, ElementCount(m, shape.ucols), U);
  status = TransposeMatrix(u, shape.vrows, n, V);
  CopyElements(s, shape.k, S);
  return status;
}

StatusCode SingularValues(const double* A, std::int32_t m, std::int32_t n,
                          double* S) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(m, n);
  if (MatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const std::int32_t k = std::min(m, n);

  ScratchArray<double> copy;
  ScratchArray<lapack_int> iwork;
  StatusCode status = copy.Allocate(count);
  if (status == kSuccess) status = iwork.Allocate(8 * std::int64_t{k});
  if (status != kSuccess) return kNoMemory;
  CopyElements(A, count, copy.get());

  // Job "N" references neither U nor VT; a one-element stand-in is passed.
  double unused = 0.0;
  const lapack_int one = 1;
  lapack_int info = 0;
  status = RunWithQueriedWorkspace<double>(
      [&](double* work, lapack_int lwork) {
        LAPACK_dgesdd(kLapackNo, &n, &m, copy.get(), &n, S, &unused, &one,
                      &unused, &one, work, &lwork, iwork.get(), &info);
      },
      &info);
  if (status != kSuccess) return status;
  return SvdInfoStatus(info);
}

StatusCode ComplexSvdDecompose(const ComplexValue* A, std::int32_t m,
                               std::int32_t n, ComplexValue* U, double* S,
                               ComplexValue* V, std::int32_t full) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(m, n);
  if (ComplexMatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const SvdShape shape = ShapeOf(m, n, full);

  ScratchArray<ComplexValue> copy;
  ScratchArray<ComplexValue> block;
  ScratchArray<double> s;
  ScratchArray<double> rwork;
  ScratchArray<lapack_int> iwork;
  std::int64_t blockCount = 0;
  std::int64_t rworkCount = 0;
  StatusCode status = copy.Allocate(count);
  if (status == kSuccess) status = ResultBlockCount(shape, m, n, 0, &blockCount);
  if (status == kSuccess) status = block.Allocate(blockCount);
  if (status == kSuccess) status = s.Allocate(shape.k);
  if (status == kSuccess) status = ComplexRealWorkCount(m, n, true, &rworkCount);
  if (status == kSuccess) status = rwork.Allocate(rworkCount);
  if (status == kSuccess) status = iwork.Allocate(8 * std::int64_t{shape.k});
  if (status != kSuccess) return kNoMemory;
  ComplexCopyElements(A, count, copy.get());

  ComplexValue* vt = block.get();
  ComplexValue* u = vt + ElementCount(shape.ucols, m);
  const lapack_int ldu = n;
  const lapack_int ldvt = shape.ucols;
  lapack_int info = 0;
  status = RunWithQueriedWorkspace<ComplexValue>(
      [&](ComplexValue* work, lapack_int lwork) {
        LAPACK_zgesdd(shape.job, &n, &m, copy.get(), &n, s.get(), u, &ldu, vt,
                      &ldvt, work, &lwork, rwork.get(), iwork.get(), &info);
      },
      &info);
  if (status != kSuccess) return status;
  if (info != 0) return SvdInfoStatus(info);

  ComplexCopyElements(vt, ElementCount(m, shape.ucols), U);
  status = ConjugateTransposeMatrix(u, shape.vrows, n, V);
  CopyElements(s.get(), shape.k, S);
  return status;
}

StatusCode ComplexSingularValues(const ComplexValue* A, std::int32_t m,
                                 std::int32_t n, double* S) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(m, n);
  if (ComplexMatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const std::int32_t k = std::min(m, n);

  ScratchArray<ComplexValue> copy;
  ScratchArray<double> s;
  ScratchArray<double> rwork;
  ScratchArray<lapack_int> iwork;
  std::int64_t rworkCount = 0;
  StatusCode status = copy.Allocate(count);
  if (status == kSuccess) status = s.Allocate(k);
  if (status == kSuccess) status = ComplexRealWorkCount(m, n, false, &rworkCount);
  if (status == kSuccess) status = rwork.Allocate(rworkCount);
  if (status == kSuccess) status = iwork.Allocate(8 * std::int64_t{k});
  if (status != kSuccess) return kNoMemory;

  // LAPACK sees a matrix with no more rows than columns and the singular
  // values of A: A^T (n x m) as the buffer lies when m >= n, otherwise
  // conj(A) (m x n), the column-major reading of the conjugate transpose
  // stored row by row.
  lapack_int rows = n;
  lapack_int cols = m;
  if (m >= n) {
    ComplexCopyElements(A, count, copy.get());
  } else {
    ConjugateTransposeMatrix(A, m, n, copy.get());
    rows = m;
    cols = n;
  }
  ComplexValue unused{0.0, 0.0};
  const lapack_int one = 1;
  lapack_int info = 0;
  status = RunWithQueriedWorkspace<ComplexValue>(
      [&](ComplexValue* work, lapack_int lwork) {
        LAPACK_zgesdd(kLapackNo, &rows, &cols, copy.get(), &rows, s.get(), &unused,
                      &one, &unused, &one, work, &lwork, rwork.get(), iwork.get(),
                      &info);
      },
      &info);
  if (status != kSuccess) return status;
  if (info != 0) return SvdInfoStatus(info);
  CopyElements(s.get(), k, S);
  return kSuccess;
}

namespace {

// The tolerance of the pseudo-inverse: max(m, n) * S[0] * eps for tol < 0.
double PseudoInverseTolerance(double tol, std::int32_t m, std::int32_t n,
                              double largest) {
  if (tol < 0.0) return static_cast<double>(std::max(m, n)) * largest * kMatrixEpsilon;
  return tol;
}

}  // namespace

StatusCode PseudoInverse(const double* A, std::int32_t m, std::int32_t n,
                         double tol, double* out) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int32_t k = std::min(m, n);
  std::int64_t count;
  ScratchArray<double> block;
  if (!CheckedMultiply(std::int64_t{m} + n + 1, k, &count)) return kNoMemory;
  StatusCode status = block.Allocate(count);
  if (status != kSuccess) return status;
  double* U = block.get();
  double* S = U + ElementCount(m, k);
  double* V = S + k;
  status = SvdDecompose(A, m, n, U, S, V, 0);
  if (status != kSuccess) return status;

  const double threshold = PseudoInverseTolerance(tol, m, n, S[0]);
  for (std::int32_t j = 0; j < k; ++j) {
    if (S[j] > threshold) {
      const double r = 1.0 / S[j];
      cblas_dscal(n, r, V + j, k);
    } else {
      for (std::int64_t i = 0; i < n; ++i) V[i * k + j] = 0.0;
    }
  }
  status = TransposeMatrix(U, m, k, nullptr);
  if (status < 0) return status;
  double* target = out != nullptr ? out : const_cast<double*>(A);
  MatrixMultiply(V, U, n, k, m, target);
  return status;
}

StatusCode ComplexPseudoInverse(const ComplexValue* A, std::int32_t m,
                                std::int32_t n, double tol, ComplexValue* out) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int32_t k = std::min(m, n);
  std::int64_t count;
  ScratchArray<ComplexValue> block;
  ScratchArray<double> S;
  if (!CheckedMultiply(std::int64_t{m} + n, k, &count)) return kNoMemory;
  StatusCode status = block.Allocate(count);
  if (status == kSuccess) status = S.Allocate(k);
  if (status != kSuccess) return kNoMemory;
  ComplexValue* U = block.get();
  ComplexValue* V = U + ElementCount(m, k);
  status = ComplexSvdDecompose(A, m, n, U, S.get(), V, 0);
  if (status != kSuccess) return status;

  const double threshold = PseudoInverseTolerance(tol, m, n, S.get()[0]);
  for (std::int32_t j = 0; j < k; ++j) {
    const double sj = S.get()[j];
    if (sj > threshold) {
      const double r = 1.0 / sj;
      cblas_zdscal(n, r, V + j, k);
    } else {
      for (std::int64_t i = 0; i < n; ++i) V[i * k + j] = {0.0, 0.0};
    }
  }
  status = ConjugateTransposeMatrix(U, m, k, nullptr);
  if (status < 0) return status;
  ComplexValue* target = out != nullptr ? out : const_cast<ComplexValue*>(A);
  ComplexMatrixMultiply(V, U, n, k, m, target);
  return status;
}

}  // namespace qen
