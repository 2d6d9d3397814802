// The recurrence behind every stage twiddle: row j of a stage of length L
// walks the columns k = 1 .. m-1 with the two-term recurrence started from
// theta = j 2 pi / L.  The plan tables store its values; a pass that walks a
// stage's columns in order may instead run the same recurrence itself and
// gets the same bits, since each value comes from exactly these operations.
#pragma once

#include <cmath>
#include <cstdint>

namespace qen::stage_twiddles {

inline constexpr double kTwoPi = 6.283185307179586;

// The angle step of a stage of length L.
inline double AngleStep(std::int64_t L) {
  return kTwoPi / static_cast<double>(L);
}

// The recurrence coefficients of row `row` (0-based, theta = (row+1) d):
// alpha = 2 sin^2(theta/2), beta = -sin(theta).  Column 1 holds
// c = 1 - alpha, s = beta.
inline void RowCoefficients(std::int64_t row, double d, double* alpha,
                            double* beta) {
  const double theta = static_cast<double>(row + 1) * d;
  const double s = std::sin(theta / 2.0);
  *alpha = s * (s + s);
  *beta = -std::sin(theta);
}

// One step to the next column, for one row (double) or a vector of rows.
template <typename V>
inline __attribute__((always_inline)) void RecurrenceStep(V& c, V& s,
                                                          const V& alpha,
                                                          const V& beta) {
  const V pc = c;
  const V ps = s;
  c = pc - (alpha * pc + beta * ps);
  s = ps - (alpha * ps - beta * pc);
}

}  // namespace qen::stage_twiddles
