/*
 * Fits a Gaussian peak and puts bounds around the fitted curve. The public functions pack their
 * arguments and hand a GaussianModel to the modelfit routines, which do the work common to such
 * models. The model's own FitLeastSquares starts from the guess or from AutomaticStart, then
 * descends along the gradient and halves the step when a trial is worse. Both bounds functions
 * meet in GaussianBounds, which checks the input before it picks the confidence or the prediction
 * routine. The parameter order A, c, s must be the same in the parameter, derivative and output
 * arrays.
 */
#include "fitting/gaussian_fit.h"

#include <cmath>
#include <cstdint>

#include "fitting/fit_helpers.h"
#include "fitting/model_fit_frame.h"
#include "frame/memory.h"

namespace qen {
namespace {

using modelfit::AbsWeight;
using modelfit::FitData;
using modelfit::FitSettings;

constexpr std::int32_t kBisquareStartLimit = 500;
constexpr std::int32_t kBisquareRefitLimit = 300;
constexpr double kBisquareRefitTolerance = 1e-8;
// Points below this fraction of the peak are left out of the start width.
constexpr double kStartFraction = 0.1;

// Parameters (A, c, s).
struct GaussianModel {
  static constexpr int kParams = 3;
  static constexpr std::int32_t kMinPoints = 3;
  static constexpr StatusCode kTooFewPoints = kSamplesBelowThree;

  double Value(const double* par, double x) const {
    const double u = (x - par[1]) / par[2];
    return par[0] * std::exp(-0.5 * u * u);
  }
  void JacobianRow(const double* par, double x, double* row) const {
    const double s = par[2];
    const double u = (x - par[1]) / s;
    const double e = std::exp(-0.5 * u * u);
    // The derivatives of Value by A, c and s: with A = 2, s = 1 and u = 1, e is 0.6065 and the row
    // is (0.6065, 1.2131, 1.2131). FitLeastSquares relies on row[0] being the bare exponential.
    row[0] = e;
    row[1] = par[0] * e * u / s;
    row[2] = u * par[0] * e * u / s;
  }
  StatusCode FitLeastSquares(FitData data, double* w, double* par,
                             const double* guess, FitSettings settings,
                             std::int32_t* count) const;
  // The limit is a multiple of L, twice that of the refit: L = 100 gives 1000 here and 500 in
  // LarRefit.
  FitSettings LarStart(double tol, std::int32_t L, double floor) const {
    return {tol, 10 * L, floor};
  }
  FitSettings LarRefit(double tol, std::int32_t L, double floor) const {
    return {tol, 5 * L, floor};
  }
  FitSettings BisquareStart(double floor) const {
    // FitLeastSquares passes this -1.0 through ToleranceOrDefault before comparing anything with
    // it.
    return {-1.0, kBisquareStartLimit, floor};
  }
  FitSettings BisquareRefit(double floor) const {
    return {kBisquareRefitTolerance, kBisquareRefitLimit, floor};
  }
};

// The peak's height and place from the largest |y|, and the width from the
// points above a tenth of it: ln((A / y_i)^2) = (x_i - c)^2 / s^2.
void AutomaticStart(FitData data, double* par) {
  // The strict comparison keeps the first of equally high points. Element 0 is read
  // unconditionally, so n must be at least 1; FitLeastSquares has checked that.
  std::int64_t peak = 0;
  for (std::int64_t i = 1; i < data.n; ++i) {
    if (std::fabs(data.y[i]) > std::fabs(data.y[peak])) peak = i;
  }
  const double A = data.y[peak];
  const double c = data.x[peak];
  double s1 = 0.0, s2 = 0.0;
  for (std::int64_t i = 0; i < data.n; ++i) {
    const double yi = data.y[i];
    if (yi != 0.0 && std::fabs(yi) > kStartFraction * std::fabs(A)) {
      // Squaring the ratio keeps the logarithm defined for points of the opposite sign: A = 4 with
      // yi = -2 gives ln 4, just as yi = 2 does.
      const double q = A / yi;
      s1 += std::log(q * q);
      const double d = data.x[i] - c;
      s2 += d * d;
    }
  }
  par[0] = A;
  par[1] = c;
  // A peak of 4 at x = 1 with 2 at x = 0 and x = 2 gives s1 = 2 ln 4 = 2.773 and s2 = 2, so s =
  // 0.849, and the curve passes through 2 at both neighbours. The peak itself adds 0 to both sums.
  par[2] = std::sqrt(s2 / s1);
}

StatusCode GaussianModel::FitLeastSquares(FitData data, double* w, double* par,
                                          const double* guess,
                                          FitSettings settings,
                                          std::int32_t* count) const {
  const std::int32_t n = data.n;
  const double errorFloor = modelfit::ErrorFloorOrDefault(settings.errorFloor);
  if (n < kMinPoints) return kTooFewPoints;
  StatusCode status = modelfit::CheckFitWeights(w, n, kParams);
  if (status != kSuccess) return status;
  if (RealArrayHasNonFinite(data.x, n) != 0) return kNonFiniteInput;
  const bool useGuess = guess != nullptr && RealArrayHasNonFinite(guess, kParams) == 0;
  const double tolerance = modelfit::ToleranceOrDefault(settings.tolerance);
  ScratchArray<double> scratch;  // fitted values
  status = scratch.Allocate(n);
  if (status != kSuccess) return status;
  double* f = scratch.get();

  double cur[3];
  if (useGuess) {
    for (int j = 0; j < 3; ++j) cur[j] = guess[j];
  } else {
    AutomaticStart(data, cur);
  }
  // Only the peak above a tenth of its height gives 0 / 0, a second point
  // as high as the peak an infinite width: neither is a peak to descend from.
  if (cur[2] == 0.0 || !std::isfinite(cur[2])) return kWidthNotPositive;

  modelfit::EvaluateModel(*this, cur, data.x, n, f);
  double E = 0.0;
  WeightedMeanSquaredError(data.y, f, w, n, &E);
  const double start[3] = {cur[0], cur[1], cur[2]};
  const double E0 = E;
  double h = 1.0;
  // A placeholder until the first pass sets P to E. When a negative limit skips the loop, it also
  // makes E0 <= P hold below, so the start is returned.
  double P = E + 1.0;
  bool recompute = true;
  double g[3] = {0.0, 0.0, 0.0};
  std::int32_t k = 0;
  if (settings.limit >= 0) {
    // E is the error of the latest trial and P the error of the point it was tried from. The
    // negated form keeps the loop going when E is NaN, since both comparisons are then false.
    while (!(std::fabs(P - E) <= tolerance * P || E <= errorFloor)) {
      if (recompute) {
        P = E;
        g[0] = g[1] = g[2] = 0.0;
        double row[3];
        for (std::int64_t i = 0; i < n; ++i) {
          JacobianRow(cur, data.x[i], row);
          // cur[0] * row[0] is the model value at this point, which saves a second exponential
          // through Value.
          const double r = AbsWeight(w, i) * (data.y[i] - cur[0] * row[0]);
          for (int j = 0; j < 3; ++j) g[j] += r * row[j];
        }
      }
      // g is the sum of |w_i| r_i times the derivatives, which is -n/2 times the gradient of the
      // mean squared error, so adding h * g moves downhill.
      const double trial[3] = {cur[0] + h * g[0], cur[1] + h * g[1],
                               cur[2] + h * g[2]};
      modelfit::EvaluateModel(*this, trial, data.x, n, f);
      double trialError = 0.0;
      WeightedMeanSquaredError(data.y, f, w, n, &trialError);
      if (trialError <= P) {
        for (int j = 0; j < 3; ++j) cur[j] = trial[j];
        recompute = true;
      } else {
        // A worse or NaN trial leaves cur, P and g as they are and is repeated with half the step.
        // h is not raised again, so after two rejections the descent goes on with 0.25.
        h *= 0.5;
        recompute = false;
      }
      E = trialError;
      ++k;
      // The test follows the increment, so a limit of 0 still makes one trial, and count can end
      // one above the limit.
      if (k > settings.limit) break;
    }
  }
  if (count != nullptr) *count = k;
  // The error at cur is E if the last trial was accepted and P if it was rejected, the smaller of
  // the two in either case. Testing E0 against both therefore returns the start unless an accepted
  // trial has lowered the error.
  const double* chosen = (E0 <= E && E0 <= P) ? start : cur;
  par[0] = chosen[0];
  par[1] = chosen[1];
  // The descent may carry s below 0. Value uses s through u squared alone, so dropping the sign
  // leaves the curve unchanged.
  par[2] = std::fabs(chosen[2]);
  return kSuccess;
}

StatusCode GaussianBounds(const double* x, const double* y, const double* w,
                          std::int32_t n, const double* par, double level,
                          bool prediction, double* upper, double* lower,
                          double* upperParams, double* lowerParams,
                          double* const* half) {
  // Four points are the fewest that leave a residual degree of freedom beside three parameters.
  // The checks run in a fixed order: n = 3 with a NaN parameter reports the point count.
  if (n < 4) return kSamplesBelowFour;
  StatusCode status = modelfit::CheckParameters(par, 3);
  if (status != kSuccess) return status;
  if (!prediction && par[2] == 0.0) return kWidthNotPositive;
  status = modelfit::CheckLevel(level);
  if (status != kSuccess) return status;
  if (prediction) {
    return modelfit::ModelBounds(GaussianModel{}, x, y, w, n, par, level, true,
                                 upper, lower, nullptr);
  }
  return modelfit::ConfidenceWithParameters(GaussianModel{}, x, y, w, n, par,
                                            level, upper, lower, upperParams,
                                            lowerParams, half);
}

}  // namespace

StatusCode GaussianFitLeastSquares(const double* x, double* y, double* w,
                                   std::int32_t n, double* bestFit, double* A,
                                   double* c, double* s, double* mse,
                                   const double* guess, double tolerance,
                                   std::int32_t* limit, double errorFloor) {
  double* const out[3] = {A, c, s};
  // *limit is read here, before the call, so it must hold the limit on entry and the pointer
  // cannot be null.
  return modelfit::FitLeastSquaresWithOutputs(
      GaussianModel{}, FitData{x, y, n}, w, bestFit, out, mse, guess,
      FitSettings{tolerance, *limit, errorFloor}, limit);
}

StatusCode GaussianFitLeastAbsolute(const double* x, double* y, double* w,
                                    std::int32_t n, double* bestFit, double* A,
                                    double* c, double* s, double* mse,
                                    const double* guess, double tolerance,
                                    std::int32_t* limit, double errorFloor) {
  double* const out[3] = {A, c, s};
  const StatusCode status = modelfit::FitLeastAbsoluteWithOutputs(
      GaussianModel{}, FitData{x, y, n}, w, bestFit, out, mse, guess, tolerance,
      limit, errorFloor);
  // The sign is dropped after a success alone; after a failure s stays as the call left it.
  if (status == kSuccess) *s = std::fabs(*s);
  return status;
}

StatusCode GaussianFitBisquare(const double* x, double* y, double* w,
                               std::int32_t n, double* bestFit, double* A,
                               double* c, double* s, double* mse,
                               const double* guess, double tolerance,
                               std::int32_t* limit, double errorFloor) {
  double* const out[3] = {A, c, s};
  const StatusCode status = modelfit::FitBisquareWithOutputs(
      GaussianModel{}, FitData{x, y, n}, w, bestFit, out, mse, guess, tolerance,
      limit, errorFloor);
  if (status == kSuccess) *s = std::fabs(*s);
  return status;
}

StatusCode GaussianFitConfidence(const double* x, const double* y,
                                 const double* w, std::int32_t n, double A,
                                 double c, double s, double level,
                                 double* upper, double* lower,
                                 double* upperParams, double* lowerParams,
                                 double* AHalfWidth, double* cHalfWidth,
                                 double* sHalfWidth) {
  const double par[3] = {A, c, s};
  double* const half[3] = {AHalfWidth, cHalfWidth, sHalfWidth};
  return GaussianBounds(x, y, w, n, par, level, false, upper, lower,
                        upperParams, lowerParams, half);
}

StatusCode GaussianFitPrediction(const double* x, const double* y,
                                 const double* w, std::int32_t n, double A,
                                 double c, double s, double level,
                                 double* upper, double* lower) {
  const double par[3] = {A, c, s};
  // The prediction branch of GaussianBounds does not use the three parameter-bound pointers, so
  // null is enough.
  return GaussianBounds(x, y, w, n, par, level, true, upper, lower, nullptr,
                        nullptr, nullptr);
}

}  // namespace qen
