// The smoothing spline against SciPy's make_smoothing_spline, a dense
// solution of its minimisation with per-interval factors, and the weighted
// least-squares line (see data/make_smoothing_spline_fixtures.py).
#include "fitting/smoothing_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Runs QenFunc285 against stored reference fits and against properties that need no oracle.
// SmoothCases parses the fixture file into SmoothCase records, which the first two tests feed to
// the routine; the later tests build their own small inputs. Across the tests one argument pattern
// recurs: a null weight, factor or output pointer is legal, and a null output sends the result
// into y. Where two calls should be equivalent the comparison is exact, while reference values get
// a tolerance.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One fixture record: x, y, w and the expected fit f hold n values, while s holds n - 1, one
// factor per interval between neighbouring points.
struct SmoothCase {
  std::string oracle;
  double p = 0.0;
  bool hasWeights = false, hasSmoothness = false;
  std::vector<double> x, y, w, s, f;
};

std::vector<SmoothCase> SmoothCases() {
  std::vector<SmoothCase> cases;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/smoothing_spline_fixtures.txt")) {
    // A line holds n, p and two flags, then x, y, w, s and f back to back. With n = 11 that is 4 +
    // 54 = 58 values; s takes offsets 33 to 42 after the header, so f starts at 43, one short of
    // 4n.
    const double* v = line.values.data();
    const auto n = static_cast<std::size_t>(v[0]);
    SmoothCase c;
    c.oracle = line.key;
    c.p = v[1];
    c.hasWeights = v[2] != 0.0;
    c.hasSmoothness = v[3] != 0.0;
    v += 4;
    c.x.assign(v, v + n);
    c.y.assign(v + n, v + 2 * n);
    c.w.assign(v + 2 * n, v + 3 * n);
    c.s.assign(v + 3 * n, v + 4 * n - 1);
    c.f.assign(v + 4 * n - 1, v + 5 * n - 1);
    cases.push_back(std::move(c));
  }
  // An empty or shortened list would let the loops over the cases pass without testing anything.
  // EXPECT is used because ASSERT cannot return from a function with a result.
  EXPECT_EQ(cases.size(), 11u);
  return cases;
}

TEST(SmoothingSpline, MatchesTheReferenceSolutions) {
  for (const SmoothCase& c : SmoothCases()) {
    const auto n = static_cast<int32_t>(c.x.size());
    SCOPED_TRACE(c.oracle + " n = " + std::to_string(n) + " p = " + std::to_string(c.p));
    std::vector<double> y = c.y, fitted(c.x.size(), kNaN);
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), c.hasWeights ? c.w.data() : nullptr, n, c.p,
                         c.hasSmoothness ? c.s.data() : nullptr, fitted.data()),
              kSuccess);
    // With a separate output the samples must come back unchanged.
    EXPECT_EQ(y, c.y);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(fitted[i], c.f[i], 1e-9) << i;

    // Only magnitudes of the weights and factors count; a null output
    // writes over y.
    std::vector<double> w = c.w, s = c.s;
    for (std::size_t i = 0; i < w.size(); i += 2) w[i] = -w[i];
    for (std::size_t i = 1; i < s.size(); i += 2) s[i] = -s[i];
    // The stored w and s are passed even when the flags are off, so for those cases they must give
    // bit for bit what null gives.
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), w.data(), n, c.p, s.data(), nullptr), kSuccess);
    EXPECT_EQ(y, fitted);
    // The previous call left the fit in y, so the samples are restored before y is passed as its
    // own output.
    y = c.y;
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), w.data(), n, c.p, s.data(), y.data()), kSuccess);
    EXPECT_EQ(y, fitted);
  }
}

TEST(SmoothingSpline, BalanceOutsideTheUnitIntervalTakesTheDefault) {
  // Eleven points from 0 to 10: p = 8 / (8 + (10/11)^3), H being the range
  // over the number of points.
  for (const SmoothCase& c : SmoothCases()) {
    if (c.x.size() != 11 || c.x[10] != 10.0) continue;
    // The cube is (10/11)^3 = 0.7513, so p is about 0.9141. The comparisons with ref below are
    // exact, so this expression has to round as the routine's own default does.
    const double p = 8.0 / (8.0 + (10.0 / 11.0) * (10.0 / 11.0) * (10.0 / 11.0));
    std::vector<double> y = c.y, ref(11), low(11), high(11);
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), nullptr, 11, p, nullptr, ref.data()), kSuccess);
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), nullptr, 11, -1.0, nullptr, low.data()), kSuccess);
    ASSERT_EQ(QenFunc285(c.x.data(), y.data(), nullptr, 11, 2.0, nullptr, high.data()), kSuccess);
    EXPECT_EQ(low, ref);
    EXPECT_EQ(high, ref);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(ref[i], c.f[i], 1e-9);
    return;
  }
  // Reached only when no case matched, since the loop returns after the first match.
  FAIL() << "fixture case missing";
}

TEST(SmoothingSpline, LimitsOfTheBalance) {
  // p = 0 on a straight line gives the line; p = 1 gives the data, even
  // for unsorted abscissae without equal neighbours.
  std::vector<double> x = {0.0, 0.5, 1.5, 2.0, 3.5, 4.0, 6.0, 7.5};
  std::vector<double> y(8), fitted(8);
  for (int i = 0; i < 8; ++i) y[i] = 1.5 - 0.25 * x[i];
  ASSERT_EQ(QenFunc285(x.data(), y.data(), nullptr, 8, 0.0, nullptr, fitted.data()), kSuccess);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(fitted[i], y[i], 1e-13) << i;

  const double xu[] = {3.0, 1.0, 2.0, 0.0, 5.0};
  double yu[] = {1.0, -2.0, 4.0, 0.5, 3.0};
  double out[5];
  ASSERT_EQ(QenFunc285(xu, yu, nullptr, 5, 1.0, nullptr, out), kSuccess);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], yu[i]);
  // Equal neighbours on the interpolation path: the copy is already made.
  const double xe[] = {0.0, 1.0, 1.0, 2.0};
  double ye[] = {1.0, 2.0, 3.0, 4.0};
  double oute[4] = {kNaN, kNaN, kNaN, kNaN};
  EXPECT_EQ(QenFunc285(xe, ye, nullptr, 4, 1.0, nullptr, oute), kXValuesNotDistinct);
  // The status reports an error, yet the output must already hold the data.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(oute[i], ye[i]);

  // Two points: the data, whatever x and p.
  const double x2[] = {1.0, 1.0};
  double y2[] = {3.0, -3.0};
  double out2[2] = {0.0, 0.0};
  EXPECT_EQ(QenFunc285(x2, y2, nullptr, 2, 0.3, nullptr, out2), kSuccess);
  EXPECT_EQ(out2[0], 3.0);
  EXPECT_EQ(out2[1], -3.0);
  EXPECT_EQ(QenFunc285(x2, y2, nullptr, 1, 0.3, nullptr, out2), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc285(x2, y2, nullptr, -4, 0.3, nullptr, out2), kSamplesBelowTwo);
}

TEST(SmoothingSpline, ErrorsInCheckOrderWriteNothing) {
  std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<double> y = {1, 3, 2, 5, 4, 6, 5, 8, 7};
  std::vector<double> w(9, 1.0), s(8, 1.0);
  const std::vector<double> y0 = y;
  std::vector<double> fitted(9, -1.0);
  auto run = [&](const std::vector<double>& xs, const double* weights, const double* factors,
                 int32_t n) {
    // All runs share y and fitted, so one check after the failing calls covers every one of them.
    return QenFunc285(xs.data(), y.data(), weights, n, 0.5, factors, fitted.data());
  };
  std::vector<double> unsorted = x;
  // Makes x[3] and x[4] both 3.0, an equal pair; the zero weight and zero factor passed along with
  // it must not win over the abscissa error.
  unsorted[4] = 3.0;
  std::vector<double> zeroW = w, zeroS = s;
  zeroW[6] = 0.0;
  zeroS[2] = 0.0;
  EXPECT_EQ(run(unsorted, zeroW.data(), zeroS.data(), 9), kXValuesNotDistinct);
  std::vector<double> nanX = x;
  nanX[8] = kNaN;
  EXPECT_EQ(run(nanX, nullptr, nullptr, 9), kXValuesNotDistinct);
  EXPECT_EQ(run(x, zeroW.data(), zeroS.data(), 9), kNumberIsZero);
  EXPECT_EQ(run(x, w.data(), zeroS.data(), 9), kNumberIsZero);
  // Fewer than five unknowns do not fill the solver's five bands.
  for (int32_t n = 3; n <= 6; ++n) EXPECT_EQ(run(x, nullptr, nullptr, n), kWrongValueCount) << n;
  EXPECT_EQ(y, y0);
  for (double v : fitted) EXPECT_EQ(v, -1.0);
  // Seven points leave 7 - 2 = 5 unknowns, the smallest count accepted. This call has to stay last
  // because it overwrites fitted.
  EXPECT_EQ(run(x, nullptr, nullptr, 7), kSuccess);
}

TEST(SmoothingSpline, AllocationFailuresAreReportedAndFreed) {
  std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<double> y = {1, 3, 2, 5, 4, 6, 5, 8, 7};
  for (double p : {0.5, 1.0}) {
    StatusCode status = kNoMemory;
    // Fails the first allocation, then the second, and so on, until a run gets through; 50 only
    // bounds the loop.
    for (std::int64_t k = 1; k < 50 && status == kNoMemory; ++k) {
      // Built before the live count is read and the failure is armed, so the vector's own
      // allocation disturbs neither.
      std::vector<double> fitted(9, -1.0);
      const std::int64_t live = testing::LiveBlockCount();
      testing::FailAllocation(k);
      status = QenFunc285(x.data(), y.data(), nullptr, 9, p, nullptr, fitted.data());
      testing::FailAllocation(0);
      EXPECT_EQ(testing::LiveBlockCount(), live) << k;
      if (status != kSuccess) {
        EXPECT_EQ(status, kNoMemory) << k;
        // At p = 1 the data are copied to the output early, so a failed run may have written
        // there.
        if (p != 1.0) {
          EXPECT_EQ(fitted[0], -1.0);
        }
      }
    }
    // Still kNoMemory here would mean that the loop hit its bound before every allocation had been
    // tried.
    EXPECT_EQ(status, kSuccess);
  }
}

}  // namespace
}  // namespace qen
