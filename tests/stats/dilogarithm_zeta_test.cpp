// The dilogarithm and the Riemann zeta function through their exports,
// against mpmath values (fixture data/error_integral_fixtures.txt, made by
// make_error_integral_fixtures.py), with special values and reports.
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

constexpr double kPi = std::numbers::pi;
constexpr const char* kFixture = kIntegralFixture;

// Cephes publishes 3.9e-15 for spence on [0, 4]; tolerance 4e-15 relative.
TEST(Dilogarithm, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "spence");
  ASSERT_GT(rows.size(), 20u) << "fixture missing: run with QEN_TEST_DATA set";
  for (const auto& r : rows) {
    EXPECT_TRUE(Near(QenFunc326(r[0]), r[1], 4e-15 * std::fabs(r[1]), Point("Li2(1-x)", {r[0]})));
  }
}

TEST(Dilogarithm, SpecialValuesAndIdentities) {
  EXPECT_EQ(QenFunc326(1.0), 0.0);
  EXPECT_EQ(QenFunc326(0.0), 1.6449340668482264);
  EXPECT_TRUE(std::isnan(QenFunc326(-0.5)));
  EXPECT_TRUE(std::isnan(QenFunc326(kInf)));
  EXPECT_TRUE(std::isnan(QenFunc326(-kInf)));
  EXPECT_TRUE(std::isnan(QenFunc326(kNaN)));
  // Li2(1/2) = pi^2/12 - ln(2)^2/2; Li2(-1) = -pi^2/12 (x = 2).
  EXPECT_NEAR(QenFunc326(0.5), kPi * kPi / 12 - 0.5 * std::log(2.0) * std::log(2.0), 4e-15 * 0.583);
  EXPECT_NEAR(QenFunc326(2.0), -kPi * kPi / 12, 4e-15 * 0.823);
  // Euler's reflection Li2(z) + Li2(1 - z) = pi^2/6 - ln z ln(1 - z), z in (0, 1).
  for (double z : {0.1, 0.3, 0.45, 0.6}) {
    EXPECT_NEAR(QenFunc326(1.0 - z) + QenFunc326(z),
                kPi * kPi / 6 - std::log(z) * std::log(1.0 - z), 1e-15)
        << z;
  }
  EXPECT_EQ(HookKinds([] { QenFunc326(-0.5); }), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(HookKinds([] {
                QenFunc326(kNaN);
                QenFunc326(kInf);
                QenFunc326(0.0);
              }).empty());
}

// Cephes publishes about 1e-15 for zetac; on zeta = 1 + zetac tolerance
// 2e-15 relative for x >= 0.  Below 0 the reflection multiplies in
// (2 pi)^x, sin(pi x / 2) and gamma(1 - x), each with its own rounding:
// tolerance 8e-15 relative.
TEST(RiemannZeta, MatchesMpmath) {
  auto rows = FixtureRows(kFixture, "zeta");
  ASSERT_GT(rows.size(), 60u);
  for (const auto& r : rows) {
    double tolerance = (r[0] >= 0.0 ? 2e-15 : 8e-15) * std::fabs(r[1]);
    EXPECT_TRUE(Near(QenFunc329(r[0]), r[1], tolerance, Point("zeta", {r[0]})));
  }
}

TEST(RiemannZeta, SpecialValues) {
  EXPECT_EQ(QenFunc329(1.0), kInf);
  EXPECT_EQ(QenFunc329(2.0), 1.0 + 0.6449340668482264);
  EXPECT_EQ(QenFunc329(0.0), -0.5);
  EXPECT_EQ(QenFunc329(200.0), 1.0);
  EXPECT_EQ(QenFunc329(127.0), 1.0);
  EXPECT_EQ(QenFunc329(kInf), 1.0);
  EXPECT_TRUE(std::isnan(QenFunc329(-31.0)));
  // The reflection holds down to -30.8148.
  EXPECT_TRUE(std::isfinite(QenFunc329(-30.8147)));
  EXPECT_TRUE(std::isnan(QenFunc329(-30.8149)));
  EXPECT_TRUE(std::isnan(QenFunc329(-kInf)));
  EXPECT_TRUE(std::isnan(QenFunc329(kNaN)));
  // The trivial zeros, within the rounding of sin(pi x / 2) times the size
  // of the other factors (1/(2 pi^2) zeta(3) 2! = 0.12 at x = -2).
  EXPECT_NEAR(QenFunc329(-2.0), 0.0, 1e-16);
  EXPECT_NEAR(QenFunc329(-4.0), 0.0, 1e-16);
  // zeta(-1) = -1/12, zeta(4) = pi^4/90.
  EXPECT_NEAR(QenFunc329(-1.0), -1.0 / 12.0, 4e-17);
  EXPECT_NEAR(QenFunc329(4.0), std::pow(kPi, 4) / 90.0, 4.5e-16);
  EXPECT_EQ(HookKinds([] { QenFunc329(1.0); }), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(HookKinds([] { QenFunc329(-31.0); }), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(HookKinds([] { QenFunc329(-30.8149); }), (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(HookKinds([] {
                QenFunc329(kNaN);
                QenFunc329(kInf);
                QenFunc329(-kInf);
                QenFunc329(-30.8147);
                QenFunc329(200.0);
              }).empty());
}

}  // namespace
}  // namespace qen::testing
