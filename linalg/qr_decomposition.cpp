// Householder QR as an LQ factorization of the row-major buffer, and
// Householder QR with column pivoting on a column-major copy.
//
// Householder: row i of A copied to position i*ld of a buffer makes, read
// column by column with leading dimension ld, the n x m matrix A^T.  LAPACK
// factors A^T = L Q1, so A = Q1^T L^T: R = L^T and Q = Q1^T, whose rows are
// the buffer's columns after Q1 is formed.  Pivoting: the buffer holds A
// column-major, LAPACK factors A P = Q R directly and Q is transposed back.
#include "linalg/qr_decomposition.h"

#include <algorithm>

#include "linalg/givens_qr.h"
#include "linalg/lapack_kernels.h"
#include "linalg/transpose.h"

namespace qen {

namespace {

// The real and complex LAPACK routines behind one template.
struct RealQrKernels {
  using Element = double;
  // LAPACK's Fortran interface takes scalars by address. These wrappers take them by value, so
  // callers can pass a constexpr, a struct field or a literal, and the address taken is that of
  // the parameter copy.
  static void Gelqf(lapack_int m, lapack_int n, double* a, lapack_int lda,
                    double* tau, double* work, lapack_int lwork, lapack_int* info) {
    LAPACK_dgelqf(&m, &n, a, &lda, tau, work, &lwork, info);
  }
  // Turns the k reflectors that Gelqf left in a and tau into m explicit orthonormal rows of length
  // n, in place. LAPACK requires n >= m >= k, and a and tau must arrive exactly as Gelqf wrote
  // them.
  static void Unglq(lapack_int m, lapack_int n, lapack_int k, double* a,
                    lapack_int lda, const double* tau, double* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_dorglq(&m, &n, &k, a, &lda, tau, work, &lwork, info);
  }
  // Column counterpart of Unglq: expands k reflectors from Geqp3 into n orthonormal columns of
  // length m, with m >= n >= k.
  static void Ungqr(lapack_int m, lapack_int n, lapack_int k, double* a,
                    lapack_int lda, const double* tau, double* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_dorgqr(&m, &n, &k, a, &lda, tau, work, &lwork, info);
  }
  static void Copy(lapack_int n, const double* x, double* y) {
    cblas_dcopy(n, x, 1, y, 1);
  }
  static StatusCode Transpose(const double* A, std::int32_t rows,
                              std::int32_t cols, double* out) {
    return TransposeMatrix(A, rows, cols, out);
  }
  // dgeqp3 takes no real workspace; the real one is ignored.
  static void Geqp3(lapack_int m, lapack_int n, double* a, lapack_int lda,
                    lapack_int* jpvt, double* tau, double* work,
                    lapack_int lwork, double*, lapack_int* info) {
    LAPACK_dgeqp3(&m, &n, a, &lda, jpvt, tau, work, &lwork, info);
  }
  // Zero makes ColumnPivoting skip the rwork allocation for real matrices.
  static constexpr std::int64_t kRealWorkPerColumn = 0;
};

// Matches RealQrKernels name for name, because the templates below reach both through the same
// expressions; a kernel added to one is needed in the other.
struct ComplexQrKernels {
  using Element = ComplexValue;
  static void Gelqf(lapack_int m, lapack_int n, ComplexValue* a, lapack_int lda,
                    ComplexValue* tau, ComplexValue* work, lapack_int lwork,
                    lapack_int* info) {
    LAPACK_zgelqf(&m, &n, a, &lda, tau, work, &lwork, info);
  }
  static void Unglq(lapack_int m, lapack_int n, lapack_int k, ComplexValue* a,
                    lapack_int lda, const ComplexValue* tau, ComplexValue* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_zunglq(&m, &n, &k, a, &lda, tau, work, &lwork, info);
  }
  static void Ungqr(lapack_int m, lapack_int n, lapack_int k, ComplexValue* a,
                    lapack_int lda, const ComplexValue* tau, ComplexValue* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_zungqr(&m, &n, &k, a, &lda, tau, work, &lwork, info);
  }
  static void Copy(lapack_int n, const ComplexValue* x, ComplexValue* y) {
    cblas_zcopy(n, x, 1, y, 1);
  }
  static StatusCode Transpose(const ComplexValue* A, std::int32_t rows,
                              std::int32_t cols, ComplexValue* out) {
    return ComplexTransposeMatrix(A, rows, cols, out);
  }
  static void Geqp3(lapack_int m, lapack_int n, ComplexValue* a, lapack_int lda,
                    lapack_int* jpvt, ComplexValue* tau, ComplexValue* work,
                    lapack_int lwork, double* rwork, lapack_int* info) {
    LAPACK_zgeqp3(&m, &n, a, &lda, jpvt, tau, work, &lwork, rwork, info);
  }
  // zgeqp3 keeps two real column norms per column, so n = 3 needs 6 doubles.
  static constexpr std::int64_t kRealWorkPerColumn = 2;
};

// The sizes shared by both factorizations.
struct QrShape {
  std::int32_t k;      // min(m, n)
  std::int32_t ld;     // leading dimension of the buffer
  std::int32_t rrows;  // rows of R
  std::int32_t qcols;  // columns of Q
};

// Examples: m = 5, n = 3, full size with Q gives k = 3, ld = 5 and 5 for both rrows and qcols;
// economy size gives 3 for all four. A wide 2 x 4 matrix gives k = 2, ld = 4, rrows = qcols = 2 in
// either size, since k already equals m.
QrShape ShapeOf(std::int32_t m, std::int32_t n, std::int32_t economy,
                bool wantQ) {
  const std::int32_t k = std::min(m, n);
  const bool full = economy == 0;
  // A full Q of a tall matrix needs m columns of m values in the buffer.
  const std::int32_t ld = wantQ && full && m > n ? m : n;
  return {k, ld, full ? m : k, full ? m : k};
}

template <typename Kernels>
StatusCode Householder(const typename Kernels::Element* A, std::int32_t m,
                       std::int32_t n, std::int32_t economy,
                       typename Kernels::Element* Q,
                       typename Kernels::Element* R) {
  using T = typename Kernels::Element;
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const QrShape shape = ShapeOf(m, n, economy, Q != nullptr);

  ScratchArray<T> buffer;
  ScratchArray<T> tau;
  StatusCode status = buffer.Allocate(ElementCount(shape.ld, m));
  if (status == kSuccess) status = tau.Allocate(shape.k);
  if (status != kSuccess) return kNoMemory;
  // The 64-bit i keeps i * n from overflowing for large matrices. When ld > n, the last ld - n
  // entries of each buffer column stay unset here: Gelqf works on n rows only, and formQ fills the
  // rest.
  for (std::int64_t i = 0; i < m; ++i) Kernels::Copy(n, A + i * n, buffer.get() + i * shape.ld);

  // Both LAPACK routines are queried first, so that nothing can fail after
  // R has been written.
  lapack_int info = 0;
  lapack_int lwork = 0;
  ScratchArray<T> work;
  auto factor = [&](T* w, lapack_int length) {
    // The dimensions are passed as n, m because the buffer holds the transpose.
    Kernels::Gelqf(n, m, buffer.get(), shape.ld, tau.get(), w, length, &info);
  };
  auto formQ = [&](T* w, lapack_int length) {
    // For a full 5 x 3 problem this builds 5 rows of length 5 from 3 reflectors, which is why the
    // buffer needs ld = 5 there.
    Kernels::Unglq(shape.qcols, m, shape.k, buffer.get(), shape.ld, tau.get(), w,
                   length, &info);
  };
  status = Q != nullptr ? AllocateSharedWorkspace(&work, &lwork, &info, factor, formQ)
                        : AllocateSharedWorkspace(&work, &lwork, &info, factor);
  if (status != kSuccess) return status;
  factor(work.get(), lwork);

  // R = L^T: L's column i from the diagonal down is R's row i from column i.
  T* out = R != nullptr ? R : const_cast<T*>(A);
  std::fill(out, out + ElementCount(shape.rrows, n), T{});
  // With n = 4, row 1 takes three values from buffer[ld + 1] on and puts them at out[5]. The zero
  // fill above supplies everything left of the diagonal and the rows past k. This loop has to
  // finish before formQ, which overwrites L in the same buffer.
  for (std::int64_t i = 0; i < shape.k; ++i) {
    Kernels::Copy(static_cast<lapack_int>(n - i), buffer.get() + i * shape.ld + i,
                  out + i * n + i);
  }
  if (Q == nullptr) return kSuccess;

  formQ(work.get(), lwork);
  // Buffer column i now starts with the qcols values of Q's row i. Q is packed with row length
  // qcols, so an economy Q has rows of k values, not m.
  for (std::int64_t i = 0; i < m; ++i) {
    Kernels::Copy(shape.qcols, buffer.get() + i * shape.ld, Q + i * shape.qcols);
  }
  return kSuccess;
}

// Unlike Householder, this passes m as the leading dimension to LAPACK; shape.ld only sizes the
// buffer. A full 5 x 3 problem gets 25 values, 15 for A and the rest as room for the 5 x 5 Q. A 2
// x 4 problem gets 8, enough for both A and the 2 x 2 Q.
template <typename Kernels>
StatusCode ColumnPivoting(const typename Kernels::Element* A, std::int32_t m,
                          std::int32_t n, std::int32_t economy,
                          std::int32_t* pivots, typename Kernels::Element* Q,
                          typename Kernels::Element* R) {
  using T = typename Kernels::Element;
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const QrShape shape = ShapeOf(m, n, economy, Q != nullptr);

  ScratchArray<T> buffer;
  ScratchArray<T> tau;
  ScratchArray<double> rwork;
  StatusCode status = buffer.Allocate(ElementCount(shape.ld, m));
  if (status == kSuccess) status = tau.Allocate(shape.k);
  if (status == kSuccess && Kernels::kRealWorkPerColumn > 0) {
    status = rwork.Allocate(Kernels::kRealWorkPerColumn * n);
  }
  if (status != kSuccess) return kNoMemory;
  // A^T row-major is A column-major with leading dimension m.
  status = Kernels::Transpose(A, m, n, buffer.get());
  if (status != kSuccess) return status;

  lapack_int info = 0;
  lapack_int lwork = 0;
  ScratchArray<T> work;
  auto factor = [&](T* w, lapack_int length) {
    // The pivots go to LAPACK without conversion, so lapack_int has to be the same type as
    // std::int32_t; a 64-bit LAPACK interface would need a separate pivot array.
    Kernels::Geqp3(m, n, buffer.get(), m, pivots, tau.get(), w, length, rwork.get(),
                   &info);
  };
  auto formQ = [&](T* w, lapack_int length) {
    Kernels::Ungqr(m, shape.qcols, shape.k, buffer.get(), m, tau.get(), w, length,
                   &info);
  };
  status = Q != nullptr ? AllocateSharedWorkspace(&work, &lwork, &info, factor, formQ)
                        : AllocateSharedWorkspace(&work, &lwork, &info, factor);
  if (status != kSuccess) return status;
  // Geqp3 reads this array as input too: a nonzero entry pins its column to the front, so
  // leftovers in the caller's array would change the pivoting.
  std::fill(pivots, pivots + n, 0);  // every column free to move
  factor(work.get(), lwork);

  T* out = R != nullptr ? R : const_cast<T*>(A);
  const T* factored = buffer.get();
  // Below the diagonal the factored buffer holds reflector data, not zeros, so each row of R is
  // zeroed up to column i and only the rest is copied. R has to be taken out before formQ reuses
  // the buffer.
  for (std::int64_t i = 0; i < shape.k; ++i) {
    T* row = out + i * n;
    std::fill(row, row + i, T{});
    for (std::int64_t j = i; j < n; ++j) row[j] = factored[j * m + i];
  }
  // Non-empty only for a full-size tall matrix: for m = 5, n = 3 it clears out[9] to out[14], rows
  // 3 and 4.
  std::fill(out + ElementCount(shape.k, n), out + ElementCount(shape.rrows, n), T{});
  // LAPACK numbers columns from 1, so its {3, 1, 2} becomes {2, 0, 1}.
  for (std::int32_t j = 0; j < n; ++j) pivots[j] -= 1;
  if (Q == nullptr) return kSuccess;

  formQ(work.get(), lwork);
  // Column-major m x qcols data is row-major qcols x m data, so one transpose gives the row-major
  // Q.
  return Kernels::Transpose(buffer.get(), shape.qcols, m, Q);
}

// The three pivoting forms shared by the real and complex exports.
template <typename Plain, typename Pivoted>
StatusCode WithPivoting(std::int32_t n, std::int32_t pivoting, std::int32_t* P,
                        Plain plain, Pivoted pivoted) {
  switch (pivoting) {
    case 0: return plain();
    case 1: return pivoted(P);
    case 2: break;
    default: return kInvalidSelection;
  }
  // P receives the n x n matrix in this form, so the pivot vector needs storage of its own.
  ScratchArray<std::int32_t> vector;
  StatusCode status = vector.Allocate(n);
  if (status != kSuccess) return status;
  status = pivoted(vector.get());
  // Leaves P unwritten on failure, while a positive status passes on and is returned after P is
  // filled.
  if (status < 0) return status;
  std::fill(P, P + ElementCount(n, n), 0);
  // Pivots {2, 0, 1} with n = 3 set P[6], P[1] and P[5]; column 0 of A P is then column 2 of A.
  // The widening to 64 bits keeps the row offset from overflowing.
  for (std::int64_t j = 0; j < n; ++j) P[vector.get()[j] * std::int64_t{n} + j] = 1;
  return status;
}

}  // namespace

StatusCode QrHouseholder(const double* A, std::int32_t m, std::int32_t n,
                         std::int32_t economy, double* Q, double* R) {
  return Householder<RealQrKernels>(A, m, n, economy, Q, R);
}

StatusCode ComplexQrHouseholder(const ComplexValue* A, std::int32_t m,
                                std::int32_t n, std::int32_t economy,
                                ComplexValue* Q, ComplexValue* R) {
  return Householder<ComplexQrKernels>(A, m, n, economy, Q, R);
}

StatusCode QrColumnPivoting(const double* A, std::int32_t m, std::int32_t n,
                            std::int32_t economy, std::int32_t* pivots,
                            double* Q, double* R) {
  return ColumnPivoting<RealQrKernels>(A, m, n, economy, pivots, Q, R);
}

StatusCode ComplexQrColumnPivoting(const ComplexValue* A, std::int32_t m,
                                   std::int32_t n, std::int32_t economy,
                                   std::int32_t* pivots, ComplexValue* Q,
                                   ComplexValue* R) {
  return ColumnPivoting<ComplexQrKernels>(A, m, n, economy, pivots, Q, R);
}

StatusCode QrByAlgorithm(const double* A, std::int32_t m, std::int32_t n,
                         std::int32_t algorithm, double* Q, double* R,
                         std::int32_t* rank) {
  // The selector is looked at before the sizes, so an unknown algorithm gives kInvalidSelection
  // even when m or n is below 1.
  switch (algorithm) {
    case kQrHouseholder: return QrHouseholder(A, m, n, 0, Q, R);
    case kQrGivens: return QrGivens(A, m, n, Q, R, rank);
    case kQrFastGivens: return QrFastGivens(A, m, n, Q, R, rank);
    default: return kInvalidSelection;
  }
}

StatusCode QrWithPivoting(const double* A, std::int32_t m, std::int32_t n,
                          std::int32_t pivoting, std::int32_t economy,
                          std::int32_t* P, double* Q, double* R) {
  // The lambdas capture by reference, which holds because WithPivoting calls them before it
  // returns and does not keep them.
  return WithPivoting(
      n, pivoting, P, [&] { return QrHouseholder(A, m, n, economy, Q, R); },
      [&](std::int32_t* p) { return QrColumnPivoting(A, m, n, economy, p, Q, R); });
}

StatusCode ComplexQrWithPivoting(const ComplexValue* A, std::int32_t m,
                                 std::int32_t n, std::int32_t pivoting,
                                 std::int32_t economy, std::int32_t* P,
                                 ComplexValue* Q, ComplexValue* R) {
  return WithPivoting(
      n, pivoting, P, [&] { return ComplexQrHouseholder(A, m, n, economy, Q, R); },
      [&](std::int32_t* p) {
        return ComplexQrColumnPivoting(A, m, n, economy, p, Q, R);
      });
}

}  // namespace qen
