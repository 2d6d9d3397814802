// Exports of the singular value decomposition and the pseudo-inverse.
#include <algorithm>

#include "linalg/lapack_kernels.h"
#include "linalg/svd.h"
#include "quenmath.h"

namespace {

// Complex SVD exports hand the singular values out as (s, 0) pairs: they go
// through a scratch of k doubles and are written only on success.
template <typename Decompose>
StatusCode WithPairedValues(std::int32_t m, std::int32_t n, ComplexValue* S,
                            Decompose decompose) {
  // Sizes are checked before the scratch is taken, so k is at least 1 when Allocate sees it.
  if (m < 1 || n < 1) return qen::kSamplesNotPositive;
  const std::int32_t k = std::min(m, n);
  qen::ScratchArray<double> s;
  StatusCode status = s.Allocate(k);
  if (status != qen::kSuccess) return status;
  // The decomposition fills the scratch, never S, so S stays untouched even where the values-only
  // driver leaves its own output undefined after a failure.
  status = decompose(s.get());
  if (status < 0) return status;
  // Widening happens last: for m = 5, n = 3, three doubles become (s0, 0), (s1, 0), (s2, 0).
  for (std::int32_t i = 0; i < k; ++i) S[i] = {s.get()[i], 0.0};
  return status;
}

constexpr std::int32_t kSizeFull = 0;
constexpr std::int32_t kSizeEconomy = 1;

}  // namespace

// The trailing 0 selects the economy size: for m = 5, n = 3, U needs 15 elements and V needs 9.
extern "C" QEN_API StatusCode QenFunc193(const double* A, int32_t m, int32_t n,
                                         double* U, double* S, double* V) {
  return qen::SvdDecompose(A, m, n, U, S, V, 0);
}

extern "C" QEN_API StatusCode QenFunc195(const double* A, int32_t m, int32_t n,
                                         double* S) {
  return qen::SingularValues(A, m, n, S);
}

// A is not const because a null out puts the n x m result over it, which fits as both shapes hold
// m * n elements.
extern "C" QEN_API StatusCode QenFunc200(double* A, int32_t m, int32_t n,
                                         double tol, double* out) {
  return qen::PseudoInverse(A, m, n, tol, out);
}

extern "C" QEN_API StatusCode QenFunc216(const ComplexValue* A, int32_t m,
                                         int32_t n, ComplexValue* S) {
  return WithPairedValues(m, n, S, [&](double* s) {
    return qen::ComplexSingularValues(A, m, n, s);
  });
}

extern "C" QEN_API StatusCode QenFunc219(const ComplexValue* A, int32_t m,
                                         int32_t n, ComplexValue* U,
                                         ComplexValue* S, ComplexValue* V) {
  // U and V go straight to the decomposition; only the singular values take the detour through s.
  return WithPairedValues(m, n, S, [&](double* s) {
    return qen::ComplexSvdDecompose(A, m, n, U, s, V, 0);
  });
}

extern "C" QEN_API StatusCode QenFunc229(ComplexValue* A, int32_t m, int32_t n,
                                         double tol, ComplexValue* out) {
  return qen::ComplexPseudoInverse(A, m, n, tol, out);
}

extern "C" QEN_API StatusCode QenFunc246(const double* A, int32_t m, int32_t n,
                                         int32_t size, double* U, double* S,
                                         double* V) {
  // Either pointer being null selects values only. This comes before the size check, so size is
  // ignored here and a non-null partner is not written.
  if (U == nullptr || V == nullptr) return qen::SingularValues(A, m, n, S);
  if (size != kSizeFull && size != kSizeEconomy) return qen::kInvalidSelection;
  // The selector runs opposite to the flag: size 0 becomes full = 1, size 1 becomes full = 0.
  return qen::SvdDecompose(A, m, n, U, S, V, size == kSizeFull ? 1 : 0);
}

extern "C" QEN_API StatusCode QenFunc247(const ComplexValue* A, int32_t m,
                                         int32_t n, int32_t size,
                                         ComplexValue* U, double* S,
                                         ComplexValue* V) {
  // Same order of tests as the real form, but S is a plain double array here, so no pairing
  // scratch is needed.
  if (U == nullptr || V == nullptr) return qen::ComplexSingularValues(A, m, n, S);
  if (size != kSizeFull && size != kSizeEconomy) return qen::kInvalidSelection;
  return qen::ComplexSvdDecompose(A, m, n, U, S, V, size == kSizeFull ? 1 : 0);
}
