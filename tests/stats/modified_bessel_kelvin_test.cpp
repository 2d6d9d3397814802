// Modified Bessel functions and Kelvin functions against mpmath, with their
// recurrences, symmetries and reported edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "stats/kelvin.h"
#include "stats/modified_bessel.h"
#include "tests/stats/special_fixture.h"

namespace {

using namespace qen;
using qen::testing::Describe;
using qen::testing::RelativeError;
using qen::testing::Reported;
using qen::testing::ScaledError;
using qen::testing::SpecialCases;
using qen::testing::WithReports;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

TEST(BesselIn, MatchesMpmath) {
  // The fixture keeps the order as a double; it is cast because BesselIn takes an int32 order.
  for (const auto& c : SpecialCases("modified_bessel.txt", "in")) {
    const auto n = static_cast<std::int32_t>(c.args[0]);
    const double got = BesselIn(n, c.args[1]);
    // Cephes i0/i1: 6e-16 relative; the recurrence and exp(x) add their
    // rounding for larger x.
    EXPECT_LE(RelativeError(got, c.expected), 2e-15 * std::fmax(8.0, std::fabs(c.args[1]))) << Describe(c, got);
    // Compared exactly, not within a tolerance: for a whole order BesselIv has to return the very
    // same double as BesselIn.
    EXPECT_EQ(BesselIv(c.args[0], c.args[1]), got) << Describe(c, got);
  }
}

TEST(BesselIv, MatchesMpmath) {
  for (const auto& c : SpecialCases("modified_bessel.txt", "iv")) {
    const double got = BesselIv(c.args[0], c.args[1]);
    // exp(v ln(x/2) - x) and the 1F1 sum: relative errors grow with x and v.
    const double tolerance = 1e-15 * std::fmax(20.0, std::fabs(c.args[1]) + std::fabs(c.args[0]));
    // The bound stays at 2e-14 while |x| + |v| is at most 20 and then grows in proportion, to
    // 1.5e-13 at a sum of 150.
    EXPECT_LE(RelativeError(got, c.expected), tolerance) << Describe(c, got);
  }
}

TEST(BesselKn, MatchesMpmath) {
  for (const auto& c : SpecialCases("modified_bessel.txt", "kn")) {
    const auto n = static_cast<std::int32_t>(c.args[0]);
    const double got = BesselKn(n, c.args[1]);
    // The bound is 1.6e-14 up to |n| = 7, then rises by 2e-15 per order: 4.2e-14 at n = 20.
    EXPECT_LE(RelativeError(got, c.expected), 2e-15 * std::fmax(8.0, std::fabs(n) + 1.0)) << Describe(c, got);
  }
}

TEST(BesselIv, HalfIntegerNegativeOrders) {
  // I_{-1/2}(x) = sqrt(2/(pi x)) cosh x: 1F1 is 0/0 there.
  for (double x : {0.01, 1.0, 4.0, 30.0}) {
    const double expected = std::sqrt(2.0 / (kPi * x)) * std::cosh(x);
    EXPECT_NEAR(BesselIv(-0.5, x), expected, 1e-14 * expected) << x;
  }
  // I_{-3/2}(x) = sqrt(2/(pi x)) (sinh x - cosh x / x).
  const double x = 2.5;
  const double expected = std::sqrt(2.0 / (kPi * x)) * (std::sinh(x) - std::cosh(x) / x);
  // The absolute value keeps the bound positive if x is changed: below about 1.2, cosh x / x
  // exceeds sinh x and the expected value turns negative.
  EXPECT_NEAR(BesselIv(-1.5, x), expected, 1e-14 * std::fabs(expected));
}

TEST(BesselIv, LargeOrdersByLogarithms) {
  // gamma(200.5) overflows; the power and the gamma are combined by logs.
  EXPECT_NEAR(BesselIv(199.5, 100.0) / 2.8732528368223764e-30, 1.0, 1e-12);
}

TEST(BesselIv, EdgesAndReports) {
  EXPECT_EQ(BesselIv(0.0, 0.0), 1.0);
  EXPECT_EQ(BesselIv(1.5, 0.0), 0.0);
  // A negative order that is not whole has a pole at 0, and the sign of gamma(v + 1) decides the
  // side: gamma(0.5) > 0 gives +infinity for v = -0.5, gamma(-0.5) < 0 gives -infinity for v =
  // -1.5.
  const Reported atZero = WithReports([] { return BesselIv(-0.5, 0.0); });
  EXPECT_EQ(atZero.value, kInf);
  EXPECT_EQ(atZero.kind, kMathOverflow);
  EXPECT_EQ(BesselIv(-1.5, 0.0), -kInf);
  // For whole orders I_n(-x) = (-1)^n I_n(x) and I_{-n} = I_n, so these hold exactly, bit for bit.
  EXPECT_EQ(BesselIv(2.0, -1.0), BesselIv(2.0, 1.0));
  EXPECT_EQ(BesselIv(3.0, -1.0), -BesselIv(3.0, 1.0));
  EXPECT_EQ(BesselIv(-3.0, 2.0), BesselIv(3.0, 2.0));
  // A fractional order at negative x has no real value, and 3e9 is a whole order beyond the int32
  // maximum of 2147483647.
  for (auto [v, x] : {std::pair{0.5, -1.0}, {-200.5, 1.0}, {1.0, -kInf}, {3e9, 1.0}}) {
    const Reported r = WithReports([&] { return BesselIv(v, x); });
    EXPECT_TRUE(std::isnan(r.value)) << v << " " << x;
    EXPECT_EQ(r.kind, kMathDomain) << v << " " << x;
  }
  EXPECT_EQ(BesselIv(2.5, kInf), kInf);
  EXPECT_EQ(BesselIv(kInf, 0.0), 0.0);
  EXPECT_TRUE(std::isnan(BesselIv(kInf, kInf)));
  // A NaN argument must pass through without a report, so that one bad input is not counted as a
  // new error.
  EXPECT_EQ(WithReports([] { return BesselIv(kNaN, 1.0); }).count, 0);
}

TEST(BesselIn, TinyAndLargeArguments) {
  // The leading term (x/2)^2 / 2! is (5e-21)^2 / 2 = 1.25e-41; the bound of 1e-55 is about 1e-14
  // of that.
  EXPECT_NEAR(BesselIn(2, 1e-20), 1.25e-41, 1e-55);
  EXPECT_NEAR(BesselIn(3, 500.0) / 2.482345010072729e+215, 1.0, 1e-12);
  EXPECT_EQ(BesselIn(-3, 1.5), BesselIn(3, 1.5));
  EXPECT_EQ(BesselIn(3, -1.5), -BesselIn(3, 1.5));
  EXPECT_EQ(BesselIn(5, 0.0), 0.0);
  EXPECT_EQ(BesselIn(0, 0.0), 1.0);
  // The true value is near e^800 / sqrt(2 pi 800), far beyond the largest double, about e^709.8.
  const Reported big = WithReports([] { return BesselIn(4, 800.0); });
  EXPECT_EQ(big.value, kInf);
  EXPECT_EQ(big.kind, kMathOverflow);
  // The int32 minimum has no positive counterpart, so the symmetry I_{-n} = I_n cannot be applied
  // by plain negation; an order of 2^31 at x = 3 underflows to 0.
  EXPECT_EQ(BesselIn(std::numeric_limits<std::int32_t>::min(), 3.0), 0.0);
  // Orders and arguments near 2^31: the uniform expansion settles overflow
  // and underflow at once.
  const std::int32_t large = std::numeric_limits<std::int32_t>::max();
  // With order and argument equal the exponent is about 0.53 n, which overflows. For n = 3000 and
  // x = 1000 it is about -0.76 n = -2293, far below the -745 or so where a double reaches 0.
  const Reported huge = WithReports([&] { return BesselIn(large, 2147483647.0); });
  EXPECT_EQ(huge.value, kInf);
  EXPECT_EQ(huge.kind, kMathOverflow);
  EXPECT_EQ(BesselIn(large, 1e5), 0.0);
  EXPECT_EQ(BesselIn(3000, 1000.0), 0.0);
}

TEST(BesselKn, RecurrenceSymmetryAndEdges) {
  const Reported atZero = WithReports([] { return BesselKn(3, 0.0); });
  EXPECT_EQ(atZero.value, kInf);
  EXPECT_EQ(atZero.kind, kMathOverflow);
  const Reported negative = WithReports([] { return BesselKn(3, -1.0); });
  EXPECT_TRUE(std::isnan(negative.value));
  EXPECT_EQ(negative.kind, kMathDomain);
  EXPECT_EQ(BesselKn(-2, 3.5), BesselKn(2, 3.5));
  EXPECT_EQ(BesselKn(2, kInf), 0.0);
  // The fixed-order functions answer 0 with NaN, whereas BesselKn gives infinity there.
  EXPECT_TRUE(std::isnan(BesselK0(0.0)));
  EXPECT_TRUE(std::isnan(BesselK1(-2.0)));
  // K_300(1) is close to 299! 2^299, so the overflow is genuine.
  const Reported over = WithReports([] { return BesselKn(300, 1.0); });
  EXPECT_EQ(over.value, kInf);
  EXPECT_EQ(over.kind, kMathOverflow);
  EXPECT_EQ(BesselKn(std::numeric_limits<std::int32_t>::max(), 800.0), 0.0);
  // Wronskian I_n K_{n+1} + I_{n+1} K_n = 1/x.
  for (int n : {0, 1, 4}) {
    for (double x : {0.3, 1.9, 2.1, 7.9, 8.1, 25.0}) {
      const double w = BesselIn(n, x) * BesselKn(n + 1, x) + BesselIn(n + 1, x) * BesselKn(n, x);
      EXPECT_NEAR(w * x, 1.0, 1e-14 * (n + 4)) << n << " " << x;
    }
  }
}

// Maps a fixture name to the function and its last argument: 1 selects ber or ker, 0 selects bei
// or kei. Any other name falls through to kei.
double Kelvin(const std::string& name, std::int32_t n, double x) {
  if (name == "ber") return KelvinBerBei(n, x, 1);
  if (name == "bei") return KelvinBerBei(n, x, 0);
  if (name == "ker") return KelvinKerKei(n, x, 1);
  return KelvinKerKei(n, x, 0);
}

TEST(Kelvin, MatchesMpmathOrReports) {
  for (const char* name : {"ber", "bei", "ker", "kei"}) {
    for (const auto& c : SpecialCases("modified_bessel.txt", name)) {
      const auto n = static_cast<std::int32_t>(c.args[0]);
      const Reported r = WithReports([&] { return Kelvin(name, n, c.args[1]); });
      if (r.count == 0) {
        // The sums carry DBL_EPSILON times their largest term.
        EXPECT_LE(ScaledError(r.value, c.expected), 1e-11) << Describe(c, r.value);
      } else {
        // Precision loss is the one report accepted here. RelativeError makes a NaN against a
        // number infinite, so a value lost completely fails the next check.
        EXPECT_EQ(r.kind, kMathPrecisionLoss) << Describe(c, r.value);
        EXPECT_LE(RelativeError(r.value, c.expected), 0.0001220703125) << Describe(c, r.value);
      }
    }
  }
}

TEST(Kelvin, CancellationIsReported) {
  // ker_0(30) ~ 1e-10 from terms of 1e9: NaN after a domain report.
  const Reported lost = WithReports([] { return KelvinKerKei(0, 30.0, 1); });
  // Rounding of terms near 1e9 is about 1e9 * 2.2e-16 = 2e-7, far above the result of 1e-10, so no
  // digit survives.
  EXPECT_TRUE(std::isnan(lost.value));
  EXPECT_EQ(lost.kind, kMathDomain);
  const Reported partial = WithReports([] { return KelvinKerKei(0, 12.0, 1); });
  // At 12 some digits remain: the bound of 1e-9 on 6.3e-5 is about 1.6e-5 relative, inside the
  // 2^-13 allowed with a precision-loss report.
  EXPECT_EQ(partial.kind, kMathPrecisionLoss);
  EXPECT_NEAR(partial.value, -6.307713705205456e-05, 1e-9);
}

TEST(Kelvin, SpecialValuesAndSymmetries) {
  EXPECT_EQ(KelvinBerBei(0, 0.0, 1), 1.0);
  EXPECT_EQ(KelvinBerBei(0, 0.0, 0), 0.0);
  // Changing the sign of a whole order, or of x in ber and bei, multiplies by (-1)^n: orders 1 and
  // 3 flip the sign, order 2 keeps it.
  EXPECT_EQ(KelvinBerBei(-1, 2.5, 1), -KelvinBerBei(1, 2.5, 1));
  EXPECT_EQ(KelvinBerBei(-1, 2.5, 0), -KelvinBerBei(1, 2.5, 0));
  EXPECT_EQ(KelvinBerBei(3, -2.5, 1), -KelvinBerBei(3, 2.5, 1));
  EXPECT_EQ(KelvinBerBei(2, -2.5, 0), KelvinBerBei(2, 2.5, 0));
  EXPECT_EQ(KelvinKerKei(-3, 2.5, 1), -KelvinKerKei(3, 2.5, 1));
  for (std::int32_t n : {0, 2}) {
    const Reported r = WithReports([&] { return KelvinKerKei(n, 0.0, 1); });
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.kind, kMathDomain);
  }
  EXPECT_TRUE(std::isnan(KelvinBerBei(0, kInf, 1)));
  EXPECT_TRUE(std::isnan(KelvinKerKei(0, kNaN, 0)));
  // ber_0(x) = 1 - x^4/64 + x^8/147456 - ..., bei_0(x) = x^2/4 - x^6/2304 + ...
  EXPECT_NEAR(KelvinBerBei(0, 0.1, 1), 1.0 - 1e-4 / 64.0 + 1e-8 / 147456.0, 1e-16);
  // The first omitted term, x^10 / 14745600, is about 7e-18 at x = 0.1 and so stays below the
  // bound.
  EXPECT_NEAR(KelvinBerBei(0, 0.1, 0), 0.0025 - 1e-6 / 2304.0, 1e-16);
  // Large orders finish (the finite sum and psi(n + 1) stay cheap).
  EXPECT_TRUE(std::isinf(KelvinKerKei(100000, 1.0, 1)));
}

}  // namespace
