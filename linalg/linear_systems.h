// Linear systems A x = b and A X = B on row-major matrices: substitution on
// factors the caller holds, LU with partial pivoting, positive-definite,
// packed-triangular and banded solves, and the solve by matrix type that the
// exports offer.  The least-squares solvers are in linalg/least_squares.h.
//
// Right-hand sides B and solutions X are row-major (one column per
// right-hand side): B is n x nrhs (m x nrhs for rectangular A), X n x nrhs.
// Where X may be null the solution replaces B, which must then be writable.
// Inputs are otherwise only read.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "linalg/matrix_types.h"
#include "quenmath.h"

namespace qen {

// Triangle selector of PackTriangle and SolveTriangularPacked.
inline constexpr std::int32_t kTriangleLower = 0;
inline constexpr std::int32_t kTriangleUpper = 1;

// U x = b for upper triangular U (only its upper triangle is read); null x:
// in b, otherwise b is first copied into x.  n < 1: -20003; a diagonal
// element exactly 0: -20041, with the rows below it already solved (NaN and
// tiny pivots pass).
StatusCode BackSubstitution(const double* U, double* b, std::int32_t n,
                            double* x);

// x = solution of L x = P b for unit lower triangular L (diagonal and upper
// part not read), P the row exchanges of the pivot vector (0-based: entry i
// names the row exchanged with row i at step i, in order).  null x: in b.
// n < 1: -20003; a pivot outside 0 .. n-1: -20017 with b and x untouched.
StatusCode ForwardSubstitution(const double* L, double* b, std::int32_t n,
                               double* x, const std::int32_t* pivots);

// A x = b by LU with partial pivoting (dgesv); null x: in b (then writable),
// otherwise b is copied into x first.  n < 1: -20003; scratch: -20001;
// singular: -20041.
StatusCode SolveLu(const double* A, std::int32_t n, const double* b, double* x);

// Symmetric positive-definite solve (dposv) reading the row-major lower
// triangle of A for triangle 0, the upper one otherwise.  Codes: n or nrhs
// < 1: -20003; A (n*n) or B (n*nrhs) not finite: -20068; scratch: -20001;
// not positive definite: -20071 (X untouched).
StatusCode SolvePositiveDefinite(const double* A, std::int32_t n,
                                 std::int32_t triangle, const double* B,
                                 std::int32_t nrhs, double* X);
StatusCode SolvePositiveDefiniteVector(const double* A, std::int32_t n,
                                       std::int32_t triangle, const double* b,
                                       double* x);
// Hermitian positive-definite twin (zposv), the same triangles and codes.
StatusCode ComplexSolvePositiveDefinite(const ComplexValue* A, std::int32_t n,
                                        std::int32_t triangle,
                                        const ComplexValue* B, std::int32_t nrhs,
                                        ComplexValue* X);

// The triangle of A in LAPACK's packed column order, n(n+1)/2 values:
// which 0 (or 2) the lower triangle, 1 the upper.  n < 1: -20003; which
// outside 0..2: -20061.
StatusCode PackTriangle(const double* A, std::int32_t n, std::int32_t which,
                        double* packed);
StatusCode ComplexPackTriangle(const ComplexValue* A, std::int32_t n,
                               std::int32_t which, ComplexValue* packed);

// Solves with a packed triangle (dtptrs), which 0 lower, 1 upper.  Codes in
// order: which not 0 or 1: -20061; n or nrhs < 1: -20003; packed or B not
// finite: -20068; a diagonal element of magnitude at or below DBL_EPSILON
// times the largest magnitude in the triangle: -20041; scratch: -20001.
StatusCode SolveTriangularPacked(const double* packed, std::int32_t n,
                                 const double* B, std::int32_t nrhs,
                                 std::int32_t which, double* X);
// The complex twin; the singularity test compares squared magnitudes with
// DBL_EPSILON^2 times the largest squared magnitude.
StatusCode ComplexSolveTriangularPacked(const ComplexValue* packed,
                                        std::int32_t n, const ComplexValue* B,
                                        std::int32_t nrhs, std::int32_t which,
                                        ComplexValue* X);

// Banded solve (dgbsv).  band holds kl + ku + 1 rows of n values, row-major:
// band[r][j] = A[j + r - ku][j] (row ku is the diagonal); entries outside
// the matrix are not used.  The solution replaces b (n x nrhs).  Codes: n or
// nrhs < 1: -20003; kl + ku + 1 > n, kl < 0 or ku < 0: -20008; scratch:
// -20001; singular: -20041.
StatusCode SolveBanded(const double* band, std::int32_t n, std::int32_t kl,
                       std::int32_t ku, double* b, std::int32_t nrhs);

// Solve by matrix type (kMatrixGeneral .. kMatrixUpper), the rules of the
// solve exports: type 0 needs X (-20008 when null) and is the minimum-norm
// least-squares solve with the default threshold (real: SolveLeastSquares
// with rcond -1; complex: SolveComplexSvd with tol -1); type 1 is
// SolvePositiveDefinite on the lower triangle (m != n: -20040); types 2 and
// 3 pack their triangle and solve with it (m != n: -20040, then m < 1:
// -20003, scratch: -20001); another type: -20061.  For types 1 to 3 a null
// X puts the solution into B.
StatusCode SolveByType(const double* A, std::int32_t m, std::int32_t n,
                       std::int32_t matrixType, double* B, std::int32_t nrhs,
                       double* X);
StatusCode ComplexSolveByType(const ComplexValue* A, std::int32_t m,
                              std::int32_t n, std::int32_t matrixType,
                              ComplexValue* B, std::int32_t nrhs,
                              ComplexValue* X);

}  // namespace qen
