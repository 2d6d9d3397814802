/*
 * Measures how well a fit matches its data and removes unwanted points from the data arrays. Both
 * removal functions first flag the points, then let CompactPoints close the gaps in place, and
 * update n last. Errors are returned before the data arrays are touched, so a failed call leaves
 * the points and n as they were.
 */
#include "fitting/goodness_of_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/numeric.h"
#include "linalg/lapack_kernels.h"
#include "stats/descriptive.h"

namespace qen {
namespace {

// Both sums from the differences themselves: expanding them (y^2 - 2 y f +
// f^2) cancels to nothing for data far from 0.
void SumsOfSquares(const double* y, std::int32_t n, const double* f,
                   const double* w, double mean, double* sse, double* sst) {
  double e = 0.0;
  double t = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double r = y[i] - f[i];
    const double d = y[i] - mean;
    if (w != nullptr) {
      e += w[i] * (r * r);
      t += w[i] * (d * d);
    } else {
      e += r * r;
      t += d * d;
    }
  }
  *sse = e;
  *sst = t;
}

// Moves the unflagged points to the front of each array; the flagged
// positions go to removed (when given).
template <typename Flag>
void CompactPoints(const Flag* flags, std::int32_t n, double* x, double* y,
                   double* weights, std::int32_t* removed) {
  // kept never passes i, so a write cannot destroy a point still to be read, and the order is
  // preserved. Flags 0, 1, 0 move point 2 to place 1 and record index 1 as removed; places from
  // kept on retain old values.
  std::int32_t kept = 0;
  std::int32_t dropped = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    if (flags[i] != 0) {
      if (removed != nullptr) removed[dropped++] = i;
      continue;
    }
    x[kept] = x[i];
    y[kept] = y[i];
    if (weights != nullptr) weights[kept] = weights[i];
    ++kept;
  }
}

// Takes the two bounds in either order: {5, 1} becomes lo = 1 and hi = 5, and of the values 1, 3
// and 5 just 3 is inside.
struct OpenRange {
  double lo, hi;
  explicit OpenRange(const double* bounds)
      : lo(std::min(bounds[0], bounds[1])), hi(std::max(bounds[0], bounds[1])) {}
  // The bounds themselves are outside; NaN is not.
  bool Excludes(double v) const { return v <= lo || v >= hi; }
};

}  // namespace

StatusCode GoodnessOfFit(const double* y, std::int32_t n, const double* bestFit,
                         const double* weights, std::int32_t dof, double* sse,
                         double* rSquare, double* rmse) {
  if (n < 2) return kSamplesBelowTwo;
  if (dof >= n) return kDegreesOfFreedom;
  // A dof below 1 asks for the default, the residual degrees of freedom of a two-parameter model:
  // n = 10 gives 8.
  if (dof < 1) dof = n - 2;
  double mean = 0.0;
  const StatusCode status = ArrayMean(y, n, &mean);
  if (status != kSuccess) return status;
  double e = 0.0;
  double t = 0.0;
  SumsOfSquares(y, n, bestFit, weights, mean, &e, &t);
  *sse = e;
  *rmse = SquareRoot(e / static_cast<double>(dof));
  // With e = 2 and t = 8 the result is 0.75. Without spread in y the ratio is undefined, so an
  // exact fit counts as 1 and any other as infinity.
  if (t != 0.0) {
    *rSquare = 1.0 - e / t;
  } else {
    *rSquare = e == 0.0 ? 1.0 : std::numeric_limits<double>::infinity();
  }
  return kSuccess;
}

StatusCode RemovePointsByIndex(double* x, double* y, double* weights,
                               std::int32_t* n, const std::int32_t* indices,
                               std::int32_t nIndices) {
  const std::int32_t count = *n;
  if (count <= 0 || nIndices <= 0) return kSamplesNotPositive;
  ScratchArray<unsigned char> flagBlock;
  const StatusCode status = flagBlock.Allocate(count);
  if (status != kSuccess) return status;
  unsigned char* flags = flagBlock.get();
  std::fill(flags, flags + count, static_cast<unsigned char>(0));
  for (std::int32_t j = 0; j < nIndices; ++j) {
    // A bad index ends the call while only the flags have been changed.
    if (indices[j] < 0 || indices[j] >= count) return kIndexRange;
    flags[indices[j]] = 1;
  }
  std::int32_t kept = 0;
  // Counting flags, not indices, makes duplicates harmless: indices {2, 2} on 5 points leave 4.
  for (std::int32_t i = 0; i < count; ++i) kept += flags[i] == 0 ? 1 : 0;
  CompactPoints(flags, count, x, y, weights, nullptr);
  *n = kept;
  return kSuccess;
}

StatusCode RemovePointsByRange(double* x, double* y, double* weights,
                               std::int32_t* n, std::uint32_t rangeType,
                               const double* bounds, std::int32_t nBounds,
                               std::int32_t* removedIndices,
                               std::int32_t* removedCount) {
  const std::int32_t count = *n;
  if (count <= 0 || nBounds <= 0) return kSamplesNotPositive;
  if (rangeType > kRangeOfXAndY) return kInvalidSelection;
  ScratchArray<std::int32_t> flagBlock;
  const StatusCode status = flagBlock.Allocate(count);
  if (status != kSuccess) return status;
  const std::int32_t boundCount = rangeType == kRangeOfXAndY ? 4 : 2;
  if (nBounds < boundCount) {
    return rangeType == kRangeOfXAndY ? kSamplesBelowFour : kSamplesBelowTwo;
  }
  for (std::int32_t j = 0; j < boundCount; ++j) {
    // Infinite bounds pass and leave that side open to finite values; a NaN bound has no order for
    // min and max to work with.
    if (std::isnan(bounds[j])) return kNonFiniteInput;
  }

  std::int32_t* flags = flagBlock.get();
  const OpenRange first(bounds);
  // Built for the other range types too, where offset 0 reads the first pair again and not past a
  // two-element array; the result is then unused.
  const OpenRange second(bounds + 2 * (rangeType == kRangeOfXAndY ? 1 : 0));
  std::int32_t flagged = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    bool out = false;
    switch (rangeType) {
      case kRangeOfY: out = first.Excludes(y[i]); break;
      case kRangeOfX: out = first.Excludes(x[i]); break;
      // A point goes if either coordinate is outside its range; bounds[0..1] apply to x and
      // bounds[2..3] to y.
      default: out = first.Excludes(x[i]) || second.Excludes(y[i]); break;
    }
    flags[i] = out ? 1 : 0;
    flagged += out ? 1 : 0;
  }
  // The index array is too small: -20010 (the code serves here beyond the
  // wording of its message), with the capacity needed.
  if (flagged > *removedCount) {
    *removedCount = flagged;
    // The points and n are still unchanged, so the caller can enlarge the array and repeat the
    // call. The capacity test applies even when removedIndices is null.
    return kTransformTooLarge;
  }
  CompactPoints(flags, count, x, y, weights, removedIndices);
  *n = count - flagged;
  *removedCount = flagged;
  return kSuccess;
}

}  // namespace qen
