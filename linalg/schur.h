// Schur decomposition A = Z T Z^T of a real square matrix (T quasi-upper
// triangular, 2 x 2 blocks for complex conjugate pairs) and A = Z T Z^H of a
// complex one (T upper triangular), by LAPACK's dgees and zgees, with the
// eigenvalues optionally reordered along T's diagonal by real part or
// modulus (dtrexc, ztrexc; Z follows).
#pragma once

#include <cstdint>

#include "linalg/lapack_kernels.h"

namespace qen {

// sort: 0 LAPACK's order, 1/2 real part ascending/descending, 3/4 modulus
// ascending/descending.  select, when not null, is LAPACK's selection of
// eigenvalues to put first (SORT = "S"), and *sdim (when sdim is not null)
// receives its count.  Z (n x n) may be null.  eigenvalues: n values in the
// order of T's diagonal blocks, the positive imaginary part of a pair first.
// Codes in order: sort outside 0..4: -20061; n < 1: -20003; non-finite A:
// -20068; scratch: -20001; LAPACK: -20999 (argument error), -20062 (no
// convergence), -20073 / -20074 (the selection failed); a block swap that
// LAPACK declines during the ordering: -20073.  Nothing is written on an
// error.
StatusCode SchurDecompose(const double* A, std::int32_t n, std::int32_t sort,
                          LAPACK_D_SELECT2 select, std::int32_t* sdim, double* Z, double* T,
                          ComplexValue* eigenvalues);

// The complex twin; on an error after zgees only the eigenvalues may have
// been written.
StatusCode ComplexSchurDecompose(const ComplexValue* A, std::int32_t n, std::int32_t sort,
                                 LAPACK_Z_SELECT1 select, std::int32_t* sdim, ComplexValue* Z,
                                 ComplexValue* T, ComplexValue* eigenvalues);

}  // namespace qen
