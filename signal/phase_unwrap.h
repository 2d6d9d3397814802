// Phase unwrapping: removes the jumps of a full period between neighbouring
// phase values.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Unit modes of UnwrapPhase.
inline constexpr std::int32_t kUnwrapRadians = 0;
inline constexpr std::int32_t kUnwrapRadiansToDegrees = 1;
inline constexpr std::int32_t kUnwrapDegrees = 2;
inline constexpr std::int32_t kUnwrapDegreesToRadians = 3;

// In place, for i = 1 .. n-1 in order:
//   phase[i] -= P floor((phase[i] - phase[i-1]) / P + 1/2)
// with phase[i-1] already corrected and the period P = 360 for modes 2 and 3,
// 2 pi otherwise; so every step ends in [-P/2, P/2), a jump of exactly +P/2
// being folded to -P/2.  Then mode 1 converts the result to degrees and mode
// 3 to radians.  Modes other than 0-3 act as mode 0.  -20003 for n < 1.
StatusCode UnwrapPhase(double* phase, std::int32_t mode, std::int32_t n);

}  // namespace qen
