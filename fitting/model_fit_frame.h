// The machinery shared by the fixed-model fits (exponential, Gaussian peak,
// straight line, logarithm, power): the method codes, the rules for optional
// weights, the fitted-value and error outputs, the least-absolute-residual
// and bisquare schemes that refit the model's own least-squares routine with
// new weights, and the confidence and prediction bounds from the model's
// Jacobian.
//
// A model is described by a trait type Model with
//   static constexpr int kParams;              p, at most 3
//   static constexpr std::int32_t kMinPoints;  fewest points of a fit
//   static constexpr StatusCode kTooFewPoints; the code when n is below it
//   double Value(const double* par, double x) const;
//   void JacobianRow(const double* par, double x, double* row) const;
//   StatusCode FitLeastSquares(FitData data, double* w, double* par,
//                              const double* guess, FitSettings settings,
//                              std::int32_t* count) const;
//       the parameters only (count, when not null, gets the iterations);
//   FitSettings LarStart(tolerance, L, floor), LarRefit(tolerance, L, floor),
//       BisquareStart(floor), BisquareRefit(floor): the controls of the
//       robust schemes' start fits and refits (bisquare refits always start
//       automatically).
// The model's least-squares routine applies the weight rules itself.
#pragma once

#include <cmath>
#include <cstdint>

#include "fitting/fit_helpers.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "frame/status.h"
#include "linalg/svd.h"
#include "stats/descriptive.h"
#include "stats/distributions.h"

namespace qen::modelfit {

inline constexpr double kDefaultTolerance = 0.0001;
inline constexpr double kDefaultErrorFloor = 1e-12;
// The error floor every export passes.
inline constexpr double kExportErrorFloor = 1e-12;
// What a robust scheme adds to its parameters to make the "previous" ones
// different from the current ones before the first pass.
inline constexpr double kPreviousOffset = 100000.0;
// 1 - 0.9999 and 1 / (1 - 0.9999) as double arithmetic gives them: the
// leverage adjustment of a point whose leverage is above 0.9999.
inline constexpr double kLeverageLimit = 0.9999;
inline constexpr double kLeverageComplement = 9.999999999998899e-05;
inline constexpr double kLeverageInverse = 10000.0000000011;

enum FitMethod : std::uint32_t {
  kLeastSquares = 0,
  kLeastAbsoluteResidual = 1,
  kBisquare = 2,
};
enum IntervalType : std::int32_t { kConfidence = 0, kPrediction = 1 };

inline bool MethodIsValid(std::uint32_t method) { return method <= kBisquare; }
inline bool IntervalTypeIsValid(std::int32_t type) {
  return type == kConfidence || type == kPrediction;
}

// The data of a fit: x is read only; y too, except that the fitted values may
// be written over it by WriteFitOutputs.
struct FitData {
  const double* x;
  double* y;
  std::int32_t n;
};

// The controls handed to a least-squares routine: the tolerance (<= 0 means
// 0.0001), the iteration limit (read; the count done is written back to
// *count when count is not null) and the error floor (<= 0 means 1e-12).
struct FitSettings {
  double tolerance;
  std::int32_t limit;
  double errorFloor;
};

inline double ToleranceOrDefault(double tolerance) {
  return tolerance <= 0.0 ? kDefaultTolerance : tolerance;
}
inline double ErrorFloorOrDefault(double floor) {
  return floor <= 0.0 ? kDefaultErrorFloor : floor;
}

inline double AbsWeight(const double* w, std::int64_t i) {
  return w == nullptr ? 1.0 : std::fabs(w[i]);
}

// The weight rules: a NaN weight gives -20068; a count of zero weights that
// leaves at least one but fewer than parameterCount nonzero weights gives
// -20141; all zero: every weight is set to 1.0 in place.  Null w passes.
inline StatusCode CheckFitWeights(double* w, std::int32_t n,
                                  int parameterCount) {
  if (w == nullptr) return kSuccess;
  std::int64_t zeros = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (std::isnan(w[i])) return kNonFiniteInput;
  }
  for (std::int64_t i = 0; i < n; ++i) zeros += w[i] == 0.0 ? 1 : 0;
  const std::int64_t nonzero = n - zeros;
  if (nonzero >= 1 && nonzero < parameterCount) return kNumberIsZero;
  if (nonzero == 0) {
    for (std::int64_t i = 0; i < n; ++i) w[i] = 1.0;
  }
  return kSuccess;
}

// count * per + extra doubles, or -20001 when that is no size.
inline StatusCode AllocateScratch(ScratchArray<double>* scratch,
                                  std::int64_t count, std::int64_t per,
                                  std::int64_t extra) {
  std::int64_t size = 0;
  if (count < 0 || !CheckedMultiply(count, per, &size) ||
      !CheckedAdd(size, extra, &size)) {
    return kNoMemory;
  }
  return scratch->Allocate(size);
}

// The sum over the points of |w_i| (y_i - f_i)^2, squaring the residual so
// that nothing cancels for large data.
inline double WeightedSquaredResidualSum(const double* y, const double* f,
                                         const double* w, std::int32_t n) {
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double r = y[i] - f[i];
    sum += AbsWeight(w, i) * (r * r);
  }
  return sum;
}

template <class Model>
void EvaluateModel(const Model& model, const double* par, const double* x,
                   std::int32_t n, double* f) {
  for (std::int64_t i = 0; i < n; ++i) f[i] = model.Value(par, x[i]);
}

enum class ErrorKind { kMeanSquared, kGiven };

// The fitted values and the error output of a settled fit.  bestFit given:
// the fitted values go there.  bestFit null but error given: they go over y,
// each y_i read first.  Both null: nothing.  The error is the weighted mean
// squared error for kMeanSquared and givenError for kGiven.
template <class Model>
void WriteFitOutputs(const Model& model, const double* par, FitData data,
                     const double* w, double* bestFit, double* error,
                     ErrorKind kind, double givenError) {
  double* out = bestFit != nullptr ? bestFit : (error != nullptr ? data.y : nullptr);
  if (out == nullptr) return;
  double sum = 0.0;
  for (std::int64_t i = 0; i < data.n; ++i) {
    const double yi = data.y[i];
    const double fi = model.Value(par, data.x[i]);
    const double r = yi - fi;
    sum += AbsWeight(w, i) * (r * r);
    out[i] = fi;
  }
  if (error != nullptr) {
    *error = kind == ErrorKind::kMeanSquared ? sum / data.n : givenError;
  }
}

// The weighted mean absolute residual of the model at par (f gets the
// fitted values).
template <class Model>
StatusCode MeanAbsoluteAt(const Model& model, const double* par, FitData data,
                          const double* w, double* f, double* error) {
  EvaluateModel(model, par, data.x, data.n, f);
  return WeightedMeanAbsoluteError(f, data.y, w, data.n, error);
}

// Least absolute residual by iteratively reweighted least squares.  The
// start fit uses the caller's weights and guess; each pass weights point i
// by |w_i| / max(|r_i|, d) with d one hundredth of the median absolute
// residual, refits from the current parameters, and the loop ends when the
// mean absolute residual stops falling by the relative tolerance.  The
// result is the best of the current, the previous and the start
// parameters; *error receives its mean absolute residual.
template <class Model>
StatusCode LeastAbsoluteScheme(const Model& model, FitData data, double* w,
                               const double* guess, double tolerance,
                               std::int32_t* limit, double errorFloor,
                               double* par, double* error) {
  constexpr int p = Model::kParams;
  const std::int32_t n = data.n;
  errorFloor = ErrorFloorOrDefault(errorFloor);
  if (n < Model::kMinPoints) return Model::kTooFewPoints;
  tolerance = ToleranceOrDefault(tolerance);
  const std::int32_t L = *limit;

  double par0[p];
  StatusCode status = model.FitLeastSquares(
      data, w, par0, guess, model.LarStart(tolerance, L, errorFloor), nullptr);
  if (status != kSuccess) return status;

  ScratchArray<double> scratch;  // fitted values, LAR weights
  status = AllocateScratch(&scratch, n, 2, 0);
  if (status != kSuccess) return status;
  double* f = scratch.get();
  double* u = f + n;

  double E0 = 0.0;
  status = MeanAbsoluteAt(model, par0, data, w, f, &E0);
  if (status != kSuccess) return status;

  double cur[p], prev[p];
  for (int j = 0; j < p; ++j) {
    cur[j] = par0[j];
    prev[j] = par0[j] + kPreviousOffset;
  }
  double E = E0;
  double P = 2.0 * E0;
  std::int32_t k = 0;
  if (L > 0) {
    for (;;) {
      if (std::fabs(P - E) <= tolerance * P || E <= errorFloor || P <= E) break;
      const double S = E;
      for (int j = 0; j < p; ++j) prev[j] = cur[j];
      for (std::int64_t i = 0; i < n; ++i) u[i] = std::fabs(data.y[i] - f[i]);
      // A NaN median shows in the weights and ends the refit; only a
      // median without memory is reported as such.
      double m = std::nan("");
      status = ArrayMedian(u, n, &m);
      if (status == kNoMemory) return status;
      double d = 0.01 * m;
      if (d == 0.0) d = 1e-7;
      for (std::int64_t i = 0; i < n; ++i) {
        const double r = u[i];
        u[i] = AbsWeight(w, i) / (d <= r ? r : d);
      }
      double next[p];
      status = model.FitLeastSquares(data, u, next, cur,
                                     model.LarRefit(tolerance, L, errorFloor), nullptr);
      if (status != kSuccess) return status;
      for (int j = 0; j < p; ++j) cur[j] = next[j];
      status = MeanAbsoluteAt(model, cur, data, w, f, &E);
      if (status != kSuccess) return status;
      ++k;
      P = S;
      if (k >= L) break;
    }
  }
  *limit = k;

  // Later rules override earlier ones: ties go to the start, then to the
  // previous parameters.
  const double* chosen = cur;
  double chosenError = E;
  if (P <= E && P <= E0) {
    chosen = prev;
    chosenError = P;
  }
  if (E0 <= P && E0 <= E) {
    chosen = par0;
    chosenError = E0;
  }
  for (int j = 0; j < p; ++j) par[j] = chosen[j];
  *error = chosenError;
  return kSuccess;
}

// M = sum |w_i| J_i^T J_i (p x p, row-major) at par, and its
// pseudo-inverse in place.  J receives the n x p Jacobian.
template <class Model>
StatusCode InvertedNormalMatrix(const Model& model, const double* par,
                                const double* x, const double* w,
                                std::int32_t n, double* J, double* M) {
  constexpr int p = Model::kParams;
  for (int e = 0; e < p * p; ++e) M[e] = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    double* row = J + i * p;
    model.JacobianRow(par, x[i], row);
    const double wi = AbsWeight(w, i);
    for (int r = 0; r < p; ++r) {
      for (int c = 0; c < p; ++c) M[r * p + c] += wi * row[r] * row[c];
    }
  }
  return PseudoInverse(M, p, p, -1.0, nullptr);
}

// J_i Minv J_i^T.
template <int p>
double QuadraticForm(const double* row, const double* Minv) {
  double g = 0.0;
  for (int r = 0; r < p; ++r) {
    double s = 0.0;
    for (int c = 0; c < p; ++c) s += row[c] * Minv[c * p + r];
    g += s * row[r];
  }
  return g;
}

// Bisquare: robust reweighting by Tukey's biweight of the leverage-adjusted
// residuals scaled by their median absolute deviation.  The start fit uses
// the caller's weights; each refit starts automatically with the bisquare
// weights times |w_i|.  The loop goes on while every parameter still moves
// by more than the relative tolerance, and stops early when the scale
// vanishes or fewer than p weights stay nonzero.
template <class Model>
StatusCode BisquareScheme(const Model& model, FitData data, double* w,
                          const double* guess, double tolerance,
                          std::int32_t* limit, double errorFloor, double* par) {
  constexpr int p = Model::kParams;
  const std::int32_t n = data.n;
  errorFloor = ErrorFloorOrDefault(errorFloor);
  if (n < Model::kMinPoints) return Model::kTooFewPoints;
  tolerance = ToleranceOrDefault(tolerance);
  const std::int32_t L = *limit;

  double cur[p], prev[p];
  StatusCode status =
      model.FitLeastSquares(data, w, cur, guess, model.BisquareStart(errorFloor),
                            nullptr);
  if (status != kSuccess) return status;
  for (int j = 0; j < p; ++j) prev[j] = cur[j] + kPreviousOffset;

  // adjusted residuals, Jacobian, adjustments, deviations, p x p matrix
  ScratchArray<double> scratch;
  status = AllocateScratch(&scratch, n, 3 + p, p * p);
  if (status != kSuccess) return status;
  double* r = scratch.get();
  double* J = r + n;
  double* adjust = J + static_cast<std::int64_t>(n) * p;
  double* d = adjust + n;
  double* M = d + n;

  std::int32_t k = 0;
  for (;; ++k) {
    bool run = k == 0;
    if (!run && k < L) {
      run = true;
      for (int j = 0; j < p; ++j) {
        if (!(std::fabs(prev[j] - cur[j]) > tolerance * std::fabs(prev[j]))) run = false;
      }
    }
    if (!run) break;
    for (int j = 0; j < p; ++j) prev[j] = cur[j];
    status = InvertedNormalMatrix(model, cur, data.x, w, n, J, M);
    if (status != kSuccess) return status;
    for (std::int64_t i = 0; i < n; ++i) {
      const double wi = AbsWeight(w, i);
      const double h = wi * QuadraticForm<p>(J + i * p, M);
      if (w != nullptr) {
        adjust[i] = h <= kLeverageLimit ? std::sqrt(wi / (1.0 - h))
                                        : std::sqrt(wi / kLeverageComplement);
      } else {
        adjust[i] = h <= kLeverageLimit ? std::sqrt(1.0 / (1.0 - h))
                                        : std::sqrt(kLeverageInverse);
      }
      r[i] = (data.y[i] - model.Value(cur, data.x[i])) * adjust[i];
    }
    double m = 0.0;
    status = ArrayMedian(r, n, &m);
    if (status != kSuccess) return status;
    double largest = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      d[i] = std::fabs(r[i] - m);
      if (d[i] > largest) largest = d[i];
    }
    if (largest <= std::fabs(m)) {
      for (std::int64_t i = 0; i < n; ++i) d[i] = std::fabs(r[i]);
    }
    double s = 0.0;
    status = ArrayMedian(d, n, &s);
    if (status != kSuccess) return status;
    if (s == 0.0) {
      ArrayMean(d, n, &s);
      if (s == 0.0) break;
    }
    const double K = 0.6745 / (4.685 * s);
    std::int64_t zeros = 0;
    double* u = d;  // the deviations are no longer needed
    for (std::int64_t i = 0; i < n; ++i) {
      const double v = K * r[i];
      if (std::fabs(v) < 1.0) {
        const double q = 1.0 - v * v;
        u[i] = q * q;
      } else {
        u[i] = 0.0;
        ++zeros;
      }
    }
    if (n - zeros < p) break;
    if (w != nullptr) {
      for (std::int64_t i = 0; i < n; ++i) u[i] *= std::fabs(w[i]);
    }
    status = model.FitLeastSquares(data, u, cur, nullptr,
                                   model.BisquareRefit(errorFloor), nullptr);
    if (status != kSuccess) return status;
  }
  *limit = k;
  for (int j = 0; j < p; ++j) par[j] = cur[j];
  return kSuccess;
}

// Confidence (halfWidths not null: one per parameter) or prediction bounds
// at the parameters par, after the caller's checks: M = sum |w_i| J_i^T J_i
// inverted, s^2 = SSE / (n - p), t the two-sided Student quantile with n - p
// degrees of freedom.
template <class Model>
StatusCode ModelBounds(const Model& model, const double* x, const double* y,
                       const double* w, std::int32_t n, const double* par,
                       double level, bool prediction, double* upper,
                       double* lower, double* halfWidths) {
  constexpr int p = Model::kParams;
  ScratchArray<double> scratch;  // Jacobian, p x p matrix
  StatusCode status = AllocateScratch(&scratch, n, p, p * p);
  if (status != kSuccess) return status;
  double* J = scratch.get();
  double* M = J + static_cast<std::int64_t>(n) * p;
  status = InvertedNormalMatrix(model, par, x, w, n, J, M);
  if (status != kSuccess) return status;
  double sse = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double r = y[i] - model.Value(par, x[i]);
    sse += AbsWeight(w, i) * (r * r);
  }
  const double s2 = sse / (n - p);
  double t = 0.0;
  status = InverseStudentT(1.0 - (1.0 - level) * 0.5, n - p, &t);
  if (status != kSuccess) return status;
  for (std::int64_t i = 0; i < n; ++i) {
    const double g = QuadraticForm<p>(J + i * p, M);
    double half = 0.0;
    if (prediction) {
      half = t * std::sqrt(s2 * (g + (w != nullptr ? 1.0 / std::fabs(w[i]) : 1.0)));
    } else {
      half = t * std::sqrt(s2 * g);
    }
    const double f = model.Value(par, x[i]);
    upper[i] = f + half;
    lower[i] = f - half;
  }
  if (!prediction) {
    for (int j = 0; j < p; ++j) {
      halfWidths[j] = t * std::sqrt(M[j * p + j]) * std::sqrt(s2);
    }
  }
  return kSuccess;
}

// The shared checks of the bound routines after the count: every parameter
// finite (-20068), then 0 < level < 1 (-20053).
inline StatusCode CheckParameters(const double* par, int p) {
  for (int j = 0; j < p; ++j) {
    if (RealArrayHasNonFinite(par + j, 1) != 0) return kNonFiniteInput;
  }
  return kSuccess;
}
inline StatusCode CheckLevel(double level) {
  return level > 0.0 && level < 1.0 ? kSuccess : kProbabilityRange;
}

}  // namespace qen::modelfit

namespace qen::modelfit {

// The three methods on top of a model's least-squares routine, each ending
// with the fitted-value and error outputs and the parameters written to
// out[0 .. p-1].
template <class Model>
StatusCode FitLeastSquaresWithOutputs(const Model& model, FitData data,
                                      double* w, double* bestFit,
                                      double* const* out, double* error,
                                      const double* guess, FitSettings settings,
                                      std::int32_t* count) {
  double par[Model::kParams];
  const StatusCode status =
      model.FitLeastSquares(data, w, par, guess, settings, count);
  if (status != kSuccess) return status;
  WriteFitOutputs(model, par, data, w, bestFit, error, ErrorKind::kMeanSquared, 0.0);
  for (int j = 0; j < Model::kParams; ++j) *out[j] = par[j];
  return kSuccess;
}

template <class Model>
StatusCode FitLeastAbsoluteWithOutputs(const Model& model, FitData data,
                                       double* w, double* bestFit,
                                       double* const* out, double* error,
                                       const double* guess, double tolerance,
                                       std::int32_t* limit, double errorFloor) {
  double par[Model::kParams];
  double chosenError = 0.0;
  const StatusCode status = LeastAbsoluteScheme(
      model, data, w, guess, tolerance, limit, errorFloor, par, &chosenError);
  if (status != kSuccess) return status;
  WriteFitOutputs(model, par, data, w, bestFit, error, ErrorKind::kGiven, chosenError);
  for (int j = 0; j < Model::kParams; ++j) *out[j] = par[j];
  return kSuccess;
}

template <class Model>
StatusCode FitBisquareWithOutputs(const Model& model, FitData data, double* w,
                                  double* bestFit, double* const* out,
                                  double* error, const double* guess,
                                  double tolerance, std::int32_t* limit,
                                  double errorFloor) {
  double par[Model::kParams];
  const StatusCode status = BisquareScheme(model, data, w, guess, tolerance,
                                           limit, errorFloor, par);
  if (status != kSuccess) return status;
  WriteFitOutputs(model, par, data, w, bestFit, error, ErrorKind::kMeanSquared, 0.0);
  for (int j = 0; j < Model::kParams; ++j) *out[j] = par[j];
  return kSuccess;
}

// Confidence bounds with the parameters plus and minus their half-widths.
template <class Model>
StatusCode ConfidenceWithParameters(const Model& model, const double* x,
                                    const double* y, const double* w,
                                    std::int32_t n, const double* par,
                                    double level, double* upper, double* lower,
                                    double* upperParams, double* lowerParams,
                                    double* const* halfOut) {
  constexpr int p = Model::kParams;
  double half[p];
  const StatusCode status =
      ModelBounds(model, x, y, w, n, par, level, false, upper, lower, half);
  if (status != kSuccess) return status;
  for (int j = 0; j < p; ++j) {
    *halfOut[j] = half[j];
    upperParams[j] = par[j] + half[j];
    lowerParams[j] = par[j] - half[j];
  }
  return kSuccess;
}

}  // namespace qen::modelfit
