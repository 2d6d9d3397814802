// General, symmetric and Hermitian eigenproblems on the transposed buffer.
//
// A copy of the row-major buffer, read column by column, is A^T.  For a
// general matrix the left eigenvectors u of A^T are the conjugates of the
// right eigenvectors of A (u^H A^T = lambda u^H gives A conj(u) =
// lambda conj(u)), and A^T has A's eigenvalues.  For a symmetric matrix A^T
// is A; for a Hermitian one it is conj(A), whose eigenvectors are the
// conjugates of A's.  The drivers get fixed workspaces, so no query is made.
#include "linalg/eigen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "linalg/lapack_kernels.h"

namespace qen {

namespace {

// The checks shared by the drivers before any scratch is taken.
StatusCode CheckSizeAndJob(std::int32_t n, std::int32_t vectors) {
  if (n < 1) return kSamplesNotPositive;
  if (static_cast<std::uint32_t>(vectors) > 1u) return kInvalidSelection;
  return kSuccess;
}

// A 64-bit workspace length as LAPACK's 32-bit one; -20001 when it does not
// fit.
StatusCode LapackLength(std::int64_t length, lapack_int* out) {
  if (length < 1 || length > std::numeric_limits<lapack_int>::max()) return kNoMemory;
  *out = static_cast<lapack_int>(length);
  return kSuccess;
}

// n * trunc(bracket) + extra in 64 bits, as a LAPACK length.
StatusCode ScaledLength(std::int32_t n, double bracket, std::int64_t extra,
                        lapack_int* out) {
  std::int64_t product;
  if (!(bracket < 9.0e18) ||
      !CheckedMultiply(n, static_cast<std::int64_t>(std::trunc(bracket)), &product) ||
      !CheckedAdd(product, extra, &product)) {
    return kNoMemory;
  }
  return LapackLength(product, out);
}

double Log2(std::int32_t n) { return std::log(static_cast<double>(n)) / std::log(2.0); }

// Column k of the row-major output = column k of LAPACK's column-major n x n
// result.
template <typename T, typename Copy>
void ColumnsToRowMajor(const T* lapack, std::int32_t n, T* out, Copy copy) {
  for (std::int64_t k = 0; k < n; ++k) copy(n, lapack + k * n, 1, out + k, n);
}

void NegateImaginaryParts(ComplexValue* x, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) x[i].im = -x[i].im;
}

StatusCode DriverStatus(lapack_int info) { return MapLapackInfo(info, kMaxIterations); }

}  // namespace

StatusCode EigenGeneral(const double* A, std::int32_t n, std::int32_t vectors,
                        ComplexValue* values, ComplexValue* vecs) {
  StatusCode status = CheckSizeAndJob(n, vectors);
  if (status != kSuccess) return status;
  const std::int64_t count = ElementCount(n, n);
  if (MatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const bool wantVectors = vectors == 1 && vecs != nullptr;

  lapack_int lwork = 0;
  std::int64_t blockCount = 0;
  ScratchArray<double> block;
  ScratchArray<double> left;
  if (LapackLength(4 * std::int64_t{n}, &lwork) != kSuccess ||
      !CheckedAdd(count, 6 * std::int64_t{n}, &blockCount) ||
      block.Allocate(blockCount) != kSuccess ||
      (wantVectors && left.Allocate(count) != kSuccess)) {
    return kNoMemory;
  }
  double* copy = block.get();
  double* wr = copy + count;
  double* wi = wr + n;
  double* work = wi + n;
  CopyElements(A, count, copy);

  double unused = 0.0;
  double* vl = wantVectors ? left.get() : &unused;
  lapack_int info = 0;
  LAPACK_dgeev(wantVectors ? kLapackVectors : kLapackNo, kLapackNo, &n, copy, &n,
               wr, wi, vl, &n, &unused, &n, work, &lwork, &info);
  if (info != 0) return DriverStatus(info);

  cblas_dcopy(n, wr, 1, &values[0].re, 2);
  cblas_dcopy(n, wi, 1, &values[0].im, 2);
  if (!wantVectors) return kSuccess;
  for (std::int32_t k = 0; k < n; ++k) {
    const double* re = vl + std::int64_t{k} * n;
    if (wi[k] == 0.0 || k + 1 == n) {
      for (std::int64_t i = 0; i < n; ++i) vecs[i * n + k] = {re[i], 0.0};
      continue;
    }
    // The pair lambda_k, lambda_k+1 = conj(lambda_k): the left vectors of
    // A^T are VL[:,k] +- i VL[:,k+1]; A's right vectors are their
    // conjugates.
    const double* im = re + n;
    for (std::int64_t i = 0; i < n; ++i) {
      vecs[i * n + k] = {re[i], -im[i]};
      vecs[i * n + k + 1] = {re[i], im[i]};
    }
    ++k;
  }
  return kSuccess;
}

StatusCode ComplexEigenGeneral(const ComplexValue* A, std::int32_t n,
                               std::int32_t vectors, ComplexValue* values,
                               ComplexValue* vecs) {
  StatusCode status = CheckSizeAndJob(n, vectors);
  if (status != kSuccess) return status;
  const std::int64_t count = ElementCount(n, n);
  if (ComplexMatrixHasNonFinite(A, count)) return kNonFiniteInput;
  const bool wantVectors = vectors == 1;

  lapack_int lwork = 0;
  std::int64_t blockCount = 0;
  ScratchArray<ComplexValue> block;
  ScratchArray<double> rwork;
  ScratchArray<ComplexValue> left;
  if (LapackLength(2 * std::int64_t{n}, &lwork) != kSuccess ||
      !CheckedAdd(count, 2 * std::int64_t{n}, &blockCount) ||
      block.Allocate(blockCount) != kSuccess || rwork.Allocate(2 * std::int64_t{n}) != kSuccess ||
      (wantVectors && left.Allocate(count) != kSuccess)) {
    return kNoMemory;
  }
  ComplexValue* copy = block.get();
  ComplexValue* work = copy + count;
  ComplexCopyElements(A, count, copy);

  ComplexValue unused{};
  ComplexValue* vl = wantVectors ? left.get() : &unused;
  lapack_int info = 0;
  LAPACK_zgeev(wantVectors ? kLapackVectors : kLapackNo, kLapackNo, &n, copy, &n,
               values, vl, &n, &unused, &n, work, &lwork, rwork.get(), &info);
  if (info != 0) return DriverStatus(info);
  if (!wantVectors) return kSuccess;

  ComplexValue* out = vecs != nullptr ? vecs : const_cast<ComplexValue*>(A);
  ColumnsToRowMajor(vl, n, out, [](lapack_int len, const ComplexValue* x, lapack_int incx,
                                   ComplexValue* y, lapack_int incy) {
    cblas_zcopy(len, x, incx, y, incy);
  });
  NegateImaginaryParts(out, count);
  return kSuccess;
}

StatusCode SymmetricEigen(const double* A, std::int32_t n, std::int32_t vectors,
                          double* values, double* vecs) {
  StatusCode status = CheckSizeAndJob(n, vectors);
  if (status != kSuccess) return status;
  const std::int64_t count = ElementCount(n, n);
  if (MatrixHasNonFinite(A, count)) return kNonFiniteInput;

  lapack_int lwork = 0;
  lapack_int liwork = 0;
  ScratchArray<double> copy;
  ScratchArray<double> work;
  ScratchArray<lapack_int> iwork;
  if (ScaledLength(n, 2.0 * (Log2(n) + 1.0) + 3.0 * n + 5.0, 1, &lwork) != kSuccess ||
      LapackLength(5 * std::int64_t{n} + 3, &liwork) != kSuccess ||
      copy.Allocate(count) != kSuccess || work.Allocate(lwork) != kSuccess ||
      iwork.Allocate(liwork) != kSuccess) {
    return kNoMemory;
  }
  CopyElements(A, count, copy.get());

  // "U" of the column-major reading is the row-major lower triangle.
  lapack_int info = 0;
  LAPACK_dsyevd(vectors == 1 ? kLapackVectors : kLapackNo, kLapackUpper, &n,
                copy.get(), &n, values, work.get(), &lwork, iwork.get(), &liwork,
                &info);
  if (info != 0) return DriverStatus(info);
  if (vectors == 1) {
    double* out = vecs != nullptr ? vecs : const_cast<double*>(A);
    ColumnsToRowMajor(copy.get(), n, out, [](lapack_int len, const double* x, lapack_int incx,
                                             double* y, lapack_int incy) {
      cblas_dcopy(len, x, incx, y, incy);
    });
  }
  return kSuccess;
}

StatusCode HermitianEigen(const ComplexValue* A, std::int32_t n,
                          std::int32_t vectors, double* values,
                          ComplexValue* vecs) {
  StatusCode status = CheckSizeAndJob(n, vectors);
  if (status != kSuccess) return status;
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = 0; j <= i; ++j) {
      const ComplexValue& a = A[i * n + j];
      if (!std::isfinite(a.re) || !std::isfinite(a.im)) return kNonFiniteInput;
    }
  }
  const std::int64_t count = ElementCount(n, n);

  lapack_int lwork = 0;
  lapack_int lrwork = 0;
  lapack_int liwork = 0;
  std::int64_t workCount = 0;
  ScratchArray<ComplexValue> copy;
  ScratchArray<ComplexValue> work;
  ScratchArray<double> rwork;
  ScratchArray<lapack_int> iwork;
  if (!CheckedAdd(count, 2 * std::int64_t{n}, &workCount) ||
      LapackLength(workCount, &lwork) != kSuccess ||
      ScaledLength(n, 2.0 * Log2(n) + 3.0 * n + 5.0, 0, &lrwork) != kSuccess ||
      LapackLength(5 * std::int64_t{n} + 3, &liwork) != kSuccess ||
      copy.Allocate(count) != kSuccess || work.Allocate(lwork) != kSuccess ||
      rwork.Allocate(lrwork) != kSuccess || iwork.Allocate(liwork) != kSuccess) {
    return kNoMemory;
  }
  ComplexCopyElements(A, count, copy.get());

  lapack_int info = 0;
  LAPACK_zheevd(vectors == 1 ? kLapackVectors : kLapackNo, kLapackUpper, &n,
                copy.get(), &n, values, work.get(), &lwork, rwork.get(), &lrwork,
                iwork.get(), &liwork, &info);
  if (info != 0) return DriverStatus(info);
  if (vectors == 1) {
    ComplexValue* out = vecs != nullptr ? vecs : const_cast<ComplexValue*>(A);
    ColumnsToRowMajor(copy.get(), n, out, [](lapack_int len, const ComplexValue* x,
                                             lapack_int incx, ComplexValue* y,
                                             lapack_int incy) {
      cblas_zcopy(len, x, incx, y, incy);
    });
    NegateImaginaryParts(out, count);
  }
  return kSuccess;
}

StatusCode ComplexEigenByType(ComplexValue* A, std::int32_t n,
                              std::int32_t matrixType, std::int32_t vectors,
                              ComplexValue* values, ComplexValue* vecs) {
  if (n < 1) return kSamplesNotPositive;
  if (matrixType == 0) return ComplexEigenGeneral(A, n, vectors, values, vecs);
  if (ComplexMatrixHasNonFinite(A, ElementCount(n, n))) return kNonFiniteInput;
  if (matrixType != 1) return kInvalidSelection;
  ScratchArray<double> w;
  if (w.Allocate(n) != kSuccess) return kNoMemory;
  // Cleared first: the values are handed out also when the driver failed,
  // and must not carry uninitialised memory then.
  std::fill(w.get(), w.get() + n, 0.0);
  const StatusCode status = HermitianEigen(A, n, vectors, w.get(), vecs);
  for (std::int32_t k = 0; k < n; ++k) values[k] = {w.get()[k], 0.0};
  return status;
}

}  // namespace qen
