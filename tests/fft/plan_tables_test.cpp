// The tables a plan holds, compared bit for bit with a plain evaluation of
// the recurrences that define them: the stage twiddles (every row on its
// own, one step after the other) at every CPU level, and the Rader kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"

namespace qen {
namespace {

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof(double)) == 0;
}

struct Table {
  std::vector<double> cos;
  std::vector<double> sin;
};

// Row j = 1 .. p-1 of the stage twiddles of factor p at a stage of length
// L = p m, one row after the other, in the table layout.
Table ReferenceStageTwiddles(std::int64_t L, std::int32_t p, std::int64_t m) {
  const std::int64_t rows = p - 1;
  Table t{std::vector<double>((m - 1) * rows), std::vector<double>((m - 1) * rows)};
  const double d = 6.283185307179586 / static_cast<double>(L);
  for (std::int64_t j = 1; j <= rows; ++j) {
    const double theta = static_cast<double>(j) * d;
    const double s = std::sin(theta / 2.0);
    const double alpha = s * (s + s);
    const double beta = -std::sin(theta);
    double c = 1.0 - alpha;
    double sn = beta;
    for (std::int64_t k = 1; k < m; ++k) {
      if (k > 1) {
        const double pc = c;
        const double ps = sn;
        c = pc - (alpha * pc + beta * ps);
        sn = ps - (alpha * ps - beta * pc);
      }
      t.cos[(k - 1) * rows + (j - 1)] = c;
      t.sin[(k - 1) * rows + (j - 1)] = sn;
    }
  }
  return t;
}

// The first entry whose bits differ, or -1.
std::int64_t FirstDifference(const double* got, const std::vector<double>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (!SameBits(got[i], want[i])) return static_cast<std::int64_t>(i);
  }
  return -1;
}

std::vector<FftCpuLevel> AvailableLevels() {
  std::vector<FftCpuLevel> levels;
  for (FftCpuLevel level :
       {FftCpuLevel::Scalar, FftCpuLevel::Sse2, FftCpuLevel::Avx2}) {
    if (FftCpuLevelAvailable(level)) levels.push_back(level);
  }
  return levels;
}

// Row counts below, at and above the lane widths and the block of lane
// groups, column counts from none to many.
TEST(StageTwiddleTables, EveryLevelGivesTheBitsOfTheRowRecurrence) {
  for (FftCpuLevel level : AvailableLevels()) {
    for (std::int32_t p : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 16, 17, 18, 19, 32,
                           33, 43, 47, 53, 67, 101}) {
      for (std::int64_t m : {1, 2, 3, 4, 7, 32, 61, 250}) {
        const std::int64_t L = p * m;
        const Table want = ReferenceStageTwiddles(L, p, m);
        // Exactly the table's size, so that a store past it shows under
        // AddressSanitizer.
        std::vector<double> c(want.cos.size()), s(want.sin.size());
        FillStageTwiddles(c.data(), s.data(), L, p, m, level);
        ASSERT_EQ(FirstDifference(c.data(), want.cos), -1)
            << "level " << static_cast<int>(level) << " p " << p << " m " << m;
        ASSERT_EQ(FirstDifference(s.data(), want.sin), -1)
            << "level " << static_cast<int>(level) << " p " << p << " m " << m;
      }
    }
  }
}

// The tables of whole plans: long single-row stages (65536 = 2 32^3,
// 10006 = 2 5003), two and three rows (3^9, 4 5^6), wide stages (2491 =
// 47 53, 4489 = 67^2) and mixed lengths.
TEST(StageTwiddleTables, PlansHoldTheBitsOfTheRowRecurrence) {
  for (std::int32_t n : {64, 65536, 10006, 5002, 19683, 62500, 2491, 4489,
                         1000, 4096, 360, 30030, 65231}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    std::int64_t L = n;
    for (std::int32_t i = 0; i + 1 < plan->factorCount; ++i) {
      const std::int32_t p = plan->factors[i];
      const std::int64_t m = L / p;
      const Table want = ReferenceStageTwiddles(L, p, m);
      const FftFactorData* data = plan->factorData[i];
      EXPECT_EQ(FirstDifference(data->twiddleCos, want.cos), -1) << "factor " << i;
      EXPECT_EQ(FirstDifference(data->twiddleSin, want.sin), -1) << "factor " << i;
      L = m;
    }
    ReleaseFftPlan(plan);
  }
}

// The roots of the direct primes, one step after the other from 1.
TEST(UnitRootTables, TheDirectPrimesHoldTheBitsOfTheRecurrence) {
  for (std::int32_t p : {3, 5, 23, 47, 101}) {
    const double d = 6.283185307179586 / static_cast<double>(p);
    const double s = std::sin(d / 2.0);
    const double alpha = s * (s + s);
    const double beta = -std::sin(d);
    std::vector<double> wantCos(p), wantSin(p), c(p), sn(p);
    wantCos[0] = 1.0;
    wantSin[0] = 0.0;
    for (std::int32_t k = 1; k < p; ++k) {
      wantCos[k] = wantCos[k - 1] - (alpha * wantCos[k - 1] + beta * wantSin[k - 1]);
      wantSin[k] = wantSin[k - 1] - (alpha * wantSin[k - 1] - beta * wantCos[k - 1]);
    }
    ComputeUnitRoots(c.data(), p, sn.data());
    EXPECT_EQ(FirstDifference(c.data(), wantCos), -1) << p;
    EXPECT_EQ(FirstDifference(sn.data(), wantSin), -1) << p;
  }
}

// K = FFT(x / (p-1)) on the sub-plan, x[q] = exp(-2 pi i g^q / p) with the
// roots from the two-term recurrence, one after the other.
void ExpectReferenceKernel(std::int32_t p, const FftFactorData* data) {
  const std::int32_t N = p - 1;
  const double d = 6.283185307179586 / static_cast<double>(p);
  const double s = std::sin(d * 0.5);
  const double alpha = s * (s + s);
  const double beta = -std::sin(d);
  std::vector<double> rootRe(N), rootIm(N);
  rootRe[0] = 1.0 - alpha;
  rootIm[0] = beta;
  for (std::int32_t k = 1; k < N; ++k) {
    const double c = rootRe[k - 1];
    const double sn = rootIm[k - 1];
    rootRe[k] = c - (alpha * c + beta * sn);
    rootIm[k] = sn - (alpha * sn - beta * c);
  }
  const double scale = 1.0 / static_cast<double>(N);
  std::vector<double> xRe(N), xIm(N), wantRe(N), wantIm(N);
  for (std::int32_t q = 0; q < N; ++q) {
    const std::int32_t t = data->raderPowers[q + 1];
    xRe[q] = rootRe[t - 1] * scale;
    xIm[q] = rootIm[t - 1] * scale;
  }
  ASSERT_EQ(ExecuteComplexFft(data->raderPlan, xRe.data(), xIm.data(),
                              wantRe.data(), wantIm.data(), 1, 1, N),
            0);
  EXPECT_EQ(FirstDifference(data->raderKernelRe, wantRe), -1) << p;
  EXPECT_EQ(FirstDifference(data->raderKernelIm, wantIm), -1) << p;
}

TEST(RaderKernelTables, KernelsAreTheSpectraOfTheRootRecurrence) {
  // 2809 = 53 53: two factors of one prime; 10007 nests Rader 5003.
  for (std::int32_t n : {53, 59, 2809, 2491, 10007, 10006, 65537}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    for (std::int32_t i = 0; i < plan->factorCount; ++i) {
      if (plan->kinds[i] != FftFactorKind::RaderPrime) continue;
      ExpectReferenceKernel(plan->factors[i], plan->factorData[i]);
    }
    ReleaseFftPlan(plan);
  }
}

// Every table of a plan and of the plans nested in it: long chains of the
// nested builds run side by side (65537 nests 65536 = 2 32^3; 10007 nests
// 10006 = 2 5003, 5002 = 2 41 61 and 60), as do the rows of stages with
// fewer than four (3 6561, 4096 = 4 32 32, 2 3 53).
void ExpectPlanTables(const FftPlan* plan) {
  SCOPED_TRACE(plan->length);
  std::int64_t L = plan->length;
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    const std::int32_t p = plan->factors[i];
    const std::int64_t m = L / p;
    const FftFactorData* data = plan->factorData[i];
    if (i + 1 < plan->factorCount) {
      const Table want = ReferenceStageTwiddles(L, p, m);
      EXPECT_EQ(FirstDifference(data->twiddleCos, want.cos), -1) << "factor " << i;
      EXPECT_EQ(FirstDifference(data->twiddleSin, want.sin), -1) << "factor " << i;
    }
    if (plan->kinds[i] == FftFactorKind::RaderPrime) {
      ExpectReferenceKernel(p, data);
      ExpectPlanTables(data->raderPlan);
    }
    L = m;
  }
}

TEST(NestedPlanTables, EveryPlanOfANestHoldsTheBitsOfItsRecurrences) {
  struct Case {
    std::int32_t n;
    std::int32_t heldBefore;  // a nested plan cached before the build, or 0
  };
  for (const Case& c : {Case{65537, 0}, Case{10007, 0}, Case{2809, 0},
                        Case{19683, 0}, Case{4096, 0}, Case{318, 0},
                        Case{106, 0}, Case{106, 52}, Case{10007, 10006},
                        Case{10007, 5002}}) {
    SCOPED_TRACE(::testing::Message() << c.n << " holding " << c.heldBefore);
    FftPlan* held = c.heldBefore > 0 ? AcquireFftPlan(c.heldBefore) : nullptr;
    FftPlan* plan = AcquireFftPlan(c.n);
    ASSERT_NE(plan, nullptr);
    ExpectPlanTables(plan);
    ReleaseFftPlan(plan);
    ReleaseFftPlan(held);
  }
}

// The tables a plan carves from its one block never share a byte: the
// records, the stage twiddles with their lane-layout copies and the roots
// of the direct primes, over radices, direct primes and a Rader prime.
TEST(PlanTableBlock, TheTablesOfAPlanAreDisjoint) {
  struct Range {
    const char* begin;
    const char* end;
  };
  for (std::int32_t n : {6, 1000, 4096, 65536, 2491, 10007, 2 * 3 * 23 * 47,
                         32 * 32 * 10 * 23}) {
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_NE(plan, nullptr);
    std::vector<Range> ranges;
    auto add = [&ranges](const void* p, std::int64_t bytes) {
      if (p == nullptr) return;
      const char* begin = static_cast<const char*>(p);
      ranges.push_back(Range{begin, begin + bytes});
    };
    std::int64_t L = n;
    for (std::int32_t i = 0; i < plan->factorCount; ++i) {
      const std::int32_t p = plan->factors[i];
      const std::int64_t m = L / p;
      const FftFactorData* data = plan->factorData[i];
      add(data, sizeof(FftFactorData));
      if (i + 1 < plan->factorCount) {
        const std::int64_t lane = data->laneTwiddleCos != nullptr
                                      ? LaneTwiddleCount(p, m)
                                      : 0;
        const std::int64_t realLane = data->realLaneTwiddleCos != nullptr
                                          ? RealLaneTwiddleCount(p, m)
                                          : 0;
        const std::int64_t bytes = ((m - 1) * (p - 1) + lane + realLane) * 8;
        add(data->twiddleCos, bytes);
        add(data->twiddleSin, bytes);
      }
      if (plan->kinds[i] == FftFactorKind::DirectPrime) {
        add(data->rootCos, p * 8);
        add(data->rootSin, p * 8);
      }
      L = m;
    }
    for (std::size_t a = 0; a < ranges.size(); ++a) {
      for (std::size_t b = a + 1; b < ranges.size(); ++b) {
        EXPECT_TRUE(ranges[a].end <= ranges[b].begin ||
                    ranges[b].end <= ranges[a].begin)
            << "tables " << a << " and " << b;
      }
    }
    ReleaseFftPlan(plan);
  }
}

}  // namespace
}  // namespace qen
