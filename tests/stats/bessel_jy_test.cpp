// Bessel functions of the first and second kind against mpmath, with their
// recurrences, the Wronskian, the symmetries and the reported edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "stats/bessel_jy.h"
#include "tests/stats/special_fixture.h"

namespace {

using namespace qen;
using qen::testing::Describe;
using qen::testing::Reported;
using qen::testing::ScaledError;
using qen::testing::SpecialCases;
using qen::testing::WithReports;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// Absolute error below 1, relative above: Cephes's peak errors times a small
// factor, with the documented looser ranges (the Hankel/series gap for
// 6 < x < 17, negative orders, orders near the 200 threshold).
double JvTolerance(double v, double x) {
  if (v < 0.0) return 1e-10;
  if (std::fabs(v) >= 150.0) return 1e-11;
  if (x > 6.0 && x < 17.0) return 5e-12;
  return 1e-13;
}

TEST(BesselJv, MatchesMpmath) {
  for (const auto& c : SpecialCases("bessel_jy.txt", "jv")) {
    const double got = BesselJv(c.args[0], c.args[1]);
    EXPECT_LE(ScaledError(got, c.expected), JvTolerance(c.args[0], c.args[1])) << Describe(c, got);
  }
}

TEST(BesselJn, MatchesMpmath) {
  for (const auto& c : SpecialCases("bessel_jy.txt", "jn")) {
    const auto n = static_cast<std::int32_t>(c.args[0]);
    const double got = BesselJn(n, c.args[1]);
    EXPECT_LE(ScaledError(got, c.expected), 1e-13) << Describe(c, got);
    // The real-order entry agrees for integer orders.
    EXPECT_EQ(BesselJv(c.args[0], c.args[1]), got) << Describe(c, got);
  }
}

TEST(BesselYn, MatchesMpmath) {
  for (const auto& c : SpecialCases("bessel_jy.txt", "yn")) {
    const auto n = static_cast<std::int32_t>(c.args[0]);
    const double got = BesselYn(n, c.args[1]);
    EXPECT_LE(ScaledError(got, c.expected), 1e-13) << Describe(c, got);
    EXPECT_EQ(BesselYv(c.args[0], c.args[1]), got) << Describe(c, got);
  }
}

TEST(BesselYv, MatchesMpmath) {
  for (const auto& c : SpecialCases("bessel_jy.txt", "yv")) {
    const double v = c.args[0];
    const Reported r = WithReports([&] { return BesselYv(v, c.args[1]); });
    const bool nearInteger = v - std::floor(v) < 1e-8;
    // Within 1e-8 above an integer the two J terms cancel (reported).
    const double tolerance = nearInteger ? 1e-5 : 2.0 * JvTolerance(std::fabs(v), c.args[1]);
    EXPECT_LE(ScaledError(r.value, c.expected), tolerance) << Describe(c, r.value);
    if (nearInteger) {
      EXPECT_EQ(r.kind, kMathPrecisionLoss) << Describe(c, r.value);
    }
  }
}

TEST(SphericalBessel, MatchesMpmath) {
  for (const char* name : {"sph_j", "sph_y"}) {
    for (const auto& c : SpecialCases("bessel_jy.txt", name)) {
      const auto n = static_cast<std::int32_t>(c.args[0]);
      const double got = name[4] == 'j' ? SphericalBesselJ(n, c.args[1]) : SphericalBesselY(n, c.args[1]);
      EXPECT_LE(ScaledError(got, c.expected), 2.0 * JvTolerance(n, c.args[1])) << Describe(c, got);
    }
  }
}

TEST(BesselJv, RecurrenceAcrossTheBranches) {
  // J_{v-1} + J_{v+1} = (2v/x) J_v, with v and x on both sides of the series,
  // Hankel, recurrence and uniform-expansion boundaries.
  for (double v : {0.4, 2.6, 16.5, 17.5, 30.2, 120.7, 199.4, 201.3, 320.9}) {
    for (double x : {0.7, 4.0, 14.0, 16.9, 17.1, 20.0, 61.0, 180.0, 400.0}) {
      const double lower = BesselJv(v - 1.0, x);
      const double upper = BesselJv(v + 1.0, x);
      const double middle = BesselJv(v, x);
      const double scale = std::fmax(1.0, std::fabs(2.0 * v / x * middle));
      EXPECT_NEAR(lower + upper, 2.0 * v / x * middle, 2e-10 * scale) << v << " " << x;
    }
  }
}

TEST(BesselYv, WronskianWithJv) {
  // J_{v+1} Y_v - J_v Y_{v+1} = 2 / (pi x).
  for (double v : {0.25, 1.7, 5.5, 12.3}) {
    for (double x : {0.5, 3.0, 9.0, 25.0, 80.0}) {
      const double w = BesselJv(v + 1.0, x) * BesselYv(v, x) - BesselJv(v, x) * BesselYv(v + 1.0, x);
      EXPECT_NEAR(w * kPi * x / 2.0, 1.0, 1e-9) << v << " " << x;
    }
  }
}

TEST(BesselJv, IntegerOrderSymmetriesAndSpecialValues) {
  EXPECT_EQ(BesselJv(0.0, 0.0), 1.0);
  EXPECT_EQ(BesselJv(2.0, 0.0), 0.0);
  EXPECT_EQ(BesselJv(3.0, -2.0), -BesselJv(3.0, 2.0));
  EXPECT_EQ(BesselJv(-3.0, 2.0), -BesselJv(3.0, 2.0));
  EXPECT_EQ(BesselJv(-4.0, -2.5), BesselJv(4.0, 2.5));
  EXPECT_TRUE(std::isnan(BesselJv(1.0, kInf)));
  EXPECT_EQ(BesselJ0(kInf), 0.0);
  EXPECT_EQ(BesselJ1(-7.5), -BesselJ1(7.5));
  // J_{1/2}(x) = sqrt(2/(pi x)) sin x.
  for (double x : {0.3, 2.0, 11.0, 40.0}) {
    EXPECT_NEAR(BesselJv(0.5, x), std::sqrt(2.0 / (kPi * x)) * std::sin(x), JvTolerance(0.5, x)) << x;
  }
  // The series and Hankel branches meet J_0.3(1) = 0.7402 (not the 0.7312 of
  // the Hankel expansion used out of its range).
  EXPECT_NEAR(BesselJv(0.3, 1.0), 0.7402224792810205, 1e-14);
}

TEST(BesselJv, DomainErrorsAreReported) {
  for (auto [v, x] : {std::pair{0.5, -1.0}, {-200.5, 1.0}, {-1000.3, 3.0}}) {
    const Reported r = WithReports([&] { return BesselJv(v, x); });
    EXPECT_TRUE(std::isnan(r.value)) << v << " " << x;
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.kind, kMathDomain);
  }
  for (auto [v, x] : {std::pair{kNaN, 1.0}, {1.5, kNaN}, {2.5, kInf}}) {
    const Reported r = WithReports([&] { return BesselJv(v, x); });
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.count, 0) << "no report for a NaN or infinite argument";
  }
}

TEST(BesselJv, TinyArgumentsUseTheLeadingTerm) {
  // (x/2)^v / gamma(v + 1) below DBL_EPSILON.
  const Reported small = WithReports([] { return BesselJv(2.5, 1e-17); });
  EXPECT_NEAR(small.value, std::pow(0.5e-17, 2.5) / 3.3233509704478426, 1e-13 * small.value);
  EXPECT_EQ(small.count, 0);
  EXPECT_NEAR(SphericalBesselJ(0, 1e-17), 1.0, 1e-15);
  const Reported under = WithReports([] { return BesselJv(2.5, 1e-300); });
  EXPECT_EQ(under.value, 0.0);
  EXPECT_EQ(under.kind, kMathUnderflow);
  const Reported over = WithReports([] { return BesselJv(-150.5, 1e-17); });
  EXPECT_EQ(over.value, kInf);
  EXPECT_EQ(over.kind, kMathOverflow);
  // At 0 a negative order gives the sign of gamma(v + 1).
  const Reported atZero = WithReports([] { return BesselJv(-0.3, 0.0); });
  EXPECT_EQ(atZero.value, kInf);
  EXPECT_EQ(atZero.kind, kMathOverflow);
  EXPECT_EQ(BesselJv(-1.3, 0.0), -kInf);
  EXPECT_EQ(BesselJv(-2.3, 0.0), kInf);
  EXPECT_EQ(BesselJv(0.3, 0.0), 0.0);
  // Just above DBL_EPSILON the series agrees with the leading term.
  const double x = 4e-16;
  EXPECT_NEAR(BesselJv(-0.7, x), std::pow(x / 2.0, -0.7) / 2.991568987687590, 1e-14 * 8e10);
}

TEST(BesselJv, ReducedOrdersReturnAndStayFinite) {
  // The ratio fraction at x = 1e-15 used to loop for ever.
  const double value = BesselJv(10.5, 1e-15);
  EXPECT_GT(value, 0.0);
  EXPECT_LT(value, 1e-160);
  // A fraction that cannot settle in its step limit is reported.
  double v = 10.3;
  double k = 2.3;
  const Reported r = WithReports([&] { return BesselRatioRecurrence(&v, 30000.0, &k); });
  EXPECT_TRUE(std::isnan(r.value));
  EXPECT_EQ(r.kind, kMathPrecisionLoss);
}

TEST(BesselJn, TinyArgumentsAndLargeOrders) {
  EXPECT_NEAR(BesselJn(2, 1e-30), 1.25e-61, 1e-75);
  EXPECT_EQ(BesselJn(-3, 1e-30), -BesselJn(3, 1e-30));
  EXPECT_EQ(BesselJn(400, 1.0), 0.0);
  EXPECT_EQ(BesselJn(std::numeric_limits<std::int32_t>::min(), 2.0), 0.0);
  EXPECT_TRUE(std::isnan(BesselJn(3, kNaN)));
  EXPECT_TRUE(std::isnan(BesselJn(3, -kInf)));
}

TEST(BesselYn, OverflowStopsAtTheFirstInfinity) {
  const Reported r = WithReports([] { return BesselYn(200, 1.0); });
  EXPECT_EQ(r.value, -kInf);
  EXPECT_EQ(r.kind, kMathOverflow);
  EXPECT_EQ(BesselYn(-201, 1.0), kInf);
  const Reported domain = WithReports([] { return BesselYn(2, 0.0); });
  EXPECT_TRUE(std::isnan(domain.value));
  EXPECT_EQ(domain.kind, kMathDomain);
  EXPECT_TRUE(std::isnan(BesselY0(-1.0)));
  EXPECT_TRUE(std::isnan(BesselY1(0.0)));
  EXPECT_EQ(BesselY1(kInf), 0.0);
}

TEST(BesselYv, DomainAndOrderLimits) {
  for (auto [v, x] : {std::pair{1.5, 0.0}, {1.5, -1.0}, {-200.5, 2.0}, {3e9, 2.0}, {-3e9, 2.0}}) {
    const Reported r = WithReports([&] { return BesselYv(v, x); });
    EXPECT_TRUE(std::isnan(r.value)) << v << " " << x;
    EXPECT_EQ(r.kind, kMathDomain) << v << " " << x;
  }
  // Non-integer orders above 200 need J_{-v}: NaN.
  EXPECT_TRUE(std::isnan(BesselYv(250.5, 10.0)));
  EXPECT_EQ(BesselYv(2.0, 3.0), BesselYn(2, 3.0));
  EXPECT_EQ(BesselYv(-3.0, 3.0), BesselYn(-3, 3.0));
  // Y_{-1/2} = J_{1/2}: cos(pi v) vanishes exactly there.
  EXPECT_NEAR(BesselYv(-0.5, 2.0), BesselJv(0.5, 2.0), 1e-15);
  EXPECT_EQ(WithReports([] { return BesselYv(kNaN, 2.0); }).count, 0);
}

TEST(SphericalBessel, SpecialValues) {
  EXPECT_EQ(SphericalBesselJ(0, 0.0), 1.0);
  EXPECT_EQ(SphericalBesselJ(2, 0.0), 0.0);
  const Reported pole = WithReports([] { return SphericalBesselY(0, 0.0); });
  EXPECT_EQ(pole.value, -kInf);
  EXPECT_EQ(pole.kind, kMathSingularity);
  // y_{-1}(x) = sin(x)/x and j_{-1}(x) = cos(x)/x at and near 0.
  EXPECT_EQ(SphericalBesselY(-1, 0.0), 1.0);
  EXPECT_EQ(SphericalBesselJ(-1, 0.0), kInf);
  for (double x : {1e-3, 0.5, 3.0, 17.5, 60.0}) {
    EXPECT_NEAR(SphericalBesselJ(0, x), std::sin(x) / x, 1e-14) << x;
    EXPECT_NEAR(SphericalBesselY(0, x), -std::cos(x) / x, 1e-13 * std::fmax(1.0, 1.0 / x)) << x;
  }
  for (double x : {-1.0, kNaN}) {
    EXPECT_TRUE(std::isnan(SphericalBesselJ(1, x)));
    EXPECT_TRUE(std::isnan(SphericalBesselY(1, x)));
  }
  EXPECT_EQ(SphericalBesselJ(3, kInf), 0.0);
  EXPECT_EQ(SphericalBesselY(3, kInf), 0.0);
}

}  // namespace
