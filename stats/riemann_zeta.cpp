#include "stats/riemann_zeta.h"

#include <cmath>

#include "frame/numeric.h"
#include "stats/gamma.h"
#include "stats/special_constants.h"
#include "stats/special_tables_error_integrals.h"

namespace qen {

using special::kInfinity;
using special::kMachineEpsilon;
using special::kNaN;
using special::kPi;

double RiemannZeta(double x) {
  if (IsNaN(x) || InfinitySign(x) < 0) return kNaN;
  // Every x >= 127 gives 1 (2^-x is below the rounding of 1); so does the
  // limit.
  if (InfinitySign(x) > 0) return 1.0;
  if (x < -30.8148) return ReportMathError(kMathOverflow, kNaN);
  if (x < 0.0) {
    // Functional equation: zeta(x) = 2^x pi^(x-1) sin(pi x/2) gamma(1-x) zeta(1-x).
    double s = 1.0 - x;
    return RiemannZeta(s) * std::pow(2.0 * kPi, x) * std::sin(kPi * x / 2.0) * GammaFunction(s) /
           kPi;
  }
  if (x >= 127.0) return 1.0;
  if (x < 31.0 && std::floor(x) == x) {
    if (x == 1.0) return ReportMathError(kMathSingularity, kInfinity);
    return 1.0 + special_tables::kZetaIntegers[TruncateToInt32(x)];
  }
  if (x < 1.0) {
    return 1.0 + PolyEvalDescending(x, special_tables::kZetaR, 5) /
                     ((1.0 - x) * PolyEvalDescending(x, special_tables::kZetaS, 5));
  }
  if (x <= 10.0) {
    double b = std::pow(2.0, x) * (x - 1.0);
    double w = 1.0 / x;
    return 1.0 + x * PolyEvalDescending(w, special_tables::kZetaP, 8) /
                     (b * PolyEvalMonic(w, special_tables::kZetaQ, 8));
  }
  if (x <= 50.0) {
    double w = PolyEvalDescending(x, special_tables::kZetaA, 10) /
               PolyEvalMonic(x, special_tables::kZetaB, 10);
    return 1.0 + (std::exp(w) + std::pow(2.0, -x));
  }
  // Sum over the odd k >= 3; the even terms are 2^-x zeta(x).
  double s = 0.0;
  double k = 1.0;
  double term;
  do {
    k += 2.0;
    term = std::pow(k, -x);
    s += term;
  } while (term / s > kMachineEpsilon);
  double b = std::pow(2.0, -x);
  return 1.0 + (s + b) / (1.0 - b);
}

}  // namespace qen
