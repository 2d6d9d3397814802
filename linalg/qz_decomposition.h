// The generalized eigenproblem A x = lambda B x of square real and complex
// pairs and the generalized Schur (QZ) decomposition A = Q S Z^T,
// B = Q T Z^T (Z^H and unitary Q for complex data), with optional ordering
// of the generalized eigenvalues by real part or modulus.  B is first made
// triangular by the library's Householder QR, then LAPACK reduces the pair
// to Hessenberg-triangular form (dgghrd), iterates (dhgeqz), exchanges
// blocks (dtgexc) and computes eigenvectors (dtgevc); the complex twins use
// the z routines.
//
// Eigenvalue j is the pair (alpha[j], beta[j]), lambda = alpha / beta: beta
// = 0 is an infinite eigenvalue, alpha = beta = 0 an undetermined one.  Real
// data: alpha complex, beta real and non-negative, a conjugate pair on two
// consecutive positions with the positive imaginary part first.
// Eigenvectors are the columns of row-major n x n matrices, scaled as
// LAPACK scales them (largest component with |re| + |im| = 1).
#pragma once

#include <cstdint>

#include "linalg/lapack_kernels.h"

namespace qen {

// mode 0: eigenvalues and the requested vectors; mode 1: also S, T, Q and
// Z (each when not null) and the ordering by sort (0..4).  The vectors come
// as real n x n matrices in LAPACK's paired-column form (a complex pair in
// columns j, j+1 as real and imaginary part), row-major when rowMajorOut is
// set.  Codes in order: sort outside 0..4: -20061; n < 1: -20003; A, then B
// non-finite: -20068; scratch: -20001; the QR's status; the QZ iteration:
// -20062 (no convergence); an exchange of the ordering that LAPACK declines:
// -20073; any LAPACK argument error and a failure of the eigenvectors:
// -20999.  20005 when sorting was asked for and an undetermined eigenvalue
// prevents it (everything in LAPACK's order).
StatusCode QzDecompose(const double* A, const double* B, std::int32_t n,
                       std::int32_t rowMajorOut, std::int32_t mode, std::int32_t sort,
                       double* S, double* T, double* Q, double* Z, ComplexValue* alpha,
                       double* beta, double* right, double* left);
StatusCode ComplexQzDecompose(const ComplexValue* A, const ComplexValue* B, std::int32_t n,
                              std::int32_t rowMajorOut, std::int32_t mode, std::int32_t sort,
                              ComplexValue* S, ComplexValue* T, ComplexValue* Q,
                              ComplexValue* Z, ComplexValue* alpha, ComplexValue* beta,
                              ComplexValue* right, ComplexValue* left);

// QzDecompose with the vectors turned into complex n x n matrices (right,
// then left; each may be null).  -20003 for n < 1 and -20001 for the real
// vector scratch come first.
StatusCode GeneralizedEigen(const double* A, const double* B, std::int32_t n, std::int32_t mode,
                            std::int32_t sort, double* S, double* T, double* Q, double* Z,
                            ComplexValue* alpha, double* beta, ComplexValue* right,
                            ComplexValue* left);
StatusCode ComplexGeneralizedEigen(const ComplexValue* A, const ComplexValue* B,
                                   std::int32_t n, std::int32_t mode, std::int32_t sort,
                                   ComplexValue* S, ComplexValue* T, ComplexValue* Q,
                                   ComplexValue* Z, ComplexValue* alpha, ComplexValue* beta,
                                   ComplexValue* right, ComplexValue* left);

// Eigenvalues (and vectors) only: n < 1: -20003; A, then B non-finite:
// -20068; then GeneralizedEigen with mode 0.
StatusCode GeneralizedEigenvalues(const double* A, const double* B, std::int32_t n,
                                  ComplexValue* alpha, double* beta, ComplexValue* left,
                                  ComplexValue* right);
StatusCode ComplexGeneralizedEigenvalues(const ComplexValue* A, const ComplexValue* B,
                                         std::int32_t n, ComplexValue* alpha,
                                         ComplexValue* beta, ComplexValue* left,
                                         ComplexValue* right);

// True when eigenvalue k1/b1 at the earlier position and k2/b2 at the later
// one must be exchanged for `sort`, compared by cross products (no division
// by beta; an infinite eigenvalue moves to the end of an ascending order and
// to the front of a descending one).  Equal quotients are not exchanged.
bool QzEigenvalueOutOfOrder(std::int32_t sort, double k1, double k2, double b1, double b2);
bool ComplexQzEigenvalueOutOfOrder(std::int32_t sort, ComplexValue alpha1, ComplexValue alpha2,
                                   ComplexValue beta1, ComplexValue beta2, double m1,
                                   double m2);

// Row-major real vectors in paired-column form into complex columns.
void RealToComplexEigenvectors(const ComplexValue* alpha, const double* V, std::int32_t n,
                               ComplexValue* out);

}  // namespace qen
