/*
 * Unwraps in one forward pass in the input unit, so that each correction carries on to later
 * samples, and converts units only afterwards because the period belongs to the input unit.
 */
#include "signal/phase_unwrap.h"

#include <cmath>
#include <numbers>

namespace qen {

StatusCode UnwrapPhase(double* phase, std::int32_t mode, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  const bool degrees = mode == kUnwrapDegrees || mode == kUnwrapDegreesToRadians;
  const double period = degrees ? 360.0 : 2.0 * std::numbers::pi;
  for (std::int32_t i = 1; i < n; ++i) {
    // In degrees, 170 followed by -170 gives floor(-0.44) = -1, so the second value becomes 190.
    phase[i] -= period * std::floor((phase[i] - phase[i - 1]) / period + 0.5);
  }
  if (mode == kUnwrapRadiansToDegrees) {
    for (std::int32_t i = 0; i < n; ++i) phase[i] = phase[i] * 360.0 / (2.0 * std::numbers::pi);
  } else if (mode == kUnwrapDegreesToRadians) {
    for (std::int32_t i = 0; i < n; ++i) phase[i] = phase[i] * (2.0 * std::numbers::pi) / 360.0;
  }
  return kSuccess;
}

}  // namespace qen
