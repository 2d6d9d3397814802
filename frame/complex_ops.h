// Complex arithmetic: the scalar building blocks that the transforms, the
// matrix code and the root finders use, and their element-by-element forms on
// split arrays (one array of real parts, one of imaginary parts).
//
// A complex argument is two doubles by value, real part first; a scalar
// result goes through two pointers (real part, imaginary part), except for
// ComplexPower, which writes one ComplexValue.  Everything is plain IEEE
// double arithmetic, each operation rounded: no scaling against overflow or
// underflow, and no special treatment of infinities.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// re + i im = (aRe + i aIm) + (bRe + i bIm).  Returns 0.
inline StatusCode ComplexAdd(double aRe, double aIm, double bRe, double bIm,
                             double* re, double* im) {
  *re = aRe + bRe;
  *im = aIm + bIm;
  return kSuccess;
}

// re + i im = a - b.  Returns 0.
inline StatusCode ComplexSubtract(double aRe, double aIm, double bRe,
                                  double bIm, double* re, double* im) {
  *re = aRe - bRe;
  *im = aIm - bIm;
  return kSuccess;
}

// re + i im = a b by the textbook formula.  Returns 0.
inline StatusCode ComplexMultiply(double aRe, double aIm, double bRe,
                                  double bIm, double* re, double* im) {
  const double real = aRe * bRe - aIm * bIm;
  const double imag = aRe * bIm + aIm * bRe;
  *re = real;
  *im = imag;
  return kSuccess;
}

// re + i im = a / b by Smith's method.  A zero divisor is not reported: it
// takes the first branch with r = 0/0, so both parts are NaN.  A NaN part of
// b makes the comparison unordered and selects the second branch.  Returns 0.
inline StatusCode ComplexDivide(double aRe, double aIm, double bRe, double bIm,
                                double* re, double* im) {
  double real;
  double imag;
  if (std::fabs(bIm) <= std::fabs(bRe)) {
    const double r = bIm / bRe;
    const double d = bRe + bIm * r;
    real = (aRe + aIm * r) / d;
    imag = (aIm - aRe * r) / d;
  } else {
    const double r = bRe / bIm;
    const double d = bIm + bRe * r;
    real = (aRe * r + aIm) / d;
    imag = (aIm * r - aRe) / d;
  }
  *re = real;
  *im = imag;
  return kSuccess;
}

// |re + i im| without overflow or underflow in between: 0 when both parts
// are 0, else m sqrt(1 + (s/m)^2) with m the larger and s the smaller of
// |re| and |im|.  A NaN part gives NaN.
inline double ComplexModulus(double re, double im) {
  const double a = std::fabs(re);
  const double b = std::fabs(im);
  if (a == 0.0 && b == 0.0) return 0.0;
  if (std::isnan(a) || std::isnan(b)) return a + b;
  const double m = a >= b ? a : b;
  const double s = a >= b ? b : a;
  if (std::isinf(m)) return m;
  const double t = s / m;
  return m * std::sqrt(1.0 + t * t);
}

// e^(x + i y) = e^x cos y + i e^x sin y.  Returns 0.
StatusCode ComplexExp(double x, double y, double* re, double* im);

// Natural logarithm: re = ln(x^2 + y^2) / 2, im = atan2(y, x).  -20060 and
// nothing written when x and y are both zero (either sign); NaN parts give
// NaN results with status 0.
StatusCode ComplexLog(double x, double y, double* re, double* im);

// Base-10 logarithm, with the same zero test as ComplexLog.
StatusCode ComplexLog10(double x, double y, double* re, double* im);

// (x + i y) to the real power p through magnitude and angle.  At zero: p = 0
// gives -20060 and writes nothing; every other p (negative and NaN too)
// gives +0 + 0i and status 0.
StatusCode ComplexPower(double x, double y, double p, ComplexValue* out);

// 1 / (x + i y) = (x - i y) / (x^2 + y^2).  -20060 and nothing written when x
// and y both compare equal to zero.
StatusCode ComplexReciprocal(double x, double y, double* re, double* im);

// Principal square root through magnitude and half angle; the branch cut is
// the negative real axis, where the sign of a zero imaginary part picks the
// side.  Zero gives +0 + 0i.  Returns 0.
StatusCode ComplexSqrt(double x, double y, double* re, double* im);

// Element-by-element forms on split arrays of n values: z[i] = x[i] op y[i].
// -20003 for n < 1 with nothing written, else 0.  The outputs may be the
// inputs (all four inputs of an index are read before its outputs are
// written); other overlaps are not supported.  Division by a zero element is
// not reported: that element becomes NaN.
StatusCode ComplexAddArrays(const double* xRe, const double* xIm,
                            const double* yRe, const double* yIm,
                            std::int32_t n, double* zRe, double* zIm);
StatusCode ComplexSubtractArrays(const double* xRe, const double* xIm,
                                 const double* yRe, const double* yIm,
                                 std::int32_t n, double* zRe, double* zIm);
StatusCode ComplexMultiplyArrays(const double* xRe, const double* xIm,
                                 const double* yRe, const double* yIm,
                                 std::int32_t n, double* zRe, double* zIm);
StatusCode ComplexDivideArrays(const double* xRe, const double* xIm,
                               const double* yRe, const double* yIm,
                               std::int32_t n, double* zRe, double* zIm);

// z[i] = a x[i] + b on split arrays of n values (the product rounded before
// the sum).  A null zRe writes over xRe and a null zIm over xIm.  -20003 for
// n < 1, else 0.
StatusCode ComplexLinearEval(double* xRe, double* xIm, std::int32_t n,
                             double aRe, double aIm, double bRe, double bIm,
                             double* zRe, double* zIm);

}  // namespace qen
