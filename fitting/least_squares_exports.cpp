// Exports of the linear least-squares solver, the polynomial fits and the
// goodness-of-fit and point-removal routines.
#include <cstdint>

#include "fitting/general_least_squares.h"
#include "fitting/goodness_of_fit.h"
#include "fitting/polynomial_fit.h"
#include "frame/memory.h"
#include "linalg/lapack_kernels.h"
#include "quenmath.h"

// Turns standard deviations into weights 1 / s^2 and solves with them, or solves unweighted when
// stdDev is null. The solver takes coef before bestFit and mse before covariance, unlike this
// signature, and all four are double pointers, so a mix-up would compile.
extern "C" QEN_API StatusCode QenFunc86(const double* H, int32_t n, int32_t k,
                                        const double* y, const double* stdDev,
                                        int32_t algorithm, double* bestFit,
                                        double* coef, double* covariance,
                                        double* mse) {
  // A negative selection becomes a large unsigned code, -1 turning into 4294967295.
  const auto code = static_cast<std::uint32_t>(algorithm);
  qen::ScratchArray<double> weights;
  // Without points the solver's own checks answer; there is nothing to weight.
  if (stdDev == nullptr || n < 1) {
    return qen::SolveGeneralLeastSquares(H, n, k, y, nullptr, coef, bestFit,
                                         mse, covariance, code);
  }
  // A failed allocation returns before the solver runs, so no output has been written.
  const qen::StatusCode status = weights.Allocate(n);
  if (status != qen::kSuccess) return status;
  double* w = weights.get();
  // A zero standard deviation gives the point weight 1; NaN and values so
  // small that the weight overflows are refused by the solver.
  for (int32_t i = 0; i < n; ++i) {
    // Deviations of 0.5 and 2 give weights 4 and 0.25. Squaring drops the sign, so -0.5 also gives
    // 4.
    w[i] = stdDev[i] == 0.0 ? 1.0 : 1.0 / (stdDev[i] * stdDev[i]);
  }
  return qen::SolveGeneralLeastSquares(H, n, k, y, w, coef, bestFit, mse,
                                       covariance, code);
}

// The coefficients-only form of QenFunc86: no weights go in, and the null pointers stand for the
// fitted values, mean squared error and covariance that are not wanted.
extern "C" QEN_API StatusCode QenFunc239(const double* H, int32_t n, int32_t k,
                                         const double* y, double* coef,
                                         int32_t algorithm) {
  return qen::SolveGeneralLeastSquares(H, n, k, y, nullptr, coef, nullptr,
                                       nullptr, nullptr,
                                       static_cast<std::uint32_t>(algorithm));
}

extern "C" QEN_API StatusCode QenFunc137(double* x, const double* y, int32_t n,
                                         int32_t order, double* bestFit,
                                         double* coef, double* mse) {
  // Unweighted and without fixed coefficients. The algorithm code 0 is passed as it is, not mapped
  // through PolynomialAlgorithmCode as in the two exports below.
  return qen::PolynomialFit(x, y, nullptr, n, order, 0, nullptr, nullptr, 0,
                            bestFit, coef, mse);
}

extern "C" QEN_API StatusCode QenFunc298(double* x, const double* y, int32_t n,
                                         int32_t order,
                                         const int32_t* fixedOrders,
                                         const double* fixedValues,
                                         int32_t nFixed, uint32_t algorithm,
                                         double* bestFit, double* coef,
                                         double* mse) {
  // Selections 0 to 3 go on to the mapping; a larger one returns before any array is read or
  // written.
  if (algorithm > 3) return qen::kInvalidSelection;
  return qen::PolynomialFit(x, y, nullptr, n, order,
                            qen::PolynomialAlgorithmCode(algorithm), fixedOrders,
                            fixedValues, nFixed, bestFit, coef, mse);
}

extern "C" QEN_API StatusCode QenFunc361(double* x, const double* y,
                                         const double* weights, int32_t n,
                                         int32_t order,
                                         const int32_t* fixedOrders,
                                         const double* fixedValues,
                                         int32_t nFixed, int32_t algorithm,
                                         double* bestFit, double* coef,
                                         double* mse) {
  // The cast happens before the mapping, so PolynomialAlgorithmCode receives a negative selection
  // as a large unsigned value.
  return qen::PolynomialFit(
      x, y, weights, n, order,
      qen::PolynomialAlgorithmCode(static_cast<uint32_t>(algorithm)), fixedOrders,
      fixedValues, nFixed, bestFit, coef, mse);
}

extern "C" QEN_API StatusCode QenFunc284(const double* y, const double* bestFit,
                                         const double* weights, int32_t n,
                                         int32_t dof, double* sse,
                                         double* rSquare, double* rmse) {
  // n moves ahead of bestFit in the call. With n = 10 and dof = 0 the squared error is divided by
  // 8, as dof below 1 stands for n - 2.
  return qen::GoodnessOfFit(y, n, bestFit, weights, dof, sse, rSquare, rmse);
}

// Indices refer to positions before the call, so a list made earlier no longer fits the compacted
// arrays. Removing {1, 1} from x = {1, 2, 3, 4} leaves {1, 3, 4} at the front and *n = 3.
extern "C" QEN_API StatusCode QenFunc296(double* x, double* y, double* weights,
                                         int32_t* n, const int32_t* indices,
                                         int32_t nIndices) {
  return qen::RemovePointsByIndex(x, y, weights, n, indices, nIndices);
}

// removedCount must be set to the capacity of removedIndices before each call, because a
// successful call replaces it with the number removed. After -20010 it holds the capacity needed
// and the data are unchanged, so the call can be repeated with a larger array. A value equal to a
// bound counts as outside: with the range 0 to 10, y = 10 is removed.
extern "C" QEN_API StatusCode QenFunc297(double* x, double* y, double* weights,
                                         int32_t* n, uint32_t rangeType,
                                         const double* bounds, int32_t nBounds,
                                         int32_t* removedIndices,
                                         int32_t* removedCount) {
  return qen::RemovePointsByRange(x, y, weights, n, rangeType, bounds, nBounds,
                                  removedIndices, removedCount);
}
