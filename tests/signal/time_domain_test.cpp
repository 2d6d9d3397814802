// Integrals, derivatives, phase unwrapping and decimation of sampled data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "frame/status.h"
#include "quenmath.h"
#include "stats/descriptive.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Checks routines that integrate, differentiate, unwrap and decimate sampled data against results
// known in closed form, worked by hand or read from a fixture file. Most expected values come from
// one small polynomial type: it is sampled on an even grid from a shared start point, the samples
// go through a routine, and the output is compared with the polynomial's own integral or
// derivative. Outputs are often preset to NaN or 7.0, so that a value left unwritten, or written
// after an error, shows up. The error tests combine several bad arguments to pin down which one is
// reported first.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// A polynomial with its derivative and antiderivative, coefficients in
// ascending powers.
struct Polynomial {
  std::vector<double> c;
  // Horner evaluation from the highest power down. The test k-- > 0 compares before it decrements,
  // so the unsigned k reaches 0 in the body without wrapping. With c = {0.8, -1.3} and t = 2, v
  // goes from -1.3 to -1.3 * 2 + 0.8 = -1.8.
  double operator()(double t) const {
    double v = 0.0;
    for (std::size_t k = c.size(); k-- > 0;) v = v * t + c[k];
    return v;
  }
  // Horner again, on the coefficients k c[k]. It stops at k = 1 because the constant term has no
  // slope, so a constant gives 0. With c = {0.8, -1.3, 0.45} and t = 2, v is 0.9 and then 0.9 * 2
  // - 1.3 = 0.5.
  double Derivative(double t) const {
    double v = 0.0;
    for (std::size_t k = c.size(); k-- > 1;) v = v * t + k * c[k];
    return v;
  }
  // Runs Horner at both limits on c[k] / (k + 1). The sums end one power too low, which the last
  // multiplication by b and a makes up. For c = {0.8, -1.3} from 0 to 2, vb is -0.65, then -0.5,
  // and the result is -0.5 * 2 = -1.
  double Integral(double a, double b) const {
    double va = 0.0, vb = 0.0;
    for (std::size_t k = c.size(); k-- > 0;) {
      va = va * a + c[k] / (k + 1);
      vb = vb * b + c[k] / (k + 1);
    }
    return vb * b - va * a;
  }
};

// Takes the first degree + 1 entries of a table of six, so degree must lie in 0 to 5. None of the
// entries is zero, so the polynomial really has the degree asked for.
Polynomial OfDegree(int degree) {
  Polynomial p;
  const double coefficients[] = {0.8, -1.3, 0.45, 0.7, -0.35, 0.2};
  p.c.assign(coefficients, coefficients + degree + 1);
  return p;
}

// Sample times and exact limits are both measured from here. The start is negative, so grids that
// are long enough cross zero and use arguments of both signs.
constexpr double kStart = -0.7;

std::vector<double> Sample(const Polynomial& p, std::int32_t n, double h) {
  std::vector<double> y(n);
  // Each time is computed from i instead of by adding h repeatedly, which keeps rounding from
  // building up along the grid and matches the limits the tests pass to Integral.
  for (std::int32_t i = 0; i < n; ++i) y[i] = p(kStart + i * h);
  return y;
}

// --- Definite integral ----------------------------------------------------

TEST(DefiniteIntegral, ExactOnLinesWithEveryLeftover) {
  const Polynomial line = OfDegree(1);
  for (std::uint32_t method = 0; method <= 3; ++method) {
    // method + 2 is the smallest count each method accepts; ChecksInOrder below shows method + 1
    // being rejected. Nine successive counts reach every remainder of intervals, even for method 3
    // with its panels of four.
    for (std::int32_t n = method + 2; n <= static_cast<std::int32_t>(method) + 10; ++n) {
      const double h = 0.3;
      const std::vector<double> y = Sample(line, n, h);
      double integral = kNaN;
      ASSERT_EQ(QenFunc230(y.data(), n, h, method, &integral), kSuccess);
      // A straight line is integrated exactly by the panel rule and by the leftover rules alike,
      // so the expected value does not depend on how the intervals are divided.
      EXPECT_NEAR(integral, line.Integral(kStart, kStart + (n - 1) * h), 1e-14)
          << method << " " << n;
    }
  }
}

TEST(DefiniteIntegral, ExactOnPolynomialsOfTheRulesDegree) {
  // The full panels integrate a polynomial of the rule's degree exactly;
  // the leftover intervals by their own lower rule.
  struct Rule {
    std::uint32_t method;
    // Number of intervals in one full panel, so a panel spans panel + 1 samples.
    std::int32_t panel;
    // Highest degree that a full panel integrates exactly.
    int degree;
  };
  const Rule rules[] = {{1, 2, 3}, {2, 3, 3}, {3, 4, 5}};
  const double h = 0.2;
  for (const Rule& rule : rules) {
    const Polynomial p = OfDegree(rule.degree);
    // Runs from one full panel to four, with each possible leftover in between. For a panel of 2
    // this is n = 3 to 9.
    for (std::int32_t n = rule.panel + 1; n <= 3 * rule.panel + 1 + rule.panel; ++n) {
      const std::vector<double> y = Sample(p, n, h);
      // n samples bound n - 1 intervals. With n = 8 and a panel of 4 there are 7 intervals: one
      // full panel takes 4 and left is 3.
      const std::int32_t left = (n - 1) % rule.panel;
      const double main = p.Integral(kStart, kStart + (n - 1 - left) * h);
      // The last sample of the full panels is also the first of the leftover, so e starts on that
      // shared sample: y[4] in the example of n = 8.
      const double* e = y.data() + n - 1 - left;
      double tail = 0.0;
      // One leftover interval uses the trapezoid, two use Simpson and three the 3/8 rule. With no
      // leftover the tail stays 0. The tail is built from samples because these rules are not
      // exact at degree 5.
      if (left == 1) tail = h / 2 * (e[0] + e[1]);
      if (left == 2) tail = h / 3 * (e[0] + 4 * e[1] + e[2]);
      if (left == 3) tail = 3 * h / 8 * (e[0] + 3 * e[1] + 3 * e[2] + e[3]);
      double integral = kNaN;
      ASSERT_EQ(QenFunc230(y.data(), n, h, rule.method, &integral), kSuccess);
      EXPECT_NEAR(integral, main + tail, 1e-14) << rule.method << " " << n;
      // A leftover of Simpson or the 3/8 rule is exact on cubics too.
      if (rule.degree == 3 && left != 1) {
        EXPECT_NEAR(integral, p.Integral(kStart, kStart + (n - 1) * h), 1e-14);
      }
    }
  }
}

TEST(DefiniteIntegral, WorkedCases) {
  const double y[] = {1.0, 3.0, -2.0, 5.0, 0.5, 4.0, 2.0, -1.0};
  const double h = 0.5;
  double v = 0.0;
  ASSERT_EQ(QenFunc230(y, 4, h, 1, &v), kSuccess);
  // Three intervals: Simpson covers 1, 3, -2 with weights 1, 4, 1, and the trapezoid covers the
  // remaining step from -2 to 5.
  EXPECT_DOUBLE_EQ(v, h / 3 * (1.0 + 12.0 - 2.0) + h / 2 * (-2.0 + 5.0));
  ASSERT_EQ(QenFunc230(y, 8, h, 3, &v), kSuccess);
  // Seven intervals: the five-point rule takes the first four with weights 14, 64, 24, 64, 14 over
  // 45, and the 3/8 rule takes 0.5, 4, 2, -1. The sample 0.5 counts in both parts.
  EXPECT_DOUBLE_EQ(v, h / 45 * (14.0 + 192.0 - 48.0 + 320.0 + 7.0) +
                          3 * h / 8 * (0.5 + 12.0 + 6.0 - 1.0));
  ASSERT_EQ(QenFunc230(y, 2, h, 0, &v), kSuccess);
  EXPECT_DOUBLE_EQ(v, 1.0);
  // A negative dt gives the integral of |dt|.
  double w = 0.0;
  ASSERT_EQ(QenFunc230(y, 8, -h, 3, &w), kSuccess);
  ASSERT_EQ(QenFunc230(y, 8, h, 3, &v), kSuccess);
  EXPECT_EQ(v, w);
}

TEST(DefiniteIntegral, ChecksInOrder) {
  const double y[5] = {1, 2, 3, 4, 5};
  struct Case {
    std::uint32_t method;
    std::int32_t n;
    StatusCode expected;
  };
  // The method is checked before the count: {5, 0} is wrong in both and reports the selection. The
  // count cases for methods 0 to 3 with positive n sit one below the smallest accepted n.
  const Case cases[] = {{5, 0, kInvalidSelection}, {4, 10, kInvalidSelection},
                        {0xFFFFFFFFu, 5, kInvalidSelection}, {0, 1, kWrongValueCount},
                        {1, 2, kWrongValueCount}, {2, 3, kWrongValueCount},
                        {3, 4, kWrongValueCount}, {0, -5, kWrongValueCount}};
  for (const Case& c : cases) {
    double v = 7.0;
    EXPECT_EQ(QenFunc230(y, c.n, 1.0, c.method, &v), c.expected) << c.method << " " << c.n;
    // A failed call must leave the output as it was.
    EXPECT_EQ(v, 7.0);
  }
}

// --- Running integral -------------------------------------------------------

TEST(RunningIntegral, LinearSamplesGiveTheirPartialSums) {
  // For x_i = a + b i (initial and final continuing the line) each step adds
  // dt x_i exactly, so y[i] = dt ((i+1) a + b i (i+1)/2).
  const double a = 0.75, b = -0.5, dt = 0.125;
  const std::int32_t n = 20;
  std::vector<double> x(n);
  for (std::int32_t i = 0; i < n; ++i) x[i] = a + b * i;
  std::vector<double> y(n, kNaN);
  // The two extra values are x[-1] and x[n] of the same line. The first steps give y[0] = 0.125 *
  // 0.75 = 0.09375 and y[1] = 0.125 * (0.75 + 0.25) = 0.125.
  ASSERT_EQ(QenFunc95(x.data(), n, dt, a - b, a + b * n, y.data()), kSuccess);
  for (std::int32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(y[i], dt * ((i + 1) * a + b * i * (i + 1) / 2.0), 1e-13) << i;
  }
  // In place gives the same.
  std::vector<double> z = x;
  ASSERT_EQ(QenFunc95(z.data(), n, dt, a - b, a + b * n, nullptr), kSuccess);
  // Compared exactly: the in-place run must still use the original neighbours of a sample, not
  // integrals already stored over them.
  EXPECT_EQ(z, y);
}

TEST(RunningIntegral, OneSampleAndChecks) {
  double x = 2.0;
  double y = 0.0;
  ASSERT_EQ(QenFunc95(&x, 1, 0.6, 1.0, 3.0, &y), kSuccess);
  // Each step weighs the previous, current and next sample by 1, 4, 1 over 6. With one sample both
  // neighbours are the boundary arguments, so y = 0.1 * 12 = 1.2.
  EXPECT_DOUBLE_EQ(y, 0.6 / 6.0 * (1.0 + 8.0 + 3.0));
  y = 7.0;
  // Both n and dt are zero here, and the count is reported, so it is checked first.
  EXPECT_EQ(QenFunc95(&x, 0, 0.0, 1.0, 3.0, &y), kSamplesNotPositive);
  EXPECT_EQ(QenFunc95(&x, 1, 0.0, 1.0, 3.0, &y), kDtNotPositive);
  EXPECT_EQ(QenFunc95(&x, 1, -1.0, 1.0, 3.0, &y), kDtNotPositive);
  EXPECT_EQ(y, 7.0);
  // A NaN dt is not reported as an error; it comes out in the result instead.
  EXPECT_EQ(QenFunc95(&x, 1, kNaN, 1.0, 3.0, &y), kSuccess);
  EXPECT_TRUE(std::isnan(y));
}

// --- Derivative -----------------------------------------------------------

struct Boundaries {
  // initial holds two samples before the first one, oldest first; final holds two after the last
  // one, nearest first.
  std::vector<double> initial, final;
};

// The samples of p beyond both ends, in time order.
Boundaries Beyond(const Polynomial& p, std::int32_t n, double h) {
  return {{p(kStart - 2 * h), p(kStart - h)}, {p(kStart + n * h), p(kStart + (n + 1) * h)}};
}

TEST(Derivative, ExactOnPolynomialsWithCallerBoundaries) {
  // Central differences are exact on quadratics, the fourth-order scheme on
  // quartics; forward and backward differences give the slope half a step
  // ahead or behind on quadratics.
  const double h = 0.05;
  const std::int32_t n = 30;
  struct Case {
    std::uint32_t method;
    int degree;
    // Offset, in steps, of the point where the difference equals the true slope. For t^2 with h =
    // 1, the forward difference at 0 is 1, which is the slope at 0.5.
    double shift;
  };
  const Case cases[] = {{0, 2, 0.0}, {1, 4, 0.0}, {2, 2, 0.5}, {3, 2, -0.5}};
  for (const Case& c : cases) {
    const Polynomial p = OfDegree(c.degree);
    std::vector<double> x = Sample(p, n, h);
    Boundaries b = Beyond(p, n, h);
    // The schemes read initial from its start: drop the sample two steps
    // back where only one is read.
    if (c.method != 1) b.initial.erase(b.initial.begin());
    std::vector<double> y(n, kNaN);
    ASSERT_EQ(QenFunc367(x.data(), n, h, b.initial.data(),
                         static_cast<std::int32_t>(b.initial.size()), b.final.data(),
                         static_cast<std::int32_t>(b.final.size()), c.method, y.data()),
              kSuccess);
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i], p.Derivative(kStart + (i + c.shift) * h), 1e-11)
          << c.method << " " << i;
    }
    // In place.
    ASSERT_EQ(QenFunc367(x.data(), n, h, b.initial.data(),
                         static_cast<std::int32_t>(b.initial.size()), b.final.data(),
                         static_cast<std::int32_t>(b.final.size()), c.method, nullptr),
              kSuccess);
    // x now holds the in-place derivative. It is rebuilt for each case, so overwriting it does not
    // disturb the next one.
    EXPECT_EQ(x, y) << c.method;
  }
}

TEST(Derivative, CentralExportAndShortInputs) {
  const Polynomial p = OfDegree(2);
  const double h = 0.1;
  // With one sample both neighbours are boundary values, with two each sample has one of them, and
  // with three the middle sample needs none.
  for (std::int32_t n : {1, 2, 3}) {
    std::vector<double> x = Sample(p, n, h);
    std::vector<double> y(n, kNaN);
    ASSERT_EQ(QenFunc56(x.data(), n, h, p(kStart - h), p(kStart + n * h), y.data()),
              kSuccess);
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i], p.Derivative(kStart + i * h), 1e-13) << n << " " << i;
    }
  }
  // One sample, fourth order: every neighbour comes from the boundaries.
  double x = 5.0, y = 0.0;
  const double initial[] = {1.0, 2.0}, final[] = {7.0, 11.0};
  ASSERT_EQ(QenFunc367(&x, 1, 0.5, initial, 2, final, 2, 1, &y), kSuccess);
  // The scheme is (x[-2] - 8 x[-1] + 8 x[1] - x[2]) / (12 dt), here 30 / 6 = 5. The sample's own
  // value does not enter.
  EXPECT_DOUBLE_EQ(y, (1.0 - 16.0 + 56.0 - 11.0) / 6.0);
}

TEST(Derivative, ChecksInOrder) {
  double x[3] = {1.0, 2.0, 4.0};
  const double b[2] = {0.0, 0.5};
  struct Case {
    std::uint32_t method;
    std::int32_t nInitial, nFinal, n;
    double dt;
    StatusCode expected;
  };
  // The order is method, boundary counts, n, then dt. {1, 1, 2, 0, 0.0} has a short initial array
  // as well as n = 0 and reports the former; {1, 2, 2, 0, 0.0} gets past the boundaries and
  // reports n before dt.
  const Case cases[] = {
      {4, 0, 0, 0, 0.0, kInvalidSelection},  {0xFFFFFFFFu, 2, 2, 3, 1.0, kInvalidSelection},
      {0, 0, 1, 0, 0.0, kSamplesNotPositive}, {0, 1, 0, 3, 1.0, kSamplesNotPositive},
      {1, 1, 2, 0, 0.0, kSamplesBelowTwo},    {1, 2, 1, 3, 1.0, kSamplesBelowTwo},
      {2, 5, 0, 3, 1.0, kSamplesNotPositive}, {3, 0, 5, 3, 1.0, kSamplesNotPositive},
      {1, 2, 2, 0, 0.0, kSamplesNotPositive}, {0, 1, 1, -3, 1.0, kSamplesNotPositive},
      {2, 0, 1, 3, 0.0, kDtNotPositive},      {3, 1, 0, 3, -2.0, kDtNotPositive},
  };
  for (const Case& c : cases) {
    double y[3] = {7.0, 7.0, 7.0};
    EXPECT_EQ(QenFunc367(x, c.n, c.dt, b, c.nInitial, b, c.nFinal, c.method, y), c.expected)
        << c.method << " " << c.nInitial << " " << c.nFinal << " " << c.n;
    for (double v : y) EXPECT_EQ(v, 7.0);
  }
  // Forward differences read no initial values and backward none after the
  // end: those arrays may be null.
  double y[3];
  EXPECT_EQ(QenFunc367(x, 3, 1.0, nullptr, 0, b, 1, 2, y), kSuccess);
  // The last forward difference reads the first final value: 0 - 4 = -4.
  EXPECT_EQ(y[2], -4.0);
  EXPECT_EQ(QenFunc367(x, 3, 1.0, b, 1, nullptr, 0, 3, y), kSuccess);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(QenFunc56(x, 0, 1.0, 0.0, 0.0, y), kSamplesNotPositive);
  EXPECT_EQ(QenFunc56(x, 3, 0.0, 0.0, 0.0, y), kDtNotPositive);
  EXPECT_EQ(QenFunc367(x, 3, kNaN, b, 1, b, 1, 0, y), kSuccess);
}

// --- Phase unwrapping -------------------------------------------------------

TEST(UnwrapPhase, MatchesNumpy) {
  const auto lines = testing::ReadKeyedValues("signal/data/unwrap_fixtures.txt");
  ASSERT_EQ(lines.size(), 20u);
  // Lines come in pairs, an input followed by its expected output, so the 20 lines make 10 cases.
  // The key of the input line tells the unit.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const bool degrees = lines[i].key == "degrees_in";
    const std::vector<double>& in = lines[i].values;
    const std::vector<double>& out = lines[i + 1].values;
    const std::int32_t n = static_cast<std::int32_t>(in.size());
    std::vector<double> p = in;
    if (degrees) {
      ASSERT_EQ(QenFunc368(p.data(), n, 2), kSuccess);
    } else {
      ASSERT_EQ(QenFunc183(p.data(), n), kSuccess);
    }
    for (std::int32_t k = 0; k < n; ++k) {
      // The tolerance is relative for outputs above 1 in size and absolute below, since unwrapped
      // phases can grow large.
      ASSERT_NEAR(p[k], out[k], 1e-12 * std::fmax(1.0, std::fabs(out[k])))
          << lines[i].key << " n " << n << " k " << k;
    }
    // The converting modes unwrap in the input's unit and then convert.
    std::vector<double> q = in;
    ASSERT_EQ(QenFunc368(q.data(), n, degrees ? 3 : 1), kSuccess);
    for (std::int32_t k = 0; k < n; ++k) {
      // Exact equality holds only if the factors are applied in this order: multiply first, then
      // divide. Modes 3 and 1 are therefore tied to this form of the conversion.
      const double expected = degrees ? p[k] * (2 * kPi) / 360.0 : p[k] * 360.0 / (2 * kPi);
      ASSERT_EQ(q[k], expected) << k;
    }
  }
}

TEST(UnwrapPhase, WorkedCasesAndHalfPeriods) {
  double d[] = {170.0, -170.0, -150.0};
  ASSERT_EQ(QenFunc368(d, 3, 2), kSuccess);
  EXPECT_EQ(d[0], 170.0);
  // The jump from 170 to -170 is -340, so 360 is added. The same correction carries over to the
  // next sample, where -150 becomes 210.
  EXPECT_EQ(d[1], 190.0);
  EXPECT_EQ(d[2], 210.0);
  // A jump of exactly +P/2 is folded down; -P/2 stays.
  double up[] = {0.0, 180.0};
  ASSERT_EQ(QenFunc368(up, 2, 2), kSuccess);
  EXPECT_EQ(up[1], -180.0);
  double down[] = {0.0, -180.0};
  ASSERT_EQ(QenFunc368(down, 2, 2), kSuccess);
  EXPECT_EQ(down[1], -180.0);
  double r[] = {0.0, kPi};
  ASSERT_EQ(QenFunc183(r, 2), kSuccess);
  EXPECT_EQ(r[1], -kPi);
  // Unknown modes work in radians.
  double a[] = {3.0, -3.0, 3.1};
  double b[] = {3.0, -3.0, 3.1};
  ASSERT_EQ(QenFunc368(a, 3, 9), kSuccess);
  ASSERT_EQ(QenFunc183(b, 3), kSuccess);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_EQ(a[2], b[2]);
  // The step from 3 to -3 is below -pi, so one full turn is added and a[1] is about 3.283.
  EXPECT_NEAR(a[1], 2 * kPi - 3.0, 1e-15);
}

TEST(UnwrapPhase, SampleCounts) {
  double p = 5.0;
  EXPECT_EQ(QenFunc183(&p, 0), kSamplesNotPositive);
  // For a count below one this routine reports a different code from QenFunc183.
  EXPECT_EQ(QenFunc368(&p, 0, 1), kWrongValueCount);
  EXPECT_EQ(QenFunc368(&p, -2, 0), kWrongValueCount);
  EXPECT_EQ(p, 5.0);
  ASSERT_EQ(QenFunc183(&p, 1), kSuccess);
  EXPECT_EQ(p, 5.0);
  // One sample has no jump to unwrap, but mode 1 still converts it to degrees.
  ASSERT_EQ(QenFunc368(&p, 1, 1), kSuccess);
  EXPECT_EQ(p, 5.0 * 360.0 / (2 * kPi));
}

// --- Decimation ----------------------------------------------------------

TEST(Decimation, RealPickAndMean) {
  std::vector<double> x(10);
  for (int i = 0; i < 10; ++i) x[i] = 0.1 * i * i - 1.0;
  // One element more than the 10 / 3 = 3 results, left NaN to catch a write past the end.
  std::vector<double> y(4, kNaN);
  ASSERT_EQ(QenFunc53(x.data(), 10, 3, 0, y.data()), kSuccess);
  EXPECT_EQ(y[0], x[0]);
  EXPECT_EQ(y[1], x[3]);
  EXPECT_EQ(y[2], x[6]);
  EXPECT_TRUE(std::isnan(y[3]));  // the tenth value is dropped
  // Any nonzero flag selects the mean, even one with all bits set. Zero picks the first value of
  // each block.
  ASSERT_EQ(QenFunc53(x.data(), 10, 3, 0xFFFFFFFFu, y.data()), kSuccess);
  for (int j = 0; j < 3; ++j) {
    double mean = 0.0;
    ASSERT_EQ(ArrayMean(x.data() + 3 * j, 3, &mean), kSuccess);
    EXPECT_EQ(y[j], mean) << j;
    EXPECT_NEAR(y[j], (x[3 * j] + x[3 * j + 1] + x[3 * j + 2]) / 3.0, 1e-15);
  }
  EXPECT_TRUE(std::isnan(y[3]));
  // Factor n gives one value; factor 1 copies; y = x works.
  ASSERT_EQ(QenFunc53(x.data(), 10, 10, 1, y.data()), kSuccess);
  double all = 0.0;
  ArrayMean(x.data(), 10, &all);
  EXPECT_EQ(y[0], all);
  std::vector<double> z = x;
  ASSERT_EQ(QenFunc53(z.data(), 10, 1, 1, z.data()), kSuccess);
  EXPECT_EQ(z, x);
  // Halving in place works because result j lands at or before its own block: z[1] comes from x[2]
  // and x[3]. Only 10 / 2 = 5 values are written, so the rest keep their contents.
  ASSERT_EQ(QenFunc53(z.data(), 10, 2, 1, z.data()), kSuccess);
  for (int j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(z[j], (x[2 * j] + x[2 * j + 1]) / 2.0);
  for (int j = 5; j < 10; ++j) EXPECT_EQ(z[j], x[j]);
}

TEST(Decimation, ComplexInPlaceAndSeparate) {
  std::vector<ComplexValue> x(11);
  for (int i = 0; i < 11; ++i) x[i] = {1.0 + i, 0.5 * i * i};
  for (std::int32_t average : {0, 1, -4}) {
    // 11 / 4 gives two results and drops three samples. The third element guards the end.
    std::vector<ComplexValue> y(3, {kNaN, kNaN});
    std::vector<ComplexValue> in = x;
    ASSERT_EQ(QenFunc360(in.data(), 11, 4, average, y.data()), kSuccess);
    std::vector<ComplexValue> inPlace = x;
    ASSERT_EQ(QenFunc360(inPlace.data(), 11, 4, average, nullptr), kSuccess);
    for (int j = 0; j < 2; ++j) {
      double re = x[4 * j].re, im = x[4 * j].im;
      if (average != 0) {
        re = (x[4 * j].re + x[4 * j + 1].re + x[4 * j + 2].re + x[4 * j + 3].re) / 4.0;
        im = (x[4 * j].im + x[4 * j + 1].im + x[4 * j + 2].im + x[4 * j + 3].im) / 4.0;
      }
      // Exact equality needs the block summed from its first sample on and then divided once by 4.
      EXPECT_EQ(y[j].re, re);
      EXPECT_EQ(y[j].im, im);
      EXPECT_EQ(inPlace[j].re, re);
      EXPECT_EQ(inPlace[j].im, im);
    }
    EXPECT_TRUE(std::isnan(y[2].re));
    for (int i = 2; i < 11; ++i) EXPECT_EQ(inPlace[i].re, x[i].re);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(in[i].im, x[i].im);
  }
}

TEST(Decimation, ChecksInOrder) {
  double x[4] = {1, 2, 3, 4};
  ComplexValue z[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  struct Case {
    std::int32_t n, factor;
    StatusCode expected;
  };
  // The count is checked before the factor, as {0, 0} shows. A valid factor lies between 1 and n.
  const Case cases[] = {{0, 0, kSamplesNotPositive}, {-1, 2, kSamplesNotPositive},
                        {4, 0, kDecimationRange},    {4, -3, kDecimationRange},
                        {4, 5, kDecimationRange},    {4, INT32_MIN, kDecimationRange}};
  for (const Case& c : cases) {
    double y[4] = {7, 7, 7, 7};
    ComplexValue w[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    EXPECT_EQ(QenFunc53(x, c.n, c.factor, 1, y), c.expected) << c.n << " " << c.factor;
    EXPECT_EQ(QenFunc360(z, c.n, c.factor, 1, w), c.expected);
    // Without a separate output the samples themselves are the target, so a failed call must leave
    // z intact; the loop below checks this.
    EXPECT_EQ(QenFunc360(z, c.n, c.factor, 0, nullptr), c.expected);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(y[i], 7.0);
      EXPECT_EQ(w[i].re, 7.0);
      EXPECT_EQ(z[i].re, i + 1.0);
    }
  }
}

}  // namespace
}  // namespace qen
