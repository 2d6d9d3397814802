// The radix-4 twiddle passes that read the lane-layout copy of their stage
// twiddles (the top stage of 4096 = 4 * 32 * 32 runs one over 1024
// columns), against the scalar pass bit for bit; and the plan's copy itself,
// which a stage of three twiddle rows fills once its rows are complete.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/passes.h"
#include "fft/plan.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/complex_pass_arrays.h"
#include "tests/fft/held_plan.h"
#include "tests/fft/lane_levels.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::ComplexArrays;
using fft_test::GroupStarts;
using fft_test::HeldPlan;
using fft_test::kLayouts;
using fft_test::LayoutCase;
using fft_test::LevelName;
using fft_test::SameBits;
using fft_test::VectorLevels;

std::string CaseName(FftCpuLevel level, std::int32_t m,
                     const LayoutCase& layout) {
  return LevelName(level) + " m " + std::to_string(m) +
         (layout.interleaved ? " interleaved" : " split") + " stride " +
         std::to_string(layout.stride);
}

// Column counts below, at and above the four lanes, with every rest of
// four, and the 1024 columns of the top stage of 4096.
const std::int32_t kColumns[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 35, 1024};

TEST(Radix4LaneTableTest, TablePassMatchesScalarBits) {
  EXPECT_EQ(SelectComplexLaneTwiddlePass(4, FftCpuLevel::Scalar), nullptr);
  EXPECT_EQ(SelectComplexLaneTwiddlePass(4, FftCpuLevel::Sse2), nullptr);
  UnitRandom random(41);
  for (FftCpuLevel level : VectorLevels()) {
    const ComplexLaneTwiddlePass fast = SelectComplexLaneTwiddlePass(4, level);
    if (fast == nullptr) continue;
    const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[4];
    for (std::int32_t m : kColumns) {
      for (const LayoutCase& layout : kLayouts) {
        const int twiddles = (m - 1) * 3;
        // Exactly the tables, so that reading past them shows under ASan.
        const std::vector<double> c = random.Vector(twiddles);
        const std::vector<double> s = random.Vector(twiddles);
        const std::int64_t count = LaneTwiddleCount(4, m);
        std::vector<double> laneCos(count), laneSin(count);
        if (count > 0) {
          FillLaneTwiddles(c.data(), 4, m, laneCos.data());
          FillLaneTwiddles(s.data(), 4, m, laneSin.data());
        }
        ComplexArrays want(layout.interleaved, layout.stride, 4 * m, &random);
        ComplexArrays got = want;
        scalar(want.Re(), want.Im(), c.data(), s.data(), layout.stride, m);
        fast(got.Re(), got.Im(), c.data(), s.data(),
             count > 0 ? laneCos.data() : nullptr,
             count > 0 ? laneSin.data() : nullptr, layout.stride, m);
        EXPECT_TRUE(want == got) << CaseName(level, m, layout);
      }
    }
  }
}

TEST(Radix4LaneTableTest, GroupedPassMatchesScalarBits) {
  UnitRandom random(42);
  for (FftCpuLevel level : VectorLevels()) {
    const ComplexTwiddlePassGroups fast =
        SelectComplexTwiddlePassGroups(4, level);
    if (fast == nullptr) continue;
    const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[4];
    for (std::int32_t m : kColumns) {
      for (std::int32_t groups : {1, 2, 3, 4, 5}) {
        for (const LayoutCase& layout : kLayouts) {
          const int twiddles = (m - 1) * 3;
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> s = random.Vector(twiddles);
          const std::int64_t count = LaneTwiddleCount(4, m);
          std::vector<double> laneCos(count), laneSin(count);
          if (count > 0) {
            FillLaneTwiddles(c.data(), 4, m, laneCos.data());
            FillLaneTwiddles(s.data(), 4, m, laneSin.data());
          }
          const std::vector<std::ptrdiff_t> at =
              GroupStarts(groups, 4 * m, layout.stride);
          ComplexArrays want(layout.interleaved, layout.stride,
                             (4 * m + 1) * groups, &random);
          ComplexArrays got = want;
          for (std::int32_t g = 0; g < groups; ++g) {
            scalar(want.Re() + at[g], want.Im() + at[g], c.data(), s.data(),
                   layout.stride, m);
          }
          fast(got.Re(), got.Im(), c.data(), s.data(),
               count > 0 ? laneCos.data() : nullptr,
               count > 0 ? laneSin.data() : nullptr, layout.stride, m, groups,
               at.data());
          EXPECT_TRUE(want == got)
              << CaseName(level, m, layout) << " groups " << groups;
        }
      }
    }
  }
}

// The plan of 4096 (radix 4 over 1024 columns, then 32 and 32) keeps the
// copy at the AVX2 level, filled from its complete table; at the other
// levels it keeps none.  Radix 4 over 11, 13 and 32 columns (44, 52, 128)
// likewise.
TEST(Radix4LaneTableTest, PlanCopyHoldsTheStageTwiddles) {
  for (std::int32_t n : {44, 52, 128, 4096}) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    const FftPlan& plan = *held.get();
    ASSERT_GE(plan.factorCount, 2) << n;
    ASSERT_EQ(plan.factors[0], 4) << n;
    const FftFactorData* data = plan.factorData[0];
    const std::int64_t m = n / 4;
    if (plan.complexLaneTwiddlePass[0] == nullptr) {
      EXPECT_EQ(data->laneTwiddleCos, nullptr) << n;
      continue;
    }
    EXPECT_EQ(SelectedFftCpuLevel(), FftCpuLevel::Avx2);
    ASSERT_NE(data->laneTwiddleCos, nullptr) << n;
    const std::int64_t count = LaneTwiddleCount(4, m);
    std::vector<double> wantCos(count), wantSin(count);
    FillLaneTwiddles(data->twiddleCos, 4, m, wantCos.data());
    FillLaneTwiddles(data->twiddleSin, 4, m, wantSin.data());
    EXPECT_TRUE(SameBits(
        wantCos, std::vector<double>(data->laneTwiddleCos,
                                     data->laneTwiddleCos + count)))
        << n;
    EXPECT_TRUE(SameBits(
        wantSin, std::vector<double>(data->laneTwiddleSin,
                                     data->laneTwiddleSin + count)))
        << n;
    // The table the copy came from holds the row recurrences: the last
    // column's first row is exp(-2 pi i (m-1) / n) to rounding.
    const double angle = -6.283185307179586 * static_cast<double>(m - 1) /
                         static_cast<double>(n);
    EXPECT_NEAR(data->twiddleCos[(m - 2) * 3], std::cos(angle), 1e-11) << n;
    EXPECT_NEAR(data->twiddleSin[(m - 2) * 3], std::sin(angle), 1e-11) << n;
  }
}

}  // namespace
}  // namespace qen
