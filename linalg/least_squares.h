// Minimum-norm least-squares solutions of A X = B for rectangular or
// rank-deficient A (m x n row-major; B m x nrhs, X n x nrhs row-major).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// By dgelsd.  Singular values at or below r times the largest count as
// zero, where r = max(m, n) * (rcond if rcond >= 0, else DBL_EPSILON).
// Codes: m, n or nrhs < 1: -20003; A or B not finite: -20068; scratch:
// -20001; no convergence: -20062; the warning 20001 with the solution when
// the effective rank is below min(m, n).  X is untouched on error.
StatusCode SolveLeastSquares(const double* A, std::int32_t m, std::int32_t n,
                             const double* B, std::int32_t nrhs, double* X,
                             double rcond);
StatusCode SolveLeastSquaresVector(const double* A, std::int32_t m,
                                   std::int32_t n, const double* b, double* x,
                                   double rcond);

// Complex least squares through the economy SVD: X = V diag(S^+) U^H B,
// keeping the singular values above max(m, n) * S[0] * t, t = tol when
// tol > 0, else DBL_EPSILON.  Codes: m or n < 1: -20003; B not finite:
// -20068; scratch: -20001; the codes of ComplexSvdDecompose (which tests
// A); the warning 20001 when fewer than min(m, n) values are kept.  There
// is no test of nrhs: nrhs = 0 writes nothing, a negative nrhs gives -20003
// from the final product, which writes nothing either.
StatusCode SolveComplexSvd(const ComplexValue* A, std::int32_t m,
                           std::int32_t n, const ComplexValue* B,
                           std::int32_t nrhs, ComplexValue* X, double tol);

}  // namespace qen
