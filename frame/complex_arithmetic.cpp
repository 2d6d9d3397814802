/*
 * Computes the exponential, logarithms, real powers, reciprocal and square root of a complex
 * number held as two doubles, and runs add, subtract, multiply and divide over split arrays. The
 * logarithms, powers and roots work from the squared magnitude x^2 + y^2 and the atan2 angle, and
 * the functions that have no value at zero test for it before writing anything. The four array
 * operations share one template loop that takes the scalar operation as its parameter. The C
 * exports at the end forward to these functions and return their status; no state is kept, so
 * calls may come in any order.
 */
#include <cmath>
#include <cstdint>

#include "frame/complex_ops.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

// log10(e), as a fixed decimal so that results do not depend on how a
// runtime constant would round.
constexpr double kLog10OfE = 0.434294481903252;

using ScalarOp = StatusCode (*)(double, double, double, double, double*,
                                double*);

// One pass over split arrays.  All four inputs of an index are read before
// its two outputs are written, so outputs equal to inputs work.
template <ScalarOp op>
StatusCode ApplyToArrays(const double* xRe, const double* xIm,
                         const double* yRe, const double* yIm, std::int32_t n,
                         double* zRe, double* zIm) {
  // Returns before any pointer is read, so a zero or negative count leaves the outputs unchanged.
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) {
    double re;
    double im;
    // The status is dropped because the four operations used here return kSuccess for every input;
    // a zero divisor shows up only as NaN in its own element.
    op(xRe[i], xIm[i], yRe[i], yIm[i], &re, &im);
    zRe[i] = re;
    zIm[i] = im;
  }
  return kSuccess;
}

}  // namespace

// The angle y is in radians. Once e^x overflows to infinity (x above about 709.78), y = 0 gives an
// imaginary part of 0 times infinity, which is NaN.
StatusCode ComplexExp(double x, double y, double* re, double* im) {
  const double e = std::exp(x);
  *re = std::cos(y) * e;
  *im = std::sin(y) * e;
  return kSuccess;
}

// Halving the logarithm of the squared magnitude saves a square root: 3 + 4i gives 0.5 ln 25 = ln
// 5, about 1.609, with angle atan2(4, 3), about 0.927.
StatusCode ComplexLog(double x, double y, double* re, double* im) {
  if (x == 0.0 && y == 0.0) return kDivideByZero;
  *re = 0.5 * std::log(x * x + y * y);
  *im = std::atan2(y, x);
  return kSuccess;
}

// The real part uses log10 directly, but the angle comes in radians and needs the factor log10(e).
// For -1 + 0i the result is 0 + 1.364i, since pi times 0.4343 is about 1.364.
StatusCode ComplexLog10(double x, double y, double* re, double* im) {
  if (x == 0.0 && y == 0.0) return kDivideByZero;
  *re = 0.5 * std::log10(x * x + y * y);
  *im = std::atan2(y, x) * kLog10OfE;
  return kSuccess;
}

StatusCode ComplexPower(double x, double y, double p, ComplexValue* out) {
  if (x == 0.0 && y == 0.0) {
    // Zero to the power zero is undefined; zero to any other power,
    // negative ones included, is taken as zero.
    if (p == 0.0) return kDivideByZero;
    out->re = 0.0;
    out->im = 0.0;
    return kSuccess;
  }
  // The exponent is halved because the base is the squared magnitude: (m^2)^(p/2) = m^p. For 3 +
  // 4i and p = 2 this is 25^1 = 25, and the doubled angle 1.8546 turns it into about -7 + 24i.
  const double m = std::pow(x * x + y * y, p * 0.5);
  const double phi = std::atan2(y, x) * p;
  out->re = m * std::cos(phi);
  out->im = m * std::sin(phi);
  return kSuccess;
}

StatusCode ComplexReciprocal(double x, double y, double* re, double* im) {
  if (x == 0.0 && y == 0.0) return kDivideByZero;
  // For 3 + 4i, d is 25 and the result 0.12 - 0.16i. The sign is changed after the division, so y
  // = +0 gives an imaginary part of -0.
  const double d = x * x + y * y;
  *re = x / d;
  *im = -(y / d);
  return kSuccess;
}

StatusCode ComplexSqrt(double x, double y, double* re, double* im) {
  // Handled first so that both parts come out as +0; the general path would give -0 for the
  // imaginary part when y is -0.
  if (x == 0.0 && y == 0.0) {
    *re = 0.0;
    *im = 0.0;
    return kSuccess;
  }
  // The inner root gives the magnitude and the outer one its square root. The halved angle lies in
  // [-pi/2, pi/2], so the real part is not negative. For -4 + 0i, m is 2 and h is pi/2: the
  // imaginary part is 2 and the real part about 1.2e-16 rather than an exact zero.
  const double m = std::sqrt(std::sqrt(x * x + y * y));
  const double h = std::atan2(y, x) * 0.5;
  *re = m * std::cos(h);
  *im = m * std::sin(h);
  return kSuccess;
}

StatusCode ComplexAddArrays(const double* xRe, const double* xIm,
                            const double* yRe, const double* yIm,
                            std::int32_t n, double* zRe, double* zIm) {
  return ApplyToArrays<ComplexAdd>(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

StatusCode ComplexSubtractArrays(const double* xRe, const double* xIm,
                                 const double* yRe, const double* yIm,
                                 std::int32_t n, double* zRe, double* zIm) {
  return ApplyToArrays<ComplexSubtract>(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

StatusCode ComplexMultiplyArrays(const double* xRe, const double* xIm,
                                 const double* yRe, const double* yIm,
                                 std::int32_t n, double* zRe, double* zIm) {
  return ApplyToArrays<ComplexMultiply>(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

StatusCode ComplexDivideArrays(const double* xRe, const double* xIm,
                               const double* yRe, const double* yIm,
                               std::int32_t n, double* zRe, double* zIm) {
  return ApplyToArrays<ComplexDivide>(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

StatusCode ComplexLinearEval(double* xRe, double* xIm, std::int32_t n,
                             double aRe, double aIm, double bRe, double bIm,
                             double* zRe, double* zIm) {
  if (n < 1) return kSamplesNotPositive;
  // Each output falls back separately, so one part can be written in place and the other to a new
  // array.
  if (zRe == nullptr) zRe = xRe;
  if (zIm == nullptr) zIm = xIm;
  for (std::int32_t i = 0; i < n; ++i) {
    double re;
    double im;
    ComplexMultiply(xRe[i], xIm[i], aRe, aIm, &re, &im);
    // The sum may overwrite its own operands because ComplexAdd takes them by value. With x = 1 +
    // 2i, a = i and b = 3, the product -2 + i becomes 1 + i.
    ComplexAdd(re, im, bRe, bIm, &re, &im);
    zRe[i] = re;
    zIm[i] = im;
  }
  return kSuccess;
}

}  // namespace qen

extern "C" {

QEN_API StatusCode QenFunc38(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm) {
  return qen::ComplexAdd(xRe, xIm, yRe, yIm, zRe, zIm);
}

QEN_API StatusCode QenFunc39(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm) {
  return qen::ComplexAddArrays(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

QEN_API StatusCode QenFunc40(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm) {
  return qen::ComplexDivide(xRe, xIm, yRe, yIm, zRe, zIm);
}

QEN_API StatusCode QenFunc41(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm) {
  return qen::ComplexDivideArrays(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

QEN_API StatusCode QenFunc42(double x, double y, double* re, double* im) {
  return qen::ComplexExp(x, y, re, im);
}

// The x arrays are not const here, unlike in the other array exports, because null outputs make
// the routine write into them.
QEN_API StatusCode QenFunc43(double* xRe, double* xIm, int32_t n, double aRe,
                             double aIm, double bRe, double bIm, double* zRe,
                             double* zIm) {
  return qen::ComplexLinearEval(xRe, xIm, n, aRe, aIm, bRe, bIm, zRe, zIm);
}

QEN_API StatusCode QenFunc44(double x, double y, double* re, double* im) {
  return qen::ComplexLog(x, y, re, im);
}

QEN_API StatusCode QenFunc45(double x, double y, double* re, double* im) {
  return qen::ComplexLog10(x, y, re, im);
}

QEN_API StatusCode QenFunc46(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm) {
  return qen::ComplexMultiply(xRe, xIm, yRe, yIm, zRe, zIm);
}

QEN_API StatusCode QenFunc47(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm) {
  return qen::ComplexMultiplyArrays(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

QEN_API StatusCode QenFunc48(double x, double y, double p, double* re,
                             double* im) {
  // ComplexPower fills one struct while callers pass two pointers, so the result goes through this
  // local.
  ComplexValue result;
  const StatusCode status = qen::ComplexPower(x, y, p, &result);
  // On an error the routine wrote nothing, so neither does the export.
  if (status != qen::kSuccess) return status;
  *re = result.re;
  *im = result.im;
  return status;
}

// A zero argument comes back as kDivideByZero with *re and *im unchanged.
QEN_API StatusCode QenFunc49(double x, double y, double* re, double* im) {
  return qen::ComplexReciprocal(x, y, re, im);
}

QEN_API StatusCode QenFunc50(double x, double y, double* re, double* im) {
  return qen::ComplexSqrt(x, y, re, im);
}

QEN_API StatusCode QenFunc51(double xRe, double xIm, double yRe, double yIm,
                             double* zRe, double* zIm) {
  return qen::ComplexSubtract(xRe, xIm, yRe, yIm, zRe, zIm);
}

QEN_API StatusCode QenFunc52(const double* xRe, const double* xIm,
                             const double* yRe, const double* yIm, int32_t n,
                             double* zRe, double* zIm) {
  return qen::ComplexSubtractArrays(xRe, xIm, yRe, yIm, n, zRe, zIm);
}

}  // extern "C"
