// Balancing of a square matrix with the back-transformation of eigenvectors
// of the balanced matrix, and reduction to upper Hessenberg form.
//
// job: 0 none, 1 permute only, 2 scale only, 3 both (others, compared
// unsigned: -20061).  The balanced matrix is B = D^-1 P^T A P D; ilo and ihi
// are 0-based; scale (n doubles) is LAPACK's: for j < ilo or j > ihi the
// 1-based index of the row and column exchanged with j, for ilo <= j <= ihi
// the scaling factor D[j].  The back-transformation takes ilo, ihi and scale
// in the same form.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// B (n x n; null: over A, which must then be writable), ilo, ihi and scale.
// Codes: n < 1: -20003; job not 0..3: -20061; scratch: -20001; LAPACK's info
// not 0: -20999 (B, ilo and ihi not written).
StatusCode BalanceMatrix(std::int32_t job, const double* A, std::int32_t n,
                         std::int32_t* ilo, std::int32_t* ihi, double* scale,
                         double* B);
StatusCode ComplexBalanceMatrix(std::int32_t job, const ComplexValue* A,
                                std::int32_t n, std::int32_t* ilo,
                                std::int32_t* ihi, double* scale,
                                ComplexValue* B);

// W (n x m; null: over V) = the m eigenvectors V (n x m, one per column) of
// the balanced matrix transformed back to the original one; side 0 right
// eigenvectors, any other value left ones.  Codes: n < 1 or m < 1: -20003;
// job not 0..3: -20061; ilo < 0, ihi < ilo or ihi > n-1: -20017; for jobs 1
// and 3 an exchange index scale[j] (j < ilo or j > ihi), truncated toward
// zero, outside 1..n or NaN: -20017; scratch: -20001; LAPACK's info not 0:
// -20999.  W and V are untouched on every error.
StatusCode BalanceBackTransform(std::int32_t job, std::int32_t side,
                                std::int32_t n, std::int32_t ilo,
                                std::int32_t ihi, const double* scale,
                                std::int32_t m, const double* V, double* W);
StatusCode ComplexBalanceBackTransform(std::int32_t job, std::int32_t side,
                                       std::int32_t n, std::int32_t ilo,
                                       std::int32_t ihi, const double* scale,
                                       std::int32_t m, const ComplexValue* V,
                                       ComplexValue* W);

// A = Q H Q^T (Q H Q^H for complex A) with H upper Hessenberg, exact zeros
// below the first subdiagonal (H null: over A, which must then be
// writable), and Q orthogonal (unitary; null: not computed).  ilo and ihi
// (0-based) bound the rows and columns that are reduced.  Codes: n < 1:
// -20003; ilo < 0, ihi >= n or ilo > ihi: -20017; a non-finite element:
// -20068; scratch: -20001; else 0 (LAPACK's info is not looked at).
StatusCode HessenbergDecompose(const double* A, std::int32_t n,
                               std::int32_t ilo, std::int32_t ihi, double* H,
                               double* Q);
StatusCode ComplexHessenbergDecompose(const ComplexValue* A, std::int32_t n,
                                      std::int32_t ilo, std::int32_t ihi,
                                      ComplexValue* H, ComplexValue* Q);

}  // namespace qen
