// Hypergeometric functions (after Cephes hyperg, hy1f1p, hy1f1a, hyp2f0,
// hyp2f1, hyt2f1), Tricomi's U and the parabolic cylinder function built on
// them.
#include "stats/hypergeometric.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/gamma.h"
#include "stats/special_helpers.h"

namespace qen {
namespace {

using special::kMachineEpsilon;
constexpr double kSeriesTolerance = 8.881784197001252e-16;  // 4 DBL_EPSILON
constexpr double kAccepted = 1.8334264312505186e-11;
constexpr double kAcceptedWithLoss = 0.0001220703125;  // 2^-13
constexpr double kIntegerCloseness = 3.7252902984619132e-09;  // 2^-28
constexpr double kLn2Over2 = 0.34657359027997264;
constexpr double kMinusSqrt2 = -1.4142135623730951;
constexpr double kSqrtPi = 1.772453850905516;
using special::kInfinity;
using special::kNaN;
// Far beyond what any series below needs where it converges; a guard only.
constexpr std::int64_t kSeriesGuard = 10000000;

bool IsNonPositiveInteger(double x) { return x <= 0.0 && std::floor(x) == x; }

// Counted as a non-positive integer within the 2F1 closeness tolerance.
bool NearNonPositiveInteger(double x) {
  return x <= 0.0 && std::fabs(x - std::trunc(x)) < kAccepted;
}

// Of two estimates with their errors the better one: returned silently below
// the acceptance threshold, after a loss-of-precision report below 2^-13,
// otherwise NaN after a domain report.
double ChooseByError(double p, double pe, double q, double qe) {
  if (pe < kAccepted) return p;
  if (qe < kAccepted) return q;
  if (pe <= qe && pe < kAcceptedWithLoss) {
    return ReportMathError(kMathPrecisionLoss, p);
  }
  if (qe < pe && qe < kAcceptedWithLoss) {
    return ReportMathError(kMathPrecisionLoss, q);
  }
  return ReportMathError(kMathDomain, kNaN);
}

}  // namespace

double ReciprocalGamma(double x) {
  if (IsNonPositiveInteger(x)) return 0.0;
  if (std::fabs(x) <= 170.0) return 1.0 / GammaFunction(x);
  return ExpOverGamma(0.0, x);
}

double Hypergeometric1F1Series(double a, double b, double x, double* err) {
  if (!std::isfinite(x)) {
    *err = 1.0;
    return kNaN;
  }
  double term = 1.0;
  double sum = 1.0;
  double n = 1.0;
  double maxt = 0.0;
  for (;;) {
    if (a == 0.0) break;
    term = term * x * a / (n * b);
    sum += term;
    a += 1.0;
    b += 1.0;
    n += 1.0;
    maxt = std::fmax(maxt, std::fabs(term));
    if (!std::isfinite(sum)) {
      *err = 1.0;
      return sum;
    }
    if (!(std::fabs(term) / (std::fabs(sum) + 1.0) > kSeriesTolerance)) break;
  }
  *err = (maxt / (std::fabs(sum) + 1.0) + n) * kMachineEpsilon;
  return sum;
}

double Hypergeometric2F0(double a, double b, double x, std::int32_t type, double* err) {
  double an = a;
  double bn = b;
  double a0 = 1.0;
  double alast = 1.0;
  double sum = 0.0;
  double n = 1.0;
  double t = 1.0;
  double tlast = 1e9;
  double maxt = 0.0;
  bool converged = true;
  do {
    if (an == 0.0 || bn == 0.0) break;
    const double u = an * (bn * x / n);
    const double magnitude = std::fabs(u);
    if (magnitude > 1.0 && maxt > DBL_MAX / magnitude) {
      *err = DBL_MAX;
      return ReportMathError(kMathOverflow, kInfinity);
    }
    a0 *= u;
    t = std::fabs(a0);
    // The series diverges; its leading part up to the smallest term is the
    // asymptotic expansion.
    if (t > tlast) {
      converged = false;
      break;
    }
    tlast = t;
    sum += alast;  // one term behind
    alast = a0;
    if (n > 200.0) {
      converged = false;
      break;
    }
    an += 1.0;
    bn += 1.0;
    n += 1.0;
    if (t > maxt) maxt = t;
  } while (t > kMachineEpsilon);

  if (converged) {
    *err = std::fabs(kMachineEpsilon * (n + maxt));
    alast = a0;
  } else {
    n -= 1.0;
    if (type == 1) {
      alast *= 0.5 + (0.125 + 0.25 * b - 0.5 * a + 0.25 / x - 0.25 * n) * x;
    } else if (type == 2) {
      alast *= 2.0 / 3.0 - b + 2.0 * a + 1.0 / x - n;
    }
    *err = kMachineEpsilon * (n + maxt) + std::fabs(a0);
  }
  return sum + alast;
}

double Hypergeometric1F1Asymptotic(double a, double b, double x, double* err) {
  if (!std::isfinite(x)) {
    *err = 1.0;
    return kNaN;
  }
  if (x == 0.0) {
    *err = 0.0;
    return 1.0;
  }
  // At a pole of gamma(b) the function itself has one.
  if (IsNonPositiveInteger(b)) {
    *err = 1.0;
    return kNaN;
  }
  const double l = std::log(std::fabs(x));
  double t = x + l * (a - b);
  double u = -l * a;
  if (b > 0.0) {
    const double lgb = LogGamma(b);
    t += lgb;
    u += lgb;
  }
  double e1;
  double e2;
  double h1 = Hypergeometric2F0(a, a - b + 1.0, -1.0 / x, 1, &e1);
  const double s1 = std::exp(u) * ReciprocalGamma(b - a);
  h1 *= s1;
  e1 *= s1;
  double h2 = Hypergeometric2F0(b - a, 1.0 - a, 1.0 / x, 2, &e2);
  const double s2 = a > 0.0 ? std::exp(t - LogGamma(a)) : std::exp(t) * ReciprocalGamma(a);
  h2 *= s2;
  e2 *= s2;
  double result = x < 0.0 ? h1 : h2;
  double estimate = std::fabs(e1) + std::fabs(e2);
  if (b < 0.0) {
    const double g = GammaFunction(b);
    result *= g;
    estimate *= std::fabs(g);
  }
  if (!std::isfinite(h1) || !std::isfinite(h2) || !std::isfinite(result) ||
      !std::isfinite(estimate)) {
    *err = 1.0;
    return kNaN;
  }
  if (result != 0.0) estimate /= std::fabs(result);
  *err = 30.0 * estimate;
  return result;
}

double Hypergeometric1F1(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return kNaN;
  if (std::isfinite(a) && std::isfinite(b) && std::isfinite(x)) {
    // Kummer's transformation keeps the series free of cancellation.
    if (x < 0.0 && a != 0.0) return std::exp(x) * Hypergeometric1F1(b - a, b, -x);
    double pe;
    const double p = Hypergeometric1F1Series(a, b, x, &pe);
    if (pe < kAccepted) return p;
    double qe;
    const double q = Hypergeometric1F1Asymptotic(a, b, x, &qe);
    return ChooseByError(p, pe, q, qe);
  }
  if (std::isinf(a) && std::isinf(b) && (a > 0) == (b > 0)) return std::exp(x);
  if (std::isinf(b) && std::isfinite(a)) return std::isfinite(x) ? 1.0 : kNaN;
  if (a == kInfinity && std::isfinite(b) && std::isfinite(x) && x != 0.0) return kInfinity;
  return kNaN;
}

double Hypergeometric2F1Series(double a, double b, double c, double x) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(x)) {
    return kNaN;
  }
  if (std::fabs(x) > 1.0 || (x == 1.0 && a + b >= c)) return ReportMathError(kMathDomain, kNaN);
  double sum = 1.0;
  double term = 1.0;
  double k = 1.0;
  for (std::int64_t i = 0;; ++i) {
    if (a == 0.0 || b == 0.0) return sum;
    if (i == kSeriesGuard) {
      return ReportMathError(kMathPrecisionLoss, kNaN);
    }
    term = term * a * b * x / (k * c);
    sum += term;
    a += 1.0;
    b += 1.0;
    c += 1.0;
    k += 1.0;
    if (!std::isfinite(sum)) return sum;
    if (std::fabs(term) / (std::fabs(sum) + 1.0) <= kSeriesTolerance) return sum;
  }
}

namespace {

// The logarithmic case of the 1 - x connection formula, c - a - b = id (an
// integer) up to 2^-28; s = 1 - x < 0.5.
double Hypergeometric2F1PsiExpansion(double a, double b, double c, double x) {
  const double s = 1.0 - x;
  const double id = std::nearbyint(c - a - b);
  const double e = std::fabs(id);
  const double d1 = id >= 0.0 ? id : 0.0;
  const double d2 = id >= 0.0 ? 0.0 : id;
  const std::int64_t aid = static_cast<std::int64_t>(e);
  const double ax = std::log(s);
  // Beyond this every term carries 1/gamma(e + 1) = 0.
  if (e > 170.0) return kNaN;

  double y = (Digamma(1.0) + Digamma(1.0 + e) - Digamma(a + d1) - Digamma(b + d1) - ax) /
             GammaFunction(e + 1.0);
  double p = (a + d1) * (b + d1) * s / GammaFunction(e + 2.0);
  double t = 1.0;
  double q;
  std::int64_t steps = 0;
  do {
    const double r = Digamma(1.0 + t) + Digamma(1.0 + t + e) - Digamma(a + t + d1) -
                     Digamma(b + t + d1) - ax;
    q = p * r;
    y += q;
    p *= s * (a + t + d1) / (t + 1.0);
    p *= (b + t + d1) / (t + 1.0 + e);
    t += 1.0;
    if (++steps == kSeriesGuard || !std::isfinite(y)) return kNaN;
  } while (y == 0.0 || std::fabs(q / y) > kAccepted);

  if (id == 0.0) return y * GammaFunction(c) / (GammaFunction(a) * GammaFunction(b));

  double y1 = 1.0;
  if (aid != 1) {
    t = 0.0;
    p = 1.0;
    for (std::int64_t i = 1; i < aid; ++i) {
      const double r = 1.0 - e + t;
      p *= s * (a + t + d2) * (b + t + d2) / r;
      t += 1.0;
      p /= t;
      y1 += p;
    }
  }
  p = GammaFunction(c);
  y1 *= GammaFunction(e) * p / (GammaFunction(a + d1) * GammaFunction(b + d1));
  y *= p / (GammaFunction(a + d2) * GammaFunction(b + d2));
  if (aid & 1) y = -y;
  q = std::pow(s, id);
  if (id > 0.0) {
    y *= q;
  } else {
    y1 *= q;
  }
  return y + y1;
}

}  // namespace

double Hypergeometric2F1(double a, double b, double c, double x) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(x)) {
    return kNaN;
  }
  if (std::fabs(x) > 1.0 || (x == 1.0 && c <= a + b)) return ReportMathError(kMathDomain, kNaN);
  const bool aInteger = NearNonPositiveInteger(a);
  const bool bInteger = NearNonPositiveInteger(b);
  if (std::fabs(x) < 1.0) {
    if (std::fabs(b - c) < kAccepted) return std::pow(1.0 - x, -a);
    if (std::fabs(a - c) < kAccepted) return std::pow(1.0 - x, -b);
  }
  // A parameter counted as a non-positive integer is taken as that integer,
  // so that the series ends where the polynomial does.
  const double aSeries = aInteger ? std::trunc(a) : a;
  const double bSeries = bInteger ? std::trunc(b) : b;
  if (NearNonPositiveInteger(c)) {
    const double ic = std::trunc(c);
    if ((aInteger && ic < std::trunc(a)) || (bInteger && ic < std::trunc(b))) {
      return Hypergeometric2F1Series(aSeries, bSeries, c, x);
    }
    return ReportMathError(kMathOverflow, kInfinity);
  }
  if (aInteger || bInteger) return Hypergeometric2F1Series(aSeries, bSeries, c, x);
  const bool caInteger = NearNonPositiveInteger(c - a);
  const bool cbInteger = NearNonPositiveInteger(c - b);
  if (caInteger || cbInteger) {
    // (1 - x)^(c - a - b) times a polynomial; at x = 1 (where c > a + b) it
    // vanishes.
    if (x == 1.0) return 0.0;
    const double ca = caInteger ? std::trunc(c - a) : c - a;
    const double cb = cbInteger ? std::trunc(c - b) : c - b;
    return std::pow(1.0 - x, c - a - b) * Hypergeometric2F1Series(ca, cb, c, x);
  }
  if (x < -0.5) {
    const double z = -x / (1.0 - x);
    if (b <= 0.0) return std::pow(1.0 - x, -b) * Hypergeometric2F1Series(c - a, b, c, z);
    return std::pow(1.0 - x, -a) * Hypergeometric2F1Series(a, c - b, c, z);
  }
  // The direct series converges fast enough up to 0.5.
  if (x <= 0.5) return Hypergeometric2F1Series(a, b, c, x);
  const double d = c - a - b;
  // Far from the integers c - a - b makes gamma(c - a - b) overflow in both
  // connection forms, while the direct series converges fast.
  if (d > 170.0) return Hypergeometric2F1Series(a, b, c, x);
  if (x == 1.0) {
    // Gauss's sum.
    return GammaFunction(c) * GammaFunction(d) * ReciprocalGamma(c - a) * ReciprocalGamma(c - b);
  }
  if (std::fabs(d - std::nearbyint(d)) < kIntegerCloseness) {
    const double y = Hypergeometric2F1PsiExpansion(a, b, c, x);
    return std::isfinite(y) ? y : kNaN;
  }
  const double s = 1.0 - x;
  const double first = GammaFunction(d) * Hypergeometric2F1Series(a, b, 1.0 - d, s) /
                       (GammaFunction(c - a) * GammaFunction(c - b));
  const double second = std::pow(s, d) * GammaFunction(-d) *
                        Hypergeometric2F1Series(c - a, c - b, d + 1.0, s) /
                        (GammaFunction(a) * GammaFunction(b));
  if (!std::isfinite(first) || !std::isfinite(second)) return kNaN;
  return GammaFunction(c) * (first + second);
}

namespace {

// Steps 3 and 4 of the series for U at one b that is not an integer.
double TricomiUSeriesAt(double a, double b, double x, double* err) {
  const double g1 = GammaFunction(2.0 - b) * GammaFunction(a);
  const double g2 = GammaFunction(a + 1.0 - b) * GammaFunction(b);
  if (!std::isfinite(g1) || !std::isfinite(g2)) {
    *err = 1.0;
    return kNaN;
  }
  double e1;
  double e2;
  const double m1 = Hypergeometric1F1Series(a, b, x, &e1);
  const double m2 = Hypergeometric1F1Series(a + 1.0 - b, 2.0 - b, x, &e2);
  const double p1 = m1 / g2;
  const double p2 = std::pow(x, 1.0 - b) * m2 / g1;
  const double result = 3.141592653589793 / SinPi(b) * (p1 - p2);
  const double larger = std::fmax(std::fabs(p1), std::fabs(p2));
  const double difference = std::fabs(p1 - p2);
  // The parts' own errors grow by the cancellation between them.
  *err = difference > 0.0 ? (std::fmax(e1, e2) + kMachineEpsilon) * larger / difference : 1.0;
  if (!std::isfinite(*err)) *err = 1.0;
  return result;
}

}  // namespace

double TricomiUSeries(double a, double b, double x, double* err) {
  *err = 1.0;
  if (std::isnan(x) || std::isinf(x)) return kNaN;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 0.0) {
    return ReportMathError(kMathSingularity, kInfinity);
  }
  if (x < kMachineEpsilon) {
    return ReportMathError(kMathOverflow, kInfinity);
  }
  if (std::fabs(b - std::trunc(b)) < 0.0001) {
    // At (near) integer b the two parts have poles that cancel: average the
    // neighbours on both sides.
    const double below = b - 0.0005;
    const double above = b + 0.0005;
    if (below == b || above == b) return ReportMathError(kMathDomain, kNaN);
    double e1;
    double e2;
    const double u1 = TricomiUSeriesAt(a, below, x, &e1);
    const double u2 = TricomiUSeriesAt(a, above, x, &e2);
    *err = std::fmax(std::fmax(e1, e2), 1e-8);
    return 0.5 * (u1 + u2);
  }
  return TricomiUSeriesAt(a, b, x, err);
}

double TricomiU(double a, double b, double x) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(x)) return kNaN;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 0.0) {
    return ReportMathError(kMathSingularity, kInfinity);
  }
  if (x < 6.0) {
    double err;
    const double series = TricomiUSeries(a, b, x, &err);
    if (!std::isfinite(series)) return series;
    return ChooseByError(series, err, kNaN, kInfinity);
  }
  // Asymptotic series sum_k (a)_k (a + 1 - b)_k (-1/x)^k / k!, ended at a
  // vanishing term, at its smallest term (with the closing correction) or
  // after 200 terms.
  const double c = a + 1.0 - b;
  double s = 0.0;
  double term = 1.0;
  double k = 0.0;
  bool falling = false;
  bool closed = false;
  double r = 0.0;
  for (int i = 0; i < 200; ++i) {
    s += term;
    r = (k + a) * (k + c) / ((k + 1.0) * x);
    term = -r * term;
    k += 1.0;
    if (term == 0.0 || std::fabs(term) < kMachineEpsilon * std::fabs(s)) break;
    if (std::fabs(r) < 1.0) {
      falling = true;
    } else if (falling) {
      closed = true;
      break;
    }
  }
  const double error = s != 0.0 ? std::fabs(term / s) : 1.0;
  if (closed) s -= (2.5 - a - c - x - k) * term / (4.0 * r * x);
  const double asymptotic = s / std::pow(x, a);
  if (error <= kAccepted && std::isfinite(asymptotic)) return asymptotic;
  double seriesError;
  const double series = TricomiUSeries(a, b, x, &seriesError);
  if (std::isnan(series)) seriesError = 1.0;
  return ChooseByError(asymptotic, std::isfinite(asymptotic) ? error : 1.0, series,
                       seriesError);
}

double ParabolicCylinderD(double v, double x) {
  if (std::isnan(v) || std::isnan(x)) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x == -kInfinity) {
    if (v == kInfinity) return ReportMathError(kMathDomain, kNaN);
    if (v == -kInfinity) return kInfinity;
    if (v >= 0.0 && std::floor(v) == v) {
      return ReportMathError(kMathUnderflow, 0.0);
    }
    MathErrorHook(1, kMathOverflow);
    if (v >= 0.0 && std::fmod(std::floor(v), 2.0) == 0.0) return -kInfinity;
    return kInfinity;
  }
  if (std::isinf(v)) return kNaN;

  const double y = x * x / 2.0;
  if (x < 0.0 && v >= 0.0 && std::floor(v) == v) {
    // D_n(-x) = (-1)^n D_n(x) for the polynomial orders.
    const double value = ParabolicCylinderD(v, -x);
    return std::fmod(v, 2.0) == 0.0 ? value : -value;
  }
  if (x > 0.0 && y >= 6.0) {
    // D_v(x) = 2^(v/2) e^(-x^2/4) U(-v/2, 1/2, x^2/2).
    const double u = TricomiU(-v / 2.0, 0.5, y);
    if (std::isnan(u)) return u;
    return std::exp(kLn2Over2 * v - y / 2.0) * u;
  }

  // 2^(v/2) e^(-x^2/4) sqrt(pi) [M(-v/2, 1/2, y) / gamma((1 - v)/2)
  //   - sqrt(2) x M((1 - v)/2, 3/2, y) / gamma(-v/2)] with the exponential
  // series of e^y subtracted term by term.
  const double r1 = kSqrtPi * ReciprocalGamma((1.0 - v) / 2.0);
  const double r0 = kSqrtPi * ReciprocalGamma(-v / 2.0);
  const double e = std::exp(kLn2Over2 * v - y / 2.0);
  double t1 = e * r1;
  double t2 = kMinusSqrt2 * x * e * r0;
  if (t1 == 0.0 && t2 == 0.0) return 0.0;
  const double h = (v + 1.0) / 2.0;
  double s = std::exp(y) * (t1 + t2);
  if (!std::isfinite(t1) || !std::isfinite(t2) || !std::isfinite(s)) return kNaN;
  double x1 = t1;
  double x2 = t2;
  // The terms first grow (as y^k / k!), then fall: stop once they fall and
  // have dropped below DBL_EPSILON of the sum.
  double previous = 2.0 * (std::fabs(t1) + std::fabs(t2));
  for (double k = 1.0; k < 1e6; k += 1.0) {
    t1 = t1 * (k - 0.5 - h) * y / ((k - 0.5) * k);
    x1 = x1 * y / k;
    t2 = t2 * (k - h) * y / ((k + 0.5) * k);
    x2 = x2 * y / k;
    s = s + (t1 - x1) + (t2 - x2);
    if (!std::isfinite(s)) return kNaN;
    const double size = std::fabs(t1) + std::fabs(x1) + std::fabs(t2) + std::fabs(x2);
    if (size <= previous && size <= kMachineEpsilon * std::fabs(s)) break;
    previous = size;
  }
  return s;
}

}  // namespace qen
