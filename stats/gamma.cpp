/*
 * Computes gamma, ln gamma, digamma and factorials by using a recurrence to move the argument to
 * where a rational fit or an asymptotic series applies. GammaFunction passes large |x| to
 * StirlingGamma, while Factorial and LogFactorial fall back on GammaFunction and LogGamma at n +
 * 1. Nothing is stored between calls, and error values leave through ReportMathError.
 */
#include "stats/gamma.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/special_tables_gamma.h"

namespace qen {

namespace tables = special_tables;
using special::kEulerGamma;
using special::kInfinity;
using special::kLogMaxDouble;
using special::kLogSqrtTwoPi;
using special::kNaN;
using special::kPi;
using special::kSqrtTwoPi;

double StirlingGamma(double x) {
  if (std::isnan(x)) return x;
  if (x == kInfinity) return kInfinity;
  if (x == -kInfinity) return kNaN;
  if (x >= kLogMaxDouble || x == 0.0) return ReportMathError(kMathOverflow, kInfinity);
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  double w = 1.0 / x;
  w = 1.0 + w * PolyEvalDescending(w, tables::kStirlingSeries, 4);
  if (!std::isfinite(w)) return ReportMathError(kMathOverflow, kInfinity);
  double y = std::exp(x);
  if (x <= 143.01608) {
    y = std::pow(x, x - 0.5) / y;
  } else {
    // Half the power at a time, so that it does not overflow before the
    // division by exp(x).
    const double v = std::pow(x, 0.5 * x - 0.25);
    // v / y comes first because v * v would overflow: at x = 150, v is about 4.6e162 and exp(x)
    // about 1.4e65.
    y = v * (v / y);
  }
  return kSqrtTwoPi * y * w;
}

double GammaFunction(double x) {
  if (std::isnan(x)) return x;
  if (x == kInfinity) return kInfinity;
  if (x == -kInfinity) return kNaN;
  const double q = std::fabs(x);
  if (q > 33.0) {
    if (x > 0.0) return StirlingGamma(x);
    // Reflection: gamma(x) = -pi / (q sin(pi q) gamma(q)) with q = -x.
    const double p = std::floor(q);
    if (p == q) return ReportMathError(kMathDomain, kNaN);
    // Gamma alternates in sign between negative integers: x = -33.5 gives p = 33, odd, hence a
    // positive value.
    const double sign = std::fmod(p, 2.0) != 0.0 ? 1.0 : -1.0;
    double z = q - p;
    // Measures from the nearer integer to keep the sine's argument small: q = 40.75 gives z =
    // -0.25, whose sign fabs drops below.
    if (z > 0.5) z = q - (p + 1.0);
    z = q * std::sin(kPi * z);
    return sign * kPi / (std::fabs(z) * StirlingGamma(q));
  }
  double z = 1.0;
  // Uses gamma(x) = (x - 1) gamma(x - 1): 4.5 steps down to 2.5 with z = 3.5 * 2.5 = 8.75.
  while (x >= 3.0) {
    x -= 1.0;
    z *= x;
  }
  while (x < 2.0) {
    // Negative integers climb in steps of 1 to exactly 0 and are caught here. This close to 0,
    // 1/gamma(x) is x + kEulerGamma x^2 to working accuracy.
    if (std::fabs(x) < 1e-9) {
      if (x == 0.0) return ReportMathError(kMathDomain, kNaN);
      return z / ((1.0 + kEulerGamma * x) * x);
    }
    z /= x;
    x += 1.0;
  }
  // Whole arguments end here without the fit: x = 5 yields z = 4 * 3 * 2 = 24.
  if (x == 2.0) return z;
  const double t = x - 2.0;
  return z * PolyEvalDescending(t, tables::kGammaP, 6) /
         PolyEvalDescending(t, tables::kGammaQ, 7);
}

double LogGamma(double x) {
  if (std::isnan(x)) return x;
  if (x == kInfinity) return kInfinity;
  if (x == -kInfinity) return kNaN;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x >= 33.0) {
    double q = (x - 0.5) * std::log(x) - x + kLogSqrtTwoPi;
    // Near the top of the double range (x - 0.5) ln x overflows.
    if (std::isinf(q)) return ReportMathError(kMathOverflow, kInfinity);
    // For huge x the square overflows and p becomes 0, which leaves just the 1/(12 x) correction.
    const double p = 1.0 / (x * x);
    if (x >= 1000.0) {
      q += ((7.9365079365079365079365e-4 * p - 2.7777777777777777777778e-3) * p +
            0.0833333333333333333333) /
           x;
    } else {
      q += PolyEvalDescending(p, tables::kLogGammaA, 4) / x;
    }
    return q;
  }
  double z = 1.0;
  double u = x;
  while (u >= 3.0) {
    u -= 1.0;
    z *= u;
  }
  while (u < 2.0) {
    if (u == 0.0) return ReportMathError(kMathSingularity, kInfinity);
    z /= u;
    u += 1.0;
  }
  if (u == 2.0) return std::log(z);
  // The fit is multiplied by t, so it vanishes at u = 2, where ln gamma is 0.
  const double t = u - 2.0;
  return std::log(z) + t * PolyEvalDescending(t, tables::kLogGammaB, 5) /
                           PolyEvalMonic(t, tables::kLogGammaC, 6);
}

double Digamma(double x) {
  if (std::isnan(x)) return x;
  if (x == kInfinity) return kInfinity;
  if (x == -kInfinity) return kNaN;
  double reflection = 0.0;
  double s = x;
  if (x <= 0.0) {
    const double nearest = std::nearbyint(x);
    if (nearest == x) return kInfinity;
    // pi / tan(pi x) taken on x minus its nearest integer, which is exact;
    // at a half-integer the term is 0.
    const double r = x - nearest;
    reflection = std::fabs(r) == 0.5 ? 0.0 : kPi / std::tan(kPi * r);
    // Reflection: psi(x) = psi(1 - x) - pi / tan(pi x), so s is at least 1 from here on.
    s = 1.0 - x;
  }
  double y;
  // At small integers psi(n) is the harmonic sum to n - 1 minus kEulerGamma: s = 4 gives 1.8333 -
  // 0.5772 = 1.2561.
  if (s <= 10.0 && s == std::floor(s)) {
    y = 0.0;
    const auto n = static_cast<std::int32_t>(s);
    for (std::int32_t i = 1; i < n; ++i) y += 1.0 / static_cast<double>(i);
    y -= kEulerGamma;
  } else {
    double w = 0.0;
    // Raises s to at least 10 for the asymptotic series; w gathers the 1/s terms owed by psi(s) =
    // psi(s + 1) - 1/s.
    while (s < 10.0) {
      w += 1.0 / s;
      s += 1.0;
    }
    double tail = 0.0;
    if (s < 1e9) {
      const double z = 1.0 / (s * s);
      tail = z * PolyEvalDescending(z, tables::kDigammaA, 6);
    }
    y = std::log(s) - 0.5 / s - tail - w;
  }
  return y - reflection;
}

double Factorial(std::int32_t n) {
  if (n < 0) return ReportMathError(kMathDomain, kNaN);
  if (n <= 33) return tables::kFactorials[n];
  if (n <= 50) {
    long double f = tables::kFactorials[33];
    for (std::int32_t k = n; k >= 34; --k) f *= static_cast<long double>(k);
    return static_cast<double>(f);
  }
  // The addition is done in double, so the largest int32 n does not overflow.
  return GammaFunction(static_cast<double>(n) + 1.0);
}

double LogFactorial(std::int32_t n) {
  if (n < 0) return ReportMathError(kMathDomain, kNaN);
  if (n == 1) return 0.0;
  // n = 0 needs no case of its own: LogGamma(1) reaches u = 2 with z still 1 and returns log(1) =
  // 0.
  return LogGamma(static_cast<double>(n) + 1.0);
}

}  // namespace qen
