// E_n, the sine and cosine integrals and the hyperbolic sine and cosine
// integrals through their exports, against mpmath values (fixture
// data/error_integral_fixtures.txt, made by make_error_integral_fixtures.py),
// with the poles, limits and reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "quenmath.h"
#include "tests/stats/special_function_test_support.h"

namespace qen::testing {
namespace {

constexpr double kEuler = 0.5772156649015329;
constexpr const char* kFixture = kIntegralFixture;

// Cephes publishes 1.7e-15 for expn; tolerance 3e-15 relative on every
// branch (series, continued fraction, asymptotic expansion above n = 5000).
TEST(ExponentialIntegral, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "expn");
  ASSERT_GT(rows.size(), 100u) << "fixture missing: run with QEN_TEST_DATA set";
  for (const auto& r : rows) {
    auto n = static_cast<std::int32_t>(r[0]);
    EXPECT_TRUE(Near(QenFunc321(r[1], n), r[2], 3e-15 * std::fabs(r[2]), Point("E", {r[0], r[1]})));
  }
}

TEST(ExponentialIntegral, SpecialValues) {
  EXPECT_EQ(QenFunc321(0.0, 3), 0.5);
  EXPECT_EQ(QenFunc321(0.0, 2), 1.0);
  EXPECT_EQ(QenFunc321(0.0, 1), kInf);
  EXPECT_EQ(QenFunc321(0.0, 0), kInf);
  EXPECT_EQ(QenFunc321(800.0, 1), 0.0);
  EXPECT_EQ(QenFunc321(2.0, 0), std::exp(-2.0) / 2.0);
  EXPECT_TRUE(std::isnan(QenFunc321(1.0, -1)));
  EXPECT_TRUE(std::isnan(QenFunc321(-1.0, 2)));
  EXPECT_TRUE(std::isnan(QenFunc321(kInf, 2)));
  EXPECT_TRUE(std::isnan(QenFunc321(-kInf, 2)));
  EXPECT_TRUE(std::isnan(QenFunc321(kNaN, 2)));
  // Recurrence n E_{n+1}(x) = exp(-x) - x E_n(x) across the branch x = 1.
  for (double x : {0.999, 1.0, 1.001, 3.0}) {
    for (std::int32_t n : {1, 2, 7, 20}) {
      double lhs = n * QenFunc321(x, n + 1);
      double rhs = std::exp(-x) - x * QenFunc321(x, n);
      EXPECT_NEAR(lhs, rhs, 4e-15 * std::fabs(lhs)) << x << " " << n;
    }
  }
}

TEST(ExponentialIntegral, Reports) {
  EXPECT_EQ(HookKinds([] { QenFunc321(0.0, 1); }), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(HookKinds([] { QenFunc321(0.0, 0); }), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(HookKinds([] { QenFunc321(1.0, -1); }), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(HookKinds([] { QenFunc321(-1.0, 2); }), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(HookKinds([] {
                QenFunc321(kNaN, -1);
                QenFunc321(kInf, 2);
                QenFunc321(0.0, 3);
              }).empty());
}

// Cephes publishes absolute errors of 4.4e-16 (Si) and 6.9e-16 (Ci) on
// [0, 50]; tolerance 1e-15 absolute plus 1e-15 relative (Ci is large near 0).
TEST(SineCosineIntegrals, MatchesMpmath) {
  auto si = FixtureRows(kFixture, "si");
  auto ci = FixtureRows(kFixture, "ci");
  ASSERT_GT(si.size(), 40u);
  ASSERT_GT(ci.size(), 20u);
  for (const auto& r : si) {
    EXPECT_TRUE(Near(QenFunc323(r[0]), r[1], 1e-15 + 1e-15 * std::fabs(r[1]), Point("Si", {r[0]})));
  }
  for (const auto& r : ci) {
    EXPECT_TRUE(Near(QenFunc322(r[0]), r[1], 1e-15 + 1e-15 * std::fabs(r[1]), Point("Ci", {r[0]})));
    // Ci is taken as even.
    EXPECT_EQ(QenFunc322(-r[0]), QenFunc322(r[0])) << r[0];
  }
}

TEST(SineCosineIntegrals, SpecialValues) {
  EXPECT_EQ(QenFunc322(0.0), -kInf);
  EXPECT_EQ(QenFunc323(0.0), 0.0);
  EXPECT_EQ(QenFunc323(kInf), std::numbers::pi / 2);
  EXPECT_EQ(QenFunc323(-kInf), -std::numbers::pi / 2);
  EXPECT_EQ(QenFunc322(kInf), 0.0);
  EXPECT_EQ(QenFunc322(-kInf), 0.0);
  EXPECT_TRUE(std::isnan(QenFunc322(kNaN)));
  EXPECT_TRUE(std::isnan(QenFunc323(kNaN)));
  EXPECT_EQ(HookKinds([] { QenFunc322(0.0); }), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(HookKinds([] {
                QenFunc323(0.0);
                QenFunc323(kNaN);
                QenFunc322(kInf);
              }).empty());
}

// Cephes publishes peak errors below 1e-15 for Shi and Chi up to 88;
// tolerance 2e-15 relative.  Above 88 the tables S2 and C2 are used beyond the interval they
// were fitted on: 1e-14 at 100, growing to 9e-9 near 709 (tolerance 1.2e-8).
TEST(HyperbolicIntegrals, MatchesMpmath) {
  auto shi = FixtureRows(kFixture, "shi");
  auto chi = FixtureRows(kFixture, "chi");
  ASSERT_GT(shi.size(), 40u);
  ASSERT_GT(chi.size(), 20u);
  auto tolerance = [](double x) {
    double a = std::fabs(x);
    return a <= 88.0 ? 2e-15 : a <= 100.0 ? 2e-14 : 1.2e-8;
  };
  for (const auto& r : shi) {
    EXPECT_TRUE(
        Near(QenFunc325(r[0]), r[1], tolerance(r[0]) * std::fabs(r[1]), Point("Shi", {r[0]})));
  }
  for (const auto& r : chi) {
    EXPECT_TRUE(
        Near(QenFunc324(r[0]), r[1], tolerance(r[0]) * std::fabs(r[1]), Point("Chi", {r[0]})));
    EXPECT_EQ(QenFunc324(-r[0]), QenFunc324(r[0])) << r[0];
  }
  // The Chebyshev sum is taken once: Shi(10) is the full value.
  EXPECT_NEAR(QenFunc325(10.0), 1246.1144901994233, 2e-15 * 1246.1);
}

TEST(HyperbolicIntegrals, SpecialValuesAndOverflow) {
  EXPECT_EQ(QenFunc325(0.0), 0.0);
  EXPECT_EQ(QenFunc325(kInf), kInf);
  EXPECT_EQ(QenFunc325(-kInf), -kInf);
  EXPECT_EQ(QenFunc324(kInf), kInf);
  EXPECT_EQ(QenFunc324(-kInf), kInf);
  EXPECT_EQ(QenFunc324(0.0), -kInf);
  EXPECT_EQ(QenFunc324(-2.0), QenFunc324(2.0));
  EXPECT_TRUE(std::isnan(QenFunc324(kNaN)));
  EXPECT_TRUE(std::isnan(QenFunc325(kNaN)));
  // exp overflows from 709.78 on: infinite without a report up to 880, with
  // one beyond.
  for (double x : {710.0, 880.0, 881.0, 1000.0}) {
    EXPECT_EQ(QenFunc325(x), kInf) << x;
    EXPECT_EQ(QenFunc325(-x), -kInf) << x;
    EXPECT_EQ(QenFunc324(x), kInf) << x;
    EXPECT_EQ(QenFunc324(-x), kInf) << x;
  }
  // Small arguments: Shi(x) = x + x^3/18 + x^5/600, Chi(x) = gamma + ln x + x^2/4.
  EXPECT_NEAR(QenFunc325(1e-3), 1e-3 + 1e-9 / 18.0 + 1e-15 / 600.0, 4e-19);
  EXPECT_NEAR(QenFunc324(1e-3), kEuler + std::log(1e-3) + 0.25e-6, 1e-14);
  EXPECT_EQ(HookKinds([] { QenFunc325(-1000.0); }), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(HookKinds([] { QenFunc324(881.0); }), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(HookKinds([] { QenFunc324(0.0); }), (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(HookKinds([] {
                QenFunc325(710.0);
                QenFunc324(880.0);
                QenFunc325(kInf);
                QenFunc324(kNaN);
                QenFunc325(0.0);
              }).empty());
}

}  // namespace
}  // namespace qen::testing
