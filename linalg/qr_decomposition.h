// QR decompositions A = Q R and, with column pivoting, A P = Q R of a
// row-major m x n matrix: Householder reflections through LAPACK (real and
// complex), Householder with column pivoting through LAPACK (real and
// complex), and the selector over these and the Givens algorithms.
//
// k = min(m, n).  Full size: Q m x m, R m x n; economy size: Q m x k,
// R k x n; R is zero below the diagonal.  Q is orthogonal (unitary for
// complex A) and no result is conjugated.  A null Q computes no Q; a null R
// writes R over the start of A, which must then be writable.  The pivot
// vector p (n values, 0-based) says that column j of Q R is column p[j] of A.
// LAPACK's info is not turned into a status: the codes are -20003 for
// m < 1 or n < 1 and -20001 when scratch cannot be had.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Algorithms of QrByAlgorithm.
inline constexpr std::int32_t kQrHouseholder = 0;
inline constexpr std::int32_t kQrGivens = 1;
inline constexpr std::int32_t kQrFastGivens = 2;

// economy: 0 full size, any other value economy size.
StatusCode QrHouseholder(const double* A, std::int32_t m, std::int32_t n,
                         std::int32_t economy, double* Q, double* R);
StatusCode ComplexQrHouseholder(const ComplexValue* A, std::int32_t m,
                                std::int32_t n, std::int32_t economy,
                                ComplexValue* Q, ComplexValue* R);

// pivots (n values) is required.
StatusCode QrColumnPivoting(const double* A, std::int32_t m, std::int32_t n,
                            std::int32_t economy, std::int32_t* pivots,
                            double* Q, double* R);
StatusCode ComplexQrColumnPivoting(const ComplexValue* A, std::int32_t m,
                                   std::int32_t n, std::int32_t economy,
                                   std::int32_t* pivots, ComplexValue* Q,
                                   ComplexValue* R);

// Full-size QR by algorithm: 0 QrHouseholder (rank not written), 1 QrGivens,
// 2 QrFastGivens (both write the rank); another algorithm: -20061.
StatusCode QrByAlgorithm(const double* A, std::int32_t m, std::int32_t n,
                         std::int32_t algorithm, double* Q, double* R,
                         std::int32_t* rank);

// The pivoting forms of the exports: pivoting 0 QR without pivoting (P not
// used), 1 with the pivot vector written into P (n values), 2 with the n x n
// permutation matrix (P[p[j]][j] = 1, else 0) written into P, only when the
// decomposition's status is not negative.  pivoting not 0..2: -20061; for
// pivoting 2 the pivot scratch comes first (-20001, also for a negative n).
StatusCode QrWithPivoting(const double* A, std::int32_t m, std::int32_t n,
                          std::int32_t pivoting, std::int32_t economy,
                          std::int32_t* P, double* Q, double* R);
StatusCode ComplexQrWithPivoting(const ComplexValue* A, std::int32_t m,
                                 std::int32_t n, std::int32_t pivoting,
                                 std::int32_t economy, std::int32_t* P,
                                 ComplexValue* Q, ComplexValue* R);

}  // namespace qen
