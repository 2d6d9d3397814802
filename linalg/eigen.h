// Eigenvalues and eigenvectors of real and complex general matrices, of real
// symmetric and of complex Hermitian matrices, each by one LAPACK driver on a
// copy of the row-major buffer (which LAPACK reads as the transpose).
//
// A is n x n row-major.  vectors: 0 eigenvalues only, 1 eigenvalues and
// eigenvectors (any other value, compared unsigned: -20061).  Eigenvector k
// is column k of the n x n row-major vector matrix, of unit Euclidean length;
// A v = lambda v.  General eigenvalues are in LAPACK's order (a conjugate
// pair as two consecutive entries, the positive imaginary part first);
// symmetric and Hermitian eigenvalues are real and ascending.
//
// Codes in order: n < 1: -20003; vectors not 0 or 1: -20061; a non-finite
// element: -20068; scratch: -20001; LAPACK's failure to converge (info > 0):
// -20062; an argument LAPACK rejected (info < 0): -20999.  The eigenvector
// arrays are written only on success; eigenvalue arrays that LAPACK fills
// directly (complex general, symmetric, Hermitian) may hold partial results
// after an error.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Real general matrix; the element test covers all n*n elements.  With
// vectors = 1 and a null vecs only the eigenvalues are computed (the real
// input cannot hold complex vectors).
StatusCode EigenGeneral(const double* A, std::int32_t n, std::int32_t vectors,
                        ComplexValue* values, ComplexValue* vecs);

// Complex general matrix; a null vecs with vectors = 1 writes the
// eigenvectors over A, which must then be writable.
StatusCode ComplexEigenGeneral(const ComplexValue* A, std::int32_t n,
                               std::int32_t vectors, ComplexValue* values,
                               ComplexValue* vecs);

// Real symmetric matrix: only the lower triangle is read for the
// eigenproblem, but the whole matrix is tested for non-finite elements.  A
// null vecs with vectors = 1 writes the eigenvectors over A.
StatusCode SymmetricEigen(const double* A, std::int32_t n, std::int32_t vectors,
                          double* values, double* vecs);

// Complex Hermitian matrix: only the lower triangle (diagonal included) is
// read and tested (a real or imaginary part that is infinite or NaN:
// -20068; the largest double is accepted).  A null vecs with vectors = 1
// writes the eigenvectors over A.
StatusCode HermitianEigen(const ComplexValue* A, std::int32_t n,
                          std::int32_t vectors, double* values,
                          ComplexValue* vecs);

// matrixType 0: ComplexEigenGeneral.  Otherwise: a non-finite element
// anywhere in A: -20068; type not 1: -20061; scratch of n doubles: -20001;
// then HermitianEigen with the values written as (lambda, 0).  n < 1: -20003
// first.
StatusCode ComplexEigenByType(ComplexValue* A, std::int32_t n,
                              std::int32_t matrixType, std::int32_t vectors,
                              ComplexValue* values, ComplexValue* vecs);

}  // namespace qen
