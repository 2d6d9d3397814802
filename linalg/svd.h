// Singular value decomposition A = U diag(S) V^T (V^H for complex A), the
// singular values alone, and the Moore-Penrose pseudo-inverse, all by the
// divide-and-conquer drivers dgesdd and zgesdd on the row-major buffer.
//
// A is m x n row-major and only read; k = min(m, n).  S holds the k singular
// values in descending order.  U and V are row-major and V is V itself, not
// its transpose: column j of U and of V are the left and right singular
// vectors of S[j].  full != 0 gives U m x m and V n x n, full = 0 the economy
// size U m x k and V n x k.
//
// Codes in order: m < 1 or n < 1: -20003; an element of A infinite, NaN or at
// the double range limit: -20068; scratch: -20001; any LAPACK info other
// than 0: -20062.  U, S and V are written only on success, except that
// SingularValues lets LAPACK write S directly (undefined after -20062).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

StatusCode SvdDecompose(const double* A, std::int32_t m, std::int32_t n,
                        double* U, double* S, double* V, std::int32_t full);
StatusCode SingularValues(const double* A, std::int32_t m, std::int32_t n,
                          double* S);

StatusCode ComplexSvdDecompose(const ComplexValue* A, std::int32_t m,
                               std::int32_t n, ComplexValue* U, double* S,
                               ComplexValue* V, std::int32_t full);
StatusCode ComplexSingularValues(const ComplexValue* A, std::int32_t m,
                                 std::int32_t n, double* S);

// out (n x m) = A^+ = V diag(S^+) U^T from the economy SVD, with S^+[j] =
// 1/S[j] for S[j] > tol and 0 otherwise; tol < 0 means
// max(m, n) * S[0] * DBL_EPSILON; 0, positive and NaN tolerances are used as
// given (a NaN tolerance keeps nothing).  A null out writes the result over
// A, which must then be writable.  Codes: m < 1 or n < 1: -20003; scratch:
// -20001; then those of SvdDecompose.  out is written only on success.
StatusCode PseudoInverse(const double* A, std::int32_t m, std::int32_t n,
                         double tol, double* out);
// The complex twin (U^H in place of U^T).
StatusCode ComplexPseudoInverse(const ComplexValue* A, std::int32_t m,
                                std::int32_t n, double tol, ComplexValue* out);

}  // namespace qen
