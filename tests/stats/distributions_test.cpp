/*
 * Checks the normal, Student t, F and chi-square probabilities and their inverses. The reference
 * test reads lines of arguments followed by the expected value and picks the call and tolerance by
 * key. Inverses found by bisection go through ExpectBisected, which allows a result to fall short
 * of the quantile but hardly to exceed it. The edge tests pin down infinities, NaN, the order of
 * argument checks and whether a rejected call leaves its output alone; the last test covers
 * quantiles far from zero.
 */
#include "stats/distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The bisection returns the lower end of a bracket at most 1e-4 wide that
// holds the quantile q; the slack covers the probability's own rounding.
void ExpectBisected(double got, double q, const std::string& where) {
  // Absolute for small quantiles and relative above 1: a quantile of 10686.69 gets a slack of
  // about 1.07e-5.
  const double slack = 1e-9 * std::max(1.0, std::fabs(q));
  EXPECT_LE(got, q + slack) << where;
  EXPECT_LE(q - got, 1e-4 + slack) << where;
}

TEST(Distributions, AgreeWithScipy) {
  const auto lines = testing::ReadKeyedValues("stats/data/distributions.txt");
  ASSERT_GT(lines.size(), 200u);
  for (const auto& line : lines) {
    const auto& v = line.values;
    std::string where = line.key;
    for (double a : v) where += " " + std::to_string(a);
    // NaN fails every tolerance check below, so a call that returns 0 without writing its result
    // is caught.
    double r = kNaN;
    if (line.key == "norm") {
      ASSERT_EQ(QenFunc134(v[0], &r), 0);
      // This tolerance is absolute and wide because the function is an approximation: at 0 it
      // gives 0.5000001555, not 0.5.
      EXPECT_NEAR(r, v[1], 1.2e-5) << where;
    } else if (line.key == "normppf") {
      ASSERT_EQ(QenFunc106(v[0], &r), 0);
      EXPECT_NEAR(r, v[1], 4.5e-4) << where;
    } else if (line.key == "t") {
      ASSERT_EQ(QenFunc181(v[0], static_cast<std::int32_t>(v[1]), &r), 0);
      // Relative to the expected value, so small lower-tail probabilities must keep their digits
      // too.
      EXPECT_NEAR(r, v[2], 4e-13 * v[2]) << where;
    } else if (line.key == "tppf") {
      ASSERT_EQ(QenFunc107(v[0], static_cast<std::int32_t>(v[1]), &r), 0);
      ExpectBisected(r, v[2], where);
    } else if (line.key == "f") {
      ASSERT_EQ(QenFunc83(v[0], static_cast<std::int32_t>(v[1]),
                          static_cast<std::int32_t>(v[2]), &r),
                0);
      // 1 - I: absolute against the complement's rounding.
      EXPECT_NEAR(r, v[3], 4e-13 * std::max(v[3], 1.0 - v[3]) + 1e-16) << where;
    } else if (line.key == "fppf") {
      ASSERT_EQ(QenFunc104(v[0], static_cast<std::int32_t>(v[1]),
                           static_cast<std::int32_t>(v[2]), &r),
                0);
      ExpectBisected(r, v[3], where);
    } else if (line.key == "chi2") {
      // The relative tolerance stays at 1e-13 up to 100 degrees of freedom and then grows, to
      // 1e-12 at 1000. The 1e-300 floor keeps the bound above zero when the expected value is 0.
      ASSERT_EQ(QenFunc190(v[0], static_cast<std::int32_t>(v[1]), &r), 0);
      // The incomplete gamma prefactor's rounding grows with dof.
      EXPECT_NEAR(r, v[2], std::max(1e-13, 1e-15 * v[1]) * std::max(v[2], 1e-300)) << where;
    } else if (line.key == "chi2ppf") {
      ASSERT_EQ(QenFunc108(v[0], static_cast<std::int32_t>(v[1]), &r), 0);
      ExpectBisected(r, v[2], where);
    } else {
      // A misspelled or new key fails here instead of being skipped unnoticed.
      ADD_FAILURE() << "unknown line " << line.key;
    }
  }
}

TEST(Distributions, ProbabilityEdges) {
  double p = -1;
  ASSERT_EQ(QenFunc134(0.0, &p), 0);
  EXPECT_NEAR(p, 0.5000001555, 1e-10);
  ASSERT_EQ(QenFunc134(-1.96, &p), 0);
  EXPECT_NEAR(p, 0.0250058, 1e-7);
  // NaN handling differs by function: this one and QenFunc190 return 0 with a NaN result, while
  // QenFunc181 and QenFunc83 return kNaNInput and still write NaN.
  ASSERT_EQ(QenFunc134(kNaN, &p), 0);
  EXPECT_TRUE(std::isnan(p));
  for (std::int32_t dof : {1, 7, 1000000}) {
    ASSERT_EQ(QenFunc181(0.0, dof, &p), 0);
    EXPECT_EQ(p, 0.5);
    ASSERT_EQ(QenFunc181(kInf, dof, &p), 0);
    EXPECT_EQ(p, 1.0);
    ASSERT_EQ(QenFunc181(-kInf, dof, &p), 0);
    EXPECT_EQ(p, 0.0);
  }
  // Bad degrees of freedom leave p at 7 and are reported even when the argument is NaN as well.
  p = 7;
  EXPECT_EQ(QenFunc181(1.0, 0, &p), kDegreesOfFreedom);
  EXPECT_EQ(QenFunc181(kNaN, 0, &p), kDegreesOfFreedom);
  EXPECT_EQ(p, 7);
  EXPECT_EQ(QenFunc181(kNaN, 3, &p), kNaNInput);
  EXPECT_TRUE(std::isnan(p));
  // The F distribution has no mass below zero, so negative arguments are valid and give 0.
  for (double f : {0.0, -3.0, -kInf}) {
    ASSERT_EQ(QenFunc83(f, 2, 3, &p), 0);
    EXPECT_EQ(p, 0.0);
  }
  ASSERT_EQ(QenFunc83(kInf, 2, 3, &p), 0);
  EXPECT_EQ(p, 1.0);
  p = 7;
  EXPECT_EQ(QenFunc83(1.0, 0, 3, &p), kDegreesOfFreedom);
  EXPECT_EQ(QenFunc83(1.0, 3, -1, &p), kDegreesOfFreedom);
  EXPECT_EQ(p, 7);
  EXPECT_EQ(QenFunc83(kNaN, 2, 3, &p), kNaNInput);
  EXPECT_TRUE(std::isnan(p));
  ASSERT_EQ(QenFunc190(0.0, 3, &p), 0);
  EXPECT_EQ(p, 0.0);
  ASSERT_EQ(QenFunc190(-1.0, 3, &p), 0);
  EXPECT_EQ(p, 0.0);
  ASSERT_EQ(QenFunc190(kInf, 3, &p), 0);
  EXPECT_EQ(p, 1.0);
  ASSERT_EQ(QenFunc190(kNaN, 3, &p), 0);
  EXPECT_TRUE(std::isnan(p));
  p = 7;
  EXPECT_EQ(QenFunc190(1.0, 0, &p), kDegreesOfFreedom);
  EXPECT_EQ(p, 7);
  // Far out in the tail the fraction underflows: probability 1, no hang.
  ASSERT_EQ(QenFunc190(1e300, 5, &p), 0);
  EXPECT_EQ(p, 1.0);
}

TEST(Distributions, InverseEdges) {
  double x = 7;
  ASSERT_EQ(QenFunc106(0.975, &x), 0);
  // The true quantile is 1.959964; the result is about 4.3e-4 higher, inside the 4.5e-4 allowed
  // against the reference data.
  EXPECT_NEAR(x, 1.960395, 1e-6);
  ASSERT_EQ(QenFunc106(0.5, &x), 0);
  EXPECT_NEAR(x, -1.0e-7, 1e-8);
  ASSERT_EQ(QenFunc106(0.0, &x), 0);
  EXPECT_EQ(x, -kInf);
  ASSERT_EQ(QenFunc106(1.0, &x), 0);
  EXPECT_EQ(x, kInf);
  ASSERT_EQ(QenFunc106(kNaN, &x), 0);
  EXPECT_TRUE(std::isnan(x));
  x = 7;
  EXPECT_EQ(QenFunc106(1.5, &x), kProbabilityRange);
  EXPECT_EQ(QenFunc106(-0.1, &x), kProbabilityRange);
  EXPECT_EQ(x, 7);

  // The quantile is 0 and the lower end of the final bracket is returned, so the result may be
  // slightly negative but not positive.
  ASSERT_EQ(QenFunc107(0.5, 5, &x), 0);
  EXPECT_LE(x, 0.0);
  EXPECT_GE(x, -1e-4);
  ASSERT_EQ(QenFunc107(0.975, 1, &x), 0);
  EXPECT_NEAR(x, 12.706, 1e-3);
  ASSERT_EQ(QenFunc107(0.0, 1, &x), 0);
  EXPECT_EQ(x, -kInf);
  ASSERT_EQ(QenFunc107(1.0, 1, &x), 0);
  EXPECT_EQ(x, kInf);
  // F and chi-square start at 0, so probability 0 maps to 0 here, where the t inverse gives minus
  // infinity.
  ASSERT_EQ(QenFunc104(0.0, 2, 3, &x), 0);
  EXPECT_EQ(x, 0.0);
  ASSERT_EQ(QenFunc104(1.0, 2, 3, &x), 0);
  EXPECT_EQ(x, kInf);
  ASSERT_EQ(QenFunc104(1e-12, 2, 3, &x), 0);
  EXPECT_NEAR(x, 1e-6, 1e-4);
  ASSERT_EQ(QenFunc108(0.0, 4, &x), 0);
  EXPECT_EQ(x, 0.0);
  ASSERT_EQ(QenFunc108(1.0, 4, &x), 0);
  EXPECT_EQ(x, kInf);

  // Check order: degrees of freedom, NaN p, range (107 and 104); NaN p,
  // range, degrees of freedom (108).
  x = 7;
  EXPECT_EQ(QenFunc107(kNaN, 0, &x), kDegreesOfFreedom);
  EXPECT_EQ(QenFunc107(2.0, 0, &x), kDegreesOfFreedom);
  EXPECT_EQ(QenFunc107(2.0, 3, &x), kProbabilityRange);
  EXPECT_EQ(QenFunc104(kNaN, 1, 0, &x), kDegreesOfFreedom);
  EXPECT_EQ(QenFunc104(-1.0, 1, 1, &x), kProbabilityRange);
  // Both arguments are bad; here the range error wins, whereas QenFunc107 reports the degrees of
  // freedom for the same pair.
  EXPECT_EQ(QenFunc108(2.0, 0, &x), kProbabilityRange);
  EXPECT_EQ(QenFunc108(0.5, 0, &x), kDegreesOfFreedom);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(QenFunc107(kNaN, 3, &x), kNaNInput);
  EXPECT_TRUE(std::isnan(x));
  x = 7;
  EXPECT_EQ(QenFunc104(kNaN, 2, 3, &x), kNaNInput);
  EXPECT_TRUE(std::isnan(x));
  x = 7;
  // The NaN is found before the zero degrees of freedom, and it is written to x, unlike the range
  // and degrees of freedom errors.
  EXPECT_EQ(QenFunc108(kNaN, 0, &x), kNaNInput);
  EXPECT_TRUE(std::isnan(x));
}

TEST(Distributions, InverseChiSquareGrowsItsBracket) {
  // The quantile lies beyond the first bracket [0, 5000] and beyond 10000.
  double x = 0;
  // In steps of 5000 the quantile, about 10686.69, lies in [10000, 15000].
  ASSERT_EQ(QenFunc108(0.999999, 10000, &x), 0);
  ExpectBisected(x, 10686.689829866038, "dof 10000");
  // A bracket found among very many steps of 5000 (the quantile is near
  // 2^31): the result is still within 1e-4 below it.
  const std::int32_t dof = std::numeric_limits<std::int32_t>::max();
  ASSERT_EQ(QenFunc108(0.5, dof, &x), 0);
  // With no stored reference value, the result is fed back through the forward function: the
  // probability at x may not exceed 0.5, and 1e-4 further on it may not be below it, apart from
  // 1e-5 for rounding.
  double below = 0, above = 0;
  ASSERT_EQ(QenFunc190(x, dof, &below), 0);
  ASSERT_EQ(QenFunc190(x + 1e-4, dof, &above), 0);
  // The median of a chi-square distribution with many degrees of freedom is close to dof - 2/3,
  // hence between dof - 1 and dof.
  EXPECT_GT(x, dof - 1.0);
  EXPECT_LT(x, dof * 1.0);
  EXPECT_LT(below, 0.5 + 1e-5);
  EXPECT_GE(above, 0.5 - 1e-5);
}

}  // namespace
}  // namespace qen
