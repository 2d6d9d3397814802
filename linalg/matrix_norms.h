// Traces, matrix norms and ranks of row-major matrices.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Matrix norm kinds.
inline constexpr std::int32_t kNormTwo = 0;        // largest singular value
inline constexpr std::int32_t kNormOne = 1;        // largest column sum of |a_ij|
inline constexpr std::int32_t kNormFrobenius = 2;  // sqrt of the sum of |a_ij|^2
inline constexpr std::int32_t kNormInfinity = 3;   // largest row sum of |a_ij|

// Sum of A[i][i] for i < min(rows, cols); rows or cols < 1: -20003.
StatusCode MatrixTrace(const double* A, std::int32_t rows, std::int32_t cols,
                       double* trace);
StatusCode ComplexMatrixTrace(const ComplexValue* A, std::int32_t rows,
                              std::int32_t cols, ComplexValue* trace);

// Norm of the kind normType.  Checks in order: m < 1 or n < 1: -20003 (norm
// untouched); then norm := NaN; an element infinite, NaN or at the double
// range limit: -20068; normType not 0..3: -20061; type 0: scratch -20001 and
// the status of SingularValues.  The norm stays NaN on every failure.
StatusCode MatrixNorm(const double* A, std::int32_t m, std::int32_t n,
                      std::int32_t normType, double* norm);
// The complex twin: |z| = sqrt(re^2 + im^2), dznrm2 for the Frobenius norm
// and ComplexSingularValues for type 0.
StatusCode ComplexMatrixNorm(const ComplexValue* A, std::int32_t m,
                             std::int32_t n, std::int32_t normType, double* norm);

// Number of singular values strictly above the tolerance: tol as given
// (0 and NaN too), or max(m, n) * s[0] * DBL_EPSILON when tol < 0.  rank :=
// -1 first and stays so on failure; m < 1 or n < 1: -20003; scratch: -20001;
// the status of SingularValues.
StatusCode MatrixRank(const double* A, std::int32_t m, std::int32_t n,
                      double tol, std::int32_t* rank);
StatusCode ComplexMatrixRank(const ComplexValue* A, std::int32_t m,
                             std::int32_t n, double tol, std::int32_t* rank);

}  // namespace qen
