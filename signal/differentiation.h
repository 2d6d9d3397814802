// Derivatives of equally spaced samples by difference schemes, with the
// samples just outside the data supplied by the caller.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Schemes of Differentiate.
inline constexpr std::uint32_t kCentralDifference = 0;
inline constexpr std::uint32_t kFourthOrderCentralDifference = 1;
inline constexpr std::uint32_t kForwardDifference = 2;
inline constexpr std::uint32_t kBackwardDifference = 3;

// y[i] for i = 0 .. n-1 by
//   0 central       (x[i+1] - x[i-1]) / (2 dt),
//   1 fourth order  (x[i-2] - 8 x[i-1] + 8 x[i+1] - x[i+2]) / (12 dt),
//   2 forward       (x[i+1] - x[i]) / dt,
//   3 backward      (x[i] - x[i-1]) / dt,
// where the samples before x[0] come from `initial` (x[-1] = initial[0] for
// schemes 0 and 3; x[-2] = initial[0], x[-1] = initial[1] for scheme 1) and
// those after x[n-1] from `final` (x[n] = final[0], x[n+1] = final[1]).  The
// caller provides as many boundary values as the scheme reads (see
// CheckDerivativeBoundaries).  A null y writes over x.  Checks: n < 1:
// -20003; dt <= 0: -20016 (a NaN dt passes); another method: -20061.
StatusCode Differentiate(double* x, std::int32_t n, double dt,
                         const double* initial, const double* final,
                         std::uint32_t method, double* y);

// The checks of the method and of the boundary counts a scheme needs, in
// this order: method > 3: -20061; scheme 0 with nInitial or nFinal below 1:
// -20003; scheme 1 with either below 2: -20006; scheme 2 with nFinal < 1 and
// scheme 3 with nInitial < 1: -20003.
StatusCode CheckDerivativeBoundaries(std::uint32_t method,
                                     std::int32_t nInitial,
                                     std::int32_t nFinal);

}  // namespace qen
