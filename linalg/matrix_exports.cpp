// Exports of the basic matrix operations: products, transposes, dot, outer
// and Kronecker products, traces, norms and ranks.
#include "linalg/matrix_norms.h"
#include "linalg/matrix_products.h"
#include "linalg/transpose.h"
#include "quenmath.h"

// Gives the matrix operations C linkage, each export handing its arguments to one qen function and
// returning that function's status unchanged. Nothing is checked, copied or allocated here, so
// argument rules and the state of outputs after a failure are those of the called function. The
// exports come in pairs, one for double and one for ComplexValue. The trace pair takes a single
// order n and passes it as both dimensions.
extern "C" QEN_API StatusCode QenFunc119(const double* A, const double* B,
                                         int32_t m, int32_t k, int32_t n,
                                         double* C) {
  return qen::MatrixMultiply(A, B, m, k, n, C);
}

// The shared dimension k stands between the outer two: a 2 x 3 times a 3 x 4 matrix is passed as
// 2, 3, 4 and fills 8 values of C.
extern "C" QEN_API StatusCode QenFunc214(const ComplexValue* A,
                                         const ComplexValue* B, int32_t m,
                                         int32_t k, int32_t n, ComplexValue* C) {
  return qen::ComplexMatrixMultiply(A, B, m, k, n, C);
}

extern "C" QEN_API StatusCode QenFunc175(const double* A, int32_t n, double* trace) {
  // With n as both dimensions the diagonal stride is n + 1, so n = 3 sums elements 0, 4 and 8.
  return qen::MatrixTrace(A, n, n, trace);
}

// The third argument is ignored whatever its value, but it holds a place in the signature, so
// callers must still pass something before trace.
extern "C" QEN_API StatusCode QenFunc225(const ComplexValue* A, int32_t n,
                                         int32_t /*unused*/, ComplexValue* trace) {
  return qen::ComplexMatrixTrace(A, n, n, trace);
}

extern "C" QEN_API StatusCode QenFunc177(double* A, int32_t m, int32_t n, double* T) {
  return qen::TransposeMatrix(A, m, n, T);
}

extern "C" QEN_API StatusCode QenFunc217(ComplexValue* A, int32_t m, int32_t n,
                                         ComplexValue* T) {
  return qen::ConjugateTransposeMatrix(A, m, n, T);
}

extern "C" QEN_API StatusCode QenFunc191(const double* x, const double* y,
                                         int32_t n, double* dot) {
  return qen::DotProduct(x, y, n, dot);
}

// The x side is conjugated, so swapping x and y conjugates the result.
extern "C" QEN_API StatusCode QenFunc221(const ComplexValue* x,
                                         const ComplexValue* y, int32_t n,
                                         ComplexValue* dot) {
  return qen::ComplexDotProduct(x, y, n, dot);
}

// Each vector is followed by its own length; x sets the rows of P and y the columns.
extern "C" QEN_API StatusCode QenFunc203(const double* x, int32_t n,
                                         const double* y, int32_t m, double* P) {
  return qen::OuterProduct(x, n, y, m, P);
}

// Neither vector is conjugated, unlike in QenFunc221; a caller who wants x y^H must conjugate y
// first.
extern "C" QEN_API StatusCode QenFunc224(const ComplexValue* x, int32_t n,
                                         const ComplexValue* y, int32_t m,
                                         ComplexValue* P) {
  return qen::ComplexOuterProduct(x, n, y, m, P);
}

// For the rows (1, -2) and (3, 4), normType 1 gives 6, normType 3 gives 7 and normType 2 gives
// sqrt(30).
extern "C" QEN_API StatusCode QenFunc206(const double* A, int32_t m, int32_t n,
                                         int32_t normType, double* norm) {
  return qen::MatrixNorm(A, m, n, normType, norm);
}

extern "C" QEN_API StatusCode QenFunc223(const ComplexValue* A, int32_t m,
                                         int32_t n, int32_t normType, double* norm) {
  return qen::ComplexMatrixNorm(A, m, n, normType, norm);
}

// A tol of 0 counts even singular values that are only rounding noise; a negative tol scales the
// threshold to the matrix.
extern "C" QEN_API StatusCode QenFunc207(const double* A, int32_t m, int32_t n,
                                         double tol, int32_t* rank) {
  return qen::MatrixRank(A, m, n, tol, rank);
}

extern "C" QEN_API StatusCode QenFunc215(const ComplexValue* A, int32_t m,
                                         int32_t n, double tol, int32_t* rank) {
  return qen::ComplexMatrixRank(A, m, n, tol, rank);
}

// K must have room for rowsA * rowsB * colsA * colsB values: a 2 x 2 with a 3 x 3 matrix fills 36.
extern "C" QEN_API StatusCode QenFunc358(const double* A, const double* B,
                                         int32_t rowsA, int32_t colsA,
                                         int32_t rowsB, int32_t colsB, double* K) {
  return qen::KroneckerProduct(A, B, rowsA, colsA, rowsB, colsB, K);
}

extern "C" QEN_API StatusCode QenFunc359(const ComplexValue* A,
                                         const ComplexValue* B, int32_t rowsA,
                                         int32_t colsA, int32_t rowsB,
                                         int32_t colsB, ComplexValue* K) {
  return qen::ComplexKroneckerProduct(A, B, rowsA, colsA, rowsB, colsB, K);
}
