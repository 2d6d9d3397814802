// Fits of a Gaussian peak y = A exp(-(x - c)^2 / (2 s^2)): least squares by
// steepest descent with step halving from an automatic estimate of the peak
// (or the caller's guess), least absolute residual, bisquare, and confidence
// and prediction bounds.  Weights, bestFit and mse follow the model-fit
// rules (see fitting/model_fit_frame.h); the returned s is |s|.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// guess [3] (A, c, s) or null; a guess with a non-finite element is set
// aside.  -20007 n < 3; -20068 NaN weight or non-finite x; -20141 one or two
// nonzero weights; -20026 a start width that is 0 or not finite.
StatusCode GaussianFitLeastSquares(const double* x, double* y, double* w,
                                   std::int32_t n, double* bestFit, double* A,
                                   double* c, double* s, double* mse,
                                   const double* guess, double tolerance,
                                   std::int32_t* limit, double errorFloor);
StatusCode GaussianFitLeastAbsolute(const double* x, double* y, double* w,
                                    std::int32_t n, double* bestFit, double* A,
                                    double* c, double* s, double* mse,
                                    const double* guess, double tolerance,
                                    std::int32_t* limit, double errorFloor);
StatusCode GaussianFitBisquare(const double* x, double* y, double* w,
                               std::int32_t n, double* bestFit, double* A,
                               double* c, double* s, double* mse,
                               const double* guess, double tolerance,
                               std::int32_t* limit, double errorFloor);
// Checks: n < 4 -20069; A, c, s non-finite -20068; (confidence only) s == 0
// -20026; level not in (0, 1) -20053; scratch -20001.
StatusCode GaussianFitConfidence(const double* x, const double* y,
                                 const double* w, std::int32_t n, double A,
                                 double c, double s, double level,
                                 double* upper, double* lower,
                                 double* upperParams, double* lowerParams,
                                 double* AHalfWidth, double* cHalfWidth,
                                 double* sHalfWidth);
StatusCode GaussianFitPrediction(const double* x, const double* y,
                                 const double* w, std::int32_t n, double A,
                                 double c, double s, double level,
                                 double* upper, double* lower);

}  // namespace qen
