// Cumulative distribution functions of the standard normal, Student t, F
// and chi-square distributions, and their inverses.
//
// The normal distribution and its inverse are the short approximations
// 26.2.16 and 26.2.23 of Abramowitz and Stegun (absolute errors about 1e-5
// and 4.5e-4); t, F and chi-square go through the regularized incomplete
// beta and gamma functions; their inverses bisect the probability function
// down to a bracket 1e-4 wide and return its lower end.
//
// Each routine returns a StatusCode and writes its result through the last
// pointer.  -20052 for degrees of freedom below 1 and -20053 for a
// probability outside [0, 1] leave the result untouched; a NaN statistic of
// the t and F probabilities, and a NaN probability given to the bisecting
// inverses, give NaN and -20104.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// P(X <= x), standard normal; never fails (NaN x gives NaN).
StatusCode NormalDistribution(double x, double* p);
// P(T <= t), Student t with dof degrees of freedom.
StatusCode StudentTDistribution(double t, std::int32_t dof, double* p);
// P(X <= f), F(dof1, dof2); 0 for f <= 0.
StatusCode FDistribution(double f, std::int32_t dof1, std::int32_t dof2,
                         double* p);
// P(X <= x), chi-square with dof degrees of freedom; 0 for x <= 0, NaN for a
// NaN x (status 0).
StatusCode ChiSquareDistribution(double x, std::int32_t dof, double* p);

// Inverse standard normal: -inf at 0, +inf at 1; a NaN p gives NaN, status 0.
StatusCode InverseNormal(double p, double* x);
// Inverse t by bisection on [-10000, 10000]: -inf at p = 0, +inf at p = 1.
// Checks: dof, NaN p, range of p.
StatusCode InverseStudentT(double p, std::int32_t dof, double* t);
// Inverse F by bisection on [1e-6, 10000]: 0 at p = 0, +inf at p = 1.
// Checks: dof1 and dof2, NaN p, range of p.
StatusCode InverseFDistribution(double p, std::int32_t dof1,
                                std::int32_t dof2, double* f);
// Inverse chi-square by bisection on [0, hi], hi the first multiple of 5000
// where the probability reaches p: 0 at p = 0, +inf at p = 1.  Checks: NaN
// p, range of p, dof.
StatusCode InverseChiSquare(double p, std::int32_t dof, double* x);

}  // namespace qen
