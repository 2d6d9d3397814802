// Exports of the polynomial root finders.
#include "fitting/newton_roots.h"
#include "fitting/polynomial_roots.h"
#include "frame/memory.h"
#include "quenmath.h"

// Exposes the root finders under C linkage and passes their status codes straight back. QenFunc231
// takes descending coefficients and hands a reversed complex copy to the Newton finder, while the
// other two forward ascending coefficients unchanged.
extern "C" QEN_API StatusCode QenFunc231(const double* c, int32_t n,
                                         ComplexValue* roots) {
  // Must come before the allocation, which takes n as its size.
  if (n < 1) return qen::kSamplesNotPositive;
  qen::ScratchArray<ComplexValue> W;
  if (const StatusCode status = W.Allocate(n); status != qen::kSuccess) {
    return status;
  }
  // Descending real coefficients to ascending complex ones.
  for (int64_t k = 0; k < n; ++k) W[k] = {c[n - 1 - k], 0.0};
  // For {1, -3, 2}, meaning x^2 - 3x + 2, W now holds 2, -3, 1.
  return qen::NewtonPolynomialRoots(W.get(), n, qen::kNewtonSearchLimit, roots);
}

extern "C" QEN_API StatusCode QenFunc299(const double* c, int32_t n,
                                         ComplexValue* roots) {
  return qen::RealPolynomialRoots(c, n, roots);
}

extern "C" QEN_API StatusCode QenFunc300(const ComplexValue* c, int32_t n,
                                         ComplexValue* roots) {
  return qen::ComplexPolynomialRoots(c, n, roots);
}
