// The distinct roots of a polynomial and their multiplicities, found through
// approximate greatest common divisors u = gcd(q, q') of a polynomial and
// its derivative: the roots of the cofactor v = q / u are the distinct roots
// of q, and repeating the step on u counts how often each one occurs.
//
// Polynomials are coefficient vectors in descending powers (index 0 is the
// leading coefficient).  The algorithms are templates on the scalar type,
// instantiated for double and ComplexValue; the two twins differ only in
// arithmetic, in the linear algebra they call and in the ratio of singular
// values that marks a GCD degree (RootScalar<T>::kSingularRatio).
#pragma once
#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Iterations of the Gauss-Newton refinement of a GCD triple, at most.
inline constexpr std::int32_t kGcdRefineIterations = 200;

// Distinct roots and multiplicities of the monic polynomial p of degree
// len - 1 >= 1 (len coefficients).  roots and multiplicity need room for
// len - 1 entries; *count receives the number of distinct roots.  tol is
// the starting residual tolerance of the GCD triples.  Codes: len < 2:
// -20003; scratch: -20001; the statuses of the SVD, QR, transposes,
// products, convolutions, companion matrix and eigenvalue routines passed
// on at once.
template <typename T>
StatusCode MultiplicityStructureOf(const T* p, std::int32_t len, double tol,
                                   ComplexValue* roots,
                                   std::int32_t* multiplicity,
                                   std::int32_t* count);

inline StatusCode MultiplicityStructure(const double* p, std::int32_t len,
                                        double tol, ComplexValue* roots,
                                        std::int32_t* multiplicity,
                                        std::int32_t* count) {
  return MultiplicityStructureOf(p, len, tol, roots, multiplicity, count);
}
inline StatusCode ComplexMultiplicityStructure(const ComplexValue* p,
                                               std::int32_t len, double tol,
                                               ComplexValue* roots,
                                               std::int32_t* multiplicity,
                                               std::int32_t* count) {
  return MultiplicityStructureOf(p, len, tol, roots, multiplicity, count);
}

// The len - 1 roots of p (len >= 2 coefficients) as the eigenvalues of its
// companion matrix.  Codes: scratch -20001, then those of the companion
// matrix and of the eigenvalue routine.
template <typename T>
StatusCode PolynomialRootsByEigenvaluesOf(const T* p, std::int32_t len,
                                          ComplexValue* roots);

// Divides p[1 .. len-1] by p[0] and sets p[0] = 1, unless p[0] is 0 or
// exactly 1.
template <typename T>
void MakeMonicOf(T* p, std::int64_t len);

// Solve A x ~ b (A rows x cols with rows >= cols >= 1, overwritten) in the
// weighted least-squares sense by a Householder QR and one step of
// iterative refinement.  weights (rows) may be null: the default weights of
// b (1 for |b_i| <= 1, else 1 / |b_i|).  Codes: scratch -20001, then those
// of the QR, transpose and product routines.
template <typename T>
StatusCode WeightedLeastSquaresQrOf(T* A, std::int64_t rows, std::int64_t cols,
                                    const T* b, const double* weights, T* x);

// Gauss-Newton refinement of u v = p, u w = p' (all made monic first), with
// the leading coefficients held at 1; an iterate is accepted only when its
// weighted residual is below the last one (a NaN residual is never
// accepted), at most kGcdRefineIterations times.  *residual receives the
// weighted residual max_i weight_i |F_i| of the triple left in u, v, w.
template <typename T>
StatusCode RefineGcdTripleOf(T* p, std::int64_t lenP, T* pd, std::int64_t lenPd,
                             T* u, std::int64_t lenU, T* v, std::int64_t lenV,
                             T* w, std::int64_t lenW, double* residual);

}  // namespace qen
