// Integrals of equally spaced samples: the definite integral by a closed
// Newton-Cotes rule, and the running integral with caller-supplied samples
// beyond both ends.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Rules of DefiniteIntegral.
inline constexpr std::uint32_t kTrapezoidRule = 0;
inline constexpr std::uint32_t kSimpsonRule = 1;
inline constexpr std::uint32_t kSimpsonThreeEighthsRule = 2;
inline constexpr std::uint32_t kBooleRule = 3;

// *integral = the integral of y[0 .. n-1] at spacing |dt| by the rule: the
// panels of the rule (2, 3 or 4 intervals for Simpson, 3/8 and Boole) from
// the start, and the intervals left at the end by the next lower rule (one
// by the trapezoid, two by Simpson, three by the 3/8 rule).  Checks:
// method > 3: -20061; n below 2, 3, 4, 5 for the rules 0 to 3: -20008.
StatusCode DefiniteIntegral(const double* y, std::int32_t n, double dt,
                            std::uint32_t method, double* integral);

// y[i] = y[i-1] + dt/6 (x[i-1] + 4 x[i] + x[i+1]), y[-1] = 0, with
// x[-1] = initial and x[n] = final.  A null y writes over x.  Checks: n < 1:
// -20003; dt <= 0: -20016 (a NaN dt passes).
StatusCode RunningIntegral(double* x, std::int32_t n, double dt,
                           double initial, double final, double* y);

}  // namespace qen
