// Judging a fit and trimming its data: the sum of squared errors, R-square
// and root mean squared error of fitted values, and the removal of points
// from x, y and weight arrays by index or by a range of y, of x, or of both.
// The removals compact the caller's arrays in place (kept points move to the
// front in their former order) and rewrite the point count.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Range types of RemovePointsByRange.
inline constexpr std::uint32_t kRangeOfY = 0;
inline constexpr std::uint32_t kRangeOfX = 1;
inline constexpr std::uint32_t kRangeOfXAndY = 2;

// sse = sum w_i (y_i - f_i)^2 (signed weights; without weights w_i = 1),
// rmse = sqrt(sse / dof) and rSquare = 1 - sse / sst with
// sst = sum w_i (y_i - m)^2 about the plain mean m of y.  dof < 1 means
// n - 2.  When sst is exactly 0, rSquare is 1 for sse exactly 0, else +Inf.
// Codes: n < 2: -20006; dof >= n: -20052 (nothing written on either).
StatusCode GoodnessOfFit(const double* y, std::int32_t n, const double* bestFit,
                         const double* weights, std::int32_t dof, double* sse,
                         double* rSquare, double* rmse);

// Removes the points at the nIndices listed indices (duplicates allowed)
// from x, y and weights (null allowed), *n becoming the number kept.
// Codes in order: *n <= 0 or nIndices <= 0: -20003; scratch: -20001; an
// index outside 0 .. *n - 1: -20017.  On an error nothing is changed.
StatusCode RemovePointsByIndex(double* x, double* y, double* weights,
                               std::int32_t* n, const std::int32_t* indices,
                               std::int32_t nIndices);

// Removes every point whose y (kRangeOfY), x (kRangeOfX), or x or y
// (kRangeOfXAndY: bounds[0..1] for x, bounds[2..3] for y) is not strictly
// inside its range (two bounds in either order; a NaN value stays), lists
// the removed positions (as before the call, ascending) in removedIndices
// and sets *removedCount (in: the capacity) to their number and *n to the
// number kept.  Codes in order: *n <= 0 or nBounds <= 0: -20003; rangeType
// above 2: -20061; scratch: -20001; x or y range with nBounds < 2: -20006,
// both with nBounds < 4: -20069; a NaN bound: -20068; more points to
// remove than the capacity: -20010 with *removedCount = the capacity
// needed.  On an error nothing else is changed.
StatusCode RemovePointsByRange(double* x, double* y, double* weights,
                               std::int32_t* n, std::uint32_t rangeType,
                               const double* bounds, std::int32_t nBounds,
                               std::int32_t* removedIndices,
                               std::int32_t* removedCount);

}  // namespace qen
