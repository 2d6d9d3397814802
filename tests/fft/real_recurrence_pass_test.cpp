// The real twiddle passes that compute their stage twiddles from the
// stage's recurrences against the scalar table passes, bit for bit: on the
// stage table a plan fills, over column counts whose rows do and do not
// crowd into cache sets (chunks of pairs copied out, with and without
// blocks and a tail after them) and strides 1 and greater.  Whole
// transforms that reach such a stage: real_lane_pass_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fft/passes.h"
#include "fft/plan.h"
#include "tests/fft/codelet_reference.h"
#include "tests/fft/lane_levels.h"

namespace qen {
namespace {

using codelet_test::UnitRandom;
using fft_test::LevelName;
using fft_test::SameBits;
using fft_test::VectorLevels;

const std::int32_t kLaneRadices[] = {2, 3, 4, 5, 8, 10, 16, 32};

TEST(RealRecurrencePassTest, MatchesScalarTablePassBits) {
  UnitRandom random(31);
  int covered = 0;
  for (FftCpuLevel level : VectorLevels()) {
    for (std::int32_t r : kLaneRadices) {
      const RealTwiddlePass pass = SelectRealRecurrenceTwiddlePass(r, level);
      if (pass == nullptr) continue;
      ++covered;
      const RealTwiddlePass scalar = RealTwiddlePassTable[r];
      // Small and odd m (the table pass); rows 256 doubles apart and more
      // at multiples of 128 (the computed twiddles), with no pairs, some
      // blocks or blocks and a tail after the chunks of pairs; one stage
      // of many columns.
      for (std::int32_t m : {1, 2, 3, 5, 8, 32, 33, 100, 255, 256, 257, 384,
                             512, 640, 1024, 8320}) {
        for (std::int32_t stride : {1, 2, 3}) {
          if (m > 1024 && stride > 1) continue;
          const std::int64_t length = static_cast<std::int64_t>(r) * m;
          const int twiddles = m > 1 ? (m - 1) * (r - 1) : 1;
          std::vector<double> c(twiddles), s(twiddles);
          FillStageTwiddles(c.data(), s.data(), length, r, m,
                            FftCpuLevel::Scalar);
          for (bool zeros : {false, true}) {
            std::vector<double> want =
                random.Vector(static_cast<int>(length * stride));
            if (zeros) {
              for (double& x : want) x = x < 0.0 ? -0.0 : 0.0;
            }
            std::vector<double> got = want;
            scalar(want.data(), c.data(), s.data(), stride, m);
            pass(got.data(), c.data(), s.data(), stride, m);
            EXPECT_TRUE(SameBits(want, got))
                << LevelName(level) << " radix " << r << " m " << m
                << " stride " << stride << (zeros ? " zeros" : "");
          }
        }
      }
    }
  }
  if (FftCpuLevelAvailable(FftCpuLevel::Avx2)) {
    EXPECT_GE(covered, 1);
  }
}

}  // namespace
}  // namespace qen
