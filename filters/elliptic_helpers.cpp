#include "filters/elliptic_helpers.h"

#include <cmath>

namespace qen {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kMaxRounds = 25;

}  // namespace

double FilterEllipticK(double kc) {
  double a = 1.0;
  double b = kc;
  for (int round = 0; round < kMaxRounds; ++round) {
    const double mean = (a + b) * 0.5;
    const double geometric = std::sqrt(a * b);
    a = mean;
    b = geometric;
    if ((a - b) / a < 1e-15) break;
  }
  return kPi / a * 0.5;
}

StatusCode FilterJacobiSnCnDn(double u, double kc, double* sn, double* cn,
                              double* dn) {
  if (u == 0.0) {
    *sn = 0.0;
    *cn = 1.0;
    *dn = 1.0;
    return kSuccess;
  }
  // The AGM scale from (1, kc), every pair kept for the way back.
  double as[kMaxRounds];
  double bs[kMaxRounds];
  double a = 1.0;
  double b = kc;
  int last = 0;  // index of the last stored pair
  for (;;) {
    as[last] = a;
    bs[last] = b;
    const double mean = (a + b) * 0.5;
    const double geometric = std::sqrt(a * b);
    a = mean;
    b = geometric;
    if ((a - b) / a < 1e-15 || last + 1 == kMaxRounds) break;
    ++last;
  }
  // Back from the converged amplitude: c runs through cot of the successive
  // amplitudes scaled by the means, d through dn.  Every stored pair takes
  // part, which keeps sn, cn and dn exact to rounding.
  double c = a / std::tan(a * u);
  double d = 1.0;
  double p = a;
  for (int j = last; j >= 0; --j) {
    const double e = c * c / p;
    c = c * d;
    p = as[j];
    d = (bs[j] + e) / (e + as[j]);
  }
  const double s = 1.0 / std::sqrt(c * c + 1.0);
  *sn = s;
  *cn = s * c;
  *dn = d;
  return kSuccess;
}

double FilterInverseSc(double x, double kc) {
  // Landen's descending transformation on y = cot(phi) with a count of the
  // quadrants that the doubling angle passes.
  double a = 1.0;
  double b = kc;
  double y = 1.0 / x;
  double m = 0.0;
  for (int count = 1;; ++count) {
    const double ab = a * b;
    const double sum = a + b;
    const double geometric = std::sqrt(ab);
    y = y - ab / y;
    if (y == 0.0) y = geometric * 1e-15;
    if (std::fabs(sum - 2.0 * geometric) < 1.2e-7 * sum) {
      if (y < 0.0) m += 1.0;
      return (std::atan(sum / y) + m * kPi) / sum;
    }
    m = 2.0 * m + (y < 0.0 ? 1.0 : 0.0);
    if (count == kMaxRounds) return (std::atan(sum / y) + m * kPi) / sum;
    a = sum;
    b = 2.0 * geometric;
  }
}

double ModulusFromNome(double ratio) {
  const double q = std::exp(-kPi * ratio);
  // theta2 / (2 q^(1/4)) and theta3, term by term.
  double num = 1.0;
  double den = 1.0;
  for (int n = 1; n < kMaxRounds; ++n) {
    const double term = std::pow(q, static_cast<double>(n * (n + 1)));
    num += term;
    den += 2.0 * std::pow(q, static_cast<double>(n * n));
    if (term < 1e-15) break;
  }
  const double k = 4.0 * std::sqrt(q) * num * num / (den * den);
  return k > 1.0 ? 1.0 : k;
}

StatusCode EllipticFilterParameters(double ripple, double attenuation,
                                    std::int32_t order,
                                    EllipticParameters* out) {
  const double n = static_cast<double>(order);
  EllipticParameters& p = *out;
  p.eps = std::sqrt(std::pow(10.0, 0.1 * ripple) - 1.0);
  p.k1 = p.eps / std::sqrt(std::pow(10.0, 0.1 * attenuation) - 1.0);
  p.k1c = std::sqrt(1.0 - p.k1 * p.k1);
  p.K1 = FilterEllipticK(p.k1c);
  p.K1c = FilterEllipticK(p.k1);
  // The degree equation K'(k)/K(k) = K'(k1) / (N K(k1)).
  p.k = ModulusFromNome(p.K1c / p.K1 / n);
  p.kc = std::sqrt(1.0 - p.k * p.k);
  p.K = FilterEllipticK(p.kc);
  p.Kc = FilterEllipticK(p.k);
  p.nu0 = FilterInverseSc(1.0 / p.eps, p.k1) * (p.K / n) / p.K1;
  return FilterJacobiSnCnDn(p.nu0, p.k, &p.sn0, &p.cn0, &p.dn0);
}

}  // namespace qen
