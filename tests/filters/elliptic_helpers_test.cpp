/*
 * Compares the elliptic-function helpers with reference values read by key from the IIR fixtures,
 * then adds exact and NaN cases. A fixture line holds the arguments first and the expected results
 * after them. Several tests feed one helper into another: FilterEllipticK supplies a quarter
 * period to FilterJacobiSnCnDn, which also turns the result of FilterInverseSc back into its
 * argument. The last test checks the combined parameter set and recomputes the prototype zeros
 * from it.
 */
#include "filters/elliptic_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/filters/iir_test_util.h"

namespace qen {
namespace {

using testing::IIRFixtureLines;

TEST(FilterEllipticK, MatchesTheCompleteIntegral) {
  EXPECT_EQ(FilterEllipticK(1.0), std::numbers::pi / 2.0);
  // The argument is the complementary modulus: kc = sqrt(0.75) means k^2 = 1 - 0.75 = 0.25, so the
  // expected value is K at k = 0.5.
  EXPECT_NEAR(FilterEllipticK(std::sqrt(0.75)), 1.6857503548125961, 1.6857503548125961e-15);
  const auto lines = IIRFixtureLines("ellipk");
  // Without this, a missing key would let the loop run zero times and the test pass.
  ASSERT_FALSE(lines.empty());
  for (const auto* line : lines) {
    const double kc = line->values[0];
    const double expected = line->values[1];
    EXPECT_NEAR(FilterEllipticK(kc), expected, 4e-16 * expected) << "kc = " << kc;
  }
}

TEST(FilterJacobiSnCnDn, MatchesTheJacobiFunctions) {
  const auto lines = IIRFixtureLines("sncndn");
  ASSERT_FALSE(lines.empty());
  for (const auto* line : lines) {
    const double u = line->values[0];
    const double kc = line->values[1];
    double sn = 0.0;
    double cn = 0.0;
    double dn = 0.0;
    EXPECT_EQ(FilterJacobiSnCnDn(u, kc, &sn, &cn, &dn), 0);
    EXPECT_NEAR(sn, line->values[2], 1e-15) << "u = " << u << ", kc = " << kc;
    EXPECT_NEAR(cn, line->values[3], 1e-15) << "u = " << u << ", kc = " << kc;
    EXPECT_NEAR(dn, line->values[4], 1e-15) << "u = " << u << ", kc = " << kc;
  }
}

TEST(FilterJacobiSnCnDn, ZeroArgumentIsExact) {
  // The outputs start at 7 so that the test fails if the zero argument returns without writing
  // them.
  double sn = 7.0;
  double cn = 7.0;
  double dn = 7.0;
  EXPECT_EQ(FilterJacobiSnCnDn(0.0, 0.3, &sn, &cn, &dn), 0);
  EXPECT_EQ(sn, 0.0);
  EXPECT_EQ(cn, 1.0);
  EXPECT_EQ(dn, 1.0);
}

TEST(FilterJacobiSnCnDn, QuarterPeriodGivesSnOne) {
  for (double kc : {0.2, 0.6, 0.95}) {
    double sn = 0.0;
    double cn = 0.0;
    double dn = 0.0;
    // At u = K the exact values are sn = 1, cn = 0 and dn = kc. An error of 1e-15 in sn alone
    // moves cn = sqrt(1 - sn^2) by about 4.5e-8, hence its wide tolerance.
    FilterJacobiSnCnDn(FilterEllipticK(kc), kc, &sn, &cn, &dn);
    EXPECT_NEAR(sn, 1.0, 1e-15);
    EXPECT_NEAR(cn, 0.0, 1e-7);  // cn falls like the square root near K
    EXPECT_NEAR(dn, kc, 1e-14);
  }
}

TEST(FilterInverseSc, MatchesTheIncompleteIntegral) {
  // The iteration stops at a tolerance of 1.2e-7 on the AGM, which leaves a
  // relative error of up to about 5e-8.
  const auto lines = IIRFixtureLines("invsc");
  ASSERT_FALSE(lines.empty());
  for (const auto* line : lines) {
    const double x = line->values[0];
    const double kc = line->values[1];
    const double expected = line->values[2];
    const double u = FilterInverseSc(x, kc);
    EXPECT_NEAR(u, expected, 6e-8 * expected) << "x = " << x << ", kc = " << kc;
    // And it is the inverse of sc = sn/cn.
    double sn = 0.0;
    double cn = 0.0;
    double dn = 0.0;
    FilterJacobiSnCnDn(u, kc, &sn, &cn, &dn);
    // The slope of sc is dn/cn^2, at most 1/cn^2 = 1 + x^2, and u is never above x. An error of
    // 6e-8 * u therefore grows to at most 6e-8 * x * (1 + x^2), which the bound covers.
    EXPECT_NEAR(sn / cn, x, 2e-7 * x * (1.0 + x * x)) << "x = " << x << ", kc = " << kc;
  }
}

TEST(ModulusFromNome, InvertsTheRatioOfPeriods) {
  const auto lines = IIRFixtureLines("nome");
  ASSERT_FALSE(lines.empty());
  for (const auto* line : lines) {
    EXPECT_NEAR(ModulusFromNome(line->values[0]), line->values[1], 4e-16)
        << "ratio = " << line->values[0];
  }
  // Without rounding the series would reach 1 only at ratio 0; a ratio
  // close to 0 is held at 1.
  EXPECT_LE(ModulusFromNome(1e-3), 1.0);
  EXPECT_EQ(ModulusFromNome(0.0), 1.0);
}

TEST(EllipticHelpers, NaNEndsEveryIteration) {
  // Comparisons with NaN are false, so a loop that runs until a value is small enough might never
  // stop. Returning at all is part of what is tested here.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(FilterEllipticK(nan)));
  EXPECT_TRUE(std::isnan(FilterInverseSc(nan, 0.5)));
  EXPECT_TRUE(std::isnan(FilterInverseSc(1.0, nan)));
  EXPECT_TRUE(std::isnan(ModulusFromNome(nan)));
  double sn = 0.0;
  double cn = 0.0;
  double dn = 0.0;
  FilterJacobiSnCnDn(nan, 0.5, &sn, &cn, &dn);
  EXPECT_TRUE(std::isnan(sn));
  FilterJacobiSnCnDn(0.5, nan, &sn, &cn, &dn);
  EXPECT_TRUE(std::isnan(sn));
}

TEST(EllipticFilterParameters, MatchExactDesignParameters) {
  const auto params = IIRFixtureLines("ellipparams");
  const auto zeros = IIRFixtureLines("ellipzeros");
  ASSERT_FALSE(params.empty());
  ASSERT_EQ(params.size(), zeros.size());
  for (std::size_t c = 0; c < params.size(); ++c) {
    const std::vector<double>& v = params[c]->values;
    const auto order = static_cast<std::int32_t>(v[2]);
    EllipticParameters p{};
    EXPECT_EQ(EllipticFilterParameters(v[0], v[1], order, &p), 0);
    // The order must match the fixture line, whose expected values start at v[3]. Index 9 is nu0,
    // where the looser tolerance begins.
    const double got[13] = {p.eps, p.k1, p.k1c, p.K1, p.K1c, p.k,   p.kc,
                            p.K,   p.Kc, p.nu0, p.sn0, p.cn0, p.dn0};
    // Exact to rounding but for nu0 (and the functions of it), which the
    // inverse sc carries to about 5e-8.
    for (int j = 0; j < 13; ++j) {
      const double expected = v[3 + j];
      const double tolerance = j >= 9 ? 1e-7 : 1e-13;
      EXPECT_NEAR(got[j], expected, tolerance * std::fabs(expected) + 1e-300)
          << "case " << c << ", value " << j;
    }
    // The prototype zeros 1/(k sn(i K/N)) for modulus k.
    const std::vector<double>& z = zeros[c]->values;
    for (std::size_t i = 3; i < z.size(); ++i) {
      // Odd orders use 2, 4, ... and even orders 1, 3, ...: order 5 takes 2 and 4, order 4 takes 1
      // and 3. Index 0 is left out for odd orders because sn(0) = 0 would put that zero at
      // infinity.
      const double index = (order % 2 != 0 ? 2.0 : 1.0) + 2.0 * static_cast<double>(i - 3);
      double sn = 0.0;
      double cn = 0.0;
      double dn = 0.0;
      FilterJacobiSnCnDn(index * p.K / order, p.kc, &sn, &cn, &dn);
      EXPECT_NEAR(1.0 / (p.k * sn), z[i], 1e-13 * z[i]) << "case " << c;
    }
  }
}

}  // namespace
}  // namespace qen
