// AC/DC estimate, pulse parameters, state levels and the pulse, cycle and
// edge measurements, on waveforms whose answers are known in closed form
// and on a noisy record whose levels and crossings a script computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Checks the pulse-measurement calls against a piecewise-linear trapezoid train whose level
// crossings can be solved on paper. A test samples the train, passes the samples to a small
// wrapper that keeps the call's outputs as members, and compares those with crossing times taken
// from the same train. Levels found by histogram are expected at bin centres, so the expected
// references are worked out from bin widths before the crossings. Outputs preset to marker values,
// or left over from an earlier success, show what a failing call clears and what it leaves alone.
// The last test takes its expected numbers from a fixture file instead.
constexpr double kPi = std::numbers::pi;

// A trapezoid train sampled at integer times: 0 before the first rise,
// rising linearly over `rise` samples from `start`, 1 for `high`, falling
// over `fall`, then 0 until the next rise one `period` later.  The
// breakpoints lie between samples, so every crossing is interpolated.
struct Trapezoid {
  // With the defaults the first pulse starts at 10.3, reaches the top at 17.7, begins to fall at
  // 30.2 and ends at 36.4. A pulse must end before the next one starts, because the evaluation
  // takes the pulses in order and returns from the first segment that holds t.
  double start = 10.3, rise = 7.4, high = 12.5, fall = 6.2, period = 50.0;
  int pulses = 1;
  // Once t is past the fall of pulse j the loop moves on, and the test against the next start
  // supplies the zero between pulses. The final return covers times after the last pulse.
  double operator()(double t) const {
    for (int j = 0; j < pulses; ++j) {
      const double a = start + j * period;
      if (t < a) return 0.0;
      if (t < a + rise) return (t - a) / rise;
      if (t < a + rise + high) return 1.0;
      if (t < a + rise + high + fall) return 1.0 - (t - a - rise - high) / fall;
    }
    return 0.0;
  }
  // Time of the rising (falling) crossing of level L in pulse j.
  double Up(int j, double level) const { return start + j * period + level * rise; }
  // The fall runs from 1 to 0, so lower levels are met later: with the defaults level 0.5 is
  // crossed at 30.2 + 0.5 * 6.2 = 33.3. The level has to lie between 0 and 1 to be on the edge.
  double Down(int j, double level) const {
    return start + j * period + rise + high + (1.0 - level) * fall;
  }
  // The sample index is the time, so crossing times from Up and Down compare directly with results
  // given in samples.
  std::vector<double> Samples(int n) const {
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = (*this)(i);
    return x;
  }
};

TEST(AcDcEstimate, OffsetSinesGiveRmsAndOffset) {
  // A whole number of cycles fits each record, which makes the sine average to zero and its square
  // to one half. With a fractional cycle the closed forms below would not hold.
  struct Case { int n; double amplitude, offset, cycles, phase; };
  const Case cases[] = {{256, 1.0, 0.0, 5, 0.0}, {1000, 2.5, -3.25, 17, 0.7},
                        {64, 0.01, 100.0, 2, 1.9}, {4097, 7.0, 0.5, 300, -0.4}};
  for (const Case& c : cases) {
    std::vector<double> x(c.n);
    for (int i = 0; i < c.n; ++i) {
      x[i] = c.offset + c.amplitude * std::sin(2 * kPi * c.cycles * i / c.n + c.phase);
    }
    double ac = 0, dc = 0;
    ASSERT_EQ(QenFunc2(x.data(), c.n, &ac, &dc), 0);
    // Rounding grows with the largest sample, not with the result: an amplitude of 0.01 on an
    // offset of 100 is allowed an error of about 1e-10.
    const double scale = std::abs(c.offset) + c.amplitude;
    EXPECT_NEAR(ac, c.amplitude / std::sqrt(2.0), 1e-12 * scale) << c.n;
    EXPECT_NEAR(dc, c.offset, 1e-12 * scale) << c.n;
  }
}

// Computed as a mean square minus a squared mean, the AC power of a constant can round to slightly
// below zero, and its square root would then be NaN. Values such as 0.1, which have no exact
// binary form, and odd lengths provoke that rounding.
TEST(AcDcEstimate, ConstantGivesZeroAcNeverNaN) {
  for (double value : {0.1, 3.7, -1e-3, 12345.678, 6.02e23}) {
    for (int n : {1, 3, 17, 100, 1023}) {
      std::vector<double> x(n, value);
      double ac = -1, dc = 0;
      ASSERT_EQ(QenFunc2(x.data(), n, &ac, &dc), 0);
      EXPECT_FALSE(std::isnan(ac)) << value << " " << n;
      EXPECT_LE(ac, 1e-13 * std::abs(value)) << value << " " << n;
      EXPECT_NEAR(dc, value, 1e-14 * std::abs(value)) << value << " " << n;
    }
  }
}

TEST(AcDcEstimate, NoSamples) {
  // The marker 7 in both outputs must survive, so a rejected count leaves the caller's variables
  // as they were. The input pointer is valid here, which leaves the count as the sole reason for
  // the error.
  double ac = 7, dc = 7;
  const double x = 1.0;
  EXPECT_EQ(QenFunc2(&x, 0, &ac, &dc), kSamplesNotPositive);
  EXPECT_EQ(ac, 7);
  EXPECT_EQ(dc, 7);
}

// Times come back as 32-bit integers while levels and slew rate stay double. The members have no
// initial values, so the tests create the object with empty braces before the first Run.
struct PulseOut {
  double amplitude, high, mid, low, top, base, overshoot, preshoot, slewRate;
  int32_t delay, width, rise, fall;
  StatusCode Run(const std::vector<double>& x) {
    return QenFunc142(x.data(), static_cast<int32_t>(x.size()), &amplitude, &high, &mid,
                      &low, &top, &base, &overshoot, &preshoot, &delay, &width, &rise,
                      &fall, &slewRate);
  }
};

TEST(PulseParameters, TrapezoidInterpolatedTimes) {
  Trapezoid p;
  // The edges are made long so that the truncated times are well above zero: the top lasts from
  // 22.7 to 53.2, which places sample 25 on it and sample 3 ahead of the rise.
  p.start = 10.3; p.rise = 12.4; p.high = 30.5; p.fall = 16.2;
  std::vector<double> x = p.Samples(120);
  x[25] = 1.1;  // overshoot on the top
  x[3] = -0.05;  // preshoot before the edge
  PulseOut out{};
  ASSERT_EQ(out.Run(x), 0);
  // 101 bins over [-0.05, 1.1]: the base and top are the centres of the
  // bins of 0 and 1.
  const double width = 1.15 / 101;
  const double base = -0.05 + 4.5 * width, top = -0.05 + 92.5 * width;
  EXPECT_NEAR(out.base, base, 1e-14);
  EXPECT_NEAR(out.top, top, 1e-14);
  EXPECT_NEAR(out.amplitude, top - base, 1e-14);
  EXPECT_NEAR(out.overshoot, 1.1 - top, 1e-14);
  EXPECT_NEAR(out.preshoot, base + 0.05, 1e-14);
  const double amp = top - base;
  const double low = base + 0.1 * amp, mid = base + 0.5 * amp, high = base + 0.9 * amp;
  EXPECT_NEAR(out.low, low, 1e-14);
  EXPECT_NEAR(out.mid, mid, 1e-14);
  EXPECT_NEAR(out.high, high, 1e-14);
  // The expected times use the reference levels derived from the histogram, not 0.1, 0.5 and 0.9
  // of the ideal pulse. The mid level is 0.50223, so the delay is 10.3 + 0.50223 * 12.4 = 16.53.
  const double delay = p.Up(0, mid);
  const double rise = p.Up(0, high) - p.Up(0, low);
  const double fall = p.Down(0, low) - p.Down(0, high);
  // Times are cut to whole samples, not rounded: 16.53 becomes 16 and a fall of 12.99 becomes 12.
  // The width is cut after the subtraction, 61.26 - 16.53 = 44.74 giving 44.
  EXPECT_EQ(out.delay, static_cast<int32_t>(delay));
  EXPECT_EQ(out.width, static_cast<int32_t>(p.Down(0, mid) - delay));
  EXPECT_EQ(out.rise, static_cast<int32_t>(rise));
  EXPECT_EQ(out.fall, static_cast<int32_t>(fall));
  // The slew rate divides by the uncut rise of 9.94 samples. Dividing by the integer 9 would miss
  // the tolerance by far.
  EXPECT_NEAR(out.slewRate, 0.8 * amp / rise, 1e-12);
}

TEST(PulseParameters, NegativeGoingPulse) {
  Trapezoid p;
  p.start = 5.5; p.rise = 20.25; p.high = 40; p.fall = 10.5;
  std::vector<double> x = p.Samples(100);
  for (double& v : x) v = 3.0 - 2.0 * v;  // from 3 down to 1 and back
  PulseOut out{};
  ASSERT_EQ(out.Run(x), 0);
  // The extremes are exactly 1 and 3, so the two levels sit half a bin inside them, at 1.0099 and
  // 2.9901.
  const double w = 2.0 / 101;
  const double base = 1.0 + 0.5 * w, top = 3.0 - 0.5 * w, amp = top - base;
  // For a negative-going pulse the amplitude is negative and top and base swap, top being the
  // lower level. The low and high references keep their numeric order, so low is still the smaller
  // one.
  EXPECT_NEAR(out.amplitude, -amp, 1e-14);
  EXPECT_NEAR(out.top, base, 1e-14);
  EXPECT_NEAR(out.base, top, 1e-14);
  EXPECT_NEAR(out.low, base + 0.1 * amp, 1e-14);
  EXPECT_NEAR(out.high, base + 0.9 * amp, 1e-14);
  // Falling from 90 % to 10 % of the amplitude: the negated record's rise.
  const double l = (3.0 - (base + 0.9 * amp)) / 2.0, h = (3.0 - (base + 0.1 * amp)) / 2.0;
  const double rise = p.Up(0, h) - p.Up(0, l);
  EXPECT_EQ(out.delay, static_cast<int32_t>(p.Up(0, 0.5)));
  EXPECT_EQ(out.rise, static_cast<int32_t>(rise));
  EXPECT_EQ(out.fall, static_cast<int32_t>(p.Down(0, l) - p.Down(0, h)));
  EXPECT_NEAR(out.slewRate, -0.8 * amp / rise, 1e-12);
  EXPECT_LT(out.slewRate, 0);
}

TEST(PulseParameters, ConstantAndUnfinishedPulses) {
  PulseOut out{};
  // With no range there is no bin width to speak of, so the levels must equal the sample itself
  // and are compared exactly.
  ASSERT_EQ(out.Run(std::vector<double>(9, 2.5)), 0);
  EXPECT_EQ(out.amplitude, 0);
  EXPECT_EQ(out.overshoot, 0);
  EXPECT_EQ(out.preshoot, 0);
  EXPECT_EQ(out.top, 2.5);
  EXPECT_EQ(out.base, 2.5);
  EXPECT_EQ(out.low, 2.5);
  EXPECT_EQ(out.mid, 2.5);
  EXPECT_EQ(out.high, 2.5);

  // A ramp whose 90 % level is not reached before the last sample (the top
  // comes from a lone last sample): rise = (n-1) - last10 + 1, and the width
  // runs to n-1.
  std::vector<double> ramp(50, 0.0);
  // The ramp climbs by 1/31 a sample and stops at 18/31 = 0.58 in sample 48. The jump to 1 in
  // sample 49 sets the top and with it a 90 % level of about 0.896.
  for (int i = 30; i < 49; ++i) ramp[i] = (i - 30) / 31.0;
  ramp[49] = 1.0;
  ASSERT_EQ(out.Run(ramp), 0);
  EXPECT_NEAR(out.top, 1.0 - 1.0 / 202, 1e-15);
  int last10 = 0;
  // Repeats the search for the last sample below the 10 % level, stopping at the mid level. The
  // low reference is 0.104, which lies between 3/31 in sample 33 and 4/31 in sample 34.
  for (int i = 0; i < 50 && ramp[i] < out.mid; ++i) {
    if (ramp[i] < out.low) last10 = i;
  }
  EXPECT_EQ(last10, 33);
  EXPECT_EQ(out.rise, 49 - last10 + 1);
  // Interpolates back from sample 46, the first one at or above the mid level: the excess of
  // 0.0161 over a step of 1/31 is half a sample, so the delay is 45.5 and the width 49 - 45.5 =
  // 3.5, cut to 3.
  const double delay = 46 - (ramp[46] - out.mid) / (ramp[46] - ramp[45]);
  EXPECT_EQ(out.delay, 45);
  EXPECT_EQ(out.width, static_cast<int32_t>(49 - delay));

  // NaN samples never stop the measurement with a wild index.
  std::vector<double> holes = Trapezoid{}.Samples(40);
  // One NaN is the very first sample, where a running minimum or maximum would start, and the
  // other lies on the rising edge. Comparisons with NaN are false, so a search relying on them may
  // find no match; the status alone is checked.
  holes[0] = std::numeric_limits<double>::quiet_NaN();
  holes[15] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(out.Run(holes), 0);
  EXPECT_EQ(out.Run({}), kSamplesNotPositive);
}

// Method 0 takes the histogram peaks, 1 the minimum and maximum, and 2 chooses between the two.
struct Levels {
  double high = -1, low = -1, amplitude = -1;
  StatusCode Run(const std::vector<double>& x, int method, int bins) {
    return QenFunc363(x.data(), static_cast<int32_t>(x.size()), method, bins, &high, &low,
                      &amplitude);
  }
};

TEST(StateLevels, MethodsAndErrorsInOrder) {
  Trapezoid p;
  p.pulses = 3;
  const std::vector<double> x = p.Samples(150);
  Levels l;
  ASSERT_EQ(l.Run(x, 0, 100), 0);
  // The samples span 0 to 1, so 100 bins are 0.01 wide and the peaks are reported at the centres
  // of the first and last bin. Method 1 returns the extremes themselves and needs no tolerance.
  EXPECT_NEAR(l.low, 0.005, 1e-15);
  EXPECT_NEAR(l.high, 0.995, 1e-15);
  EXPECT_NEAR(l.amplitude, 0.99, 1e-15);
  ASSERT_EQ(l.Run(x, 1, 100), 0);
  EXPECT_EQ(l.low, 0.0);
  EXPECT_EQ(l.high, 1.0);
  ASSERT_EQ(l.Run(x, 2, 100), 0);
  EXPECT_NEAR(l.low, 0.005, 1e-15);

  const std::vector<double> constant(10, 4.0);
  // A constant has no range to divide into bins, so methods 0 and 2 refuse it, while method 1
  // accepts it with an amplitude of zero.
  EXPECT_EQ(l.Run(constant, 0, 10), kWaveformAmplitudeZero);
  EXPECT_EQ(l.Run(constant, 2, 10), kWaveformAmplitudeZero);
  ASSERT_EQ(l.Run(constant, 1, 10), 0);
  EXPECT_EQ(l.high, 4.0);
  EXPECT_EQ(l.low, 4.0);
  EXPECT_EQ(l.amplitude, 0.0);

  // Method 7 is invalid too, so these two calls show that the bin count and an empty record are
  // both checked before the method.
  EXPECT_EQ(l.Run(x, 7, 0), kHistogramSizeNotPositive);
  EXPECT_EQ(l.Run({}, 7, 10), kNoWaveform);
  EXPECT_EQ(l.Run(x, 3, 10), kLevelMethodInvalid);
  // The high level was 4.0 after the last success, so reading 0.0 here proves that the failing
  // calls clear it.
  EXPECT_EQ(l.high, 0.0);
  EXPECT_EQ(l.amplitude, 0.0);
}

TEST(StateLevels, AutoFallsBackAtExactlyFivePercent) {
  // 100 samples: 5 at the low level, 90 high, 5 spread in between.  The low
  // peak bin holds exactly 5 % and the levels fall back to max and min.
  std::vector<double> x(100, 10.0);
  for (int i = 0; i < 5; ++i) x[i] = 0.0;
  // These samples take the values 6 to 10, one per bin of width 1, and the last two join the large
  // upper peak. The low peak keeps exactly 5 of 100 samples.
  for (int i = 5; i < 10; ++i) x[i] = 1.0 + i;
  Levels l;
  ASSERT_EQ(l.Run(x, 2, 10), 0);
  EXPECT_EQ(l.low, 0.0);
  EXPECT_EQ(l.high, 10.0);
  // One more zero lifts the low peak above the limit, so the comparison is strict: 5 % falls back
  // to 0 and 10, while 6 % gives the bin centres 0.5 and 9.5.
  x[10] = 0.0;  // now 6 %
  ASSERT_EQ(l.Run(x, 2, 10), 0);
  EXPECT_EQ(l.low, 0.5);
  EXPECT_EQ(l.high, 9.5);
}

// Polarity 1 selects positive pulses and 0 negative ones, k counts from 1, and unit 0 takes the
// references as absolute levels while unit 1 takes percentages.
struct PulseTimingOut {
  double period = -1, duration = -1, duty = -1, center = -1, lowRef = -1, midRef = -1,
         highRef = -1;
  StatusCode Run(const std::vector<double>& x, int polarity, int k, double hi, double mid,
                 double lo, int unit, int method = 0, int bins = 100) {
    return QenFunc364(x.data(), static_cast<int32_t>(x.size()), polarity, k, hi, mid, lo,
                      unit, method, bins, &period, &duration, &duty, &center, &lowRef,
                      &midRef, &highRef);
  }
};

TEST(PulseTiming, TrapezoidTrainInAbsoluteUnits) {
  Trapezoid p;
  p.pulses = 4;
  const std::vector<double> x = p.Samples(210);
  PulseTimingOut out;
  // Pulse k needs its own rise and fall plus the next rise. For k = 1 these are at 14.0, 33.3 and
  // 64.0, giving a period of 50, a duration of 19.3, a centre of 23.65 and a duty of 0.386.
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(out.Run(x, 1, k, 0.9, 0.5, 0.1, 0), 0) << k;
    const double up = p.Up(k - 1, 0.5), down = p.Down(k - 1, 0.5);
    EXPECT_NEAR(out.period, p.Up(k, 0.5) - up, 1e-12);
    EXPECT_NEAR(out.duration, down - up, 1e-12);
    EXPECT_NEAR(out.center, 0.5 * (up + down), 1e-12);
    EXPECT_NEAR(out.duty, (down - up) / p.period, 1e-13);
    EXPECT_EQ(out.lowRef, 0.1);
    EXPECT_EQ(out.midRef, 0.5);
    EXPECT_EQ(out.highRef, 0.9);
  }
  // Negative-going pulse: from a falling crossing to the next rising one.
  ASSERT_EQ(out.Run(x, 0, 1, 0.9, 0.5, 0.1, 0), 0);
  // The rise at 14.0 is passed over, and the pulse lasts from 33.3 to 64.0, which is 30.7 samples.
  EXPECT_NEAR(out.duration, p.Up(1, 0.5) - p.Down(0, 0.5), 1e-12);
  // Three pulses give 2*3 + 1 crossings only with the fourth rise.
  EXPECT_EQ(out.Run(x, 1, 4, 0.9, 0.5, 0.1, 0), kNotEnoughCrossings);
  EXPECT_EQ(out.period, 0);
}

TEST(PulseTiming, PercentReferencesAndCheckOrder) {
  Trapezoid p;
  p.pulses = 3;
  const std::vector<double> x = p.Samples(160);
  PulseTimingOut out;
  ASSERT_EQ(out.Run(x, 1, 1, 90, 50, 10, 1, 0, 100), 0);
  // Levels 0.005 and 0.995 (bin centres): the references in percent of
  // their difference above the low level.
  EXPECT_NEAR(out.lowRef, 0.005 + 0.099, 1e-15);
  EXPECT_NEAR(out.midRef, 0.5, 1e-15);
  EXPECT_NEAR(out.highRef, 0.005 + 0.891, 1e-15);
  EXPECT_NEAR(out.duration, p.Down(0, 0.5) - p.Up(0, 0.5), 1e-12);

  EXPECT_EQ(out.Run(x, 1, 1, 90, 50, 10, 1, 0, 0), kHistogramSizeNotPositive);
  EXPECT_EQ(out.lowRef, 10);  // the given levels stand
  EXPECT_EQ(out.Run(x, 1, 0, 90, 50, 10, 1), kEdgeNumberInvalid);
  EXPECT_EQ(out.duration, 0);
  EXPECT_EQ(out.Run(x, 1, 1, 90, 50, 10, 1, 5), kLevelMethodInvalid);
  EXPECT_EQ(out.Run(x, 1, 1, 0.5, 0.9, 0.1, 0), kReferenceLevelOrder);
  // An unknown polarity has no error code of its own and ends as too few crossings.
  EXPECT_EQ(out.Run(x, 2, 1, 0.9, 0.5, 0.1, 0), kNotEnoughCrossings);
  EXPECT_EQ(out.Run(x, -1, 1, 0.9, 0.5, 0.1, 0), kNotEnoughCrossings);
  // A pulse number near 2^31 asks for more crossings than the record can
  // hold: no huge allocation, just too few crossings.
  EXPECT_EQ(out.Run(x, 1, 2147483647, 0.9, 0.5, 0.1, 0), kNotEnoughCrossings);
}

TEST(Cycle, MeanAndRmsOfTheSamplesOfOneCycle) {
  Trapezoid p;
  p.pulses = 3;
  const std::vector<double> x = p.Samples(160);
  double mean = -1, rms = -1, start = -1, end = -1, lo = -1, mid = -1, hi = -1;
  for (int k = 1; k <= 2; ++k) {
    ASSERT_EQ(QenFunc365(x.data(), 160, k, 0.9, 0.5, 0.1, 0, 0, 100, &mean, &rms, &start,
                         &end, &lo, &mid, &hi),
              0);
    EXPECT_NEAR(start, p.Up(k - 1, 0.5), 1e-12);
    EXPECT_NEAR(end, p.Up(k, 0.5), 1e-12);
    // Both values are rounded to the nearest sample. An interpolated start that lands a hair below
    // 14 still gives 14, where plain truncation would shift the window to 13. The length is 50, so
    // the cycle covers samples 14 to 63.
    const int first = static_cast<int>(start + 0.5);
    const int len = static_cast<int>(end - start + 0.5);
    double sum = 0, squares = 0;
    for (int i = first; i < first + len; ++i) {
      sum += x[i];
      squares += x[i] * x[i];
    }
    EXPECT_NEAR(mean, sum / len, 1e-14);
    EXPECT_NEAR(rms, std::sqrt(squares / len), 1e-14);
  }
  // One pulse gives two crossings: too few for a cycle.
  p.pulses = 1;
  const std::vector<double> one = p.Samples(40);
  EXPECT_EQ(QenFunc365(one.data(), 40, 1, 0.9, 0.5, 0.1, 0, 0, 100, &mean, &rms, &start,
                       &end, &lo, &mid, &hi),
            kNotEnoughCrossings);
  // This record also has too few crossings, so the bin count must be checked first. The high
  // reference still reads as given.
  EXPECT_EQ(QenFunc365(one.data(), 40, 1, 0.9, 0.5, 0.1, 0, 0, -2, &mean, &rms, &start,
                       &end, &lo, &mid, &hi),
            kHistogramSizeNotPositive);
  EXPECT_EQ(hi, 0.9);
}

// The four aberrations are percentages of the amplitude: pre1 and post1 measure below the low and
// high level, pre2 and post2 above them.
struct EdgeOut {
  double slew = -1, duration = -1, start = -1, end = -1, lo = -1, mid = -1, hi = -1;
  double pre1 = -1, pre2 = -1, post1 = -1, post2 = -1;
  StatusCode Run(const std::vector<double>& x, int polarity, int k, double high, double m,
                 double low, int unit, int method = 0, int bins = 100) {
    return QenFunc366(x.data(), static_cast<int32_t>(x.size()), polarity, k, high, m, low,
                      unit, method, bins, &slew, &duration, &start, &end, &lo, &mid, &hi,
                      &pre1, &pre2, &post1, &post2);
  }
};

TEST(Transition, SingleRisingEdgeAndAberrations) {
  Trapezoid p;
  p.high = 1e9;  // one rising edge only
  std::vector<double> x = p.Samples(60);
  x[20] = 1.2;   // overshoot after the edge
  // The ring stays above the mid reference, so it must not be counted as a new edge.
  x[21] = 0.9;   // and a ring below the top
  x[5] = -0.1;   // preshoot
  EdgeOut e;
  for (int method : {0, 1, 2}) {
    ASSERT_EQ(e.Run(x, 1, 1, 0.9, 0.5, 0.1, 0, method), 0) << method;
    EXPECT_NEAR(e.start, p.Up(0, 0.1), 1e-12);
    EXPECT_NEAR(e.end, p.Up(0, 0.9), 1e-12);
    EXPECT_NEAR(e.duration, 0.8 * p.rise, 1e-12);
    EXPECT_NEAR(e.slew, 1.0 / p.rise, 1e-13);
    // Histogram peaks of 100 bins over [-0.1, 1.2], whatever the method.
    const double w = 1.3 / 100, low = -0.1 + 7.5 * w, high = -0.1 + 84.5 * w;
    const double amp = high - low;
    // The pre-window reaches back 3 edge lengths: [s - 3d, s).
    const int s = static_cast<int>(std::ceil(p.Up(0, 0.1)));
    const int f = static_cast<int>(std::ceil(p.Up(0, 0.9)));
    const int d = f - s;
    double preMin = 1e9, preMax = -1e9;
    for (int i = std::max(0, s - 3 * d); i < s; ++i) {
      preMin = std::min(preMin, x[i]);
      preMax = std::max(preMax, x[i]);
    }
    EXPECT_NEAR(e.pre1, (low - preMin) * 100 / amp, 1e-11);
    EXPECT_NEAR(e.pre2, (preMax - low) * 100 / amp, 1e-11);
    EXPECT_NEAR(e.post1, (high - 0.9) * 100 / amp, 1e-11);
    EXPECT_NEAR(e.post2, (1.2 - high) * 100 / amp, 1e-11);
  }
  EXPECT_EQ(e.Run(x, 0, 1, 0.9, 0.5, 0.1, 0), kNotEnoughEdges);
  EXPECT_EQ(e.start, 0);
  EXPECT_EQ(e.slew, 0);
  EXPECT_EQ(e.Run(x, 3, 1, 0.9, 0.5, 0.1, 0), kNotEnoughEdges);
  EXPECT_EQ(e.Run(x, 1, 2, 0.9, 0.5, 0.1, 0), kNotEnoughEdges);
  EXPECT_EQ(e.Run(x, 1, 2147483647, 0.9, 0.5, 0.1, 0), kNotEnoughEdges);
}

TEST(Transition, FallingEdgesOfATrainAndCheckOrder) {
  Trapezoid p;
  p.pulses = 3;
  const std::vector<double> x = p.Samples(160);
  EdgeOut e;
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(e.Run(x, 0, k, 0.8, 0.5, 0.2, 0), 0) << k;
    // A falling edge starts at the high reference and ends at the low one, here 31.44 and 35.16.
    // The slew is 0.6 / 3.72 and positive, a magnitude, unlike the signed slew rate of QenFunc142.
    EXPECT_NEAR(e.start, p.Down(k - 1, 0.8), 1e-12);
    EXPECT_NEAR(e.end, p.Down(k - 1, 0.2), 1e-12);
    EXPECT_NEAR(e.slew, 1.0 / p.fall, 1e-13);
  }
  // Restores the -1 markers, so that an untouched output can be told from a cleared one in the
  // next calls.
  e = EdgeOut{};
  EXPECT_EQ(e.Run(x, 0, 1, 0.8, 0.5, 0.2, 0, 0, 0), kHistogramSizeNotPositive);
  EXPECT_EQ(e.slew, -1);  // not touched before the scratch
  EXPECT_EQ(e.Run(x, 0, 0, 0.8, 0.5, 0.2, 0), kEdgeNumberInvalid);
  EXPECT_EQ(e.slew, 0);
  EXPECT_EQ(e.Run(x, 0, 1, 0.8, 0.5, 0.2, 0, 9), kLevelMethodInvalid);
  EXPECT_EQ(e.Run(x, 0, 1, 0.8, 0.9, 0.2, 0), kReferenceLevelOrder);
  // Equal references are refused as well as swapped ones, since the edge would have no height.
  EXPECT_EQ(e.Run(x, 0, 1, 0.5, 0.5, 0.5, 0), kReferenceLevelOrder);
  const std::vector<double> flat(20, 1.0);
  // The min-max method accepts a constant when levels alone are asked for, but an edge measurement
  // needs a nonzero amplitude.
  EXPECT_EQ(e.Run(flat, 0, 1, 0.8, 0.5, 0.2, 0, 1), kWaveformAmplitudeZero);
  ASSERT_EQ(e.Run(x, 1, 1, 80, 50, 20, 1), 0);
  EXPECT_NEAR(e.lo, 0.005 + 0.2 * 0.99, 1e-15);
  EXPECT_NEAR(e.hi, 0.005 + 0.8 * 0.99, 1e-15);
}

// A noisy record with ringing; the script evaluated the histogram levels,
// the hysteresis crossings and the edges with its own code.
TEST(WaveformMeasurements, NoisyRecordMatchesScript) {
  const auto lines = testing::ReadKeyedValues("signal/data/pulse_fixtures.txt");
  ASSERT_FALSE(lines.empty());
  std::vector<double> x;
  // The record is looked up in a pass of its own, so the fixture may list it after the
  // expectations that use it.
  for (const auto& line : lines) {
    if (line.key == "x") x = line.values;
  }
  ASSERT_FALSE(x.empty());
  int checked = 0;
  for (const auto& line : lines) {
    const auto& v = line.values;
    if (line.key == "levels") {
      Levels l;
      // A levels line holds method, bins, high and low. The pulse and edge lines start with
      // polarity, number, method and bins, followed by their three expected results.
      ASSERT_EQ(l.Run(x, static_cast<int>(v[0]), static_cast<int>(v[1])), 0);
      EXPECT_NEAR(l.high, v[2], 1e-12);
      EXPECT_NEAR(l.low, v[3], 1e-12);
      ++checked;
    } else if (line.key == "pulse") {
      PulseTimingOut out;
      ASSERT_EQ(out.Run(x, static_cast<int>(v[0]), static_cast<int>(v[1]), 90, 50, 10, 1,
                        static_cast<int>(v[2]), static_cast<int>(v[3])),
                0);
      EXPECT_NEAR(out.period, v[4], 1e-10);
      EXPECT_NEAR(out.duration, v[5], 1e-10);
      EXPECT_NEAR(out.center, v[6], 1e-10);
      ++checked;
    } else if (line.key == "edge") {
      EdgeOut e;
      ASSERT_EQ(e.Run(x, static_cast<int>(v[0]), static_cast<int>(v[1]), 90, 50, 10, 1,
                      static_cast<int>(v[2]), static_cast<int>(v[3])),
                0);
      EXPECT_NEAR(e.start, v[4], 1e-10);
      EXPECT_NEAR(e.end, v[5], 1e-10);
      EXPECT_NEAR(e.slew, v[6], 1e-10);
      ++checked;
    }
  }
  // Lines with other keys are skipped silently, so this count keeps the test from passing without
  // having compared much.
  EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace qen
