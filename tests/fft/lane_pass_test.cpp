// The multi-column passes (every instruction set this CPU has) against the
// scalar passes, bit for bit: the passes alone over column counts, strides
// and both pass kinds, and whole transforms with the scalar passes swapped
// in, over powers of two, the other radices, direct and Rader primes and
// mixed lengths.
#include <gtest/gtest.h>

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

const std::int32_t kLaneRadices[] = {2, 3, 4, 5, 8, 10, 16, 32};

std::string LayoutName(const LayoutCase& c) {
  return std::string(c.interleaved ? "interleaved" : "split") + " stride " +
         std::to_string(c.stride);
}

TEST(LanePassTest, TwiddlePassesMatchScalarBits) {
  UnitRandom random(11);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[r];
      const ComplexTwiddlePass fast = SelectComplexTwiddlePass(r, level);
      ASSERT_NE(scalar, fast);
      // Column counts below, at and above the lane widths, with tails of
      // every length, and enough columns for the wide twiddle loads.
      for (std::int32_t m : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 32, 35}) {
        for (const LayoutCase& layout : kLayouts) {
          const int twiddles = (m - 1) * (r - 1);
          // Exactly the table, so reading past it shows under ASan.
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> s = random.Vector(twiddles);
          ComplexArrays want(layout.interleaved, layout.stride, r * m, &random);
          ComplexArrays got = want;
          scalar(want.Re(), want.Im(), c.data(), s.data(), layout.stride, m);
          fast(got.Re(), got.Im(), c.data(), s.data(), layout.stride, m);
          EXPECT_TRUE(want == got) << LevelName(level) << " radix " << r
                                   << " m " << m << " " << LayoutName(layout);
        }
      }
    }
  }
}

TEST(LanePassTest, LaneTableTwiddlePassesMatchScalarBits) {
  UnitRandom random(15);
  EXPECT_EQ(SelectComplexLaneTwiddlePass(32, FftCpuLevel::Scalar), nullptr);
  EXPECT_EQ(SelectComplexLaneTwiddlePass(32, FftCpuLevel::Sse2), nullptr);
  EXPECT_EQ(SelectComplexLaneTwiddlePass(7, FftCpuLevel::Avx2), nullptr);
  EXPECT_EQ(LaneTwiddleCount(32, 3), 0);
  EXPECT_EQ(LaneTwiddleCount(32, 7), 4 * 31);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexLaneTwiddlePass fast = SelectComplexLaneTwiddlePass(r, level);
      if (fast == nullptr) continue;
      const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[r];
      // 32 and 1024 columns: the radix-32 passes run those counts with
      // constant steps.
      for (std::int32_t m :
           {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 32, 35, 1024}) {
        if (m == 1024 && r != 32) continue;
        for (const LayoutCase& layout : kLayouts) {
          const int twiddles = (m - 1) * (r - 1);
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> s = random.Vector(twiddles);
          // Exactly the lane tables (or none), so that reading past them
          // shows under ASan.
          const std::int64_t count = LaneTwiddleCount(r, m);
          std::vector<double> laneCos(count), laneSin(count);
          if (count > 0) {
            FillLaneTwiddles(c.data(), r, m, laneCos.data());
            FillLaneTwiddles(s.data(), r, m, laneSin.data());
          }
          ComplexArrays want(layout.interleaved, layout.stride, r * m, &random);
          ComplexArrays got = want;
          scalar(want.Re(), want.Im(), c.data(), s.data(), layout.stride, m);
          fast(got.Re(), got.Im(), c.data(), s.data(),
               count > 0 ? laneCos.data() : nullptr,
               count > 0 ? laneSin.data() : nullptr, layout.stride, m);
          EXPECT_TRUE(want == got) << LevelName(level) << " radix " << r
                                   << " m " << m << " " << LayoutName(layout);
        }
      }
    }
  }
}

TEST(LanePassTest, GroupedTwiddlePassesMatchScalarBits) {
  UnitRandom random(16);
  EXPECT_EQ(SelectComplexTwiddlePassGroups(32, FftCpuLevel::Scalar), nullptr);
  EXPECT_EQ(SelectComplexTwiddlePassGroups(7, FftCpuLevel::Avx2), nullptr);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexTwiddlePassGroups fast =
          SelectComplexTwiddlePassGroups(r, level);
      if (fast == nullptr) continue;
      const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[r];
      // Column counts with every rest of four, below and above the lane
      // width; one to five sub-transforms (an odd one out keeps its own
      // columns).
      for (std::int32_t m : {2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 35}) {
        for (std::int32_t groups : {1, 2, 3, 4, 5}) {
          for (const LayoutCase& layout : kLayouts) {
            for (const bool tables : {false, true}) {
              const int twiddles = (m - 1) * (r - 1);
              const std::vector<double> c = random.Vector(twiddles);
              const std::vector<double> s = random.Vector(twiddles);
              const std::int64_t count = tables ? LaneTwiddleCount(r, m) : 0;
              std::vector<double> laneCos(count), laneSin(count);
              if (count > 0) {
                FillLaneTwiddles(c.data(), r, m, laneCos.data());
                FillLaneTwiddles(s.data(), r, m, laneSin.data());
              }
              const std::vector<std::ptrdiff_t> at =
                  GroupStarts(groups, r * m, layout.stride);
              ComplexArrays want(layout.interleaved, layout.stride,
                                 (r * m + 1) * groups, &random);
              ComplexArrays got = want;
              for (std::int32_t g = 0; g < groups; ++g) {
                scalar(want.Re() + at[g], want.Im() + at[g], c.data(),
                       s.data(), layout.stride, m);
              }
              fast(got.Re(), got.Im(), c.data(), s.data(),
                   count > 0 ? laneCos.data() : nullptr,
                   count > 0 ? laneSin.data() : nullptr, layout.stride, m,
                   groups, at.data());
              EXPECT_TRUE(want == got)
                  << LevelName(level) << " radix " << r << " m " << m
                  << " groups " << groups << " tables " << tables << " "
                  << LayoutName(layout);
            }
          }
        }
      }
    }
  }
}

TEST(LanePassTest, FirstPassesMatchScalarBits) {
  UnitRandom random(12);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexFirstPass scalar = ComplexFirstPassTable[r];
      const ComplexFirstPass fast = SelectComplexFirstPass(r, level);
      ASSERT_NE(scalar, fast);
      // 32 transforms: the radix-32 pass runs them with constant steps.
      for (std::int32_t howmany : {1, 2, 3, 4, 5, 6, 7, 8, 11, 32}) {
        // Every input layout with every output layout (a mix of split and
        // interleaved takes the split path).
        for (const LayoutCase& in : kLayouts) {
          for (const LayoutCase& out : kLayouts) {
            const ComplexArrays input(in.interleaved, in.stride, r * howmany,
                                      &random);
            ComplexArrays want(out.interleaved, out.stride, r * howmany,
                               &random);
            ComplexArrays got = want;
            ComplexArrays source = input;
            scalar(source.Re(), source.Im(), want.Re(), want.Im(), in.stride,
                   out.stride, howmany);
            fast(source.Re(), source.Im(), got.Re(), got.Im(), in.stride,
                 out.stride, howmany);
            EXPECT_TRUE(want == got)
                << LevelName(level) << " radix " << r << " howmany " << howmany
                << " in " << LayoutName(in) << ", out " << LayoutName(out);
          }
        }
      }
    }
  }
}

TEST(LanePassTest, GroupedFirstPassesMatchScalarBits) {
  UnitRandom random(14);
  EXPECT_EQ(SelectComplexFirstPassGroups(32, FftCpuLevel::Scalar), nullptr);
  EXPECT_EQ(SelectComplexFirstPassGroups(7, FftCpuLevel::Avx2), nullptr);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexFirstPass scalar = ComplexFirstPassTable[r];
      const ComplexFirstPassGroups fast =
          SelectComplexFirstPassGroups(r, level);
      ASSERT_NE(fast, nullptr);
      // Group counts with every rest of four; with a rest of two or three
      // the two groups left over take two transforms at a time (an odd
      // howmany leaves one transform to them alone).
      for (std::int32_t howmany : {1, 2, 3, 4, 10}) {
        for (std::int32_t groups : {1, 2, 3, 4, 5, 6, 7, 10}) {
          for (const LayoutCase& layout : kLayouts) {
            // The groups' inputs are neighbours (one stride apart, each
            // group reading every `groups`-th value, as in a transform) and
            // their outputs follow one another.
            const std::int32_t is = layout.stride * groups;
            const std::int32_t os = layout.stride;
            const std::ptrdiff_t inStep = layout.stride;
            const std::ptrdiff_t outStep =
                static_cast<std::ptrdiff_t>(r) * howmany * os;
            const int count = r * howmany * groups;
            ComplexArrays input(layout.interleaved, layout.stride, count,
                                &random);
            ComplexArrays want(layout.interleaved, layout.stride, count,
                               &random);
            ComplexArrays got = want;
            for (std::int32_t g = 0; g < groups; ++g) {
              scalar(input.Re() + g * inStep, input.Im() + g * inStep,
                     want.Re() + g * outStep, want.Im() + g * outStep, is, os,
                     howmany);
            }
            std::vector<std::ptrdiff_t> outAt(groups);
            for (std::int32_t g = 0; g < groups; ++g) outAt[g] = g * outStep;
            fast(input.Re(), input.Im(), got.Re(), got.Im(), is, os, howmany,
                 groups, inStep, outAt.data());
            EXPECT_TRUE(want == got)
                << LevelName(level) << " radix " << r << " howmany "
                << howmany << " groups " << groups << " "
                << LayoutName(layout);
          }
        }
      }
    }
  }
}

// A copy of a cached plan whose codelet stages use the passes of `level`
// (the scalar table entries for FftCpuLevel::Scalar).  It shares the
// cached plan's tables and is never released.
FftPlan WithLevel(const FftPlan& plan, FftCpuLevel level) {
  FftPlan copy = plan;
  for (std::int32_t i = 0; i < copy.factorCount; ++i) {
    if (copy.kinds[i] != FftFactorKind::CodeletRadix) continue;
    copy.complexFirstPass[i] = SelectComplexFirstPass(copy.factors[i], level);
    copy.complexTwiddlePass[i] =
        SelectComplexTwiddlePass(copy.factors[i], level);
    copy.complexFirstPassGroups[i] =
        SelectComplexFirstPassGroups(copy.factors[i], level);
    copy.complexLaneTwiddlePass[i] =
        SelectComplexLaneTwiddlePass(copy.factors[i], level);
    copy.complexTwiddlePassGroups[i] =
        SelectComplexTwiddlePassGroups(copy.factors[i], level);
  }
  return copy;
}

TEST(LanePassTest, TransformsMatchScalarBits) {
  // Powers of two (radix 32, 16, 8 stages and their mixes with 2 and 4),
  // radix 10 alone and mixed (1000, 160), radix 5 and 3 stages (625, 243,
  // 60), other radices beside them, the direct primes 23 and 47, Rader
  // primes (53, 65537 whose inner plan is a power of two), mixed lengths.
  // Three or more factors group the first stage's sub-transforms: by four
  // (4096), with a rest of two or three (1000, 11 * 13 * 32), in twos
  // (65536), with a prime last factor (2 * 16 * 23: no grouping).
  const std::int32_t lengths[] = {2,    4,     8,    16,   32,   64,
                                  128,  256,   512,  1024, 2048, 4096,
                                  8192, 65536, 24,   48,   96,   160,
                                  1000, 625,   243,  60,   23 * 32,
                                  47 * 16, 53 * 8, 2 * 3 * 5 * 7 * 16,
                                  11 * 13 * 32, 65537, 2 * 16 * 23,
                                  6 * 32 * 32};
  UnitRandom random(13);
  const LayoutCase layouts[] = {{false, 1}, {false, 2}, {true, 2}, {true, 3}};
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    const FftPlan scalar = WithLevel(*held.get(), FftCpuLevel::Scalar);
    for (const LayoutCase& layout : layouts) {
      const std::int32_t stride = layout.stride;
      ComplexArrays input(layout.interleaved, stride, n, &random);
      ComplexArrays want(layout.interleaved, stride, n, &random);
      const ComplexArrays untouched = want;
      ASSERT_EQ(ExecuteComplexFft(&scalar, input.Re(), input.Im(), want.Re(),
                                  want.Im(), stride, stride, n),
                0);
      for (FftCpuLevel level : VectorLevels()) {
        const FftPlan fast = WithLevel(*held.get(), level);
        ComplexArrays got = untouched;
        ASSERT_EQ(ExecuteComplexFft(&fast, input.Re(), input.Im(), got.Re(),
                                    got.Im(), stride, stride, n),
                  0);
        EXPECT_TRUE(want == got)
            << LevelName(level) << " n " << n << " " << LayoutName(layout);
      }
      // The plan as the cache built it, at the level chosen for this
      // process, gives the same bits.
      ComplexArrays got = untouched;
      ASSERT_EQ(ExecuteComplexFft(held.get(), input.Re(), input.Im(), got.Re(),
                                  got.Im(), stride, stride, n),
                0);
      EXPECT_TRUE(want == got)
          << "cached plan, n " << n << " " << LayoutName(layout);
    }
  }
}

}  // namespace
}  // namespace qen
