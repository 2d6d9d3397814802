// The one block of a Rader factor: its tables and scratch lie apart inside
// it and hold the permutations of the primitive root, and a transform gives
// the same bits whether its pass takes the factor's scratch or a block of
// its own (the scratch held by another transform, or several threads at
// once).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "fft/real_fft.h"
#include "fft/split_fft.h"
#include "frame/memory.h"
#include "tests/fft/rader_scratch.h"

namespace qen {
namespace {

std::int64_t PowMod(std::int64_t g, std::int64_t e, std::int64_t p) {
  std::int64_t r = 1 % p;
  for (g %= p; e > 0; e >>= 1, g = g * g % p) {
    if (e & 1) r = r * g % p;
  }
  return r;
}

TEST(RaderBlock, TablesAndScratchAreDisjointPartsOfTheBlock) {
  // 2809 = 53 53: two factors of one prime; 10007 nests Rader 5003.
  for (std::int32_t n : {53, 2809, 2491, 10007, 65537}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    for (std::int32_t i = 0; i < plan->factorCount; ++i) {
      if (plan->kinds[i] != FftFactorKind::RaderPrime) continue;
      const std::int32_t p = plan->factors[i];
      const FftFactorData* data = plan->factorData[i];
      RaderBlockOffsets at;
      ASSERT_TRUE(RaderBlockLayout(p, &at));
      const char* base = static_cast<const char*>(data->raderBlock);
      ASSERT_NE(base, nullptr);
      struct Part {
        const void* begin;
        std::int64_t bytes;
      };
      const Part parts[] = {
          {data->raderInversePowers, 4 * static_cast<std::int64_t>(p)},
          {data->raderPowers, 4 * static_cast<std::int64_t>(p)},
          {data->raderKernelRe, 8 * static_cast<std::int64_t>(p - 1)},
          {data->raderKernelIm, 8 * static_cast<std::int64_t>(p - 1)},
          {data->raderScratch, 8 * data->raderScratchDoubles}};
      EXPECT_EQ(data->raderScratchDoubles, 4 * static_cast<std::int64_t>(p));
      for (int a = 0; a < 5; ++a) {
        const char* begin = static_cast<const char*>(parts[a].begin);
        EXPECT_GE(begin, base) << a;
        EXPECT_LE(begin + parts[a].bytes, base + at.bytes) << a;
        EXPECT_EQ((begin - base) % 64, 0) << a;
        for (int b = a + 1; b < 5; ++b) {
          EXPECT_FALSE(BlocksOverlap(parts[a].begin, parts[a].bytes,
                                     parts[b].begin, parts[b].bytes))
              << a << " " << b;
        }
      }
      EXPECT_EQ(data->raderScratchBusy, 0);
      // The permutations of the primitive root g = raderPowers[2].
      const std::int64_t g = data->raderPowers[2];
      EXPECT_EQ(data->raderPowers[0], 0);
      EXPECT_EQ(data->raderInversePowers[0], 0);
      std::vector<char> seen(p, 0);
      for (std::int32_t j = 1; j < p; ++j) {
        ASSERT_EQ(data->raderPowers[j], PowMod(g, j - 1, p)) << j;
        ASSERT_EQ(data->raderInversePowers[j], PowMod(g, p - j, p)) << j;
        seen[data->raderPowers[j]] = 1;
      }
      for (std::int32_t k = 1; k < p; ++k) ASSERT_EQ(seen[k], 1) << k;
    }
    ReleaseFftPlan(plan);
  }
}

TEST(RaderBlockLayout, RefusesSizesThatDoNotFit) {
  RaderBlockOffsets at;
  EXPECT_FALSE(RaderBlockLayout(1, &at));
  ASSERT_TRUE(RaderBlockLayout(2147483647, &at));
  EXPECT_GT(at.bytes, 8 * 4 * std::int64_t{2147483647});
}

struct Signal {
  std::vector<double> re, im;
  explicit Signal(std::int32_t n) : re(n), im(n) {
    for (std::int64_t j = 0; j < n; ++j) {
      re[j] = static_cast<double>((j * 7919) % 1009) / 1009.0 - 0.5;
      im[j] = static_cast<double>((j * 104729) % 997) / 997.0 - 0.5;
    }
  }
};

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The sub-transforms that the Rader steps take from the driver before they
// run the first factor's twiddle pass themselves: followed by that pass
// they are the transform, bit for bit.  Lengths of Rader sub-plans (10006 =
// 2 5003, 5002 = 2 41 61, 65536 = 2 32 32 32, 1030 = 2 5 103, 60 = 2 3 10)
// and a first factor other than 2 (1000 = 10 10 10); split arrays and
// interleaved ones.
TEST(RaderSubTransforms, WithTheFirstTwiddlePassTheyAreTheTransform) {
  for (std::int32_t n : {10006, 5002, 65536, 1030, 60, 1000}) {
    for (bool interleaved : {false, true}) {
      SCOPED_TRACE(::testing::Message() << n << " interleaved " << interleaved);
      FftPlan* plan = AcquireFftPlan(n);
      ASSERT_NE(plan, nullptr);
      ASSERT_GE(plan->factorCount, 2);
      const Signal x(n);
      const std::int32_t s = interleaved ? 2 : 1;
      std::vector<double> in(2 * static_cast<std::size_t>(n));
      for (std::int32_t j = 0; j < n; ++j) {
        in[interleaved ? 2 * j : j] = x.re[j];
        in[interleaved ? 2 * j + 1 : n + j] = x.im[j];
      }
      const double* inRe = in.data();
      const double* inIm = interleaved ? in.data() + 1 : in.data() + n;
      std::vector<double> want(in.size()), got(in.size());
      const std::ptrdiff_t im = interleaved ? 1 : n;
      ASSERT_EQ(ExecuteComplexFft(plan, inRe, inIm, want.data(),
                                  want.data() + im, s, s, n),
                0);
      ASSERT_EQ(ExecuteComplexFftSubTransforms(plan, inRe, inIm, got.data(),
                                               got.data() + im, s, s, n),
                0);
      const FftFactorData* first = plan->factorData[0];
      plan->complexTwiddlePass[0](got.data(), got.data() + im,
                                  first->twiddleCos, first->twiddleSin, s,
                                  n / plan->factors[0]);
      EXPECT_TRUE(SameBits(want, got));
      ReleaseFftPlan(plan);
    }
  }
  FftPlan* prime = AcquireFftPlan(53);
  ASSERT_NE(prime, nullptr);
  std::vector<double> re(53), im(53);
  EXPECT_EQ(ExecuteComplexFftSubTransforms(prime, re.data(), im.data(),
                                           re.data(), im.data(), 1, 1, 53),
            -1);
  ReleaseFftPlan(prime);
}

TEST(RaderScratch, OwnBlocksAndTheScratchGiveTheSameBits) {
  // 10007 and 65537: one Rader factor; 2491 = 47 53 and 53 53 = 2809: a
  // Rader twiddle pass; 3 10007: a Rader first pass over three columns.
  for (std::int32_t n : {10007, 65537, 2491, 2809, 3 * 10007}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    const Signal x(n);
    std::vector<double> re(n), im(n), ownRe(n), ownIm(n), real(n), ownReal(n);
    ASSERT_EQ(ExecuteComplexFft(plan, x.re.data(), x.im.data(), re.data(),
                                im.data(), 1, 1, n),
              0);
    ASSERT_EQ(ExecuteRealFft(plan, x.re.data(), real.data(), 1, 1, n), 0);
    fft_test::MarkRaderScratch(plan, 1);
    ASSERT_EQ(ExecuteComplexFft(plan, x.re.data(), x.im.data(), ownRe.data(),
                                ownIm.data(), 1, 1, n),
              0);
    ASSERT_EQ(ExecuteRealFft(plan, x.re.data(), ownReal.data(), 1, 1, n), 0);
#ifdef QEN_TEST_SEAMS
    // With the scratch taken, a pass that cannot have its own block fails.
    std::vector<double> failRe(n), failIm(n);
    testing::FailAllocation(1);
    EXPECT_EQ(ExecuteComplexFft(plan, x.re.data(), x.im.data(), failRe.data(),
                                failIm.data(), 1, 1, n),
              kNoMemory);
    testing::FailAllocation(0);
#endif
    fft_test::MarkRaderScratch(plan, 0);
    EXPECT_TRUE(SameBits(re, ownRe));
    EXPECT_TRUE(SameBits(im, ownIm));
    EXPECT_TRUE(SameBits(real, ownReal));
    ReleaseFftPlan(plan);
  }
}

#ifdef QEN_TEST_SEAMS
// 65537: a Rader factor on a nested plan of codelet radices only.  (The
// lane blocks of small Rader primes over several columns, as at 61 inside
// 10007, need more than the scratch and take blocks of their own.)
TEST(RaderScratch, ATransformAtOneRaderFactorAllocatesNothing) {
  for (std::int32_t n : {65537}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    const Signal x(n);
    std::vector<double> re(n), im(n), real(n);
    testing::ResetAllocationCount();
    ASSERT_EQ(ExecuteComplexFft(plan, x.re.data(), x.im.data(), re.data(),
                                im.data(), 1, 1, n),
              0);
    ASSERT_EQ(ExecuteRealFft(plan, x.re.data(), real.data(), 1, 1, n), 0);
    EXPECT_EQ(testing::AllocationCount(), 0);
    ReleaseFftPlan(plan);
  }
}
#endif

// The split exports on a plan of one large Rader factor keep their copy of
// the input in the factor's scratch beside the transform's work: the bits
// of the transform on an interleaved copy, with the scratch free or taken by
// another transform (the export then takes a block of its own, the only
// allocation at 65537, whose nested plan has codelet radices only).  1031 is
// the smallest such prime above the lane primes.
TEST(RaderScratch, SplitExportsKeepTheirCopyInTheScratch) {
  for (std::int32_t n : {1031, 10007, 65537}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);  // held: the exports find it cached
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(IsSingleLargeRaderPlan(plan));
    const Signal x(n);
    std::vector<double> pairs(2 * static_cast<std::size_t>(n));
    for (std::int64_t j = 0; j < n; ++j) {
      pairs[2 * j] = x.re[j];
      pairs[2 * j + 1] = x.im[j];
    }
    std::vector<double> wantRe(n), wantIm(n), invRe(n), invIm(n);
    ASSERT_EQ(ExecuteComplexFft(plan, pairs.data(), pairs.data() + 1,
                                wantRe.data(), wantIm.data(), 2, 1, n),
              0);
    ASSERT_EQ(ExecuteInverseComplexFft(plan, pairs.data(), pairs.data() + 1,
                                       invRe.data(), invIm.data(), 2, 1, n),
              0);
    for (std::int32_t busy : {0, 1}) {
      SCOPED_TRACE(busy);
      fft_test::MarkRaderScratch(plan, busy);
      Signal y = x;
      Signal z = x;
#ifdef QEN_TEST_SEAMS
      testing::ResetAllocationCount();
#endif
      ASSERT_EQ(ComplexFft(y.re.data(), y.im.data(), n), 0);
#ifdef QEN_TEST_SEAMS
      if (n == 65537) EXPECT_EQ(testing::AllocationCount(), busy);
#endif
      ASSERT_EQ(InverseComplexFft(z.re.data(), z.im.data(), n), 0);
      EXPECT_EQ(plan->factorData[0]->raderScratchBusy, busy);
      EXPECT_TRUE(SameBits(y.re, wantRe));
      EXPECT_TRUE(SameBits(y.im, wantIm));
      EXPECT_TRUE(SameBits(z.re, invRe));
      EXPECT_TRUE(SameBits(z.im, invIm));
    }
    fft_test::MarkRaderScratch(plan, 0);
    ReleaseFftPlan(plan);
  }
}

TEST(RaderScratch, ThreadsAtOnceGetTheBitsOfOneThread) {
  constexpr std::int32_t n = 10007;
  FftPlan* plan = AcquireFftPlan(n);
  ASSERT_NE(plan, nullptr);
  const Signal x(n);
  std::vector<double> wantRe(n), wantIm(n);
  ASSERT_EQ(ExecuteComplexFft(plan, x.re.data(), x.im.data(), wantRe.data(),
                              wantIm.data(), 1, 1, n),
            0);
  constexpr int kThreads = 4;
  std::vector<int> same(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<double> re(n), im(n);
      int ok = 1;
      for (int r = 0; r < 4; ++r) {
        ok &= ExecuteComplexFft(plan, x.re.data(), x.im.data(), re.data(),
                                im.data(), 1, 1, n) == 0 &&
              SameBits(re, wantRe) && SameBits(im, wantIm);
      }
      same[t] = ok;
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(same[t], 1) << t;
  ReleaseFftPlan(plan);
}

}  // namespace
}  // namespace qen
