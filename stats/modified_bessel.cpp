// Modified Bessel functions (after Cephes i0, i1, k0, k1, iv; Miller's
// backward recurrence for I_n and the upward recurrence for K_n).
#include "stats/modified_bessel.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/bessel_jy.h"
#include "stats/chebyshev_series.h"
#include "stats/special_tables_modified_bessel.h"
#include "stats/gamma.h"
#include "stats/hypergeometric.h"
#include "stats/special_helpers.h"

namespace qen {
namespace {

using namespace special_tables;

using special::kMachineEpsilon;
using special::kPi;
using special::kInfinity;
using special::kNaN;

// K_{n+1/2}(x) = sqrt(pi/(2x)) e^-x sum_{k=0..n} (n+k)! / (k! (n-k)! (2x)^k).
double BesselKHalfInteger(std::int64_t n, double x) {
  // Each term comes from the one before through the ratio (n + k + 1)(n - k) / ((k + 1) 2x), so no
  // factorial is formed that could overflow. For n = 1 the loop runs once and sum is 1 + 1/x; for
  // n = 0 it stays 1.
  double term = 1.0;
  double sum = 1.0;
  for (std::int64_t k = 0; k < n; ++k) {
    term *= static_cast<double>((n + k + 1) * (n - k)) / (static_cast<double>(k + 1) * 2.0 * x);
    sum += term;
  }
  return std::sqrt(kPi / (2.0 * x)) * std::exp(-x) * sum;
}

}  // namespace

double BesselI0(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return kInfinity;
  const double a = std::fabs(x);
  // The series argument must lie in [-2, 2]: a = 0 maps to -2 and a = 8 to 2. Beyond 8 the map
  // 32/a - 2 runs from 2 down towards -2.
  if (a <= 8.0) return std::exp(a) * ChebyshevSeries(a / 2.0 - 2.0, kI0A, 30);
  return std::exp(a) * ChebyshevSeries(32.0 / a - 2.0, kI0B, 25) / std::sqrt(a);
}

double BesselI1(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return kInfinity;
  const double a = std::fabs(x);
  double z;
  if (a <= 8.0) {
    z = ChebyshevSeries(a / 2.0 - 2.0, kI1A, 29) * a * std::exp(a);
  } else {
    z = std::exp(a) * ChebyshevSeries(32.0 / a - 2.0, kI1B, 25) / std::sqrt(a);
  }
  return x < 0.0 ? -z : z;
}

double BesselK0(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x <= 2.0) {
    // Near zero K0 is a smooth part in x^2 minus a logarithm times I0; taking the logarithm out
    // leaves the table a function without a singularity to fit.
    return ChebyshevSeries(x * x - 2.0, kK0A, 10) - std::log(0.5 * x) * BesselI0(x);
  }
  return std::exp(-x) * ChebyshevSeries(8.0 / x - 2.0, kK0B, 25) / std::sqrt(x);
}

double BesselK1(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x <= 2.0) {
    return std::log(0.5 * x) * BesselI1(x) + ChebyshevSeries(x * x - 2.0, kK1A, 11) / x;
  }
  return std::exp(-x) * ChebyshevSeries(8.0 / x - 2.0, kK1B, 25) / std::sqrt(x);
}

double BesselIn(std::int32_t order, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return kInfinity;
  // I_{-n} = I_n, so the sign can go. Widening first matters for INT32_MIN, whose negation does
  // not fit in 32 bits.
  std::int64_t n = order < 0 ? -static_cast<std::int64_t>(order) : order;
  if (x == 0.0) return n == 0 ? 1.0 : 0.0;
  if (n == 0) return BesselI0(x);
  if (n == 1) return BesselI1(x);
  const double a = std::fabs(x);
  const double dn = static_cast<double>(n);
  double value;
  const double q = (a / 2.0) * (a / 2.0);
  if (q <= kMachineEpsilon * (dn + 1.0) || (q <= dn + 1.0 && PowerOverFactorial(a / 2.0, n) == 0.0)) {
    // Tiny arguments: the leading term (the factors 2j/x would overflow).
    // I_n <= e^(q/(n+1)) times it, so it also settles an underflow.
    value = PowerOverFactorial(a / 2.0, n);
  } else {
    const double i0 = BesselI0(a);
    // Where I0 overflows, the uniform expansion I_n(x) ~ e^eta /
    // sqrt(2 pi r), r = sqrt(n^2 + x^2), tells an I_n beyond the range (or
    // below it) without a recurrence of some 2 max(n, x) steps.
    const double r = std::hypot(dn, a);
    // size is the logarithm of the estimate. Its cut-offs lie just outside the range of double,
    // whose logarithms run from about -744.4 to 709.8, so a value near either end is not decided
    // by the approximation.
    const double size = r + dn * std::log(a / (dn + r)) - 0.5 * std::log(2.0 * kPi * r);
    if (std::isinf(i0) && size > 711.0) {
      MathErrorHook(1, kMathOverflow);
      value = kInfinity;
    } else if (std::isinf(i0) && size < -746.0) {
      value = 0.0;
    } else {
      // Miller's recurrence needs a start above both n and x.
      const double start = std::fmax(dn, std::ceil(a));
      // For n = 2 and a = 1, start is 2 and m is 2 * (2 + 14) = 32.
      const std::int64_t m =
          2 * (static_cast<std::int64_t>(start) + static_cast<std::int64_t>(std::sqrt(100.0 * start)));
      // The starting pair is arbitrary: the recurrence yields I_j up to an unknown common factor,
      // and the influence of the start fades on the way down.
      double next = 1.0;     // b_{j+1}
      double current = 1.0;  // b_j
      double saved = 0.0;
      for (std::int64_t j = m; j > 0; --j) {
        const double lower = next + (2.0 * static_cast<double>(j) / a) * current;
        next = current;
        current = lower;
        // All three values shrink together, because saved / current must keep its ratio.
        while (std::fabs(current) > 1e10) {
          current *= 1e-10;
          next *= 1e-10;
          saved *= 1e-10;
        }
        // After the shift next holds b_j, so this keeps b_n; when the loop ends current holds b_0,
        // and the known I0 fixes the scale.
        if (j == n) saved = next;
      }
      value = (saved / current) * i0;
    }
  }
  return (x < 0.0 && (n & 1)) ? -value : value;
}

double BesselKn(std::int32_t order, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x == 0.0) {
    return ReportMathError(kMathOverflow, kInfinity);
  }
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  const std::int64_t n = order < 0 ? -static_cast<std::int64_t>(order) : order;
  if (n == 0) return BesselK0(x);
  if (n == 1) return BesselK1(x);
  double previous = BesselK0(x);
  double current = BesselK1(x);
  // When both starting values underflow, the recurrence could only add zeros.
  if (previous == 0.0 && current == 0.0) return 0.0;
  for (std::int64_t k = 1; k < n; ++k) {
    const double next = previous + (2.0 * static_cast<double>(k) / x) * current;
    previous = current;
    current = next;
    // K_n grows with n, so once a step overflows the later ones would too.
    if (std::isinf(current)) {
      return ReportMathError(kMathOverflow, current);
    }
  }
  return current;
}

double BesselIv(double v, double x) {
  if (std::isnan(x) || std::isnan(v) || v == -kInfinity) return kNaN;
  if (x == -kInfinity) return ReportMathError(kMathDomain, kNaN);
  if (v == kInfinity) {
    // I_v(x) -> 0 as v grows, for every finite x.
    if (x == kInfinity) return kNaN;
    return 0.0;
  }
  if (x == kInfinity) return kInfinity;
  if (std::floor(v) == v) {
    if (std::fabs(v) > 2147483647.0) return ReportMathError(kMathDomain, kNaN);
    return BesselIn(static_cast<std::int32_t>(v), x);
  }
  if (v < -200.0) return ReportMathError(kMathDomain, kNaN);
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 0.0) {
    if (v > 0.0) return 0.0;
    // The leading term (x/2)^v / gamma(v + 1) takes the sign of gamma: v = -0.5 has floor -1 and
    // gives +infinity, v = -1.5 has floor -2 and gives -infinity.
    return ReportMathError(kMathOverflow, std::fmod(std::floor(v), 2.0) != 0.0 ? kInfinity : -kInfinity);
  }
  if (v < 0.0 && v - std::floor(v) == 0.5) {
    // I_{-(n+1/2)} = I_{n+1/2} + (2/pi) (-1)^n K_{n+1/2}; 1F1 is 0/0 there.
    const std::int64_t n = static_cast<std::int64_t>(-v - 0.5);
    // For v = -2.5, n is 2. The order -v passed below is positive and skips this branch, so the
    // recursion is one level deep.
    const double k = BesselKHalfInteger(n, x);
    const double i = BesselIv(-v, x);
    return i + (n & 1 ? -1.0 : 1.0) * (2.0 / kPi) * k;
  }
  double t;
  // I_v(x) = (x/2)^v e^-x / gamma(v + 1) * 1F1(v + 1/2; 2v + 1; 2x), and t is the factor before
  // 1F1. Integer orders have returned by now, so gamma has no pole here.
  const double gamma = GammaFunction(v + 1.0);
  const double exponent = v * std::log(x / 2.0) - x;
  t = std::exp(exponent) / gamma;
  // Where gamma(v + 1) or the power leaves the range, by logarithms.
  if (!std::isfinite(gamma) || std::fabs(gamma) < DBL_MIN || !std::isfinite(t) || t == 0.0) {
    t = ExpOverGamma(exponent, v + 1.0);
  }
  return t * Hypergeometric1F1(v + 0.5, 2.0 * v + 1.0, 2.0 * x);
}

}  // namespace qen
