// Airy functions against mpmath, the Wronskian, and the edges of the ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "stats/airy.h"
#include "tests/stats/special_fixture.h"

namespace {

using qen::AiryFunctions;
using qen::testing::Describe;
using qen::testing::RelativeError;
using qen::testing::ScaledError;
using qen::testing::SpecialCases;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Airy {
  double ai, bi, aip, bip;
};

Airy All(double x) {
  Airy a{};
  AiryFunctions(x, &a.ai, &a.bi, &a.aip, &a.bip);
  return a;
}

// Cephes's peak errors: about 2e-15 absolute up to |x| = 2.09 and relative
// beyond; on the oscillating side the phase 2/3 |x|^1.5 costs its rounding.
double Tolerance(double x) {
  if (x < -2.09) return 4e-16 * std::fmax(8.0, std::pow(-x, 1.5));
  if (x <= 2.09) return 2e-15;
  return 2e-14;
}

TEST(Airy, MatchesMpmath) {
  for (const char* name : {"airy_ai", "airy_bi", "airy_aip", "airy_bip"}) {
    const std::string which(name);
    for (const auto& c : SpecialCases("airy.txt", which)) {
      const double x = c.args[0];
      const Airy a = All(x);
      const double got = which == "airy_ai"    ? a.ai
                         : which == "airy_bi"  ? a.bi
                         : which == "airy_aip" ? a.aip
                                               : a.bip;
      // Above 2.09 Ai and Bi and their derivatives are relatively accurate.
      const double error = x > 2.09 ? RelativeError(got, c.expected) : ScaledError(got, c.expected);
      EXPECT_LE(error, Tolerance(x)) << Describe(c, got);
    }
  }
}

TEST(Airy, WronskianIsOneOverPi) {
  for (double x : {-50.0, -7.3, -2.1, -2.08, -0.5, 0.0, 1.3, 2.08, 2.1, 5.0, 8.3, 8.4}) {
    const Airy a = All(x);
    const double w = a.ai * a.bip - a.aip * a.bi;
    EXPECT_NEAR(w, 1.0 / 3.141592653589793, 1e-14 * std::fmax(1.0, std::fabs(x))) << x;
  }
}

TEST(Airy, ValuesAtZero) {
  const Airy a = All(0.0);
  EXPECT_DOUBLE_EQ(a.ai, 0.3550280538878172);
  EXPECT_DOUBLE_EQ(a.bi, 0.6149266274460007);
  EXPECT_DOUBLE_EQ(a.aip, -0.2588194037928068);
  EXPECT_DOUBLE_EQ(a.bip, 0.4482883573538264);
}

TEST(Airy, BeyondTheRange) {
  for (double x : {103.9, 200.0, kInf}) {
    const Airy a = All(x);
    EXPECT_EQ(a.ai, 0.0) << x;
    EXPECT_EQ(a.bi, kInf) << x;
    // Ai' decays with Ai.
    EXPECT_EQ(a.aip, 0.0) << x;
    EXPECT_EQ(a.bip, std::numeric_limits<double>::max()) << x;
  }
  const Airy m = All(-kInf);
  EXPECT_EQ(m.ai, 0.0);
  EXPECT_EQ(m.bi, 0.0);
  const Airy n = All(kNaN);
  EXPECT_TRUE(std::isnan(n.ai) && std::isnan(n.bi) && std::isnan(n.aip) && std::isnan(n.bip));
}

TEST(Airy, DerivativesOnlyOnRequestAndNullTargetsSkipped) {
  double ai = 7.0;
  double bi = 7.0;
  AiryFunctions(1.0, &ai, &bi, nullptr, nullptr);
  EXPECT_NEAR(ai, 0.1352924163128814, 1e-16);
  EXPECT_NEAR(bi, 1.2074235949528713, 2e-15);
  AiryFunctions(1.0, nullptr, &bi, nullptr, nullptr);
  AiryFunctions(-3.0, &ai, nullptr, nullptr, nullptr);
  EXPECT_NEAR(ai, -0.3788142936776580, 1e-15);
  AiryFunctions(9.0, nullptr, nullptr, nullptr, nullptr);
}

TEST(Airy, BothSidesOfTheSeriesBoundaries) {
  // 2.09 switches Ai to the asymptotic form while Bi stays on the series up
  // to 8.3203353; the two sides agree to the methods' accuracy.
  for (double edge : {-2.09, 2.09, 8.3203353}) {
    const Airy below = All(std::nextafter(edge, -kInf));
    const Airy above = All(std::nextafter(edge, kInf));
    EXPECT_NEAR(below.ai, above.ai, 2e-14 * std::fabs(above.ai) + 2e-15) << edge;
    EXPECT_NEAR(below.bi, above.bi, 2e-14 * std::fabs(above.bi) + 2e-15) << edge;
    EXPECT_NEAR(below.aip, above.aip, 2e-14 * std::fabs(above.aip) + 2e-15) << edge;
    EXPECT_NEAR(below.bip, above.bip, 2e-14 * std::fabs(above.bip) + 2e-15) << edge;
  }
}

}  // namespace
