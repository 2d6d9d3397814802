// The multi-column passes (every instruction set this CPU has) against the
// scalar passes, bit for bit: the passes alone over column counts, strides
// and both pass kinds, and whole transforms with the scalar passes swapped
// in, over powers of two, the other radices, direct and Rader primes and
// mixed lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/passes.h"
#include "fft/plan.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::HeldPlan;

// The vector levels this CPU can run.
std::vector<FftCpuLevel> VectorLevels() {
  std::vector<FftCpuLevel> levels;
  for (FftCpuLevel level : {FftCpuLevel::Sse2, FftCpuLevel::Avx2}) {
    if (FftCpuLevelAvailable(level)) levels.push_back(level);
  }
  return levels;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::string LevelName(FftCpuLevel level) {
  return level == FftCpuLevel::Avx2 ? "avx2" : "sse2";
}

const std::int32_t kLaneRadices[] = {8, 10, 16, 32};

TEST(LanePassTest, TwiddlePassesMatchScalarBits) {
  UnitRandom random(11);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[r];
      const ComplexTwiddlePass fast = SelectComplexTwiddlePass(r, level);
      ASSERT_NE(scalar, fast);
      // Column counts below, at and above the lane widths, with tails.
      for (std::int32_t m : {1, 2, 3, 4, 5, 6, 7, 9, 13, 32}) {
        for (std::int32_t stride : {1, 2, 3}) {
          const int size = r * m * stride;
          const int twiddles = (m - 1) * (r - 1) + 1;
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> s = random.Vector(twiddles);
          std::vector<double> re = random.Vector(size);
          std::vector<double> im = random.Vector(size);
          std::vector<double> re2 = re, im2 = im;
          scalar(re.data(), im.data(), c.data(), s.data(), stride, m);
          fast(re2.data(), im2.data(), c.data(), s.data(), stride, m);
          EXPECT_TRUE(SameBits(re, re2) && SameBits(im, im2))
              << LevelName(level) << " radix " << r << " m " << m
              << " stride " << stride;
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
      for (std::int32_t howmany : {1, 2, 3, 4, 5, 7, 8, 11}) {
        for (std::int32_t is : {1, 2, 3}) {
          for (std::int32_t os : {1, 2}) {
            const std::vector<double> inRe = random.Vector(r * howmany * is);
            const std::vector<double> inIm = random.Vector(r * howmany * is);
            // The positions between strided outputs keep their values.
            const std::vector<double> outRe0 = random.Vector(r * howmany * os);
            const std::vector<double> outIm0 = random.Vector(r * howmany * os);
            std::vector<double> outRe = outRe0, outIm = outIm0;
            std::vector<double> outRe2 = outRe0, outIm2 = outIm0;
            scalar(inRe.data(), inIm.data(), outRe.data(), outIm.data(), is,
                   os, howmany);
            fast(inRe.data(), inIm.data(), outRe2.data(), outIm2.data(), is,
                 os, howmany);
            EXPECT_TRUE(SameBits(outRe, outRe2) && SameBits(outIm, outIm2))
                << LevelName(level) << " radix " << r << " howmany "
                << howmany << " strides " << is << ", " << os;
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
  }
  return copy;
}

TEST(LanePassTest, TransformsMatchScalarBits) {
  // Powers of two (radix 32, 16, 8 stages and their mixes with 2 and 4),
  // radix 10 alone and mixed (1000, 160), other radices beside them, the direct primes 23 and 47, Rader primes
  // (53, 65537 whose inner plan is a power of two), mixed lengths.
  const std::int32_t lengths[] = {8,    16,   32,    64,   128,  256,
                                  512,  1024, 2048,  4096, 8192, 65536,
                                  24,   48,   96,    160,  1000, 23 * 32,
                                  47 * 16, 53 * 8, 2 * 3 * 5 * 7 * 16,
                                  11 * 13 * 32, 65537};
  UnitRandom random(13);
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    const FftPlan scalar = WithLevel(*held.get(), FftCpuLevel::Scalar);
    for (std::int32_t stride : {1, 2}) {
      const std::vector<double> re = random.Vector(n * stride);
      const std::vector<double> im = random.Vector(n * stride);
      std::vector<double> wantRe(n * stride, 0.0), wantIm(n * stride, 0.0);
      ASSERT_EQ(ExecuteComplexFft(&scalar, re.data(), im.data(), wantRe.data(),
                                  wantIm.data(), stride, stride, n),
                0);
      for (FftCpuLevel level : VectorLevels()) {
        const FftPlan fast = WithLevel(*held.get(), level);
        std::vector<double> gotRe(n * stride, 0.0), gotIm(n * stride, 0.0);
        ASSERT_EQ(ExecuteComplexFft(&fast, re.data(), im.data(), gotRe.data(),
                                    gotIm.data(), stride, stride, n),
                  0);
        EXPECT_TRUE(SameBits(wantRe, gotRe) && SameBits(wantIm, gotIm))
            << LevelName(level) << " n " << n << " stride " << stride;
      }
      // The plan as the cache built it, at the level chosen for this
      // process, gives the same bits.
      std::vector<double> gotRe(n * stride, 0.0), gotIm(n * stride, 0.0);
      ASSERT_EQ(ExecuteComplexFft(held.get(), re.data(), im.data(),
                                  gotRe.data(), gotIm.data(), stride, stride,
                                  n),
                0);
      EXPECT_TRUE(SameBits(wantRe, gotRe) && SameBits(wantIm, gotIm))
          << "cached plan, n " << n << " stride " << stride;
    }
  }
}

}  // namespace
}  // namespace qen
