// Choice of transform lengths that the FFT engine runs on codelets alone.
#pragma once

#include <cstdint>

namespace qen {

// Returned by NextFastFftLength when no fast length >= n fits in 32 bits.
inline constexpr std::int32_t kNoFastFftLength = 0;

// The smallest fast length m >= n: a length whose only prime factors are 2,
// 3, 5, 7, 11, 13, 17, 19, 29, 31, 37, 41 and 43 (the primes with codelets;
// 23 and 47 have none).  1 for every n <= 1.  Above the largest fast length
// below 2^31 (2147481600) there is none, and the result is kNoFastFftLength;
// callers treat that as a request that cannot be met.
std::int32_t NextFastFftLength(std::int32_t n);

// True when n >= 1 is a fast length.
bool IsFastFftLength(std::int64_t n);

}  // namespace qen
