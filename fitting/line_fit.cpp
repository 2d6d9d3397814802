/*
 * Fits a straight line to points by least squares, by least absolute residuals or by the bisquare
 * scheme, and computes confidence and prediction bounds for a given line. LineModel presents the
 * line to the shared modelfit routines, which evaluate it, write the outputs and work out the
 * bounds. The closed-form least-squares fit also supplies the starting line of the least-absolute
 * fit, which then improves slope and intercept in turn by weighted medians over sorted pairs. The
 * bounds take slope and intercept as inputs, so a fit has to come first. Each fit stores its slope
 * and intercept only after its last error check.
 */
#include "fitting/line_fit.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "fitting/fit_helpers.h"
#include "fitting/model_fit_frame.h"
#include "frame/memory.h"

namespace qen {
namespace {

using modelfit::AbsWeight;
using modelfit::FitData;
using modelfit::FitSettings;

// Parameters (slope, intercept).
struct LineModel {
  // Parameter arrays in this file hold the slope at 0 and the intercept at 1; Value, JacobianRow
  // and the half-widths of the bounds all depend on that order.
  static constexpr int kParams = 2;
  static constexpr std::int32_t kMinPoints = 2;
  static constexpr StatusCode kTooFewPoints = kSamplesBelowTwo;
  double Value(const double* par, double x) const { return x * par[0] + par[1]; }
  // The line is linear in its parameters, so the derivatives (x, 1) do not depend on them and the
  // parameter argument is ignored.
  void JacobianRow(const double*, double x, double* row) const {
    row[0] = x;
    row[1] = 1.0;
  }
  // Adapts the closed form to the frame's interface. The start values, settings and iteration
  // counter are ignored because nothing iterates, and the null pointers skip the fitted values and
  // the error.
  StatusCode FitLeastSquares(FitData data, double* w, double* par,
                             const double*, FitSettings, std::int32_t*) const {
    return LinearFitLeastSquares(data.x, data.y, data.n, w, nullptr, &par[0],
                                 &par[1], nullptr);
  }
  // FitLeastSquares above reads none of these settings.
  FitSettings BisquareStart(double floor) const { return {-1.0, 0, floor}; }
  FitSettings BisquareRefit(double floor) const { return {-1.0, 0, floor}; }
};

// The line through the first two points.
void LineThroughTwo(const double* x, const double* y, double* par) {
  // The points (1, 3) and (3, 7) give dx = -2, slope -4 / -2 = 2 and intercept (7 - 9) / -2 = 1.
  const double dx = x[0] - x[1];
  par[0] = (y[0] - y[1]) / dx;
  par[1] = (y[1] * x[0] - x[1] * y[0]) / dx;
}

// Moves a key together with its companion so that pairs stay intact; i equal to j changes nothing.
void Swap(double* keys, double* companion, std::int64_t i, std::int64_t j) {
  std::swap(keys[i], keys[j]);
  std::swap(companion[i], companion[j]);
}

// The first sorted candidate at which the running weight reaches half the
// total (the first candidate when none does, as with NaN weights).
StatusCode WeightedMedian(double* keys, double* weights, std::int32_t count,
                          std::int32_t* stack, std::int32_t capacity,
                          double* median) {
  double total = 0.0;
  for (std::int64_t i = 0; i < count; ++i) total += weights[i];
  // Sorting reorders both arrays in place, so callers have to refill them before the next median.
  const StatusCode status = SortPairsByKey(count, keys, weights, stack, capacity);
  if (status != kSuccess) return status;
  double running = 0.0;
  std::int64_t chosen = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    running += weights[i];
    // Keys 5, 1, 3 with weights 1, 1, 2 sort to 1, 3, 5 with weights 1, 2, 1; the running weight
    // goes 1, 3 and passes half of 4 at key 3. When the half is met exactly the lower key is
    // taken, without averaging.
    if (running >= 0.5 * total) {
      chosen = i;
      break;
    }
  }
  *median = keys[chosen];
  return kSuccess;
}

}  // namespace

// A null w means equal weights, and bestFit and mse may be null, as the calls from this file show;
// slope and intercept are required.
StatusCode LinearFitLeastSquares(const double* x, double* y, std::int32_t n,
                                 double* w, double* bestFit, double* slope,
                                 double* intercept, double* mse) {
  if (n < 2) return kSamplesBelowTwo;
  double par[2];
  if (w == nullptr) {
    double sx = 0.0, sxx = 0.0, sy = 0.0, sxy = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      sx += x[i];
      sxx += x[i] * x[i];
      sy += y[i];
      sxy += x[i] * y[i];
    }
    // n is promoted to double in the product, so it cannot overflow an integer. For (0, 1), (1,
    // 3), (2, 5) the sums are sx = 3, sxx = 5, sy = 9, sxy = 13, giving d = -6, slope -12 / -6 = 2
    // and intercept -6 / -6 = 1.
    const double d = sx * sx - n * sxx;
    par[0] = (sy * sx - n * sxy) / d;
    par[1] = (sx * sxy - sxx * sy) / d;
  } else {
    const StatusCode status = modelfit::CheckFitWeights(w, n, 2);
    if (status != kSuccess) return status;
    double largest = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      if (std::fabs(w[i]) > largest) largest = std::fabs(w[i]);
    }
    // Normalised by the largest weight so that huge or tiny weights do not
    // overflow or underflow the sums.
    double s = 0.0, sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      // Only the magnitude of a weight counts. The common divisor cancels in both formulas below,
      // so slope and intercept depend on the ratios of the weights alone.
      const double v = std::fabs(w[i]) / largest;
      s += v;
      sx += v * x[i];
      sy += v * y[i];
      sxy += v * x[i] * y[i];
      sxx += v * x[i] * x[i];
    }
    par[0] = (sy * sx - sxy * s) / (sx * sx - sxx * s);
    // Uses the slope just found, which puts the line through the weighted mean point.
    par[1] = (sy - par[0] * sx) / s;
  }
  modelfit::WriteFitOutputs(LineModel{}, par, FitData{x, y, n}, w, bestFit, mse,
                            modelfit::ErrorKind::kMeanSquared, 0.0);
  *slope = par[0];
  *intercept = par[1];
  return kSuccess;
}

// Quicksort with a median-of-three pivot and an explicit stack of pending ranges. Each range takes
// two entries and slot 0 stays unused, so the stack array needs capacity + 1 elements. An n of 0
// or 1 returns at once.
StatusCode SortPairsByKey(std::int32_t n, double* keys, double* companion,
                          std::int32_t* stack, std::int32_t capacity) {
  constexpr std::int32_t kInsertionRange = 7;
  std::int32_t lo = 0;
  std::int32_t hi = n - 1;
  std::int32_t top = 0;
  for (;;) {
    // Ranges of up to seven pairs are finished here, after which the next pending range is popped;
    // an empty stack means everything is sorted.
    if (hi - lo < kInsertionRange) {
      // Straight insertion: a key moves left past the larger keys only, so
      // equal keys keep their order and a NaN key stops the walk.
      for (std::int32_t j = lo + 1; j <= hi; ++j) {
        const double a = keys[j];
        const double b = companion[j];
        std::int32_t i = j - 1;
        for (; i >= lo && keys[i] > a; --i) {
          keys[i + 1] = keys[i];
          companion[i + 1] = companion[i];
        }
        keys[i + 1] = a;
        companion[i + 1] = b;
      }
      if (top == 0) return kSuccess;
      hi = stack[top];
      lo = stack[top - 1];
      top -= 2;
      continue;
    }
    // Orders the first, middle and last key so that the median becomes the pivot at lo + 1. Keys
    // 5, 9, 2 in these places become 2, 5, 9, leaving a key at either end that bounds the scans.
    const std::int32_t mid = lo + (hi - lo) / 2;
    Swap(keys, companion, mid, lo + 1);
    if (keys[hi] < keys[lo]) Swap(keys, companion, lo, hi);
    if (keys[hi] < keys[lo + 1]) Swap(keys, companion, lo + 1, hi);
    if (keys[lo + 1] < keys[lo]) Swap(keys, companion, lo, lo + 1);
    const double a = keys[lo + 1];
    const double b = companion[lo + 1];
    std::int32_t i = lo + 1;
    std::int32_t j = hi;
    // The scans stop on a NaN (the comparisons are false) and are bounded by
    // the range: after a swap i <= j <= hi - 1, so i never passes hi, and
    // j never passes below lo.
    for (;;) {
      do {
        ++i;
      } while (i < hi && keys[i] < a);
      do {
        --j;
      } while (j > lo && keys[j] > a);
      if (j < i) break;
      Swap(keys, companion, i, j);
    }
    // Puts the pivot into its final place j; the pairs left to sort are lo to j - 1 and i to hi.
    keys[lo + 1] = keys[j];
    keys[j] = a;
    companion[lo + 1] = companion[j];
    companion[j] = b;
    top += 2;
    // Tested before the writes, so the stack is not overrun. On this return the pairs are intact
    // but only partly sorted.
    if (top > capacity) return kBufferOverflow;
    // The larger part is stacked and the smaller one sorted next, so the range in hand at least
    // halves each time and the stack depth grows only with the logarithm of n.
    if (hi - i + 1 >= j - lo) {
      stack[top] = hi;
      stack[top - 1] = i;
      hi = j - 1;
    } else {
      stack[top] = j - 1;
      stack[top - 1] = lo;
      lo = i;
    }
  }
}

// Alternates two exact one-parameter minimisations of the weighted absolute error until it stops
// falling. On input *limit is the largest number of rounds, on success the number carried out.
StatusCode LinearFitLeastAbsolute(const double* x, double* y, double* w,
                                  std::int32_t n, double* bestFit,
                                  double* slope, double* intercept,
                                  double* mse, double tolerance,
                                  std::int32_t* limit, double errorFloor) {
  const LineModel model;
  const FitData data{x, y, n};
  errorFloor = modelfit::ErrorFloorOrDefault(errorFloor);
  if (n < 2) return kSamplesBelowTwo;
  tolerance = modelfit::ToleranceOrDefault(tolerance);
  double par[2];
  if (n == 2) {
    LineThroughTwo(x, y, par);
    *limit = 0;
    double f[2] = {model.Value(par, x[0]), model.Value(par, x[1])};
    double error = 0.0;
    WeightedMeanAbsoluteError(f, y, w, n, &error);
    modelfit::WriteFitOutputs(model, par, data, w, bestFit, mse,
                              modelfit::ErrorKind::kGiven, error);
    *slope = par[0];
    *intercept = par[1];
    return kSuccess;
  }
  // The least-squares line is both the start and a candidate for the final result.
  double par0[2];
  StatusCode status = LinearFitLeastSquares(x, y, n, w, nullptr, &par0[0],
                                            &par0[1], nullptr);
  if (status != kSuccess) return status;
  ScratchArray<double> scratch;  // fitted values or candidates, their weights
  status = modelfit::AllocateScratch(&scratch, n, 2, 0);
  if (status != kSuccess) return status;
  double* keys = scratch.get();
  double* weights = keys + n;

  std::int64_t zeroCount = 0;
  std::int64_t z = -1;
  for (std::int64_t i = 0; i < n; ++i) {
    if (x[i] == 0.0) {
      ++zeroCount;
      z = i;
    }
  }
  // The slope step divides by x and can leave out just the one index kept in z, so a second point
  // at x = 0 ends the fit here.
  if (zeroCount > 1) return kCategoriesBelowTwo;
  double E0 = 0.0;
  status = modelfit::MeanAbsoluteAt(model, par0, data, w, keys, &E0);
  if (status != kSuccess) return status;

  double cur[2] = {par0[0], par0[1]};
  double prev[2] = {par0[0] + modelfit::kPreviousOffset,
                    par0[1] + modelfit::kPreviousOffset};
  double E = E0;
  // Twice the starting error lets the first round run for a tolerance below 0.5: the change E0 is
  // then larger than tolerance * 2 E0.
  double P = 2.0 * E0;
  const std::int32_t capacity = n / 7 + 2;
  ScratchArray<std::int32_t> stack;
  // The extra element is for the unused slot 0: n = 20 gives capacity 4 and five elements.
  status = stack.Allocate(static_cast<std::int64_t>(capacity) + 1);
  if (status != kSuccess) return status;

  const std::int32_t L = *limit;
  std::int32_t k = 0;
  if (L > 0) {
    for (;;) {
      // Stops on a small relative change, an error at the floor, or a round that brought no gain.
      // With P = 10, E = 9.999 and tolerance 0.001 the change 0.001 is within 0.01, so the loop
      // ends.
      if (std::fabs(P - E) <= tolerance * P || E <= errorFloor || P <= E) break;
      P = E;
      prev[0] = cur[0];
      prev[1] = cur[1];
      // Slope: weighted median of the slopes through the points with the
      // current intercept, each weighted by |x_i| (|w_i x_i|).
      std::int32_t count = 0;
      for (std::int64_t i = 0; i < n; ++i) {
        if (i == z) continue;
        // As |y - a x - b| = |x| |(y - b) / x - a|, the best slope a for a fixed b is this
        // weighted median. With intercept 1 the point (2, 5) offers slope 2 with weight 2.
        keys[count] = (y[i] - cur[1]) / x[i];
        weights[count] = std::fabs(AbsWeight(w, i) * x[i]);
        ++count;
      }
      status = WeightedMedian(keys, weights, count, stack.get(), capacity, &cur[0]);
      if (status != kSuccess) return status;
      // Intercept: weighted median of the offsets with the new slope.
      for (std::int64_t i = 0; i < n; ++i) {
        keys[i] = y[i] - cur[0] * x[i];
        weights[i] = AbsWeight(w, i);
      }
      status = WeightedMedian(keys, weights, n, stack.get(), capacity, &cur[1]);
      if (status != kSuccess) return status;
      // The medians are done with keys by now, so it serves again as the buffer for fitted values.
      status = modelfit::MeanAbsoluteAt(model, cur, data, w, keys, &E);
      if (status != kSuccess) return status;
      ++k;
      if (k >= L) break;
    }
  }
  *limit = k;
  const double* chosen = cur;
  double error = E;
  // A round can raise the error, so the line before it is kept when it was at least as good.
  if (P <= E && P <= E0) {
    chosen = prev;
    error = P;
  }
  // Must come after the test above. With E0 = 0, P is 0 too and prev is still the artificially
  // shifted start; this test puts the least-squares line back. It also wins every other tie.
  if (E0 <= P && E0 <= E) {
    chosen = par0;
    error = E0;
  }
  modelfit::WriteFitOutputs(model, chosen, data, w, bestFit, mse,
                            modelfit::ErrorKind::kGiven, error);
  *slope = chosen[0];
  *intercept = chosen[1];
  return kSuccess;
}

StatusCode LinearFitBisquare(const double* x, double* y, double* w,
                             std::int32_t n, double* bestFit, double* slope,
                             double* intercept, double* mse, double tolerance,
                             std::int32_t* limit) {
  const LineModel model;
  const FitData data{x, y, n};
  if (n < 2) return kSamplesBelowTwo;
  double par[2];
  if (n == 2) {
    LineThroughTwo(x, y, par);
    *limit = 0;
  } else {
    // Two points are fitted exactly above; from three on, the shared scheme does the work and gets
    // the line's closed-form fit through LineModel.
    const StatusCode status = modelfit::BisquareScheme(
        model, data, w, nullptr, tolerance, limit, modelfit::kDefaultErrorFloor, par);
    if (status != kSuccess) return status;
  }
  modelfit::WriteFitOutputs(model, par, data, w, bestFit, mse,
                            modelfit::ErrorKind::kMeanSquared, 0.0);
  *slope = par[0];
  *intercept = par[1];
  return kSuccess;
}

namespace {

// Shared by both bound functions, with prediction choosing the kind. At least three points are
// required, since a line through two leaves no residual degrees of freedom.
StatusCode LineBounds(const double* x, const double* y, const double* w,
                      std::int32_t n, double slope, double intercept,
                      double level, bool prediction, double* upper,
                      double* lower, double* halfWidths) {
  if (n < 3) return kSamplesBelowThree;
  const double par[2] = {slope, intercept};
  StatusCode status = modelfit::CheckParameters(par, 2);
  if (status != kSuccess) return status;
  status = modelfit::CheckLevel(level);
  if (status != kSuccess) return status;
  return modelfit::ModelBounds(LineModel{}, x, y, w, n, par, level, prediction,
                               upper, lower, halfWidths);
}

}  // namespace

StatusCode LinearFitConfidence(const double* x, const double* y,
                               const double* w, std::int32_t n, double slope,
                               double intercept, double level, double* upper,
                               double* lower, double* upperParams,
                               double* lowerParams, double* slopeHalfWidth,
                               double* interceptHalfWidth) {
  // Local storage keeps the parameter limits and half-widths of the caller unchanged when the
  // bounds fail.
  double half[2];
  const StatusCode status = LineBounds(x, y, w, n, slope, intercept, level,
                                       false, upper, lower, half);
  if (status != kSuccess) return status;
  *slopeHalfWidth = half[0];
  *interceptHalfWidth = half[1];
  // The limits lie symmetrically about the estimates: slope 2 with half-width 0.3 gives 2.3 and
  // 1.7.
  upperParams[0] = slope + half[0];
  upperParams[1] = intercept + half[1];
  lowerParams[0] = slope - half[0];
  lowerParams[1] = intercept - half[1];
  return kSuccess;
}

StatusCode LinearFitPrediction(const double* x, const double* y,
                               const double* w, std::int32_t n, double slope,
                               double intercept, double level, double* upper,
                               double* lower) {
  // No parameter limits are returned here, hence the null half-widths.
  return LineBounds(x, y, w, n, slope, intercept, level, true, upper, lower,
                    nullptr);
}

}  // namespace qen
