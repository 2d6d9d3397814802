// The multi-column forms of the prime passes (every instruction set this
// CPU has) against the scalar forms, bit for bit: the codelet passes of the
// prime radices 11 to 43 alone, the Rader and direct prime passes alone, and
// whole transforms over direct primes, Rader primes and mixed lengths with
// every pass of the plan and of its nested Rader plans at one level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/passes.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "fft/prime_lane_dft.h"
#include "fft/prime_lane_passes.h"
#include "fft/real_fft.h"
#include "fft/real_prime_dft.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/held_plan.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::HeldPlan;

const std::int32_t kPrimeRadices[] = {11, 13, 17, 19, 29, 31, 37, 41, 43};

std::vector<FftCpuLevel> VectorLevels() {
  std::vector<FftCpuLevel> levels;
  for (FftCpuLevel level : {FftCpuLevel::Sse2, FftCpuLevel::Avx2}) {
    if (FftCpuLevelAvailable(level)) levels.push_back(level);
  }
  return levels;
}

std::string LevelName(FftCpuLevel level) {
  return level == FftCpuLevel::Avx2   ? "avx2"
         : level == FftCpuLevel::Sse2 ? "sse2"
                                      : "scalar";
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The prime passes run at `level` while it lives.
class PrimeLevel {
 public:
  explicit PrimeLevel(FftCpuLevel level) { testing::SetPrimePassLevel(level); }
  ~PrimeLevel() { testing::ResetPrimePassLevel(); }
  PrimeLevel(const PrimeLevel&) = delete;
  PrimeLevel& operator=(const PrimeLevel&) = delete;
};

// Complex data of n values at a stride, either split (two arrays) or
// interleaved (im one double after re, stride 2).
struct Layout {
  bool interleaved;
  std::int32_t stride;
};

const Layout kLayouts[] = {{false, 1}, {false, 2}, {false, 3}, {true, 2}};

std::string LayoutName(const Layout& l) {
  return (l.interleaved ? "interleaved" : "split stride ") +
         (l.interleaved ? std::string() : std::to_string(l.stride));
}

// A complex array of `count` strided values in one buffer.
struct ComplexArray {
  ComplexArray(UnitRandom& random, const Layout& layout, std::int64_t count)
      : buffer(random.Vector(static_cast<int>(
            layout.interleaved ? 2 * count : 2 * count * layout.stride))),
        offset(layout.interleaved ? 1 : count * layout.stride) {}
  double* re() { return buffer.data(); }
  double* im() { return buffer.data() + offset; }
  std::vector<double> buffer;
  std::int64_t offset;
};

TEST(PrimeLanePassTest, TwiddlePassesMatchScalarBits) {
  UnitRandom random(21);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kPrimeRadices) {
      const ComplexTwiddlePass scalar = ComplexTwiddlePassTable[r];
      const ComplexTwiddlePass fast = SelectComplexTwiddlePass(r, level);
      ASSERT_EQ(fast, SelectPrimeComplexTwiddlePass(r, level));
      ASSERT_NE(fast, nullptr);
      // Column counts below, at and above the lane widths, with tails.
      for (std::int32_t m : {1, 2, 3, 4, 5, 6, 7, 9, 13}) {
        for (const Layout& layout : kLayouts) {
          const std::int32_t s = layout.stride;
          const int twiddles = (m - 1) * (r - 1) + 1;
          const std::vector<double> c = random.Vector(twiddles);
          const std::vector<double> sn = random.Vector(twiddles);
          ComplexArray want(random, layout, r * m);
          ComplexArray got = want;
          scalar(want.re(), want.im(), c.data(), sn.data(), s, m);
          fast(got.re(), got.im(), c.data(), sn.data(), s, m);
          EXPECT_TRUE(SameBits(want.buffer, got.buffer))
              << LevelName(level) << " radix " << r << " m " << m << " "
              << LayoutName(layout);
        }
      }
    }
  }
}

TEST(PrimeLanePassTest, FirstPassesMatchScalarBits) {
  UnitRandom random(22);
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kPrimeRadices) {
      const ComplexFirstPass scalar = ComplexFirstPassTable[r];
      const ComplexFirstPass fast = SelectComplexFirstPass(r, level);
      ASSERT_EQ(fast, SelectPrimeComplexFirstPass(r, level));
      ASSERT_NE(fast, nullptr);
      for (std::int32_t howmany : {1, 2, 3, 4, 5, 7, 8, 11}) {
        for (const Layout& in : kLayouts) {
          for (const Layout& out : {kLayouts[0], kLayouts[3]}) {
            ComplexArray x(random, in, r * howmany);
            // The positions between strided outputs keep their values.
            ComplexArray want(random, out, r * howmany);
            ComplexArray got = want;
            scalar(x.re(), x.im(), want.re(), want.im(), in.stride,
                   out.stride, howmany);
            fast(x.re(), x.im(), got.re(), got.im(), in.stride, out.stride,
                 howmany);
            EXPECT_TRUE(SameBits(want.buffer, got.buffer))
                << LevelName(level) << " radix " << r << " howmany "
                << howmany << " in " << LayoutName(in) << " out "
                << LayoutName(out);
          }
        }
      }
    }
  }
}

TEST(PrimeLanePassTest, ScalarLevelHasNoPrimeLanePasses) {
  for (std::int32_t r = 0; r < kFftPassTableSize; ++r) {
    EXPECT_EQ(SelectPrimeComplexFirstPass(r, FftCpuLevel::Scalar), nullptr);
    EXPECT_EQ(SelectPrimeComplexTwiddlePass(r, FftCpuLevel::Scalar), nullptr);
  }
  EXPECT_EQ(SelectPrimeComplexFirstPass(16, FftCpuLevel::Sse2), nullptr);
  EXPECT_EQ(SelectPrimeComplexTwiddlePass(23, FftCpuLevel::Avx2), nullptr);
}

// Copies of a cached plan and of its nested Rader plans whose codelet
// stages use the passes of one level; they share the cached tables.
class PlanAtLevel {
 public:
  PlanAtLevel(const FftPlan& plan, FftCpuLevel level) {
    top_ = Copy(plan, level);
  }
  const FftPlan* get() const { return top_; }

 private:
  const FftPlan* Copy(const FftPlan& plan, FftCpuLevel level) {
    plans_.push_back(std::make_unique<FftPlan>(plan));
    FftPlan* copy = plans_.back().get();
    AssignPassEntries(copy, level);
    for (std::int32_t i = 0; i < copy->factorCount; ++i) {
      if (copy->kinds[i] != FftFactorKind::RaderPrime) continue;
      data_.push_back(std::make_unique<FftFactorData>(*plan.factorData[i]));
      FftFactorData* data = data_.back().get();
      data->raderPlan = const_cast<FftPlan*>(Copy(*data->raderPlan, level));
      copy->factorData[i] = data;
    }
    return copy;
  }

  std::vector<std::unique_ptr<FftPlan>> plans_;
  std::vector<std::unique_ptr<FftFactorData>> data_;
  const FftPlan* top_ = nullptr;
};

// The forward transform of x with every pass at `level`.
std::vector<double> TransformAtLevel(const FftPlan& plan, FftCpuLevel level,
                                     ComplexArray x, const Layout& layout) {
  const std::int32_t n = plan.length;
  PlanAtLevel copy(plan, level);
  PrimeLevel prime(level);
  UnitRandom fill(5);
  ComplexArray y(fill, layout, n);
  EXPECT_EQ(ExecuteComplexFft(copy.get(), x.re(), x.im(), y.re(), y.im(),
                              layout.stride, layout.stride, n),
            0);
  return y.buffer;
}

TEST(PrimeLanePassTest, TransformsMatchScalarBits) {
  // Prime codelet radices alone and mixed; the direct primes 23 and 47 in
  // first and twiddle passes; Rader primes in first passes with column
  // counts below, at and above the lane widths (61 q, 53 q), in a twiddle
  // pass (53 * 61), nested (10007 -> 5003 -> 61) and over a power of two
  // (65537); the benchmarked mixed lengths; Rader primes whose convolution
  // runs its columns as lanes of one transform (61, 101, 241), in first
  // and twiddle passes; a Rader prime of p-1 = 2 mod 4 in a twiddle pass
  // (107 * 109), whose pointwise products end in a tail of two.
  const std::int32_t lengths[] = {11,      13 * 17,     19 * 29 * 2, 31 * 37,
                                  41 * 43, 11 * 13 * 32, 23,          23 * 29,
                                  47 * 3,  2491,        61,          61 * 2,
                                  61 * 3,  61 * 4,      61 * 5,      53 * 7,
                                  53 * 8,  53 * 9,      53 * 61,     2 * 41 * 61,
                                  47 * 8,  23 * 5,      23 * 53,
                                  10007,   65231,       65537,
                                  61 * 97, 101 * 2,     241 * 3,
                                  107 * 109};
  UnitRandom random(23);
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
      const ComplexArray x(random, layout, n);
      const std::vector<double> want =
          TransformAtLevel(*held.get(), FftCpuLevel::Scalar, x, layout);
      for (FftCpuLevel level : VectorLevels()) {
        EXPECT_TRUE(SameBits(
            want, TransformAtLevel(*held.get(), level, x, layout)))
            << LevelName(level) << " n " << n << " " << LayoutName(layout);
      }
    }
  }
}

// The real forward transform of x (n samples at `stride`) with every pass
// at `level`.
std::vector<double> RealTransformAtLevel(const FftPlan& plan,
                                         FftCpuLevel level,
                                         const std::vector<double>& x,
                                         std::int32_t stride) {
  const std::int32_t n = plan.length;
  PlanAtLevel copy(plan, level);
  PrimeLevel prime(level);
  UnitRandom fill(6);
  std::vector<double> y = fill.Vector(n * stride);
  EXPECT_EQ(ExecuteRealFft(copy.get(), x.data(), y.data(), stride, stride, n),
            0);
  return y;
}

TEST(PrimeLanePassTest, RealTransformsMatchScalarBits) {
  // Rader primes in real first passes with column counts below, at and
  // above the lane widths, nested (10007), over a power of two (65537), in
  // a twiddle pass (53 * 61); the direct primes; mixed lengths.
  const std::int32_t lengths[] = {61,      61 * 2,  61 * 3, 61 * 4, 61 * 5,
                                  61 * 7,  53 * 9,  53 * 61, 2 * 41 * 61,
                                  23 * 29, 23 * 37, 2 * 23 * 53, 47 * 6,
                                  23 * 5,  23 * 9,  47 * 3,
                                  2491,    10007,   65537};
  UnitRandom random(25);
  for (std::int32_t n : lengths) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr) << n;
    for (std::int32_t stride : {1, 2}) {
      const std::vector<double> x = random.Vector(n * stride);
      const std::vector<double> want =
          RealTransformAtLevel(*held.get(), FftCpuLevel::Scalar, x, stride);
      for (FftCpuLevel level : VectorLevels()) {
        EXPECT_TRUE(SameBits(
            want, RealTransformAtLevel(*held.get(), level, x, stride)))
            << LevelName(level) << " n " << n << " stride " << stride;
      }
    }
  }
}

// The real Rader first pass alone; 61, 101 and 241 run the complex
// transforms of their lanes as one transform of vectors.
TEST(PrimeLanePassTest, RaderRealFirstPassMatchesScalarBits) {
  UnitRandom random(26);
  for (std::int32_t p : {53, 61, 101, 241}) {
    HeldPlan held(p);
    ASSERT_NE(held.get(), nullptr);
    const FftFactorData* factor = held.get()->factorData[0];
    for (std::int32_t howmany : {1, 2, 3, 4, 5, 6, 7, 9}) {
      for (std::int32_t is : {1, 2, 3}) {
        for (std::int32_t os : {1, 2}) {
          const std::vector<double> x = random.Vector(p * howmany * is);
          const std::vector<double> initial = random.Vector(p * howmany * os);
          std::vector<double> want = initial;
          {
            PrimeLevel scalar(FftCpuLevel::Scalar);
            ASSERT_EQ(RaderRealFirstPass(p, x.data(), want.data(), factor, is,
                                         os, howmany),
                      0);
          }
          for (FftCpuLevel level : VectorLevels()) {
            PrimeLevel fast(level);
            std::vector<double> got = initial;
            ASSERT_EQ(RaderRealFirstPass(p, x.data(), got.data(), factor, is,
                                         os, howmany),
                      0);
            EXPECT_TRUE(SameBits(want, got))
                << LevelName(level) << " p " << p << " howmany " << howmany
                << " strides " << is << ", " << os;
          }
        }
      }
    }
  }
}

// The Rader and direct first passes alone, over column counts and strides.
// The convolutions of 61, 101, 241, 401 and 601 (sub-plans 2 3 10, 10 10,
// 3 8 10, 4 10 10, 2 3 10 10) run their columns as lanes of one transform;
// those of 53 (4 13), 97 (3 32), 107 (2 53) and of 1031 above the lane limit
// (2 5 103, over fewer column counts) one column at a time.  107 and 1031
// (p-1 = 2 mod 4) end their vector products in a tail.
TEST(PrimeLanePassTest, PrimeFirstPassesMatchScalarBits) {
  UnitRandom random(24);
  for (std::int32_t p :
       {23, 47, 53, 61, 97, 101, 107, 241, 401, 601, 1031}) {
    HeldPlan held(p);
    ASSERT_NE(held.get(), nullptr);
    const FftFactorData* factor = held.get()->factorData[0];
    const bool rader = held.get()->kinds[0] == FftFactorKind::RaderPrime;
    const auto pass = rader ? &RaderComplexFirstPass : &DirectComplexFirstPass;
    for (std::int32_t howmany : {1, 2, 3, 4, 5, 6, 7, 9}) {
      if (p > prime_lane::kLargestLaneRaderPrime && howmany > 2) break;
      for (const Layout& in : kLayouts) {
        for (const Layout& out : {kLayouts[0], kLayouts[1], kLayouts[3]}) {
          ComplexArray x(random, in, p * howmany);
          // The positions between strided outputs keep their values.
          const ComplexArray initial(random, out, p * howmany);
          ComplexArray want = initial;
          {
            PrimeLevel scalar(FftCpuLevel::Scalar);
            ASSERT_EQ(pass(p, x.re(), x.im(), want.re(), want.im(), factor,
                           in.stride, out.stride, howmany),
                      0);
          }
          for (FftCpuLevel level : VectorLevels()) {
            PrimeLevel fast(level);
            ComplexArray got = initial;
            ASSERT_EQ(pass(p, x.re(), x.im(), got.re(), got.im(), factor,
                           in.stride, out.stride, howmany),
                      0);
            EXPECT_TRUE(SameBits(want.buffer, got.buffer))
                << LevelName(level) << " p " << p << " howmany " << howmany
                << " in " << LayoutName(in) << " out " << LayoutName(out);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qen
