// Quadratic formulas with an exact power-of-two prescaling.
#include "fitting/quadratic_roots.h"

#include <cmath>

#include "frame/complex_ops.h"

namespace qen {

namespace {

// The exponent e with 2^-e * largest in [1, 2); 0 when largest is 0 or not
// finite (nothing to scale).
int ScaleExponent(double largest) {
  // The negated comparison also catches NaN. Zero and infinity have no usable exponent, so they
  // must not reach ilogb.
  if (!(largest > 0.0) || !std::isfinite(largest)) return 0;
  // For largest = 10 this is 3, since 10 / 2^3 = 1.25.
  return std::ilogb(largest);
}

ComplexValue Scaled(ComplexValue z, int e) {
  return {std::ldexp(z.re, -e), std::ldexp(z.im, -e)};
}

ComplexValue Multiply(ComplexValue a, ComplexValue b) {
  ComplexValue z;
  ComplexMultiply(a.re, a.im, b.re, b.im, &z.re, &z.im);
  return z;
}

ComplexValue Divide(ComplexValue a, ComplexValue b) {
  ComplexValue z;
  ComplexDivide(a.re, a.im, b.re, b.im, &z.re, &z.im);
  return z;
}

// Uses the parts rather than the modulus, which could overflow for finite parts near the double
// limit.
double LargestPart(ComplexValue z) {
  return std::fmax(std::fabs(z.re), std::fabs(z.im));
}

}  // namespace

void RealQuadraticRoots(double a0, double a1, double a2, ComplexValue* first,
                        ComplexValue* second) {
  // A common factor cancels in both root quotients, so nothing has to be scaled back. For 6 - 5x +
  // x^2, e = 2 and the coefficients become 1.5, -1.25 and 0.25.
  const int e = ScaleExponent(
      std::fmax(std::fabs(a0), std::fmax(std::fabs(a1), std::fabs(a2))));
  a0 = std::ldexp(a0, -e);
  a1 = std::ldexp(a1, -e);
  a2 = std::ldexp(a2, -e);
  const double D = a1 * a1 - 4.0 * a0 * a2;
  if (D >= 0.0) {
    // Both terms of q have the same sign, so no digits cancel. Continuing the example, D = 0.0625
    // and q = 0.25 + 1.25 = 1.5, which gives 1.5 / 0.5 = 3 and 3 / 1.5 = 2.
    const double q = a1 > 0.0 ? -a1 - std::sqrt(D) : std::sqrt(D) - a1;
    *first = {q / (2.0 * a2), 0.0};
    *second = {2.0 * a0 / q, 0.0};
    return;
  }
  // For 5 + 2x + x^2 the scaled D is -1, so re = -0.5 / 0.5 = -1 and im = 1 / 0.5 = 2.
  const double re = -a1 / (2.0 * a2);
  const double im = std::sqrt(-D) / (2.0 * a2);
  *first = {re, im};
  *second = {re, -im};
}

void ComplexQuadraticRoots(ComplexValue c, ComplexValue b, ComplexValue a,
                           ComplexValue* first, ComplexValue* second) {
  const int e = ScaleExponent(
      std::fmax(LargestPart(a), std::fmax(LargestPart(b), LargestPart(c))));
  a = Scaled(a, e);
  b = Scaled(b, e);
  c = Scaled(c, e);
  const ComplexValue bb = Multiply(b, b);
  const ComplexValue ac = Multiply(a, c);
  ComplexValue s;
  ComplexSqrt(bb.re - 4.0 * ac.re, bb.im - 4.0 * ac.im, &s.re, &s.im);
  const ComplexValue plus{b.re + s.re, b.im + s.im};
  const ComplexValue minus{b.re - s.re, b.im - s.im};
  // Complex numbers have no sign to test, so the larger modulus shows which sum avoids
  // cancellation. With scaled a = 0.5, b = 1.5, c = 1, s is 0.5, q is 2, and the roots are -2 and
  // -1.
  const ComplexValue q =
      ComplexModulus(plus.re, plus.im) >= ComplexModulus(minus.re, minus.im)
          ? plus
          : minus;
  const ComplexValue r1 = Divide(q, {2.0 * a.re, 2.0 * a.im});
  const ComplexValue r2 = Divide({2.0 * c.re, 2.0 * c.im}, q);
  *first = {-r1.re, -r1.im};
  *second = {-r2.re, -r2.im};
}

}  // namespace qen
