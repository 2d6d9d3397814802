#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "frame/numeric.h"
#include "quenmath.h"
#include "stats/beta.h"
#include "stats/gamma.h"
#include "stats/incomplete_gamma.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr std::int32_t kNoReport = -1;

// Runs f and checks its value (bit for bit, NaN matching NaN) and that it
// made exactly the expected report (kNoReport: none).
template <typename F>
void ExpectValueAndReport(F f, double expected, std::int32_t kind,
                          const std::string& what) {
  testing::ResetMathErrors();
  const double value = f();
  const testing::MathErrorRecord record = testing::MathErrors();
  EXPECT_TRUE(testing::SameDouble(value, expected))
      << what << ": " << value << " expected " << expected;
  if (kind == kNoReport) {
    EXPECT_EQ(record.count, 0) << what;
  } else {
    EXPECT_EQ(record.count, 1) << what;
    EXPECT_EQ(record.lastFlag, 1) << what;
    EXPECT_EQ(record.lastKind, kind) << what;
  }
}

double RelativeError(double got, double ref) {
  if (got == ref) return 0.0;
  return std::fabs(got - ref) / std::fabs(ref);
}

// Relative error, absolute where |ref| < 1 (the functions have zeros there).
double MixedError(double got, double ref) {
  return std::fabs(got - ref) / std::max(1.0, std::fabs(ref));
}

TEST(GammaBeta, AgreesWithMpmath) {
  const auto lines = testing::ReadKeyedValues("stats/data/gamma_beta.txt");
  ASSERT_GT(lines.size(), 300u);
  int checked = 0;
  for (const auto& line : lines) {
    const auto& v = line.values;
    std::string where = line.key;
    for (double a : v) where += " " + std::to_string(a);
    if (line.key == "gamma") {
      EXPECT_LE(RelativeError(QenFunc309(v[0], nullptr), v[1]), 2 * 2.3e-15) << where;
    } else if (line.key == "lgamma") {
      EXPECT_LE(MixedError(QenFunc312(v[0]), v[1]), 2 * 5.4e-16) << where;
    } else if (line.key == "digamma") {
      EXPECT_LE(MixedError(QenFunc313(v[0]), v[1]), 2 * 1.5e-15) << where;
    } else if (line.key == "beta") {
      // exp of a sum of ln gamma values: the error grows with their size.
      const double a = v[0], b = v[1];
      const double spread = std::fabs(std::lgamma(a)) + std::fabs(std::lgamma(b)) +
                            std::fabs(std::lgamma(a + b));
      EXPECT_LE(RelativeError(QenFunc307(a, b, nullptr), v[2]),
                std::max(2.3e-15, 4 * kEps * spread))
          << where;
    } else if (line.key == "incbeta") {
      const double x = v[2];
      EXPECT_LE(RelativeError(QenFunc307(v[0], v[1], &x), v[3]), 2 * 2.2e-13) << where;
    } else if (line.key == "igam") {
      const double a = v[0], x = v[1];
      // The prefactor exp(a ln x - x - ln gamma(a)) carries the rounding of
      // its terms, which grow with a and x.
      const double terms = std::fabs(a * std::log(x)) + x + std::fabs(std::lgamma(a));
      const double tolerance = std::max(1e-13, 4 * kEps * terms);
      EXPECT_LE(RelativeError(QenFunc309(a, &x), v[2]), tolerance) << where;
      EXPECT_LE(RelativeError(QenFunc310(a, x), v[3]), tolerance) << where;
    } else {
      ADD_FAILURE() << "unknown line " << line.key;
    }
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(lines.size()));
}

TEST(GammaBeta, GammaEdges) {
  ExpectValueAndReport([] { return QenFunc309(5, nullptr); }, 24.0, kNoReport, "gamma(5)");
  ExpectValueAndReport([] { return QenFunc309(0, nullptr); }, kNaN, kMathDomain, "gamma(0)");
  ExpectValueAndReport([] { return QenFunc309(-3, nullptr); }, kNaN, kMathDomain, "gamma(-3)");
  ExpectValueAndReport([] { return QenFunc309(-34, nullptr); }, kNaN, kMathDomain, "gamma(-34)");
  ExpectValueAndReport([] { return QenFunc309(kInf, nullptr); }, kInf, kNoReport, "gamma(inf)");
  ExpectValueAndReport([] { return QenFunc309(-kInf, nullptr); }, kNaN, kNoReport, "gamma(-inf)");
  ExpectValueAndReport([] { return QenFunc309(kNaN, nullptr); }, kNaN, kNoReport, "gamma(NaN)");
  // Below -33 the reflection formula uses Stirling's series at -x.
  EXPECT_EQ(QenFunc309(-40.5, nullptr), -3.141592653589793 / (40.5 * QenFunc314(40.5)));
  // Below 1e-9 the closed form 1 / ((1 + Euler x) x).
  EXPECT_EQ(QenFunc309(1e-12, nullptr), 1.0 / ((1.0 + 0.5772156649015329 * 1e-12) * 1e-12));
}

TEST(GammaBeta, StirlingEdges) {
  ExpectValueAndReport([] { return QenFunc314(0); }, kInf, kMathOverflow, "stirf(0)");
  ExpectValueAndReport([] { return QenFunc314(710); }, kInf, kMathOverflow, "stirf(710)");
  ExpectValueAndReport([] { return QenFunc314(709.782712893384); }, kInf, kMathOverflow,
                       "stirf(ln max)");
  ExpectValueAndReport([] { return QenFunc314(-1); }, kNaN, kMathDomain, "stirf(-1)");
  ExpectValueAndReport([] { return QenFunc314(1e-320); }, kInf, kMathOverflow, "stirf(1e-320)");
  // Beyond the double range, but below ln(DBL_MAX): +infinity, no report.
  ExpectValueAndReport([] { return QenFunc314(300); }, kInf, kNoReport, "stirf(300)");
  // Either side of the split power at 143.01608.
  for (double x : {143.01607, 143.01609}) {
    EXPECT_LE(RelativeError(QenFunc314(x), std::tgamma(x)), 8 * 2.3e-15) << x;
  }
}

TEST(GammaBeta, FactorialAndLogFactorial) {
  EXPECT_EQ(QenFunc308(0), 1.0);
  EXPECT_EQ(QenFunc308(20), 2432902008176640000.0);
  EXPECT_EQ(QenFunc308(33), 8.683317618811886e+36);
  // Every table entry is the correctly rounded n!, which long double forms
  // exactly up to 25! and to 64 bits beyond.
  long double exact = 1.0L;
  for (std::int32_t n = 1; n <= 33; ++n) {
    exact *= n;
    if (n <= 25) {
      EXPECT_EQ(QenFunc308(n), static_cast<double>(exact)) << n;
    }
  }
  EXPECT_EQ(QenFunc308(34), static_cast<double>(8.683317618811886e+36L * 34));
  EXPECT_LE(RelativeError(QenFunc308(50), 3.0414093201713376e+64), kEps);
  EXPECT_EQ(QenFunc308(51), GammaFunction(52.0));
  ExpectValueAndReport([] { return QenFunc308(-1); }, kNaN, kMathDomain, "-1!");
  EXPECT_EQ(QenFunc308(170), GammaFunction(171.0));
  EXPECT_TRUE(std::isfinite(QenFunc308(170)));
  EXPECT_EQ(QenFunc308(171), kInf);
  // n + 1 is formed in double: no integer overflow at the top.
  ExpectValueAndReport([] { return QenFunc308(std::numeric_limits<std::int32_t>::max()); },
                       kInf, kMathOverflow, "INT32_MAX!");
  EXPECT_EQ(QenFunc311(0), 0.0);
  EXPECT_EQ(QenFunc311(1), 0.0);
  EXPECT_EQ(QenFunc311(10), LogGamma(11.0));
  EXPECT_LE(MixedError(QenFunc311(10), std::log(3628800.0)), 2 * 5.4e-16);
  ExpectValueAndReport([] { return QenFunc311(-2); }, kNaN, kMathDomain, "ln(-2)!");
  EXPECT_TRUE(std::isfinite(QenFunc311(std::numeric_limits<std::int32_t>::max())));
}

TEST(GammaBeta, LogGammaEdges) {
  ExpectValueAndReport([] { return QenFunc312(0); }, kInf, kMathSingularity, "lgam(0)");
  ExpectValueAndReport([] { return QenFunc312(-1); }, kNaN, kMathDomain, "lgam(-1)");
  ExpectValueAndReport([] { return QenFunc312(-0.5); }, kNaN, kMathDomain, "lgam(-0.5)");
  ExpectValueAndReport([] { return QenFunc312(kInf); }, kInf, kNoReport, "lgam(inf)");
  ExpectValueAndReport([] { return QenFunc312(kNaN); }, kNaN, kNoReport, "lgam(NaN)");
  ExpectValueAndReport([] { return QenFunc312(1.0); }, 0.0, kNoReport, "lgam(1)");
  ExpectValueAndReport([] { return QenFunc312(2.0); }, 0.0, kNoReport, "lgam(2)");
  // From 1000 on the closed three-term correction.
  const double x = 1000.0;
  const double p = 1.0 / (x * x);
  const double closed = (x - 0.5) * std::log(x) - x + 0.9189385332046728 +
                        ((0.0007936507936507937 * p - 0.002777777777777778) * p +
                         0.08333333333333333) / x;
  EXPECT_EQ(QenFunc312(1000.0), closed);
  ExpectValueAndReport([] { return QenFunc312(1.7e308); }, kInf, kMathOverflow, "lgam(1.7e308)");
}

TEST(GammaBeta, DigammaEdges) {
  EXPECT_EQ(QenFunc313(1), -0.5772156649015329);
  EXPECT_EQ(QenFunc313(2), 1.0 - 0.5772156649015329);
  ExpectValueAndReport([] { return QenFunc313(0); }, kInf, kNoReport, "psi(0)");
  ExpectValueAndReport([] { return QenFunc313(-2); }, kInf, kNoReport, "psi(-2)");
  ExpectValueAndReport([] { return QenFunc313(-1e6); }, kInf, kNoReport, "psi(-1e6)");
  ExpectValueAndReport([] { return QenFunc313(kInf); }, kInf, kNoReport, "psi(inf)");
  ExpectValueAndReport([] { return QenFunc313(-kInf); }, kNaN, kNoReport, "psi(-inf)");
  // Reflection: psi(1 - x) - psi(x) = pi / tan(pi x); at -0.5 the term is 0.
  EXPECT_EQ(QenFunc313(-0.5), QenFunc313(1.5));
  EXPECT_LE(MixedError(QenFunc313(-0.25), QenFunc313(1.25) + 3.141592653589793), 4 * kEps);
}

TEST(GammaBeta, BetaEdges) {
  EXPECT_LE(RelativeError(QenFunc307(2, 3, nullptr), 1.0 / 12.0), 4 * kEps);
  for (double x : {0.0, 0.3, 1.0}) {
    EXPECT_EQ(QenFunc307(1, 1, &x), x);
  }
  const double zero = 0.0, one = 1.0, over = 1.5, under = -0.1;
  EXPECT_EQ(QenFunc307(2, 3, &zero), 0.0);
  EXPECT_EQ(QenFunc307(2, 3, &one), 1.0);
  ExpectValueAndReport([&] { return QenFunc307(2, 3, &over); }, kNaN, kMathDomain, "x 1.5");
  ExpectValueAndReport([&] { return QenFunc307(2, 3, &under); }, kNaN, kMathDomain, "x -0.1");
  const double half = 0.5;
  ExpectValueAndReport([&] { return QenFunc307(-1, 3, &half); }, kNaN, kMathDomain, "a -1");
  // a = 0 or b = 0 is a domain error too, before the end points.
  ExpectValueAndReport([&] { return QenFunc307(0, 3, &half); }, kNaN, kMathDomain, "a 0");
  ExpectValueAndReport([&] { return QenFunc307(2, 0, &zero); }, kNaN, kMathDomain, "b 0, x 0");
  ExpectValueAndReport([&] { return QenFunc307(0, 2, &one); }, kNaN, kMathDomain, "a 0, x 1");
  ExpectValueAndReport([&] { return QenFunc307(kNaN, 2, &half); }, kNaN, kNoReport, "a NaN");
  ExpectValueAndReport([&] { return QenFunc307(kInf, 2, &half); }, kNaN, kNoReport, "a inf");
  ExpectValueAndReport([] { return QenFunc307(kInf, 2, nullptr); }, kNaN, kNoReport, "B(inf)");
  // Closed forms: I_x(a, 1) = x^a, I_x(1, b) = 1 - (1 - x)^b.
  for (double x : {1e-8, 0.25, 0.75, 0.999}) {
    EXPECT_LE(RelativeError(QenFunc307(3.5, 1, &x), std::pow(x, 3.5)), 1e-14) << x;
    EXPECT_LE(RelativeError(QenFunc307(1, 4.5, &x), -std::expm1(4.5 * std::log1p(-x))), 1e-14)
        << x;
  }
  // A prefactor that underflows gives 0, or 1 on the flipped side.
  const double small = 1e-200;
  EXPECT_EQ(QenFunc307(2e5, 2e5, &small), 0.0);
  const double near1 = 1.0 - 0x1p-53;
  EXPECT_EQ(QenFunc307(2e5, 2e5, &near1), 1.0);
}

TEST(GammaBeta, IncompleteGammaEdges) {
  const double inf = kInf;
  for (double a : {0.5, 3.0, 1e5}) {
    EXPECT_EQ(QenFunc309(a, &inf), 1.0) << a;
    EXPECT_EQ(QenFunc310(a, kInf), 0.0) << a;
    EXPECT_EQ(QenFunc310(a, 0.0), 1.0) << a;
    const double zero = 0.0;
    EXPECT_EQ(QenFunc309(a, &zero), 0.0) << a;
  }
  const double two = 2.0, minus = -1.0;
  ExpectValueAndReport([&] { return QenFunc309(0.0, &two); }, kNaN, kMathDomain, "P a 0");
  ExpectValueAndReport([] { return QenFunc310(0.0, 2.0); }, kNaN, kMathDomain, "Q a 0");
  ExpectValueAndReport([&] { return QenFunc309(2.0, &minus); }, kNaN, kMathDomain, "P x -1");
  ExpectValueAndReport([] { return QenFunc310(-1.0, 2.0); }, kNaN, kMathDomain, "Q a -1");
  ExpectValueAndReport([] { return QenFunc310(kNaN, 2.0); }, kNaN, kNoReport, "Q a NaN");
  ExpectValueAndReport([] { return QenFunc310(2.0, kNaN); }, kNaN, kNoReport, "Q x NaN");
  ExpectValueAndReport([] { return QenFunc310(-kInf, 2.0); }, kNaN, kNoReport, "Q a -inf");
  // +infinity is no probability: the limits for growing a.
  ExpectValueAndReport([&] { return QenFunc309(kInf, &two); }, 0.0, kNoReport, "P(inf, 2)");
  ExpectValueAndReport([] { return QenFunc310(kInf, 2.0); }, 1.0, kNoReport, "Q(inf, 2)");
  ExpectValueAndReport([] { return QenFunc310(kInf, 0.0); }, 1.0, kNoReport, "Q(inf, 0)");
}

TEST(GammaBeta, IncompleteGammaUnderflowEndsTheFraction) {
  // a ln x - x - ln gamma(a) on either side of -ln(DBL_MAX), a = 1: Q = e^-x.
  EXPECT_LE(RelativeError(QenFunc310(1.0, 700.0), std::exp(-700.0)), 1e-13);
  ExpectValueAndReport([] { return QenFunc310(1.0, 720.0); }, 0.0, kMathUnderflow, "Q(1, 720)");
  const double x720 = 720.0;
  ExpectValueAndReport([&] { return QenFunc309(1.0, &x720); }, 1.0, kMathUnderflow, "P(1, 720)");
  // Far beyond: these ran for ever before.
  for (double x : {5.6e102, 6e102, 1e200, 1.7e308}) {
    ExpectValueAndReport([&] { return QenFunc310(2.5, x); }, 0.0, kMathUnderflow, "Q big x");
    ExpectValueAndReport([&] { return QenFunc309(2.5, &x); }, 1.0, kMathUnderflow, "P big x");
  }
  // The series side: P underflows to 0, Q = 1.
  const double small = 1e-300;
  ExpectValueAndReport([&] { return QenFunc309(3.0, &small); }, 0.0, kMathUnderflow, "P tiny x");
  ExpectValueAndReport([] { return QenFunc310(3.0, 1e-300); }, 1.0, kMathUnderflow, "Q tiny x");
}

TEST(GammaBeta, IncompleteGammaStopsWhereItCannotConverge) {
  // a = 2^30 converges within the term limit.
  const double a = 1073741824.0;
  const double x = a;
  const double p = QenFunc309(a, &x);
  // P(a, a) = 1/2 + 1 / (3 sqrt(2 pi a)) + O(1/a); the prefactor's terms,
  // about 2e10, leave some 5e-6 of rounding.
  EXPECT_NEAR(p, 0.5 + 1.0 / (3.0 * std::sqrt(2.0 * 3.141592653589793 * a)), 1e-5);
  EXPECT_NEAR(QenFunc310(a, a), 1 - p, 1e-5);
  // Beyond 2^53 the series' denominators stop growing: NaN with a report of
  // lost precision after the term limit, not a loop for ever.
  const double big = 1e17;
  ExpectValueAndReport([&] { return QenFunc309(big, &big); }, kNaN, kMathPrecisionLoss,
                       "P(1e17, 1e17)");
}

TEST(GammaBeta, MathErrorHookRecordsEachReport) {
  testing::ResetMathErrors();
  EXPECT_EQ(testing::MathErrors().count, 0);
  EXPECT_EQ(testing::MathErrors().lastKind, -1);
  QenFunc312(0.0);
  QenFunc308(-5);
  const testing::MathErrorRecord record = testing::MathErrors();
  EXPECT_EQ(record.count, 2);
  EXPECT_EQ(record.lastFlag, 1);
  EXPECT_EQ(record.lastKind, kMathDomain);
}

}  // namespace
}  // namespace qen
