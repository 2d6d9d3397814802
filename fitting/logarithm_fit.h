// Fits of y = a log_base(b x): every x of one sign (b takes that sign); the
// base 2.71828 stands for e.  Least squares is the weighted line of y
// against log_base(|x|); least absolute residual and bisquare refit it.
// Weights, bestFit and mse follow the model-fit rules (see
// fitting/model_fit_frame.h).
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// -20006 n < 2; -20068 NaN weight; -20141 one nonzero weight; -20036 x not
// all > 0 or all < 0.  A base of 1 or NaN gives a non-finite fit, status 0.
StatusCode LogarithmFitLeastSquares(const double* x, double* y, double* w,
                                    std::int32_t n, double* bestFit,
                                    double base, double* a, double* b,
                                    double* mse);
StatusCode LogarithmFitLeastAbsolute(const double* x, double* y, double* w,
                                     std::int32_t n, double* bestFit,
                                     double base, double tolerance, double* a,
                                     double* b, double* mse,
                                     std::int32_t* limit, double errorFloor);
StatusCode LogarithmFitBisquare(const double* x, double* y, double* w,
                                std::int32_t n, double* bestFit, double base,
                                double* a, double* b, double* mse,
                                double tolerance, std::int32_t* limit);
// Checks: a, then b, non-finite -20068; level not in (0, 1) -20053; scratch
// -20001.  The sign of b x is not tested: a point with b x <= 0 has NaN or
// infinite bounds.
StatusCode LogarithmFitConfidence(const double* x, const double* y,
                                  const double* w, std::int32_t n, double base,
                                  double a, double b, double level,
                                  double* upper, double* lower,
                                  double* upperParams, double* lowerParams,
                                  double* aHalfWidth, double* bHalfWidth);
StatusCode LogarithmFitPrediction(const double* x, const double* y,
                                  const double* w, std::int32_t n, double base,
                                  double a, double b, double level,
                                  double* upper, double* lower);

}  // namespace qen
