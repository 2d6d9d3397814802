// Every root of a real or complex polynomial with its multiplicity: the
// multiplicity structure first, so that a k-fold root comes back as k equal
// values instead of a scattered cluster.
#pragma once
#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// The starting residual tolerance used when the caller passes tol <= 0.
inline constexpr double kDefaultRootTolerance = 1e-10;

// Distinct roots of c[0] + c[1] x + ... + c[n-1] x^(n-1) (ascending powers)
// with their multiplicities.  distinct and multiplicity need room for n - 1
// entries, work for n - 1 values; *count receives the number of distinct
// roots.  The zero root (from zero low-order coefficients) comes last.
// Degrees 1 and 2 use the closed forms (two coinciding quadratic roots stay
// two entries of multiplicity 1).
//
// Codes in order: n < 1: -20003; a coefficient infinite, NaN or at the
// double range limit: -20063; no non-zero coefficient: -20111; only the
// constant term non-zero: -20021; then the statuses of the multiplicity
// structure and of the eigenvalue fallback.
StatusCode RealPolynomialRootsWithMultiplicity(const double* c, std::int32_t n,
                                               double tol,
                                               ComplexValue* distinct,
                                               std::int32_t* count,
                                               ComplexValue* work,
                                               std::int32_t* multiplicity);
StatusCode ComplexPolynomialRootsWithMultiplicity(
    const ComplexValue* c, std::int32_t n, double tol, ComplexValue* distinct,
    std::int32_t* count, ComplexValue* work, std::int32_t* multiplicity);

// The export form: all roots, each distinct root written as many times as
// its multiplicity, into roots[0 .. d-1] (d the degree after dropping zero
// leading coefficients).  n < 1: -20003; scratch: -20001; then the codes of
// the routine above (nothing written on an error).
StatusCode RealPolynomialRoots(const double* c, std::int32_t n,
                               ComplexValue* roots);
StatusCode ComplexPolynomialRoots(const ComplexValue* c, std::int32_t n,
                                  ComplexValue* roots);

}  // namespace qen
