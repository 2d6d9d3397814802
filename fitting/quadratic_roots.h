// Roots of quadratics by the cancellation-free formulas, real and complex.
//
// Before the discriminant the three coefficients are multiplied by the one
// power of two that brings the largest magnitude among them (real and
// imaginary parts alike) into [1, 2).  That scaling is exact, so results
// equal those of the unscaled formulas wherever those did not overflow or
// underflow, and b^2 - 4ac stays representable for every finite input.
#pragma once
#include "quenmath.h"

namespace qen {

// Roots of a0 + a1 x + a2 x^2 (a2 != 0).  D = a1^2 - 4 a0 a2; for D >= 0,
// q = -a1 - sqrt(D) when a1 > 0, else sqrt(D) - a1, and the roots are
// q / (2 a2) and 2 a0 / q (imaginary parts 0); otherwise (D < 0 or NaN)
// re +- i im with re = -a1 / (2 a2), im = sqrt(-D) / (2 a2), + first.
void RealQuadraticRoots(double a0, double a1, double a2, ComplexValue* first,
                        ComplexValue* second);

// Roots of a z^2 + b z + c (a != 0): s = sqrt(b^2 - 4ac) (principal root),
// q = b + s when |b + s| >= |b - s|, else b - s; the roots are -q / (2a)
// and then -2c / q.
void ComplexQuadraticRoots(ComplexValue c, ComplexValue b, ComplexValue a,
                           ComplexValue* first, ComplexValue* second);

}  // namespace qen
