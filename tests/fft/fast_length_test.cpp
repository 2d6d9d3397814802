#include "fft/fast_length.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using qen::NextFastFftLength;

TEST(NextFastFftLength, DocumentedExamples) {
  const struct {
    std::int32_t n, expected;
  } cases[] = {{std::numeric_limits<std::int32_t>::min(), 1},
               {-5, 1}, {0, 1}, {1, 1}, {2, 2}, {23, 24}, {46, 48},
               {47, 48}, {53, 54}, {94, 95}, {97, 98}, {1000, 1000},
               {1021, 1023}};
  for (const auto& c : cases) {
    EXPECT_EQ(NextFastFftLength(c.n), c.expected) << "n = " << c.n;
  }
}

// Against the fast lengths enumerated as products of the allowed primes, a
// construction that shares nothing with the trial division under test.
TEST(NextFastFftLength, MatchesEnumeratedSmoothLengths) {
  constexpr std::int64_t kTop = 40000;
  const std::int64_t primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 29, 31, 37, 41, 43};
  std::vector<std::int64_t> smooth = {1};
  for (std::int64_t p : primes) {
    const std::size_t count = smooth.size();
    for (std::size_t i = 0; i < count; ++i) {
      for (std::int64_t v = smooth[i] * p; v <= kTop; v *= p) smooth.push_back(v);
    }
  }
  std::sort(smooth.begin(), smooth.end());
  for (std::int32_t n = 1; n < 30000; ++n) {
    const auto next = *std::lower_bound(smooth.begin(), smooth.end(), n);
    ASSERT_EQ(NextFastFftLength(n), next) << "n = " << n;
  }
}

// 2147481600 = 2^11 3 5^2 11 31 41 is the largest fast length below
// 2^31 (found offline by enumeration); above it no fast length fits.
TEST(NextFastFftLength, TopOfTheRange) {
  constexpr std::int32_t kLargest = 2147481600;
  EXPECT_TRUE(qen::IsFastFftLength(kLargest));
  EXPECT_EQ(NextFastFftLength(2147477509), kLargest);
  EXPECT_EQ(NextFastFftLength(kLargest), kLargest);
  EXPECT_EQ(NextFastFftLength(kLargest + 1), qen::kNoFastFftLength);
  EXPECT_EQ(NextFastFftLength(std::numeric_limits<std::int32_t>::max()),
            qen::kNoFastFftLength);
}

}  // namespace
