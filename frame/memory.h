// Heap blocks in the library's status-code style, size arithmetic that
// cannot wrap, and the tests that keep infinite, NaN and extreme values away
// from the numerical kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/status.h"

namespace qen {

// *out receives a block of `bytes` bytes (contents not cleared), or null with
// -20001 when the heap cannot supply it or bytes is negative.
StatusCode AllocateBlock(void** out, std::int64_t bytes);

// Resizes *block, keeping its contents up to the smaller size.  On failure,
// and for sizes above INT32_MAX, the old block is freed, *block becomes null
// and the result is -20001.
StatusCode ReallocateBlock(void** block, std::int64_t bytes);

// Returns a block to the heap; null is accepted.  Always 0.
StatusCode FreeBlock(void* block);

// Allocates `count` elements of T (size computed in 64 bits with an overflow
// check); -20001 when that is not possible.
template <typename T>
StatusCode AllocateArray(T** out, std::int64_t count) {
  *out = nullptr;
  if (count < 0 ||
      count > std::numeric_limits<std::int64_t>::max() /
                  static_cast<std::int64_t>(sizeof(T))) {
    return kNoMemory;
  }
  void* block = nullptr;
  StatusCode status =
      AllocateBlock(&block, count * static_cast<std::int64_t>(sizeof(T)));
  *out = static_cast<T*>(block);
  return status;
}

// A heap array of T that is freed when it goes out of scope; the status of
// Allocate is that of AllocateArray (-20001 when the count cannot be had).
// FreeBlock always succeeds, so the status merge of the frees never changes
// a result.
template <typename T>
class ScratchArray {
 public:
  ScratchArray() = default;
  ~ScratchArray() { FreeBlock(data_); }
  ScratchArray(const ScratchArray&) = delete;
  ScratchArray& operator=(const ScratchArray&) = delete;

  StatusCode Allocate(std::int64_t count) {
    FreeBlock(data_);
    data_ = nullptr;
    return AllocateArray(&data_, count);
  }
  // Allocate with every element value-initialised (zero for numbers).
  StatusCode AllocateZeroed(std::int64_t count) {
    const StatusCode status = Allocate(count);
    for (std::int64_t i = 0; status == kSuccess && i < count; ++i) data_[i] = T{};
    return status;
  }
  T* get() const { return data_; }
  T& operator[](std::int64_t i) const { return data_[i]; }
  // Hands the array to the caller, who frees it with FreeBlock.
  T* release() {
    T* data = data_;
    data_ = nullptr;
    return data;
  }

 private:
  T* data_ = nullptr;
};

// Overflow-checked products and sums of non-negative sizes: false when the
// result does not fit.
constexpr bool CheckedMultiply(std::int64_t a, std::int64_t b,
                               std::int64_t* out) {
  return !__builtin_mul_overflow(a, b, out);
}
constexpr bool CheckedAdd(std::int64_t a, std::int64_t b, std::int64_t* out) {
  return !__builtin_add_overflow(a, b, out);
}

// True when the byte ranges [a, a + aBytes) and [b, b + bBytes) share a byte.
bool BlocksOverlap(const void* a, std::int64_t aBytes, const void* b,
                   std::int64_t bBytes);

// 1 when some element is infinite, NaN, equal to DBL_MAX, or at or below
// -1.7976931348623e308; 0 otherwise and when n < 1.
std::int32_t RealArrayHasNonFinite(const double* x, std::int32_t n);

// The same over n interleaved (real, imaginary) pairs.
std::int32_t ComplexArrayHasNonFinite(const double* pairs, std::int32_t n);

// The lower bound of the finiteness tests: 79 steps of the last place above
// the most negative double.
inline constexpr double kNonFiniteLowerBound = -1.7976931348623e308;

#ifdef QEN_TEST_SEAMS
namespace testing {
// Makes the k-th allocation from now (1 = the next one) fail; 0 disarms.
void FailAllocation(std::int64_t k);
// Allocations made (successful or not) since the last FailAllocation or
// ResetAllocationCount call.
std::int64_t AllocationCount();
void ResetAllocationCount();
// Blocks handed out and not yet freed, over the whole run.
std::int64_t LiveBlockCount();
// True when an allocation outside the block helpers (a container node, say)
// may proceed; counts as one allocation for FailAllocation.
bool AllocationMayProceed();
}  // namespace testing
#endif

}  // namespace qen
