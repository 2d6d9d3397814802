// LU and Cholesky factors, the test for (Hermitian) positive definiteness
// and condition numbers of real and complex matrices.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// LU factorization with partial pivoting in place: the strictly lower part
// of A holds L (unit diagonal, not stored), the upper part with the diagonal
// U.  pivots (n values, 0-based): entry i names the row exchanged with row i
// at step i; *signFlag is 1 exactly when the permutation is odd.  Codes:
// n < 1: -20003; then *signFlag := 0; scratch: -20001; an exactly zero pivot:
// the warning 20003 with factors, pivots and sign flag written.
StatusCode LuFactor(double* A, std::int32_t n, std::int32_t* pivots,
                    std::uint32_t* signFlag);
StatusCode ComplexLuFactor(ComplexValue* A, std::int32_t n,
                           std::int32_t* pivots, std::uint32_t* signFlag);

// Cholesky factor in place.  upper nonzero: R upper with A = R^T R (R^H R)
// from the upper triangle, the strictly lower part zeroed; upper 0: L lower
// with A = L L^T (L L^H) from the lower triangle, the strictly upper part
// zeroed.  The other triangle is zeroed also when the factorization fails.
// n < 1: -20003; not positive definite: -20071.
StatusCode CholeskyFactor(double* A, std::int32_t n, std::int32_t upper);
StatusCode ComplexCholeskyFactor(ComplexValue* A, std::int32_t n,
                                 std::int32_t upper);

// The upper Cholesky factor of the exports: a distinct R receives a copy of
// A first and is factored in place; a null R, or R = A, factors A in place.
// n < 1: -20003 (nothing copied); -20071.
StatusCode CholeskyUpper(double* A, std::int32_t n, double* R);
StatusCode ComplexCholeskyUpper(ComplexValue* A, std::int32_t n, ComplexValue* R);

// *result = 1 when A is exactly symmetric (Hermitian: A[j][i] the exact
// conjugate of A[i][j], real diagonal) and every eigenvalue is strictly
// above eps times the larger magnitude of the smallest and the largest;
// else 0.  n < 1: -20003; then *result := 0; scratch: -20001; the errors of
// SymmetricEigen (HermitianEigen).  An unsymmetric A is status 0.
StatusCode IsPositiveDefinite(const double* A, std::int32_t n,
                              std::uint32_t* result);
StatusCode ComplexIsPositiveDefinite(const ComplexValue* A, std::int32_t n,
                                     std::uint32_t* result);

// Condition number of the m x n matrix A: normType 0 the 2-norm (any shape:
// s_max / s_min, +Inf when s_min <= max(m, n) s_max eps), 1 the 1-norm,
// 2 the Frobenius norm, 3 the infinity-norm (square only: ||A|| ||A^-1||,
// +Inf for an exactly zero pivot).  Codes in order: m < 1 or n < 1: -20003;
// normType not 0..3: -20061; a non-finite element: -20068 (the complex
// version tests the elements before the type); then *cond := NaN; types 1
// to 3 with m != n: -20040; scratch: -20001; type 0: the errors of the
// singular values.
StatusCode ConditionNumber(const double* A, std::int32_t m, std::int32_t n,
                           std::int32_t normType, double* cond);
StatusCode ComplexConditionNumber(const ComplexValue* A, std::int32_t m,
                                  std::int32_t n, std::int32_t normType,
                                  double* cond);

}  // namespace qen
