/*
 * Fits y = a log_base(b x) by turning it into a straight line: for x of one sign the curve equals
 * a log_base|x| + a log_base|b|, so the slope is a and the intercept yields b. LogarithmModel
 * packs the curve, its derivatives and this closed-form fit, and the modelfit templates take it to
 * run the three fitting methods and the bounds. No state is kept between calls, and parameters run
 * in the order (a, b) throughout.
 */
#include "fitting/logarithm_fit.h"

#include <cmath>
#include <cstdint>

#include "fitting/fit_helpers.h"
#include "fitting/line_fit.h"
#include "fitting/model_fit_frame.h"
#include "frame/memory.h"

namespace qen {
namespace {

using modelfit::FitData;
using modelfit::FitSettings;

struct LogarithmModel {
  static constexpr int kParams = 2;
  static constexpr std::int32_t kMinPoints = 2;
  static constexpr StatusCode kTooFewPoints = kSamplesBelowTwo;
  double base;
  double lnBase;

  // The sentinel gets ln 1.0 instead of the log of its rounded value, so natural-base fits use e
  // itself. A base of 1 gives lnBase 0, a negative one NaN.
  explicit LogarithmModel(double b)
      : base(b), lnBase(b == kNaturalBaseSentinel ? 1.0 : std::log(b)) {}

  double Value(const double* par, double x) const {
    return par[0] * LogInBase(par[1] * x, base, lnBase);
  }
  // (L_i, a / (b ln base)): the second column is the same for every point.
  void JacobianRow(const double* par, double x, double* row) const {
    row[0] = LogInBase(par[1] * x, base, lnBase);
    // x cancels out of the derivative of a ln(b x) / ln(base) by b, hence one value for the whole
    // column. For a = 3, b = 2, base 10 it is 1.5 / 2.302585 = 0.6514.
    double c = par[0] / par[1];
    if (base != kNaturalBaseSentinel) c /= lnBase;
    row[1] = c;
  }
  // The last three parameters stay unnamed: a closed-form line needs no start, tolerance or pass
  // limit.
  StatusCode FitLeastSquares(FitData data, double* w, double* par,
                             const double*, FitSettings, std::int32_t*) const;
  FitSettings LarStart(double tol, std::int32_t L, double floor) const {
    return {tol, L, floor};
  }
  FitSettings LarRefit(double tol, std::int32_t L, double floor) const {
    return {tol, L, floor};
  }
  FitSettings BisquareStart(double floor) const { return {-1.0, 0, floor}; }
  FitSettings BisquareRefit(double floor) const { return {-1.0, 0, floor}; }
};

StatusCode LogarithmModel::FitLeastSquares(FitData data, double* w, double* par,
                                           const double*, FitSettings,
                                           std::int32_t*) const {
  const std::int32_t n = data.n;
  if (n < 2) return kSamplesBelowTwo;
  // Weights are checked before the signs of x, so a NaN weight is reported even when the signs are
  // mixed too.
  StatusCode status = modelfit::CheckFitWeights(w, n, kParams);
  if (status != kSuccess) return status;
  const std::int32_t s = AllSameSign(data.x, n);
  if (s == 0) return kMixedSigns;
  ScratchArray<double> t;
  status = t.Allocate(n);
  if (status != kSuccess) return status;
  // s x is |x|, which keeps the logarithm's argument positive: x = -8 with s = -1 and base 2 gives
  // t = 3.
  for (std::int64_t i = 0; i < n; ++i) t[i] = LogInBase(s * data.x[i], base, lnBase);
  double slope = 0.0, intercept = 0.0;
  // The fitted-values and mse pointers are both null, so y keeps its data; giving mse alone would
  // write the fit over y.
  status = LinearFitLeastSquares(t.get(), data.y, n, w, nullptr, &slope,
                                 &intercept, nullptr);
  if (status != kSuccess) return status;
  par[0] = slope;
  // Solves intercept = a log_base|b| for b and restores the sign of x, so that b x > 0. Base 2,
  // slope 3, intercept 6 and negative x give b = -2^2 = -4; at x = -1 the curve is 3 log2(4) = 6.
  // A slope of exactly 0 would divide by zero, so b becomes just the sign and, with a = 0, the
  // intercept is dropped.
  par[1] = slope == 0.0 ? s : s * PowerOfBase(base, intercept / slope);
  return kSuccess;
}

StatusCode LogBounds(const double* x, const double* y, const double* w,
                     std::int32_t n, double base, double a, double b,
                     double level, bool prediction, double* upper,
                     double* lower, double* upperParams, double* lowerParams,
                     double* aHalfWidth, double* bHalfWidth) {
  const double par[2] = {a, b};
  StatusCode status = modelfit::CheckParameters(par, 2);
  if (status != kSuccess) return status;
  status = modelfit::CheckLevel(level);
  if (status != kSuccess) return status;
  const LogarithmModel model(base);
  if (prediction) {
    // This path does not read the four parameter outputs, which is why LogarithmFitPrediction may
    // pass null for them.
    return modelfit::ModelBounds(model, x, y, w, n, par, level, true, upper,
                                 lower, nullptr);
  }
  double* const half[2] = {aHalfWidth, bHalfWidth};
  return modelfit::ConfidenceWithParameters(model, x, y, w, n, par, level, upper,
                                            lower, upperParams, lowerParams, half);
}

}  // namespace

StatusCode LogarithmFitLeastSquares(const double* x, double* y, double* w,
                                    std::int32_t n, double* bestFit,
                                    double base, double* a, double* b,
                                    double* mse) {
  double* const out[2] = {a, b};
  return modelfit::FitLeastSquaresWithOutputs(LogarithmModel(base),
                                              FitData{x, y, n}, w, bestFit, out,
                                              mse, nullptr, FitSettings{}, nullptr);
}

StatusCode LogarithmFitLeastAbsolute(const double* x, double* y, double* w,
                                     std::int32_t n, double* bestFit,
                                     double base, double tolerance, double* a,
                                     double* b, double* mse,
                                     std::int32_t* limit, double errorFloor) {
  double* const out[2] = {a, b};
  return modelfit::FitLeastAbsoluteWithOutputs(
      LogarithmModel(base), FitData{x, y, n}, w, bestFit, out, mse, nullptr,
      tolerance, limit, errorFloor);
}

StatusCode LogarithmFitBisquare(const double* x, double* y, double* w,
                                std::int32_t n, double* bestFit, double base,
                                double* a, double* b, double* mse,
                                double tolerance, std::int32_t* limit) {
  double* const out[2] = {a, b};
  // The signature has no error floor, so the shared default goes in; the least absolute fit takes
  // its floor from the caller.
  return modelfit::FitBisquareWithOutputs(
      LogarithmModel(base), FitData{x, y, n}, w, bestFit, out, mse, nullptr,
      tolerance, limit, modelfit::kDefaultErrorFloor);
}

StatusCode LogarithmFitConfidence(const double* x, const double* y,
                                  const double* w, std::int32_t n, double base,
                                  double a, double b, double level,
                                  double* upper, double* lower,
                                  double* upperParams, double* lowerParams,
                                  double* aHalfWidth, double* bHalfWidth) {
  return LogBounds(x, y, w, n, base, a, b, level, false, upper, lower,
                   upperParams, lowerParams, aHalfWidth, bHalfWidth);
}

StatusCode LogarithmFitPrediction(const double* x, const double* y,
                                  const double* w, std::int32_t n, double base,
                                  double a, double b, double level,
                                  double* upper, double* lower) {
  return LogBounds(x, y, w, n, base, a, b, level, true, upper, lower, nullptr,
                   nullptr, nullptr, nullptr);
}

}  // namespace qen
