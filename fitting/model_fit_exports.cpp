// Exports of the fixed-model fits and their bounds.  Each passes its own
// iteration limit for the chosen method in a local variable, so callers
// never see the count, and the error floor 1e-12.
#include "fitting/exponential_fit.h"
#include "fitting/fit_helpers.h"
#include "fitting/gaussian_fit.h"
#include "fitting/line_fit.h"
#include "fitting/logarithm_fit.h"
#include "fitting/model_fit_frame.h"
#include "frame/memory.h"
#include "quenmath.h"

namespace {

using qen::modelfit::kExportErrorFloor;

// The routines take the limit by pointer and the least absolute line fit writes its pass count
// there, so a constant has to be copied into a local first. Both reweighting methods start from
// 50.
constexpr std::int32_t kLarLimit = 50;
constexpr std::int32_t kBisquareLimit = 50;
constexpr std::int32_t kGaussNewtonLimit = 100;
// Mode argument of the exponential fits: QenFunc73 passes the closed mode, the three branches of
// QenFunc286 the iterating one.
constexpr std::int32_t kClosedMode = 0;
constexpr std::int32_t kIterateMode = 1;

// The bound exports of the two-parameter models: n < 3, the parameter
// block, the type, then the routine; the half-widths are zeroed after an
// error of the confidence routine.
template <class Confidence, class Prediction>
StatusCode TwoParameterBounds(std::int32_t n, std::int32_t intervalType,
                              double* aHalfWidth, double* bHalfWidth,
                              Confidence confidence, Prediction prediction) {
  // Two fitted parameters use up two degrees of freedom, so n = 3 is the least that leaves one for
  // the residual variance. Testing this first reports a short input ahead of a bad type or level.
  if (n < 3) return qen::kSamplesBelowThree;
  // Holds the parameter bounds that the confidence routines write but the exports do not return:
  // two upper values, then two lower ones.
  qen::ScratchArray<double> params;
  StatusCode status = params.Allocate(4);
  if (status != qen::kSuccess) return status;
  // The type is tested after the allocation, so a failed allocation is reported ahead of an
  // invalid type.
  if (!qen::modelfit::IntervalTypeIsValid(intervalType)) {
    return qen::kInvalidSelection;
  }
  // Prediction has no half-widths: the caller's half-width variables keep their old values on this
  // path, whether it succeeds or fails.
  if (intervalType == qen::modelfit::kPrediction) return prediction();
  status = confidence(params.get(), params.get() + 2);
  // Keeps a caller who ignores the status from reading stale or partial widths. Both pointers must
  // be valid here. The earlier returns for n, memory or type do not pass this point and leave the
  // widths unchanged.
  if (status != qen::kSuccess) {
    *aHalfWidth = 0.0;
    *bHalfWidth = 0.0;
  }
  return status;
}

}  // namespace

extern "C" QEN_API StatusCode QenFunc117(const double* x, double* y, int32_t n,
                                         double* bestFit, double* slope,
                                         double* intercept, double* mse) {
  // Null weights give the plain line, the same call that QenFunc288 makes for least squares when
  // its weights are null.
  return qen::LinearFitLeastSquares(x, y, n, nullptr, bestFit, slope, intercept,
                                    mse);
}

extern "C" QEN_API StatusCode QenFunc288(const double* x, double* y,
                                         double* weights, int32_t n,
                                         uint32_t method, double tolerance,
                                         double* bestFit, double* slope,
                                         double* intercept, double* mse) {
  // Rejecting an unknown method first lets the last branch run without a test: whatever is neither
  // least squares nor least absolute residual goes to bisquare. On this error the data and the
  // outputs are untouched.
  if (!qen::modelfit::MethodIsValid(method)) return qen::kInvalidSelection;
  if (method == qen::modelfit::kLeastSquares) {
    // The closed form has no use for the tolerance, so it is dropped. This routine takes n before
    // the weights, the reverse of the two iterating fits below.
    return qen::LinearFitLeastSquares(x, y, n, weights, bestFit, slope,
                                      intercept, mse);
  }
  if (method == qen::modelfit::kLeastAbsoluteResidual) {
    int32_t limit = kLarLimit;
    return qen::LinearFitLeastAbsolute(x, y, weights, n, bestFit, slope,
                                       intercept, mse, tolerance, &limit,
                                       kExportErrorFloor);
  }
  int32_t limit = kBisquareLimit;
  // Bisquare for the line has no error-floor argument, unlike the least absolute fit above.
  return qen::LinearFitBisquare(x, y, weights, n, bestFit, slope, intercept,
                                mse, tolerance, &limit);
}

extern "C" QEN_API StatusCode QenFunc293(const double* x, const double* y,
                                         const double* weights, int32_t n,
                                         int32_t intervalType, double level,
                                         double slope, double intercept,
                                         double* upper, double* lower,
                                         double* slopeHalfWidth,
                                         double* interceptHalfWidth) {
  // The lambdas capture by reference; at most one of them runs, and it does so before this call
  // returns, so the references stay valid.
  return TwoParameterBounds(
      n, intervalType, slopeHalfWidth, interceptHalfWidth,
      [&](double* up, double* low) {
        // upper and lower are the caller's arrays with one bound per x; up and low are the
        // two-element scratch halves for the parameters. Swapping the pairs would still compile
        // but write n values into the scratch block.
        return qen::LinearFitConfidence(x, y, weights, n, slope, intercept,
                                        level, upper, lower, up, low,
                                        slopeHalfWidth, interceptHalfWidth);
      },
      [&] {
        return qen::LinearFitPrediction(x, y, weights, n, slope, intercept,
                                        level, upper, lower);
      });
}

extern "C" QEN_API StatusCode QenFunc73(const double* x, double* y, int32_t n,
                                        double* bestFit, double* a, double* b,
                                        double* mse) {
  int32_t limit = kGaussNewtonLimit;
  // Closed mode and tolerance -1.0 are fixed here, while least squares in QenFunc286 iterates with
  // the caller's tolerance, so the two exports do not make the same call even without weights.
  return qen::ExponentialFitLeastSquares(x, y, nullptr, n, bestFit, a, b, mse,
                                         kClosedMode, nullptr, -1.0, &limit,
                                         kExportErrorFloor);
}

extern "C" QEN_API StatusCode QenFunc286(const double* x, double* y,
                                         double* weights, int32_t n,
                                         uint32_t method, double tolerance,
                                         double* bestFit, double* a, double* b,
                                         double* mse) {
  if (!qen::modelfit::MethodIsValid(method)) return qen::kInvalidSelection;
  if (method == qen::modelfit::kLeastSquares) {
    int32_t limit = kGaussNewtonLimit;
    // All three branches pass the iterating mode, but least squares starts with a limit of 100 and
    // the two reweighting methods with 50.
    return qen::ExponentialFitLeastSquares(x, y, weights, n, bestFit, a, b, mse,
                                           kIterateMode, nullptr, tolerance,
                                           &limit, kExportErrorFloor);
  }
  if (method == qen::modelfit::kLeastAbsoluteResidual) {
    int32_t limit = kLarLimit;
    return qen::ExponentialFitLeastAbsolute(x, y, weights, n, bestFit, a, b,
                                            mse, kIterateMode, nullptr,
                                            tolerance, &limit, kExportErrorFloor);
  }
  int32_t limit = kBisquareLimit;
  return qen::ExponentialFitBisquare(x, y, weights, n, bestFit, a, b, mse,
                                     kIterateMode, nullptr, tolerance, &limit,
                                     kExportErrorFloor);
}

extern "C" QEN_API StatusCode QenFunc291(const double* x, const double* y,
                                         const double* weights, int32_t n,
                                         int32_t intervalType, double level,
                                         double a, double b, double* upper,
                                         double* lower, double* aHalfWidth,
                                         double* bHalfWidth) {
  // a and b are inputs, normally the result of an earlier fit; only the bounds around that curve
  // are computed, and the data stay const.
  return TwoParameterBounds(
      n, intervalType, aHalfWidth, bHalfWidth,
      [&](double* up, double* low) {
        return qen::ExponentialFitConfidence(x, y, weights, n, a, b, level,
                                             upper, lower, up, low, aHalfWidth,
                                             bHalfWidth);
      },
      [&] {
        return qen::ExponentialFitPrediction(x, y, weights, n, a, b, level,
                                             upper, lower);
      });
}

extern "C" QEN_API StatusCode QenFunc290(const double* x, double* y,
                                         double* weights, int32_t n,
                                         uint32_t method, double tolerance,
                                         double* bestFit, double* a, double* b,
                                         double* mse) {
  if (!qen::modelfit::MethodIsValid(method)) return qen::kInvalidSelection;
  if (method == qen::modelfit::kLeastSquares) {
    int32_t limit = kGaussNewtonLimit;
    // The power fits have no mode argument, so the null follows mse directly; the limits are those
    // of the exponential export.
    return qen::PowerFitLeastSquares(x, y, weights, n, bestFit, a, b, mse,
                                     nullptr, tolerance, &limit,
                                     kExportErrorFloor);
  }
  if (method == qen::modelfit::kLeastAbsoluteResidual) {
    int32_t limit = kLarLimit;
    return qen::PowerFitLeastAbsolute(x, y, weights, n, bestFit, a, b, mse,
                                      nullptr, tolerance, &limit,
                                      kExportErrorFloor);
  }
  int32_t limit = kBisquareLimit;
  return qen::PowerFitBisquare(x, y, weights, n, bestFit, a, b, mse, nullptr,
                               tolerance, &limit, kExportErrorFloor);
}

extern "C" QEN_API StatusCode QenFunc295(const double* x, const double* y,
                                         const double* weights, int32_t n,
                                         int32_t intervalType, double level,
                                         double a, double b, double* upper,
                                         double* lower, double* aHalfWidth,
                                         double* bHalfWidth) {
  return TwoParameterBounds(
      n, intervalType, aHalfWidth, bHalfWidth,
      [&](double* up, double* low) {
        return qen::PowerFitConfidence(x, y, weights, n, a, b, level, upper,
                                       lower, up, low, aHalfWidth, bHalfWidth);
      },
      [&] {
        return qen::PowerFitPrediction(x, y, weights, n, a, b, level, upper,
                                       lower);
      });
}

namespace {
double LogarithmBase(double base) {
  // A base of 0 or less selects e through the sentinel, whose logarithm LogarithmModel takes as
  // 1.0; std::log of such a base would be minus infinity or NaN. Positive bases pass unchanged, 1
  // included, and so does NaN, since NaN <= 0.0 is false. Thus 0 and -3 give the sentinel, 10
  // stays 10.
  return base <= 0.0 ? qen::kNaturalBaseSentinel : base;
}
}  // namespace

extern "C" QEN_API StatusCode QenFunc289(const double* x, double* y,
                                         double* weights, int32_t n,
                                         double base, uint32_t method,
                                         double tolerance, double* bestFit,
                                         double* a, double* b, double* mse) {
  if (!qen::modelfit::MethodIsValid(method)) return qen::kInvalidSelection;
  base = LogarithmBase(base);
  if (method == qen::modelfit::kLeastSquares) {
    // Neither limit nor tolerance goes along, as this fit is a straight line solved in one step.
    return qen::LogarithmFitLeastSquares(x, y, weights, n, bestFit, base, a, b,
                                         mse);
  }
  if (method == qen::modelfit::kLeastAbsoluteResidual) {
    int32_t limit = kLarLimit;
    return qen::LogarithmFitLeastAbsolute(x, y, weights, n, bestFit, base,
                                          tolerance, a, b, mse, &limit,
                                          kExportErrorFloor);
  }
  int32_t limit = kBisquareLimit;
  // LogarithmFitBisquare takes no error floor and puts in its own default, so kExportErrorFloor
  // does not reach this branch.
  return qen::LogarithmFitBisquare(x, y, weights, n, bestFit, base, a, b, mse,
                                   tolerance, &limit);
}

extern "C" QEN_API StatusCode QenFunc294(const double* x, const double* y,
                                         const double* weights, int32_t n,
                                         double base, int32_t intervalType,
                                         double level, double a, double b,
                                         double* upper, double* lower,
                                         double* aHalfWidth,
                                         double* bHalfWidth) {
  if (n < 3) return qen::kSamplesBelowThree;
  // Needs the same mapping as QenFunc289: with another base the same a and b would describe a
  // different curve. A caller who fitted with base 0 can therefore pass 0 here too.
  base = LogarithmBase(base);
  return TwoParameterBounds(
      n, intervalType, aHalfWidth, bHalfWidth,
      [&](double* up, double* low) {
        return qen::LogarithmFitConfidence(x, y, weights, n, base, a, b, level,
                                           upper, lower, up, low, aHalfWidth,
                                           bHalfWidth);
      },
      [&] {
        return qen::LogarithmFitPrediction(x, y, weights, n, base, a, b, level,
                                           upper, lower);
      });
}

namespace {
// Limit for Gaussian least squares, ten times that of the two reweighting methods.
constexpr std::int32_t kSteepestDescentLimit = 500;
}  // namespace

extern "C" QEN_API StatusCode QenFunc287(const double* x, double* y,
                                         double* weights, int32_t n,
                                         uint32_t method, double tolerance,
                                         const double* initialGuess,
                                         double* bestFit, double* amplitude,
                                         double* center, double* stdDev,
                                         double* mse) {
  if (!qen::modelfit::MethodIsValid(method)) return qen::kInvalidSelection;
  if (method == qen::modelfit::kLeastSquares) {
    int32_t limit = kSteepestDescentLimit;
    // initialGuess goes unread to whichever method is chosen, so how a null or poor guess is
    // treated rests with the Gaussian routines, not with this export.
    return qen::GaussianFitLeastSquares(x, y, weights, n, bestFit, amplitude,
                                        center, stdDev, mse, initialGuess,
                                        tolerance, &limit, kExportErrorFloor);
  }
  if (method == qen::modelfit::kLeastAbsoluteResidual) {
    int32_t limit = kLarLimit;
    return qen::GaussianFitLeastAbsolute(x, y, weights, n, bestFit, amplitude,
                                         center, stdDev, mse, initialGuess,
                                         tolerance, &limit, kExportErrorFloor);
  }
  int32_t limit = kBisquareLimit;
  return qen::GaussianFitBisquare(x, y, weights, n, bestFit, amplitude, center,
                                  stdDev, mse, initialGuess, tolerance, &limit,
                                  kExportErrorFloor);
}

extern "C" QEN_API StatusCode QenFunc292(
    const double* x, const double* y, const double* weights, int32_t n,
    int32_t intervalType, double level, double amplitude, double center,
    double stdDev, double* upper, double* lower, double* amplitudeHalfWidth,
    double* centerHalfWidth, double* stdDevHalfWidth) {
  // Three fitted parameters leave one degree of freedom at n = 4, the least allowed. The steps
  // below follow the order of TwoParameterBounds, which handles just two half-widths.
  if (n < 4) return qen::kSamplesBelowFour;
  qen::ScratchArray<double> params;
  // Three upper parameter values at offsets 0 to 2 and three lower ones at 3 to 5; they are not
  // returned to the caller.
  StatusCode status = params.Allocate(6);
  if (status != qen::kSuccess) return status;
  if (!qen::modelfit::IntervalTypeIsValid(intervalType)) {
    return qen::kInvalidSelection;
  }
  if (intervalType == qen::modelfit::kPrediction) {
    // As in the two-parameter case, this path leaves the half-widths as they were.
    return qen::GaussianFitPrediction(x, y, weights, n, amplitude, center,
                                      stdDev, level, upper, lower);
  }
  status = qen::GaussianFitConfidence(
      x, y, weights, n, amplitude, center, stdDev, level, upper, lower,
      params.get(), params.get() + 3, amplitudeHalfWidth, centerHalfWidth,
      stdDevHalfWidth);
  // The three widths are cleared together after a failure, so none keeps a partial value; their
  // pointers must not be null.
  if (status != qen::kSuccess) {
    *amplitudeHalfWidth = 0.0;
    *centerHalfWidth = 0.0;
    *stdDevHalfWidth = 0.0;
  }
  return status;
}
