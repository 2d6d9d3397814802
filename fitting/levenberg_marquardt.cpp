#include "fitting/levenberg_marquardt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"
#include "linalg/least_squares.h"

namespace qen {

namespace {

constexpr double kStartLambda = 0.001;
constexpr double kSmallDecrease = 0.001;
constexpr double kSmallRelativeDecrease = 1e-5;
constexpr double kLimitAgreement = 1e-6;
constexpr double kRelativeDerivativeStep = 3e-6;
constexpr double kSqrtEpsilon = 1.4901161193847656e-08;  // sqrt(DBL_EPSILON)

// The scratch of one fit, one block: the curvature matrix alpha, its damped
// copy (p x p each, row-major), and the vectors beta, trial, gradient and
// the step delta (p each).
struct FitScratch {
  double* block = nullptr;
  double* alpha = nullptr;
  double* damped = nullptr;
  double* beta = nullptr;
  double* trial = nullptr;
  double* gradient = nullptr;
  double* delta = nullptr;

  ~FitScratch() { FreeBlock(block); }

  StatusCode Allocate(std::int64_t p) {
    std::int64_t square = 0, matrices = 0, vectors = 0, total = 0;
    if (!CheckedMultiply(p, p, &square) || !CheckedMultiply(square, 2, &matrices) ||
        !CheckedMultiply(p, 4, &vectors) || !CheckedAdd(matrices, vectors, &total)) {
      return kNoMemory;
    }
    if (AllocateArray(&block, total) != kSuccess) return kNoMemory;
    alpha = block;
    damped = alpha + square;
    beta = damped + square;
    trial = beta + p;
    gradient = trial + p;
    delta = gradient + p;
    return kSuccess;
  }
};

struct Problem {
  const double* x;
  const double* y;
  std::int64_t n;
  ModelFunction model;
  std::int32_t nCoef;
};

// Sum over the points of (y_i - f(x_i))^2 at the coefficients a.
double ModelChiSquare(const Problem& fit, const double* a) {
  double chiSquare = 0.0;
  for (std::int64_t i = 0; i < fit.n; ++i) {
    const double r = fit.y[i] - fit.model(fit.x[i], a, fit.nCoef);
    chiSquare += r * r;
  }
  return chiSquare;
}

// The partial derivatives of the model at x by central differences with a
// step relative to each coefficient; a is restored exactly.
void ModelGradient(const Problem& fit, double x, double* a, double* gradient) {
  for (std::int64_t j = 0; j < fit.nCoef; ++j) {
    const double saved = a[j];
    const double magnitude = std::fabs(saved);
    const double h = kRelativeDerivativeStep *
                     (magnitude > kSqrtEpsilon ? magnitude : kSqrtEpsilon);
    a[j] = saved + h;
    const double up = fit.model(x, a, fit.nCoef);
    a[j] = a[j] - (h + h);
    const double down = fit.model(x, a, fit.nCoef);
    gradient[j] = (up - down) / (h + h);
    a[j] = saved;
  }
}

// alpha = sum of g g^T, beta = sum of r g over the points, and the
// chi-square, at the coefficients a (1 + 2 nCoef model calls per point).
double LevenbergMarquardtCurvature(const Problem& fit, double* a,
                                   FitScratch& s) {
  const std::int64_t p = fit.nCoef;
  std::fill(s.alpha, s.alpha + p * p, 0.0);
  std::fill(s.beta, s.beta + p, 0.0);
  double chiSquare = 0.0;
  for (std::int64_t i = 0; i < fit.n; ++i) {
    const double r = fit.y[i] - fit.model(fit.x[i], a, fit.nCoef);
    chiSquare += r * r;
    ModelGradient(fit, fit.x[i], a, s.gradient);
    for (std::int64_t j = 0; j < p; ++j) {
      for (std::int64_t l = 0; l <= j; ++l) {
        s.alpha[j * p + l] += s.gradient[j] * s.gradient[l];
      }
      s.beta[j] += r * s.gradient[j];
    }
  }
  for (std::int64_t j = 0; j < p; ++j) {
    for (std::int64_t l = 0; l < j; ++l) s.alpha[l * p + j] = s.alpha[j * p + l];
  }
  return chiSquare;
}

// trial += delta, the minimum-norm solution of the damped system (alpha
// with its diagonal times 1 + lambda) delta = beta.  -20068 when a damped
// diagonal element (or anything the solver tests) is not finite; the
// solver's rank-deficiency warning is dropped: a singular alpha still gives
// a usable step.
StatusCode DampedNormalStep(const FitScratch& s, std::int32_t nCoef,
                            double lambda) {
  const std::int64_t p = nCoef;
  std::copy(s.alpha, s.alpha + p * p, s.damped);
  for (std::int64_t j = 0; j < p; ++j) {
    double& diagonal = s.damped[j * p + j];
    diagonal *= 1.0 + lambda;
    if (!std::isfinite(diagonal)) return kNonFiniteInput;
  }
  const StatusCode status =
      SolveLeastSquaresVector(s.damped, nCoef, nCoef, s.beta, s.delta, -1.0);
  if (status < 0) return status;
  for (std::int64_t j = 0; j < p; ++j) s.trial[j] += s.delta[j];
  return kSuccess;
}

}  // namespace

StatusCode LevenbergMarquardtFit(const double* x, const double* y,
                                 double* bestFit, std::int32_t n,
                                 std::int32_t maxIterations,
                                 ModelFunction model, double* coef,
                                 std::int32_t nCoef, double* mse) {
  if (n < 1) return kSamplesNotPositive;
  if (n < nCoef) return kPointsNotAboveOrder;
  if (nCoef < 1) return kSamplesNotPositive;
  FitScratch s;
  if (s.Allocate(nCoef) != kSuccess) return kNoMemory;
  const Problem fit{x, y, n, model, nCoef};
  const std::int64_t p = nCoef;

  // The model only ever sees the trial vector, never the caller's array.
  double lambda = kStartLambda;
  std::copy(coef, coef + p, s.trial);
  double chiSquare = LevenbergMarquardtCurvature(fit, s.trial, s);
  double trialChiSquare = chiSquare;
  std::int64_t steps = 0;
  bool smallDecreaseSeen = false;
  bool limitReached = false;
  StatusCode status = kSuccess;

  for (;;) {
    if (maxIterations >= 0 && steps >= maxIterations) {
      limitReached = true;
      break;
    }
    std::copy(coef, coef + p, s.trial);
    const StatusCode step = DampedNormalStep(s, nCoef, lambda);
    if (step == kNonFiniteInput) break;  // converged as far as it can
    if (step < 0) {
      status = step;
      break;
    }
    trialChiSquare = ModelChiSquare(fit, s.trial);
    if (!std::isfinite(trialChiSquare) || trialChiSquare > chiSquare) {
      // Rejected: a shorter, steeper step next time.  The small-decrease
      // count stays, so that an optimum where equal and slightly higher
      // trials alternate still ends at its second small decrease.
      lambda *= 10.0;
      ++steps;
      continue;
    }
    const double newChiSquare = LevenbergMarquardtCurvature(fit, s.trial, s);
    lambda *= 0.1;
    std::copy(s.trial, s.trial + p, coef);
    const double decrease = chiSquare - newChiSquare;
    if (decrease < kSmallDecrease || decrease < kSmallRelativeDecrease * chiSquare) {
      if (smallDecreaseSeen) break;  // converged
      smallDecreaseSeen = true;
    }
    ++steps;
    chiSquare = newChiSquare;
    trialChiSquare = newChiSquare;
  }

  // At the limit the fit counts as converged when the last trial agreed
  // with the current chi-square (a perfect fit, 0 and 0, included).  A limit
  // of 0 has taken no step and has nothing to compare.
  if (limitReached && maxIterations > 0 &&
      !(std::fabs(chiSquare - trialChiSquare) <=
        kLimitAgreement * std::min(chiSquare, trialChiSquare))) {
    status = kMaxIterations;
  }

  if (status == kSuccess && bestFit != nullptr && mse != nullptr) {
    std::copy(coef, coef + p, s.trial);
    double sum = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
      const double f = model(x[i], s.trial, nCoef);
      const double r = f - y[i];
      sum += r * r;
      bestFit[i] = f;
    }
    *mse = sum / static_cast<double>(n);
  }
  return status;
}

}  // namespace qen
