// Inverses and determinants of real and complex square matrices by matrix
// type: 0 general, 1 positive definite (symmetric or Hermitian), 2 lower
// triangular, 3 upper triangular.
//
// A is n x n row-major.  A null output writes the result over A, which must
// then be writable.  The positive-definite inverse and determinant read only
// the upper triangle of A (diagonal included); the triangular inverse reads
// only its triangle and copies the rest of A unchanged; the triangular
// determinant reads only the diagonal.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "linalg/matrix_types.h"
#include "quenmath.h"

namespace qen {

// General inverse.  n < 1: -20003; scratch: -20001; an exactly zero pivot:
// -20041.  The output is written only on success.
StatusCode InvertGeneral(const double* A, std::int32_t n, double* inv);
StatusCode ComplexInvertGeneral(const ComplexValue* A, std::int32_t n,
                                ComplexValue* inv);

// Inverse of a positive-definite matrix from its upper triangle; the output
// is the full symmetric (Hermitian) inverse.  n < 1: -20003; scratch:
// -20001; not positive definite: -20071; singular: -20041.
StatusCode InvertPositiveDefinite(const double* A, std::int32_t n, double* inv);
StatusCode ComplexInvertPositiveDefinite(const ComplexValue* A, std::int32_t n,
                                         ComplexValue* inv);

// Inverse of a triangular matrix, triangle 0 lower, 1 upper: the triangle of
// the output holds the inverse, the elements outside it are A's.  Codes in
// order: triangle not 0 or 1: -20061; n < 1: -20003; scratch: -20001; an
// exactly zero diagonal element: -20041.
StatusCode InvertTriangular(const double* A, std::int32_t n,
                            std::int32_t triangle, double* out);
StatusCode ComplexInvertTriangular(const ComplexValue* A, std::int32_t n,
                                   std::int32_t triangle, ComplexValue* out);

// Inverse by matrix type: n < 1: -20003; type not 0..3: -20061; then the
// routine's codes.
StatusCode InvertByType(const double* A, std::int32_t n, std::int32_t matrixType,
                        double* inv);
StatusCode ComplexInvertByType(const ComplexValue* A, std::int32_t n,
                               std::int32_t matrixType, ComplexValue* inv);

// Determinant by matrix type.  det := NaN (both parts) before any check;
// n < 1: -20003; type not 0..3: -20061; scratch: -20001.  General: an
// exactly zero pivot gives det = 0 with status 0.  Positive definite: the
// squared product of the Cholesky diagonal; not positive definite: det = 0
// and -20071.  Triangular: the product of the diagonal.
StatusCode Determinant(const double* A, std::int32_t n, std::int32_t matrixType,
                       double* det);
StatusCode ComplexDeterminant(const ComplexValue* A, std::int32_t n,
                              std::int32_t matrixType, ComplexValue* det);

}  // namespace qen
