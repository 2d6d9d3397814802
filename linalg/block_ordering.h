// Reordering of the eigenvalues along the diagonal of a (generalized) Schur
// form: a bubble sort over its diagonal blocks (1 x 1 for a real eigenvalue,
// 2 x 2 for a complex conjugate pair of a real form), each exchange done by
// LAPACK's block swap, which updates the form and its transformations.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "frame/status.h"

namespace qen {

// Sort selectors of the Schur and QZ exports.
inline constexpr std::int32_t kSortNone = 0;
inline constexpr std::int32_t kSortRealAscending = 1;
inline constexpr std::int32_t kSortRealDescending = 2;
inline constexpr std::int32_t kSortModulusAscending = 3;
inline constexpr std::int32_t kSortModulusDescending = 4;

// Block kinds, one per diagonal position.
inline constexpr std::int32_t kSecondRowOfPair = 0;
inline constexpr std::int32_t kSingleBlock = 1;
inline constexpr std::int32_t kFirstRowOfPair = 2;

// True when the key a of the earlier position and b of the later one must be
// exchanged: ascending sorts (1, 3) when a > b, descending ones (2, 4) when
// a < b.  Equal keys, NaN and other sorts give false.
bool EigenvalueOutOfOrder(std::int32_t sort, double a, double b);

void SwapDoubles(double* x, double* y);

// True for a sort selector outside 0..4 (compared unsigned, so negative
// selectors are outside too).
inline bool SortSelectorInvalid(std::int32_t sort) {
  return static_cast<std::uint32_t>(sort) > 4u;
}

// Kinds and keys from the real and imaginary parts of the eigenvalues in
// their diagonal order: a nonzero imaginary part starts a 2 x 2 block whose
// second row shares its key.  `key` gives the key of position i.
template <typename Key>
void ClassifyBlocks(std::int32_t n, const double* imaginary, Key&& key, std::int32_t* kind,
                    double* keys) {
  for (std::int32_t i = 0; i < n;) {
    keys[i] = key(i);
    if (imaginary[i] == 0.0 || i + 1 == n) {
      kind[i] = kSingleBlock;
      i += 1;
    } else {
      kind[i] = kFirstRowOfPair;
      kind[i + 1] = kSecondRowOfPair;
      keys[i + 1] = keys[i];
      i += 2;
    }
  }
}

// Moves block [i, i + first) behind block [i + first, i + first + second) in
// an array that holds one value per diagonal position.
template <typename T>
void ExchangeBlocks(T* values, std::int32_t i, std::int32_t first, std::int32_t second) {
  T moved[2];
  for (std::int32_t k = 0; k < first; ++k) moved[k] = values[i + k];
  for (std::int32_t k = 0; k < second; ++k) values[i + k] = values[i + first + k];
  for (std::int32_t k = 0; k < first; ++k) values[i + second + k] = moved[k];
}

// The passes over the diagonal blocks.  outOfOrder(i, m) compares the block
// at i with the next one at m; swap(ifst, ilst) exchanges them (1-based
// LAPACK positions) and returns its status, which ends the ordering when it
// is not 0.  The kinds, the keys and every array in `moved` follow each
// exchange, a 2 x 2 block keeping the order of its two members.  The bound
// of each pass is the position of the last exchange of the one before.
template <typename OutOfOrder, typename Swap>
StatusCode OrderDiagonalBlocks(std::int32_t n, std::int32_t* kind, double* keys,
                               std::initializer_list<double*> moved, OutOfOrder&& outOfOrder,
                               Swap&& swap) {
  auto exchange = [&](std::int32_t i, std::int32_t first, std::int32_t second) {
    ExchangeBlocks(kind, i, first, second);
    ExchangeBlocks(keys, i, first, second);
    for (double* values : moved) ExchangeBlocks(values, i, first, second);
  };
  std::int32_t p = n - 1;
  while (p > 0) {
    if (kind[p] == kSecondRowOfPair) {
      --p;
      continue;
    }
    std::int32_t last = p;
    for (std::int32_t i = 0; i < p;) {
      if (kind[i] == kSecondRowOfPair) {
        ++i;
      } else if (kind[i] == kSingleBlock && outOfOrder(i, i + 1)) {
        last = i + 1;
        const StatusCode status = swap(i + 1, i + 2);
        if (status != kSuccess) return status;
        const std::int32_t next = kind[i + 1] == kSingleBlock ? 1 : 2;
        exchange(i, 1, next);
        i += next;
      } else if (kind[i] == kFirstRowOfPair && i + 1 < p && outOfOrder(i, i + 2)) {
        last = i + 1;
        const StatusCode status = swap(i + 1, i + 3);
        if (status != kSuccess) return status;
        const std::int32_t next = kind[i + 2] == kSingleBlock ? 1 : 2;
        exchange(i, 2, next);
        i += next == 1 ? 1 : 2;
      } else {
        ++i;
      }
    }
    p = last - 1;
  }
  return kSuccess;
}

#ifdef QEN_TEST_SEAMS
namespace testing {
// Makes the k-th block swap from now (1 = the next one) decline as LAPACK
// declines a swap of blocks too close to each other; 0 disarms.
void DeclineBlockSwap(std::int64_t k);
}  // namespace testing
#endif

// True when the swap about to be made is to decline (the test seam); always
// false outside the test build.
bool BlockSwapDeclined();

// The status of a block swap from LAPACK's info: < 0 an argument error
// (-20999); > 0 a swap that LAPACK declines for blocks too close to each
// other (-20073), which stops the ordering.
StatusCode BlockSwapStatus(std::int32_t info);

}  // namespace qen
