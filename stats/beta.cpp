#include "stats/beta.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/gamma.h"
#include "stats/special_constants.h"

namespace qen {
namespace {

using special::kMachineEpsilon;
using special::kNaN;
using special::kRescaleBig;
using special::kRescaleBigInverse;

constexpr int kFractionIterations = 100;

// The continued fraction shared by incbcf and incbd: they differ in the
// variable and in the direction in which k2 and k6 move.  k2 and k6 start
// at (a + b, b - 1) for the first fraction, (b - 1, a + b) for the second.
double BetaFraction(double a, double b, double x, bool second) {
  double k1 = a;
  double k2 = second ? b - 1.0 : a + b;
  double k3 = a;
  double k4 = a + 1.0;
  double k5 = 1.0;
  double k6 = second ? a + b : b - 1.0;
  double k7 = a + 1.0;
  double k8 = a + 2.0;
  const double k2step = second ? -1.0 : 1.0;
  const double k6step = second ? 1.0 : -1.0;
  const double z = second ? x / (1.0 - x) : x;
  double pkm2 = 0.0;
  double qkm2 = 1.0;
  double pkm1 = 1.0;
  double qkm1 = 1.0;
  double estimate = 1.0;
  for (int n = 0; n < kFractionIterations; ++n) {
    double xk = -(z * k1 * k2) / (k3 * k4);
    double pk = pkm1 + pkm2 * xk;
    double qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    xk = (z * k5 * k6) / (k7 * k8);
    pk = pkm1 + pkm2 * xk;
    qk = qkm1 + qkm2 * xk;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    const double r = pk / qk;
    double change = 1.0;
    if (r != 0.0) {
      change = std::fabs((estimate - r) / r);
      estimate = r;
    }
    if (change < kMachineEpsilon || !std::isfinite(change)) return estimate;
    k1 += 1.0;
    k2 += k2step;
    k3 += 2.0;
    k4 += 2.0;
    k5 += 1.0;
    k6 += k6step;
    k7 += 2.0;
    k8 += 2.0;
    if (std::fabs(qk) + std::fabs(pk) > kRescaleBig) {
      pkm2 *= kRescaleBigInverse;
      pkm1 *= kRescaleBigInverse;
      qkm2 *= kRescaleBigInverse;
      qkm1 *= kRescaleBigInverse;
    }
    if (std::fabs(qk) < kMachineEpsilon || std::fabs(pk) < kMachineEpsilon) {
      pkm2 *= kRescaleBig;
      pkm1 *= kRescaleBig;
      qkm2 *= kRescaleBig;
      qkm1 *= kRescaleBig;
    }
  }
  return estimate;
}

}  // namespace

double IncompleteBetaFraction1(double a, double b, double x) {
  return BetaFraction(a, b, x, false);
}

double IncompleteBetaFraction2(double a, double b, double x) {
  return BetaFraction(a, b, x, true);
}

double BetaFunction(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return kNaN;
  if (a > 0.0 && b > 0.0) {
    return std::exp(LogGamma(a) + LogGamma(b) - LogGamma(a + b));
  }
  if (a > 0.0 && a + b > 0.0) {
    return GammaFunction(b) * std::exp(LogGamma(a) - LogGamma(a + b));
  }
  if (b > 0.0 && a + b > 0.0) {
    return GammaFunction(a) * std::exp(LogGamma(b) - LogGamma(a + b));
  }
  return GammaFunction(a) * GammaFunction(b) / GammaFunction(a + b);
}

double RegularizedIncompleteBeta(double a, double b, double x) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(x)) return kNaN;
  // a = 0 or b = 0 has no meaning either (the prefactor would be ln 0).
  if (a <= 0.0 || b <= 0.0 || x < 0.0 || x > 1.0) {
    return ReportMathError(kMathDomain, kNaN);
  }
  if (x == 0.0) return 0.0;
  if (x == 1.0) return 1.0;
  if (a == 1.0) {
    if (b == 1.0) return x;
    // 1 - (1 - x)^b and -b ln(1 - x), formed without the cancellation of
    // 1 - x.
    if (b > 3.637978807091712e-13) return -std::expm1(b * std::log1p(-x));
    return -b * std::log1p(-x);
  }
  // Work on the side of the mean where the fractions converge: with the
  // flip, I_x(a, b) = 1 - I_(1-x)(b, a), and 1 - X is x itself.
  const bool flip = x > a / (a + b);
  const double A = flip ? b : a;
  const double B = flip ? a : b;
  const double X = flip ? 1.0 - x : x;
  const double Xc = flip ? x : 1.0 - x;
  double w;
  double t;
  if (X * (A + B - 2.0) - (A - 1.0) < 0.0) {
    w = IncompleteBetaFraction1(A, B, X);
    t = B * std::log(Xc);
  } else {
    w = IncompleteBetaFraction2(A, B, X);
    t = (B - 1.0) * std::log(Xc);
  }
  if (!std::isfinite(w)) return w;
  const double y = A * std::log(X) + t + LogGamma(A + B) - LogGamma(A) - LogGamma(B);
  if (std::isnan(y) || y == special::kInfinity) return y;
  // An exponent of -infinity is a prefactor of 0.
  const double r = y == -special::kInfinity ? 0.0 : std::exp(y + std::log(w / A));
  return flip ? 1.0 - r : r;
}

}  // namespace qen
