// Windows with a parameter: Kaiser, Dolph-Chebyshev, Gaussian, the cosine
// taper, and the exponential and force windows of impact testing.  Each
// multiplies x[0 .. n-1] in place.  Parameters are not range-checked beyond
// what is listed: a value outside its natural range gives the formula's
// result.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// I0(x) by its power series: at most 25 terms, stopping once a term adds no
// more than 1e-8.  Relative accuracy about 2e-9 up to x = 20, 1.5e-6 at 25
// and 4 % at 40.
double BesselI0Series(double x);

// Kaiser, periodic: w[k] = I0(beta sqrt(1 - r^2)) / I0(beta), r = 1 - 2k/n.
// x[0] gets w[0] = 1/I0(beta); x[k] and x[n-k] get w[k] for k = 1 .. half
// (half = n/2 - 1 for even n, (n-1)/2 for odd n); the middle of an even n
// keeps its weight 1.  -20003 for n < 1.
StatusCode ApplyKaiserWindow(double* x, std::int32_t n, double beta);

// Dolph-Chebyshev with side-lobe amplitude ratio r (not dB), normalised to a
// peak of 1; the symmetric form has m = n points, the periodic form (symmetric
// = 0) uses the first n of m = n + 1.  n < 1: -20003; n == 1: 0 with x
// unchanged; -20001 when the scratch of about 2m doubles cannot be had (x
// unchanged).  r below 1 (or NaN) makes every sample NaN with status 0.
StatusCode ApplyChebyshevWindow(double* x, std::int32_t n, double r,
                                std::int32_t symmetric);

// Gaussian: m = n + 1 (periodic) or n (symmetric), c = (m - 1)/2,
// w[i] = exp(-0.5 ((i - c)/(sigma m))^2); sigma <= 0 becomes 0.2.  n < 1:
// -20003; n == 1: 0 with x unchanged.
StatusCode ApplyGaussianWindow(double* x, std::int32_t n, double sigma,
                               std::int32_t symmetric);

// Cosine taper by sample index.  n < 1: -20003.  ratio <= 0 (or NaN) and
// n == 1 leave x; ratio >= 1 applies the periodic Hann window instead;
// otherwise m = trunc(ratio n / 2) and, when m > 0, x[0] = x[n-1] = 0 and
// x[i], x[n-1-i] *= sin^2(pi i / (2m)) for i = 1 .. m-1.
StatusCode ApplyTukeyWindow(double* x, std::int32_t n, double ratio);

// x[k] *= final^(k/(n-1)) = exp(k ln(final)/(n-1)): w[0] = 1, w[n-1] = final.
// Checks: n < 2: -20006; final <= 0: -20027.
StatusCode ApplyExponentialWindow(double* x, std::int32_t n, double final);

// Force window: k0 = trunc(duty 0.01 n) clipped to [0, n] (NaN duty: 0), and
// x[k0 .. n-1] = 0.  duty is in percent; 100 and above keep everything.
// -20006 for n < 2.
StatusCode ApplyForceWindow(double* x, std::int32_t n, double duty);

}  // namespace qen
