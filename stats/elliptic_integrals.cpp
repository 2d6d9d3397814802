#include "stats/elliptic_integrals.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/special_tables_elliptic.h"

namespace qen {
namespace {

using special::kInfinity;
using special::kMachineEpsilon;
using special::kNaN;
using special::kPi;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kLog4 = 1.3862943611198906;

bool OutsideUnitInterval(double m) { return m < 0.0 || m > 1.0; }

// Descending Landen transformation of the amplitude p (>= 0) by the
// arithmetic-geometric mean of 1 and sqrt(1 - m).  On return: the reduced
// amplitude atan(t) + k pi divided by d a, the common factor of F, and the
// sum e of c_n sin(p_n) that the integral of the second kind adds.
struct LandenResult {
  double first_kind;
  double sum;
};

LandenResult LandenAgm(double p, double m) {
  double a = 1.0;
  double b = std::sqrt(1.0 - m);
  double c = std::sqrt(m);
  double t = std::tan(p);
  double k = std::trunc((p + kHalfPi) / kPi);
  double d = 1.0;
  double e = 0.0;
  while (std::fabs(c / a) > kMachineEpsilon) {
    double r = b / a;
    p = p + std::atan(t * r) + k * kPi;
    k = std::trunc((p + kHalfPi) / kPi);
    t = t * (1.0 + r) / (1.0 - r * t * t);
    // The new a and b both come from the old pair.
    c = (a - b) / 2.0;
    double g = std::sqrt(a * b);
    a = (a + b) / 2.0;
    b = g;
    d += d;
    e += c * std::sin(p);
  }
  return {(std::atan(t) + k * kPi) / (d * a), e};
}

}  // namespace

double EllipticK(double m) {
  if (IsNaN(m) || InfinitySign(m) != 0) return kNaN;
  if (OutsideUnitInterval(m)) return ReportMathError(kMathDomain, kNaN);
  if (m == 1.0) return ReportMathError(kMathSingularity, kInfinity);
  double p = 1.0 - m;
  if (p <= 7e-6) return kLog4 - 0.5 * std::log(p);
  return PolyEvalDescending(p, special_tables::kEllipticKP, 10) -
         std::log(p) * PolyEvalDescending(p, special_tables::kEllipticKQ, 10);
}

double EllipticE(double m) {
  if (IsNaN(m) || InfinitySign(m) != 0) return kNaN;
  if (OutsideUnitInterval(m)) return ReportMathError(kMathDomain, kNaN);
  double p = 1.0 - m;
  if (p == 0.0) return 1.0;
  return PolyEvalDescending(p, special_tables::kEllipticEP, 10) -
         std::log(p) * p * PolyEvalDescending(p, special_tables::kEllipticEQ, 9);
}

double EllipticF(double phi, double m) {
  if (IsNaN(phi) || IsNaN(m) || InfinitySign(phi) != 0 || InfinitySign(m) != 0) return kNaN;
  if (OutsideUnitInterval(m)) return ReportMathError(kMathDomain, kNaN);
  double sign = phi < 0.0 ? -1.0 : 1.0;
  double a = std::fabs(phi);
  if (m == 1.0 && a >= kHalfPi - kMachineEpsilon) {
    // F(phi | 1) is infinite from the first quarter period on.
    return ReportMathError(kMathSingularity, sign * kInfinity);
  }
  if (a > kHalfPi + kMachineEpsilon) {
    // Whole half periods n (even) contribute n K(m) each; the remainder
    // lies in [-pi/2, pi/2).
    double q = a / kHalfPi;
    double n = std::trunc(q);
    if (std::fmod(n, 2.0) == 1.0) n += 1.0;
    return sign * (EllipticF((q - n) * kHalfPi, m) + n * EllipticK(m));
  }
  if (phi == 0.0) return 0.0;
  if (m == 0.0) return phi;
  // At pi/2 within rounding the transformation below starts from tan(phi)
  // near 1e16 and can count a half period too many.
  if (std::fabs(a - kHalfPi) <= kMachineEpsilon) return sign * EllipticK(m);
  if (m == 1.0) return sign * std::log(std::tan((kHalfPi + a) / 2.0));
  return sign * LandenAgm(a, m).first_kind;
}

double EllipticEIncomplete(double phi, double m) {
  if (IsNaN(phi) || IsNaN(m) || InfinitySign(phi) != 0 || InfinitySign(m) != 0) return kNaN;
  if (OutsideUnitInterval(m)) return ReportMathError(kMathDomain, kNaN);
  if (m == 0.0) return phi;
  double sign = phi < 0.0 ? -1.0 : 1.0;
  double a = std::fabs(phi);
  if (m == 1.0) {
    double k = std::trunc((a + kHalfPi) / kPi);
    return sign * (2.0 * k + std::sin(a - k * kPi));
  }
  LandenResult landen = LandenAgm(a, m);
  double r = a / kHalfPi;
  double f = r - std::trunc(r);
  double value;
  if (f < 4.0 * r * kMachineEpsilon || f > 1.0 - 4.0 * r * kMachineEpsilon) {
    // A multiple of pi/2 within rounding: r quarter periods of E(m).
    value = EllipticE(m) * r;
  } else {
    value = EllipticE(m) / EllipticK(m) * landen.first_kind + landen.sum;
  }
  return sign * value;
}

double JacobiElliptic(double u, double m, double* cn, double* sn, double* dn) {
  if (IsNaN(u) || IsNaN(m) || InfinitySign(u) != 0 || InfinitySign(m) != 0) return kNaN;
  if (OutsideUnitInterval(m)) return ReportMathError(kMathDomain, kNaN);
  double phi;
  if (m < 1e-9) {
    phi = u - 0.25 * m * (u - std::sin(u) * std::cos(u));
  } else if (m > 0.999999999) {
    // The Gudermannian, the amplitude at m = 1.
    phi = 2.0 * std::atan(std::exp(u)) - kHalfPi;
  } else {
    constexpr int kLevels = 9;
    double a[kLevels];
    double c[kLevels];
    a[0] = 1.0;
    c[0] = std::sqrt(m);
    double b = std::sqrt(1.0 - m);
    double twon = 1.0;
    int i = 0;
    if (std::fabs(c[0]) > kMachineEpsilon) {
      do {
        if (i > kLevels - 2) {
          // Not converged in the levels kept: report and go on with them.
          MathErrorHook(1, kMathOverflow);
          break;
        }
        a[i + 1] = (a[i] + b) / 2.0;
        c[i + 1] = (a[i] - b) / 2.0;
        b = std::sqrt(a[i] * b);
        twon *= 2.0;
        ++i;
      } while (std::fabs(c[i] / a[i]) > kMachineEpsilon);
    }
    phi = twon * a[i] * u;
    for (int j = i; j >= 1; --j) phi = (std::asin(c[j] * std::sin(phi) / a[j]) + phi) / 2.0;
  }
  double s = std::sin(phi);
  if (sn != nullptr) *sn = s;
  if (cn != nullptr) *cn = std::cos(phi);
  if (dn != nullptr) *dn = std::sqrt(1.0 - m * s * s);
  return phi;
}

}  // namespace qen
