/*
 * Folds the coefficients into three rolling values, b0, b1 and b2; a single coefficient c[0]
 * therefore gives 0.5 c[0].
 */
#include "stats/chebyshev_series.h"

#include <limits>

namespace qen {

double ChebyshevSeries(double x, const double* c, std::int32_t count) {
  if (count < 1) return std::numeric_limits<double>::quiet_NaN();
  double b0 = c[0];
  double b1 = 0.0;
  double b2 = 0.0;
  for (std::int32_t i = 1; i < count; ++i) {
    b2 = b1;
    b1 = b0;
    b0 = x * b1 - b2 + c[i];
  }
  return 0.5 * (b0 - b2);
}

}  // namespace qen
