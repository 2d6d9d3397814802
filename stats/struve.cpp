// Struve function H_v (after Cephes struve, onef2, threef0): the power series
// 1F2 near the origin, the asymptotic 3F0 plus Y_v far from it.
#include <cmath>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/bessel_jy.h"
#include "stats/gamma.h"
#include "stats/hypergeometric.h"

namespace qen {
namespace {

using special::kMachineEpsilon;
constexpr double kStop = 1.8046660579423136e-14;
// Stands in *err for a series that gave up; StruveH compares the two estimates, so the other
// series wins if it succeeded.
constexpr double kFailed = 1e38;
using special::kNaN;

}  // namespace

double Hypergeometric1F2(double a, double b, double c, double x, double* err) {
  double an = a;
  double bn = b;
  double cn = c;
  double a0 = 1.0;
  double sum = 1.0;
  double n = 1.0;
  double t = 1.0;
  double max = 0.0;
  do {
    // A zero numerator factor makes this and all later terms zero, so the sum is complete.
    if (an == 0.0) break;
    if (bn == 0.0 || cn == 0.0 || a0 > 1e35 || n > 200.0) {
      *err = kFailed;
      return sum;
    }
    a0 *= (an * x) / (bn * cn * n);
    sum += a0;
    an += 1.0;
    bn += 1.0;
    cn += 1.0;
    n += 1.0;
    const double z = std::fabs(a0);
    if (z > max) max = z;
    t = sum != 0.0 ? std::fabs(a0 / sum) : z;
  } while (t > kStop);
  *err = std::fabs(kMachineEpsilon * max / sum);
  return sum;
}

double Hypergeometric3F0(double a, double b, double c, double x, double* err) {
  double an = a;
  double bn = b;
  double cn = c;
  double a0 = 1.0;
  double sum = 1.0;
  double n = 1.0;
  double t = 1.0;
  double max = 0.0;
  double conv = 1e38;
  double conv1 = conv;
  bool terminated = false;  // a polynomial: no truncation error
  do {
    if (an == 0.0 || bn == 0.0 || cn == 0.0) {
      terminated = true;
      break;
    }
    if (a0 > 1e35 || n > 200.0) {
      *err = kFailed;
      return sum;
    }
    a0 *= (an * bn * cn * x) / n;
    an += 1.0;
    bn += 1.0;
    cn += 1.0;
    n += 1.0;
    const double z = std::fabs(a0);
    if (z > max) max = z;
    // Stop where the terms start to grow again.
    if (z >= conv && z < max && z > conv1) break;
    // conv and conv1 are the sizes of the last two added terms; a0 joins the sum only after the
    // growth test, so a term that sets it off stays out.
    conv1 = conv;
    conv = z;
    sum += a0;
    t = sum != 0.0 ? std::fabs(a0 / sum) : z;
  } while (t > kStop);
  t = std::fabs(kMachineEpsilon * max / sum);
  // An asymptotic sum is off by about its last term, so the larger of that and the rounding
  // estimate is reported.
  const double last = terminated ? 0.0 : std::fabs(conv / sum);
  *err = last > t ? last : t;
  return sum;
}

double StruveH(double v, double x) {
  if (std::isnan(x) || std::isinf(x) || !std::isfinite(v)) return kNaN;
  const double f = std::floor(v);
  if ((x == 0.0 && v < 0.0) || (x < 0.0 && f != v)) {
    return ReportMathError(kMathDomain, kNaN);
  }
  if (x == 0.0) return 0.0;
  if (v < 0.0 && v - f == 0.5) {
    // H_{-(n+1/2)} = (-1)^n J_{n+1/2}.
    const double y = BesselJv(-v, x);
    // With v = -1.5, f is -2 and g is 3, which is odd like n = 1 and flips the sign.
    const double g = 1.0 - f;
    return std::fmod(g, 2.0) == 0.0 ? y : -y;
  }
  const double t = 0.25 * x * x;
  const double ax = std::fabs(x);
  double e1 = kFailed;
  double e2 = kFailed;
  double y = 0.0;
  double ya = 0.0;
  // The ranges overlap: for v = 0, x = 20 runs both series and the smaller error estimate decides,
  // x = 10 runs only this one and x = 40 only the other.
  if (ax <= 30.0 || ax <= 1.5 * std::fabs(v)) y = Hypergeometric1F2(1.0, 1.5, 1.5 + v, -t, &e1);
  if (!(ax < 18.0 || x < 0.0)) ya = Hypergeometric3F0(1.0, 0.5, 0.5 - v, -1.0 / t, &e2);
  // (x/2)^(v-1) serves both forms: t is (x/2)^2, so h * t is the (x/2)^(v+1) of the power series.
  const double h = std::pow(0.5 * x, v - 1.0);
  if (!std::isfinite(y) || !std::isfinite(ya) || !std::isfinite(h)) return kNaN;
  if (e1 <= e2) {
    const double g = GammaFunction(v + 1.5);
    if (!std::isfinite(g)) return kNaN;
    return y * h * t / (g * 0.886226925452758);
  }
  const double g = GammaFunction(v + 0.5);
  if (!std::isfinite(g)) return kNaN;
  return ya * h / (g * 1.772453850905516) + BesselYv(v, x);
}

}  // namespace qen
