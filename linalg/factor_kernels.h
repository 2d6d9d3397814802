// The LAPACK factorization and inversion routines used by the inverses,
// determinants, LU and Cholesky factors and condition numbers, real and
// complex behind one interface, so that each routine is written once as a
// template over these kernels.  All matrices are n x n with leading
// dimension lda (n unless stated).
#pragma once

#include <cstdint>

#include "linalg/lapack_kernels.h"
#include "linalg/matrix_norms.h"
#include "linalg/svd.h"
#include "linalg/transpose.h"

namespace qen {

struct RealFactorKernels {
  using Element = double;
  static constexpr double kOne = 1.0;
  static void Getrf(lapack_int n, double* a, lapack_int lda, lapack_int* ipiv,
                    lapack_int* info) {
    LAPACK_dgetrf(&n, &n, a, &lda, ipiv, info);
  }
  static void Getri(lapack_int n, double* a, const lapack_int* ipiv,
                    double* work, lapack_int lwork, lapack_int* info) {
    LAPACK_dgetri(&n, a, &n, ipiv, work, &lwork, info);
  }
  static void Potrf(const char* uplo, lapack_int n, double* a, lapack_int* info) {
    LAPACK_dpotrf(uplo, &n, a, &n, info);
  }
  static void Potri(const char* uplo, lapack_int n, double* a, lapack_int* info) {
    LAPACK_dpotri(uplo, &n, a, &n, info);
  }
  static void Trtri(const char* uplo, lapack_int n, double* a, lapack_int* info) {
    LAPACK_dtrtri(uplo, kLapackNo, &n, a, &n, info);
  }
  static void Copy(const double* src, std::int64_t count, double* dst) {
    CopyElements(src, count, dst);
  }
  static void RowsToColumns(const double* A, std::int32_t n, std::int32_t ld,
                            double* block) {
    CopyRowsToColumns(A, n, n, ld, block);
  }
  static void ColumnsToRows(const double* block, std::int32_t ld, std::int32_t n,
                            double* A) {
    CopyColumnsToRows(block, ld, n, n, A);
  }
  static StatusCode SingularValues(const double* A, std::int32_t m,
                                   std::int32_t n, double* S) {
    return qen::SingularValues(A, m, n, S);
  }
  static double Multiply(double a, double b) { return a * b; }
  static double Conjugate(double a) { return a; }
  // The positive-definite determinant from the Cholesky diagonal's product.
  static double Square(double p) { return p * p; }
  static double Negate(double a) { return -a; }
  static bool HasNonFinite(const double* A, std::int64_t count) {
    return MatrixHasNonFinite(A, count);
  }
  static StatusCode Norm(const double* A, std::int32_t n, std::int32_t type,
                         double* norm) {
    return MatrixNorm(A, n, n, type, norm);
  }
};

struct ComplexFactorKernels {
  using Element = ComplexValue;
  static constexpr ComplexValue kOne{1.0, 0.0};
  static void Getrf(lapack_int n, ComplexValue* a, lapack_int lda,
                    lapack_int* ipiv, lapack_int* info) {
    LAPACK_zgetrf(&n, &n, a, &lda, ipiv, info);
  }
  static void Getri(lapack_int n, ComplexValue* a, const lapack_int* ipiv,
                    ComplexValue* work, lapack_int lwork, lapack_int* info) {
    LAPACK_zgetri(&n, a, &n, ipiv, work, &lwork, info);
  }
  static void Potrf(const char* uplo, lapack_int n, ComplexValue* a,
                    lapack_int* info) {
    LAPACK_zpotrf(uplo, &n, a, &n, info);
  }
  static void Potri(const char* uplo, lapack_int n, ComplexValue* a,
                    lapack_int* info) {
    LAPACK_zpotri(uplo, &n, a, &n, info);
  }
  static void Trtri(const char* uplo, lapack_int n, ComplexValue* a,
                    lapack_int* info) {
    LAPACK_ztrtri(uplo, kLapackNo, &n, a, &n, info);
  }
  static void Copy(const ComplexValue* src, std::int64_t count, ComplexValue* dst) {
    ComplexCopyElements(src, count, dst);
  }
  static void RowsToColumns(const ComplexValue* A, std::int32_t n,
                            std::int32_t ld, ComplexValue* block) {
    ComplexCopyRowsToColumns(A, n, n, ld, block);
  }
  static void ColumnsToRows(const ComplexValue* block, std::int32_t ld,
                            std::int32_t n, ComplexValue* A) {
    ComplexCopyColumnsToRows(block, ld, n, n, A);
  }
  static StatusCode SingularValues(const ComplexValue* A, std::int32_t m,
                                   std::int32_t n, double* S) {
    return ComplexSingularValues(A, m, n, S);
  }
  static ComplexValue Multiply(ComplexValue a, ComplexValue b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
  }
  static ComplexValue Conjugate(ComplexValue a) { return {a.re, -a.im}; }
  // (Re p)^2 - (Im p)^2 with imaginary part 0 (p is real for a Cholesky
  // factor, whose diagonal is real and positive).
  static ComplexValue Square(ComplexValue p) { return {p.re * p.re - p.im * p.im, 0.0}; }
  static ComplexValue Negate(ComplexValue a) { return {-a.re, -a.im}; }
  static bool HasNonFinite(const ComplexValue* A, std::int64_t count) {
    return ComplexMatrixHasNonFinite(A, count);
  }
  static StatusCode Norm(const ComplexValue* A, std::int32_t n,
                         std::int32_t type, double* norm) {
    return ComplexMatrixNorm(A, n, n, type, norm);
  }
};

// The general inverse on scratch: *copy receives A, is LU-factored and
// inverted in place (dgetri with lwork = n).  -20001 when the scratch cannot
// be had; otherwise 0 with *singular set when a pivot is exactly zero (the
// copy then holds the factors, not the inverse).
template <typename Kernels>
StatusCode InvertOnScratch(const typename Kernels::Element* A, std::int32_t n,
                           ScratchArray<typename Kernels::Element>* copy,
                           bool* singular) {
  using T = typename Kernels::Element;
  ScratchArray<lapack_int> pivots;
  const std::int64_t count = ElementCount(n, n);
  if (copy->Allocate(count + n) != kSuccess || pivots.Allocate(n) != kSuccess) {
    return kNoMemory;
  }
  T* a = copy->get();
  Kernels::Copy(A, count, a);
  lapack_int info = 0;
  Kernels::Getrf(n, a, n, pivots.get(), &info);
  if (info == 0) Kernels::Getri(n, a, pivots.get(), a + count, n, &info);
  *singular = info > 0;
  return kSuccess;
}

}  // namespace qen
