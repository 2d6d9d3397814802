/*
 * Fits the growth curves a e^(b x) and a x^b through one template whose flag selects the curve.
 * The public functions pack their arguments and hand a model to the shared modelfit routines,
 * while the bounds functions go through GrowthBounds, which validates before choosing prediction
 * or confidence. The model's own least-squares fit takes a start from the caller's guess or from a
 * log-linear solve, refines it by Gauss-Newton steps and returns the best parameters met.
 * Parameters are ordered a, then b, in each two-element array.
 */
#include "fitting/exponential_fit.h"

#include <cmath>
#include <cstdint>

#include "fitting/fit_helpers.h"
#include "fitting/general_least_squares.h"
#include "fitting/model_fit_frame.h"
#include "frame/memory.h"

namespace qen {
namespace {

using modelfit::AbsWeight;
using modelfit::FitData;
using modelfit::FitSettings;

constexpr std::uint32_t kSvdAlgorithm = 0;
constexpr std::int32_t kBisquareStartLimit = 100;
constexpr std::int32_t kBisquareRefitLimit = 50;

// a e^(b g(x)) with g(x) = x (exponential) or ln x (power).  The power model
// is evaluated as a pow(x, b).
template <bool kPower>
struct GrowthModel {
  static constexpr int kParams = 2;
  static constexpr std::int32_t kMinPoints = 2;
  static constexpr StatusCode kTooFewPoints = kSamplesBelowTwo;
  // When false, the log-linear start is the result and a guess is ignored. The power functions
  // leave it true.
  bool iterate = true;  // the exponential's mode 1

  static double Transform(double x) { return kPower ? std::log(x) : x; }
  static double Growth(double b, double x) {
    return kPower ? std::pow(x, b) : std::exp(b * x);
  }
  double Value(const double* par, double x) const { return Growth(par[1], x) * par[0]; }
  // The row holds the derivatives by a and by b. For the exponential with a = 2, b = 0 and x = 3
  // it is 1 and 6.
  void JacobianRow(const double* par, double x, double* row) const {
    const double e = Growth(par[1], x);
    row[0] = e;
    row[1] = par[0] * Transform(x) * e;
  }
  StatusCode FitLeastSquares(FitData data, double* w, double* par,
                             const double* guess, FitSettings settings,
                             std::int32_t* count) const;
  FitSettings LarStart(double tol, std::int32_t L, double floor) const {
    return {tol, L, floor};
  }
  FitSettings LarRefit(double tol, std::int32_t L, double floor) const {
    return {tol, L, floor};
  }
  // Both bisquare settings replace the caller's tolerance and limit: the limits are fixed, and the
  // tolerance of -1 is resolved by ToleranceOrDefault in FitLeastSquares. The two Lar functions
  // pass the caller's values through.
  FitSettings BisquareStart(double floor) const {
    return {-1.0, kBisquareStartLimit, floor};
  }
  FitSettings BisquareRefit(double floor) const {
    return {-1.0, kBisquareRefitLimit, floor};
  }
};

// The log-linear start: ln(s y_i) = c0 + c1 g(x_i) over the points with
// s y_i > 0, weighted by |w_i| y_i^2; a = s e^c0, b = c1.  H (2n), t (n) and
// v (n) are scratch.
template <bool kPower>
StatusCode LinearisedStart(FitData data, const double* w, double* H, double* t,
                           double* v, double* par) {
  // The logarithm needs a positive argument, so the data are multiplied by one common sign. With s
  // = -1, y values of -2, -4 and 3 contribute ln 2 and ln 4, and the 3 is left out.
  const std::int32_t s = MajoritySign(data.y, data.n);
  std::int32_t m = 0;
  for (std::int64_t i = 0; i < data.n; ++i) {
    const double yi = data.y[i];
    // Written as a negated comparison so that a NaN y is skipped as well. Accepted points are
    // packed at the front, with m counting them.
    if (!(s * yi > 0.0)) continue;
    H[2 * m] = 1.0;
    H[2 * m + 1] = GrowthModel<kPower>::Transform(data.x[i]);
    t[m] = std::log(s * yi);
    // A small error dy in y shifts ln y by about dy / y. The factor y^2 undoes this, so the linear
    // problem approximately minimises squared residuals in y itself.
    v[m] = AbsWeight(w, i) * yi * yi;
    ++m;
  }
  double c[2];
  // m may be smaller than n here; when too few points share the sign, the solver's status goes
  // back to the caller.
  const StatusCode status =
      SolveGeneralLeastSquares(H, m, 2, t, v, c, nullptr, nullptr, nullptr, kSvdAlgorithm);
  if (status != kSuccess) return status;
  // Undoes the logarithm and restores the sign: s = -1 with c[0] = ln 2 gives a = -2.
  par[0] = s * std::exp(c[0]);
  par[1] = c[1];
  return kSuccess;
}

template <bool kPower>
StatusCode GrowthModel<kPower>::FitLeastSquares(FitData data, double* w,
                                                double* par, const double* guess,
                                                FitSettings settings,
                                                std::int32_t* count) const {
  const std::int32_t n = data.n;
  const double errorFloor = modelfit::ErrorFloorOrDefault(settings.errorFloor);
  if (n < kMinPoints) return kTooFewPoints;
  StatusCode status = modelfit::CheckFitWeights(w, n, kParams);
  if (status != kSuccess) return status;
  const double tolerance = modelfit::ToleranceOrDefault(settings.tolerance);
  // Testing x before the start is computed keeps zero and negative values away from std::log in
  // Transform.
  if (kPower) {
    for (std::int64_t i = 0; i < n; ++i) {
      if (data.x[i] <= 0.0) return kNumberNotPositive;
    }
  }
  // fitted values or start weights, targets or residuals, n x 2 matrix
  ScratchArray<double> scratch;
  status = modelfit::AllocateScratch(&scratch, n, 4, 0);
  if (status != kSuccess) return status;
  // The block of 4n doubles is split into f (n), r (n) and J (2n). LinearisedStart borrows the
  // same regions as v, t and H, which works because the iteration fills them afresh once the start
  // is known.
  double* f = scratch.get();
  double* r = f + n;
  double* J = r + n;

  // A guess with a non-finite element is not an error; the log-linear start is used instead. With
  // a usable guess that solve is skipped, so it cannot fail the fit.
  const bool useGuess = (kPower || iterate) && guess != nullptr &&
                        RealArrayHasNonFinite(guess, kParams) == 0;
  double cur[2];
  if (useGuess) {
    cur[0] = guess[0];
    cur[1] = guess[1];
  } else {
    status = LinearisedStart<kPower>(data, w, J, r, f, cur);
    if (status != kSuccess) return status;
  }
  std::int32_t k = 0;
  if (iterate) {
    modelfit::EvaluateModel(*this, cur, data.x, n, f);
    double E = 0.0;
    WeightedMeanSquaredError(data.y, f, w, n, &E);
    double best[2] = {cur[0], cur[1]};
    double bestError = E;
    // There is no previous error yet. Setting P to twice E makes the first relative change one
    // half, so a tolerance below 0.5 lets at least one step run if E is above the floor. With E =
    // 4 and P = 8 the test is 4 > 8 * tolerance.
    double P = 2.0 * E;
    const std::int32_t limit = settings.limit;
    // A negative limit skips the refinement and returns the start with a count of 0.
    if (limit >= 0) {
      // Stops once the error changes by no more than the given fraction of the previous one, or
      // reaches the floor. A NaN error makes the comparison false and also ends the loop.
      while (std::fabs(P - E) > tolerance * P && E > errorFloor) {
        const double previous = E;
        // f must hold the model at cur here, so that the residuals and the Jacobian belong to the
        // same parameters; it is evaluated again after each step.
        for (std::int64_t i = 0; i < n; ++i) {
          JacobianRow(cur, data.x[i], J + 2 * i);
          r[i] = data.y[i] - f[i];
        }
        double step[2];
        // Solves the linearised problem J step = r in the weighted least-squares sense. The full
        // step is taken without damping, so the error can rise, which is why the best point is
        // kept separately.
        status = SolveGeneralLeastSquares(J, n, 2, r, w, step, nullptr, nullptr,
                                          nullptr, kSvdAlgorithm);
        // Leaving here writes neither par nor count, even if earlier steps had succeeded.
        if (status != kSuccess) return status;
        cur[0] += step[0];
        cur[1] += step[1];
        modelfit::EvaluateModel(*this, cur, data.x, n, f);
        WeightedMeanSquaredError(data.y, f, w, n, &E);
        ++k;
        // Tested before the best point is updated, so an overflowing step is discarded and the
        // earlier best survives.
        if (!std::isfinite(E)) break;
        // Early rises are tolerated: with a limit of 100 this test takes effect from step 11.
        // Below a limit of 10 the integer division gives 0 and it applies from the first step.
        if (k > limit / 10 && E > previous && E > bestError) break;  // diverging
        if (E < bestError) {
          best[0] = cur[0];
          best[1] = cur[1];
          bestError = E;
        }
        // Keeps the error from before this step, so the loop condition compares two consecutive
        // iterates.
        P = previous;
        // The count is tested after the step, so a limit of 0 still allows one step.
        if (k > limit) break;
      }
    }
    // The last iterate may be worse than an earlier one, so the parameters with the smallest error
    // are returned.
    cur[0] = best[0];
    cur[1] = best[1];
  }
  if (count != nullptr) *count = k;
  par[0] = cur[0];
  par[1] = cur[1];
  return kSuccess;
}

using ExponentialModel = GrowthModel<false>;
using PowerModel = GrowthModel<true>;

template <bool kPower>
StatusCode GrowthBounds(const double* x, const double* y, const double* w,
                        std::int32_t n, double a, double b, double level,
                        bool prediction, double* upper, double* lower,
                        double* upperParams, double* lowerParams,
                        double* aHalfWidth, double* bHalfWidth) {
  // Two fitted parameters leave n - 2 degrees of freedom for the residual variance, so bounds need
  // a third point.
  if (n < 3) return kSamplesBelowThree;
  const double par[2] = {a, b};
  StatusCode status = modelfit::CheckParameters(par, 2);
  if (status != kSuccess) return status;
  status = modelfit::CheckLevel(level);
  if (status != kSuccess) return status;
  if (kPower) {
    for (std::int64_t i = 0; i < n; ++i) {
      if (x[i] <= 0.0) return kNumberNotPositive;
    }
  }
  const GrowthModel<kPower> model;
  // Prediction bounds return here without touching the parameter bounds or half-width pointers, so
  // those callers can pass null for them.
  if (prediction) {
    return modelfit::ModelBounds(model, x, y, w, n, par, level, true, upper,
                                 lower, nullptr);
  }
  // The order must match par: a first, then b.
  double* const half[2] = {aHalfWidth, bHalfWidth};
  return modelfit::ConfidenceWithParameters(model, x, y, w, n, par, level, upper,
                                            lower, upperParams, lowerParams, half);
}

}  // namespace

StatusCode ExponentialFitLeastSquares(const double* x, double* y, double* w,
                                      std::int32_t n, double* bestFit,
                                      double* a, double* b, double* mse,
                                      std::int32_t mode, const double* guess,
                                      double tolerance, std::int32_t* limit,
                                      double errorFloor) {
  ExponentialModel model;
  // Any nonzero mode turns the refinement on, not just 1.
  model.iterate = mode != 0;
  double* const out[2] = {a, b};
  // The limit is copied into the settings before the same pointer is passed on to receive the
  // count. It is dereferenced here, so it must not be null.
  return modelfit::FitLeastSquaresWithOutputs(
      model, FitData{x, y, n}, w, bestFit, out, mse, guess,
      FitSettings{tolerance, *limit, errorFloor}, limit);
}

StatusCode ExponentialFitLeastAbsolute(const double* x, double* y, double* w,
                                       std::int32_t n, double* bestFit,
                                       double* a, double* b, double* mse,
                                       std::int32_t mode, const double* guess,
                                       double tolerance, std::int32_t* limit,
                                       double errorFloor) {
  ExponentialModel model;
  model.iterate = mode != 0;
  double* const out[2] = {a, b};
  // Tolerance and the limit pointer go through as given; unlike the least-squares entry, no
  // FitSettings is built here.
  return modelfit::FitLeastAbsoluteWithOutputs(model, FitData{x, y, n}, w,
                                               bestFit, out, mse, guess,
                                               tolerance, limit, errorFloor);
}

StatusCode ExponentialFitBisquare(const double* x, double* y, double* w,
                                  std::int32_t n, double* bestFit, double* a,
                                  double* b, double* mse, std::int32_t mode,
                                  const double* guess, double tolerance,
                                  std::int32_t* limit, double errorFloor) {
  ExponentialModel model;
  model.iterate = mode != 0;
  // The output pointers follow the model's parameter order; swapping them would exchange a and b
  // for the caller.
  double* const out[2] = {a, b};
  return modelfit::FitBisquareWithOutputs(model, FitData{x, y, n}, w, bestFit,
                                          out, mse, guess, tolerance, limit,
                                          errorFloor);
}

StatusCode ExponentialFitConfidence(const double* x, const double* y,
                                    const double* w, std::int32_t n, double a,
                                    double b, double level, double* upper,
                                    double* lower, double* upperParams,
                                    double* lowerParams, double* aHalfWidth,
                                    double* bHalfWidth) {
  // The false template argument selects the exponential, so x may be zero or negative; the later
  // false asks for confidence bounds.
  return GrowthBounds<false>(x, y, w, n, a, b, level, false, upper, lower,
                             upperParams, lowerParams, aHalfWidth, bHalfWidth);
}

StatusCode ExponentialFitPrediction(const double* x, const double* y,
                                    const double* w, std::int32_t n, double a,
                                    double b, double level, double* upper,
                                    double* lower) {
  return GrowthBounds<false>(x, y, w, n, a, b, level, true, upper, lower,
                             nullptr, nullptr, nullptr, nullptr);
}

StatusCode PowerFitLeastSquares(const double* x, double* y, double* w,
                                std::int32_t n, double* bestFit, double* a,
                                double* b, double* mse, const double* guess,
                                double tolerance, std::int32_t* limit,
                                double errorFloor) {
  double* const out[2] = {a, b};
  // A default PowerModel has iterate set, so there is no mode argument and the start is refined
  // unless the limit is negative or the error already meets the floor.
  return modelfit::FitLeastSquaresWithOutputs(
      PowerModel{}, FitData{x, y, n}, w, bestFit, out, mse, guess,
      FitSettings{tolerance, *limit, errorFloor}, limit);
}

StatusCode PowerFitLeastAbsolute(const double* x, double* y, double* w,
                                 std::int32_t n, double* bestFit, double* a,
                                 double* b, double* mse, const double* guess,
                                 double tolerance, std::int32_t* limit,
                                 double errorFloor) {
  double* const out[2] = {a, b};
  return modelfit::FitLeastAbsoluteWithOutputs(PowerModel{}, FitData{x, y, n},
                                               w, bestFit, out, mse, guess,
                                               tolerance, limit, errorFloor);
}

StatusCode PowerFitBisquare(const double* x, double* y, double* w,
                            std::int32_t n, double* bestFit, double* a,
                            double* b, double* mse, const double* guess,
                            double tolerance, std::int32_t* limit,
                            double errorFloor) {
  double* const out[2] = {a, b};
  return modelfit::FitBisquareWithOutputs(PowerModel{}, FitData{x, y, n}, w,
                                          bestFit, out, mse, guess, tolerance,
                                          limit, errorFloor);
}

StatusCode PowerFitConfidence(const double* x, const double* y,
                              const double* w, std::int32_t n, double a,
                              double b, double level, double* upper,
                              double* lower, double* upperParams,
                              double* lowerParams, double* aHalfWidth,
                              double* bHalfWidth) {
  // The true template argument adds the check for positive x, made after the parameters and the
  // level have been accepted.
  return GrowthBounds<true>(x, y, w, n, a, b, level, false, upper, lower,
                            upperParams, lowerParams, aHalfWidth, bHalfWidth);
}

StatusCode PowerFitPrediction(const double* x, const double* y,
                              const double* w, std::int32_t n, double a,
                              double b, double level, double* upper,
                              double* lower) {
  // Shares its checks with the confidence version, so both report bad arguments in the same order.
  return GrowthBounds<true>(x, y, w, n, a, b, level, true, upper, lower,
                            nullptr, nullptr, nullptr, nullptr);
}

}  // namespace qen
