/*
 * Reduces sine and cosine of pi x to a remainder of at most one half before calling the library,
 * and divides exponentials by gamma through logarithms, with the reflection below zero taking its
 * sine from that reduction.
 */
#include "stats/special_helpers.h"

#include <cmath>

#include "stats/gamma.h"

namespace qen {

double SinPi(double x) {
  const double n = std::nearbyint(x);
  const double r = x - n;
  const double s = std::sin(3.141592653589793 * r);
  // An odd n flips the sign: x = 2.75 gives n = 3, r = -0.25 and +0.707.
  return std::fmod(n, 2.0) == 0.0 ? s : -s;
}

double CosPi(double x) {
  const double n = std::nearbyint(x);
  const double r = x - n;
  // cos(pi/2) is exactly 0 at the half integers.
  const double c = std::fabs(r) == 0.5 ? 0.0 : std::cos(3.141592653589793 * r);
  return std::fmod(n, 2.0) == 0.0 ? c : -c;
}

double ExpOverGamma(double exponent, double g) {
  if (g > 0) return std::exp(exponent - LogGamma(g));
  // 1/gamma(g) = gamma(1 - g) sin(pi g) / pi.
  const double s = SinPi(g);
  const double magnitude =
      std::exp(exponent + LogGamma(1.0 - g) + std::log(std::fabs(s)) - 1.1447298858494002);
  return s < 0 ? -magnitude : magnitude;
}

}  // namespace qen
