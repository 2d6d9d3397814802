#include "frame/memory.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cfloat>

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

bool IsNonFiniteOrNaN(double x) { return !std::isfinite(x) || std::isnan(x); }
bool IsExtreme(double x) { return x == DBL_MAX; }
bool IsBelowBound(double x) { return x <= kNonFiniteLowerBound; }

}  // namespace

std::int32_t RealArrayHasNonFinite(const double* x, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    double v = x[i];
    if (IsNonFiniteOrNaN(v) || IsExtreme(v) || IsBelowBound(v)) return 1;
  }
  return 0;
}

std::int32_t ComplexArrayHasNonFinite(const double* pairs, std::int32_t n) {
  for (std::int64_t i = 0; i < n; ++i) {
    double re = pairs[2 * i];
    double im = pairs[2 * i + 1];
    if (IsNonFiniteOrNaN(re) || IsNonFiniteOrNaN(im) || IsExtreme(re) ||
        IsExtreme(im) || IsBelowBound(re) || IsBelowBound(im)) {
      return 1;
    }
  }
  return 0;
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
