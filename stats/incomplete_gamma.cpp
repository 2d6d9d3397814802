#include "stats/incomplete_gamma.h"

#include <cmath>
#include <cstdint>

#include "frame/numeric.h"
#include "stats/continued_fraction.h"
#include "stats/gamma.h"
#include "stats/special_constants.h"

namespace qen {
namespace {

using special::kInfinity;
using special::kLogMaxDouble;
using special::kMachineEpsilon;
using special::kNaN;

// a = 2^30 takes about 2.5e5 terms; a loop still running after this many has
// stopped making progress (a beyond 2^53, where r + 1 == r).
constexpr std::int64_t kMaxTerms = 1000000;

enum class Checked { kGoOn, kDone };

// The guards shared by P and Q, in their order: NaN arguments, x = +inf,
// the domain, a = +inf and x = 0.  `upper` selects Q's values.
Checked Guard(double a, double x, bool upper, double* value) {
  if (std::isnan(a) || std::isnan(x) || a == -kInfinity || x == -kInfinity) {
    *value = kNaN;
    return Checked::kDone;
  }
  if (x == kInfinity) {
    *value = upper ? 0.0 : 1.0;
    return Checked::kDone;
  }
  if (x < 0.0 || a <= 0.0) {
    *value = ReportMathError(kMathDomain, kNaN);
    return Checked::kDone;
  }
  if (a == kInfinity || x == 0.0) {
    *value = upper ? 1.0 : 0.0;
    return Checked::kDone;
  }
  return Checked::kGoOn;
}

// a ln x - x - ln gamma(a), the logarithm of the common prefactor; false
// (with *value the result) when it is NaN or below the double range.
bool Prefactor(double a, double x, double* exponent, double* value) {
  const double ax = a * std::log(x) - x - LogGamma(a);
  if (std::isnan(ax)) {
    *value = kNaN;
    return false;
  }
  if (ax < -kLogMaxDouble) {
    *value = ReportMathError(kMathUnderflow, 0.0);
    return false;
  }
  *exponent = ax;
  return true;
}

}  // namespace

double RegularizedLowerGamma(double a, double x) {
  double value = 0.0;
  if (Guard(a, x, false, &value) == Checked::kDone) return value;
  if (x > 1.0 && x > a) return 1.0 - RegularizedUpperGamma(a, x);
  double ax = 0.0;
  if (!Prefactor(a, x, &ax, &value)) return value;
  double r = a;
  double c = 1.0;
  double s = 1.0;
  for (std::int64_t n = 0;; ++n) {
    if (n == kMaxTerms) return ReportMathError(kMathPrecisionLoss, kNaN);
    r += 1.0;
    c *= x / r;
    s += c;
    const double change = c / s;
    if (std::isnan(change)) return ReportMathError(kMathPrecisionLoss, kNaN);
    if (!(change > kMachineEpsilon)) break;
  }
  return s * std::exp(ax) / a;
}

double RegularizedUpperGamma(double a, double x) {
  double value = 0.0;
  if (Guard(a, x, true, &value) == Checked::kDone) return value;
  if (x < 1.0 || x < a) return 1.0 - RegularizedLowerGamma(a, x);
  double ax = 0.0;
  if (!Prefactor(a, x, &ax, &value)) return value;
  ax = std::exp(ax);
  double y = 1.0 - a;
  double z = x + y + 1.0;
  double c = 0.0;
  Convergents f = {1.0, x, x + 1.0, z * x};
  double ans = f.pkm1 / f.qkm1;
  for (std::int64_t n = 0;; ++n) {
    if (n == kMaxTerms) return ReportMathError(kMathPrecisionLoss, kNaN);
    c += 1.0;
    y += 1.0;
    z += 2.0;
    const double yc = y * c;
    const double change =
        f.Advance(f.pkm1 * z - f.pkm2 * yc, f.qkm1 * z - f.qkm2 * yc, &ans);
    if (std::isnan(change)) return ReportMathError(kMathPrecisionLoss, kNaN);
    if (change <= kMachineEpsilon) break;
  }
  return ans * ax;
}

}  // namespace qen
