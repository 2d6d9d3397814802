/*
 * Computes erf, erfc, Dawson's integral and the Fresnel integrals by splitting the argument range
 * on |x| and evaluating a rational approximation from the coefficient tables in each part. NaN and
 * infinite arguments are settled before a polynomial is reached. erf and erfc call each other on
 * opposite sides of |x| = 1, so their thresholds must be changed together. Dawson and Fresnel work
 * on |x| and restore the sign at the end, both being odd functions.
 */
#include "stats/error_functions.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/special_tables_error_integrals.h"

namespace qen {
namespace {

using special::kLogMaxDouble;
using special::kNaN;
using special::kPi;
constexpr double kHalfPi = 1.5707963267948966;

}  // namespace

double ErrorFunction(double x) {
  if (IsNaN(x)) return kNaN;
  if (InfinitySign(x) != 0) return InfinitySign(x);
  // No endless recursion: erfc calls back only for |x| < 1, and this branch needs |x| > 1. At
  // exactly 1 each function uses its own approximation.
  if (std::fabs(x) > 1.0) return 1.0 - ComplementaryErrorFunction(x);
  double z = x * x;
  return x * PolyEvalDescending(z, special_tables::kErfT, 4) /
         PolyEvalMonic(z, special_tables::kErfU, 5);
}

double ComplementaryErrorFunction(double x) {
  if (IsNaN(x)) return kNaN;
  if (InfinitySign(x) > 0) return 0.0;
  if (InfinitySign(x) < 0) return 2.0;
  double a = std::fabs(x);
  // erf stays below about 0.843 here, so the subtraction from 1 loses little accuracy.
  if (a < 1.0) return 1.0 - ErrorFunction(x);
  double z = -x * x;
  // exp(-x^2) underflows: the tail is 0 (or 2 on the negative side).
  if (z < -kLogMaxDouble) return x > 0.0 ? 0.0 : 2.0;
  // From here z holds exp(-x^2), no longer the exponent.
  z = std::exp(z);
  double y;
  // These polynomials take a itself, not its square as in ErrorFunction.
  if (a < 8.0) {
    y = z * PolyEvalDescending(a, special_tables::kErfcP, 8) /
        PolyEvalMonic(a, special_tables::kErfcQ, 8);
  } else {
    y = z * PolyEvalDescending(a, special_tables::kErfcR, 5) /
        PolyEvalMonic(a, special_tables::kErfcS, 6);
  }
  // The approximation gave erfc(|x|); erfc(-a) = 2 - erfc(a) maps it back.
  return x < 0.0 ? 2.0 - y : y;
}

double DawsonIntegral(double x) {
  if (IsNaN(x) || InfinitySign(x) != 0) return kNaN;
  if (x == 0.0) return 0.0;
  double sign = x < 0.0 ? -1.0 : 1.0;
  double a = std::fabs(x);
  if (a < 3.25) {
    double z = a * a;
    return sign * a * PolyEvalDescending(z, special_tables::kDawsonAN, 9) /
           PolyEvalDescending(z, special_tables::kDawsonAD, 10);
  }
  // The larger ranges expand in 1/x^2 around the leading term 1/(2x).
  double w = 1.0 / (a * a);
  if (a < 6.25) {
    double y = 1.0 / a + w * PolyEvalDescending(w, special_tables::kDawsonBN, 10) /
                             (PolyEvalMonic(w, special_tables::kDawsonBD, 10) * a);
    return sign * 0.5 * y;
  }
  // The next term is smaller by a factor 1/(2 a^2), at most 5e-19 here, which is below double
  // precision.
  if (a > 1.0e9) return (sign * 0.5) / a;
  double y = 1.0 / a + w * PolyEvalDescending(w, special_tables::kDawsonCN, 4) /
                           (PolyEvalMonic(w, special_tables::kDawsonCD, 5) * a);
  return sign * 0.5 * y;
}

void FresnelIntegrals(double x, double* s, double* c) {
  double fs;
  double fc;
  if (IsNaN(x)) {
    fs = fc = kNaN;
  } else if (InfinitySign(x) != 0) {
    // The limits of both integrals.
    fs = fc = 0.5 * InfinitySign(x);
  } else {
    double a = std::fabs(x);
    double a2 = a * a;
    // Equivalent to a < about 1.6; the power series variable is x^4.
    if (a2 < 2.5625) {
      double t = a2 * a2;
      // The 0.0 for a null target is only a placeholder and is not stored at the end.
      fs = s != nullptr ? a * a2 * PolyEvalDescending(t, special_tables::kFresnelSN, 5) /
                              PolyEvalMonic(t, special_tables::kFresnelSD, 6)
                        : 0.0;
      fc = c != nullptr ? a * PolyEvalDescending(t, special_tables::kFresnelCN, 5) /
                              PolyEvalDescending(t, special_tables::kFresnelCD, 6)
                        : 0.0;
    } else if (a > 36974.0) {
      fs = fc = 0.5;
    } else {
      // Auxiliary functions f and g of the asymptotic form.
      double t = kPi * a2;
      double u = 1.0 / (t * t);
      double f = 1.0 - u * PolyEvalDescending(u, special_tables::kFresnelFN, 9) /
                           PolyEvalMonic(u, special_tables::kFresnelFD, 10);
      double g = (1.0 / t) * PolyEvalDescending(u, special_tables::kFresnelGN, 10) /
                 PolyEvalMonic(u, special_tables::kFresnelGD, 11);
      double phase = kHalfPi * a2;
      double sine = std::sin(phase);
      double cosine = std::cos(phase);
      double pa = kPi * a;
      // f and g vary slowly and the sine and cosine carry the oscillation; both integrals close in
      // on 0.5 as 1/(pi a) shrinks.
      fc = 0.5 + (f * sine - g * cosine) / pa;
      fs = 0.5 - (f * cosine + g * sine) / pa;
    }
    if (x < 0.0) {
      fs = -fs;
      fc = -fc;
    }
  }
  if (s != nullptr) *s = fs;
  if (c != nullptr) *c = fc;
}

}  // namespace qen
