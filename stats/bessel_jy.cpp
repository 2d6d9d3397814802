// Bessel functions of the first and second kind (after Cephes j0, j1, y0, y1,
// jv, yv with its jvs, hankel, recur, jnx and jnt; Miller's backward
// recurrence for integer orders).
#include "stats/bessel_jy.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/airy.h"
#include "stats/special_tables_bessel.h"
#include "stats/gamma.h"
#include "stats/special_helpers.h"

namespace qen {
namespace {

using namespace special_tables;

using special::kMachineEpsilon;
using special::kPi;
// Phase shifts of the large-argument forms: pi/4 for order 0 and 3 pi/4 for order 1.
constexpr double kPiOver4 = 0.7853981633974483;
constexpr double kThreePiOver4 = 2.356194490192345;
// Square root of 2/pi; divided by sqrt(a) it gives the amplitude sqrt(2 / (pi a)).
constexpr double kSqrt2OverPi = 0.7978845608028654;
constexpr double kTwoOverPi = 0.6366197723675814;
using special::kRescaleBig;
using special::kRescaleBigInverse;
// Cube roots of 2 and 4, used to scale the Airy terms of the transition expansion.
constexpr double kCubeRoot2 = 1.2599210498948732;
constexpr double kCubeRoot4 = 1.5874010519681996;
// The continued fraction of the order ratio needs about x steps; x stays
// below 3100 where it is used.
constexpr int kRatioFractionLimit = 10000;

using special::kInfinity;
using special::kNaN;

bool IsInteger(double v) { return std::floor(v) == v; }

// The phase-amplitude form shared by J0, Y0 (phase pi/4) and J1, Y1
// (phase 3 pi/4) above 5.
struct LargeArgument {
  double p;
  double wq;
  double amplitude;
};

// Evaluates two rational functions in q = (5/a)^2, which stays below 1 for a above 5; a = 10 gives
// w = 0.5 and q = 0.25. The callers combine the result as p cos - wq sin for J and p sin + wq cos
// for Y, so one set of tables serves both kinds.
LargeArgument LargeArgumentTerms(double a, const double* pp, const double* pq,
                                 const double* qp, const double* qq) {
  const double w = 5.0 / a;
  const double q = 25.0 / (a * a);
  return {PolyEvalAscending(q, pp, 6) / PolyEvalAscending(q, pq, 6),
          w * PolyEvalAscending(q, qp, 7) / PolyEvalAscending(q, qq, 7),
          kSqrt2OverPi / std::sqrt(a)};
}

}  // namespace

// Computes x^n / n! for x >= 0; a negative x could reach the logarithm below.
double PowerOverFactorial(double x, std::int64_t n) {
  if (n == 0) return 1.0;
  if (x == 0.0) return 0.0;
  // 170! is the largest factorial a double can hold. A power that overflows or falls into the
  // subnormal range also goes to the logarithmic form, where it can still combine with the
  // factorial to a usable value.
  if (n <= 170) {
    const double power = std::pow(x, static_cast<double>(n));
    if (std::isfinite(power) && power >= DBL_MIN) {
      return power / Factorial(static_cast<std::int32_t>(n));
    }
  }
  const double dn = static_cast<double>(n);
  return std::exp(dn * std::log(x) - LogGamma(dn + 1.0));
}

double BesselJ0(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  const double a = std::fabs(x);
  if (a <= 5.0) {
    const double z = a * a;
    if (a < 1e-5) return 1.0 - z / 4.0;
    // The constants are the squares of the first two zeros of J0, about 2.405 and 5.520. Factoring
    // them out keeps relative accuracy near the zero inside this range, where the result itself
    // tends to 0.
    const double p = (z - 5.783185962946784) * (z - 30.471262343662087);
    return p * PolyEvalAscending(z, kJ0RP, 3) / PolyEvalAscending(z, kJ0RQ, 8);
  }
  const LargeArgument t = LargeArgumentTerms(a, kJ0PP, kJ0PQ, kJ0QP, kJ0QQ);
  const double xn = a - kPiOver4;
  return (t.p * std::cos(xn) - t.wq * std::sin(xn)) * t.amplitude;
}

double BesselJ1(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  const double a = std::fabs(x);
  if (a <= 5.0) {
    const double z = x * x;
    const double w = PolyEvalAscending(z, kJ1RP, 3) / PolyEvalAscending(z, kJ1RQ, 8);
    // The squared zeros of J1, about 3.832 and 7.016, are factored out as in BesselJ0. The factor
    // x makes this branch odd, whereas the branch below works on |x| and restores the sign at the
    // end.
    return w * x * (z - 14.681970642123893) * (z - 49.2184563216946);
  }
  const LargeArgument t = LargeArgumentTerms(a, kJ1PP, kJ1PQ, kJ1QP, kJ1QQ);
  const double xn = a - kThreePiOver4;
  const double value = (t.p * std::cos(xn) - t.wq * std::sin(xn)) * t.amplitude;
  return x < 0 ? -value : value;
}

double BesselY0(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x <= 5.0) {
    const double z = x * x;
    const double w = PolyEvalAscending(z, kY0YP, 7) / PolyEvalAscending(z, kY0YQ, 7);
    // Y0 has a logarithmic singularity at 0; it is carried by the J0 term, so the rational part
    // only has to fit a smooth remainder.
    return w + kTwoOverPi * std::log(x) * BesselJ0(x);
  }
  const LargeArgument t = LargeArgumentTerms(x, kJ0PP, kJ0PQ, kJ0QP, kJ0QQ);
  const double xn = x - kPiOver4;
  return (t.p * std::sin(xn) + t.wq * std::cos(xn)) * t.amplitude;
}

double BesselY1(double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x <= 5.0) {
    const double z = x * x;
    const double w = x * (PolyEvalAscending(z, kY1YP, 5) / PolyEvalAscending(z, kY1YQ, 8));
    // Besides the logarithm, Y1 has a pole at 0, which the -1/x term supplies explicitly.
    return w + kTwoOverPi * (BesselJ1(x) * std::log(x) - 1.0 / x);
  }
  const LargeArgument t = LargeArgumentTerms(x, kJ1PP, kJ1PQ, kJ1QP, kJ1QQ);
  const double xn = x - kThreePiOver4;
  return (t.p * std::sin(xn) + t.wq * std::cos(xn)) * t.amplitude;
}

// Reduces negative orders with J_{-n} = (-1)^n J_n, then picks a method by comparing |x| with n:
// upward recurrence, leading series term or downward recurrence.
double BesselJn(std::int32_t order, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  std::int64_t n = order;
  double sign = 1.0;
  if (n < 0) {
    // The 64-bit copy makes this negation valid for INT32_MIN too.
    n = -n;
    if (n & 1) sign = -1.0;
  }
  if (n == 0) return sign * BesselJ0(x);
  if (x == 0.0) return 0.0;
  if (n == 1) return sign * BesselJ1(x);
  const double a = std::fabs(x);
  const double dn = static_cast<double>(n);
  double value;
  // Upward recurrence is stable only while the order stays below the argument; beyond that,
  // rounding errors grow along with Y_n and swamp J_n.
  if (a > dn) {
    double previous = BesselJ0(a);
    double current = BesselJ1(a);
    if (!std::isfinite(previous) || !std::isfinite(current)) return kNaN;
    for (std::int64_t k = 1; k < n; ++k) {
      const double next = (2.0 * static_cast<double>(k) / a) * current - previous;
      previous = current;
      current = next;
    }
    value = current;
  } else if ((a / 2.0) * (a / 2.0) <= kMachineEpsilon * (dn + 1.0) ||
             PowerOverFactorial(a / 2.0, n) == 0.0) {
    // Tiny arguments: the leading term of the series (the recurrence's
    // factors 2j/x would overflow); it bounds |J_n|, so where it underflows
    // so does J_n.
    value = PowerOverFactorial(a / 2.0, n);
  } else {
    // Miller's backward recurrence, normalised by J0 + 2 (J2 + J4 + ...) = 1.
    const std::int64_t m =
        2 * ((n + static_cast<std::int64_t>(std::sqrt(100.0 * dn))) / 2);
    // The start values are arbitrary, because the recurrence is linear and the final division
    // removes their scale. The start order m is even and well above n: n = 10 gives 2 * ((10 + 31)
    // / 2) = 40.
    double next = 0.0;    // b_{j+1}
    double current = 1.0; // b_j
    double saved = 0.0;
    double sum = 0.0;
    bool add = false;
    for (std::int64_t j = m; j > 0; --j) {
      const double lower = (2.0 * static_cast<double>(j) / a) * current - next;
      next = current;
      current = lower;
      // All four values shrink by the same factor, so their ratios, and with them the result, stay
      // the same.
      while (std::fabs(current) > 1e10) {
        current *= 1e-10;
        next *= 1e-10;
        saved *= 1e-10;
        sum *= 1e-10;
      }
      // The first pass yields b_{m-1}, an odd order, so the flag starts false and then takes every
      // second value, the even orders down to b_0.
      if (add) sum += current;
      add = !add;
      // After the shift next holds b_j, so this stores the unscaled value for the requested order.
      if (j == n) saved = next;
    }
    // sum includes b_0 once, so 2 * sum - b_0 equals b_0 + 2 (b_2 + b_4 + ...), the normalising
    // sum.
    value = saved / (2.0 * sum - current);
  }
  // The recurrences ran on |x|; odd orders are odd functions, so the sign is put back here,
  // separately from the sign of a negative order.
  if (x < 0.0 && (n & 1)) value = -value;
  return sign * value;
}

// Climbs from Y0 and Y1 by the same three-term recurrence as BesselJn. For Y this direction is
// stable at every n, because Y_n is the growing solution once the order passes x.
double BesselYn(std::int32_t order, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  std::int64_t n = order;
  double sign = 1.0;
  if (n < 0) {
    n = -n;
    if (n & 1) sign = -1.0;
  }
  if (n == 0) return BesselY0(x);
  if (n == 1) return sign * BesselY1(x);
  double previous = BesselY0(x);
  double current = BesselY1(x);
  if (!std::isfinite(previous) || !std::isfinite(current)) return kNaN;
  for (std::int64_t k = 1; k < n; ++k) {
    const double next = (2.0 * static_cast<double>(k) / x) * current - previous;
    previous = current;
    current = next;
    if (std::isinf(current)) {
      // Y_n grows without bound in n; the recurrence has overflowed.
      return ReportMathError(kMathOverflow, sign * current);
    }
  }
  return sign * current;
}

// Sums the power series with the term ratio (-x^2/4) / (k (k + v)) and multiplies by (x/2)^v /
// gamma(v + 1). For v = 0.5 and x = 1 the sum runs 1, 0.8333, 0.8417 towards sin(1) = 0.8415. A
// negative integer v would make a divisor zero; BesselJv turns such orders positive first.
double BesselJvSeries(double v, double x) {
  const double z = -x * x / 4.0;
  double u = 1.0;
  double s = 1.0;
  double k = 1.0;
  double change;
  do {
    u *= z / ((k + v) * k);
    s += u;
    k += 1.0;
    change = s != 0.0 ? std::fabs(u / s) : 1.0;
  } while (change > kMachineEpsilon);
  const double h = x / 2.0;
  // For orders above -1 gamma(v + 1) is positive, so its logarithm suffices and large orders do
  // not overflow. Below -1 the gamma function can be negative, and the signed forms below are
  // needed.
  if (x >= 0.0 && v >= -1.0) return s * std::exp(v * std::log(h) - LogGamma(v + 1.0));
  const double power = std::pow(h, v);
  const double gamma = GammaFunction(v + 1.0);
  if (std::isfinite(power) && power != 0.0 && std::isfinite(gamma) &&
      std::fabs(gamma) >= DBL_MIN) {
    return s * power / gamma;
  }
  return s * ExpOverGamma(v * std::log(h), v + 1.0);
}

// Builds the two alternating sums of Hankel's expansion for large x, with even terms in p and odd
// terms in q. The series generally diverges in the end, so the pair with the smallest last term is
// kept. For v = 0.5 the first term is already 0, which leaves p = 1 and q = 0, the exact closed
// form.
double BesselHankelAsymptotic(double v, double x) {
  const double m = 4.0 * v * v;
  const double z = 8.0 * x;
  double j = 1.0;
  double k = 1.0;
  double p = 1.0;
  double u = (m - 1.0) / z;
  double q = u;
  double sign = 1.0;
  double conv = 1.0;
  bool settled = false;
  double pp = 0.0;
  double qq = 0.0;
  double t = 1.0;
  while (t > kMachineEpsilon) {
    k += 2.0;
    j += 1.0;
    sign = -sign;
    u *= (m - k * k) / (j * z);
    p += sign * u;
    k += 2.0;
    j += 1.0;
    u *= (m - k * k) / (j * z);
    q += sign * u;
    t = std::fabs(u / p);
    if (t < conv) {
      conv = t;
      qq = q;
      pp = p;
      settled = true;
    }
    // Stop where the terms start to grow.
    if (settled && t > conv) break;
  }
  const double w = x - (0.5 * v + 0.25) * kPi;
  return std::sqrt(2.0 / (kPi * x)) * (pp * std::cos(w) - qq * std::sin(w));
}

// Handles x close to the order n, measured by z = (x - n) / n^(1/3), with corrections in powers of
// n^(-2/3). BesselUniformAsymptotic calls it for |z| <= 0.7, where its own formulas would divide
// by 1 - (x/n)^2 near 0.
double BesselTransitionExpansion(double n, double x) {
  const double cbn = CubeRoot(n);
  const double z = (x - n) / cbn;
  double ai, aip, bi, bip;
  // Only ai and aip are used, but asking for aip obliges the caller to pass a valid bip.
  AiryFunctions(-kCubeRoot2 * z, &ai, &bi, &aip, &bip);
  const double zz = z * z;
  const double z3 = zz * z;
  const double f[5] = {1.0, -z / 5.0, PolyEvalDescending(z3, kJntPF2, 1) * zz,
                       PolyEvalDescending(z3, kJntPF3, 2),
                       PolyEvalDescending(z3, kJntPF4, 3) * z};
  const double g[4] = {0.3 * zz, PolyEvalDescending(z3, kJntPG1, 1),
                       PolyEvalDescending(z3, kJntPG2, 2) * z,
                       PolyEvalDescending(z3, kJntPG3, 2) * zz};
  double pp = 0.0;
  double qq = 0.0;
  double nk = 1.0;
  const double n23 = CubeRoot(n * n);
  for (int k = 0; k <= 4; ++k) {
    pp += f[k] * nk;
    if (k != 4) qq += g[k] * nk;
    nk /= n23;
  }
  return kCubeRoot2 * ai * pp / cbn + kCubeRoot4 * aip * qq / n;
}

// Maps x/n to the variable zeta, which is positive for x < n and negative for x > n, so a single
// Airy expression covers both the decaying and the oscillating side. Two sums in powers of 1/n^2
// correct the Ai and Ai' terms.
double BesselUniformAsymptotic(double n, double x) {
  const double cbn = CubeRoot(n);
  double z = (x - n) / cbn;
  if (std::fabs(z) <= 0.7) return BesselTransitionExpansion(n, x);

  z = x / n;
  const double zz = 1.0 - z * z;
  if (zz == 0.0) return 0.0;
  double t;
  double zeta;
  double sz;
  int nflg;
  if (zz > 0.0) {
    sz = std::sqrt(zz);
    t = 1.5 * (std::log((1.0 + sz) / z) - sz);  // zeta^(3/2)
    zeta = CubeRoot(t * t);
    nflg = 1;
  } else {
    sz = std::sqrt(-zz);
    t = 1.5 * (sz - std::acos(1.0 / z));
    zeta = -CubeRoot(t * t);
    nflg = -1;
  }
  // As t is |zeta|^(3/2), these are |zeta|^(-3/2) and |zeta|^(1/2).
  const double z32i = std::fabs(1.0 / t);
  const double sqz = CubeRoot(t);

  const double n23 = CubeRoot(n * n);
  double ai, aip, bi, bip;
  AiryFunctions(n23 * zeta, &ai, &bi, &aip, &bip);

  double u[8];
  u[0] = 1.0;
  const double zzi = 1.0 / zz;
  u[1] = PolyEvalDescending(zzi, kJnxP1, 1) / sz;
  u[2] = PolyEvalDescending(zzi, kJnxP2, 2) / zz;
  u[3] = PolyEvalDescending(zzi, kJnxP3, 3) / (sz * zz);
  double pp = zz * zz;
  u[4] = PolyEvalDescending(zzi, kJnxP4, 4) / pp;
  u[5] = PolyEvalDescending(zzi, kJnxP5, 5) / (pp * sz);
  pp *= zz;
  u[6] = PolyEvalDescending(zzi, kJnxP6, 6) / pp;
  u[7] = PolyEvalDescending(zzi, kJnxP7, 7) / (pp * sz);

  pp = 0.0;
  double qq = 0.0;
  double np = 1.0;
  bool doa = true;
  bool dob = true;
  double akl = DBL_MAX;
  double bkl = DBL_MAX;
  for (int k = 0; k <= 3; ++k) {
    const int tk = 2 * k;
    const int tkp1 = tk + 1;
    double zp = 1.0;
    double ak = 0.0;
    double bk = 0.0;
    for (int s = 0; s <= tk; ++s) {
      if (doa) {
        // For x > n nflg is -1, and the signs then run in pairs: plus for s = 0 and 1, minus for 2
        // and 3. For x < n every sign is plus.
        const double sign = (s & 3) > 1 ? nflg : 1;
        ak += sign * kJnxMu[s] * zp * u[tk - s];
      }
      if (dob) {
        const int m = tkp1 - s;
        const double sign = ((m + 1) & 3) > 1 ? nflg : 1;
        bk += sign * kJnxLambda[s] * zp * u[m];
      }
      zp *= z32i;
    }
    if (doa) {
      ak *= np;
      const double magnitude = std::fabs(ak);
      if (magnitude < akl) {
        akl = magnitude;
        pp += ak;
      } else {
        // Each sum stops by itself once a term fails to shrink, since later terms of an asymptotic
        // series would only add error.
        doa = false;
      }
    }
    if (dob) {
      bk += kJnxLambda[tkp1] * zp * u[0];
      bk *= -np / sqz;
      const double magnitude = std::fabs(bk);
      if (magnitude < bkl) {
        bkl = magnitude;
        qq += bk;
      } else {
        dob = false;
      }
    }
    if (np < kMachineEpsilon) break;
    np /= n * n;
  }
  // Normalising factor (4 zeta / (1 - z^2))^(1/4).
  t = std::sqrt(std::sqrt(4.0 * zeta / zz));
  // zeta and 1 - z^2 have the same sign, so the fourth root in t is taken of a positive number on
  // both sides.
  return t * (ai * pp / cbn + aip * qq / (n23 * n));
}

// Returns J_target / J_order without knowing either value. A continued fraction gives J_n /
// J_{n-1}, and downward recurrence then carries the ratio to the target. Both orders are also
// outputs: order may drop by one and target may rise by one, so callers must use the updated
// values. The target must lie below the order by a whole number of at least 2, as the recurrence
// always takes a step.
double BesselRatioRecurrence(double* order, double x, double* target) {
  double n = *order;
  bool lowered = n >= 0.0;  // only negative orders may step down once
  double ans;
  for (;;) {
    double pkm2 = 0.0;
    double qkm2 = 1.0;
    double pkm1 = x;
    double qkm1 = n + n;
    const double xk = -x * x;
    double yk = qkm1;
    ans = 1.0;
    int steps = 0;
    double t;
    do {
      yk += 2.0;
      const double pk = pkm1 * yk + pkm2 * xk;
      const double qk = qkm1 * yk + qkm2 * xk;
      pkm2 = pkm1;
      pkm1 = pk;
      qkm2 = qkm1;
      qkm1 = qk;
      // A denominator near zero gives no usable ratio; r = 0 sets t to 1, which keeps the loop
      // going.
      const double r = std::fabs(qk) > kMachineEpsilon ? pk / qk : 0.0;
      if (r != 0.0) {
        t = std::fabs((ans - r) / r);
        ans = r;
      } else {
        t = 1.0;
      }
      if (++steps >= kRatioFractionLimit && !(t < kMachineEpsilon)) {
        return ReportMathError(kMathPrecisionLoss, kNaN);
      }
      // Numerators and denominators are scaled together, so pk / qk is unaffected while overflow
      // is avoided.
      if (std::fabs(pk) > kRescaleBig) {
        pkm2 *= kRescaleBigInverse;
        pkm1 *= kRescaleBigInverse;
        qkm2 *= kRescaleBigInverse;
        qkm1 *= kRescaleBigInverse;
      }
    } while (!(t < kMachineEpsilon) && !std::isnan(t));
    // A small ratio means J_n is close to a zero relative to J_{n-1}, a poor base for scaling. The
    // fraction is then recomputed once from the next lower order.
    if (!lowered && std::fabs(ans) < 0.125) {
      lowered = true;
      n -= 1.0;
      *order = n;
      continue;
    }
    break;
  }

  // Backward recurrence J_{k-1} = (2k/x) J_k - J_{k+1}.
  const double kf = *target;
  // J_n is set to 1, which makes J_{n-1} equal to 1 / ans; everything after this is relative to
  // J_n.
  double pk = 1.0;
  double pkm1 = 1.0 / ans;
  double pkm2 = pkm1;
  double k = n - 1.0;
  double r = 2.0 * k;
  do {
    pkm2 = (pkm1 * r - pk * x) / x;
    pk = pkm1;
    pkm1 = pkm2;
    r -= 2.0;
    k -= 1.0;
  } while (k > kf + 0.5);
  // Of the last two iterates take the larger: it carries less cancellation.
  if (kf >= 0.0 && std::fabs(pk) > std::fabs(pkm1)) {
    k += 1.0;
    pkm2 = pk;
  }
  *target = k;
  return pkm2;
}

// Chooses a method by order and argument. Integer orders within int32 go to BesselJn; other orders
// use a series, an asymptotic form, or a recurrence to an order where one of these works.
double BesselJv(double v, double x) {
  if (std::isnan(v) || std::isnan(x) || std::isinf(x)) return kNaN;
  const double av = std::fabs(v);
  const bool integer = IsInteger(av);
  if (v < -200.0 && !integer) return ReportMathError(kMathDomain, kNaN);
  double sign = 1.0;
  if (integer) {
    // Removes multiples of 16384, which are even and leave the parity alone: 16387 becomes 3, so
    // the order is odd.
    const double i = av - 16384.0 * std::floor(av / 16384.0);
    const bool odd = std::fmod(i, 2.0) != 0.0;
    if (v < 0.0) {
      if (odd) sign = -sign;
      v = av;
    }
    if (x < 0.0) {
      if (odd) sign = -sign;
      x = -x;
    }
    if (v <= 2147483647.0) return sign * BesselJn(static_cast<std::int32_t>(v), x);
  }
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);

  if (x < kMachineEpsilon) {
    // The leading term (x/2)^v / gamma(v + 1) of the series.
    if (x == 0.0) {
      if (v > 0.0) return 0.0;
      // The sign of gamma(v + 1), as for I_v(0).
      const bool negative = v + 1.0 < 0.0 && SinPi(v + 1.0) < 0.0;
      return ReportMathError(kMathOverflow, sign * (negative ? -kInfinity : kInfinity));
    }
    const double value = sign * ExpOverGamma(v * std::log(x / 2.0), v + 1.0);
    if (value == 0.0) return ReportMathError(kMathUnderflow, value);
    if (std::isinf(value)) return ReportMathError(kMathOverflow, value);
    return value;
  }

  const double sqrtX = 3.6 * std::sqrt(x);
  // With v = 25.5 the limit is about 18.2, so the series serves x below that.
  if (av > 17.0 && x < 3.6 * std::sqrt(av)) return sign * BesselJvSeries(v, x);
  if (x > 17.0 && av < sqrtX) return sign * BesselHankelAsymptotic(v, x);
  // Orders here are positive, since non-integer orders below -200 have returned and integers were
  // made positive. At v = 200 the uniform expansion is used up to x = 12000.
  if (av >= 200.0) {
    const double t = x / (v * v);
    return sign * (t <= 0.3 ? BesselUniformAsymptotic(v, x) : BesselHankelAsymptotic(v, x));
  }

  // What remains is an order too large for Hankel's form and too small for the uniform one. With v
  // = 50.5 and x = 30, k is about 19.7 and kk becomes 19.5, which has the same fraction as v, as
  // the recurrence moves in whole steps.
  double k = sqrtX <= 17.0 ? 2.0 : sqrtX;
  double kk;
  double q;
  if (av > k + 3.0) {
    if (v < 0.0) k = -k;
    kk = std::floor(k) + (v - std::floor(v));
    if (v > 0.0) {
      q = BesselRatioRecurrence(&v, x, &kk);
    } else {
      // For negative v the base order is the upper end, so the roles swap: v = -10.3 and x = 5
      // give kk = -1.3, and the recurrence runs from there down to v.
      double t = kk;
      double w = v;
      q = BesselRatioRecurrence(&t, x, &w);
      kk = t;
    }
    if (std::isnan(q)) return q;
    if (q == 0.0) return 0.0;
  } else {
    kk = v;
    q = 1.0;
  }
  const double y = std::fabs(kk);
  const double t = y < 26.0 ? (0.0083 * y + 0.09) * y + 12.9 : 0.9 * y;
  const double r = x > t ? BesselHankelAsymptotic(kk, x) : BesselJvSeries(kk, x);
  // q is J_kk / J_v for positive v, hence the division, and J_v / J_kk for negative v, hence the
  // product. The sign test on v is reliable because only negative orders can be lowered.
  return v > 0.0 ? sign * r / q : sign * r * q;
}

// Integer orders go to BesselYn, because the general formula would divide by sin(pi v) = 0. Other
// orders combine J_v and J_{-v}; for v = 0.5 the cosine is 0 and the sine 1, leaving -J_{-0.5}. As
// both signs of v are needed, non-integer orders beyond 200 either way end in a domain error here
// or in BesselJv.
double BesselYv(double v, double x) {
  if (std::isnan(v) || std::isnan(x) || std::isinf(x)) return kNaN;
  if (std::isinf(v)) return kNaN;
  if (x <= 0.0) return ReportMathError(kMathDomain, kNaN);
  if (v - std::floor(v) < 1e-8) {
    if (IsInteger(v)) {
      if (std::fabs(v) > 2147483647.0) return ReportMathError(kMathDomain, kNaN);
      return BesselYn(static_cast<std::int32_t>(v), x);
    }
    MathErrorHook(1, kMathPrecisionLoss);
  }
  if (v < -200.0) return ReportMathError(kMathDomain, kNaN);
  const double j1 = BesselJv(v, x);
  const double j2 = BesselJv(-v, x);
  if (!std::isfinite(j1) || !std::isfinite(j2)) return kNaN;
  return (CosPi(v) * j1 - j2) / SinPi(v);
}

// Uses j_n(x) = sqrt(pi / (2x)) J_{n+1/2}(x). The value at 0 for n >= 0 is returned beforehand,
// since the factor divides by x.
double SphericalBesselJ(std::int32_t n, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 0.0 && n >= 0) return n == 0 ? 1.0 : 0.0;
  return std::sqrt(kPi / (2.0 * x)) * BesselJv(static_cast<double>(n) + 0.5, x);
}

double SphericalBesselY(std::int32_t n, double x) {
  if (std::isnan(x) || x == -kInfinity) return kNaN;
  if (x == kInfinity) return 0.0;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 0.0) {
    // y_{-1}(x) = sin(x)/x and y_{-n-1} = (-1)^n j_n: finite at 0 for n < 0.
    if (n == -1) return 1.0;
    if (n < -1) return 0.0;
    // For n >= 0 the function has a pole at 0 and tends to minus infinity from the right.
    return ReportMathError(kMathSingularity, -kInfinity);
  }
  return std::sqrt(kPi / (2.0 * x)) * BesselYv(static_cast<double>(n) + 0.5, x);
}

}  // namespace qen
