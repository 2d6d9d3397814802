// Small routines the fits share: the weighted mean squared and mean absolute
// errors of a fit, the sign tests of the linearised starting fits, and the
// logarithm and power in a base given by the caller, where the base 2.71828
// stands for e.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// The base value that callers pass for the natural base e (this double
// exactly, not e itself).
inline constexpr double kNaturalBaseSentinel = 2.71828;

// out = the mean over the n points of |w_i| (y_i - fit_i)^2 (divided by n,
// not by the sum of the weights); without weights, the result and status of
// MeanSquaredError.  -20003 when n < 1, out untouched.
StatusCode WeightedMeanSquaredError(const double* y, const double* fit,
                                    const double* w, std::int32_t n,
                                    double* out);

// out = the mean over the n points of |(y_i - fit_i) w_i| (|y_i - fit_i|
// without weights).  -20003 when n < 1, out untouched.
StatusCode WeightedMeanAbsoluteError(const double* fit, const double* y,
                                     const double* w, std::int32_t n,
                                     double* out);

// +1 when at least as many elements are > 0 as are < 0 (a tie, all zeros
// and n < 1 included), else -1; zeros and NaN count for neither side.
std::int32_t MajoritySign(const double* y, std::int32_t n);

// By the sign of x[0]: positive, 1 when every element is > 0; negative, -1
// when no element is > 0 or == 0; 0 otherwise, and when x[0] is 0 or NaN.
// n >= 1.
std::int32_t AllSameSign(const double* x, std::int32_t n);

// ln x for the base kNaturalBaseSentinel, log10 x for the base 10, else
// ln x / lnBase (lnBase is ln of the base, from the caller).
double LogInBase(double x, double base, double lnBase);

// exp(x) for the base kNaturalBaseSentinel, else pow(base, x).
double PowerOfBase(double base, double x);

}  // namespace qen
