/*
 * Fits a polynomial by building a matrix of powers of x, one row per point, and passing it to a
 * general least-squares solver. With no fixed coefficients the solver's coefficients, fitted
 * values and error are used directly. With fixed ones, their terms are first subtracted from y,
 * only the free columns are solved, and the full coefficient vector is put back together before
 * the curve and error are evaluated from it. Both paths limit high orders and may overwrite x with
 * fitted values, so a caller that still needs x must keep a copy.
 */
#include "fitting/polynomial_fit.h"

#include <algorithm>

#include "fitting/fit_helpers.h"
#include "fitting/general_least_squares.h"
#include "linalg/lapack_kernels.h"

namespace qen {
namespace {

constexpr std::int32_t kFreeOrder = -1;

// Vandermonde matrix of n rows and columns x^0 .. x^m.
void FillVandermonde(const double* x, std::int32_t n, std::int32_t m, double* V) {
  const std::int64_t cols = std::int64_t{m} + 1;
  for (std::int64_t r = 0; r < n; ++r) {
    double* row = V + r * cols;
    row[0] = 1.0;
    for (std::int64_t i = 1; i < cols; ++i) row[i] = row[i - 1] * x[r];
  }
}

StatusCode FitAllOrders(double* x, const double* y, const double* weights,
                        std::int32_t n, std::int32_t order,
                        std::uint32_t algorithm, double* bestFit, double* coef,
                        double* mse) {
  const std::int32_t m = std::min(order, kMaxPolynomialFitOrder);
  ScratchArray<double> design;
  StatusCode status = design.Allocate(std::int64_t{n} * (std::int64_t{m} + 1));
  if (status != kSuccess) return status;
  FillVandermonde(x, n, m, design.get());
  // The fitted values go over x when no array is given for them (x is read
  // only through the matrix from here on).
  double* fitOut = bestFit != nullptr ? bestFit : x;
  status = SolveGeneralLeastSquares(design.get(), n, m + 1, y, weights, coef,
                                    fitOut, mse, nullptr, algorithm);
  // The solver wrote only coefficients 0 .. 25; the rest of coef is cleared here whatever status
  // it returned.
  if (order > kMaxPolynomialFitOrder) {
    for (std::int64_t i = kMaxPolynomialFitOrder + 1; i <= order; ++i) coef[i] = 0.0;
    status = MergeStatus(kWarnOrderExceeded, status);
  }
  return status;
}

// The highest order fitted when coefficients are fixed: the order itself up
// to 25; above, 25 or the second free order when that lies higher (the
// whole order when fewer than two orders are free).
std::int32_t HighestFittedOrder(const std::int32_t* map, std::int32_t order) {
  if (order <= kMaxPolynomialFitOrder) return order;
  std::int32_t freeSeen = 0;
  for (std::int32_t q = 0; q <= order; ++q) {
    if (map[q] == kFreeOrder && ++freeSeen == 2) {
      return std::max(kMaxPolynomialFitOrder, q);
    }
  }
  return order;
}

StatusCode FitFreeOrders(double* x, const double* y, const double* weights,
                         std::int32_t n, std::int32_t order,
                         std::uint32_t algorithm,
                         const std::int32_t* fixedOrders,
                         const double* fixedValues, std::int32_t nFixed,
                         double* bestFit, double* coef, double* mse) {
  ScratchArray<std::int32_t> orderMap;
  StatusCode status = orderMap.Allocate(std::int64_t{order} + 1);
  if (status != kSuccess) return status;
  std::int32_t* map = orderMap.get();
  for (std::int64_t i = 0; i <= order; ++i) map[i] = kFreeOrder;
  // Each map entry holds the index into fixedValues, so a repeated order keeps its last entry.
  for (std::int32_t j = 0; j < nFixed; ++j) {
    if (fixedOrders[j] >= 0 && fixedOrders[j] <= order) map[fixedOrders[j]] = j;
  }
  // Depends on order alone, so the warning is also given when h equals order and nothing is
  // dropped.
  const StatusCode capped = order > kMaxPolynomialFitOrder ? kWarnOrderExceeded : kSuccess;
  const std::int32_t h = HighestFittedOrder(map, order);
  std::int32_t nFree = 0;
  for (std::int32_t i = 0; i <= h; ++i) {
    if (map[i] == kFreeOrder) ++nFree;
  }

  // Reached only when every order 0 .. order is fixed, so these writes fill coef completely.
  if (nFree == 0) {
    for (std::int32_t j = 0; j < nFixed; ++j) {
      if (fixedOrders[j] >= 0 && fixedOrders[j] <= order) coef[fixedOrders[j]] = fixedValues[j];
    }
  } else {
    // The free columns of the Vandermonde matrix, then the right-hand side
    // less the fixed terms.
    ScratchArray<double> block;
    status = block.Allocate(std::int64_t{n} * (std::int64_t{nFree} + 1));
    if (status != kSuccess) return status;
    double* M = block.get();
    // The right-hand side occupies the last n entries of the block, behind the n x nFree matrix.
    double* t = M + std::int64_t{n} * nFree;
    for (std::int64_t r = 0; r < n; ++r) {
      double* row = M + r * nFree;
      std::int32_t col = 0;
      double rhs = y[r];
      double p = 1.0;
      // Runs to order, not h, because fixed terms above h must be subtracted too, and p must
      // advance past skipped orders. For order 2, x = 2, y = 11 and c_1 fixed at 3, the row is 1,
      // 4 and the right-hand side 11 - 6 = 5.
      for (std::int32_t i = 0; i <= order; ++i) {
        if (map[i] != kFreeOrder) {
          rhs -= fixedValues[map[i]] * p;
        } else if (i <= h) {
          row[col++] = p;
        }
        p *= x[r];
      }
      t[r] = rhs;
    }
    // No fitted values or error are requested, since they would describe y less the fixed terms;
    // both are computed below from the full polynomial.
    status = SolveGeneralLeastSquares(M, n, nFree, t, weights, coef, nullptr,
                                      nullptr, nullptr, algorithm);
    if (status < 0) return status;
    // The solve succeeded, so n >= nFree and t can keep the free values.
    std::copy(coef, coef + nFree, t);
    // The solver packs the free values at the front of coef, so spreading them in place would
    // overwrite some before they are read. With c_1 fixed, t = {a, b} becomes a, c_1, b.
    std::int32_t next = 0;
    for (std::int32_t i = 0; i <= order; ++i) {
      if (map[i] != kFreeOrder) {
        coef[i] = fixedValues[map[i]];
      } else {
        coef[i] = i <= h ? t[next++] : 0.0;
      }
    }
  }

  if (bestFit != nullptr || mse != nullptr) {
    double* fitOut = bestFit != nullptr ? bestFit : x;
    for (std::int64_t r = 0; r < n; ++r) {
      // Read before the write below, as fitOut may be x itself.
      const double xr = x[r];
      double v = coef[order];
      for (std::int32_t i = order - 1; i >= 0; --i) v = v * xr + coef[i];
      fitOut[r] = v;
    }
    if (mse != nullptr) {
      status = MergeStatus(status, WeightedMeanSquaredError(y, fitOut, weights, n, mse));
    }
  }
  return MergeStatus(capped, status);
}

}  // namespace

// Maps 1, 2, 3 to 3, 4, 5. Apply it once only: a second pass would turn 1 into 5. PolynomialFit
// does not call it and expects a code already mapped.
std::uint32_t PolynomialAlgorithmCode(std::uint32_t algorithm) {
  constexpr std::uint32_t kSolverCodes[] = {0, 3, 4, 5};
  return algorithm <= 3 ? kSolverCodes[algorithm] : algorithm;
}

StatusCode PolynomialFit(double* x, const double* y, const double* weights,
                         std::int32_t n, std::int32_t order,
                         std::uint32_t algorithm,
                         const std::int32_t* fixedOrders,
                         const double* fixedValues, std::int32_t nFixed,
                         double* bestFit, double* coef, double* mse) {
  if (nFixed < 0 || order < 0) return kOrderNegative;
  // Requires at least order + 1 - nFixed points: order 3 with one fixed entry needs 3. The 64-bit
  // operands keep the subtraction from overflowing.
  if (std::int64_t{n} <= std::int64_t{order} - nFixed) return kPointsNotAboveOrder;
  if (nFixed == 0) {
    return FitAllOrders(x, y, weights, n, order, algorithm, bestFit, coef, mse);
  }
  return FitFreeOrders(x, y, weights, n, order, algorithm, fixedOrders,
                       fixedValues, nFixed, bestFit, coef, mse);
}

}  // namespace qen
