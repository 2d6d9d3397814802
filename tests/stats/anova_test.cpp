/*
 * Checks the one-way, two-way and three-way analyses of variance and the contingency-table test in
 * two ways: numeric agreement with stored results, and the status each refused input gives. Data,
 * level codes and expected outputs come from one fixture parsed on first use and looked up by name
 * plus suffix. The refusal tests choose inputs that satisfy the earlier checks, so the expected
 * status shows which check comes first. Allocation failures are armed through shared state, so
 * each test that arms one must disarm it before a call meant to succeed.
 */
#include "stats/anova.h"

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

using Fixture = std::map<std::string, std::vector<double>>;

// The function-local static runs the parse once and keeps the map for the whole process, so
// references returned by at() stay valid between tests. If a key occurs twice, the last line wins.
const Fixture& Cases() {
  static const Fixture cases = [] {
    Fixture f;
    for (auto& line : testing::ReadKeyedValues("stats/data/anova.txt")) f[line.key] = line.values;
    return f;
  }();
  return cases;
}

// Returns a fresh vector, so a test may corrupt its levels without touching the shared fixture. A
// missing key makes at() throw, which fails the test instead of comparing nothing.
std::vector<std::int32_t> Levels(const std::string& key) {
  std::vector<std::int32_t> levels;
  for (double v : Cases().at(key)) levels.push_back(static_cast<std::int32_t>(v));
  return levels;
}

// The library forms the sums of squares from totals (sum y^2 - correction
// term); the fixture from deviations.  Their difference is rounding, far
// below what a wrong term would give.
void ExpectClose(double got, double want, const std::string& what) {
  // The bound is absolute up to magnitude 1 and relative above it: a wanted 250 allows 2.5e-8, a
  // wanted 0.01 allows 1e-10.
  EXPECT_NEAR(got, want, 1e-10 * std::max(1.0, std::fabs(want))) << what;
}

TEST(Anova, OneWayAgreesWithScipy) {
  const auto& y = Cases().at("oneway_a_y");
  const auto level = Levels("oneway_a_a");
  const auto& want = Cases().at("oneway_a_result");
  double out[7];
  ASSERT_EQ(QenFunc6(y.data(), level.data(), static_cast<std::int32_t>(y.size()), 3, &out[0],
                     &out[1], &out[2], &out[3], &out[4], &out[5], &out[6]),
            0);
  for (int i = 0; i < 7; ++i) ExpectClose(out[i], want[i], "one-way " + std::to_string(i));
}

// Levels are zero-based, so with three groups 3 is already too high. Group counts of 1 and of 6
// for six observations are both refused; the latter would leave 6 - 6 = 0 degrees of freedom
// within groups.
TEST(Anova, OneWayChecksInOrder) {
  const double y[6] = {1, 2, 3, 4, 5, 6};
  const std::int32_t good[6] = {0, 0, 1, 1, 2, 2};
  const std::int32_t negative[6] = {0, -1, 1, 1, 2, 2};
  const std::int32_t high[6] = {0, 3, 1, 1, 2, 2};
  // Every code is in range but level 1 never occurs, so only the check for empty levels can refuse
  // it.
  const std::int32_t empty[6] = {0, 0, 2, 2, 2, 0};
  double o[7];
  const auto run = [&](const std::int32_t* level, std::int32_t n, std::int32_t k) {
    return QenFunc6(y, level, n, k, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6]);
  };
  EXPECT_EQ(run(good, 0, 3), kSamplesNotPositive);
  EXPECT_EQ(run(good, 6, 1), kLevelCountRange);
  EXPECT_EQ(run(good, 6, 6), kLevelCountRange);
  EXPECT_EQ(run(negative, 6, 3), kLevelOutOfRange);
  EXPECT_EQ(run(high, 6, 3), kLevelOutOfRange);
  EXPECT_EQ(run(empty, 6, 3), kLevelWithoutData);
  testing::FailAllocation(2);
  EXPECT_EQ(run(good, 6, 3), kNoMemory);
  // Clears the armed failure; otherwise the successful run below could inherit it.
  testing::FailAllocation(0);
  // The group means 1.5, 3.5 and 5.5 lie around a grand mean of 3.5, so SSB = 2 * (4 + 0 + 4) =
  // 16, and each group adds 0.5 to SSW.
  ASSERT_EQ(run(good, 6, 3), 0);
  // Groups {1,2}, {3,4}, {5,6}: SSB 16, SSW 1.5, SST 17.5.
  EXPECT_DOUBLE_EQ(o[0], 16.0);
  EXPECT_DOUBLE_EQ(o[4], 1.5);
  EXPECT_DOUBLE_EQ(o[6], 17.5);
  EXPECT_DOUBLE_EQ(o[2], 16.0);  // (16 / 2) / (1.5 / 3)
}

struct TwoWayResult {
  double table[15];
  double sig[3];
};

// Forwards the cell size and level counts unchecked, so callers can pass ones that contradict the
// data. A negative level count marks a random factor; its magnitude is the number of levels.
StatusCode RunTwoWay(const std::string& name, std::int32_t perCell, std::int32_t la,
                     std::int32_t lb, TwoWayResult* r) {
  const auto& y = Cases().at(name + "_y");
  const auto a = Levels(name + "_a");
  const auto b = Levels(name + "_b");
  return QenFunc7(y.data(), a.data(), b.data(), static_cast<std::int32_t>(y.size()), perCell,
                  la, lb, r->table, &r->sig[0], &r->sig[1], &r->sig[2]);
}

TEST(Anova, TwoWayAgreesWithDeviationSums) {
  for (const char* name : {"twoway_fixed", "twoway_randomb", "twoway_mixed", "twoway_single"}) {
    // The result row starts with the two level counts and the cell size, then holds 15 table
    // entries from index 3 and three significances from index 18.
    const auto& want = Cases().at(std::string(name) + "_result");
    TwoWayResult r;
    ASSERT_EQ(RunTwoWay(name, static_cast<std::int32_t>(want[2]), static_cast<std::int32_t>(want[0]),
                        static_cast<std::int32_t>(want[1]), &r),
              0)
        << name;
    for (int i = 0; i < 15; ++i) ExpectClose(r.table[i], want[3 + i], name + std::to_string(i));
    for (int i = 0; i < 3; ++i) ExpectClose(r.sig[i], want[18 + i], name + std::string(" sig"));
  }
}

TEST(Anova, TwoWayChecksInOrder) {
  const std::string name = "twoway_fixed";  // 3 x 4 levels, 2 per cell, n = 24
  TwoWayResult r;
  EXPECT_EQ(RunTwoWay(name, 3, 3, 4, &r), kDataPointCount);
  // The magnitudes still give 3 * 4 * 2 = 24, so a negative count passes the size check.
  EXPECT_EQ(RunTwoWay(name, 2, 3, -4, &r), 0);
  // |INT32_MIN| times perCell must not wrap into a match with n.
  EXPECT_EQ(RunTwoWay(name, 2, std::numeric_limits<std::int32_t>::min(), 4, &r), kDataPointCount);
  // Fits in 32 bits by itself, but the products below do not. The first call passes n = 0, which a
  // product wrapped to 0 would match.
  const std::int32_t big = 1 << 30;
  const double y[2] = {1, 2};
  const std::int32_t l[2] = {0, 1};
  // 2^30 * 4 * 2^30 = 2^62 (wraps to 0 in 32 bits), and 2 levels with 2^31.
  EXPECT_EQ(QenFunc7(y, l, l, 0, big, 4, big, r.table, &r.sig[0], &r.sig[1], &r.sig[2]),
            kDataPointCount);
  // Here 2 * 1 * 1 equals n = 2, so the size check passes and the single level of the second
  // factor is what gets refused.
  EXPECT_EQ(QenFunc7(y, l, l, 2, 1, 2, 1, r.table, &r.sig[0], &r.sig[1], &r.sig[2]),
            kLevelCountRange);
  // Zero observations per cell agree with n = 0, so this gets past the size check as well and
  // fails for lack of data.
  EXPECT_EQ(QenFunc7(y, l, l, 0, 0, 2, 2, r.table, &r.sig[0], &r.sig[1], &r.sig[2]),
            kLevelWithoutData);
  // Fails each of four allocations in turn; every one must surface as a status.
  for (std::int64_t k = 1; k <= 4; ++k) {
    testing::FailAllocation(k);
    EXPECT_EQ(RunTwoWay(name, 2, 3, 4, &r), kNoMemory) << k;
    testing::FailAllocation(0);
  }
  // Level and balance errors.
  auto y24 = Cases().at(name + "_y");
  auto a = Levels(name + "_a");
  auto b = Levels(name + "_b");
  const auto run = [&](std::int32_t perCell, std::int32_t la) {
    return QenFunc7(y24.data(), a.data(), b.data(), 24, perCell, la, 4, r.table, &r.sig[0],
                    &r.sig[1], &r.sig[2]);
  };
  // The factor has levels 0 to 3, so 4 is the first value out of range.
  b[5] = 4;
  EXPECT_EQ(run(2, 3), kLevelOutOfRange);
  b = Levels(name + "_b");
  // Observation 0 moves to the cell of another observation.
  std::size_t other = 1;
  while (a[other] == a[0] && b[other] == b[0]) ++other;
  // The total stays 24 and all codes stay in range, but one cell drops to one observation and
  // another rises to three. Only the balance check can notice.
  a[0] = a[other];
  b[0] = b[other];
  EXPECT_EQ(run(2, 3), kUnbalancedDesign);
  // One observation per cell with a random factor.
  const auto& single = Cases().at("twoway_single_y");
  const auto sa = Levels("twoway_single_a");
  const auto sb = Levels("twoway_single_b");
  // With 3 * 5 cells of one observation there is no variation within cells to estimate an error
  // from, and the negative count makes the first factor random.
  EXPECT_EQ(QenFunc7(single.data(), sa.data(), sb.data(), 15, 1, -3, 5, r.table, &r.sig[0],
                     &r.sig[1], &r.sig[2]),
            kRandomEffectRefused);
}

TEST(Anova, ThreeWayAgreesWithDeviationSumsInEveryModel) {
  for (int model = 0; model < 8; ++model) {
    const std::string name = "threeway_m" + std::to_string(model);
    const auto& y = Cases().at(name + "_y");
    const auto a = Levels(name + "_a");
    const auto b = Levels(name + "_b");
    const auto c = Levels(name + "_c");
    // Layout: three level counts, the cell size, 32 table entries from index 4, then seven
    // significances from index 36.
    const auto& want = Cases().at(name + "_result");
    double table[32];
    double sig[7];
    ASSERT_EQ(QenFunc8(y.data(), a.data(), b.data(), c.data(), static_cast<std::int32_t>(y.size()),
                       static_cast<std::int32_t>(want[3]), static_cast<std::int32_t>(want[0]),
                       static_cast<std::int32_t>(want[1]), static_cast<std::int32_t>(want[2]),
                       table, &sig[0], &sig[1], &sig[2], &sig[3], &sig[4], &sig[5], &sig[6]),
              0)
        << name;
    for (int i = 0; i < 32; ++i) ExpectClose(table[i], want[4 + i], name + " " + std::to_string(i));
    for (int i = 0; i < 7; ++i) ExpectClose(sig[i], want[36 + i], name + " sig " + std::to_string(i));
  }
}

TEST(Anova, ThreeWayChecksInOrder) {
  const std::string name = "threeway_m0";  // 2 x 3 x 2, 3 per cell, n = 36
  const auto& y = Cases().at(name + "_y");
  auto a = Levels(name + "_a");
  auto b = Levels(name + "_b");
  auto c = Levels(name + "_c");
  double t[32];
  double s[7];
  const auto run = [&](std::int32_t n, std::int32_t perCell, std::int32_t la, std::int32_t lb,
                       std::int32_t lc) {
    return QenFunc8(y.data(), a.data(), b.data(), c.data(), n, perCell, la, lb, lc, t, &s[0],
                    &s[1], &s[2], &s[3], &s[4], &s[5], &s[6]);
  };
  EXPECT_EQ(run(36, 2, 2, 3, 2), kDataPointCount);
  // The product 2 * 3 * 2 * 1 matches n = 12, so the refusal comes from a later check than the one
  // above.
  EXPECT_EQ(run(12, 1, 2, 3, 2), kLevelWithoutData);
  // 1 * 6 * 2 * 3 is still 36, which leaves the single level as the reason.
  EXPECT_EQ(run(36, 3, 1, 6, 2), kLevelCountRange);
  // A cell size of 0 makes the product 0 whatever the level counts are, so it matches n = 0. The
  // next call has a nonzero cell size, and the huge magnitude then fails the size check.
  EXPECT_EQ(run(0, 0, std::numeric_limits<std::int32_t>::min(), 2, 2), kLevelWithoutData);
  EXPECT_EQ(run(36, 3, std::numeric_limits<std::int32_t>::min(), 3, 2), kDataPointCount);
  for (std::int64_t k = 1; k <= 8; ++k) {
    testing::FailAllocation(k);
    EXPECT_EQ(run(36, 3, 2, 3, 2), kNoMemory) << k;
    testing::FailAllocation(0);
  }
  // A out of range is found before B at the same observation.
  a[4] = 2;
  b[4] = -1;
  EXPECT_EQ(run(36, 3, 2, 3, 2), kLevelOutOfRange);
  // Both factors are restored so that the change to the third is the only defect left.
  a = Levels(name + "_a");
  b = Levels(name + "_b");
  c[7] = 1 - c[7];  // one cell loses an observation, another gains one
  EXPECT_EQ(run(36, 3, 2, 3, 2), kUnbalancedDesign);
}

TEST(Anova, ContingencyAgreesWithScipy) {
  for (const char* name : {"table_small", "table_wide", "table_independent"}) {
    // The first two values are the table's dimensions; the counts follow row by row from index 2.
    const auto& v = Cases().at(std::string(name) + "_counts");
    const auto& want = Cases().at(std::string(name) + "_result");
    std::vector<std::int32_t> counts;
    for (std::size_t i = 2; i < v.size(); ++i) counts.push_back(static_cast<std::int32_t>(v[i]));
    double chi = -1, sig = -1;
    ASSERT_EQ(QenFunc31(static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                        counts.data(), &chi, &sig),
              0)
        << name;
    EXPECT_NEAR(chi, want[0], 1e-12 * std::max(1.0, want[0])) << name;
    EXPECT_NEAR(sig, want[1], 1e-12) << name;
  }
}

TEST(Anova, ContingencyChecksInOrder) {
  const std::int32_t counts[6] = {1, 2, 3, 4, -1, 6};
  double chi = 7, sig = 7;
  // A negative dimension is reported as such, although it is also below two: the sign is tested
  // first.
  EXPECT_EQ(QenFunc31(-2, 3, counts, &chi, &sig), kNegativeCount);
  EXPECT_EQ(QenFunc31(3, -1, counts, &chi, &sig), kNegativeCount);
  EXPECT_EQ(QenFunc31(1, 3, counts, &chi, &sig), kCategoriesBelowTwo);
  EXPECT_EQ(QenFunc31(3, 0, counts, &chi, &sig), kCategoriesBelowTwo);
  // The size is checked before any count is read.
  EXPECT_EQ(QenFunc31(65536, 32768, counts, &chi, &sig), kNoMemory);
  EXPECT_EQ(QenFunc31(2, 3, counts, &chi, &sig), kNegativeCount);
  testing::FailAllocation(1);
  // A 2 x 2 table reads only the first four counts, so the -1 at index 4 does not get in the way
  // of the allocation failure.
  EXPECT_EQ(QenFunc31(2, 2, counts, &chi, &sig), kNoMemory);
  testing::FailAllocation(2);
  EXPECT_EQ(QenFunc31(2, 2, counts, &chi, &sig), kNoMemory);
  testing::FailAllocation(0);
  // The statistic still holds its starting 7, so none of the refused calls wrote to it.
  EXPECT_EQ(chi, 7);
  // A zero column total: NaN statistic and significance, no error.
  const std::int32_t zeroColumn[4] = {0, 5, 0, 7};
  // The first column sums to 0, so its expected counts are 0 and its terms are 0 / 0.
  ASSERT_EQ(QenFunc31(2, 2, zeroColumn, &chi, &sig), 0);
  EXPECT_TRUE(std::isnan(chi));
  EXPECT_TRUE(std::isnan(sig));
}

}  // namespace
}  // namespace qen
