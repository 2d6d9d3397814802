/*
 * Checks four in-place transforms of real arrays: QenFunc75 and QenFunc76 as a Hilbert transform
 * and its inverse, QenFunc78 and QenFunc103 as a Hartley transform and its inverse. Expected
 * values come from stored fixtures, closed forms and a long-double DFT. Each call overwrites its
 * input, so the tests copy whatever they need again beforehand. The last two tests run all four
 * functions through one pointer type to check bad counts and failed allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "fftx_test_util.h"
#include "frame/status.h"
#include "quenmath.h"

namespace {

using namespace fftx_test;

// Relative to the largest expected magnitude, but absolute when that is below 1, because
// ExpectAllNear starts its scale at 1.
constexpr double kTol = 1e-13;
using InPlace = StatusCode (*)(double*, int32_t);

TEST(Hilbert, MatchesSciPyAnalyticSignal) {
  for (const char* name : {"x7", "x8"}) {
    Values x = Oracle(name);
    ASSERT_EQ(QenFunc75(x.data(), static_cast<int32_t>(x.size())), 0);
    ExpectAllNear(x, Oracle(std::string("hilbert_") + name), kTol, name);
  }
}

TEST(Hilbert, CosineBecomesSine) {
  for (int n : {8, 9, 15, 16, 53}) {
    // Stays strictly below n / 2, where the sine would be zero at every sample; n = 16 gives f =
    // 1, 4, 7.
    for (int f = 1; 2 * f < n; f += 3) {
      Values x(n);
      Values sine(n);
      for (int j = 0; j < n; ++j) {
        const double a = 2.0 * std::numbers::pi * f * j / n;
        x[j] = std::cos(a) + 0.25;  // the mean is removed
        sine[j] = std::sin(a);
      }
      if (n % 2 == 0) {
        // Only even lengths have this alternating bin. The expected sine is left alone, so the
        // transform must drop the term.
        for (int j = 0; j < n; ++j) x[j] += (j % 2 ? -0.5 : 0.5);  // Nyquist
      }
      Values inverse = x;
      const std::string what = "n " + std::to_string(n) + " f " + std::to_string(f);
      ASSERT_EQ(QenFunc75(x.data(), n), 0);
      ExpectAllNear(x, sine, kTol, what);
      ASSERT_EQ(QenFunc76(inverse.data(), n), 0);
      // The inverse turns a cosine into minus a sine, so the same reference serves with its sign
      // flipped.
      for (double& v : sine) v = -v;
      ExpectAllNear(inverse, sine, kTol, "inverse " + what);
    }
  }
}

TEST(Hilbert, ConstantAndShortInputs) {
  Values c(9, 4.0);
  ASSERT_EQ(QenFunc75(c.data(), 9), 0);
  for (double v : c) EXPECT_NEAR(v, 0.0, 1e-14);
  double one = 3.0;
  ASSERT_EQ(QenFunc75(&one, 1), 0);
  EXPECT_EQ(one, 0.0);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of the zero needs its own check.
  EXPECT_FALSE(std::signbit(one));
  one = 3.0;
  ASSERT_EQ(QenFunc76(&one, 1), 0);
  EXPECT_EQ(one, 0.0);
  EXPECT_TRUE(std::signbit(one));
  // Mean 3 plus an alternating part of -2, +2; both are removed, which leaves zeros.
  double two[] = {1.0, 5.0};
  ASSERT_EQ(QenFunc75(two, 2), 0);
  EXPECT_NEAR(two[0], 0.0, 1e-15);
  EXPECT_NEAR(two[1], 0.0, 1e-15);
}

// H[k] = Re X[k] - Im X[k] against a long-double DFT, for every length up
// to 24 and a Rader prime.
TEST(Hartley, IsRealMinusImaginaryPartOfTheSpectrum) {
  std::vector<int> lengths;
  for (int n = 1; n <= 24; ++n) lengths.push_back(n);
  lengths.push_back(53);
  lengths.push_back(106);
  for (int n : lengths) {
    Values x = Samples(n, n);
    const auto X = NaiveDft(x);
    Values expected(n);
    for (int k = 0; k < n; ++k) expected[k] = X[k].re - X[k].im;
    ASSERT_EQ(QenFunc78(x.data(), n), 0);
    ExpectAllNear(x, expected, kTol, "n " + std::to_string(n));
  }
}

TEST(Hartley, InverseAndSelfInverse) {
  for (int n : {1, 2, 7, 12, 23}) {
    const Values x = Samples(n, 2 * n);
    Values y = x;
    ASSERT_EQ(QenFunc78(y.data(), n), 0);
    ASSERT_EQ(QenFunc103(y.data(), n), 0);
    ExpectAllNear(y, x, 1e-14, "inverse n " + std::to_string(n));
    // Without the 1/n scaling, two forward passes give n times the input.
    Values twice = x;
    ASSERT_EQ(QenFunc78(twice.data(), n), 0);
    ASSERT_EQ(QenFunc78(twice.data(), n), 0);
    Values scaled = x;
    for (double& v : scaled) v *= n;
    ExpectAllNear(twice, scaled, 1e-13, "twice n " + std::to_string(n));
  }
  // The sum 3 + 5 and the difference 3 - 5, both exact in double.
  double two[] = {3.0, 5.0};
  ASSERT_EQ(QenFunc78(two, 2), 0);
  EXPECT_EQ(two[0], 8.0);
  EXPECT_EQ(two[1], -2.0);
  double one = -2.5;
  ASSERT_EQ(QenFunc78(&one, 1), 0);
  EXPECT_EQ(one, -2.5);
  ASSERT_EQ(QenFunc103(&one, 1), 0);
  EXPECT_EQ(one, -2.5);
}

TEST(HilbertHartley, NonPositiveCountsLeaveTheArrayAlone) {
  for (InPlace t : {QenFunc75, QenFunc76, QenFunc78, QenFunc103}) {
    double x[2] = {1.0, 2.0};
    EXPECT_EQ(t(x, 0), -20003);
    EXPECT_EQ(t(x, -1), -20003);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[1], 2.0);
  }
}

// A failed allocation reports -20001 with nothing left allocated.  A failed
// scratch, plan or forward FFT leaves x as it was; only the Hilbert
// transform's inverse FFT (whose Rader passes take scratch) writes x before
// it can fail, so the check is skipped for it at the prime length.
TEST(HilbertHartley, EveryAllocationFailureIsReportedAndCleanedUp) {
  const InPlace transforms[] = {QenFunc75, QenFunc76, QenFunc78, QenFunc103};
  for (int which = 0; which < 4; ++which) {
    const InPlace t = transforms[which];
    for (int n : {12, 53}) {
      // Relies on the array order above: indices 0 and 1 are the Hilbert pair.
      const bool mayWriteBeforeFailing = which < 2 && n == 53;
      const Values original = Samples(n, 9);
      Values x = original;
      bool unchangedOnFailure = true;
      const StatusCode status = SweepAllocationFailures(
          [&] {
            // The sweep calls this repeatedly, so each run must start from fresh input.
            x = original;
            const StatusCode s = t(x.data(), n);
            // Looks only at failed runs, since the final successful one is meant to change x.
            if (s == qen::kNoMemory && x != original) unchangedOnFailure = false;
            return s;
          },
          "n " + std::to_string(n));
      EXPECT_EQ(status, 0);
      if (!mayWriteBeforeFailing) {
        EXPECT_TRUE(unchangedOnFailure) << "n " << n;
      }
    }
  }
}

}  // namespace
