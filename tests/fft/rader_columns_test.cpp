// The column forms of the Rader passes against the scalar passes, bit for
// bit, at every vector level this CPU has: long Rader primes whose first
// passes take their columns two at a time (one gather for both), the last
// column alone run in both lanes of a block of two (first and twiddle
// passes), and the transforms whose convolutions end with a fused radix-2
// step (the lane transforms of 61 and 601, whose sub-plans 2 3 10 and
// 2 3 10 10 start with 2).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "tests/fft/complex_pass_arrays.h"
#include "tests/fft/held_plan.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::ComplexArrays;
using fft_test::HeldPlan;
using fft_test::kLayouts;
using fft_test::LevelName;
using fft_test::VectorLevels;

// The prime passes run at `level` while it lives.
class PassLevel {
 public:
  explicit PassLevel(FftCpuLevel level) { testing::SetPrimePassLevel(level); }
  ~PassLevel() { testing::ResetPrimePassLevel(); }
  PassLevel(const PassLevel&) = delete;
  PassLevel& operator=(const PassLevel&) = delete;
};

// 1123 (sub-plan 2 3 11 17) and 1283 (2 641) take their columns two at a
// time, 1031 (10 103) one at a time; 61 and 241 run by lanes, an odd
// column count leaving one column alone.
TEST(RaderColumnsTest, FirstPassesMatchScalarBits) {
  UnitRandom random(61);
  for (std::int32_t p : {61, 241, 1031, 1123, 1283}) {
    HeldPlan held(p);
    ASSERT_NE(held.get(), nullptr);
    ASSERT_EQ(held.get()->kinds[0], FftFactorKind::RaderPrime);
    const FftFactorData* factor = held.get()->factorData[0];
    for (std::int32_t howmany : {1, 2, 3, 4, 5}) {
      for (const auto& in : kLayouts) {
        for (const auto& out : {kLayouts[0], kLayouts[3]}) {
          ComplexArrays x(in.interleaved, in.stride, p * howmany, &random);
          // The positions between strided outputs keep their values.
          const ComplexArrays initial(out.interleaved, out.stride,
                                      p * howmany, &random);
          ComplexArrays want = initial;
          {
            PassLevel scalar(FftCpuLevel::Scalar);
            ASSERT_EQ(RaderComplexFirstPass(p, x.Re(), x.Im(), want.Re(),
                                            want.Im(), factor, in.stride,
                                            out.stride, howmany),
                      0);
          }
          for (FftCpuLevel level : VectorLevels()) {
            PassLevel fast(level);
            ComplexArrays got = initial;
            ASSERT_EQ(RaderComplexFirstPass(p, x.Re(), x.Im(), got.Re(),
                                            got.Im(), factor, in.stride,
                                            out.stride, howmany),
                      0);
            EXPECT_TRUE(got == want)
                << LevelName(level) << " p " << p << " howmany " << howmany
                << " in " << in.interleaved << "/" << in.stride << " out "
                << out.interleaved << "/" << out.stride;
          }
        }
      }
    }
  }
}

// The twiddle pass of 61 and 101 over the columns of the plans 61 * 67 and
// 101 * 103, cut to m columns: m - 1 columns after column 0 in blocks of
// four, two and one.
TEST(RaderColumnsTest, TwiddlePassesMatchScalarBits) {
  UnitRandom random(62);
  for (const std::int32_t n : {61 * 67, 101 * 103}) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr);
    ASSERT_EQ(held.get()->kinds[0], FftFactorKind::RaderPrime);
    const std::int32_t p = held.get()->factors[0];
    const FftFactorData* factor = held.get()->factorData[0];
    for (std::int32_t m : {2, 3, 4, 5, 6, 8}) {
      for (const auto& layout : {kLayouts[0], kLayouts[2], kLayouts[3]}) {
        const ComplexArrays initial(layout.interleaved, layout.stride, p * m,
                                    &random);
        ComplexArrays want = initial;
        {
          PassLevel scalar(FftCpuLevel::Scalar);
          ASSERT_EQ(RaderComplexTwiddlePass(p, want.Re(), want.Im(), factor,
                                            layout.stride, m),
                    0);
        }
        for (FftCpuLevel level : VectorLevels()) {
          PassLevel fast(level);
          ComplexArrays got = initial;
          ASSERT_EQ(RaderComplexTwiddlePass(p, got.Re(), got.Im(), factor,
                                            layout.stride, m),
                    0);
          EXPECT_TRUE(got == want)
              << LevelName(level) << " p " << p << " m " << m << " "
              << layout.interleaved << "/" << layout.stride;
        }
      }
    }
  }
}

// Whole transforms through those paths: 10007 (two columns of 5003 at a
// time, the convolutions of 61 by lanes with a column alone), 2 * 1123,
// 3 * 1283 and 601 * 5 (lanes with a fused radix-2 step, a column alone).
TEST(RaderColumnsTest, TransformsMatchScalarBits) {
  UnitRandom random(63);
  for (const std::int32_t n : {10007, 2 * 1123, 3 * 1283, 601 * 5}) {
    HeldPlan held(n);
    ASSERT_NE(held.get(), nullptr);
    for (const auto& layout : {kLayouts[0], kLayouts[3]}) {
      ComplexArrays x(layout.interleaved, layout.stride, n, &random);
      const ComplexArrays initial(layout.interleaved, layout.stride, n,
                                  &random);
      ComplexArrays want = initial;
      {
        PassLevel scalar(FftCpuLevel::Scalar);
        ASSERT_EQ(ExecuteComplexFft(held.get(), x.Re(), x.Im(), want.Re(),
                                    want.Im(), layout.stride, layout.stride,
                                    n),
                  0);
      }
      for (FftCpuLevel level : VectorLevels()) {
        PassLevel fast(level);
        ComplexArrays got = initial;
        ASSERT_EQ(ExecuteComplexFft(held.get(), x.Re(), x.Im(), got.Re(),
                                    got.Im(), layout.stride, layout.stride, n),
                  0);
        EXPECT_TRUE(got == want) << LevelName(level) << " n " << n << " "
                                 << layout.interleaved;
      }
    }
  }
}

}  // namespace
}  // namespace qen
