// Products of row-major matrices and vectors: matrix products and the
// matrix-vector product (level-3 and level-2 BLAS, row-major, no
// transposition), dot products and the complex vector norm (level-1 BLAS),
// and the outer and Kronecker products (plain loops, no conjugation).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// C (m x n) = A (m x k) B (k x n).  m, k or n negative: -20003; m = 0 or
// n = 0: 0 with C untouched; k = 0: every element of C is NaN.  C is fully
// written whenever m, k and n are all positive.  C must not overlap A or B.
StatusCode MatrixMultiply(const double* A, const double* B, std::int32_t m,
                          std::int32_t k, std::int32_t n, double* C);
// The complex twin (both parts NaN for k = 0).
StatusCode ComplexMatrixMultiply(const ComplexValue* A, const ComplexValue* B,
                                 std::int32_t m, std::int32_t k, std::int32_t n,
                                 ComplexValue* C);

// y (m) = A (m x n) x (n).  m or n negative: -20003; m * n = 0: 0 with y
// untouched.
StatusCode MatrixVectorProduct(const double* A, std::int32_t m, std::int32_t n,
                               const double* x, double* y);

// The complex twin (zgemv, no conjugation).
StatusCode ComplexMatrixVectorProduct(const ComplexValue* A, std::int32_t m,
                                      std::int32_t n, const ComplexValue* x,
                                      ComplexValue* y);
// Sum of x[i] y[i]; n < 1: -20003 with result untouched.
StatusCode DotProduct(const double* x, const double* y, std::int32_t n,
                      double* result);
// Sum of conj(x[i]) y[i] (x^H y); n < 1: -20003.
StatusCode ComplexDotProduct(const ComplexValue* x, const ComplexValue* y,
                             std::int32_t n, ComplexValue* result);
// sqrt(sum |x[i]|^2) by dznrm2; n < 1: -20003.
StatusCode ComplexVectorNorm(const ComplexValue* x, std::int32_t n, double* norm);

// P (n x m) with P[i][j] = x[i] y[j]; n < 1 or m < 1: -20003.
StatusCode OuterProduct(const double* x, std::int32_t n, const double* y,
                        std::int32_t m, double* P);
StatusCode ComplexOuterProduct(const ComplexValue* x, std::int32_t n,
                               const ComplexValue* y, std::int32_t m,
                               ComplexValue* P);

// K (rowsA*rowsB x colsA*colsB) with K[i*rowsB + p][j*colsB + q] =
// A[i][j] B[p][q]; a dimension below 1: -20003.
StatusCode KroneckerProduct(const double* A, const double* B,
                            std::int32_t rowsA, std::int32_t colsA,
                            std::int32_t rowsB, std::int32_t colsB, double* K);
StatusCode ComplexKroneckerProduct(const ComplexValue* A, const ComplexValue* B,
                                   std::int32_t rowsA, std::int32_t colsA,
                                   std::int32_t rowsB, std::int32_t colsB,
                                   ComplexValue* K);

}  // namespace qen
