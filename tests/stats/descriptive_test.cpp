/*
 * Exercises the descriptive statistics exports, from means and moments to sorting, histograms,
 * modes, normalization and mean squared error. The first test compares results with a reference
 * table that LoadSamples builds from a data file; the others carry small inline inputs whose
 * answers can be worked by hand. Outputs are often preset to marker values, which shows whether a
 * rejected call wrote to them. The allocation test works through state shared with the support
 * code, so it switches the forced failure off again before it ends.
 */
#include "stats/descriptive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = std::numeric_limits<double>::epsilon();

struct Sample {
  std::vector<double> x;
  // mean, var, sd, rms, median, m2, m3, m4, m5
  std::vector<double> stats;
};

// Joins two lines of the file into one entry: x_foo and stats_foo both land under foo. Indexing
// the map creates the entry on first sight, so the two lines may come in either order; keys with
// other prefixes are ignored.
std::map<std::string, Sample> LoadSamples() {
  std::map<std::string, Sample> samples;
  for (const auto& line : testing::ReadKeyedValues("stats/data/descriptive.txt")) {
    if (line.key.rfind("x_", 0) == 0) samples[line.key.substr(2)].x = line.values;
    if (line.key.rfind("stats_", 0) == 0) samples[line.key.substr(6)].stats = line.values;
  }
  return samples;
}

// Mean of |v - center|^power, used to scale tolerances. Absolute values stop terms cancelling: for
// {-1, 1} about 0 with power 3 it gives 1, where the signed mean would give 0 and leave no room
// for rounding. An empty x divides 0 by 0.
double Abs2(const std::vector<double>& x, double center, int power) {
  double s = 0.0;
  for (double v : x) s += std::pow(std::fabs(v - center), power);
  return s / static_cast<double>(x.size());
}

TEST(Descriptive, AgreesWithNumpy) {
  const auto samples = LoadSamples();
  // Without this count an empty table would skip the loop and the test would pass.
  ASSERT_EQ(samples.size(), 4u);
  for (const auto& [name, s] : samples) {
    ASSERT_EQ(s.stats.size(), 9u) << name;
    const auto n = static_cast<std::int32_t>(s.x.size());
    const double scale = Abs2(s.x, 0.0, 2);  // mean of x^2
    double mean = 0, var = 0, sd = 0, rms = 0, median = 0;
    ASSERT_EQ(QenFunc122(s.x.data(), n, &mean), 0);
    // The bound scales with the root mean square, not the mean, because large terms of opposite
    // sign can leave a mean near zero that still carries their rounding.
    EXPECT_NEAR(mean, s.stats[0], 4 * n * kEps * std::sqrt(scale)) << name;
    ASSERT_EQ(QenFunc184(s.x.data(), n, &mean, &var), 0);
    // The one-pass form cancels sum x^2 / n against mean^2.
    EXPECT_NEAR(var, s.stats[1], 4 * n * kEps * scale) << name;
    ASSERT_EQ(QenFunc166(s.x.data(), n, &mean, &sd), 0);
    EXPECT_NEAR(sd, s.stats[2], 4 * n * kEps * s.stats[2]) << name;
    ASSERT_EQ(QenFunc150(s.x.data(), n, &rms), 0);
    EXPECT_NEAR(rms, s.stats[3], 4 * n * kEps * s.stats[3]) << name;
    ASSERT_EQ(QenFunc123(s.x.data(), n, &median), 0);
    EXPECT_EQ(median, s.stats[4]) << name;
    for (int order = 2; order <= 5; ++order) {
      double moment = 0;
      ASSERT_EQ(QenFunc125(s.x.data(), n, order, &moment), 0);
      const double bound = 8 * order * n * kEps * Abs2(s.x, s.stats[0], order);
      // Index 3 + order maps orders 2 to 5 onto entries 5 to 8, m2 to m5.
      EXPECT_NEAR(moment, s.stats[3 + order], bound) << name << " order " << order;
    }
    // Starts at 1 so that a call that writes nothing fails the comparison with 0, the value of the
    // first central moment up to rounding.
    double m1 = 1.0;
    ASSERT_EQ(QenFunc125(s.x.data(), n, 1, &m1), 0);
    EXPECT_NEAR(m1, 0.0, 4 * n * kEps * std::sqrt(scale)) << name;
  }
}

TEST(Descriptive, SizeAndOrderChecks) {
  const double x[2] = {1, 2};
  double out = 7.0;
  double out2 = 7.0;
  EXPECT_EQ(QenFunc122(x, 0, &out), kSamplesNotPositive);
  EXPECT_EQ(QenFunc184(x, -1, &out, &out2), kSamplesNotPositive);
  EXPECT_EQ(QenFunc166(x, 0, &out, &out2), kSamplesNotPositive);
  EXPECT_EQ(QenFunc150(x, 0, &out), kSamplesNotPositive);
  EXPECT_EQ(QenFunc123(x, 0, &out), kSamplesNotPositive);
  // Both size and order are bad here; the size is reported, so it is checked first.
  EXPECT_EQ(QenFunc125(x, 0, 0, &out), kSamplesNotPositive);
  EXPECT_EQ(QenFunc125(x, 2, 0, &out), kOrderNotPositive);
  EXPECT_EQ(out, 7.0);
  EXPECT_EQ(out2, 7.0);
  ComplexValue z[1] = {{3, 4}};
  // Unlike the real-valued calls above, this one overwrites its output with NaN on a bad size, so
  // it has to come after the checks that out is still 7.
  EXPECT_EQ(QenFunc369(z, 0, &out), kSamplesNotPositive);
  EXPECT_TRUE(std::isnan(out));
}

TEST(Descriptive, ComplexRms) {
  const ComplexValue z[2] = {{3, 4}, {0, -1}};
  double rms = 0;
  ASSERT_EQ(QenFunc369(z, 2, &rms), 0);
  // The squared magnitudes are 25 and 1, and their mean is 13.
  EXPECT_DOUBLE_EQ(rms, std::sqrt(13.0));
}

TEST(Descriptive, HugeMomentOrderEndsWithTheRepeatedProduct) {
  // d = -1, +1 and d = -2, +2: every power is +-1, 0 or infinite long
  // before the order is reached.
  const double unit[2] = {-1, 1};
  const double two[2] = {0, 4};
  const double tiny[2] = {-0.25, 0.25};
  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  double m = 5;
  // The largest int32 is odd, so the powers of -1 and 1 cancel to 0; big - 1 is even, so both are
  // 1 and so is their mean.
  ASSERT_EQ(QenFunc125(unit, 2, big, &m), 0);
  EXPECT_EQ(m, 0.0);
  ASSERT_EQ(QenFunc125(unit, 2, big - 1, &m), 0);
  EXPECT_EQ(m, 1.0);
  ASSERT_EQ(QenFunc125(two, 2, big - 1, &m), 0);
  EXPECT_EQ(m, kInf);
  ASSERT_EQ(QenFunc125(two, 2, big, &m), 0);
  EXPECT_TRUE(std::isnan(m));  // -inf + inf
  // 0.25^k is 2^(-2k), which falls below the smallest subnormal once k passes 537, so both terms
  // become zero.
  ASSERT_EQ(QenFunc125(tiny, 2, big, &m), 0);
  EXPECT_EQ(m, 0.0);
}

TEST(Descriptive, SortGathersNaNsFirst) {
  // A nonzero descending reverses only the numbers; NaNs stay in front in both directions.
  struct Case {
    std::vector<double> x;
    std::int32_t descending;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {{3, kNaN, 1, kNaN}, 0, {kNaN, kNaN, 1, 3}},
      {{3, kNaN, 1, kNaN}, 1, {kNaN, kNaN, 3, 1}},
      {{kNaN, kNaN, kNaN}, 0, {kNaN, kNaN, kNaN}},
      {{kNaN, 2, kNaN, -kInf, 5, kInf, 0}, 0, {kNaN, kNaN, -kInf, 0, 2, 5, kInf}},
      {{2, 2, -1, 7}, 1, {7, 2, 2, -1}},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    std::vector<double> in = c.x;
    std::vector<double> y(c.x.size(), 99.0);
    ASSERT_EQ(QenFunc160(in.data(), n, c.descending, y.data()), 0);
    for (std::int32_t i = 0; i < n; ++i) {
      // Compared through SameDouble because a NaN is unequal to itself under ==.
      EXPECT_TRUE(testing::SameDouble(y[i], c.expected[i])) << i;
      EXPECT_TRUE(testing::SameDouble(in[i], c.x[i])) << "input changed at " << i;
    }
    // A null output sorts in place. This runs second because it destroys the input that the
    // copying form must leave alone.
    ASSERT_EQ(QenFunc160(in.data(), n, c.descending, nullptr), 0);
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(testing::SameDouble(in[i], c.expected[i])) << i;
    }
  }
  double one = 4.5;
  double y1 = 0;
  ASSERT_EQ(QenFunc160(&one, 1, 0, &y1), 0);
  EXPECT_EQ(y1, 4.5);
  EXPECT_EQ(QenFunc160(&one, 0, 0, &y1), kSamplesNotPositive);
}

TEST(Descriptive, Median) {
  double m = 0;
  const double even[4] = {4, 1, 3, 2};
  ASSERT_EQ(QenFunc123(even, 4, &m), 0);
  EXPECT_EQ(m, 2.5);
  const double withNaN[2] = {1, kNaN};
  EXPECT_EQ(QenFunc123(withNaN, 2, &m), kNaNInput);
  EXPECT_TRUE(std::isnan(m));
  const double one[1] = {-3.25};
  ASSERT_EQ(QenFunc123(one, 1, &m), 0);
  EXPECT_EQ(m, -3.25);
  const double odd[5] = {9, -1, 4, 4, 0};
  ASSERT_EQ(QenFunc123(odd, 5, &m), 0);
  EXPECT_EQ(m, 4.0);
}

TEST(Descriptive, HistogramBinsAndIgnoredValues) {
  const double x[9] = {0, 0.5, 1, 1.5, -0.1, kNaN, 1e300, -kInf, kInf};
  // Starting from -1 shows that the call sets the counts and does not add to what is there.
  std::int32_t counts[2] = {-1, -1};
  double centers[2] = {0, 0};
  ASSERT_EQ(QenFunc90(x, 9, 0.0, 1.0, counts, centers, 2), 0);
  // Only 0 falls in [0, 0.5). The second bin takes 0.5, its lower edge, and 1, since the top
  // itself is included; the other six values are ignored.
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(centers[0], 0.25);
  EXPECT_EQ(centers[1], 0.75);
  EXPECT_EQ(QenFunc90(x, 9, 1.0, 1.0, counts, centers, 2), kTopNotAboveBase);
  // Size and range are both bad; the range error wins.
  EXPECT_EQ(QenFunc90(x, 0, 2.0, 1.0, counts, centers, 2), kTopNotAboveBase);
  EXPECT_EQ(QenFunc90(x, 0, 0.0, 1.0, counts, centers, 2), kSamplesNotPositive);
  EXPECT_EQ(QenFunc90(x, 9, 0.0, 1.0, counts, centers, 0), kSamplesNotPositive);
  // A NaN base passes the order test; only the value equal to top counts.
  ASSERT_EQ(QenFunc90(x, 9, kNaN, 1.0, counts, centers, 2), 0);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 1);
}

TEST(Descriptive, ModeIsTheFirstFullestBin) {
  const double x[4] = {0.1, 0.2, 0.8, 0.9};
  double mode = 0;
  // Both bins hold two values, and the tie goes to the lower one, whose center is 0.25.
  ASSERT_EQ(QenFunc124(x, 4, 0.0, 1.0, 2, &mode), 0);
  EXPECT_EQ(mode, 0.25);
  const double later[3] = {0.1, 0.8, 0.9};
  ASSERT_EQ(QenFunc124(later, 3, 0.0, 1.0, 2, &mode), 0);
  EXPECT_EQ(mode, 0.75);
  // With no value in [5, 6] all counts tie at zero, so the first bin wins: width 0.25, center 5 +
  // 0.125.
  ASSERT_EQ(QenFunc124(later, 3, 5.0, 6.0, 4, &mode), 0);
  EXPECT_EQ(mode, 5.125);  // every bin empty
  EXPECT_EQ(QenFunc124(later, 3, 0.0, 1.0, 0, &mode), kSamplesNotPositive);
  EXPECT_EQ(QenFunc124(later, 3, 1.0, 0.0, 2, &mode), kTopNotAboveBase);
}

TEST(Descriptive, AllModes) {
  // With nbins 0 equal values are counted; otherwise bins span the data's own minimum to maximum
  // and their centers are returned. A highest count of 1 yields no mode, as in {1, 2, 3}. When all
  // values are equal, as in {7, 7}, the value itself is the mode even with bins.
  struct Case {
    std::vector<double> x;
    std::int32_t nbins;
    std::int32_t capacity;
    std::int32_t found;
    std::vector<double> modes;
  };
  const std::vector<Case> cases = {
      {{1, 2, 2, 3, 3}, 0, 4, 2, {2, 3}},
      {{1, 2, 3}, 0, 4, 0, {}},
      {{5, 5, 5}, 0, 4, 1, {5}},
      {{1, 2, 2, 3, 3}, 0, 1, 2, {2}},
      {{3, 3, 1, 2, 2, 3}, 0, 4, 1, {3}},
      {{0, 0, 1, 1}, 2, 4, 2, {0.25, 0.75}},
      {{0, 0, 0, 1}, 2, 4, 1, {0.25}},
      {{0, 0.4, 0.6, 1}, 2, 4, 2, {0.25, 0.75}},
      {{0, 1, 2, 3}, 4, 4, 0, {}},
      {{7, 7}, 3, 4, 1, {7}},
      {{7}, 3, 4, 0, {}},
      {{1, 2, 2}, 0, 0, 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> modes(4, -9.0);
    // Carries the capacity in and the number of modes out. The number may exceed the capacity: {1,
    // 2, 2, 3, 3} with room for 1 reports 2 but writes only the value 2.
    std::int32_t count = c.capacity;
    ASSERT_EQ(QenFunc340(c.x.data(), static_cast<std::int32_t>(c.x.size()), c.nbins,
                         modes.data(), &count),
              0);
    EXPECT_EQ(count, c.found);
    for (std::size_t i = 0; i < c.modes.size(); ++i) EXPECT_EQ(modes[i], c.modes[i]) << i;
    for (std::size_t i = c.modes.size(); i < modes.size(); ++i) EXPECT_EQ(modes[i], -9.0);
  }
  std::int32_t count = 3;
  double modes[3];
  EXPECT_EQ(QenFunc340(modes, 0, 0, modes, &count), kSamplesNotPositive);
  EXPECT_EQ(count, 0);
}

// FailAllocation(k) makes the k-th following allocation fail and 0 turns this off. Failing a later
// one shows that blocks obtained before it are released, which the live block count confirms at
// the end.
TEST(Descriptive, ScratchFailuresAreReported) {
  const double x[6] = {1, 2, 2, 3, 3, 9};
  const std::int64_t live = testing::LiveBlockCount();
  double out = -1;
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc123(x, 6, &out), kNoMemory);
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc124(x, 6, 0, 10, 3, &out), kNoMemory);
  testing::FailAllocation(2);
  EXPECT_EQ(QenFunc124(x, 6, 0, 10, 3, &out), kNoMemory);
  testing::FailAllocation(0);
  EXPECT_EQ(out, -1);
  for (std::int32_t nbins : {0, 3}) {
    for (std::int64_t k = 1; k <= 3; ++k) {
      double modes[4] = {-9, -9, -9, -9};
      std::int32_t count = 4;
      testing::FailAllocation(k);
      EXPECT_EQ(QenFunc340(x, 6, nbins, modes, &count), kNoMemory) << nbins << " " << k;
      testing::FailAllocation(0);
      EXPECT_EQ(count, 0);
      EXPECT_EQ(modes[0], -9);
      // A third request never happens with nbins 0, so k = 3 would let the call succeed and break
      // the expectation.
      if (nbins == 0 && k == 2) break;  // the sorting method allocates twice
    }
  }
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

TEST(Descriptive, Normalize) {
  std::vector<double> x = {1, 2, 4, 7};
  std::vector<double> y(4);
  double mean = 0, sd = 0;
  ASSERT_EQ(QenFunc132(x.data(), 4, y.data(), &mean, &sd), 0);
  EXPECT_EQ(mean, 3.5);
  // The squared deviations 6.25, 2.25, 0.25 and 12.25 add up to 21, divided by n = 4 and not by n
  // - 1.
  EXPECT_DOUBLE_EQ(sd, std::sqrt(21.0 / 4.0));
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(y[i], (x[i] - 3.5) / std::sqrt(5.25), 4 * kEps);
  // The 2 by 2 form must match the flat form bit for bit. It overwrites x, so the comparison with
  // the original values comes first.
  ASSERT_EQ(QenFunc133(x.data(), 2, 2, nullptr, &mean, &sd), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(x[i], y[i]);
  std::vector<double> flat = {2, 2, 2};
  // A constant input succeeds with sd 0, and each element becomes 0 / 0.
  ASSERT_EQ(QenFunc132(flat.data(), 3, nullptr, &mean, &sd), 0);
  EXPECT_EQ(mean, 2.0);
  EXPECT_EQ(sd, 0.0);
  for (double v : flat) EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(QenFunc132(flat.data(), 0, nullptr, &mean, &sd), kSamplesNotPositive);
  EXPECT_EQ(QenFunc133(flat.data(), 0, 3, nullptr, &mean, &sd), kSamplesNotPositive);
  EXPECT_EQ(QenFunc133(flat.data(), 3, -1, nullptr, &mean, &sd), kSamplesNotPositive);
  // The product is checked before any value is read.
  EXPECT_EQ(QenFunc133(flat.data(), 65536, 32768, nullptr, &mean, &sd), kNoMemory);
  // 46341 squared is 2147488281, just over the int32 maximum 2147483647; 46340 squared would still
  // fit.
  EXPECT_EQ(QenFunc133(flat.data(), 46341, 46341, nullptr, &mean, &sd), kNoMemory);
}

TEST(Descriptive, MeanSquaredErrorAccumulatesSquaredDifferences) {
  // The squares are near 1e16, where doubles are 2 apart, so expanding the square could lose the
  // 1. Subtracting first gives exactly 1.
  const double a[1] = {1e8 + 1};
  const double b[1] = {1e8};
  double mse = 0;
  ASSERT_EQ(MeanSquaredError(a, 1, b, 1, &mse), 0);
  EXPECT_EQ(mse, 1.0);
  const double x[3] = {1, 2, 3};
  const double y[5] = {2, 2, 5, 100, 100};
  // Only the common length of 3 counts: (1 + 0 + 4) / 3. The size mismatch is a warning, so the
  // result is still written.
  ASSERT_EQ(MeanSquaredError(x, 3, y, 5, &mse), kWarnSizesDiffer);
  EXPECT_DOUBLE_EQ(mse, 5.0 / 3.0);
  ASSERT_EQ(MeanSquaredError(y, 5, x, 3, &mse), kWarnSizesDiffer);
  EXPECT_DOUBLE_EQ(mse, 5.0 / 3.0);
  mse = -1;
  EXPECT_EQ(MeanSquaredError(x, 0, y, 5, &mse), kSamplesNotPositive);
  EXPECT_EQ(MeanSquaredError(x, 3, y, 0, &mse), kSamplesNotPositive);
  EXPECT_EQ(mse, -1);
}

}  // namespace
}  // namespace qen
