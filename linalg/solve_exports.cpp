// Exports of the linear-system solvers.
#include "linalg/linear_systems.h"
#include "quenmath.h"

// b is not const in this interface, so a caller cannot conclude from the signature that the
// right-hand side survives the call.
extern "C" QEN_API StatusCode QenFunc11(const double* U, double* b, int32_t n,
                                        double* x) {
  return qen::BackSubstitution(U, b, n, x);
}

extern "C" QEN_API StatusCode QenFunc82(const double* L, double* b, int32_t n,
                                        double* x, const int32_t* pivots) {
  return qen::ForwardSubstitution(L, b, n, x, pivots);
}

extern "C" QEN_API StatusCode QenFunc114(const double* A, double* b, int32_t n,
                                         double* x) {
  // The size moves ahead of b on the way to SolveLu.
  return qen::SolveLu(A, n, b, x);
}

// Single right-hand side: the same solver as QenFunc241 with nrhs fixed at 1. Here b precedes
// matrixType, while QenFunc241 has them the other way round, so callers that bind by position must
// keep the two apart.
extern "C" QEN_API StatusCode QenFunc197(const double* A, int32_t m, int32_t n,
                                         double* b, int32_t matrixType, double* x) {
  return qen::SolveByType(A, m, n, matrixType, b, 1, x);
}

extern "C" QEN_API StatusCode QenFunc241(const double* A, int32_t m, int32_t n,
                                         int32_t matrixType, double* B,
                                         int32_t nrhs, double* X) {
  return qen::SolveByType(A, m, n, matrixType, B, nrhs, X);
}

// Complex counterpart with the same argument order as QenFunc197, again fixing nrhs at 1.
extern "C" QEN_API StatusCode QenFunc218(const ComplexValue* A, int32_t m,
                                         int32_t n, ComplexValue* b,
                                         int32_t matrixType, ComplexValue* x) {
  return qen::ComplexSolveByType(A, m, n, matrixType, b, 1, x);
}

extern "C" QEN_API StatusCode QenFunc242(const ComplexValue* A, int32_t m,
                                         int32_t n, int32_t matrixType,
                                         ComplexValue* B, int32_t nrhs,
                                         ComplexValue* X) {
  return qen::ComplexSolveByType(A, m, n, matrixType, B, nrhs, X);
}
