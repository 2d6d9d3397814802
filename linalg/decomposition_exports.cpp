// Exports of the special matrices, the QR decompositions, the eigenproblems,
// balancing and Hessenberg form, and the inverses, determinants,
// factorizations and condition numbers.
#include "linalg/balance_hessenberg.h"
#include "linalg/eigen.h"
#include "linalg/factorizations.h"
#include "linalg/inverse_determinant.h"
#include "linalg/qr_decomposition.h"
#include "linalg/special_matrices.h"
#include "quenmath.h"

// C linkage leaves parameter types out of the exported name, so a caller built for another
// signature would still link and have its arguments misread. Parameter order and integer widths
// are therefore part of the contract.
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

// ---- QR decompositions ----------------------------------------------------

extern "C" QEN_API StatusCode QenFunc192(double* A, int32_t m, int32_t n,
                                         int32_t algorithm, double* Q, double* R) {
  // QrByAlgorithm takes a pointer for a rank; this interface has no parameter for it, so the value
  // is dropped.
  int32_t rank = 0;
  return qen::QrByAlgorithm(A, m, n, algorithm, Q, R, &rank);
}

extern "C" QEN_API StatusCode QenFunc228(ComplexValue* A, int32_t m, int32_t n,
                                         ComplexValue* Q, ComplexValue* R) {
  // The argument after n is fixed at 0 and cannot be chosen here; QenFunc245 is the complex export
  // with pivoting and economy parameters.
  return qen::ComplexQrHouseholder(A, m, n, 0, Q, R);
}

extern "C" QEN_API StatusCode QenFunc243(double* A, int32_t m, int32_t n,
                                         int32_t pivoting, int32_t economy,
                                         int32_t* P, double* Q, double* R) {
  return qen::QrWithPivoting(A, m, n, pivoting, economy, P, Q, R);
}

extern "C" QEN_API StatusCode QenFunc245(ComplexValue* A, int32_t m, int32_t n,
                                         int32_t pivoting, int32_t economy,
                                         int32_t* P, ComplexValue* Q,
                                         ComplexValue* R) {
  return qen::ComplexQrWithPivoting(A, m, n, pivoting, economy, P, Q, R);
}

// ---- Eigenvalues, balancing and Hessenberg form ------------------------------

extern "C" QEN_API StatusCode QenFunc201(const double* A, int32_t n,
                                         int32_t vectors, ComplexValue* values,
                                         ComplexValue* vecs) {
  // For the rows (0, -1) and (1, 0) the values come out as (0, 1) and (0, -1), and the two
  // eigenvectors are conjugates of each other in columns 0 and 1 of vecs.
  return qen::EigenGeneral(A, n, vectors, values, vecs);
}

extern "C" QEN_API StatusCode QenFunc202(double* A, int32_t n, int32_t vectors,
                                         double* values, double* vecs) {
  // With vectors = 1 and a null vecs the eigenvectors replace A, so a caller that still needs the
  // matrix must pass vecs.
  return qen::SymmetricEigen(A, n, vectors, values, vecs);
}

extern "C" QEN_API StatusCode QenFunc211(ComplexValue* A, int32_t n,
                                         int32_t matrixType, int32_t vectors,
                                         ComplexValue* values, ComplexValue* vecs) {
  // For a type other than 0 the elements are tested before the type, so a NaN together with type 5
  // gives -20068, not -20061. Type 1 delivers its real eigenvalues as (lambda, 0).
  return qen::ComplexEigenByType(A, n, matrixType, vectors, values, vecs);
}

extern "C" QEN_API StatusCode QenFunc248(double* A, int32_t n, int32_t job,
                                         int32_t* ilo, int32_t* ihi,
                                         double* scale, double* B) {
  // job is third in the export but first in the call. Both n and job are int32_t, so exchanging
  // them would still compile.
  return qen::BalanceMatrix(job, A, n, ilo, ihi, scale, B);
}

extern "C" QEN_API StatusCode QenFunc249(ComplexValue* A, int32_t n, int32_t job,
                                         int32_t* ilo, int32_t* ihi,
                                         double* scale, ComplexValue* B) {
  return qen::ComplexBalanceMatrix(job, A, n, ilo, ihi, scale, B);
}

extern "C" QEN_API StatusCode QenFunc250(double* V, int32_t n, int32_t side,
                                         int32_t job, int32_t ilo, int32_t ihi,
                                         const double* scale, double* W) {
  // side precedes job in the export and follows it in the call. The vector count is fixed at n, so
  // V and W are n x n. With job 2, n = 2, ilo = 0, ihi = 1 and scale = (2, 1), a right eigenvector
  // (1, 1) becomes (2, 1) and a left one (0.5, 1).
  return qen::BalanceBackTransform(job, side, n, ilo, ihi, scale, n, V, W);
}

extern "C" QEN_API StatusCode QenFunc251(ComplexValue* V, int32_t n,
                                         int32_t side, int32_t job, int32_t ilo,
                                         int32_t ihi, const double* scale,
                                         ComplexValue* W) {
  // ilo, ihi and scale must be those QenFunc249 returned for the same job, since the exchanges and
  // factors to undo are read from them.
  return qen::ComplexBalanceBackTransform(job, side, n, ilo, ihi, scale, n, V, W);
}

extern "C" QEN_API StatusCode QenFunc254(double* A, int32_t n, double* H,
                                         double* Q) {
  // n is tested here because n - 1 is evaluated before the callee can look at n, and for the
  // smallest int32_t it would overflow.
  if (n < 1) return qen::kSamplesNotPositive;
  return qen::HessenbergDecompose(A, n, 0, n - 1, H, Q);
}

extern "C" QEN_API StatusCode QenFunc255(ComplexValue* A, int32_t n,
                                         ComplexValue* H, ComplexValue* Q) {
  if (n < 1) return qen::kSamplesNotPositive;
  // The bounds 0 and n - 1 reduce the whole matrix: for n = 3 the element in row 2, column 0
  // becomes zero. A narrower range found by balancing cannot be passed in.
  return qen::ComplexHessenbergDecompose(A, n, 0, n - 1, H, Q);
}

// ---- Inverses, determinants, factorizations, condition numbers ---------------

extern "C" QEN_API StatusCode QenFunc105(double* A, int32_t n, double* inv) {
  return qen::InvertGeneral(A, n, inv);
}

extern "C" QEN_API StatusCode QenFunc198(double* A, int32_t n, int32_t matrixType,
                                         double* inv) {
  return qen::InvertByType(A, n, matrixType, inv);
}

extern "C" QEN_API StatusCode QenFunc212(ComplexValue* A, int32_t n,
                                         int32_t matrixType, ComplexValue* inv) {
  return qen::ComplexInvertByType(A, n, matrixType, inv);
}

extern "C" QEN_API StatusCode QenFunc55(const double* A, int32_t n, double* det) {
  // Gives the same result as QenFunc204 with matrixType equal to kMatrixGeneral.
  return qen::Determinant(A, n, qen::kMatrixGeneral, det);
}

extern "C" QEN_API StatusCode QenFunc204(const double* A, int32_t n,
                                         int32_t matrixType, double* det) {
  return qen::Determinant(A, n, matrixType, det);
}

extern "C" QEN_API StatusCode QenFunc220(const ComplexValue* A, int32_t n,
                                         int32_t matrixType, ComplexValue* det) {
  return qen::ComplexDeterminant(A, n, matrixType, det);
}

extern "C" QEN_API StatusCode QenFunc118(double* A, int32_t n, int32_t* pivots,
                                         uint32_t* signFlag) {
  return qen::LuFactor(A, n, pivots, signFlag);
}

extern "C" QEN_API StatusCode QenFunc213(ComplexValue* A, int32_t n,
                                         int32_t* pivots, uint32_t* signFlag) {
  return qen::ComplexLuFactor(A, n, pivots, signFlag);
}

extern "C" QEN_API StatusCode QenFunc196(double* A, int32_t n, double* R) {
  return qen::CholeskyUpper(A, n, R);
}

extern "C" QEN_API StatusCode QenFunc210(ComplexValue* A, int32_t n,
                                         ComplexValue* R) {
  return qen::ComplexCholeskyUpper(A, n, R);
}

extern "C" QEN_API StatusCode QenFunc209(const double* A, int32_t n,
                                         uint32_t* isPositiveDefinite) {
  // The answer goes out through the pointer; the return value is a status code, not the answer.
  return qen::IsPositiveDefinite(A, n, isPositiveDefinite);
}

extern "C" QEN_API StatusCode QenFunc226(const ComplexValue* A, int32_t n,
                                         uint32_t* isPositiveDefinite) {
  return qen::ComplexIsPositiveDefinite(A, n, isPositiveDefinite);
}

extern "C" QEN_API StatusCode QenFunc205(const double* A, int32_t m, int32_t n,
                                         int32_t normType, double* cond) {
  return qen::ConditionNumber(A, m, n, normType, cond);
}

extern "C" QEN_API StatusCode QenFunc222(const ComplexValue* A, int32_t m,
                                         int32_t n, int32_t normType,
                                         double* cond) {
  // m and n are separate here, unlike in the inverses and determinants, and the result is a real
  // double for complex input too.
  return qen::ComplexConditionNumber(A, m, n, normType, cond);
}
