/*
 * Differentiates equally spaced samples in one forward pass that can overwrite its input. Samples
 * behind the current one come from two saved values, samples ahead from the input itself or from
 * the caller's final values. The boundary arrays arrive without lengths, so a caller checks their
 * counts separately before differentiating.
 */
#include "signal/differentiation.h"

namespace qen {

StatusCode CheckDerivativeBoundaries(std::uint32_t method,
                                     std::int32_t nInitial,
                                     std::int32_t nFinal) {
  switch (method) {
    case kCentralDifference:
      return (nInitial < 1 || nFinal < 1) ? kSamplesNotPositive : kSuccess;
    case kFourthOrderCentralDifference:
      return (nInitial < 2 || nFinal < 2) ? kSamplesBelowTwo : kSuccess;
    case kForwardDifference:
      return nFinal < 1 ? kSamplesNotPositive : kSuccess;
    case kBackwardDifference:
      return nInitial < 1 ? kSamplesNotPositive : kSuccess;
    default:
      return kInvalidSelection;
  }
}

StatusCode Differentiate(double* x, std::int32_t n, double dt,
                         const double* initial, const double* final,
                         std::uint32_t method, double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  if (method > kBackwardDifference) return kInvalidSelection;
  double* out = y != nullptr ? y : x;
  // x[i-2] and x[i-1] as they were before any output was written (the
  // samples ahead of x[i] are not overwritten yet).  The forward scheme reads
  // no initial values.
  double back2 = 0.0;
  double back1 = 0.0;
  if (method == kFourthOrderCentralDifference) {
    // The initial values are ordered oldest first, so the sample next to x[0] is initial[1] here
    // but initial[0] in the other schemes that look back.
    back2 = initial[0];
    back1 = initial[1];
  } else if (method != kForwardDifference) {
    back1 = initial[0];
  }
  // Past the end, the index restarts at 0 in final: with n = 5 and i = 4, step 1 reads final[0]
  // and step 2 reads final[1].
  const auto ahead = [&](std::int32_t i, std::int32_t step) {
    return i + step < n ? x[i + step] : final[i + step - n];
  };
  for (std::int32_t i = 0; i < n; ++i) {
    const double current = x[i];
    double d;
    switch (method) {
      case kCentralDifference:
        d = (ahead(i, 1) - back1) / (2.0 * dt);
        break;
      case kFourthOrderCentralDifference:
        d = (back2 - 8.0 * back1 + 8.0 * ahead(i, 1) - ahead(i, 2)) / (12.0 * dt);
        break;
      case kForwardDifference:
        d = (ahead(i, 1) - current) / dt;
        break;
      default:
        d = (current - back1) / dt;
        break;
    }
    out[i] = d;
    // back2 must take the old back1 before back1 takes current, the value saved before out[i]
    // could overwrite x[i].
    back2 = back1;
    back1 = current;
  }
  return kSuccess;
}

}  // namespace qen
