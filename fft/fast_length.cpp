#include "fft/fast_length.h"

#include <limits>

namespace qen {

namespace {

// Primes of the codelet radices, largest first.
constexpr std::int64_t kFastPrimes[] = {43, 41, 37, 31, 29, 19, 17,
                                        13, 11, 7,  5,  3,  2};

}  // namespace

bool IsFastFftLength(std::int64_t n) {
  if (n < 1) return false;
  std::int64_t x = n;
  for (std::int64_t p : kFastPrimes) {
    if (x <= 1) break;
    while (x % p == 0) x /= p;
  }
  return x == 1;
}

std::int32_t NextFastFftLength(std::int32_t n) {
  if (n <= 1) return 1;
  // The candidate runs in 64 bits so that the search ends cleanly at the
  // top of the 32-bit range instead of wrapping.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  for (std::int64_t m = n; m <= kLimit; ++m) {
    if (IsFastFftLength(m)) return static_cast<std::int32_t>(m);
  }
  return kNoFastFftLength;
}

}  // namespace qen
