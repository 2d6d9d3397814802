#include "frame/memory.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cfloat>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qen {

#ifdef QEN_TEST_SEAMS
namespace testing {
namespace {
std::atomic<std::int64_t> g_failAt{0};
std::atomic<std::int64_t> g_count{0};
std::atomic<std::int64_t> g_live{0};
}  // namespace

void FailAllocation(std::int64_t k) {
  g_count = 0;
  g_failAt = k;
}
std::int64_t AllocationCount() { return g_count; }
void ResetAllocationCount() { g_count = 0; }
std::int64_t LiveBlockCount() { return g_live; }
bool AllocationMayProceed() {
  std::int64_t n = ++g_count;
  return g_failAt == 0 || n != g_failAt;
}
}  // namespace testing
#define QEN_ALLOCATION_ALLOWED() (testing::AllocationMayProceed())
#define QEN_NOTE_BLOCKS(delta) (testing::g_live += (delta))
#else
#define QEN_ALLOCATION_ALLOWED() true
#define QEN_NOTE_BLOCKS(delta) ((void)0)
#endif

StatusCode AllocateBlock(void** out, std::int64_t bytes) {
  *out = nullptr;
  if (bytes < 0 || !QEN_ALLOCATION_ALLOWED()) return kNoMemory;
  // A zero-byte request still gets a distinct block, so that a null result
  // always means failure.
  void* block = std::malloc(bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
  if (block == nullptr) return kNoMemory;
  QEN_NOTE_BLOCKS(1);
  *out = block;
  return kSuccess;
}

StatusCode ReallocateBlock(void** block, std::int64_t bytes) {
  void* old = *block;
  void* grown = nullptr;
  if (bytes >= 0 && bytes <= INT32_MAX && QEN_ALLOCATION_ALLOWED()) {
    grown = std::realloc(old, bytes == 0 ? 1 : static_cast<std::size_t>(bytes));
  }
  if (grown == nullptr) {
    FreeBlock(old);
    *block = nullptr;
    return kNoMemory;
  }
  if (old == nullptr) QEN_NOTE_BLOCKS(1);
  *block = grown;
  return kSuccess;
}

StatusCode FreeBlock(void* block) {
  if (block != nullptr) {
    QEN_NOTE_BLOCKS(-1);
    std::free(block);
  }
  return kSuccess;
}

namespace {

// A value passes when kNonFiniteLowerBound < v < DBL_MAX: this one test
// refuses infinities, NaN (which fails every comparison), DBL_MAX and the
// values at or below the lower bound.  With SSE2 (every x86-64 processor)
// eight values are tested at a time without branches, so that the test runs
// at the speed of memory on the large matrices of the linear-algebra code.
bool OutsideFiniteRange(double v) { return !(v > kNonFiniteLowerBound && v < DBL_MAX); }

bool AnyOutsideFiniteRange(const double* x, std::int64_t count) {
  std::int64_t i = 0;
#if defined(__SSE2__)
  const __m128d lower = _mm_set1_pd(kNonFiniteLowerBound);
  const __m128d upper = _mm_set1_pd(DBL_MAX);
  for (; i + 8 <= count; i += 8) {
    __m128d inside = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (int j = 0; j < 8; j += 2) {
      const __m128d v = _mm_loadu_pd(x + i + j);
      inside = _mm_and_pd(inside, _mm_and_pd(_mm_cmpgt_pd(v, lower), _mm_cmplt_pd(v, upper)));
    }
    if (_mm_movemask_pd(inside) != 3) return true;
  }
#endif
  for (; i < count; ++i) {
    if (OutsideFiniteRange(x[i])) return true;
  }
  return false;
}

}  // namespace

std::int32_t RealArrayHasNonFinite(const double* x, std::int32_t n) {
  return n > 0 && AnyOutsideFiniteRange(x, n) ? 1 : 0;
}

std::int32_t ComplexArrayHasNonFinite(const double* pairs, std::int32_t n) {
  // Both parts of every value, as 2n doubles.
  return n > 0 && AnyOutsideFiniteRange(pairs, 2 * std::int64_t{n}) ? 1 : 0;
}

bool BlocksOverlap(const void* a, std::int64_t aBytes, const void* b,
                   std::int64_t bBytes) {
  if (aBytes <= 0 || bBytes <= 0) return false;
  const auto pa = reinterpret_cast<std::uintptr_t>(a);
  const auto pb = reinterpret_cast<std::uintptr_t>(b);
  return pa < pb + static_cast<std::uintptr_t>(bBytes) &&
         pb < pa + static_cast<std::uintptr_t>(aBytes);
}

}  // namespace qen
