#include "fitting/interpolation.h"

#include <cmath>
#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"

namespace qen {

namespace {

// The two tableau columns c and d, n values each, freed on every path.
class TableauColumns {
 public:
  ~TableauColumns() {
    FreeBlock(d_);
    FreeBlock(c_);
  }
  StatusCode Allocate(std::int32_t n) {
    StatusCode status = AllocateArray(&c_, n);
    if (status == kSuccess) status = AllocateArray(&d_, n);
    return status;
  }
  double* c() const { return c_; }
  double* d() const { return d_; }

 private:
  double* c_ = nullptr;
  double* d_ = nullptr;
};

// Runs the tableau columns m = 1..n-1 after *y0 = y[s] has been set: step
// (m, i) updates c[i] and d[i] for i = 0..n-1-m, and then the column's
// correction joins *y0.  The path starts at the nearest node s and goes up
// (c) while it lies in the upper half of the remaining column, else down
// (d).  *error = the last correction; it is not written when a step fails.
template <typename Step>
StatusCode SumTableauColumns(const double* c, const double* d, std::int64_t n,
                             std::int64_t s, double* y0, double* error,
                             Step step) {
  std::int64_t k = s - 1;
  double correction = 0.0;
  for (std::int64_t m = 1; m < n; ++m) {
    for (std::int64_t i = 0; i < n - m; ++i) {
      const StatusCode status = step(m, i);
      if (status != kSuccess) return status;
    }
    if (2 * (k + 1) < n - m) {
      correction = c[k + 1];
    } else {
      correction = d[k];
      --k;
    }
    *y0 += correction;
  }
  *error = correction;
  return kSuccess;
}

// Index of the node nearest x0; the lowest index wins a tie and a NaN
// distance is never chosen.
std::int64_t NearestNode(const double* x, std::int64_t n, double x0) {
  std::int64_t s = 0;
  double best = std::fabs(x0 - x[0]);
  for (std::int64_t i = 1; i < n; ++i) {
    const double dist = std::fabs(x0 - x[i]);
    if (dist < best) {
      s = i;
      best = dist;
    }
  }
  return s;
}

}  // namespace

StatusCode PolynomialInterpolate(const double* x, const double* y,
                                 std::int32_t n, double x0, double* y0,
                                 double* error) {
  if (n < 1) return kSamplesNotPositive;
  TableauColumns columns;
  if (columns.Allocate(n) != kSuccess) return kNoMemory;
  double* c = columns.c();
  double* d = columns.d();

  const std::int64_t s = NearestNode(x, n, x0);
  for (std::int64_t i = 0; i < n; ++i) {
    c[i] = y[i];
    d[i] = y[i];
  }
  *y0 = y[s];
  return SumTableauColumns(c, d, n, s, y0, error, [&](std::int64_t m, std::int64_t i) {
    if (x[i + m] == x[i]) return kXValuesNotDistinct;
    const double ho = x[i] - x0;
    const double hp = x[i + m] - x0;
    const double w = c[i + 1] - d[i];
    const double den = x[i] - x[i + m];
    d[i] = hp * w / den;
    c[i] = ho * w / den;
    return kSuccess;
  });
}

StatusCode RationalInterpolate(const double* x, const double* y,
                               std::int32_t n, double x0, double* y0,
                               double* error) {
  if (n < 1) return kSamplesNotPositive;
  TableauColumns columns;
  if (columns.Allocate(n) != kSuccess) return kNoMemory;
  double* c = columns.c();
  double* d = columns.d();

  // x0 on a node: that node's value, the first such node winning.
  double largest = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (x0 - x[i] == 0.0) {
      *y0 = y[i];
      *error = 0.0;
      return kSuccess;
    }
    if (std::fabs(y[i]) > largest) largest = std::fabs(y[i]);
  }
  const std::int64_t s = NearestNode(x, n, x0);
  // The offset keeps the first column's denominators away from 0/0 where a
  // y is 0; relative to the data so that the result scales with them.
  const double offset = largest > 0.0 ? 1e-10 * largest : 1e-10;
  for (std::int64_t i = 0; i < n; ++i) {
    c[i] = y[i];
    d[i] = y[i] + offset;
  }
  *y0 = y[s];
  return SumTableauColumns(c, d, n, s, y0, error, [&](std::int64_t m, std::int64_t i) {
    const double w = c[i + 1] - d[i];
    const double h = x[i + m] - x0;
    const double t = (x[i] - x0) * d[i] / h;
    const double dd = t - c[i + 1];
    if (dd == 0.0) return kInterpolationPole;
    const double ratio = w / dd;
    d[i] = c[i + 1] * ratio;
    c[i] = t * ratio;
    return kSuccess;
  });
}

}  // namespace qen
