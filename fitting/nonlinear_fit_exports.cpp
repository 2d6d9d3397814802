// Exports of the Levenberg-Marquardt fit.  The host's bindings name two
// calling conventions for the model (the caller or the callee removes the
// arguments); on x86-64 they are one and the same, so the four exports
// differ only in whether an iteration limit is given.
#include "fitting/levenberg_marquardt.h"
#include "quenmath.h"

namespace {
constexpr int32_t kNoIterationLimit = -1;
}  // namespace

extern "C" QEN_API StatusCode QenFunc130(const double* x, const double* y,
                                         double* bestFit, int32_t n,
                                         ModelFunction model, double* coef,
                                         int32_t nCoef, double* mse) {
  return qen::LevenbergMarquardtFit(x, y, bestFit, n, kNoIterationLimit,
                                    model, coef, nCoef, mse);
}

extern "C" QEN_API StatusCode QenFunc131(const double* x, const double* y,
                                         double* bestFit, int32_t n,
                                         int32_t maxIterations,
                                         ModelFunction model, double* coef,
                                         int32_t nCoef, double* mse) {
  return qen::LevenbergMarquardtFit(x, y, bestFit, n, maxIterations, model,
                                    coef, nCoef, mse);
}

// The callee-cleans twins.
extern "C" QEN_API StatusCode QenFunc338(const double* x, const double* y,
                                         double* bestFit, int32_t n,
                                         int32_t maxIterations,
                                         ModelFunction model, double* coef,
                                         int32_t nCoef, double* mse) {
  return QenFunc131(x, y, bestFit, n, maxIterations, model, coef, nCoef, mse);
}

extern "C" QEN_API StatusCode QenFunc339(const double* x, const double* y,
                                         double* bestFit, int32_t n,
                                         ModelFunction model, double* coef,
                                         int32_t nCoef, double* mse) {
  return QenFunc130(x, y, bestFit, n, model, coef, nCoef, mse);
}
