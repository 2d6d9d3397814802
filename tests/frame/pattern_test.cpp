// Pattern exports: argument checks in their order (NaN passes them), nothing
// written on an error, shapes against SciPy/NumPy (chirp, sinc, gausspulse,
// diric) and mpmath (monopulse), and the exact values at the landmarks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "frame/signal_generation.h"
#include "quenmath.h"
#include "tests/frame/signal_fixtures.h"

namespace {

using qen::testing::SignalFixtures;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A finite value with an exact binary form, so the checks below can compare it with ASSERT_EQ. A
// NaN marker would differ from itself and make each untouched slot look written.
constexpr double kSentinel = -12345.25;
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr double kPi = 3.14159265358979323846;

struct CheckCase {
  const char* what;
  std::function<int(double*)> call;  // writes into a buffer of 16 values
  int expected;
};

TEST(Patterns, ChecksInOrderAndNothingWrittenOnError) {
  // Rows with several bad arguments fix which check wins. For QenFunc350 the rows leave n, width,
  // dt and skew in turn as the first bad argument, giving -20003, -20140, -20016 and -20053.
  // QenFunc347 tests fc ahead of n: with both 0 it returns -20140, and once fc is 1 the same n
  // gives -20003. Swapping two checks in an export changes the code a caller sees and breaks one
  // of these rows.
  const CheckCase cases[] = {
      {"chirp n 0", [](double* y) { return QenFunc28(0, 1, 0.1, 0.2, y); }, -20003},
      {"impulse n 0", [](double* y) { return QenFunc93(0, 1, 0, y); }, -20003},
      {"impulse n 0 before delay", [](double* y) { return QenFunc93(0, 1, 5, y); }, -20003},
      {"impulse delay n", [](double* y) { return QenFunc93(4, 1, 4, y); }, -20017},
      {"impulse delay -1", [](double* y) { return QenFunc93(4, 1, -1, y); }, -20017},
      {"pulse n 0", [](double* y) { return QenFunc141(0, 1, -1, 1, y); }, -20003},
      {"pulse delay -1", [](double* y) { return QenFunc141(10, 1, -1, 1, y); }, -20014},
      {"pulse width -1", [](double* y) { return QenFunc141(10, 1, 0, -1, y); }, -20014},
      {"pulse past end", [](double* y) { return QenFunc141(10, 1, 8, 3, y); }, -20014},
      {"pulse delay past n", [](double* y) { return QenFunc141(10, 1, 11, 0, y); }, -20014},
      {"pulse width past n", [](double* y) { return QenFunc141(10, 1, 0, 11, y); }, -20014},
      // delay + width does not fit in 32 bits; it must not wrap and pass.
      {"pulse sum overflows",
       [](double* y) { return QenFunc141(kMaxInt, 1, kMaxInt, 1, y); }, -20014},
      {"pulse sum overflows (2)",
       [](double* y) { return QenFunc141(kMaxInt, 1, kMaxInt - 5, kMaxInt - 5, y); },
       -20014},
      {"ramp n 0", [](double* y) { return QenFunc145(0, 1, 1, y); }, -20006},
      {"ramp n 1 differs", [](double* y) { return QenFunc145(1, 1, 2, y); }, -20006},
      {"ramp n 1 NaN", [](double* y) { return QenFunc145(1, kNaN, kNaN, y); }, -20006},
      {"sinc n 0", [](double* y) { return QenFunc157(0, 1, 0, 0, y); }, -20003},
      {"sinc dt 0", [](double* y) { return QenFunc157(4, 1, 0, 0, y); }, -20016},
      {"sinc dt -1", [](double* y) { return QenFunc157(4, 1, 0, -1, y); }, -20016},
      {"sine n 0", [](double* y) { return QenFunc158(0, 1, 0, 0, y); }, -20003},
      {"sine cycles n + 0.5", [](double* y) { return QenFunc158(4, 1, 0, 4.5, y); }, -20012},
      {"sine cycles 0", [](double* y) { return QenFunc158(4, 1, 0, 0, y); }, -20012},
      {"sine cycles -1", [](double* y) { return QenFunc158(4, 1, 0, -1, y); }, -20012},
      {"triangle n 1", [](double* y) { return QenFunc178(1, 1, y); }, -20006},
      {"triangle n 0", [](double* y) { return QenFunc178(0, 1, y); }, -20006},
      {"monopulse fc 0 before n", [](double* y) { return QenFunc347(0, 1, 0, 0, 0, y); }, -20140},
      {"monopulse fc -1", [](double* y) { return QenFunc347(4, 1, 0, 1, -1, y); }, -20140},
      {"monopulse n 0", [](double* y) { return QenFunc347(0, 1, 0, 0, 1, y); }, -20003},
      {"monopulse dt 0", [](double* y) { return QenFunc347(4, 1, 0, 0, 1, y); }, -20016},
      {"gauss fc 0", [](double* y) { return QenFunc348(0, 1, 0, 0, 0, 0, 0, y); }, -20140},
      {"gauss bandwidth 0", [](double* y) { return QenFunc348(0, 1, 0, 0, 1, 0, 0, y); }, -20140},
      {"gauss attenuation 0", [](double* y) { return QenFunc348(0, 1, 0, 0, 1, 1, 0, y); }, -20140},
      {"gauss n 0", [](double* y) { return QenFunc348(0, 1, 0, 0, 1, 1, 1, y); }, -20003},
      {"gauss dt 0", [](double* y) { return QenFunc348(4, 1, 0, 0, 1, 1, 1, y); }, -20016},
      {"diric order 0 before n", [](double* y) { return QenFunc349(0, 1, 0, 0, 0, y); }, -20140},
      {"diric n 0", [](double* y) { return QenFunc349(0, 1, 0, 0, 1, y); }, -20003},
      {"diric dt 0", [](double* y) { return QenFunc349(4, 1, 0, 0, 1, y); }, -20016},
      {"triangle pulse n 0 first", [](double* y) { return QenFunc350(0, 1, 0, 0, 0, 2, y); }, -20003},
      {"triangle pulse width 0", [](double* y) { return QenFunc350(4, 1, 0, 0, 0, 2, y); }, -20140},
      {"triangle pulse dt 0", [](double* y) { return QenFunc350(4, 1, 0, 0, 1, 2, y); }, -20016},
      {"triangle pulse skew 1.5", [](double* y) { return QenFunc350(4, 1, 0, 1, 1, 1.5, y); }, -20053},
      {"triangle pulse skew -0.1", [](double* y) { return QenFunc350(4, 1, 0, 1, 1, -0.1, y); }, -20053},
      // Ordered comparisons: a NaN passes every check.
      {"sinc dt NaN", [](double* y) { return QenFunc157(4, 1, 0, kNaN, y); }, 0},
      {"sine cycles NaN", [](double* y) { return QenFunc158(4, 1, 0, kNaN, y); }, 0},
      {"monopulse NaN", [](double* y) { return QenFunc347(4, 1, 0, kNaN, kNaN, y); }, 0},
      {"gauss NaN", [](double* y) { return QenFunc348(4, 1, 0, kNaN, kNaN, kNaN, kNaN, y); }, 0},
      {"diric dt NaN", [](double* y) { return QenFunc349(4, 1, 0, kNaN, 3, y); }, 0},
      {"triangle pulse NaN", [](double* y) { return QenFunc350(4, 1, 0, kNaN, kNaN, kNaN, y); }, 0},
  };
  for (const CheckCase& c : cases) {
    // The buffer is rebuilt for each case so that a write by one call can't show up in the next.
    // Accepted cases use n 4, well inside 16 values; the kMaxInt cases rely on being rejected
    // before a single sample is written.
    std::vector<double> y(16, kSentinel);
    EXPECT_EQ(c.call(y.data()), c.expected) << c.what;
    if (c.expected != 0) {
      for (double v : y) ASSERT_EQ(v, kSentinel) << c.what;
    }
  }
}

TEST(Patterns, ChirpMatchesScipy) {
  for (const auto& record : SignalFixtures("chirp")) {
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    std::vector<double> y(n);
    ASSERT_EQ(QenFunc28(n, p[1], p[2], p[3], y.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], record.values[i], 1e-12) << i;
  }
  // Equal frequencies give a sine from phase 0; one sample is 0.
  std::vector<double> y(40);
  ASSERT_EQ(QenFunc28(40, 2.0, 0.07, 0.07, y.data()), 0);
  for (int i = 0; i < 40; ++i) EXPECT_NEAR(y[i], 2.0 * std::sin(2 * kPi * 0.07 * i), 1e-13);
  double one = kSentinel;
  ASSERT_EQ(QenFunc28(1, 2.0, 0.1, 0.4, &one), 0);
  EXPECT_EQ(one, 0.0);
}

TEST(Patterns, ImpulseAndPulse) {
  std::vector<double> y(10, kSentinel);
  ASSERT_EQ(QenFunc93(10, 2.5, 9, y.data()), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(y[i], i == 9 ? 2.5 : 0.0);

  struct Case {
    int delay, width;
  };
  // The shapes sit on the edges of the rule that delay + width may reach n but not pass it: 8 + 2
  // ends on the last sample, 0 + 10 fills the array, and a width of 0 gives all zeros even at
  // delay 10. Delay 11 with width 0 is refused in the check table.
  for (const Case c : {Case{8, 2}, Case{0, 10}, Case{3, 0}, Case{10, 0}, Case{4, 3}}) {
    std::fill(y.begin(), y.end(), kSentinel);
    ASSERT_EQ(QenFunc141(10, -1.5, c.delay, c.width, y.data()), 0);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(y[i], (i >= c.delay && i < c.delay + c.width) ? -1.5 : 0.0)
          << c.delay << " " << c.width << " i " << i;
    }
  }
}

TEST(Patterns, RampEndsExactly) {
  double two[2];
  // Both ends are compared without a tolerance. Building the last sample from the start plus
  // accumulated steps could miss 0.7 by a rounding error, so the end value has to come out as
  // passed.
  ASSERT_EQ(QenFunc145(2, 0.1, 0.7, two), 0);
  EXPECT_EQ(two[0], 0.1);
  EXPECT_EQ(two[1], 0.7);
  double one = kSentinel;
  // A single sample can't hold two different ends, so n 1 works only when they compare equal. The
  // check table has 1 to 2 and NaN to NaN, both refused, the latter because NaN isn't equal to
  // itself.
  ASSERT_EQ(QenFunc145(1, 3.0, 3.0, &one), 0);
  EXPECT_EQ(one, 3.0);
  std::vector<double> y(11);
  ASSERT_EQ(QenFunc145(11, 0.3, -0.7, y.data()), 0);
  EXPECT_EQ(y.front(), 0.3);
  EXPECT_EQ(y.back(), -0.7);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(y[i], 0.3 - 0.1 * i, 1e-15);
}

TEST(Patterns, SincMatchesNumpy) {
  for (const auto& record : SignalFixtures("sinc")) {
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    std::vector<double> y(n);
    ASSERT_EQ(QenFunc157(n, p[1], p[2], p[3], y.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], record.values[i], 1e-13) << i;
  }
  // i*dt = delay at i = 20.
  std::vector<double> y(41);
  // Here 20 * 0.05 - 1.0 is exactly 0, where sin(x)/x would be 0/0. The export has to return the
  // limit, the bare amplitude 2.0, and the exact comparison rejects a NaN.
  ASSERT_EQ(QenFunc157(41, 2.0, 1.0, 0.05, y.data()), 0);
  EXPECT_EQ(y[20], 2.0);
}

TEST(Patterns, SinePatternHasWholeCycles) {
  struct Case {
    int n;
    double amplitude, phase, cycles;
  };
  // Ten cycles over ten samples is the upper limit, as 4.5 over 4 is refused in the check table;
  // each sample then falls on the same phase, -2 sin(-45 degrees), about 1.414. The half cycle
  // over 7 samples shows that cycles needn't be a whole number, despite the test's name.
  for (const Case c : {Case{64, 1.5, 30.0, 3.0}, Case{10, -2.0, -45.0, 10.0},
                       Case{7, 1.0, 0.0, 0.5}}) {
    std::vector<double> y(c.n);
    ASSERT_EQ(QenFunc158(c.n, c.amplitude, c.phase, c.cycles, y.data()), 0);
    for (int i = 0; i < c.n; ++i) {
      const double degrees = c.phase + 360.0 * c.cycles * i / c.n;
      EXPECT_NEAR(y[i], c.amplitude * std::sin(degrees * kPi / 180.0), 1e-12)
          << c.n << " " << i;
    }
  }
  // The routine the harmonic analysis calls takes the phase by value and
  // gives the sine wave's samples for frequency cycles/n.
  std::vector<double> pattern(50), wave(50);
  ASSERT_EQ(qen::SinePattern(50, 2.0, 12.0, 7.0, pattern.data()), qen::kSuccess);
  double phase = 12.0;
  ASSERT_EQ(qen::SineWave(50, 2.0, 7.0 / 50.0, &phase, wave.data()), qen::kSuccess);
  // Vector equality has no tolerance, so the two routines must agree on each double. Passing
  // frequency 7/50 where the other takes 7 cycles in 50 samples must not shift even the last bit.
  EXPECT_EQ(pattern, wave);
}

TEST(Patterns, Triangle) {
  struct Case {
    int n;
    std::vector<double> expected;
  };
  // The peak sits at index n / 2 in integer division, and the step is the amplitude over that
  // index. For n 5 that is index 2 and step 1, returning to 0 at the end; n 4 has the same step
  // but stops at 1, one sample short of closing the period.
  const Case cases[] = {
      {4, {0, 1, 2, 1}}, {5, {0, 1, 2, 1, 0}}, {2, {0, 2}}, {3, {0, 2, 0}},
      {8, {0, 0.5, 1, 1.5, 2, 1.5, 1, 0.5}},
  };
  for (const Case& c : cases) {
    std::vector<double> y(c.n, kSentinel);
    ASSERT_EQ(QenFunc178(c.n, 2.0, y.data()), 0);
    EXPECT_EQ(y, c.expected) << c.n;
  }
}

TEST(Patterns, GaussianPulsesMatchReferences) {
  for (const auto& record : SignalFixtures("gauss_sine")) {
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    std::vector<double> y(n);
    ASSERT_EQ(QenFunc348(n, p[1], p[2], p[3], p[4], p[5], p[6], y.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], record.values[i], 1e-12) << i;
  }
  for (const auto& record : SignalFixtures("monopulse")) {
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    std::vector<double> y(n);
    ASSERT_EQ(QenFunc347(n, p[1], p[2], p[3], p[4], y.data()), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], record.values[i], 1e-12) << i;
  }
  // The monopulse's extremes are +-amplitude at t = +-1/(2 pi fc).
  const double fc = 3.0;
  const double tPeak = 1.0 / (2.0 * kPi * fc);
  double y[2];
  // With t = i*dt - delay, the samples fall at tPeak and 3 tPeak. The first is the positive
  // extreme 1.5. At the second, 2 pi fc t is 3, so 1.5 * sqrt(e) * 3 * exp(-4.5) gives about
  // 0.0824.
  ASSERT_EQ(QenFunc347(2, 1.5, -tPeak, 2.0 * tPeak, fc, y), 0);
  EXPECT_NEAR(y[0], 1.5, 1e-12);
  EXPECT_NEAR(y[1], 1.5 * std::sqrt(std::exp(1.0)) * 3.0 * std::exp(-4.5), 1e-12);
  ASSERT_EQ(QenFunc347(1, 1.5, tPeak, 1.0, fc, y), 0);
  EXPECT_NEAR(y[0], -1.5, 1e-12);
}

TEST(Patterns, PeriodicSincMatchesScipyDiric) {
  // The fixture puts samples on the kernel's singular points t = 2 k pi,
  // where an even order gives amplitude * (-1)^k.
  for (const auto& record : SignalFixtures("diric")) {
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    std::vector<double> y(n);
    ASSERT_EQ(QenFunc349(n, p[1], p[2], p[3], static_cast<int>(p[4]), y.data()), 0);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i], record.values[i], 1e-12) << "order " << p[4] << " i " << i;
    }
  }
}

TEST(Patterns, PeriodicSincLimits) {
  // At i*dt = delay the kernel is exactly the amplitude, whatever the order.
  for (int order = 1; order <= 8; ++order) {
    std::vector<double> y(21);
    ASSERT_EQ(QenFunc349(21, -1.25, 1.0, 0.1, order, y.data()), 0);
    EXPECT_EQ(y[10], -1.25) << order;
  }
  // t = 2 pi (k = 1) and t = -2 pi (k = -1): the sign alternates for even
  // orders only.
  const double twoPi = 6.283185307179586;
  for (int order = 1; order <= 6; ++order) {
    double y[3];
    // Delay and dt are both 2 pi, so the three samples land at -2 pi, 0 and 2 pi. Order 2 gives
    // -2, 2, -2, and order 3 gives 2 at all three.
    ASSERT_EQ(QenFunc349(3, 2.0, twoPi, twoPi, order, y), 0);
    const double expected = order % 2 == 0 ? -2.0 : 2.0;
    EXPECT_EQ(y[0], expected) << order;
    EXPECT_EQ(y[1], 2.0) << order;
    EXPECT_EQ(y[2], expected) << order;
  }
  // Samples on (the doubles nearest) t = 2 k pi for k up to 100: sin(t/2)
  // there is a few times the epsilon, not below it, and the kernel must
  // still be its limit (-1)^(k (order - 1)), never beyond the amplitude.
  const double halfPi = 1.5707963267948966;
  for (int order : {2, 3, 5, 8, 13}) {
    std::vector<double> y(401);
    ASSERT_EQ(QenFunc349(401, 1.5, 0.0, halfPi, order, y.data()), 0);
    for (int i = 0; i < 401; ++i) {
      ASSERT_LE(std::fabs(y[i]), 1.5 * (1.0 + 1e-12)) << order << " i " << i;
      if (i % 4 == 0) {
        const int k = i / 4;
        // Four steps of pi/2 make one 2 pi, so i 400 is k 100. Order 8 at k 3 gives 3 * 7 = 21,
        // odd, hence -1.5; odd orders make the product even and keep 1.5 at each peak.
        const double expected = (k * (order - 1)) % 2 != 0 ? -1.5 : 1.5;
        ASSERT_NEAR(y[i], expected, 1e-12) << order << " k " << k;
      }
    }
  }
}

TEST(Patterns, TrianglePulse) {
  struct Case {
    // The peak stands at skew * width. Skew 0.25 puts it at 0.5, so t 1.25 is halfway down the
    // falling side: 4 * (2 - 1.25) / 1.5 = 2. Skew 0 and skew 1 have one side only, and the peak
    // value still applies at t 0 and t 2 themselves.
    double skew, t, expected;
  };
  // width 2, amplitude 4; t = i*dt - delay with dt 1, delay -t.
  const Case cases[] = {
      {0.5, 1.0, 4.0},  {0.5, 0.5, 2.0}, {0.5, 1.5, 2.0},   {0.5, 0.0, 0.0},
      {0.5, 2.0, 0.0},  {0.5, 2.5, 0.0}, {0.5, -0.5, 0.0},  {0.0, 0.0, 4.0},
      {0.0, 1.5, 1.0},  {0.0, 2.0, 0.0}, {1.0, 2.0, 4.0},   {1.0, 0.5, 1.0},
      {1.0, 2.25, 0.0}, {0.25, 0.5, 4.0}, {0.25, 0.25, 2.0}, {0.25, 1.25, 2.0},
  };
  for (const Case& c : cases) {
    double y = kSentinel;
    // One sample at i 0 makes t equal to minus the delay, so any t, negative ones included, can be
    // probed directly. The dt of 1 has no effect on it and is there to pass the dt check.
    ASSERT_EQ(QenFunc350(1, 4.0, -c.t, 1.0, 2.0, c.skew, &y), 0);
    EXPECT_DOUBLE_EQ(y, c.expected) << "skew " << c.skew << " t " << c.t;
  }
}

}  // namespace
