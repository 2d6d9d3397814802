// The error function and its complement, Dawson's integral and the Fresnel
// integrals, by the rational approximations of the Cephes library.
#pragma once

namespace qen {

// erf(x); +-1 at +-infinity.
double ErrorFunction(double x);
// erfc(x) = 1 - erf(x); 0 at +infinity, 2 at -infinity.  Above |x| = 26.64
// (where exp(-x^2) underflows) it is 0, below -26.64 it is 2.
double ComplementaryErrorFunction(double x);
// exp(-x^2) times the integral of exp(t^2) from 0 to x; NaN at +-infinity.
double DawsonIntegral(double x);
// The integrals of sin(pi t^2 / 2) (into *s) and cos(pi t^2 / 2) (into *c)
// from 0 to x; either target may be null and is then neither computed nor
// written.  Both are +-0.5 at +-infinity and from |x| = 36974 on.
void FresnelIntegrals(double x, double* s, double* c);

}  // namespace qen
