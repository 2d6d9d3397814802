// Full-size QR decompositions by plane (Givens) rotations and by fast,
// square-root-free Givens transformations, both counting the rank, and the
// small operations they are built from.
//
// The order of the floating-point operations is part of the result: the
// rank tolerance and the exact zeros of R depend on it.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// A = Q R with Q m x m (null: not computed) and R m x n (null: R is written
// over A, which must then be writable).  rank (0 <= rank <= min(m, n)) is
// the number of columns in which a pivot row was used; it may be null.
// m < 1 or n < 1: -20003; scratch: -20001; else 0.
StatusCode QrGivens(const double* A, std::int32_t m, std::int32_t n, double* Q,
                    double* R, std::int32_t* rank);
StatusCode QrFastGivens(const double* A, std::int32_t m, std::int32_t n,
                        double* Q, double* R, std::int32_t* rank);

// The rotation (c, s) with c*b - s*a = 0; b = 0 gives c = 1, s = 0.
void GivensRotation(double a, double b, double* c, double* s);

// Rows `upper` and `lower` of the rows x cols matrix M: upper' = c*upper +
// s*lower, lower' = c*lower - s*upper.  A row index outside the matrix:
// -20017.
StatusCode ApplyGivensRows(std::int32_t rows, std::int32_t cols, double c,
                           double s, std::int32_t upper, std::int32_t lower,
                           double* M);

// The fast Givens transformation of Golub and Van Loan that zeroes x2
// against x1 with the scale factors d1 and d2 (updated): type 1 or 2 with
// its alpha and beta.
void FastGivensParameters(double x1, double x2, std::int32_t* type,
                          double* alpha, double* beta, double* d1, double* d2);

// Applies a fast Givens transformation to rows `upper` and `lower` of the
// rows x cols matrix M over columns firstColumn .. cols-1: type 1 upper' =
// beta*upper + lower, lower' = upper + alpha*lower; type 2 upper' = upper +
// beta*lower, lower' = alpha*upper + lower.  A row index outside the matrix:
// -20017.
StatusCode ApplyFastGivensRows(std::int32_t cols, std::int32_t firstColumn,
                               std::int32_t rows, double alpha, double beta,
                               std::int32_t type, std::int32_t upper,
                               std::int32_t lower, double* M);

// Column c (ScaleColumns) or row i (ScaleRows) of the rows x cols matrix M
// multiplied by d[c] or d[i]; dLen is the length of d, which must equal cols
// (rows): -20008 otherwise.
StatusCode ScaleColumns(double* M, std::int32_t rows, std::int32_t cols,
                        const double* d, std::int32_t dLen);
StatusCode ScaleRows(double* M, std::int32_t rows, std::int32_t cols,
                     const double* d, std::int32_t dLen);

// Euclidean norm by BLAS dnrm2; n < 1: -20003.
StatusCode VectorNorm(const double* x, std::int32_t n, double* norm);

// out (rows values) = column j of the rows x cols matrix M; rows or cols
// below 1: -20003; j outside [0, cols): -20017.
StatusCode MatrixColumn(const double* M, std::int32_t rows, std::int32_t cols,
                        std::int32_t j, double* out);

}  // namespace qen
