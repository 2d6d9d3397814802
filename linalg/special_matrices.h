// Structured matrices built from vectors: identity, diagonal, Toeplitz,
// Vandermonde and the companion matrix of a polynomial, real and complex.
//
// Outputs are row-major and caller-allocated; every element of the output is
// written.  A size below the minimum returns its code with M untouched.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Selectors of SpecialMatrix and ComplexSpecialMatrix.
inline constexpr std::int32_t kSpecialIdentity = 0;
inline constexpr std::int32_t kSpecialDiagonal = 1;
inline constexpr std::int32_t kSpecialToeplitz = 2;
inline constexpr std::int32_t kSpecialVandermonde = 3;
inline constexpr std::int32_t kSpecialCompanion = 4;

// M (n x n) = I; n < 1: -20003.
StatusCode IdentityMatrix(std::int32_t n, double* M);
StatusCode ComplexIdentityMatrix(std::int32_t n, ComplexValue* M);

// M (n x n) = diag(x); n < 1: -20003.
StatusCode DiagonalMatrix(const double* x, std::int32_t n, double* M);
StatusCode ComplexDiagonalMatrix(const ComplexValue* x, std::int32_t n,
                                 ComplexValue* M);

// M (rows x cols) with first column x and first row y: M[i][j] = x[i - j]
// for j <= i and y[j - i] for j > i (y[0] is not read).  rows < 1 or
// cols < 1: -20003.
StatusCode ToeplitzMatrix(const double* x, std::int32_t rows, const double* y,
                          std::int32_t cols, double* M);
StatusCode ComplexToeplitzMatrix(const ComplexValue* x, std::int32_t rows,
                                 const ComplexValue* y, std::int32_t cols,
                                 ComplexValue* M);

// M (n x n) with row i = x_i^(n-1), ..., x_i, 1, the powers accumulated by
// repeated multiplication from the right end of the row; n < 1: -20003.
StatusCode VandermondeMatrix(const double* x, std::int32_t n, double* M);
StatusCode ComplexVandermondeMatrix(const ComplexValue* x, std::int32_t n,
                                    ComplexValue* M);

// M ((n-1) x (n-1)), the companion matrix of c[0] x^(n-1) + ... + c[n-1]:
// ones on the subdiagonal and first row c[k+1] * (-1 / c[0]), so that its
// eigenvalues are the roots.  n < 2: -20006.  A zero c[0] is not checked:
// the first row is infinite or NaN, with status 0.
StatusCode CompanionMatrix(const double* c, std::int32_t n, double* M);
StatusCode ComplexCompanionMatrix(const ComplexValue* c, std::int32_t n,
                                  ComplexValue* M);

// One of the builders by selector (see the constants above): the identity of
// order n, diag(x), Toeplitz(x, y), Vandermonde(x) or companion(x), with
// xLen and yLen as the builders' sizes.  Arguments a type does not use are
// not read.  Type not 0..4: -20061, then the builder's check.
StatusCode SpecialMatrix(std::int32_t matrixType, std::int32_t n,
                         const double* x, std::int32_t xLen, const double* y,
                         std::int32_t yLen, double* M);
StatusCode ComplexSpecialMatrix(std::int32_t matrixType, std::int32_t n,
                                const ComplexValue* x, std::int32_t xLen,
                                const ComplexValue* y, std::int32_t yLen,
                                ComplexValue* M);

}  // namespace qen
