#include "stats/dilogarithm.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/special_constants.h"
#include "stats/special_tables_error_integrals.h"

namespace qen {

using special::kNaN;

double Dilogarithm(double x) {
  constexpr double kPiSquaredOver6 = 1.6449340668482264;
  if (IsNaN(x) || InfinitySign(x) != 0) return kNaN;
  if (x < 0.0) return ReportMathError(kMathDomain, kNaN);
  if (x == 1.0) return 0.0;
  if (x == 0.0) return kPiSquaredOver6;
  // The rational form holds for w = x - 1 in [-0.5, 0.5]; the reflection
  // Li2(1 - x) + Li2(x) and the inversion x -> 1/x bring the rest there.
  bool reflected = false;
  bool inverted = false;
  if (x > 2.0) {
    x = 1.0 / x;
    inverted = true;
  }
  double w;
  if (x > 1.5) {
    w = 1.0 / x - 1.0;
    inverted = true;
  } else if (x < 0.5) {
    w = -x;
    reflected = true;
  } else {
    w = x - 1.0;
  }
  double y = -w * PolyEvalDescending(w, special_tables::kSpenceA, 7) /
             PolyEvalDescending(w, special_tables::kSpenceB, 7);
  if (reflected) y = kPiSquaredOver6 - std::log(x) * std::log(1.0 - x) - y;
  if (inverted) {
    double z = std::log(x);
    y = -0.5 * z * z - y;
  }
  return y;
}

}  // namespace qen
