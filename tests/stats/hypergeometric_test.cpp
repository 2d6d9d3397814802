// Hypergeometric functions, Tricomi's U, D_v and the Struve function against
// mpmath: every unreported value within its tolerance, every reported one
// with its kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stats/bessel_jy.h"
#include "stats/hypergeometric.h"
#include "tests/stats/special_fixture.h"

namespace {

using namespace qen;
using qen::testing::Describe;
using qen::testing::RelativeError;
using qen::testing::Reported;
using qen::testing::ScaledError;
using qen::testing::SpecialCase;
using qen::testing::SpecialCases;
using qen::testing::WithReports;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLossThreshold = 0.0001220703125;  // 2^-13

// An unreported value is within tolerance; a precision-loss report comes
// with a value within 2^-13; a NaN comes after a domain report.
void ExpectAccurateOrReported(const SpecialCase& c, const Reported& r, double tolerance) {
  if (std::isnan(r.value)) {
    EXPECT_EQ(r.kind, kMathDomain) << Describe(c, r.value);
    return;
  }
  const double error = RelativeError(r.value, c.expected);
  if (r.count == 0) {
    EXPECT_LE(error, tolerance) << Describe(c, r.value);
  } else {
    EXPECT_EQ(r.kind, kMathPrecisionLoss) << Describe(c, r.value);
    EXPECT_LE(error, kLossThreshold) << Describe(c, r.value);
  }
}

TEST(Hypergeometric1F1, MatchesMpmathOrReports) {
  int reported = 0;
  for (const auto& c : SpecialCases("hypergeometric.txt", "hyp1f1")) {
    const Reported r = WithReports([&] { return Hypergeometric1F1(c.args[0], c.args[1], c.args[2]); });
    ExpectAccurateOrReported(c, r, 1e-12);
    reported += r.count;
  }
  EXPECT_LT(reported, 5);
}

TEST(Hypergeometric1F1, KummerTransformationForNegativeArguments) {
  // The alternating series cancelled completely here.
  // 1F1(1.5; 0.5; -100) = e^-100 1F1(-1; 0.5; 100) = -199 e^-100.
  EXPECT_NEAR(Hypergeometric1F1(1.5, 0.5, -100.0) / (-199.0 * std::exp(-100.0)), 1.0, 1e-13);
  const double x = -36.14;
  const double expected = std::exp(x) * Hypergeometric1F1(7.893 - 9.893, 7.893, -x);
  EXPECT_NEAR(Hypergeometric1F1(9.893, 7.893, x), expected, 1e-14 * std::fabs(expected));
  // 1F1(a; a; x) = e^x.
  EXPECT_NEAR(Hypergeometric1F1(2.5, 2.5, -20.0), std::exp(-20.0), 1e-14 * std::exp(-20.0));
}

TEST(Hypergeometric1F1, SpecialArguments) {
  EXPECT_EQ(Hypergeometric1F1(3.0, 2.0, 0.0), 1.0);
  EXPECT_EQ(Hypergeometric1F1(0.0, 2.0, 5.0), 1.0);
  EXPECT_EQ(Hypergeometric1F1(0.0, 2.0, -5.0), 1.0);
  EXPECT_NEAR(Hypergeometric1F1(kInf, kInf, 1.0), std::exp(1.0), 1e-15);
  EXPECT_EQ(Hypergeometric1F1(2.0, kInf, 3.0), 1.0);
  EXPECT_EQ(Hypergeometric1F1(kInf, 2.0, 3.0), kInf);
  EXPECT_TRUE(std::isnan(Hypergeometric1F1(kInf, 2.0, 0.0)));
  EXPECT_TRUE(std::isnan(Hypergeometric1F1(1.0, 2.0, kInf)));
  EXPECT_EQ(WithReports([] { return Hypergeometric1F1(kNaN, 2.0, 1.0); }).count, 0);
  // b a negative integer that the numerator does not cancel: no method works.
  const Reported pole = WithReports([] { return Hypergeometric1F1(0.5, -2.0, 1.0); });
  EXPECT_TRUE(std::isnan(pole.value));
  EXPECT_EQ(pole.kind, kMathDomain);
}

bool OnPsiExpansion(double a, double b, double c, double x) {
  const double d = c - a - b;
  return x > 0.5 && x < 1.0 && std::fabs(d - std::nearbyint(d)) < 3.7252902984619132e-09;
}

TEST(Hypergeometric2F1, MatchesMpmath) {
  for (const auto& c : SpecialCases("hypergeometric.txt", "hyp2f1")) {
    const double a = c.args[0], b = c.args[1], cc = c.args[2], x = c.args[3];
    const Reported r = WithReports([&] { return Hypergeometric2F1(a, b, cc, x); });
    // The psi expansion stops at 1.8e-11 relative per term (errors to 1e-9
    // near 0.5); c - a - b within 2^-28 of an integer is taken as it.
    const double tolerance = OnPsiExpansion(a, b, cc, x) ? 1e-9 : 1e-12;
    EXPECT_LE(ScaledError(r.value, c.expected), tolerance) << Describe(c, r.value);
    EXPECT_EQ(r.count, 0) << Describe(c, r.value);
  }
}

TEST(Hypergeometric2F1, SpecialCasesAndReports) {
  EXPECT_DOUBLE_EQ(Hypergeometric2F1(1.0, 2.0, 2.0, 0.5), 2.0);
  EXPECT_DOUBLE_EQ(Hypergeometric2F1(-2.0, 1.0, 3.0, 0.5), 1.0 - 2.0 * 0.5 / 3.0 + 0.25 / 6.0);
  for (auto [a, b, c, x] : {std::tuple{1.0, 1.0, 1.5, 1.0}, {1.0, 1.0, 2.0, 1.5}, {1.0, 1.0, 2.0, -1.01}}) {
    const Reported r = WithReports([&] { return Hypergeometric2F1(a, b, c, x); });
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.kind, kMathDomain);
  }
  const Reported pole = WithReports([] { return Hypergeometric2F1(1.0, 1.0, -2.0, 0.5); });
  EXPECT_EQ(pole.value, kInf);
  EXPECT_EQ(pole.kind, kMathOverflow);
  // A numerator that ends before the pole of c: a polynomial.
  EXPECT_DOUBLE_EQ(Hypergeometric2F1(-1.0, 1.0, -2.0, 0.5), 1.0 + 0.5 / 2.0);
  // Gauss's sum at x = 1.
  EXPECT_NEAR(Hypergeometric2F1(0.5, 0.5, 2.0, 1.0), 4.0 / 3.141592653589793, 1e-15);
  // c - a a non-positive integer: vanishes at x = 1 for c > a + b.
  EXPECT_EQ(Hypergeometric2F1(3.0, -2.5, 1.0, 1.0), 0.0);
  // Tiny x: the direct series (the connection formula needed 36/x terms).
  EXPECT_NEAR(Hypergeometric2F1(1.5, 2.5, 3.0, 1e-17), 1.0 + 1.25e-17, 1e-16);
  // c - a - b far above the integers: the direct series (gamma(c - a - b)
  // overflows in both connection forms).
  EXPECT_NEAR(Hypergeometric2F1(2.5, 1.5, 300.7, 0.9), 1.0113726229145756, 1e-15);
  EXPECT_NEAR(Hypergeometric2F1(1664710.0729927006, 50.21897810218978, 4503599627370496.0, 0.8093),
              1.0000000150229855, 1e-15);
  EXPECT_TRUE(std::isnan(Hypergeometric2F1(kNaN, 1.0, 2.0, 0.5)));
  EXPECT_TRUE(std::isnan(Hypergeometric2F1(1.0, 1.0, 2.0, kInf)));
}

TEST(TricomiU, MatchesMpmathOrReports) {
  for (const auto& c : SpecialCases("hypergeometric.txt", "hyperu")) {
    const double a = c.args[0], b = c.args[1], x = c.args[2];
    const Reported r = WithReports([&] { return TricomiU(a, b, x); });
    // The series has a pole where gamma(a) or gamma(a + 1 - b) has one.
    const bool pole = (a <= 0 && std::floor(a) == a) || (a + 1 - b <= 0 && std::floor(a + 1 - b) == a + 1 - b);
    if (x < 6.0 && pole) {
      EXPECT_TRUE(std::isnan(r.value)) << Describe(c, r.value);
      continue;
    }
    ExpectAccurateOrReported(c, r, 1e-10);
  }
}

TEST(TricomiU, Edges) {
  const Reported atZero = WithReports([] { return TricomiU(1.0, 2.0, 0.0); });
  EXPECT_EQ(atZero.value, kInf);
  EXPECT_EQ(atZero.kind, kMathSingularity);
  const Reported tiny = WithReports([] { return TricomiU(1.0, 2.5, 1e-17); });
  EXPECT_EQ(tiny.value, kInf);
  EXPECT_EQ(tiny.kind, kMathOverflow);
  const Reported negative = WithReports([] { return TricomiU(1.0, 2.0, -1.0); });
  EXPECT_TRUE(std::isnan(negative.value));
  EXPECT_EQ(negative.kind, kMathDomain);
  // b too large to step off the integer: no endless recursion, a domain report.
  const Reported huge = WithReports([] { return TricomiU(1.0, 8796093022208.0, 2.0); });
  EXPECT_TRUE(std::isnan(huge.value));
  EXPECT_EQ(huge.kind, kMathDomain);
  // Ends after at most 200 terms at any x.
  EXPECT_NEAR(TricomiU(1.0, 1.0, 1e12), 1e-12 * (1.0 - 1e-12), 1e-26);
  // U(a, a + 1, x) = x^-a.
  EXPECT_NEAR(TricomiU(2.5, 3.5, 7.0), std::pow(7.0, -2.5), 1e-15);
  EXPECT_TRUE(std::isnan(TricomiU(kNaN, 1.0, 2.0)));
  EXPECT_TRUE(std::isnan(TricomiU(1.0, 1.0, kInf)));
}

TEST(ParabolicCylinderD, MatchesMpmathOrReports) {
  for (const auto& c : SpecialCases("hypergeometric.txt", "pcfd")) {
    const double v = c.args[0], x = c.args[1];
    const Reported r = WithReports([&] { return ParabolicCylinderD(v, x); });
    if (x < -6.0 && !(v >= 0 && std::floor(v) == v)) {
      // The series far out on the negative side (documented: 1e-5 at v = 12).
      EXPECT_LE(RelativeError(r.value, c.expected), 1e-5) << Describe(c, r.value);
      continue;
    }
    if (r.count == 0 && std::isfinite(r.value)) {
      // Where D_v is small its series cancels: absolute below 1.
      EXPECT_LE(ScaledError(r.value, c.expected), 1e-10) << Describe(c, r.value);
      continue;
    }
    ExpectAccurateOrReported(c, r, 1e-10);
  }
}

TEST(ParabolicCylinderD, SpecialValues) {
  EXPECT_EQ(ParabolicCylinderD(1.5, kInf), 0.0);
  const Reported under = WithReports([] { return ParabolicCylinderD(2.0, -kInf); });
  EXPECT_EQ(under.value, 0.0);
  EXPECT_EQ(under.kind, kMathUnderflow);
  for (auto [v, expected] : {std::pair{2.5, -kInf}, {1.5, kInf}, {-1.0, kInf}}) {
    const Reported r = WithReports([&] { return ParabolicCylinderD(v, -kInf); });
    EXPECT_EQ(r.value, expected) << v;
    EXPECT_EQ(r.kind, kMathOverflow) << v;
  }
  EXPECT_NEAR(ParabolicCylinderD(0.0, 0.0), 1.0, 1e-15);
  // D_0(x) = e^(-x^2/4), D_1(x) = x e^(-x^2/4) on both sides.
  for (double x : {-10.4, -3.0, 0.91, 2.0, 5.0, 10.0, 30.0}) {
    const double g = std::exp(-x * x / 4.0);
    EXPECT_NEAR(ParabolicCylinderD(0.0, x), g, 1e-14 * g) << x;
    EXPECT_NEAR(ParabolicCylinderD(1.0, x), x * g, 1e-13 * std::fabs(x) * g) << x;
  }
  // Beyond -37.7 the exponential of x^2/2 overflows: NaN.
  EXPECT_TRUE(std::isnan(ParabolicCylinderD(0.5, -40.0)));
  EXPECT_TRUE(std::isnan(ParabolicCylinderD(kInf, 1.0)));
  EXPECT_TRUE(std::isnan(ParabolicCylinderD(kNaN, 1.0)));
  // A huge negative order: both leading terms vanish.
  EXPECT_EQ(ParabolicCylinderD(-3000.5, 1.0), 0.0);
}

TEST(StruveH, MatchesMpmath) {
  for (const auto& c : SpecialCases("hypergeometric.txt", "struve")) {
    const double v = c.args[0], x = c.args[1];
    const double got = StruveH(v, x);
    // The power series loses its terms' size near 18 to 30 (documented: 1e-8).
    const double tolerance = x > 10.0 && x <= 30.0 ? 1e-8 : 1e-12;
    EXPECT_LE(ScaledError(got, c.expected), tolerance) << Describe(c, got);
  }
}

TEST(StruveH, SpecialValues) {
  EXPECT_EQ(StruveH(1.0, 0.0), 0.0);
  for (auto [v, x] : {std::pair{-1.0, 0.0}, {0.5, -1.0}}) {
    const Reported r = WithReports([&] { return StruveH(v, x); });
    EXPECT_TRUE(std::isnan(r.value));
    EXPECT_EQ(r.kind, kMathDomain);
  }
  for (double x : {0.5, 3.0, 20.0, 45.0}) {
    EXPECT_EQ(StruveH(-0.5, x), BesselJv(0.5, x)) << x;
    EXPECT_EQ(StruveH(-1.5, x), -BesselJv(1.5, x)) << x;
    // H_{1/2}(x) = sqrt(2/(pi x)) (1 - cos x).
    EXPECT_NEAR(StruveH(0.5, x), std::sqrt(2.0 / (3.141592653589793 * x)) * (1.0 - std::cos(x)),
                x > 10.0 && x <= 30.0 ? 1e-8 : 1e-13)
        << x;
  }
  EXPECT_TRUE(std::isnan(StruveH(1.0, kInf)));
  EXPECT_TRUE(std::isnan(StruveH(kNaN, 1.0)));
}

}  // namespace
