#include "filters/iir_filter_record.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include "fft/convolution.h"
#include "frame/memory.h"

namespace qen {

// The record crosses the C interface: its layout is fixed for x86-64.
static_assert(sizeof(IIRFilter) == 56);
static_assert(offsetof(IIRFilter, type) == 0);
static_assert(offsetof(IIRFilter, order) == 4);
static_assert(offsetof(IIRFilter, reset) == 8);
static_assert(offsetof(IIRFilter, aCount) == 12);
static_assert(offsetof(IIRFilter, a) == 16);
static_assert(offsetof(IIRFilter, bCount) == 24);
static_assert(offsetof(IIRFilter, b) == 32);
static_assert(offsetof(IIRFilter, stateCount) == 40);
static_assert(offsetof(IIRFilter, state) == 48);

namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

void ClearValues(double* x, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i) x[i] = 0.0;
}

void CopyValues(const double* src, std::int64_t n, double* dst) {
  std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(double));
}

// Runs G consecutive sections of degree K over n samples from `in` into
// `out` (which may be `in`), each in direct form II:
//   w = v - a1 st1 - ... - aK stK,  v = b0 w + b1 st1 + ... + bK stK,
// then the state moves down one place and st1 = w.  Coefficients and state
// are held in locals for the whole block.  The sections run skewed: in step
// t section g works on sample t - g, taking what section g-1 gave in the
// step before, so that the G recursions of a step are independent of each
// other and overlap instead of waiting on one another within a sample.  Each
// section still sees the same values in the same order as in a
// sample-by-sample cascade, so the output does not depend on the grouping
// or on how a signal is cut into blocks.
template <int K, int G>
void RunSectionGroup(const double* in, double* out, std::int64_t n,
                     const double* a, const double* b, double* state) {
  double ca[G][K];
  double cb[G][K + 1];
  double st[G][K];
  for (int g = 0; g < G; ++g) {
    for (int j = 0; j < K; ++j) {
      ca[g][j] = a[g * K + j];
      st[g][j] = state[g * K + j];
    }
    for (int j = 0; j <= K; ++j) cb[g][j] = b[g * (K + 1) + j];
  }
  auto section = [&](int g, double v) {
    double w = v;
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j) w = w - ca[g][j] * st[g][j];
    double acc = cb[g][0] * w;
#pragma GCC unroll 8
    for (int j = 0; j < K; ++j) acc = acc + cb[g][j + 1] * st[g][j];
#pragma GCC unroll 8
    for (int j = K - 1; j > 0; --j) st[g][j] = st[g][j - 1];
    st[g][0] = w;
    return acc;
  };
  // carry[g]: the last output of section g, the next input of section g+1.
  double carry[G] = {};
  // One step: the later sections first, so that each takes its carry before
  // the section ahead of it replaces it.  `edge` steps check which sections
  // have a sample (the first and last G-1 steps).
  auto step = [&](std::int64_t t, bool edge) {
#pragma GCC unroll 8
    for (int g = G - 1; g >= 0; --g) {
      const std::int64_t i = t - g;
      if (edge && (i < 0 || i >= n)) continue;
      carry[g] = section(g, g == 0 ? in[i] : carry[g - 1]);
      if (g == G - 1) out[i] = carry[g];
    }
  };
  const std::int64_t full = n - (G - 1);  // steps with every section busy
  std::int64_t t = 0;
  for (; t < G - 1; ++t) step(t, true);
  for (; t < full + (G - 1); ++t) step(t, false);
  for (; t < n + G - 1; ++t) step(t, true);
  for (int g = 0; g < G; ++g) {
    for (int j = 0; j < K; ++j) state[g * K + j] = st[g][j];
  }
}

// All S sections of degree K, G at a time, then the rest.
template <int K, int G>
void RunCascade(const double* x, double* y, std::int64_t n, IIRFilter* f,
                std::int64_t sections) {
  const double* in = x;
  std::int64_t s = 0;
  for (; s + G <= sections; s += G) {
    RunSectionGroup<K, G>(in, y, n, f->a + s * K, f->b + s * (K + 1),
                          f->state + s * K);
    in = y;
  }
  for (; s < sections; ++s) {
    RunSectionGroup<K, 1>(in, y, n, f->a + s * K, f->b + s * (K + 1),
                          f->state + s * K);
    in = y;
  }
}

}  // namespace

IIRFilter* AllocateIIRFilter(std::int32_t type, std::int32_t order) {
  if (order < 1 || !IsIIRFilterType(type)) return nullptr;
  const std::int64_t sections = IIRSectionCount(order);
  const std::int64_t k = IIRSectionDegree(type);
  const std::int64_t aCount = sections * k;  // at most 2^30 * 4: no overflow
  const std::int64_t bCount = sections * (k + 1);
  if (bCount > kMaxCount) return nullptr;
  // Header, then a (aCount), b (bCount) and state (aCount) values.
  std::int64_t values = 0;
  std::int64_t bytes = 0;
  if (!CheckedAdd(bCount, 2 * aCount, &values) ||
      !CheckedMultiply(values, static_cast<std::int64_t>(sizeof(double)), &bytes) ||
      !CheckedAdd(bytes, static_cast<std::int64_t>(sizeof(IIRFilter)), &bytes)) {
    return nullptr;
  }
  void* block = nullptr;
  if (AllocateBlock(&block, bytes) != kSuccess) return nullptr;
  IIRFilter* f = static_cast<IIRFilter*>(block);
  double* arrays = reinterpret_cast<double*>(static_cast<char*>(block) + sizeof(IIRFilter));
  f->type = type;
  f->order = order;
  f->reset = 0;
  f->aCount = static_cast<std::int32_t>(aCount);
  f->a = arrays;
  f->bCount = static_cast<std::int32_t>(bCount);
  f->b = arrays + aCount;
  f->stateCount = static_cast<std::int32_t>(aCount);
  f->state = arrays + aCount + bCount;
  ClearValues(arrays, values);
  return f;
}

void FreeIIRFilter(IIRFilter* filter) { FreeBlock(filter); }

void RequestIIRFilterReset(IIRFilter* filter) {
  if (filter != nullptr) filter->reset = 1;
}

StatusCode IIRCascadeFilter(const double* x, std::int32_t n, IIRFilter* filter,
                            double* y) {
  if (filter == nullptr) return kBadIIRFilter;
  const std::int64_t sections = IIRSectionCount(filter->order);
  if (sections < 1) return kBadIIRFilter;
  const std::int64_t k = filter->aCount / sections;
  if ((k != 2 && k != 4) || filter->aCount != k * sections ||
      filter->bCount != (k + 1) * sections ||
      filter->stateCount != filter->aCount || filter->a == nullptr ||
      filter->b == nullptr || filter->state == nullptr) {
    return kBadIIRFilter;
  }
  if (filter->reset != 0) {
    ClearValues(filter->state, filter->stateCount);
    filter->reset = 0;
  }
  if (n < 1) return kSamplesNotPositive;
  if (k == 2) {
    RunCascade<2, 4>(x, y, n, filter, sections);
  } else {
    RunCascade<4, 2>(x, y, n, filter, sections);
  }
  return kSuccess;
}

StatusCode IIRFilterToDirectForm(const IIRFilter* filter, double* a,
                                 std::int32_t aLen, double* b,
                                 std::int32_t bLen) {
  if (filter == nullptr) return kBadIIRFilter;
  if (filter->order < 1) return kOrderNotPositive;
  if (!IsIIRFilterType(filter->type)) return kInvalidSelection;
  const std::int64_t sections = IIRSectionCount(filter->order);
  const std::int64_t k = IIRSectionDegree(filter->type);
  if (filter->aCount != k * sections || filter->bCount != (k + 1) * sections ||
      filter->a == nullptr || filter->b == nullptr) {
    return kBadIIRFilter;
  }
  const std::int64_t length = IIRDirectFormLength(filter->type, filter->order);
  if (aLen < length || bLen < length) return kBadIIRFilter;

  // A section's denominator and the running products of the denominators
  // and of the numerators, S*k+1 values at the end.
  const std::int64_t product = static_cast<std::int64_t>(filter->aCount) + 1;
  double* den = nullptr;
  double* runA = nullptr;
  double* runB = nullptr;
  if (AllocateArray(&den, k + 1) != kSuccess ||
      AllocateArray(&runA, product) != kSuccess ||
      AllocateArray(&runB, product) != kSuccess) {
    FreeBlock(den);
    FreeBlock(runA);
    FreeBlock(runB);
    return kNoMemory;
  }
  runA[0] = 1.0;
  CopyValues(filter->a, k, runA + 1);
  CopyValues(filter->b, k + 1, runB);
  den[0] = 1.0;
  const std::int32_t sectionLength = static_cast<std::int32_t>(k + 1);
  for (std::int64_t s = 1; s < sections; ++s) {
    // The caller's arrays hold the product so far (s*k+1 <= L values) while
    // the next section is multiplied in.
    const std::int64_t held = s * k + 1;
    CopyValues(filter->a + s * k, k, den + 1);
    CopyValues(runA, held, a);
    CopyValues(runB, held, b);
    const std::int32_t heldLength = static_cast<std::int32_t>(held);
    RealConvolve(den, sectionLength, a, heldLength, kConvolveDirect, runA);
    RealConvolve(filter->b + s * (k + 1), sectionLength, b, heldLength,
                 kConvolveDirect, runB);
  }
  // For an odd order the padded first section leaves zeros beyond L.
  CopyValues(runA, length, a);
  CopyValues(runB, length, b);
  FreeBlock(den);
  FreeBlock(runA);
  FreeBlock(runB);
  return kSuccess;
}

}  // namespace qen
