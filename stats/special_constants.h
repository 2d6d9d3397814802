// Constants shared by the special functions (namespace qen::special, so
// that the short names do not meet other constants of the library).
#pragma once

#include <limits>

namespace qen::special {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// DBL_EPSILON: the stopping tolerance of the series and continued fractions.
inline constexpr double kMachineEpsilon = 2.220446049250313e-16;
// The rescale pair 2^57 and 2^-57 of the continued fractions.
inline constexpr double kRescaleBig = 1.4411518807585587e+17;
inline constexpr double kRescaleBigInverse = 6.938893903907228e-18;
// ln(DBL_MAX).
inline constexpr double kLogMaxDouble = 709.782712893384;
inline constexpr double kEulerGamma = 0.5772156649015329;
inline constexpr double kLogSqrtTwoPi = 0.9189385332046728;
inline constexpr double kSqrtTwoPi = 2.5066282746310007;
inline constexpr double kPi = 3.141592653589793;

}  // namespace qen::special
