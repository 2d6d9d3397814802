// Fits of y = a exp(b x) (exponential) and y = a x^b (power, x > 0): least
// squares by Gauss-Newton from a log-linear start, least absolute residual,
// bisquare, and confidence and prediction bounds.  Weights, bestFit and mse
// follow the model-fit rules (see fitting/model_fit_frame.h).  limit is the
// iteration limit on entry and the count done on return.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// mode 0: the log-linear start (ln |y| against x, weighted by y^2 and |w|)
// is the result; mode 1: Gauss-Newton from it, or from guess[2] when given
// and finite.  -20006 n < 2; -20068 NaN weight; -20141 one nonzero weight;
// -20037 fewer than two points of the majority sign of y.
StatusCode ExponentialFitLeastSquares(const double* x, double* y, double* w,
                                      std::int32_t n, double* bestFit,
                                      double* a, double* b, double* mse,
                                      std::int32_t mode, const double* guess,
                                      double tolerance, std::int32_t* limit,
                                      double errorFloor);
StatusCode ExponentialFitLeastAbsolute(const double* x, double* y, double* w,
                                       std::int32_t n, double* bestFit,
                                       double* a, double* b, double* mse,
                                       std::int32_t mode, const double* guess,
                                       double tolerance, std::int32_t* limit,
                                       double errorFloor);
StatusCode ExponentialFitBisquare(const double* x, double* y, double* w,
                                  std::int32_t n, double* bestFit, double* a,
                                  double* b, double* mse, std::int32_t mode,
                                  const double* guess, double tolerance,
                                  std::int32_t* limit, double errorFloor);
// Checks: n < 3 -20007; a, then b, non-finite -20068; level not in (0, 1)
// -20053; scratch -20001.
StatusCode ExponentialFitConfidence(const double* x, const double* y,
                                    const double* w, std::int32_t n, double a,
                                    double b, double level, double* upper,
                                    double* lower, double* upperParams,
                                    double* lowerParams, double* aHalfWidth,
                                    double* bHalfWidth);
StatusCode ExponentialFitPrediction(const double* x, const double* y,
                                    const double* w, std::int32_t n, double a,
                                    double b, double level, double* upper,
                                    double* lower);

// The power model; every x must be > 0 (-20140, tested after the weights;
// a NaN x passes that test and reaches the solver).
StatusCode PowerFitLeastSquares(const double* x, double* y, double* w,
                                std::int32_t n, double* bestFit, double* a,
                                double* b, double* mse, const double* guess,
                                double tolerance, std::int32_t* limit,
                                double errorFloor);
StatusCode PowerFitLeastAbsolute(const double* x, double* y, double* w,
                                 std::int32_t n, double* bestFit, double* a,
                                 double* b, double* mse, const double* guess,
                                 double tolerance, std::int32_t* limit,
                                 double errorFloor);
StatusCode PowerFitBisquare(const double* x, double* y, double* w,
                            std::int32_t n, double* bestFit, double* a,
                            double* b, double* mse, const double* guess,
                            double tolerance, std::int32_t* limit,
                            double errorFloor);
// As the exponential bounds, with -20140 for an x <= 0 after the level.
StatusCode PowerFitConfidence(const double* x, const double* y,
                              const double* w, std::int32_t n, double a,
                              double b, double level, double* upper,
                              double* lower, double* upperParams,
                              double* lowerParams, double* aHalfWidth,
                              double* bHalfWidth);
StatusCode PowerFitPrediction(const double* x, const double* y,
                              const double* w, std::int32_t n, double a,
                              double b, double level, double* upper,
                              double* lower);

}  // namespace qen
