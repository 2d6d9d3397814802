// All roots of a polynomial by a damped Newton search with deflation.
#pragma once
#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// The search limit the export passes: failed search rounds allowed before
// one accepted step.
inline constexpr std::int32_t kNewtonSearchLimit = 100;
// Points taken (search and Newton steps together) allowed for one root.
inline constexpr std::int32_t kNewtonPointsPerRoot = 1000;

// Roots of W[0] + W[1] z + ... + W[m-1] z^(m-1), written from roots[0] in the
// order found: roots at zero first, then one root at a time by the search,
// each divided out of a working copy, the last one or two from the linear
// and quadratic formulas.  Zero leading coefficients lower the degree.
// W and roots may be the same array.
//
// Codes in order: m < 1: -20003; scratch: -20001; a part infinite or NaN:
// -20063; fewer than two coefficients after dropping the zero leading ones:
// -20063; more than L failed search rounds in a row, or more than
// kNewtonPointsPerRoot points for one root: -20062, with the roots found
// so far written.
StatusCode NewtonPolynomialRoots(const ComplexValue* W, std::int32_t m,
                                 std::int32_t L, ComplexValue* roots);

}  // namespace qen
