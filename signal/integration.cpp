/*
 * Integrates equally spaced samples, either to a single value by repeated panels of a chosen rule
 * or to a running total. The definite integral hands the intervals that do not fill a panel to
 * lower-order rules. The running integral keeps the previous input sample aside, so it can
 * overwrite its input as it advances.
 */
#include "signal/integration.h"

#include <cmath>

namespace qen {
namespace {

// The rules over the last 1, 2 or 3 intervals ending at y[n-1].
double TrailingIntervals(const double* y, std::int32_t n, double h,
                         std::int32_t intervals) {
  // A remainder of 0 reaches the default and adds nothing.
  switch (intervals) {
    case 1:
      return h / 2.0 * (y[n - 2] + y[n - 1]);
    case 2:
      return h / 3.0 * (y[n - 3] + 4.0 * y[n - 2] + y[n - 1]);
    case 3:
      return 3.0 * h / 8.0 * (y[n - 4] + 3.0 * y[n - 3] + 3.0 * y[n - 2] + y[n - 1]);
    default:
      return 0.0;
  }
}

}  // namespace

StatusCode DefiniteIntegral(const double* y, std::int32_t n, double dt,
                            std::uint32_t method, double* integral) {
  if (method > kBooleRule) return kInvalidSelection;
  // The rule over `panel` intervals needs panel + 1 samples; the trapezoid 2.
  const std::int32_t panel = static_cast<std::int32_t>(method) + 1;
  if (n < panel + 1) return kWrongValueCount;
  // The sign of dt is dropped, so a negative spacing gives the same integral as a positive one.
  const double h = std::fabs(dt);

  if (method == kTrapezoidRule) {
    double sum = 0.0;
    for (std::int32_t i = 1; i < n - 1; ++i) sum += y[i];
    *integral = h * ((y[0] + y[n - 1]) / 2.0 + sum);
    return kSuccess;
  }

  // With n = 9 and the 3/8 rule, 8 intervals make 2 panels over y[0] to y[6]; the 2 left over go
  // to Simpson on y[6] to y[8]. Adjacent panels share their end sample.
  const std::int32_t panels = (n - 1) / panel;
  double sum = 0.0;
  for (std::int32_t j = 0; j < panels; ++j) {
    const double* p = y + static_cast<std::int64_t>(j) * panel;
    switch (method) {
      case kSimpsonRule:
        sum += p[0] + 4.0 * p[1] + p[2];
        break;
      case kSimpsonThreeEighthsRule:
        sum += p[0] + 3.0 * p[1] + 3.0 * p[2] + p[3];
        break;
      default:
        // These are Boole's weights 7, 32, 12, 32, 7 doubled, which is why the factor below is h /
        // 45 instead of 2 h / 45.
        sum += 14.0 * p[0] + 64.0 * p[1] + 24.0 * p[2] + 64.0 * p[3] + 14.0 * p[4];
        break;
    }
  }
  double result;
  switch (method) {
    case kSimpsonRule:
      result = h / 3.0 * sum;
      break;
    case kSimpsonThreeEighthsRule:
      result = 3.0 * h / 8.0 * sum;
      break;
    default:
      result = h / 45.0 * sum;
      break;
  }
  *integral = result + TrailingIntervals(y, n, h, (n - 1) % panel);
  return kSuccess;
}

StatusCode RunningIntegral(double* x, std::int32_t n, double dt,
                           double initial, double final, double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (dt <= 0.0) return kDtNotPositive;
  double* out = y != nullptr ? y : x;
  const double c = dt / 6.0;
  double before = initial;  // x[i-1] as it was before any output was written
  double total = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double current = x[i];
    const double after = i + 1 < n ? x[i + 1] : final;
    // This is half of Simpson's integral over the two intervals around x[i], so each sample
    // advances the total by one dt: a constant 1 adds dt / 6 * 6 = dt.
    total += c * (before + 4.0 * current + after);
    out[i] = total;
    before = current;
  }
  return kSuccess;
}

}  // namespace qen
