// Levenberg-Marquardt fit of the coefficients of a caller's model function
// to points (x_i, y_i): damped Gauss-Newton steps on the chi-square
// sum of (y_i - f(x_i; a))^2, with the derivatives taken by central
// differences.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Fits coef[0..nCoef-1] (in: the guess, out: the last accepted
// coefficients, also on an error) to the n points.
//
// Each step solves (alpha + lambda diag(alpha)) delta = beta, alpha and beta
// being the curvature matrix and gradient of chi-square.  lambda starts at
// 0.001, grows tenfold after a rejected step (a trial chi-square above the
// current one, NaN or infinite) and shrinks tenfold after an accepted one.
// The fit has converged at its second accepted step with a small decrease
// (below 0.001, or below 1e-5 of the chi-square); a damped diagonal that
// overflows also ends it successfully.  maxIterations >= 0 limits the steps
// taken; reaching the limit is -20062 unless the last trial chi-square
// agrees with the current one to 1e-6 (both 0 included).  A limit of 0
// takes no step.
//
// On success, when both bestFit and mse are given, bestFit[i] = f(x_i) and
// *mse = the mean of the squared residuals; otherwise neither is written.
// The model is called on the calling thread only, with count = nCoef and a
// coefficient vector of the library's that is valid during that call only.
//
// -20003 for n < 1, -20037 for n < nCoef, -20003 for nCoef < 1 (before any
// allocation or model call), -20001 when scratch cannot be had, and the
// errors of the least-squares solve of the damped system.
StatusCode LevenbergMarquardtFit(const double* x, const double* y,
                                 double* bestFit, std::int32_t n,
                                 std::int32_t maxIterations,
                                 ModelFunction model, double* coef,
                                 std::int32_t nCoef, double* mse);

}  // namespace qen
