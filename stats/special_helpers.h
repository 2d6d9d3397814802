// Small numerical helpers shared by the Bessel and hypergeometric routines.
#pragma once

namespace qen {

// sin(pi x), exact at the integers and accurate for large |x|.
double SinPi(double x);
// cos(pi x), exactly 0 at the half integers.
double CosPi(double x);

// exp(exponent) / gamma(g) formed by logarithms, so that it stays finite where
// gamma(g) alone over- or underflows (the reflection formula below 0).  g must
// not be a non-positive integer.
double ExpOverGamma(double exponent, double g);

}  // namespace qen
