// The regularized incomplete gamma functions P(a, x) and Q(a, x) = 1 - P,
// after the Cephes routines igam (power series) and igamc (continued
// fraction), each used on its own side of x = max(1, a).
//
// Errors are reported through the result and MathErrorHook: a domain error
// (x < 0 or a <= 0) gives NaN (kind 0); a prefactor exp(a ln x - x -
// ln gamma(a)) below the double range underflows (kind 3: P = 0 on the series
// side, Q = 0 on the fraction side, so the complement is 1); a series or
// fraction that has not converged after 10^6 terms, or whose change becomes
// NaN, gives NaN (kind 4).  NaN arguments and a = -infinity give NaN without
// a report.  Limits: P(a, +inf) = 1, Q(a, +inf) = 0; for finite x >= 0,
// P(+inf, x) = 0 and Q(+inf, x) = 1.
#pragma once

namespace qen {

double RegularizedLowerGamma(double a, double x);
double RegularizedUpperGamma(double a, double x);

}  // namespace qen
