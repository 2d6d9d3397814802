// The radix-32 twiddle pass over 1024 columns of adjacent interleaved
// values, which runs its blocks in a buffer where the values do not start
// on a cache line (the stage of that many columns in 32768, 65536 and
// 2^20), against the scalar pass bit for bit: alone at every alignment, for
// several sub-transforms at once, and in whole transforms.
#include <gtest/gtest.h>

#include <cstddef>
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
using fft_test::GroupStarts;
using fft_test::ExpectTransformMatchesScalarBits;
using fft_test::kLayouts;
using fft_test::LayoutCase;
using fft_test::LevelName;
using fft_test::VectorLevels;

constexpr std::int32_t kRadix = 32;
constexpr std::int32_t kColumns = 1024;

std::string CaseName(FftCpuLevel level, const LayoutCase& layout) {
  return LevelName(level) + (layout.interleaved ? " interleaved" : " split") +
         " stride " + std::to_string(layout.stride);
}

struct StageTables {
  std::vector<double> cos, sin, laneCos, laneSin;
  explicit StageTables(UnitRandom* random)
      : cos(random->Vector((kColumns - 1) * (kRadix - 1))),
        sin(random->Vector((kColumns - 1) * (kRadix - 1))),
        laneCos(LaneTwiddleCount(kRadix, kColumns)),
        laneSin(LaneTwiddleCount(kRadix, kColumns)) {
    FillLaneTwiddles(cos.data(), kRadix, kColumns, laneCos.data());
    FillLaneTwiddles(sin.data(), kRadix, kColumns, laneSin.data());
  }
};

TEST(BufferedStageTest, PassMatchesScalarBits) {
  UnitRandom random(51);
  const StageTables t(&random);
  ASSERT_GT(t.laneCos.size(), 0u);
  for (FftCpuLevel level : VectorLevels()) {
    const ComplexLaneTwiddlePass fast =
        SelectComplexLaneTwiddlePass(kRadix, level);
    if (fast == nullptr) continue;
    for (const LayoutCase& layout : kLayouts) {
      ComplexArrays want(layout.interleaved, layout.stride, kRadix * kColumns,
                         &random);
      ComplexArrays got = want;
      ComplexTwiddlePassTable[kRadix](want.Re(), want.Im(), t.cos.data(),
                                      t.sin.data(), layout.stride, kColumns);
      fast(got.Re(), got.Im(), t.cos.data(), t.sin.data(), t.laneCos.data(),
           t.laneSin.data(), layout.stride, kColumns);
      EXPECT_TRUE(want == got) << CaseName(level, layout);
    }
  }
}

// Interleaved values from a cache line and 2, 4 and 6 doubles after one:
// the aligned pass runs in place, the others through the buffer.
TEST(BufferedStageTest, PassMatchesScalarBitsAtEveryAlignment) {
  UnitRandom random(55);
  const StageTables t(&random);
  for (FftCpuLevel level : VectorLevels()) {
    const ComplexLaneTwiddlePass fast =
        SelectComplexLaneTwiddlePass(kRadix, level);
    if (fast == nullptr) continue;
    const std::int64_t doubles = 2 * kRadix * kColumns;
    const std::vector<double> values = random.Vector(doubles + 16);
    for (std::int32_t offset : {0, 2, 4, 6}) {
      std::vector<double> want = values;
      std::vector<double> got = values;
      // The first double of `got` on a cache line, plus offset (the same
      // index in `want`: the scalar pass does not depend on alignment).
      const auto address = reinterpret_cast<std::uintptr_t>(got.data());
      const std::ptrdiff_t at =
          static_cast<std::ptrdiff_t>((64 - address % 64) % 64 / 8) + offset;
      ComplexTwiddlePassTable[kRadix](want.data() + at, want.data() + at + 1,
                                      t.cos.data(), t.sin.data(), 2, kColumns);
      fast(got.data() + at, got.data() + at + 1, t.cos.data(), t.sin.data(),
           t.laneCos.data(), t.laneSin.data(), 2, kColumns);
      EXPECT_TRUE(fft_test::SameBits(want, got))
          << LevelName(level) << " offset " << offset;
    }
  }
}

TEST(BufferedStageTest, GroupedPassMatchesScalarBits) {
  UnitRandom random(52);
  const StageTables t(&random);
  for (FftCpuLevel level : VectorLevels()) {
    const ComplexTwiddlePassGroups fast =
        SelectComplexTwiddlePassGroups(kRadix, level);
    if (fast == nullptr) continue;
    for (std::int32_t groups : {1, 2, 3}) {
      for (const LayoutCase& layout : kLayouts) {
        const std::vector<std::ptrdiff_t> at =
            GroupStarts(groups, kRadix * kColumns, layout.stride);
        ComplexArrays want(layout.interleaved, layout.stride,
                           (kRadix * kColumns + 1) * groups, &random);
        ComplexArrays got = want;
        for (std::int32_t g = 0; g < groups; ++g) {
          ComplexTwiddlePassTable[kRadix](want.Re() + at[g], want.Im() + at[g],
                                          t.cos.data(), t.sin.data(),
                                          layout.stride, kColumns);
        }
        fast(got.Re(), got.Im(), t.cos.data(), t.sin.data(), t.laneCos.data(),
             t.laneSin.data(), layout.stride, kColumns, groups, at.data());
        EXPECT_TRUE(want == got)
            << CaseName(level, layout) << " groups " << groups;
      }
    }
  }
}

// 32768 = 32^3 and 65536 = 2 * 32^3 (the stage of 1024 columns on the
// whole array and on each half), interleaved and split; the plan at the
// process's level against its scalar copy.
TEST(BufferedStageTest, TransformsMatchScalarBits) {
  UnitRandom random(53);
  for (std::int32_t n : {32768, 65536}) {
    ExpectTransformMatchesScalarBits(
        n, {LayoutCase{true, 2}, LayoutCase{false, 1}}, &random);
  }
}

}  // namespace
}  // namespace qen
