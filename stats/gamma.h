// The gamma function and its relatives: Stirling's series, ln gamma,
// digamma, n! and ln n!, after the Cephes routines gamma, stirf, lgam, psi
// and the factorial table.
//
// Errors are reported through the result and MathErrorHook (frame/numeric.h):
// a domain error gives NaN (kind 0), a pole +infinity (kind 1), an overflow
// +infinity (kind 2).  NaN arguments give NaN without a report.
#pragma once

#include <cstdint>

namespace qen {

// gamma(x): NaN (domain) at 0 and the negative integers; +infinity at
// +infinity; NaN at -infinity.  |x| > 33 goes through StirlingGamma (with the
// reflection formula below -33).
double GammaFunction(double x);

// gamma(x) by Stirling's series; +infinity (overflow) for x = 0 and
// x >= ln(DBL_MAX), NaN (domain) for x < 0.  Above about 171.6 the value
// exceeds the double range and is +infinity without a report.
double StirlingGamma(double x);

// ln gamma(x) for x >= 0: NaN (domain) below 0, +infinity (pole) at 0,
// +infinity at +infinity.
double LogGamma(double x);

// psi(x) = gamma'(x) / gamma(x); +infinity, without a report, at 0 and the
// negative integers.
double Digamma(double x);

// n!: exact to 33!, then 33! times 34 .. n in extended precision up to 50,
// then GammaFunction(n + 1) (+infinity from 171 on).  NaN (domain) for n < 0.
double Factorial(std::int32_t n);

// ln n! (0 for n = 0 and 1); NaN (domain) for n < 0.
double LogFactorial(std::int32_t n);

}  // namespace qen
