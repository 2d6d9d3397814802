/*
 * Computes E_n, Si, Ci, Shi and Chi, choosing a method by the size of the argument: power series
 * or rational forms near zero, and a continued fraction, auxiliary functions or Chebyshev sums
 * further out. The public functions first settle NaN, infinities, poles and overflow, since the
 * helpers in the unnamed namespace assume an argument within their range and check nothing. Poles
 * and overflows go through ReportMathError, whose value is returned or stored. Si and Ci share one
 * routine, and Shi and Chi share two helpers.
 */
#include "stats/exponential_integrals.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/chebyshev_series.h"
#include "stats/continued_fraction.h"
#include "stats/gamma.h"
#include "stats/special_constants.h"
#include "stats/special_tables_error_integrals.h"

namespace qen {
namespace {

using special::kEulerGamma;
using special::kInfinity;
using special::kLogMaxDouble;
using special::kMachineEpsilon;
using special::kNaN;
constexpr double kHalfPi = 1.5707963267948966;

// E_n(x) e^x for x > 1 by its continued fraction.
double ExponentialIntegralFraction(std::int32_t n, double x) {
  Convergents c = {1.0, x, 1.0, x + n};
  double ans = c.pkm1 / c.qkm1;
  double change;
  // k is raised before use, so the first pass has k = 2. The passes give (yk, xk) = (x, 1), (1, n
  // + 1), (x, 2), (1, n + 2) and so on.
  std::int64_t k = 1;
  do {
    ++k;
    double yk;
    double xk;
    if (k & 1) {
      yk = 1.0;
      xk = n + static_cast<double>((k - 1) / 2);
    } else {
      yk = x;
      xk = static_cast<double>(k / 2);
    }
    // Both arguments are formed from the old convergents before Advance runs; it also updates ans
    // and gives the change that ends the loop.
    change = c.Advance(c.pkm1 * yk + c.pkm2 * xk, c.qkm1 * yk + c.qkm2 * xk, &ans);
  } while (change > kMachineEpsilon);
  return ans;
}

// E_n(x) for 0 < x <= 1 by its power series.
double ExponentialIntegralSeries(std::int32_t n, double x) {
  // Becomes digamma(n) - ln x: the loop adds 1 + 1/2 + ... + 1/(n-1), which is nothing for n = 1.
  double psi = -kEulerGamma - std::log(x);
  for (std::int32_t i = 1; i < n; ++i) psi += 1.0 / i;
  double z = -x;
  double xk = 0.0;
  double yk = 1.0;
  double pk = 1.0 - n;
  // The first term of the sum is 1/(1 - n), which for n = 1 would divide by zero and is left out.
  double ans = n == 1 ? 0.0 : 1.0 / pk;
  do {
    xk += 1.0;
    yk *= z / xk;
    pk += 1.0;
    // The term with pk = 0 has no finite value; the logarithmic term in the return statement takes
    // its place. For n = 2, ans starts at -1 and the first pass is skipped.
    if (pk != 0.0) ans += yk / pk;
  } while (ans == 0.0 || std::fabs(yk / ans) > kMachineEpsilon);
  // From n = 170 on, x^(n-1) / (n-1)! is below every term kept (and the gamma
  // function overflows).
  if (n >= 170) return -ans;
  // The base z is negative, which pow accepts because n - 1 is a whole number.
  return std::pow(z, n - 1.0) * psi / GammaFunction(n) - ans;
}

// The power series of Shi(a)/a and Chi(a) - gamma - ln a for 0 < a <= 8.
void HyperbolicSeries(double a, double* shi, double* chi) {
  // One running term serves both series, as each pass divides by two successive k. The first pass
  // adds z/4 to c, then z/18 to s, matching a^2/(2 * 2!) and a^2/(3 * 3!).
  double z = a * a;
  double term = 1.0;
  double s = 1.0;
  double c = 0.0;
  double k = 2.0;
  do {
    term *= z / k;
    c += term / k;
    k += 1.0;
    term /= k;
    s += term / k;
    k += 1.0;
  } while (std::fabs(term / s) > kMachineEpsilon);
  *shi = s;
  *chi = c;
}

// exp(a)/a times the Chebyshev sum of the range of a (8 < a <= 880), for
// the sine (table S1 or S2) or the cosine integral (C1 or C2).
double HyperbolicAsymptotic(double a, bool cosine) {
  double value;
  if (a <= 18.0) {
    // Maps the range onto the series variable: a = 8 gives 2 and a = 18 gives -2.
    double v = (576.0 / a - 52.0) / 10.0;
    value = cosine ? ChebyshevSeries(v, special_tables::kShichiC1, 23)
                   : ChebyshevSeries(v, special_tables::kShichiS1, 22);
  } else {
    double v = (6336.0 / a - 212.0) / 70.0;
    value = cosine ? ChebyshevSeries(v, special_tables::kShichiC2, 24)
                   : ChebyshevSeries(v, special_tables::kShichiS2, 23);
  }
  return std::exp(a) / a * value;
}

}  // namespace

double ExponentialIntegralEn(std::int32_t n, double x) {
  if (IsNaN(x) || InfinitySign(x) != 0) return kNaN;
  if (n < 0 || x < 0.0) return ReportMathError(kMathDomain, kNaN);
  // exp(-x) is already below the smallest normal double here, and E_n(x) is smaller still.
  if (x > kLogMaxDouble) return 0.0;
  // At 0 the integral is that of t^-n, finite only for n > 1; E_0 and E_1 have a pole. This must
  // precede the n = 0 formula, which divides by x.
  if (x == 0.0) {
    if (n > 1) return 1.0 / (n - 1.0);
    return ReportMathError(kMathSingularity, kInfinity);
  }
  if (n == 0) return std::exp(-x) / x;
  if (n > 5000) {
    // Asymptotic expansion in 1/(x + n).
    double xk = x + n;
    double yk = 1.0 / (xk * xk);
    // A double, because n * n would overflow 32 bits from n = 46341 on.
    double t = n;
    // Nested evaluation in 1/(x + n)^2, highest order first; each of the next two lines adds one
    // lower term.
    double ans = yk * t * (6.0 * x * x - 8.0 * t * x + t * t);
    ans = yk * (ans + t * (t - 2.0 * x));
    ans = yk * (ans + t);
    return (ans + 1.0) * std::exp(-x) / xk;
  }
  // The fraction leaves out the factor e^-x, so it is applied here; the series below already gives
  // E_n itself.
  if (x > 1.0) return ExponentialIntegralFraction(n, x) * std::exp(-x);
  return ExponentialIntegralSeries(n, x);
}

void SineCosineIntegrals(double x, double* si, double* ci) {
  if (IsNaN(x)) {
    if (si != nullptr) *si = kNaN;
    if (ci != nullptr) *ci = kNaN;
    return;
  }
  if (InfinitySign(x) != 0) {
    if (si != nullptr) *si = kHalfPi * InfinitySign(x);
    if (ci != nullptr) *ci = 0.0;
    return;
  }
  // The pole belongs to Ci alone and is reported only when ci is asked for, so SineIntegral(0)
  // returns 0 without a report.
  if (x == 0.0) {
    if (si != nullptr) *si = 0.0;
    if (ci != nullptr) {
      *ci = ReportMathError(kMathSingularity, -kInfinity);
    }
    return;
  }
  // The sign is applied to Si only, as Ci is even.
  double sign = x < 0.0 ? -1.0 : 1.0;
  double a = std::fabs(x);
  if (a <= 4.0) {
    double z = a * a;
    if (si != nullptr) {
      *si = sign * a * PolyEvalDescending(z, special_tables::kSiciSN, 5) /
            PolyEvalDescending(z, special_tables::kSiciSD, 5);
    }
    if (ci != nullptr) {
      *ci = std::log(a) + kEulerGamma +
            z * PolyEvalDescending(z, special_tables::kSiciCN, 5) /
                PolyEvalDescending(z, special_tables::kSiciCD, 5);
    }
    return;
  }
  // Beyond 4 both integrals are built from the same slowly varying f and g, so both are computed
  // even if one target is null.
  double s = std::sin(a);
  double c = std::cos(a);
  double z = 1.0 / (a * a);
  double f;
  double g;
  if (a < 8.0) {
    f = PolyEvalDescending(z, special_tables::kSiciFN4, 6) /
        (a * PolyEvalMonic(z, special_tables::kSiciFD4, 7));
    g = z * PolyEvalDescending(z, special_tables::kSiciGN4, 7) /
        PolyEvalMonic(z, special_tables::kSiciGD4, 7);
  } else {
    f = PolyEvalDescending(z, special_tables::kSiciFN8, 8) /
        (a * PolyEvalMonic(z, special_tables::kSiciFD8, 8));
    g = z * PolyEvalDescending(z, special_tables::kSiciGN8, 8) /
        PolyEvalMonic(z, special_tables::kSiciGD8, 9);
  }
  if (si != nullptr) *si = sign * (kHalfPi - f * c - g * s);
  if (ci != nullptr) *ci = f * s - g * c;
}

// The local needs no initial value: SineCosineIntegrals stores to a non-null target on every path.
double SineIntegral(double x) {
  double si;
  SineCosineIntegrals(x, &si, nullptr);
  return si;
}

double CosineIntegral(double x) {
  double ci;
  SineCosineIntegrals(x, nullptr, &ci);
  return ci;
}

double HyperbolicSineIntegral(double x) {
  // Shi tends to the infinity of the same sign, so x itself is the answer, and a NaN passes
  // through.
  if (IsNaN(x) || InfinitySign(x) != 0) return x;
  if (x == 0.0) return 0.0;
  double sign = x < 0.0 ? -1.0 : 1.0;
  double a = std::fabs(x);
  if (a > 880.0) return ReportMathError(kMathOverflow, sign * kInfinity);
  if (a <= 8.0) {
    double s;
    double c;
    // The helper yields both sums at once; the cosine part is dropped. s is Shi(a)/a, hence the
    // factor a.
    HyperbolicSeries(a, &s, &c);
    return sign * a * s;
  }
  return sign * HyperbolicAsymptotic(a, false);
}

double HyperbolicCosineIntegral(double x) {
  if (IsNaN(x)) return kNaN;
  // Chi is even, so negative infinity also gives positive infinity.
  if (InfinitySign(x) != 0) return kInfinity;
  if (x == 0.0) return ReportMathError(kMathSingularity, -kInfinity);
  double a = std::fabs(x);
  if (a > 880.0) return ReportMathError(kMathOverflow, kInfinity);
  if (a <= 8.0) {
    double s;
    double c;
    HyperbolicSeries(a, &s, &c);
    // The series covers only the integral of (cosh t - 1)/t, so the logarithm and Euler's constant
    // are added here.
    return std::log(a) + kEulerGamma + c;
  }
  return std::log(a) + kEulerGamma + HyperbolicAsymptotic(a, true);
}

}  // namespace qen
