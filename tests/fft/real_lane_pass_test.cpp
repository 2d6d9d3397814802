// The multi-column real passes (every instruction set this CPU has) against
// the scalar real passes, bit for bit: the passes alone over column counts
// below, at and above the lane widths and over strides, and whole forward
// and inverse real transforms with the scalar passes swapped in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fft/passes.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"
#include "tests/fft/lane_levels.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::HeldPlan;
using fft_test::LevelName;
using fft_test::SameBits;
using fft_test::VectorLevels;

const std::int32_t kLaneRadices[] = {2, 3, 4, 5, 8, 10, 16, 32};

TEST(RealLanePassTest, TwiddlePassesMatchScalarBits) {
  UnitRandom random(21);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const RealTwiddlePass scalar = RealTwiddlePassTable[r];
      const RealTwiddlePass fast = SelectRealTwiddlePass(r, level);
      ASSERT_NE(scalar, fast);
      // The form that reads the real lane-layout copy, where the level has
      // one.
      const RealLaneTwiddlePass table = SelectRealLaneTwiddlePass(r, level);
      // (m-1)/2 column pairs: none, fewer than, as many as and more than
      // the lanes, with tails of every size; odd and even m; and rows long
      // enough for the passes that copy chunks of pairs out, with and
      // without pairs left over after the chunks, one chunk or several.
      // Powers of two end in a block of pairs and the middle column; 10,
      // 32 and 100 have passes of their own at stride 1.
      std::vector<std::int32_t> columns;
      for (std::int32_t m = 1; m <= 21; ++m) columns.push_back(m);
      for (std::int32_t m : {24, 32, 64, 100, 256, 257, 258, 290, 291, 299,
                             384, 520}) {
        columns.push_back(m);
      }
      for (std::int32_t m : columns) {
        for (std::int32_t stride : {1, 2, 3}) {
          const int size = r * m * stride;
          // Exactly the table of a plan: no reads past its end.
          const int twiddles = m > 1 ? (m - 1) * (r - 1) : 1;
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> s = random.Vector(twiddles);
          // Its lane-layout copies, also exactly as large as in a plan.
          const std::int64_t lanes =
              table != nullptr ? RealLaneTwiddleCount(r, m) : 0;
          std::vector<double> laneC(lanes), laneS(lanes);
          if (lanes > 0) {
            FillRealLaneTwiddles(c.data(), r, m, laneC.data());
            FillRealLaneTwiddles(s.data(), r, m, laneS.data());
          }
          // Random data, and data of signed zeros, where the sign of
          // every zero result depends on the exact operations.
          for (bool zeros : {false, true}) {
            std::vector<double> want = random.Vector(size);
            if (zeros) {
              for (double& x : want) x = x < 0.0 ? -0.0 : 0.0;
            }
            std::vector<double> got = want;
            std::vector<double> fromTable = want;
            scalar(want.data(), c.data(), s.data(), stride, m);
            fast(got.data(), c.data(), s.data(), stride, m);
            EXPECT_TRUE(SameBits(want, got))
                << LevelName(level) << " radix " << r << " m " << m
                << " stride " << stride << (zeros ? " zeros" : "");
            if (lanes > 0) {
              table(fromTable.data(), c.data(), s.data(), laneC.data(),
                    laneS.data(), stride, m);
              EXPECT_TRUE(SameBits(want, fromTable))
                  << LevelName(level) << " lane table, radix " << r << " m "
                  << m << " stride " << stride << (zeros ? " zeros" : "");
            }
          }
        }
      }
    }
  }
}

TEST(RealLanePassTest, BatchTwiddlePassesMatchScalarBits) {
  // Reference: the scalar twiddle pass on each sub-spectrum in turn.
  UnitRandom random(25);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const RealTwiddleBatchPass batch = SelectRealTwiddleBatchPass(r, level);
      if (batch == nullptr) continue;
      const RealTwiddlePass scalar = RealTwiddlePassTable[r];
      // Odd and even m, middle columns in a lane of the last block of pairs
      // and not, with and without lane tables; sub-spectra fewer than, as
      // many as and more than the lanes, adjacent or apart.
      for (std::int32_t m : {1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 16, 20, 32, 33,
                             64, 100}) {
        const int twiddles = m > 1 ? (m - 1) * (r - 1) : 1;
        const std::vector<double> c = random.Vector(twiddles);
        const std::vector<double> s = random.Vector(twiddles);
        const std::int64_t lanes = RealLaneTwiddleCount(r, m);
        std::vector<double> laneC(lanes), laneS(lanes);
        if (lanes > 0) {
          FillRealLaneTwiddles(c.data(), r, m, laneC.data());
          FillRealLaneTwiddles(s.data(), r, m, laneS.data());
        }
        for (std::int32_t stride : {1, 2}) {
          for (std::int32_t count : {1, 2, 3, 4, 5, 7, 10}) {
            for (std::int32_t gap : {0, 3}) {
              for (bool table : {false, true}) {
                if (table && lanes == 0) continue;
                const std::ptrdiff_t step =
                    static_cast<std::ptrdiff_t>(r) * m * stride + gap;
                std::vector<double> want = random.Vector(count * step);
                std::vector<double> got = want;
                for (std::int32_t t = 0; t < count; ++t) {
                  scalar(want.data() + t * step, c.data(), s.data(), stride,
                         m);
                }
                batch(got.data(), c.data(), s.data(),
                      table ? laneC.data() : nullptr,
                      table ? laneS.data() : nullptr, stride, m, count, step);
                EXPECT_TRUE(SameBits(want, got))
                    << LevelName(level) << " radix " << r << " m " << m
                    << " stride " << stride << " count " << count << " gap "
                    << gap << (table ? " lane table" : "");
              }
            }
          }
        }
      }
    }
  }
}

TEST(RealLanePassTest, FirstPassesMatchScalarBits) {
  UnitRandom random(22);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const RealFirstPass scalar = RealFirstPassTable[r];
      const RealFirstPass fast = SelectRealFirstPass(r, level);
      ASSERT_NE(scalar, fast);
      for (std::int32_t howmany : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 32}) {
        for (std::int32_t is : {1, 2, 3}) {
          for (std::int32_t os : {1, 2, 3}) {
            const std::vector<double> in = random.Vector(r * howmany * is);
            // The positions between strided outputs keep their values.
            std::vector<double> want = random.Vector(r * howmany * os);
            std::vector<double> got = want;
            scalar(in.data(), want.data(), is, os, howmany);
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

TEST(RealLanePassTest, ScatterFirstPassesMatchScalarBits) {
  // Reference: the scalar first pass one column at a time, each block where
  // the scatter pass puts it (in reverse column order, some apart).
  UnitRandom random(24);
  std::vector<FftCpuLevel> levels = VectorLevels();
  levels.push_back(FftCpuLevel::Scalar);
  for (FftCpuLevel level : levels) {
    for (std::int32_t r : kLaneRadices) {
      const RealFirstPass scalar = RealFirstPassTable[r];
      const RealScatterFirstPass fast = SelectRealScatterFirstPass(r, level);
      ASSERT_NE(fast, nullptr);
      for (std::int32_t count :
           {1, 2, 3, 4, 5, 6, 7, 9, 30, 32, 100, 128, 300, 517}) {
        for (std::int32_t is : {1, 2}) {
          for (std::int32_t os : {1, 3}) {
            // Long columns get a sample step of a multiple of 128, the
            // case the passes copy chunks of columns out for; with unit
            // input stride 30 and 32 columns a step of 32, 100 and 128
            // their count, the steps the passes fix at compile time.
            std::int64_t step = static_cast<std::int64_t>(count) * is + 1;
            if (count >= 300) step = (step + 127) / 128 * 128;
            if (is == 1 && (count == 30 || count == 32)) step = 32;
            if (is == 1 && (count == 100 || count == 128)) step = count;
            const std::vector<double> in = random.Vector(r * step);
            std::vector<std::ptrdiff_t> blocks(count);
            for (std::int32_t u = 0; u < count; ++u) {
              blocks[u] = static_cast<std::ptrdiff_t>(count - 1 - u) * r * os +
                          (u % 3 == 0 ? 0 : r * os * count);
            }
            std::vector<double> want = random.Vector(2 * r * count * os);
            std::vector<double> got = want;
            for (std::int32_t u = 0; u < count; ++u) {
              scalar(in.data() + u * is, want.data() + blocks[u],
                     static_cast<std::int32_t>(step), os, 1);
            }
            fast(in.data(), got.data(), is, step, os, blocks.data(), count);
            EXPECT_TRUE(SameBits(want, got))
                << LevelName(level) << " radix " << r << " count " << count
                << " strides " << is << ", " << os;
          }
        }
      }
    }
  }
}

TEST(RealLanePassTest, FusedFirstPassesMatchScalarBits) {
  // Reference: for each transform the scalar first pass of each of its p
  // columns into its block, then the scalar twiddle pass of p on m = r
  // columns; transforms in reverse order, some apart.
  UnitRandom random(26);
  std::vector<FftCpuLevel> levels = VectorLevels();
  levels.push_back(FftCpuLevel::Scalar);
  int covered = 0;
  for (FftCpuLevel level : levels) {
    for (std::int32_t p : kLaneRadices) {
      for (std::int32_t r : kLaneRadices) {
        const RealFusedFirstPass fused = SelectRealFusedFirstPass(p, r, level);
        if (fused == nullptr) continue;
        ++covered;
        const RealFirstPass first = RealFirstPassTable[r];
        const RealTwiddlePass twiddle = RealTwiddlePassTable[p];
        const int twiddles = (r - 1) * (p - 1);
        const std::vector<double> c = random.Vector(twiddles);
        const std::vector<double> s = random.Vector(twiddles);
        const std::int64_t size = static_cast<std::int64_t>(p) * r;
        // Transforms fewer than, as many as and more than the lanes, with
        // tails of every size; more than two groups of the copied form.
        for (std::int32_t count : {1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 27}) {
          for (std::int32_t is : {1, 2}) {
            for (std::int32_t os : {1, 3}) {
              // Rows of the transforms `count` columns apart, samples
              // p rows apart (and more for the odd step), as in a plan;
              // and samples a multiple of 128 apart (rows that crowd into
              // cache sets: copied out in groups at unit stride), from a
              // line boundary and from within a line.
              const std::int64_t rowStep = static_cast<std::int64_t>(count) * is;
              const std::int64_t crowded =
                  rowStep * p < 256 ? 256 : (rowStep * p + 127) / 128 * 128;
              struct Samples {
                std::int64_t step;
                std::int64_t at;  // doubles past a line boundary
              };
              for (const Samples& layout :
                   {Samples{rowStep * p, 0}, Samples{rowStep * p + 5, 0},
                    Samples{crowded, 0}, Samples{crowded, 3}}) {
                const std::int64_t step = layout.step;
                const std::int64_t at = layout.at;
                const std::vector<double> in = random.Vector(r * step + at);
                std::vector<std::ptrdiff_t> blocks(count);
                for (std::int32_t t = 0; t < count; ++t) {
                  blocks[t] = (count - 1 - t) * size * os +
                              (t % 3 == 0 ? 0 : size * os * count);
                }
                for (bool zeros : {false, true}) {
                  std::vector<double> samples = in;
                  if (zeros) {
                    for (double& x : samples) x = x < 0.0 ? -0.0 : 0.0;
                  }
                  // A line-aligned copy, from `at` on.
                  std::vector<double> lines(samples.size() + 8);
                  const std::size_t lead =
                      (64 - reinterpret_cast<std::uintptr_t>(lines.data()) % 64) %
                      64 / sizeof(double);
                  std::copy(samples.begin(), samples.end(),
                            lines.begin() + static_cast<std::ptrdiff_t>(lead));
                  const double* source = lines.data() + lead + at;
                  std::vector<double> want = random.Vector(2 * size * count * os);
                  std::vector<double> got = want;
                  for (std::int32_t t = 0; t < count; ++t) {
                    for (std::int32_t k = 0; k < p; ++k) {
                      first(source + t * is + k * rowStep,
                            want.data() + blocks[t] + k * r * os,
                            static_cast<std::int32_t>(step), os, 1);
                    }
                    twiddle(want.data() + blocks[t], c.data(), s.data(), os, r);
                  }
                  fused(source, got.data(), is, rowStep, step, os,
                        c.data(), s.data(), blocks.data(), count);
                  EXPECT_TRUE(SameBits(want, got))
                      << LevelName(level) << " radices " << p << ", " << r
                      << " count " << count << " strides " << is << ", " << os
                      << " step " << step << " from " << at
                      << (zeros ? " zeros" : "");
                }
              }
            }
          }
        }
      }
    }
  }
  // Every radix pair with a fused form at the top level runs above.
  if (FftCpuLevelAvailable(FftCpuLevel::Avx2)) {
    EXPECT_GE(covered, 2);
  }
}

// A copy of a cached plan whose codelet stages use the real passes of
// `level` (the scalar table entries for FftCpuLevel::Scalar), with the
// first passes of all sub-transforms run as one scatter pass or, with
// `scatter` false, one first pass per sub-transform.  It shares the cached
// plan's tables and is never released.
FftPlan WithLevel(const FftPlan& plan, FftCpuLevel level, bool scatter) {
  FftPlan copy = plan;
  for (std::int32_t i = 0; i < copy.factorCount; ++i) {
    if (copy.kinds[i] != FftFactorKind::CodeletRadix) continue;
    copy.realFirstPass[i] = SelectRealFirstPass(copy.factors[i], level);
    copy.realTwiddlePass[i] = SelectRealTwiddlePass(copy.factors[i], level);
    copy.realScatterFirstPass[i] =
        scatter ? SelectRealScatterFirstPass(copy.factors[i], level) : nullptr;
    copy.realLaneTwiddlePass[i] =
        SelectRealLaneTwiddlePass(copy.factors[i], level);
    copy.realTwiddleBatchPass[i] =
        SelectRealTwiddleBatchPass(copy.factors[i], level);
    copy.realRecurrenceTwiddlePass[i] =
        SelectRealRecurrenceTwiddlePass(copy.factors[i], level);
  }
  const std::int32_t last = copy.factorCount - 1;
  copy.realFusedFirstPass =
      scatter && last >= 2 && copy.kinds[last] == FftFactorKind::CodeletRadix &&
              copy.kinds[last - 1] == FftFactorKind::CodeletRadix
          ? SelectRealFusedFirstPass(copy.factors[last - 1],
                                     copy.factors[last], level)
          : nullptr;
  return copy;
}

struct RealResult {
  std::vector<double> spectrum;
  std::vector<double> samples;  // the inverse transform of the spectrum
};

RealResult RunForwardAndInverse(const FftPlan* plan, const std::vector<double>& x,
               std::int32_t stride, std::int32_t n) {
  RealResult result;
  result.spectrum.assign(x.size(), 0.0);
  result.samples.assign(x.size(), 0.0);
  EXPECT_EQ(ExecuteRealFft(plan, x.data(), result.spectrum.data(), stride,
                           stride, n),
            0);
  std::vector<double> spectrum = result.spectrum;
  EXPECT_EQ(ExecuteInverseRealFft(plan, spectrum.data(),
                                  result.samples.data(), stride, stride, n),
            0);
  return result;
}

TEST(RealLanePassTest, TransformsMatchScalarBits) {
  // Each lane radix as first pass and as twiddle stages over odd and even
  // sub-lengths (powers of two, 1000, 10^5, 3^k 5^k mixes), beside the
  // other radices, the direct primes 23 and 47 and a Rader prime.
  const std::int32_t lengths[] = {
      2,     3,     4,    5,     6,     8,       10,      12,      16,
      32,    64,    128,  256,   512,   1024,    2048,    4096,    65536,
      15,    45,    75,   81,    125,   375,     405,     160,     1000,
      100000, 96,   23 * 32, 47 * 10, 2 * 3 * 5 * 7 * 16, 11 * 13 * 32,
      53 * 8, 9 * 14 * 18 * 3,
      // The fused first passes of 10 * 10 and 32 * 32: 3 (too few for
      // them), 4, 5, 6, 7, 9 and 100 transforms, block positions of one
      // and of two digits.
      3 * 10 * 10, 4 * 10 * 10, 5 * 10 * 10, 2 * 3 * 10 * 10, 7 * 10 * 10,
      10 * 10 * 10 * 10, 3 * 32 * 32, 7 * 32 * 32, 9 * 32 * 32};
  UnitRandom random(23);
  std::vector<FftCpuLevel> levels = VectorLevels();
  levels.push_back(FftCpuLevel::Scalar);
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    // The reference: scalar passes, one first pass per sub-transform.
    const FftPlan scalar =
        WithLevel(*held.get(), FftCpuLevel::Scalar, /*scatter=*/false);
    for (std::int32_t stride : {1, 2}) {
      const std::vector<double> x = random.Vector(n * stride);
      const RealResult want = RunForwardAndInverse(&scalar, x, stride, n);
      for (FftCpuLevel level : levels) {
        const FftPlan fast = WithLevel(*held.get(), level, /*scatter=*/true);
        const RealResult got = RunForwardAndInverse(&fast, x, stride, n);
        EXPECT_TRUE(SameBits(want.spectrum, got.spectrum))
            << LevelName(level) << " n " << n << " stride " << stride;
        EXPECT_TRUE(SameBits(want.samples, got.samples))
            << LevelName(level) << " inverse, n " << n << " stride "
            << stride;
      }
      // The plan as the cache built it, at the level chosen for this
      // process.
      const RealResult got = RunForwardAndInverse(held.get(), x, stride, n);
      EXPECT_TRUE(SameBits(want.spectrum, got.spectrum) &&
                  SameBits(want.samples, got.samples))
          << "cached plan, n " << n << " stride " << stride;
    }
  }
}

TEST(RealLanePassTest, LongTransformsMatchScalarBits) {
  // 2^20 = 32^4: its top stage (radix 32 over 32768 columns) keeps no lane
  // copy of its twiddles and computes them at stride 1 (fft/passes.h,
  // SelectRealRecurrenceTwiddlePass); stride 2 reads the table.
  const std::int32_t n = 1 << 20;
  HeldPlan held(n);
  ASSERT_NE(held.get(), nullptr);
  const FftPlan scalar =
      WithLevel(*held.get(), FftCpuLevel::Scalar, /*scatter=*/false);
  UnitRandom random(24);
  for (std::int32_t stride : {1, 2}) {
    const std::vector<double> x = random.Vector(n * stride);
    std::vector<double> want(x.size()), got(x.size());
    ASSERT_EQ(
        ExecuteRealFft(&scalar, x.data(), want.data(), stride, stride, n), 0);
    for (FftCpuLevel level : VectorLevels()) {
      const FftPlan fast = WithLevel(*held.get(), level, /*scatter=*/true);
      ASSERT_EQ(ExecuteRealFft(&fast, x.data(), got.data(), stride, stride, n),
                0);
      EXPECT_TRUE(SameBits(want, got))
          << LevelName(level) << " stride " << stride;
    }
  }
}

}  // namespace
}  // namespace qen
