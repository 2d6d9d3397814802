// The error function and its complement, Dawson's integral and the Fresnel
// integrals through their exports, against mpmath values (fixture
// data/error_integral_fixtures.txt, made by make_error_integral_fixtures.py
// beside it), with the special values, symmetries and the no-report rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "quenmath.h"
#include "tests/stats/special_function_test_support.h"

namespace qen::testing {
namespace {

constexpr const char* kFixture = kIntegralFixture;

double Erf(double x) {
  double r = -1.0;
  EXPECT_EQ(QenFunc70(x, &r), 0);
  return r;
}

double Erfc(double x) {
  double r = -1.0;
  EXPECT_EQ(QenFunc71(x, &r), 0);
  return r;
}

// Cephes gives erf a peak relative error of 3.7e-16; twice that here.  Above
// |x| = 1 erf is 1 - erfc, so it keeps an absolute error of a few ulps of 1.
TEST(ErrorFunction, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "erf");
  ASSERT_GT(rows.size(), 40u) << "fixture missing: run with QEN_TEST_DATA set";
  for (const auto& r : rows) {
    double tolerance = std::fabs(r[0]) <= 1.0 ? 8e-16 * std::fabs(r[1]) : 4e-16;
    EXPECT_TRUE(Near(Erf(r[0]), r[1], tolerance, Point("erf", {r[0]})));
  }
}

// erfc multiplies by exp(-x^2), whose argument carries a rounding error of
// x^2 DBL_EPSILON: relative tolerance 1e-15 + 2 x^2 DBL_EPSILON (1.4e-13 at
// 26; Cephes publishes 5.7e-14 on [0, 26.6]).  Beyond the underflow of
// exp(-x^2) (|x| > 26.64) the result is exactly 0 or 2, the subnormal true
// value is below 1e-300.
TEST(ComplementaryErrorFunction, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "erfc");
  ASSERT_GT(rows.size(), 40u);
  for (const auto& r : rows) {
    double x = r[0];
    double tolerance = (1e-15 + 2.0 * x * x * kEps) * std::fabs(r[1]) + 1e-300;
    EXPECT_TRUE(Near(Erfc(x), r[1], tolerance, Point("erfc", {x})));
  }
}

TEST(ErrorFunction, SpecialValuesAndBranches) {
  EXPECT_EQ(Erf(kInf), 1.0);
  EXPECT_EQ(Erf(-kInf), -1.0);
  EXPECT_EQ(Erf(0.0), 0.0);
  EXPECT_TRUE(std::isnan(Erf(kNaN)));
  EXPECT_EQ(Erfc(kInf), 0.0);
  EXPECT_EQ(Erfc(-kInf), 2.0);
  EXPECT_EQ(Erfc(27.0), 0.0);
  EXPECT_EQ(Erfc(-27.0), 2.0);
  EXPECT_TRUE(std::isnan(Erfc(kNaN)));
  // erf is odd and erf + erfc = 1 on both sides of the branch points.
  for (double x : {0.3, 1.0, 1.5, 7.9, 8.0, 12.0}) {
    EXPECT_EQ(Erf(-x), -Erf(x)) << x;
    EXPECT_NEAR(Erf(x) + Erfc(x), 1.0, 2 * kEps) << x;
    EXPECT_NEAR(Erfc(-x), 2.0 - Erfc(x), 2 * kEps) << x;
  }
}

TEST(ErrorFunction, NullResultStoresNothing) {
  EXPECT_EQ(QenFunc70(0.5, nullptr), 0);
  EXPECT_EQ(QenFunc71(0.5, nullptr), 0);
}

TEST(ErrorFunction, NeverReports) {
  for (double x : {kNaN, kInf, -kInf, 0.0, 0.5, 3.0, 27.0, -27.0, 1e308}) {
    EXPECT_TRUE(HookKinds([&] {
                  Erf(x);
                  Erfc(x);
                }).empty())
        << x;
  }
}

// Cephes publishes 6.9e-16 for Dawson's integral on [0, 10]; tolerance
// 1.5e-15 relative.
TEST(DawsonIntegral, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "dawson");
  ASSERT_GT(rows.size(), 40u);
  for (const auto& r : rows) {
    EXPECT_TRUE(Near(QenFunc320(r[0]), r[1], 1.5e-15 * std::fabs(r[1]), Point("dawson", {r[0]})));
  }
}

TEST(DawsonIntegral, SpecialValues) {
  EXPECT_EQ(QenFunc320(0.0), 0.0);
  EXPECT_TRUE(std::isnan(QenFunc320(kInf)));
  EXPECT_TRUE(std::isnan(QenFunc320(-kInf)));
  EXPECT_TRUE(std::isnan(QenFunc320(kNaN)));
  EXPECT_EQ(QenFunc320(2e9), 0.5 / 2e9);
  EXPECT_EQ(QenFunc320(-2e9), -0.5 / 2e9);
  for (double x : {1.0, 3.25, 6.25, 1e9}) EXPECT_EQ(QenFunc320(-x), -QenFunc320(x));
  EXPECT_TRUE(HookKinds([] {
                QenFunc320(kInf);
                QenFunc320(kNaN);
              }).empty());
}

// Cephes publishes 2.0e-15 (S) and 1.8e-15 (C) on [0, 10]: tolerance 2e-15
// relative.  Above, the phase pi x^2 / 2 is rounded
// with an error of DBL_EPSILON x^2, which the amplitude 1/(pi x) turns into an
// absolute error of about 7e-17 |x|: tolerance 2e-15 + 2.2e-16 |x| absolute.
TEST(FresnelIntegrals, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "fresnel");
  ASSERT_GT(rows.size(), 30u);
  for (const auto& r : rows) {
    double x = r[0];
    double s = kNaN;
    double c = kNaN;
    QenFunc331(x, &s, &c);
    double slack = x * x < 2.5625 ? 0.0 : 2e-15 + 2.2e-16 * std::fabs(x);
    EXPECT_TRUE(Near(s, r[1], 2e-15 * std::fabs(r[1]) + slack, Point("S", {x})));
    EXPECT_TRUE(Near(c, r[2], 2e-15 * std::fabs(r[2]) + slack, Point("C", {x})));
  }
}

TEST(FresnelIntegrals, LimitsAndLargeArguments) {
  struct Case {
    double x;
    double s;
    double c;
  };
  for (Case k : {Case{kInf, 0.5, 0.5}, Case{-kInf, -0.5, -0.5}, Case{40000.0, 0.5, 0.5},
                 Case{-40000.0, -0.5, -0.5}, Case{0.0, 0.0, 0.0}}) {
    double s = kNaN;
    double c = kNaN;
    QenFunc331(k.x, &s, &c);
    EXPECT_EQ(s, k.s) << k.x;
    EXPECT_EQ(c, k.c) << k.x;
  }
  // 36974 itself still takes the asymptotic form: pi/2 36974^2 is a multiple
  // of 2 pi, so S = 0.5 - 1/(pi x) and C = 0.5 there (up to the phase error).
  double s = 0.0;
  double c = 0.0;
  QenFunc331(36974.0, &s, &c);
  EXPECT_NEAR(s, 0.5 - 1.0 / (std::numbers::pi * 36974.0), 1e-11);
  EXPECT_NEAR(c, 0.5, 1e-11);
}

TEST(FresnelIntegrals, NullTargetsAndNaN) {
  constexpr double kUntouched = -12345.5;
  for (double x : {0.7, 3.0, 100.0}) {
    double s_both = 0.0;
    double c_both = 0.0;
    QenFunc331(x, &s_both, &c_both);
    double c = kUntouched;
    QenFunc331(x, nullptr, &c);
    EXPECT_EQ(c, c_both) << x;
    double s = kUntouched;
    QenFunc331(x, &s, nullptr);
    EXPECT_EQ(s, s_both) << x;
    // Odd functions.
    double sn = 0.0;
    double cn = 0.0;
    QenFunc331(-x, &sn, &cn);
    EXPECT_EQ(sn, -s_both);
    EXPECT_EQ(cn, -c_both);
  }
  QenFunc331(1.0, nullptr, nullptr);
  double s = 0.0;
  double c = 0.0;
  QenFunc331(kNaN, &s, &c);
  EXPECT_TRUE(std::isnan(s));
  EXPECT_TRUE(std::isnan(c));
  double t = 0.0;
  EXPECT_TRUE(HookKinds([&] {
                QenFunc331(kNaN, &t, &t);
                QenFunc331(kInf, &t, &t);
              }).empty());
}

}  // namespace
}  // namespace qen::testing
