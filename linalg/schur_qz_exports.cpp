// Exports of the Schur decompositions and of the generalized eigenproblem
// and QZ decomposition.
#include "frame/complex_ops.h"
#include "frame/memory.h"
#include "linalg/qz_decomposition.h"
#include "linalg/schur.h"
#include "quenmath.h"

using qen::StatusCode;

extern "C" {

// The two nulls are select and sdim: LAPACK's own selection stays off, and sort alone decides the
// order of the eigenvalues.
StatusCode QenFunc258(const double* A, int32_t n, int32_t sort, double* Z, double* T,
                      ComplexValue* eigenvalues) {
  return qen::SchurDecompose(A, n, sort, nullptr, nullptr, Z, T, eigenvalues);
}

StatusCode QenFunc259(const ComplexValue* A, int32_t n, int32_t sort, ComplexValue* Z,
                      ComplexValue* T, ComplexValue* eigenvalues) {
  return qen::ComplexSchurDecompose(A, n, sort, nullptr, nullptr, Z, T, eigenvalues);
}

// alpha goes into lambda and is divided there by beta once the status is not
// negative (beta = 0 gives a non-finite pair).
StatusCode QenFunc252(const double* A, const double* B, int32_t n, ComplexValue* lambda,
                      ComplexValue* left, ComplexValue* right) {
  // Tested before the allocation, so a bad size is reported as such and not as a memory failure.
  if (n < 1) return qen::kSamplesNotPositive;
  double* beta = nullptr;
  if (qen::AllocateArray(&beta, n) != qen::kSuccess) return qen::kNoMemory;
  const StatusCode status = qen::GeneralizedEigenvalues(A, B, n, lambda, beta, left, right);
  if (status >= qen::kSuccess) {
    // Both quotients are formed before the assignment, so the real part is not overwritten too
    // early. alpha = 2 + 4i with beta = 2 gives 1 + 2i; alpha = 3 with beta = 0 gives an infinite
    // real part and a NaN imaginary part.
    for (int32_t j = 0; j < n; ++j) lambda[j] = {lambda[j].re / beta[j], lambda[j].im / beta[j]};
  }
  // beta is a raw block, so it is released here on success and on failure alike; an early return
  // added above would leak it.
  qen::FreeBlock(beta);
  return status;
}

// beta is complex in this variant, so dividing the components separately would be wrong and
// ComplexDivide forms the quotient, with lambda[j] as both numerator and destination.
StatusCode QenFunc253(const ComplexValue* A, const ComplexValue* B, int32_t n,
                      ComplexValue* lambda, ComplexValue* left, ComplexValue* right) {
  if (n < 1) return qen::kSamplesNotPositive;
  ComplexValue* beta = nullptr;
  if (qen::AllocateArray(&beta, n) != qen::kSuccess) return qen::kNoMemory;
  const StatusCode status =
      qen::ComplexGeneralizedEigenvalues(A, B, n, lambda, beta, left, right);
  if (status >= qen::kSuccess) {
    for (int32_t j = 0; j < n; ++j) {
      qen::ComplexDivide(lambda[j].re, lambda[j].im, beta[j].re, beta[j].im, &lambda[j].re,
                         &lambda[j].im);
    }
  }
  qen::FreeBlock(beta);
  return status;
}

StatusCode QenFunc256(const double* A, const double* B, int32_t n, int32_t sort, double* S,
                      double* T, double* Q, double* Z, ComplexValue* alpha, double* beta,
                      ComplexValue* left, ComplexValue* right) {
  // The literal 1 is the mode that also yields S, T, Q and Z. The vectors change places: this
  // interface takes left before right, GeneralizedEigen right before left.
  return qen::GeneralizedEigen(A, B, n, 1, sort, S, T, Q, Z, alpha, beta, right, left);
}

StatusCode QenFunc257(const ComplexValue* A, const ComplexValue* B, int32_t n, int32_t sort,
                      ComplexValue* S, ComplexValue* T, ComplexValue* Q, ComplexValue* Z,
                      ComplexValue* alpha, ComplexValue* beta, ComplexValue* left,
                      ComplexValue* right) {
  // As in the real export, mode 1 and right before left; both vector arrays have the same type, so
  // the compiler would not notice a mix-up.
  return qen::ComplexGeneralizedEigen(A, B, n, 1, sort, S, T, Q, Z, alpha, beta, right, left);
}

}  // extern "C"
