// The generalized exponential integral E_n, the sine and cosine integrals
// and the hyperbolic sine and cosine integrals (the methods of the Cephes
// routines expn, sici and shichi).
#pragma once

#include <cstdint>

namespace qen {

// E_n(x) = integral from 1 to infinity of exp(-x t) / t^n; n >= 0, x >= 0.
double ExponentialIntegralEn(std::int32_t n, double x);

// Si(x) into *si and Ci(x) into *ci, each only when its target is not null
// (the other half is then not computed).  Ci(-x) = Ci(x) (the real part).
void SineCosineIntegrals(double x, double* si, double* ci);
double SineIntegral(double x);
double CosineIntegral(double x);

// Shi(x) and Chi(x) = gamma + ln|x| + integral of (cosh t - 1)/t; Chi is
// even.  Above |x| = 880 both overflow with a report; between the overflow
// of exp (709.78) and 880 they are infinite without one.
double HyperbolicSineIntegral(double x);
double HyperbolicCosineIntegral(double x);

}  // namespace qen
