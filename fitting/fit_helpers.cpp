/*
 * Evaluates the error of a fit, the prevailing or shared sign of an array, and logarithms and
 * powers in a selectable base. The routines keep no state between calls; LogInBase and PowerOfBase
 * must agree on the sentinel base for one to undo the other.
 */
#include "fitting/fit_helpers.h"

#include <cmath>

#include "stats/descriptive.h"

namespace qen {

StatusCode WeightedMeanSquaredError(const double* y, const double* fit,
                                    const double* w, std::int32_t n,
                                    double* out) {
  if (n < 1) return kSamplesNotPositive;
  *out = 0.0;
  if (w == nullptr) return MeanSquaredError(y, n, fit, n, out);
  // The squared residual itself, not its expansion y^2 + (f - 2y) f, which
  // cancels to nothing for data far from 0.
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double r = y[i] - fit[i];
    sum += std::fabs(w[i]) * (r * r);
  }
  *out = sum / static_cast<double>(n);
  return kSuccess;
}

// fit comes before y here, the reverse of WeightedMeanSquaredError; swapping the two does not
// change the result, because just the absolute difference is used.
StatusCode WeightedMeanAbsoluteError(const double* fit, const double* y,
                                     const double* w, std::int32_t n,
                                     double* out) {
  if (n < 1) return kSamplesNotPositive;
  double sum = 0.0;
  if (w == nullptr) {
    for (std::int32_t i = 0; i < n; ++i) sum += std::fabs(y[i] - fit[i]);
  } else {
    for (std::int32_t i = 0; i < n; ++i) sum += std::fabs((y[i] - fit[i]) * w[i]);
  }
  *out = sum / static_cast<double>(n);
  return kSuccess;
}

std::int32_t MajoritySign(const double* y, std::int32_t n) {
  std::int64_t positive = 0;
  std::int64_t negative = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (y[i] > 0.0) ++positive;
    if (y[i] < 0.0) ++negative;
  }
  return positive >= negative ? 1 : -1;
}

std::int32_t AllSameSign(const double* x, std::int32_t n) {
  if (x[0] > 0.0) {
    for (std::int32_t i = 0; i < n; ++i) {
      if (!(x[i] > 0.0)) return 0;
    }
    return 1;
  }
  if (x[0] < 0.0) {
    for (std::int32_t i = 0; i < n; ++i) {
      // NaN passes this test but fails the one in the positive branch: {-1, NaN} gives -1, {1,
      // NaN} gives 0.
      if (x[i] > 0.0 || x[i] == 0.0) return 0;
    }
    return -1;
  }
  return 0;
}

double LogInBase(double x, double base, double lnBase) {
  if (base == kNaturalBaseSentinel) return std::log(x);
  if (base == 10.0) return std::log10(x);
  // lnBase is read on this path alone: x = 8 with base 2 and lnBase 0.693147 gives 2.079442 /
  // 0.693147 = 3.
  return std::log(x) / lnBase;
}

double PowerOfBase(double base, double x) {
  if (base == kNaturalBaseSentinel) return std::exp(x);
  return std::pow(base, x);
}

}  // namespace qen
