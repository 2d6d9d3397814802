// Exports of the special matrices, the QR decompositions, the eigenproblems,
// balancing and Hessenberg form, and the inverses, determinants,
// factorizations and condition numbers.
#include "linalg/special_matrices.h"
#include "quenmath.h"

extern "C" QEN_API StatusCode QenFunc208(int32_t matrixType, int32_t n,
                                         const double* x, int32_t xLen,
                                         const double* y, int32_t yLen,
                                         double* M) {
  return qen::SpecialMatrix(matrixType, n, x, xLen, y, yLen, M);
}

extern "C" QEN_API StatusCode QenFunc227(int32_t matrixType, int32_t n,
                                         const ComplexValue* x, int32_t xLen,
                                         const ComplexValue* y, int32_t yLen,
                                         ComplexValue* M) {
  return qen::ComplexSpecialMatrix(matrixType, n, x, xLen, y, yLen, M);
}
