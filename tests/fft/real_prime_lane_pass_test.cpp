// The multi-column real first and twiddle passes of the prime codelet
// radices (every instruction set this CPU has) against the scalar passes,
// bit for bit: the passes alone over column counts below, at and above the
// lane widths, odd and even, and over strides; and whole real transforms
// whose stages have those radices, with the scalar passes swapped in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fft/passes.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "fft/real_prime_lane_passes.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"
#include "tests/fft/lane_levels.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using namespace fft_test;  // HeldPlan, LevelName, SameBits, VectorLevels

const std::int32_t kPrimeRadices[] = {11, 13, 17, 19, 29, 31, 37, 41, 43};

TEST(RealPrimeLanePassTest, OnlyThePrimeRadicesAtVectorLevelsHaveOne) {
  for (std::int32_t r = 0; r < kFftPassTableSize; ++r) {
    EXPECT_EQ(SelectPrimeRealFirstPass(r, FftCpuLevel::Scalar), nullptr);
    EXPECT_EQ(SelectPrimeRealTwiddlePass(r, FftCpuLevel::Scalar), nullptr);
  }
  for (std::int32_t r : {2, 7, 9, 16, 23, 32, 47}) {
    for (FftCpuLevel level : {FftCpuLevel::Sse2, FftCpuLevel::Avx2}) {
      EXPECT_EQ(SelectPrimeRealFirstPass(r, level), nullptr);
      EXPECT_EQ(SelectPrimeRealTwiddlePass(r, level), nullptr);
    }
  }
  for (std::int32_t r : kPrimeRadices) {
    EXPECT_EQ(SelectRealFirstPass(r, FftCpuLevel::Scalar),
              RealFirstPassTable[r]);
    EXPECT_EQ(SelectRealTwiddlePass(r, FftCpuLevel::Scalar),
              RealTwiddlePassTable[r]);
  }
}

// Whether the pass a plan at a vector level takes (`selected`) is the
// multi-column one of this file (`prime`), not the table entry.
template <typename Pass>
bool IsMultiColumnForm(Pass selected, Pass prime, Pass table) {
  return selected == prime && selected != nullptr && selected != table;
}

TEST(RealPrimeLanePassTest, FirstPassesMatchScalarBits) {
  UnitRandom random(33);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kPrimeRadices) {
      const RealFirstPass fast = SelectRealFirstPass(r, level);
      ASSERT_TRUE(IsMultiColumnForm(fast, SelectPrimeRealFirstPass(r, level),
                                    RealFirstPassTable[r]));
      // Column counts below, at and above the lane widths, with tails; and
      // 129, 256 and 384 columns at unit strides, the last two with samples
      // a multiple of 1 KiB apart (the columns then go through a local copy
      // in chunks).
      for (std::int32_t howmany : {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 129, 256,
                                   384}) {
        for (std::int32_t is : {1, 2, 3}) {
          for (std::int32_t os : {1, 3}) {
            if (howmany > 11 && (is != 1 || os != 1)) continue;
            const std::vector<double> in = random.Vector(r * howmany * is);
            // The positions between strided outputs keep their values.
            const std::vector<double> initial =
                random.Vector(r * howmany * os);
            std::vector<double> want = initial;
            std::vector<double> got = initial;
            RealFirstPassTable[r](in.data(), want.data(), is, os, howmany);
            fast(in.data(), got.data(), is, os, howmany);
            EXPECT_TRUE(SameBits(want, got))
                << LevelName(level) << " radix " << r << " howmany "
                << howmany << " strides " << is << ", " << os;
          }
        }
      }
    }
  }
}

// One pass over r rows of m columns at a stride, in place, on a copy.
std::vector<double> AfterPass(RealTwiddlePass pass, std::vector<double> data,
                              const std::vector<double>& twiddles,
                              std::int32_t stride, std::int32_t m) {
  const std::size_t half = twiddles.size() / 2;
  pass(data.data(), twiddles.data(), twiddles.data() + half, stride, m);
  return data;
}

TEST(RealPrimeLanePassTest, TwiddlePassesMatchScalarBits) {
  // (m-1)/2 column pairs: none, fewer than, as many as and more than the
  // lanes, with tails of every size; odd m and even m (a middle column);
  // and rows long enough for the chunks of pairs that go through a local
  // copy, with pairs left over after the chunks.  The long rows at unit
  // stride only.
  struct Case {
    std::int32_t m;
    std::int32_t stride;
  };
  std::vector<Case> cases;
  for (std::int32_t stride = 1; stride <= 3; ++stride) {
    for (std::int32_t m = 1; m <= 13; ++m) cases.push_back({m, stride});
    for (std::int32_t m : {16, 43, 61}) cases.push_back({m, stride});
  }
  cases.push_back({256, 1});
  cases.push_back({384, 1});
  cases.push_back({384, 2});
  UnitRandom random(31);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kPrimeRadices) {
      const RealTwiddlePass fast = SelectRealTwiddlePass(r, level);
      ASSERT_TRUE(IsMultiColumnForm(
          fast, SelectPrimeRealTwiddlePass(r, level), RealTwiddlePassTable[r]));
      for (const Case& t : cases) {
        // Both tables exactly as long as a plan's (no reads past their
        // end), cos then sin.
        const std::vector<double> twiddles =
            random.Vector(2 * (t.m > 1 ? (t.m - 1) * (r - 1) : 1));
        std::vector<double> data = random.Vector(r * t.m * t.stride);
        // Random data, then signed zeros, where the sign of every zero
        // result depends on the exact operations.
        for (int pass = 0; pass < 2; ++pass) {
          if (pass == 1) {
            for (double& x : data) x = x < 0.0 ? -0.0 : 0.0;
          }
          EXPECT_TRUE(SameBits(
              AfterPass(RealTwiddlePassTable[r], data, twiddles, t.stride,
                        t.m),
              AfterPass(fast, data, twiddles, t.stride, t.m)))
              << LevelName(level) << " radix " << r << " m " << t.m
              << " stride " << t.stride << (pass == 1 ? " zeros" : "");
        }
      }
    }
  }
}

// The real forward transform of x (n samples at `stride`) on a copy of the
// plan whose first and twiddle stages of prime codelet radices use the
// passes of `level` (the scalar table entries for FftCpuLevel::Scalar);
// every other stage as the cache built it.
std::vector<double> TransformWithPrimeStagesAt(const FftPlan& plan,
                                               FftCpuLevel level,
                                               const std::vector<double>& x,
                                               std::int32_t stride) {
  FftPlan copy = plan;
  for (std::int32_t i = 0; i < copy.factorCount; ++i) {
    const std::int32_t r = copy.factors[i];
    if (SelectPrimeRealTwiddlePass(r, FftCpuLevel::Sse2)) {
      copy.realFirstPass[i] = SelectRealFirstPass(r, level);
      copy.realTwiddlePass[i] = SelectRealTwiddlePass(r, level);
    }
  }
  std::vector<double> y(x.size(), 0.0);
  EXPECT_EQ(ExecuteRealFft(&copy, x.data(), y.data(), stride, stride,
                           copy.length),
            0);
  return y;
}

TEST(RealPrimeLanePassTest, TransformsMatchScalarBits) {
  // Each prime radix as a twiddle stage over odd sub-lengths and over even
  // ones (a middle column), and as the first pass of one sub-transform or
  // of several (a prime alone, a prime times smaller radices), beside the
  // other prime radices, powers of two and the codelet radices without a
  // pair body.
  const std::int32_t lengths[] = {11 * 13,      13 * 17,     17 * 19 * 2,
                                  19 * 29,      29 * 31,     31 * 37,
                                  37 * 41,      41 * 43,     11 * 16,
                                  13 * 18,      29 * 32,     31 * 32 * 4,
                                  11 * 13 * 32, 41 * 43 * 2, 7 * 11 * 13 * 9,
                                  37 * 41 * 43, 11,           43,
                                  4 * 13,       2 * 3 * 41,  8 * 9 * 29};
  UnitRandom random(32);
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    for (std::int32_t stride : {1, 2}) {
      const std::vector<double> x = random.Vector(n * stride);
      const std::vector<double> want = TransformWithPrimeStagesAt(
          *held.get(), FftCpuLevel::Scalar, x, stride);
      for (FftCpuLevel level : VectorLevels()) {
        EXPECT_TRUE(SameBits(want, TransformWithPrimeStagesAt(
                                       *held.get(), level, x, stride)))
            << LevelName(level) << " n " << n << " stride " << stride;
      }
    }
  }
}

}  // namespace
}  // namespace qen
