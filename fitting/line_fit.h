// Straight-line fits y = slope x + intercept: least squares in closed form,
// least absolute residual by alternating weighted medians, bisquare with the
// leverage of the line, and confidence and prediction bounds of a line.
// Weights may be null (all 1); only |w_i| counts; an all-zero weight array
// is set to 1.0 in place.  bestFit may be null, and so may mse: with bestFit
// null and mse given the fitted values are written over y.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// The weighted line (no iteration).  -20006 n < 2; -20068 a NaN weight;
// -20141 one nonzero weight.  All x equal gives a non-finite line, status 0.
StatusCode LinearFitLeastSquares(const double* x, double* y, std::int32_t n,
                                 double* w, double* bestFit, double* slope,
                                 double* intercept, double* mse);

// Least absolute residual from the least-squares line; *limit is the pass
// limit on entry and the passes done on return.  mse receives the mean
// absolute residual of the returned line.  -20055 when more than one x is
// exactly 0; -20075 when the sort stack is exhausted.
StatusCode LinearFitLeastAbsolute(const double* x, double* y, double* w,
                                  std::int32_t n, double* bestFit,
                                  double* slope, double* intercept,
                                  double* mse, double tolerance,
                                  std::int32_t* limit, double errorFloor);

// Bisquare reweighting of the least-squares line; mse is the weighted mean
// squared error.
StatusCode LinearFitBisquare(const double* x, double* y, double* w,
                             std::int32_t n, double* bestFit, double* slope,
                             double* intercept, double* mse, double tolerance,
                             std::int32_t* limit);

// Bounds of the line at every x.  Checks: n < 3 -20007; slope, then
// intercept, non-finite -20068; level not in (0, 1) -20053; scratch -20001.
// The confidence routine also gives the half-widths of both parameters and
// the parameters plus (upperParams) and minus (lowerParams) them, ordered
// (slope, intercept).
StatusCode LinearFitConfidence(const double* x, const double* y,
                               const double* w, std::int32_t n, double slope,
                               double intercept, double level, double* upper,
                               double* lower, double* upperParams,
                               double* lowerParams, double* slopeHalfWidth,
                               double* interceptHalfWidth);
StatusCode LinearFitPrediction(const double* x, const double* y,
                               const double* w, std::int32_t n, double slope,
                               double intercept, double level, double* upper,
                               double* lower);

// Sorts keys ascending by quicksort with an explicit stack of (low, high)
// pairs held at positions 1 .. capacity of stack (capacity + 1 entries), and
// applies the same moves to companion.  NaN keys end up somewhere in the
// range but never make the scans leave it.  -20075 when the stack would
// grow beyond capacity.
StatusCode SortPairsByKey(std::int32_t n, double* keys, double* companion,
                          std::int32_t* stack, std::int32_t capacity);

}  // namespace qen
