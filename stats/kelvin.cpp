// Kelvin functions from their defining series.  Each sum also tracks the
// largest magnitude that enters it, so that cancellation (ker and kei grow
// small while their terms grow large) is reported instead of returned.
#include "stats/kelvin.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/bessel_jy.h"
#include "stats/gamma.h"

namespace qen {
namespace {

using special::kMachineEpsilon;
using special::kPi;
using special::kNaN;
using special::kInfinity;
constexpr double kAccepted = 1.8e-11;
constexpr double kAcceptedWithLoss = 0.0001220703125;  // 2^-13

struct Sum {
  double value;
  double largest;  // of the magnitudes that entered value
};

// Period-4 coefficients cos(theta + k pi/2) (flag 1) or sin(theta + k pi/2)
// (flag 0) as the defining series list them.
void PeriodicCoefficients(double theta, std::int32_t flag, double c[4]) {
  const double co = std::cos(theta);
  const double si = std::sin(theta);
  if (flag != 0) {
    c[0] = co;
    c[1] = -si;
    c[2] = -co;
    c[3] = si;
  } else {
    c[0] = si;
    c[1] = co;
    c[2] = -si;
    c[3] = -co;
  }
}

// Adds terms four at a time until a group changes the sum by less than
// DBL_EPSILON relative to (|sum| + 1); term(k) gives term k.
template <typename Term>
Sum SumInGroups(Term term) {
  Sum s{0.0, 0.0};
  for (std::int64_t k = 0;;) {
    const double old = s.value;
    for (int i = 0; i < 4; ++i, ++k) {
      const double t = term(k);
      s.value += t;
      s.largest = std::fmax(s.largest, std::fabs(t));
    }
    const double d = (old - s.value) / (std::fabs(old) + 1.0);
    if (!std::isfinite(d)) return {kNaN, kNaN};
    if (std::fabs(d) < kMachineEpsilon) return s;
  }
}

// ber_n(|x|) or bei_n(|x|) for n >= 0, before the signs.
Sum BerBeiSeries(std::int64_t n, double x, std::int32_t flag) {
  double c[4];
  PeriodicCoefficients(static_cast<double>(n) * kPi / 4.0, flag, c);
  const double a = std::fabs(x) / 2.0;
  const double q = a * a;
  // (-1)^n, and the extra -1 of bei.
  const double outer = ((n & 1) ? -1.0 : 1.0) * (flag != 0 ? 1.0 : -1.0);
  double magnitude = PowerOverFactorial(a, n);  // a^n q^k / (k! (n + k)!)
  std::int64_t next = 0;
  return SumInGroups([&](std::int64_t k) {
    if (k > next) {
      magnitude *= q / (static_cast<double>(k) * static_cast<double>(n + k));
    }
    next = k;
    const double alternation = (k & 1) ? -1.0 : 1.0;  // (-q)^k
    return outer * alternation * c[k & 3] * magnitude;
  });
}

// Applies the cancellation rule to a finished sum.
double Checked(Sum s) {
  if (std::isnan(s.value)) return s.value;
  if (std::isinf(s.value)) return ReportMathError(kMathOverflow, s.value);
  if (s.largest == 0.0) return s.value;
  const double error = kMachineEpsilon * s.largest / std::fabs(s.value);
  if (error > kAcceptedWithLoss) return ReportMathError(kMathDomain, kNaN);
  if (error > kAccepted) return ReportMathError(kMathPrecisionLoss, s.value);
  return s.value;
}

Sum KerKeiSeries(std::int64_t n, double x, std::int32_t flag) {
  const Sum ber = BerBeiSeries(n, x, 1);
  const Sum bei = BerBeiSeries(n, x, 0);
  const double lg = std::log(x / 2.0);
  double base;
  double largest;
  if (flag != 0) {
    base = -lg * ber.value + (kPi / 4.0) * bei.value;
  } else {
    base = -lg * bei.value - (kPi / 4.0) * ber.value;
  }
  largest = std::fmax(std::fabs(lg) * std::fmax(ber.largest, std::fabs(ber.value)),
                      (kPi / 4.0) * std::fmax(bei.largest, std::fabs(bei.value)));
  largest = std::fmax(largest, std::fmax(std::fabs(lg) * bei.largest, std::fabs(lg) * ber.largest));
  if (!std::isfinite(base)) return {kNaN, kNaN};

  double c[4];
  PeriodicCoefficients(3.0 * static_cast<double>(n) * kPi / 4.0, flag, c);
  const double a = x / 2.0;
  const double q = a * a;
  if (n > 0) {
    // F = a^-n sum_{k<n} c_k (n - k - 1)! / k! q^k; its terms fall from the
    // first on until k nears n, where they are negligible.
    const double dn = static_cast<double>(n);
    double f = n <= 170 ? Factorial(static_cast<std::int32_t>(n - 1)) * std::pow(a, -dn)
                        : std::exp(LogGamma(dn) - dn * std::log(a));
    double finite = 0.0;
    double finiteLargest = 0.0;
    for (std::int64_t k = 0; k < n; ++k) {
      const double t = c[k & 3] * f;
      finite += t;
      finiteLargest = std::fmax(finiteLargest, std::fabs(t));
      if (!std::isfinite(finite)) break;
      const double ratio = q / (static_cast<double>(k + 1) * static_cast<double>(n - k - 1));
      if (ratio < 1.0 && std::fabs(f) <= kMachineEpsilon * finiteLargest * 1e-3) break;
      f *= ratio;
    }
    if (!std::isfinite(finite)) return {finite, kInfinity};
    base += flag != 0 ? finite / 2.0 : -finite / 2.0;
    largest = std::fmax(largest, finiteLargest / 2.0);
  }

  // psi(1) + psi(n + 1), raised by 1/k + 1/(n + k) per step.
  double psi = -1.1544313298030657;
  if (n <= 1000) {
    for (std::int64_t i = 1; i <= n; ++i) psi += 1.0 / static_cast<double>(i);
  } else {
    psi = Digamma(static_cast<double>(n) + 1.0) - 0.5772156649015329;
  }
  double magnitude = PowerOverFactorial(a, n);
  std::int64_t next = 0;
  const Sum s = SumInGroups([&](std::int64_t k) {
    if (k > next) {
      magnitude *= q / (static_cast<double>(k) * static_cast<double>(n + k));
      psi += 1.0 / static_cast<double>(k) + 1.0 / static_cast<double>(n + k);
    }
    next = k;
    return c[k & 3] * psi * magnitude;
  });
  if (std::isnan(s.value)) return s;
  return {s.value / 2.0 + base, std::fmax(largest, s.largest / 2.0)};
}

}  // namespace

double KelvinBerBei(std::int32_t order, double x, std::int32_t flag) {
  if (std::isnan(x) || std::isinf(x)) return kNaN;
  const std::int64_t n = order < 0 ? -static_cast<std::int64_t>(order) : order;
  const double sign = (order < 0 && (n & 1)) ? -1.0 : 1.0;
  double value = Checked(BerBeiSeries(n, x, flag));
  if (x < 0.0 && (n & 1)) value = -value;
  return sign * value;
}

double KelvinKerKei(std::int32_t order, double x, std::int32_t flag) {
  if (std::isnan(x) || std::isinf(x)) return kNaN;
  if (x <= 0.0) {
    return ReportMathError(kMathDomain, kNaN);
  }
  const std::int64_t n = order < 0 ? -static_cast<std::int64_t>(order) : order;
  const double sign = (order < 0 && (n & 1)) ? -1.0 : 1.0;
  return sign * Checked(KerKeiSeries(n, x, flag));
}

}  // namespace qen
