#include "stats/distributions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "stats/beta.h"
#include "stats/incomplete_gamma.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kBisectionWidth = 1e-4;
constexpr double kChiSquareStep = 5000.0;

// Bisects [lo, hi] for the probability p of an increasing distribution
// function until the bracket is at most 1e-4 wide; returns the lower end.
template <typename Cdf>
double Bisect(double p, double lo, double hi, Cdf cdf) {
  while (hi - lo > kBisectionWidth) {
    const double mid = (lo + hi) / 2;
    if (p <= cdf(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return lo;
}

// A NaN x goes to the gamma function, which returns NaN.
double ChiSquareProbability(double x, std::int32_t dof) {
  return x <= 0.0 ? 0.0 : RegularizedLowerGamma(dof / 2.0, x / 2.0);
}

double StudentTProbability(double t, std::int32_t dof) {
  const double a = std::fabs(t);
  const double n = dof;
  const double i = a == 0.0 ? 1.0 : RegularizedIncompleteBeta(n / 2, 0.5, n / (a * a + n));
  return t < 0.0 ? 0.5 * i : 1.0 - 0.5 * i;
}

double FProbability(double f, std::int32_t dof1, std::int32_t dof2) {
  if (f <= 0.0) return 0.0;
  const double n1 = dof1;
  const double n2 = dof2;
  return 1.0 - RegularizedIncompleteBeta(n2 / 2, n1 / 2, n2 / (n1 * f + n2));
}

bool OutsideUnitInterval(double p) { return p < 0.0 || p > 1.0; }

// The t and F inverses after their degree checks: a NaN p gives NaN and
// -20104, p outside [0, 1] -20053; p = 0 gives atZero, p = 1 +infinity, and
// any other p the bisection on [lo, hi].
template <typename Cdf>
StatusCode BisectedInverse(double p, double atZero, double lo, double hi,
                           double* out, Cdf cdf) {
  if (std::isnan(p)) {
    *out = kNaN;
    return kNaNInput;
  }
  if (OutsideUnitInterval(p)) return kProbabilityRange;
  if (p == 0.0) {
    *out = atZero;
  } else if (p == 1.0) {
    *out = kInf;
  } else {
    *out = Bisect(p, lo, hi, cdf);
  }
  return kSuccess;
}

}  // namespace

StatusCode NormalDistribution(double x, double* p) {
  const double a = x < 0.0 ? -x : x;
  const double t = 1.0 / (1.0 + 0.33267 * a);
  const double q = 0.3989422 * std::exp(-a * a / 2) * t *
                   (0.4361836 + t * (-0.1201676 + 0.937298 * t));
  *p = x < 0.0 ? q : 1.0 - q;
  return kSuccess;
}

StatusCode StudentTDistribution(double t, std::int32_t dof, double* p) {
  if (dof < 1) return kDegreesOfFreedom;
  if (std::isnan(t)) {
    *p = kNaN;
    return kNaNInput;
  }
  *p = StudentTProbability(t, dof);
  return kSuccess;
}

StatusCode FDistribution(double f, std::int32_t dof1, std::int32_t dof2,
                         double* p) {
  if (dof1 < 1 || dof2 < 1) return kDegreesOfFreedom;
  if (std::isnan(f)) {
    *p = kNaN;
    return kNaNInput;
  }
  *p = FProbability(f, dof1, dof2);
  return kSuccess;
}

StatusCode ChiSquareDistribution(double x, std::int32_t dof, double* p) {
  if (dof < 1) return kDegreesOfFreedom;
  *p = ChiSquareProbability(x, dof);
  return kSuccess;
}

StatusCode InverseNormal(double p, double* x) {
  if (OutsideUnitInterval(p)) return kProbabilityRange;
  if (p == 0.0) {
    *x = -kInf;
    return kSuccess;
  }
  if (p == 1.0) {
    *x = kInf;
    return kSuccess;
  }
  const auto rational = [](double t) {
    return (2.515517 + 0.802853 * t + 0.010328 * t * t) /
           (1.0 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  };
  if (p >= 0.5) {
    const double t = std::sqrt(-2.0 * std::log(1.0 - p));
    *x = t - rational(t);
  } else {
    // Also the path of a NaN p, which gives NaN.
    const double t = std::sqrt(-2.0 * std::log(p));
    *x = rational(t) - t;
  }
  return kSuccess;
}

StatusCode InverseStudentT(double p, std::int32_t dof, double* t) {
  if (dof < 1) return kDegreesOfFreedom;
  return BisectedInverse(p, -kInf, -10000.0, 10000.0, t,
                         [dof](double v) { return StudentTProbability(v, dof); });
}

StatusCode InverseFDistribution(double p, std::int32_t dof1,
                                std::int32_t dof2, double* f) {
  if (dof1 < 1 || dof2 < 1) return kDegreesOfFreedom;
  return BisectedInverse(p, 0.0, 1e-6, 10000.0, f, [dof1, dof2](double v) {
    return FProbability(v, dof1, dof2);
  });
}

StatusCode InverseChiSquare(double p, std::int32_t dof, double* x) {
  if (std::isnan(p)) {
    *x = kNaN;
    return kNaNInput;
  }
  if (OutsideUnitInterval(p)) return kProbabilityRange;
  if (dof < 1) return kDegreesOfFreedom;
  if (p == 0.0) {
    *x = 0.0;
    return kSuccess;
  }
  if (p == 1.0) {
    *x = kInf;
    return kSuccess;
  }
  // The upper end is the first multiple k of 5000 with P(5000 k) >= p.  The
  // probability increases with x, so k is found by doubling and halving
  // rather than step by step: for a large dof the steps would run into the
  // hundreds of thousands, each an incomplete gamma evaluation.
  const auto below = [p, dof](double k) {
    return ChiSquareProbability(k * kChiSquareStep, dof) < p;
  };
  double passed = 0.0;  // largest k known to be below p (k = 0: P(0) = 0)
  double reached = 1.0;
  while (below(reached)) {
    passed = reached;
    reached *= 2.0;
  }
  while (reached - passed > 1.0) {
    const double k = std::floor((passed + reached) / 2);
    if (below(k)) {
      passed = k;
    } else {
      reached = k;
    }
  }
  const double hi = reached * kChiSquareStep;
  *x = Bisect(p, 0.0, hi, [dof](double v) { return ChiSquareProbability(v, dof); });
  return kSuccess;
}

}  // namespace qen
