// Polynomial (Neville) and rational (Bulirsch-Stoer) interpolation against
// SciPy's barycentric interpolator and exact rational functions (see
// data/make_interpolation_fixtures.py).
#include "fitting/interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
  std::vector<double> x, y;
  std::vector<double> tail;  // what follows y on the line
};

std::vector<Case> CasesOf(const char* kind) {
  std::vector<Case> cases;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/interpolation_fixtures.txt")) {
    if (line.key != kind) continue;
    const auto n = static_cast<std::size_t>(line.values[0]);
    const auto* v = line.values.data() + 1;
    Case c;
    c.x.assign(v, v + n);
    c.y.assign(v + n, v + 2 * n);
    c.tail.assign(v + 2 * n, line.values.data() + line.values.size());
    cases.push_back(std::move(c));
  }
  EXPECT_FALSE(cases.empty()) << kind;
  return cases;
}

TEST(PolynomialInterpolation, MatchesBarycentricInterpolation) {
  for (const Case& c : CasesOf("neville")) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    const double x0 = c.tail[0], p = c.tail[1];
    double y0 = kNaN, error = kNaN;
    ASSERT_EQ(QenFunc138(c.x.data(), c.y.data(), n, x0, &y0, &error), kSuccess);
    // Extrapolation to -0.3 over random nodes amplifies rounding by about
    // 1e4 (a value of -1.1e4 from data of size 1): a relative bound.
    EXPECT_NEAR(y0, p, 1e-11 * (1.0 + std::fabs(p))) << "n = " << n;
    // The estimate is the full interpolant minus one through n-1 nodes: the
    // one without the last node or the one without the first.
    const double withoutLast = p - c.tail[2], withoutFirst = p - c.tail[3];
    const double tol = 1e-11 * (1.0 + std::fabs(p));
    EXPECT_TRUE(std::fabs(error - withoutLast) < tol ||
                std::fabs(error - withoutFirst) < tol)
        << "n = " << n << " error " << error << " candidates " << withoutLast
        << ", " << withoutFirst;
  }
}

TEST(PolynomialInterpolation, ErrorEstimateFollowsTheNearestNode) {
  // Nodes 0 and 1 at equal distance: the lower index starts the tableau, so
  // the estimate is P01 - y[0]; from node 1 it would be P01 - y[1].
  const double x[] = {0.0, 1.0};
  const double y[] = {2.0, 6.0};
  double y0 = 0.0, error = 0.0;
  ASSERT_EQ(QenFunc138(x, y, 2, 0.5, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 4.0);
  EXPECT_EQ(error, 2.0);
  ASSERT_EQ(QenFunc138(x, y, 2, 0.75, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 5.0);
  EXPECT_EQ(error, -1.0);
  // Far ends of four nodes: the estimate drops the node farthest away.
  const double x4[] = {0.0, 1.0, 2.0, 3.0};
  const double y4[] = {1.0, -2.0, 0.5, 4.0};
  double full = 0.0, sub = 0.0, unused = 0.0;
  ASSERT_EQ(QenFunc138(x4, y4, 4, 0.1, &full, &error), kSuccess);
  ASSERT_EQ(QenFunc138(x4, y4, 3, 0.1, &sub, &unused), kSuccess);
  EXPECT_NEAR(error, full - sub, 1e-14);
  ASSERT_EQ(QenFunc138(x4, y4, 4, 2.9, &full, &error), kSuccess);
  ASSERT_EQ(QenFunc138(x4 + 1, y4 + 1, 3, 2.9, &sub, &unused), kSuccess);
  EXPECT_NEAR(error, full - sub, 1e-14);
}

TEST(PolynomialInterpolation, SinglePointAndStatuses) {
  const double x[] = {1.0, 2.0, 4.0, 2.0};
  const double y[] = {3.0, 5.0, 7.0, 9.0};
  double y0 = kNaN, error = kNaN;
  ASSERT_EQ(QenFunc138(x, y, 1, 10.0, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 3.0);
  EXPECT_EQ(error, 0.0);
  EXPECT_EQ(QenFunc138(x, y, 0, 1.0, &y0, &error), kSamplesNotPositive);
  EXPECT_EQ(QenFunc138(x, y, -5, 1.0, &y0, &error), kSamplesNotPositive);
  // x[1] == x[3] meets the tableau in column 2: the sum so far is in *y0,
  // the error is not written.
  error = -7.0;
  EXPECT_EQ(QenFunc138(x, y, 4, 3.9, &y0, &error), kXValuesNotDistinct);
  EXPECT_EQ(error, -7.0);
  // Nearest node x[2] = 4 (y 7), column 1 adds the correction from the line
  // through x = 2, 4: (3.9 - 4) (7 - 5) / (4 - 2) = -0.1 on the path down.
  EXPECT_NEAR(y0, 7.0 - 0.1, 1e-14);
}

TEST(PolynomialInterpolation, AllocationFailureFreesEverything) {
  const double x[] = {0.0, 1.0, 3.0};
  const double y[] = {1.0, 2.0, 0.0};
  for (std::int64_t k : {1, 2}) {
    const std::int64_t live = testing::LiveBlockCount();
    double y0 = -3.0, error = -3.0;
    testing::FailAllocation(k);
    EXPECT_EQ(QenFunc138(x, y, 3, 0.5, &y0, &error), kNoMemory);
    testing::FailAllocation(k);
    EXPECT_EQ(QenFunc146(x, y, 3, 0.5, &y0, &error), kNoMemory);
    testing::FailAllocation(0);
    EXPECT_EQ(y0, -3.0);
    EXPECT_EQ(error, -3.0);
    EXPECT_EQ(testing::LiveBlockCount(), live);
  }
}

TEST(RationalInterpolation, ReproducesRationalFunctionsOfMatchingDegree) {
  for (const Case& c : CasesOf("rational")) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    const double x0 = c.tail[0], r = c.tail[1];
    double y0 = kNaN, error = kNaN;
    ASSERT_EQ(QenFunc146(c.x.data(), c.y.data(), n, x0, &y0, &error), kSuccess);
    // The seeded denominators perturb the tableau by 1e-10 of the data; the
    // error that leaves grows in proportion to that offset (up to 4e-8 of
    // the value in these cases), far below what a wrong step would give.
    EXPECT_NEAR(y0, r, 1e-7 * std::fabs(r)) << "n = " << n;
    EXPECT_TRUE(std::isfinite(error));
  }
}

TEST(RationalInterpolation, ScalingTheDataScalesTheResult) {
  // 2^-40 and 2^40 scale every tableau entry exactly.
  const double x[] = {0.0, 0.5, 1.25, 2.0, 3.5};
  const double base[] = {1.0, 0.0, -0.75, 2.5, 0.0};
  double ref = 0.0, refError = 0.0;
  ASSERT_EQ(QenFunc146(x, base, 5, 1.6, &ref, &refError), kSuccess);
  for (double scale : {std::ldexp(1.0, -40), std::ldexp(1.0, 40)}) {
    double y[5];
    for (int i = 0; i < 5; ++i) y[i] = base[i] * scale;
    double y0 = 0.0, error = 0.0;
    ASSERT_EQ(QenFunc146(x, y, 5, 1.6, &y0, &error), kSuccess);
    EXPECT_EQ(y0, ref * scale);
    EXPECT_EQ(error, refError * scale);
  }
  // All-zero data: the result is 0.
  const double zero[] = {0.0, 0.0, 0.0};
  double y0 = kNaN, error = kNaN;
  ASSERT_EQ(QenFunc146(x, zero, 3, 0.7, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 0.0);
}

TEST(RationalInterpolation, NodeHitsPolesAndStatuses) {
  // x0 on a node returns the first such node at once, even beside equal
  // abscissae elsewhere.
  const double x[] = {1.0, 3.0, 3.0, 2.0, 3.0};
  const double y[] = {4.0, 5.0, 6.0, 7.0, 8.0};
  double y0 = kNaN, error = kNaN;
  ASSERT_EQ(QenFunc146(x, y, 5, 3.0, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 5.0);
  EXPECT_EQ(error, 0.0);
  ASSERT_EQ(QenFunc146(x, y, 1, 9.0, &y0, &error), kSuccess);
  EXPECT_EQ(y0, 4.0);
  EXPECT_EQ(error, 0.0);
  EXPECT_EQ(QenFunc146(x, y, 0, 1.0, &y0, &error), kSamplesNotPositive);

  // With x0 midway between x[0] and x[1], the first tableau denominator is
  // -(y[0] + offset) - y[1], which these data make exactly 0 (the offset is
  // 1e-10 times the largest |y|, here y[2] = 2).
  const double xp[] = {0.0, 2.0, 5.0};
  const double yp[] = {1.0, -(1.0 + 1e-10 * 2.0), 2.0};
  error = -9.0;
  EXPECT_EQ(QenFunc146(xp, yp, 3, 1.0, &y0, &error), kInterpolationPole);
  EXPECT_EQ(y0, 1.0);
  EXPECT_EQ(error, -9.0);
}

}  // namespace
}  // namespace qen
