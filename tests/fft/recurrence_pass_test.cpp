// The twiddle passes that compute their stage twiddles against the scalar
// table passes, bit for bit: the passes alone with the tables the plan build
// fills, over radices, column counts (short and long walks of the
// recurrence), split and interleaved layouts and strides, the column counts
// they leave to the table pass, and whole transforms whose big stages take
// them, with the first stage's sub-transforms grouped by eight, against the
// scalar passes in the plain depth-first order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/passes.h"
#include "fft/plan.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/complex_pass_arrays.h"
#include "tests/fft/lane_levels.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::ComplexArrays;
using fft_test::ExpectTransformMatchesScalarBits;
using fft_test::kLayouts;
using fft_test::LayoutCase;
using fft_test::LevelName;
using fft_test::SameBits;
using fft_test::VectorLevels;

const std::int32_t kRecurrenceRadices[] = {32};

TEST(RecurrencePassTest, ExistsForTheWideLevelOnly) {
  for (std::int32_t r : kRecurrenceRadices) {
    EXPECT_EQ(SelectComplexRecurrenceTwiddlePass(r, FftCpuLevel::Scalar),
              nullptr);
    EXPECT_EQ(SelectComplexRecurrenceTwiddlePass(r, FftCpuLevel::Sse2),
              nullptr);
    EXPECT_NE(SelectComplexRecurrenceTwiddlePass(r, FftCpuLevel::Avx2),
              nullptr);
  }
  for (std::int32_t r : {2, 3, 4, 5, 7, 8, 10, 16, 31}) {
    EXPECT_EQ(SelectComplexRecurrenceTwiddlePass(r, FftCpuLevel::Avx2),
              nullptr);
  }
}

// The stage twiddles of radix r over m columns as the plan build fills them.
struct StageTables {
  std::vector<double> cos, sin;
  StageTables(std::int32_t r, std::int32_t m)
      : cos(static_cast<std::size_t>(m - 1) * (r - 1)),
        sin(static_cast<std::size_t>(m - 1) * (r - 1)) {
    FillStageTwiddles(cos.data(), sin.data(),
                      static_cast<std::int64_t>(r) * m, r, m,
                      FftCpuLevel::Scalar);
  }
};

TEST(RecurrencePassTest, MatchesTheScalarTablePassBits) {
  UnitRandom random(41);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kRecurrenceRadices) {
      const ComplexRecurrenceTwiddlePass fast =
          SelectComplexRecurrenceTwiddlePass(r, level);
      if (fast == nullptr) continue;
      // Short and long walks, and one past a lane-table stage's columns.
      for (std::int32_t m : {4, 8, 12, 36, 100, 8196, 16384}) {
        if (static_cast<std::int64_t>(r) * m > 300000) continue;
        const StageTables tables(r, m);
        for (const LayoutCase& layout : kLayouts) {
          ComplexArrays want(layout.interleaved, layout.stride,
                          static_cast<std::int64_t>(r) * m, &random);
          ComplexArrays got = want;
          ComplexTwiddlePassTable[r](want.Re(), want.Im(), tables.cos.data(),
                                     tables.sin.data(), layout.stride, m);
          EXPECT_TRUE(fast(got.Re(), got.Im(), layout.stride, m));
          EXPECT_TRUE(want == got)
              << LevelName(level) << " radix " << r << " m " << m
              << (layout.interleaved ? " interleaved" : " split")
              << " stride " << layout.stride;
        }
      }
    }
  }
}

TEST(RecurrencePassTest, LeavesOtherColumnCountsToTheTablePass) {
  UnitRandom random(43);
  if (!FftCpuLevelAvailable(FftCpuLevel::Avx2)) GTEST_SKIP();
  const ComplexRecurrenceTwiddlePass fast =
      SelectComplexRecurrenceTwiddlePass(32, FftCpuLevel::Avx2);
  ASSERT_NE(fast, nullptr);
  // Column counts that are not whole blocks of four, both layouts.
  for (std::int32_t m : {1, 2, 3, 6, 9}) {
    for (const LayoutCase& layout : {LayoutCase{true, 2}, LayoutCase{false, 1}}) {
      ComplexArrays data(layout.interleaved, layout.stride, 32 * m, &random);
      const ComplexArrays data0 = data;
      EXPECT_FALSE(fast(data.Re(), data.Im(), layout.stride, m));
      EXPECT_TRUE(data == data0);
    }
  }
}

TEST(RecurrencePassTest, TransformsMatchScalarBits) {
  // Radix-32 stages of more than 8192 columns, in optimised builds (the
  // sanitizer build would take most of a minute): 2^20 (the first stage,
  // 32768 columns) and 2^21 (the second, after a factor 2).  10^6 keeps the
  // table passes.  2^18, 2^19, 10^6 and 17 * 2^15 group the first stage's
  // sub-transforms eight at a time (10: eight and two; 17: eight, eight and
  // one alone).
  std::vector<std::int32_t> lengths;
#ifdef __OPTIMIZE__
  for (std::int32_t n :
       {1000000, 1 << 18, 1 << 19, 17 << 15, 1 << 20, 1 << 21}) {
    lengths.push_back(n);
  }
#endif
  UnitRandom random(47);
  for (std::int32_t n : lengths) {
    ExpectTransformMatchesScalarBits(
        n, {LayoutCase{true, 2}, LayoutCase{true, 3}, LayoutCase{false, 1}},
        &random);
  }
}

}  // namespace
}  // namespace qen
