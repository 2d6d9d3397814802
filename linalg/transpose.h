// Transposes of row-major matrices: the plain transpose (real and complex)
// that makes the column-major images LAPACK works on, and the conjugate
// transpose.
//
// A null output transposes in place: the result goes through a scratch copy
// and then over A, which must then be writable (it is read afterwards as a
// cols x rows matrix).  The output must not overlap A otherwise.  Checks:
// rows < 1 or cols < 1: -20003 (nothing written); scratch of an in-place
// transpose: -20001 (A untouched).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// out (cols x rows) = A (rows x cols) transposed.
StatusCode TransposeMatrix(const double* A, std::int32_t rows,
                           std::int32_t cols, double* out);

// The same for complex elements, without conjugation.
StatusCode ComplexTransposeMatrix(const ComplexValue* A, std::int32_t rows,
                                  std::int32_t cols, ComplexValue* out);

// out[j][i] = conjugate of A[i][j].
StatusCode ConjugateTransposeMatrix(const ComplexValue* A, std::int32_t rows,
                                    std::int32_t cols, ComplexValue* out);

}  // namespace qen
