// Cubic spline second derivatives and values against SciPy's CubicSpline
// with natural, clamped and mixed ends (see data/make_interpolation_fixtures.py).
#include "fitting/cubic_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// Lies above the 9.9e29 limit that EndSlopeThreshold pins down, so passing it as an end slope asks
// for a natural end.
constexpr double kNatural = 1e30;

// One fixture line: x, y and y2 have one entry per node, x0 and values one per evaluation point.
struct SplineCase {
  double firstSlope = 0.0, lastSlope = 0.0;
  std::vector<double> x, y, y2, x0, values;
};

// Each line holds n, the two end slopes, x, y and y2 with n values each, then m, x0 and values
// with m each. The raw pointer does no bounds checking, so n and m must agree with the length of
// the line. For n = 4, m stands at index 3 + 3 * 4 = 15.
std::vector<SplineCase> SplineCases() {
  std::vector<SplineCase> cases;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/interpolation_fixtures.txt")) {
    if (line.key != "spline") continue;
    const auto* v = line.values.data();
    const auto n = static_cast<std::size_t>(v[0]);
    SplineCase c;
    c.firstSlope = v[1];
    c.lastSlope = v[2];
    v += 3;
    c.x.assign(v, v + n);
    c.y.assign(v + n, v + 2 * n);
    c.y2.assign(v + 2 * n, v + 3 * n);
    // From here v[0] is m, which is why x0 starts at v + 1 and values at v + 1 + m.
    v += 3 * n;
    const auto m = static_cast<std::size_t>(v[0]);
    c.x0.assign(v + 1, v + 1 + m);
    c.values.assign(v + 1 + m, v + 1 + 2 * m);
    cases.push_back(std::move(c));
  }
  // Without this an empty list would let the looping test pass. ASSERT macros cannot be used in a
  // function that returns a value, hence EXPECT.
  EXPECT_FALSE(cases.empty());
  return cases;
}

// Returns the largest magnitude but at least 1, so a tolerance times this is relative for large
// data and absolute for small: {0.2, -40} gives 40, {0.2} gives 1.
double Scale(const std::vector<double>& v) {
  double s = 1.0;
  for (double e : v) s = std::max(s, std::fabs(e));
  return s;
}

TEST(CubicSpline, MatchesScipyWithNaturalClampedAndMixedEnds) {
  for (const SplineCase& c : SplineCases()) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    // An entry the call failed to write stays NaN and fails EXPECT_NEAR.
    std::vector<double> y2(c.x.size(), kNaN);
    ASSERT_EQ(QenFunc164(c.x.data(), c.y.data(), n, c.firstSlope, c.lastSlope,
                         y2.data()),
              kSuccess);
    const double tol2 = 1e-12 * Scale(c.y2);
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(y2[i], c.y2[i], tol2) << "n = " << n << " i = " << i;
    }
    // Values inside, at a node and beyond both ends.
    for (std::size_t j = 0; j < c.x0.size(); ++j) {
      double s = kNaN;
      // Evaluates with the y2 just computed, not the fixture's, so the two exports are tested as
      // the pair callers use.
      ASSERT_EQ(QenFunc163(c.x.data(), c.y.data(), y2.data(), n, c.x0[j], &s),
                kSuccess);
      EXPECT_NEAR(s, c.values[j], 1e-12 * Scale(c.values)) << "n = " << n << " x0 = " << c.x0[j];
    }
    // The same points listed in descending order give the same values.
    std::vector<double> rx(c.x.rbegin(), c.x.rend()), ry(c.y.rbegin(), c.y.rend()),
        ry2(y2.rbegin(), y2.rend());
    // The second derivatives are only reversed, not solved again, since they do not depend on the
    // direction of x. The evaluation itself must therefore find its interval in descending nodes.
    for (std::size_t j = 0; j < c.x0.size(); ++j) {
      double s = kNaN, r = kNaN;
      ASSERT_EQ(QenFunc163(c.x.data(), c.y.data(), y2.data(), n, c.x0[j], &s), kSuccess);
      ASSERT_EQ(QenFunc163(rx.data(), ry.data(), ry2.data(), n, c.x0[j], &r), kSuccess);
      EXPECT_NEAR(r, s, 1e-14 * Scale(c.values));
    }
  }
}

TEST(CubicSpline, NodesAreInterpolated) {
  const double x[] = {0.0, 0.5, 1.75, 2.0, 3.5};
  const double y[] = {1.0, -1.0, 2.0, 0.25, 4.0};
  double y2[5];
  // The ends are mixed, clamped first and natural last; at a node the y2 terms vanish, so the
  // node's y must come back whatever the end conditions.
  ASSERT_EQ(QenFunc164(x, y, 5, 0.3, kNatural, y2), kSuccess);
  for (int i = 0; i < 5; ++i) {
    double s = kNaN;
    ASSERT_EQ(QenFunc163(x, y, y2, 5, x[i], &s), kSuccess);
    EXPECT_NEAR(s, y[i], 1e-14) << i;
  }
}

TEST(CubicSpline, EndSlopeThreshold) {
  // 9.9e29 itself is a clamped slope, anything above it natural; NaN is a
  // (NaN) clamped slope.
  const double x[] = {0.0, 1.0, 2.0, 4.0};
  const double y[] = {0.0, 1.0, 0.0, 2.0};
  double natural[4], above[4], at[4], nan[4];
  ASSERT_EQ(QenFunc164(x, y, 4, kNatural, kNatural, natural), kSuccess);
  // nextafter gives the very next double above 9.9e29, the tightest test of the limit, while 1e300
  // tests a value far beyond it.
  ASSERT_EQ(QenFunc164(x, y, 4, std::nextafter(9.9e29, 1e31), 1e300, above), kSuccess);
  ASSERT_EQ(QenFunc164(x, y, 4, 9.9e29, 0.0, at), kSuccess);
  ASSERT_EQ(QenFunc164(x, y, 4, kNaN, kNatural, nan), kSuccess);
  EXPECT_EQ(natural[0], 0.0);
  EXPECT_EQ(natural[3], 0.0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(above[i], natural[i]);
  // The first interval has width 1, so a clamped end requires 2 * y2[0] + y2[1] = 6 * (1 -
  // 9.9e29). A huge y2[0] proves the slope was used; a natural end would give 0.
  EXPECT_GT(std::fabs(at[0]), 1e29);
  EXPECT_TRUE(std::isnan(nan[0]));
}

TEST(CubicSpline, SmallCountsAndStatuses) {
  // Successive prefixes serve the different counts: two points are valid, but the third repeats
  // the first x.
  const double x[] = {0.0, 1.0, 0.0, 3.0};
  const double y[] = {2.0, 5.0, 1.0, 0.0};
  // One point: a zero second derivative; nothing beyond it is read.
  double one[2] = {kNaN, -4.0};
  ASSERT_EQ(QenFunc164(x, y, 1, 1.0, 1.0, one), kSuccess);
  EXPECT_EQ(one[0], 0.0);
  EXPECT_EQ(one[1], -4.0);
  // Two points, both ends natural: all zero; the line between the points.
  double two[2] = {kNaN, kNaN};
  ASSERT_EQ(QenFunc164(x, y, 2, kNatural, kNatural, two), kSuccess);
  EXPECT_EQ(two[0], 0.0);
  EXPECT_EQ(two[1], 0.0);
  double s = kNaN;
  ASSERT_EQ(QenFunc163(x, y, two, 2, 0.25, &s), kSuccess);
  // With zero second derivatives the line has slope 3, so 2 + 0.25 * 3 = 2.75; at -1 it is
  // extended to 2 - 3 = -1.
  EXPECT_EQ(s, 2.75);
  ASSERT_EQ(QenFunc163(x, y, two, 2, -1.0, &s), kSuccess);
  EXPECT_EQ(s, -1.0);
  // x[0] == x[2] around the interior point 1.
  double y2[4];
  EXPECT_EQ(QenFunc164(x, y, 3, kNatural, kNatural, y2), kXValuesNotDistinct);
  const double xr[] = {0.0, 1.0, 1.0, 2.0};
  // Here two neighbours coincide, whereas above only the outer points did; both must give the same
  // status.
  EXPECT_EQ(QenFunc164(xr, y, 4, 0.0, 0.0, y2), kXValuesNotDistinct);
  EXPECT_EQ(QenFunc164(x, y, 0, 0.0, 0.0, y2), kSamplesNotPositive);
  EXPECT_EQ(QenFunc164(x, y, -2, 0.0, 0.0, y2), kSamplesNotPositive);

  // Evaluation: one point has only a zero-width interval.
  s = -6.0;
  EXPECT_EQ(QenFunc163(x, y, one, 1, 0.0, &s), kXValuesNotDistinct);
  EXPECT_EQ(s, -6.0);
  EXPECT_EQ(QenFunc163(x, y, one, 0, 0.0, &s), kSamplesNotPositive);
  // Beyond the end of x = 0, 1, 2, 2 the bisection ends in the last,
  // zero-width interval.
  const double flat[] = {0.0, 1.0, 2.0, 2.0};
  const double zeros[] = {0.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(QenFunc163(flat, y, zeros, 4, 5.0, &s), kXValuesNotDistinct);
  EXPECT_EQ(s, -6.0);
  ASSERT_EQ(QenFunc163(flat, y, zeros, 4, 0.5, &s), kSuccess);
  // The zero-width interval matters only when the point falls in it: 0.5 lies between nodes 0 and
  // 1, giving (2 + 5) / 2.
  EXPECT_EQ(s, 3.5);
}

TEST(CubicSpline, AllocationFailureFreesEverything) {
  const double x[] = {0.0, 1.0, 3.0};
  const double y[] = {1.0, 2.0, 0.0};
  double y2[3] = {-3.0, -3.0, -3.0};
  // Counted before the failing call, so blocks held elsewhere do not disturb the comparison.
  const std::int64_t live = testing::LiveBlockCount();
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc164(x, y, 3, 0.0, kNatural, y2), kNoMemory);
  testing::FailAllocation(0);
  EXPECT_EQ(testing::LiveBlockCount(), live);
  // A call that runs out of memory must leave the output as it was.
  for (double v : y2) EXPECT_EQ(v, -3.0);
}

}  // namespace
}  // namespace qen
