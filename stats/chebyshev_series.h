// Sum of a Chebyshev series by Clenshaw's recurrence, the form in which the
// special functions keep their Chebyshev tables.
#pragma once

#include <cstdint>

namespace qen {

// c[0..count-1] highest order first; returns 0.5 (b0 - b2) of the recurrence
// b0 = x b1 - b2 + c[i], i.e. the series with its constant term halved (the
// tables hold twice the constant term).  count < 1 gives NaN.
double ChebyshevSeries(double x, const double* c, std::int32_t count);

}  // namespace qen
