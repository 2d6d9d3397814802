// Waveform exports: shapes against closed forms and SciPy's square and
// sawtooth waves, phase handover and continuation across calls, argument
// checks, and table positions that must stay inside the table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "quenmath.h"
#include "tests/frame/signal_fixtures.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Lies far outside the outputs expected here and is exact in binary, so an equality check proves
// that an element was not written.
constexpr double kSentinel = -12345.25;

// Works in long double so that, where that type is wider than double, the reference adds little
// error of its own.
long double SineDegrees(long double degrees) {
  return std::sin(degrees * 3.14159265358979323846264338327950288L / 180.0L);
}

// Expected phase after n samples: fmod into [0, 360).
double Handover(double p0, double frequency, int n) {
  double r = std::fmod(p0 + 360.0 * frequency * n, 360.0);
  // fmod keeps the sign of its first argument. Starting at -100 with frequency -0.0371, 100
  // samples lead to -1435.6, fmod gives -355.6, and adding 360 gives 4.4.
  return r < 0.0 ? r + 360.0 : r;
}

TEST(SineWave, MatchesTheSineOfThePhase) {
  struct Case {
    int n;
    double amplitude, frequency, phase;
    // Relative to the amplitude. The short runs must be right to about the last bit, while runs of
    // hundreds of samples get 1e-11 for rounding that builds up.
    double tolerance;
  };
  // Beyond plain values these cover a negative amplitude and frequency, start phases outside [0,
  // 360), exactly half a cycle per sample, and more than one cycle per sample.
  const Case cases[] = {
      {4, 1.0, 0.25, 0.0, 1e-15},      {4, 1.0, 0.25, 90.0, 1e-15},
      {1, 2.0, 0.1, 30.0, 1e-15},      {2, -1.5, 0.3, 45.0, 1e-15},
      {1000, 2.5, 0.0123, -37.0, 1e-11}, {777, 1.0, -0.071, 400.0, 1e-11},
      {500, 3.0, 0.5, 12.0, 1e-11},    {300, 1.0, 1.37, 5.0, 1e-11},
  };
  for (const Case& c : cases) {
    std::vector<double> y(c.n, kSentinel);
    double phase = c.phase;
    ASSERT_EQ(QenFunc159(c.n, c.amplitude, c.frequency, &phase, y.data()), 0);
    for (int i = 0; i < c.n; ++i) {
      // Computed from the start phase for each i rather than by adding steps, so the reference
      // error does not build up along the run.
      const long double expected =
          c.amplitude * SineDegrees(c.phase + 360.0L * c.frequency * i);
      ASSERT_NEAR(y[i], static_cast<double>(expected),
                  c.tolerance * std::fabs(c.amplitude))
          << "n " << c.n << " f " << c.frequency << " i " << i;
    }
    EXPECT_NEAR(phase, Handover(c.phase, c.frequency, c.n), 1e-9);
    EXPECT_GE(phase, 0.0);
    EXPECT_LT(phase, 360.0);
  }
}

TEST(SineWave, QuarterCycleExamples) {
  double y[4];
  double phase = 0.0;
  ASSERT_EQ(QenFunc159(4, 1.0, 0.25, &phase, y), 0);
  // A quarter cycle is 90 degrees, so the samples fall at 0, 90, 180 and 270, and four of them
  // bring the phase back to its start.
  const double expected[] = {0.0, 1.0, 0.0, -1.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], expected[i], 1e-15);
  EXPECT_NEAR(phase, 0.0, 1e-12);

  phase = 90.0;
  ASSERT_EQ(QenFunc159(4, 1.0, 0.25, &phase, y), 0);
  EXPECT_NEAR(y[0], 1.0, 1e-15);
  EXPECT_NEAR(phase, 90.0, 1e-12);

  // One sample writes only amplitude*sin(phase).
  double two[2] = {kSentinel, kSentinel};
  phase = 30.0;
  ASSERT_EQ(QenFunc159(1, 2.0, 0.1, &phase, two), 0);
  // 2 * sin(30) is 1, and one step of 360 * 0.1 = 36 degrees moves the phase from 30 to 66.
  EXPECT_NEAR(two[0], 1.0, 1e-15);
  EXPECT_EQ(two[1], kSentinel);
  EXPECT_NEAR(phase, 66.0, 1e-12);
}

TEST(SineWave, RecursionStaysWithinTheAmplitude) {
  // At a quarter cycle per sample the recursion has a double root, so its
  // rounding errors grow; the clamp keeps every sample within |amplitude|.
  for (double amplitude : {1.0, -2.0}) {
    std::vector<double> y(20000);
    double phase = 10.0;
    ASSERT_EQ(QenFunc159(static_cast<int>(y.size()), amplitude, 0.25, &phase,
                         y.data()),
              0);
    for (std::size_t i = 2; i < y.size(); ++i) {
      ASSERT_LE(std::fabs(y[i]), std::fabs(amplitude)) << i;
      // The phases cycle through 10, 100, 190 and 280 degrees, so drift over the 20000 samples
      // shows up directly against four fixed values.
      ASSERT_NEAR(y[i], amplitude * static_cast<double>(SineDegrees(10.0L + 90.0L * i)),
                  1e-9);
    }
  }
}

// The five waveforms behind one signature, for the tests that treat them
// alike.
using Generator = std::function<int(int n, double amplitude, double frequency,
                                    double* phase, double* y)>;

struct NamedGenerator {
  const char* name;
  Generator run;
};

// Five uneven entries of 72 degrees each; neighbours differ clearly, so a sample taken from the
// wrong entry cannot pass unnoticed.
const double kTable[] = {0.5, -1.0, 2.0, 0.25, 3.0};

// The lambdas fix the arguments that the common signature lacks: a duty cycle of 37.5 percent for
// the square wave, and the table, its size and the interpolation switch for the table wave.
std::vector<NamedGenerator> AllGenerators() {
  return {
      {"sine", QenFunc159},
      {"square",
       [](int n, double a, double f, double* p, double* y) {
         return QenFunc165(n, a, f, p, 37.5, y);
       }},
      {"sawtooth", QenFunc151},
      {"triangle", QenFunc179},
      {"table",
       [](int n, double a, double f, double* p, double* y) {
         return QenFunc9(n, a, f, p, kTable, 5, 0, y);
       }},
      {"table, interpolated",
       [](int n, double a, double f, double* p, double* y) {
         return QenFunc9(n, a, f, p, kTable, 5, 1, y);
       }},
  };
}

TEST(Waveforms, TwoCallsContinueAsOne) {
  struct Case {
    double frequency, phase;
  };
  // A new case must keep its samples off the edges of the square, sawtooth and stepped table
  // waves. There a tiny phase difference between the one-call and two-call runs would become a
  // full jump and break the 1e-9 tolerance.
  const Case cases[] = {{0.0123, 17.0}, {-0.0371, -100.0}, {0.31, 359.0}};
  for (const NamedGenerator& g : AllGenerators()) {
    for (const Case& c : cases) {
      std::vector<double> whole(100), parts(100);
      double phaseWhole = c.phase;
      ASSERT_EQ(g.run(100, 1.75, c.frequency, &phaseWhole, whole.data()), 0);
      double phaseParts = c.phase;
      ASSERT_EQ(g.run(50, 1.75, c.frequency, &phaseParts, parts.data()), 0);
      // The phase left by the first half is all that links the two calls; the output continues at
      // offset 50.
      ASSERT_EQ(g.run(50, 1.75, c.frequency, &phaseParts, parts.data() + 50), 0);
      for (int i = 0; i < 100; ++i) {
        ASSERT_NEAR(parts[i], whole[i], 1e-9)
            << g.name << " f " << c.frequency << " i " << i;
      }
      EXPECT_NEAR(phaseParts, phaseWhole, 1e-9) << g.name;
      // For the first case, 17 + 360 * 0.0123 * 100 is 459.8, which wraps to 99.8.
      EXPECT_NEAR(phaseWhole, Handover(c.phase, c.frequency, 100), 1e-9)
          << g.name;
    }
  }
}

TEST(Waveforms, NoSamplesIsRejectedAndNothingIsWritten) {
  for (const NamedGenerator& g : AllGenerators()) {
    // The smallest int is included because negating it overflows, so a check built on the negated
    // count could let it through.
    for (int n : {0, -1, std::numeric_limits<int>::min()}) {
      double y[2] = {kSentinel, kSentinel};
      double phase = 123.0;
      EXPECT_EQ(g.run(n, 1.0, 0.1, &phase, y), -20003) << g.name;
      EXPECT_EQ(phase, 123.0) << g.name;
      EXPECT_EQ(y[0], kSentinel) << g.name;
    }
  }
}

TEST(Waveforms, ShapesMatchScipy) {
  using qen::testing::SignalFixtures;
  for (const char* name : {"square", "sawtooth", "triangle"}) {
    for (const auto& record : SignalFixtures(name)) {
      // Order of the parameters: sample count, amplitude, frequency, start phase and, for the
      // square wave only, the duty cycle in percent.
      const auto& p = record.params;
      const int n = static_cast<int>(p[0]);
      std::vector<double> y(n);
      double phase = p[3];
      int status = 0;
      if (std::string(name) == "square") {
        status = QenFunc165(n, p[1], p[2], &phase, p[4], y.data());
      } else if (std::string(name) == "sawtooth") {
        status = QenFunc151(n, p[1], p[2], &phase, y.data());
      } else {
        status = QenFunc179(n, p[1], p[2], &phase, y.data());
      }
      ASSERT_EQ(status, 0);
      // Stops the test before the loop below could index past the shorter of the two vectors.
      ASSERT_EQ(record.values.size(), y.size());
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(y[i], record.values[i], 1e-12) << name << " i " << i;
      }
    }
  }
}

TEST(Waveforms, ShapeLandmarks) {
  struct Case {
    const char* what;
    std::function<int(double*, double*)> run;  // (phase, y) with n = 4
    double phase;
    double expected[4];
  };
  // Every case steps by a quarter cycle, 90 degrees, so the expected values can be read off by
  // hand. With duty 50 the samples at 0 and 90 are high and those at 180 and 270 low, so the edge
  // itself belongs to the low part. The sawtooth starts on its jump, where it takes the lowest
  // value.
  const Case cases[] = {
      {"square duty 50",
       [](double* p, double* y) { return QenFunc165(4, 2.0, 0.25, p, 50.0, y); },
       0.0, {2.0, 2.0, -2.0, -2.0}},
      {"square duty 150 acts as 100",
       [](double* p, double* y) { return QenFunc165(4, 2.0, 0.25, p, 150.0, y); },
       0.0, {2.0, 2.0, 2.0, 2.0}},
      {"square duty -5 acts as 0",
       [](double* p, double* y) { return QenFunc165(4, 2.0, 0.25, p, -5.0, y); },
       0.0, {-2.0, -2.0, -2.0, -2.0}},
      // 180, 270, 0, 90 degrees.
      {"sawtooth",
       [](double* p, double* y) { return QenFunc151(4, 2.0, 0.25, p, y); },
       180.0, {-2.0, -1.0, 0.0, 1.0}},
      {"triangle from -90 (as 270)",
       [](double* p, double* y) { return QenFunc179(4, 2.0, 0.25, p, y); },
       -90.0, {-2.0, 0.0, 2.0, 0.0}},
      {"triangle backwards",
       [](double* p, double* y) { return QenFunc179(4, 2.0, -0.25, p, y); },
       90.0, {2.0, 0.0, -2.0, 0.0}},
      {"negative amplitude inverts",
       [](double* p, double* y) { return QenFunc179(4, -2.0, 0.25, p, y); },
       0.0, {0.0, -2.0, 0.0, 2.0}},
  };
  for (const Case& c : cases) {
    double y[4];
    double phase = c.phase;
    ASSERT_EQ(c.run(&phase, y), 0) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], c.expected[i], 1e-13) << c.what;
  }
}

TEST(Waveforms, PhaseJustBelowZeroIsTheStartOfAPeriod) {
  // fmod(-1e-20, 360) + 360 rounds to 360, which is phase 0: a full duty
  // cycle is high there too, and the phase handed back is 0.
  double y = 0.0;
  double phase = -1e-20;
  // Frequency 0 adds nothing to the phase, so the value handed back shows the wrapping alone.
  ASSERT_EQ(QenFunc165(1, 1.0, 0.0, &phase, 100.0, &y), 0);
  EXPECT_EQ(y, 1.0);
  EXPECT_EQ(phase, 0.0);
  phase = -1e-20;
  ASSERT_EQ(QenFunc159(1, 1.0, 0.0, &phase, &y), 0);
  EXPECT_EQ(phase, 0.0);
}

TEST(ArbitraryWave, TwoEntryTable) {
  const double table[] = {0.0, 1.0};
  double y[4];
  double phase = 0.0;
  ASSERT_EQ(QenFunc9(4, 1.0, 0.25, &phase, table, 2, 0, y), 0);
  // Each entry covers 180 degrees, so the samples fall at table positions 0, 0.5, 1 and 1.5.
  // Without interpolation the fraction is dropped, giving entries 0, 0, 1, 1.
  const double stepped[] = {0.0, 0.0, 1.0, 1.0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(y[i], stepped[i]);
  EXPECT_NEAR(phase, 0.0, 1e-12);

  phase = 0.0;
  ASSERT_EQ(QenFunc9(4, 1.0, 0.25, &phase, table, 2, 1, y), 0);
  // Position 1.5 lies between the last entry and the first one, since the table repeats, and so
  // gives 0.5. The halves are exact in binary, which allows the exact comparison.
  const double interpolated[] = {0.0, 0.5, 1.0, 0.5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(y[i], interpolated[i]);
}

TEST(ArbitraryWave, EmptyTableGivesZerosAndPhaseZero) {
  // Unlike a sample count below 1, an empty table is a success, and the null table pointer is
  // accepted with it. The phase becomes 0 instead of advancing from 77 to 185.
  for (int size : {0, -3}) {
    double y[3] = {kSentinel, kSentinel, kSentinel};
    double phase = 77.0;
    ASSERT_EQ(QenFunc9(3, 2.0, 0.1, &phase, nullptr, size, 1, y), 0);
    for (double v : y) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(phase, 0.0);
  }
}

TEST(ArbitraryWave, MatchesNumpyInterpolation) {
  for (const auto& record : qen::testing::SignalFixtures("arbitrary")) {
    // Order of the parameters: sample count, amplitude, frequency, start phase, interpolation
    // switch, table size, then the table entries themselves.
    const auto& p = record.params;
    const int n = static_cast<int>(p[0]);
    const int size = static_cast<int>(p[5]);
    const std::vector<double> table(p.begin() + 6, p.end());
    // The size is passed on beside the pointer, so it must match the entries really present before
    // the call reads them.
    ASSERT_EQ(static_cast<int>(table.size()), size);
    std::vector<double> y(n);
    double phase = p[3];
    ASSERT_EQ(QenFunc9(n, p[1], p[2], &phase, table.data(), size,
                       static_cast<int>(p[4]), y.data()),
              0);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i], record.values[i], 1e-12) << "i " << i;
    }
    EXPECT_NEAR(phase, Handover(p[3], p[2], n), 1e-9);
  }
}

TEST(ArbitraryWave, PositionsStayInsideTheTable) {
  // The table is a vector of exactly its size, so that a read past either
  // end is caught by the address sanitizer.
  const std::vector<double> table = {1.0, 2.0, 3.0, 4.0};
  struct Case {
    double phase, frequency;
  };
  // Covers non-finite phases and frequencies, magnitudes far beyond one turn, and values so close
  // to 0 that adding 360 swallows them. The call must succeed for all of them; the checks below
  // bound only finite results.
  const Case cases[] = {
      {kNaN, 0.1}, {kInf, 0.1},  {-kInf, 0.1}, {0.0, kNaN},   {0.0, kInf},
      {0.0, -kInf}, {1e300, 0.1}, {-1e300, 1e300}, {-9e-19, 0.0}, {1e-300, -1e-300},
  };
  for (const Case& c : cases) {
    for (int interpolation : {0, 1}) {
      std::vector<double> y(5);
      double phase = c.phase;
      ASSERT_EQ(QenFunc9(5, 1.0, c.frequency, &phase, table.data(), 4,
                         interpolation, y.data()),
                0);
      for (double v : y) {
        // A finite sample is one of the table's values or lies between two.
        if (std::isfinite(v)) {
          EXPECT_GE(v, 1.0);
          EXPECT_LE(v, 4.0);
        }
      }
      if (std::isfinite(phase)) {
        EXPECT_GE(phase, 0.0);
        EXPECT_LT(phase, 360.0);
      }
    }
  }
  // A position a hair below 0 wraps to the first entry, not past the last.
  std::vector<double> y(1);
  // Adding 360 to this rounds to exactly 360, which over four entries would be position 4, one
  // past the last index 3. The expected 1.0 is entry 0.
  double phase = -9e-19;
  ASSERT_EQ(QenFunc9(1, 1.0, 0.0, &phase, table.data(), 4, 1, y.data()), 0);
  EXPECT_EQ(y[0], 1.0);
  // Non-finite positions give NaN samples.
  phase = kNaN;
  // The status is still 0: a NaN phase is not refused as an argument but shows up in the samples.
  ASSERT_EQ(QenFunc9(1, 1.0, 0.1, &phase, table.data(), 4, 0, y.data()), 0);
  EXPECT_TRUE(std::isnan(y[0]));
}

}  // namespace
