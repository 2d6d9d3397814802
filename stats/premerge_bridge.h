// Temporary: the names of the shared special-function conventions until they
// are merged.
#pragma once
#include <cstdint>
#include <limits>

#include "frame/numeric.h"
#include "stats/gamma_stand_in.h"
namespace qen {
inline constexpr std::int32_t kMathDomain = 0;
inline constexpr std::int32_t kMathSingularity = 1;
inline constexpr std::int32_t kMathOverflow = 2;
// Hands value back after the report, so a caller can write return ReportMathError(kMathDomain,
// kNaN) as one statement.
inline double ReportMathError(std::int32_t kind, double value) {
  MathErrorHook(1, kind);
  return value;
}
namespace special {
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kMachineEpsilon = 2.220446049250313e-16;
// Exact powers of two whose product is 1, so scaling by one and back by the other changes only the
// exponent and loses no digits, short of overflow or underflow.
inline constexpr double kRescaleBig = 1.4411518807585587e+17;
inline constexpr double kRescaleBigInverse = 6.938893903907228e-18;
inline constexpr double kLogMaxDouble = 709.782712893384;
inline constexpr double kEulerGamma = 0.5772156649015329;
inline constexpr double kPi = 3.141592653589793;
}  // namespace special
}  // namespace qen
