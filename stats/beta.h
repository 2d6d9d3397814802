// The beta function and the regularized incomplete beta function I_x(a, b),
// the latter by the two continued fractions of the Cephes routine incbet
// (incbcf and incbd); Cephes's power series is not used.
//
// Errors are reported through the result and MathErrorHook: a domain error
// gives NaN (kind 0).  NaN or infinite arguments give NaN without a report.
#pragma once

namespace qen {

// B(a, b) from ln gamma where both are positive, through gamma otherwise.
double BetaFunction(double a, double b);

// I_x(a, b) for a > 0, b > 0, 0 <= x <= 1; NaN (domain) otherwise.
double RegularizedIncompleteBeta(double a, double b, double x);

// The continued fractions of I_x(a, b) without its prefactor: Cephes incbcf
// (in x) and incbd (in z = x / (1 - x)), each at most 100 iterations; the
// last estimate is returned when they do not converge or the change becomes
// infinite or NaN.
double IncompleteBetaFraction1(double a, double b, double x);
double IncompleteBetaFraction2(double a, double b, double x);

}  // namespace qen
