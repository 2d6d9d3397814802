// The fixed-model fits (line, exponential, power) through their exports,
// against numpy.polyfit, scipy.optimize.curve_fit, the least possible mean
// absolute residual and the weighted-regression bounds with
// scipy.stats.t.ppf (see data/make_model_fit_fixtures.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fitting/line_fit.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Vec = std::vector<double>;

// Parses the fixture file once, on the first call, and hands out the same table afterwards. If a
// key occurs twice in the file, the later line replaces the earlier one.
const std::map<std::string, Vec>& Fixtures() {
  static const std::map<std::string, Vec> table = [] {
    std::map<std::string, Vec> t;
    for (const auto& line : testing::ReadKeyedValues("fitting/data/model_fit_fixtures.txt")) {
      t[line.key] = line.values;
    }
    return t;
  }();
  return table;
}
// Returns a copy, so a test may change its data without touching the shared table. An unknown key
// records a non-fatal failure that names the key and yields an empty vector.
Vec F(const std::string& key) {
  const auto it = Fixtures().find(key);
  EXPECT_NE(it, Fixtures().end()) << key;
  return it == Fixtures().end() ? Vec{} : it->second;
}
// The exports take their counts as int32_t; the cast keeps that narrowing in one place.
std::int32_t N(const Vec& v) { return static_cast<std::int32_t>(v.size()); }

// The fits with a common shape: x, y, weights, n, method, tolerance,
// bestFit, a, b, mse.
using TwoParameterFit = StatusCode (*)(const double*, double*, double*, int32_t,
                                       uint32_t, double, double*, double*,
                                       double*, double*);
using TwoParameterBounds = StatusCode (*)(const double*, const double*,
                                          const double*, int32_t, int32_t,
                                          double, double, double, double*,
                                          double*, double*, double*);

// The outputs start as NaN so that a value the export never writes fails the later comparisons:
// EXPECT_NEAR fails on a NaN, whereas a zero could pass by chance.
struct Result {
  StatusCode status = 0;
  double a = kNaN, b = kNaN, mse = kNaN;
  Vec fit;
};

// Runs one fit on private copies of y and the weights. Both pointers are mutable in the export's
// signature, and a fit does write to them: y when no best-fit array is given, the weights when all
// of them are zero. The copies let a test reuse its inputs and compare the error with the original
// y. The default tolerance of -1 asks the export for its own default.
Result Fit(TwoParameterFit fit, const Vec& x, Vec y, const Vec* w,
           uint32_t method, double tolerance = -1.0) {
  Result r;
  r.fit.assign(x.size(), kNaN);
  Vec wc = w != nullptr ? *w : Vec{};
  // A null w reaches the export as a null pointer, meaning no weights, and not as the data pointer
  // of the empty copy. A best-fit array is passed on this path, so the fitted values go to r.fit.
  r.status = fit(x.data(), y.data(), w != nullptr ? wc.data() : nullptr, N(x),
                 method, tolerance, r.fit.data(), &r.a, &r.b, &r.mse);
  return r;
}

// The error measure of method 1, the least absolute residual fits, where the export's mse output
// is compared with this mean and not with a mean of squares.
double MeanAbsolute(const Vec& y, const Vec& f) {
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) s += std::fabs(y[i] - f[i]);
  return s / y.size();
}
// The error measure of methods 0 and 2. A weight counts by its magnitude, and the sum is divided
// by the number of points, not by the sum of the weights. Residuals 1 and 2 with weights -1 and 3
// give (1*1 + 3*4) / 2 = 6.5.
double MeanSquared(const Vec& y, const Vec& f, const Vec* w) {
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    s += (w != nullptr ? std::fabs((*w)[i]) : 1.0) * (y[i] - f[i]) * (y[i] - f[i]);
  }
  return s / y.size();
}

// ---- Straight line --------------------------------------------------------

TEST(LineFit, LeastSquaresMatchesPolyfit) {
  const Vec x = F("line_x"), y = F("line_y"), w = F("line_w");
  const Vec ls = F("line_ls"), wls = F("line_wls");
  // Method 0 is plain least squares, 1 least absolute residual and 2 bisquare, here and in the
  // other fits of these tests.
  Result r = Fit(QenFunc288, x, y, nullptr, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.a, ls[0], 1e-13);
  EXPECT_NEAR(r.b, ls[1], 1e-13);
  EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, nullptr), 1e-15);
  r = Fit(QenFunc288, x, y, &w, 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.a, wls[0], 1e-13);
  EXPECT_NEAR(r.b, wls[1], 1e-13);
  EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, &w), 1e-15);
  // Weights scaled by a constant and of either sign give the same line.
  Vec scaled = w;
  // Odd points get a factor of -1e6 and even points +1e6. Only slope and intercept are compared
  // below: the error is divided by the point count, so it grows with the scale of the weights.
  for (size_t i = 0; i < w.size(); ++i) scaled[i] = (i % 2 ? -1e6 : 1e6) * w[i];
  const Result s = Fit(QenFunc288, x, y, &scaled, 0);
  EXPECT_NEAR(s.a, wls[0], 1e-13);
  EXPECT_NEAR(s.b, wls[1], 1e-13);

  double slope = 0, intercept = 0, mse = 0;
  // QenFunc117 gets a null best-fit pointer and so overwrites its y argument. The copy keeps the
  // data for the error check, which needs both the original y and the fitted values.
  Vec yc = y;
  ASSERT_EQ(QenFunc117(x.data(), yc.data(), N(x), nullptr, &slope, &intercept, &mse), 0);
  EXPECT_NEAR(slope, ls[0], 1e-13);
  // No best-fit array: the fitted values go over y, the error is of the data.
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(yc[i], slope * x[i] + intercept, 1e-13);
  EXPECT_NEAR(mse, MeanSquared(y, yc, nullptr), 1e-15);
}

TEST(LineFit, ExactDataEveryMethodAndNegated) {
  const Vec x = {-2, -1, 0.5, 1, 3, 4, 7};
  for (double sign : {1.0, -1.0}) {
    Vec y;
    for (double v : x) y.push_back(sign * (0.75 * v - 3.0));
    for (uint32_t method : {0u, 1u, 2u}) {
      const Result r = Fit(QenFunc288, x, y, nullptr, method);
      ASSERT_EQ(r.status, 0) << method;
      EXPECT_NEAR(r.a, sign * 0.75, 1e-12) << method;
      EXPECT_NEAR(r.b, sign * -3.0, 1e-12) << method;
      // The output is a mean square for methods 0 and 2 and a mean absolute residual for method 1;
      // the one limit covers both kinds.
      EXPECT_LE(r.mse, 1e-12) << method;
    }
  }
}

TEST(LineFit, TwoPointsGiveTheLineThroughThem) {
  // Slope (-4 - 2) / (3 - 1) = -3 and intercept 2 - (-3) * 1 = 5. Two points are also the smallest
  // count the line fits accept; one point gives -20006 in the check test below.
  const Vec x = {1.0, 3.0}, y = {2.0, -4.0};
  for (uint32_t method : {0u, 1u, 2u}) {
    const Result r = Fit(QenFunc288, x, y, nullptr, method);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.a, -3.0, 1e-15);
    EXPECT_NEAR(r.b, 5.0, 1e-15);
    EXPECT_NEAR(r.mse, 0.0, 1e-15);
  }
}

TEST(LineFit, LeastAbsoluteResidualOnAnOutlier) {
  const Vec x = F("lar_x"), y = F("lar_y");
  // Two reference errors, both mean absolute residuals: the least any line can reach on this data,
  // and the one the least-squares line leaves.
  const double least = F("line_lar_min")[0], lsError = F("line_lar_ls")[0];
  const Result r = Fit(QenFunc288, x, y, nullptr, 1);
  ASSERT_EQ(r.status, 0);
  // The error output is the mean absolute residual of the returned line,
  // close to the least possible and below the least-squares line's.
  EXPECT_NEAR(r.mse, MeanAbsolute(y, r.fit), 1e-13);
  // No line can beat the minimum, so the lower limit only leaves room for rounding. The upper
  // limit allows the iteration to stop up to 0.5 percent above it.
  EXPECT_GE(r.mse, least * (1 - 1e-12));
  EXPECT_LE(r.mse, least * 1.005);
  EXPECT_LT(r.mse, lsError);
  EXPECT_NEAR(r.a, 2.0, 0.01);
  EXPECT_NEAR(r.b, 1.0, 0.05);
}

TEST(LineFit, LeastAbsoluteResidualZeroAbscissae) {
  // Two abscissae are zero here, at indices 0 and 3, and method 1 answers with -20055. Moving x[3]
  // to 3 leaves a single zero, which the fit accepts.
  Vec x = {0.0, 1.0, 2.0, 0.0, 4.0}, y = {1, 2, 3, 4, 5};
  EXPECT_EQ(Fit(QenFunc288, x, y, nullptr, 1).status, -20055);
  x[3] = 3.0;
  // The points lie on 2x + 1 except the last, which is 30 where the line has 9. The fit has to
  // stay near slope 2 and intercept 1 despite it.
  y = {1.0, 3.0, 5.0, 7.0, 30.0};
  const Result r = Fit(QenFunc288, x, y, nullptr, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.a, 2.0, 0.02);
  EXPECT_NEAR(r.b, 1.0, 0.05);
}

TEST(LineFit, BisquareIgnoresTheOutlier) {
  const Vec x = F("bis_x"), y = F("bis_y"), clean = F("line_clean");
  const Result r = Fit(QenFunc288, x, y, nullptr, 2);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.a, clean[0], 1e-3);
  EXPECT_NEAR(r.b, clean[1], 1e-2);
  // A gross outlier makes the uncentred scaled residuals of the other
  // points reach 1 in the first pass: the start fit comes back.
  const Vec xo = F("lar_x"), yo = F("lar_y");
  // The plain least-squares line of the same data, computed through QenFunc117, is the start fit
  // that the bisquare result is compared with.
  double s0, c0, m0;
  Vec yc = yo;
  ASSERT_EQ(QenFunc117(xo.data(), yc.data(), N(xo), nullptr, &s0, &c0, &m0), 0);
  const Result gross = Fit(QenFunc288, xo, yo, nullptr, 2);
  // Exact equality is intended: the start parameters must come back unchanged, not as the result
  // of a further pass that happens to land close to them.
  EXPECT_EQ(gross.a, s0);
  EXPECT_EQ(gross.b, c0);
  // The reported error is the unweighted mean square over all points, the outlier included; the
  // bisquare weights do not enter it.
  EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, nullptr), 1e-12);
}

// Without any spread in x a slope has no finite solution. The fits do not report this through the
// status, which stays 0, so a caller can only notice it from the outputs. The NaN in y at index 5
// does not change the status either.
TEST(LineFit, AllEqualAbscissaeGiveANonFiniteLine) {
  const Vec x = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  const Vec y = {1, 5, 2, 8, 3, kNaN, 4, 9, 0, 7};
  for (uint32_t method : {0u, 1u}) {
    const Result r = Fit(QenFunc288, x, y, nullptr, method);
    EXPECT_EQ(r.status, 0);
    // One non-finite value is enough; the test does not fix whether slope or intercept carries it,
    // nor whether it is a NaN or an infinity.
    EXPECT_FALSE(std::isfinite(r.a) && std::isfinite(r.b));
  }
}

// Several calls here break two rules at once, and the status that comes back shows which rule is
// checked first. Reordering the checks in the library changes these results even if each check
// stays as it is.
TEST(LineFit, WeightRulesAndChecksInOrder) {
  const Vec x = {1, 2, 3, 4}, y = {1, 3, 5, 7};
  double s, c, m;
  Vec yc = y, w(4, 0.0);
  // The method first, even with n = 0.
  EXPECT_EQ(QenFunc288(x.data(), yc.data(), nullptr, 0, 3, 0, nullptr, &s, &c, &m), -20061);
  // One point is too few for two parameters, through the general export and through QenFunc117
  // alike.
  EXPECT_EQ(QenFunc288(x.data(), yc.data(), nullptr, 1, 0, 0, nullptr, &s, &c, &m), -20006);
  EXPECT_EQ(QenFunc117(x.data(), yc.data(), 1, nullptr, &s, &c, &m), -20006);
  for (uint32_t method : {0u, 1u, 2u}) {
    // A NaN among zeros also leaves fewer than two usable weights, so -20068 here shows that the
    // finiteness check comes before the count of non-zero weights.
    w = {0, 0, kNaN, 0};
    EXPECT_EQ(QenFunc288(x.data(), yc.data(), w.data(), 4, method, 0, nullptr, &s, &c, &m), -20068);
    // Exactly one non-zero weight is refused with -20141, because a single weighted point does not
    // determine a line.
    w = {0, 0, 2, 0};
    EXPECT_EQ(QenFunc288(x.data(), yc.data(), w.data(), 4, method, 0, nullptr, &s, &c, &m), -20141);
    // All weights zero is not an error: the export treats them as equal and writes 1.0 into the
    // caller's array. The expected line is 2x - 1, the one through the four points.
    w = {0, 0, 0, 0};
    // A successful call with a null best-fit array leaves the fitted values in yc, so the data is
    // restored before the next fit.
    yc = y;
    ASSERT_EQ(QenFunc288(x.data(), yc.data(), w.data(), 4, method, 0, nullptr, &s, &c, &m), 0);
    EXPECT_EQ(w, Vec(4, 1.0));
    EXPECT_NEAR(s, 2.0, 1e-12);
    EXPECT_NEAR(c, -1.0, 1e-12);
  }
}

TEST(LineFit, BoundsMatchTheRegressionFormulas) {
  const Vec x = F("line_x"), y = F("line_y"), w = F("line_w");
  const Vec par = F("line_bounds_par"), conf = F("line_conf"), pred = F("line_pred");
  const Vec half = F("line_half");
  const int32_t n = N(x);
  Vec up(n), lo(n), wn = w;
  for (double& v : wn) v = -v;  // the sign of a weight does not count
  // Start values that no half-width can have, so an output left unwritten shows up in the checks
  // below.
  double hs = -1, hi = -1;
  // The argument after n selects the bounds: 0 for confidence bounds of the curve, 1 for
  // prediction bounds of new observations. The confidence level and the line's parameters follow.
  // The line is taken as given and not fitted again.
  ASSERT_EQ(QenFunc293(x.data(), y.data(), wn.data(), n, 0, 0.95, par[0], par[1],
                       up.data(), lo.data(), &hs, &hi), 0);
  // The quantile comes from a bisection to 1e-4.
  for (int i = 0; i < n; ++i) {
    const double f = par[0] * x[i] + par[1];
    EXPECT_NEAR(up[i] - f, conf[i], 1e-4 * conf[i]);
    EXPECT_NEAR(f - lo[i], conf[i], 1e-4 * conf[i]);
  }
  EXPECT_NEAR(hs, half[0], 1e-4 * half[0]);
  EXPECT_NEAR(hi, half[1], 1e-4 * half[1]);
  hs = hi = 7.0;
  ASSERT_EQ(QenFunc293(x.data(), y.data(), w.data(), n, 1, 0.95, par[0], par[1],
                       up.data(), lo.data(), &hs, &hi), 0);
  for (int i = 0; i < n; ++i) {
    // The full width is twice the half-width, and 2e-4 * pred is the same relative limit of 1e-4
    // applied to that width.
    EXPECT_NEAR(up[i] - lo[i], 2 * pred[i], 2e-4 * pred[i]);
  }
  EXPECT_EQ(hs, 7.0);  // prediction bounds leave the half-widths
  // A zero weight makes that point's prediction bound infinite.
  Vec wz = w;
  // The spread of a new observation is divided by its weight, so a weight of zero makes it
  // unbounded. A single zero is valid input, unlike an array with only one non-zero weight in the
  // fits.
  wz[3] = 0.0;
  ASSERT_EQ(QenFunc293(x.data(), y.data(), wz.data(), n, 1, 0.95, par[0], par[1],
                       up.data(), lo.data(), &hs, &hi), 0);
  EXPECT_EQ(up[3], kInf);
}

// The checks of the three bound exports in order.
TEST(ModelBounds, ChecksInOrder) {
  const Vec x = {1, 2, 3, 4}, y = {2, 3, 5, 9};
  Vec up(4), lo(4);
  for (TwoParameterBounds bounds : {QenFunc291, QenFunc293, QenFunc295}) {
    double ha = 5, hb = 5;
    // Two points and type 7 are both invalid; the count is reported. Two parameters need at least
    // three points here, because the bounds divide by the remaining n - 2 degrees of freedom.
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 2, 7, 0.5, 1, 1, up.data(), lo.data(), &ha, &hb), -20007);
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 2, 0.0, kNaN, 1, up.data(), lo.data(), &ha, &hb), -20061);
    // A refused type returns before the outputs are touched, so the half-width still holds its
    // start value.
    EXPECT_EQ(ha, 5.0);
    // With a valid confidence type the half-widths are set to zero before the parameters are
    // checked. A later failure therefore leaves zeros behind, not the caller's old values.
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 0, 0.0, kNaN, 1, up.data(), lo.data(), &ha, &hb), -20068);
    EXPECT_EQ(ha, 0.0);
    EXPECT_EQ(hb, 0.0);
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 1, 0.5, 1, kInf, up.data(), lo.data(), &ha, &hb), -20068);
    // The confidence level lies strictly between 0 and 1: both ends are refused, here and in the
    // next call, with the same status for either bound type.
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 0, 1.0, 1, 1, up.data(), lo.data(), &ha, &hb), -20053);
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 1, 0.0, 1, 1, up.data(), lo.data(), &ha, &hb), -20053);
    EXPECT_EQ(bounds(x.data(), y.data(), nullptr, 4, 0, 0.9, 1, 1, up.data(), lo.data(), &ha, &hb), 0);
  }
  const Vec xz = {1, 2, 0, 4};
  double ha, hb;
  // Only the power model's bounds refuse a zero abscissa, since they need the logarithm of x.
  EXPECT_EQ(QenFunc295(xz.data(), y.data(), nullptr, 4, 0, 0.9, 1, 1, up.data(), lo.data(), &ha, &hb), -20140);
}

// Bound type 9 is invalid, yet the call must report -20001: the allocation comes before the type
// check. The failure is armed for the first allocation only after the vectors are built, and
// FailAllocation(0) switches it off again so that later tests are unaffected.
TEST(ModelBounds, ParameterBlockAllocationFails) {
  const Vec x = {1, 2, 3, 4}, y = {2, 3, 5, 9};
  Vec up(4), lo(4);
  double ha = 5, hb = 5;
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc293(x.data(), y.data(), nullptr, 4, 9, 0.5, 1, 1, up.data(), lo.data(), &ha, &hb), -20001);
  testing::FailAllocation(0);
}

// ---- Sorting with NaN keys ------------------------------------------------

TEST(SortPairsByKey, OrdersAndCarriesCompanions) {
  // Four key orders: ascending, descending, all equal and scrambled. Ties and already sorted input
  // are the cases where a partitioning sort is most likely to go wrong.
  for (int kind = 0; kind < 4; ++kind) {
    const int n = 200;
    Vec keys(n), comp(n);
    for (int i = 0; i < n; ++i) {
      keys[i] = kind == 0 ? i : kind == 1 ? n - i : kind == 2 ? 3.0 : std::sin(1.7 * i) * 50;
      // The companion is computed from its key, so after the sort each pair can be checked on its
      // own, without recording the original positions.
      comp[i] = keys[i] * 2 + 1;
    }
    std::vector<int32_t> stack(n / 7 + 3);
    // The last argument is the stack capacity, one less than the number of entries allocated here.
    // For n = 200 that is 30 of 31.
    ASSERT_EQ(SortPairsByKey(n, keys.data(), comp.data(), stack.data(), n / 7 + 2), 0);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(comp[i], keys[i] * 2 + 1);
  }
}

// Comparisons with a NaN are false, so a scan that relies on a key to stop it could run past the
// ends of the range. The keys need not come out in any order here; what must hold is that no
// element is lost or duplicated.
TEST(SortPairsByKey, NaNKeysStayInsideTheRange) {
  // Exact-size heap arrays so that ASan sees any step outside them.
  for (int n : {8, 9, 15, 40, 301}) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      std::vector<double> keys(n), comp(n);
      for (int i = 0; i < n; ++i) {
        // Pattern 0 makes every key NaN, pattern 1 every third one starting at index 0, and
        // pattern 2 only the middle one.
        const bool nan = pattern == 0 || (pattern == 1 && i % 3 == 0) || (pattern == 2 && i == n / 2);
        keys[i] = nan ? kNaN : std::cos(2.3 * i);
        comp[i] = i;
      }
      std::vector<int32_t> stack(n / 7 + 3);
      const StatusCode status = SortPairsByKey(n, keys.data(), comp.data(), stack.data(), n / 7 + 2);
      // NaN keys can split the range unevenly and use up the stack, so the capacity status is
      // accepted next to success. The permutation check applies in both cases.
      EXPECT_TRUE(status == 0 || status == -20075);
      Vec seen = comp;
      std::sort(seen.begin(), seen.end());
      for (int i = 0; i < n; ++i) EXPECT_EQ(seen[i], i);  // a permutation
    }
  }
}

TEST(SortPairsByKey, StackCapacityExhausted) {
  Vec keys(64), comp(64);
  for (int i = 0; i < 64; ++i) keys[i] = std::sin(3.1 * i);
  std::vector<int32_t> stack(2);
  // A capacity of 1 is too small for 64 scrambled keys; the sort reports this through its status
  // and does not write past the stack.
  EXPECT_EQ(SortPairsByKey(64, keys.data(), comp.data(), stack.data(), 1), -20075);
}

// ---- Exponential and power --------------------------------------------------

struct CurveCase {
  const char* name;
  TwoParameterFit fit;
  TwoParameterBounds bounds;
  double a, b;
  double (*model)(double x, double a, double b);
};

double ExpModel(double x, double a, double b) { return a * std::exp(b * x); }
double PowModel(double x, double a, double b) { return a * std::pow(x, b); }

// A new row needs fixtures under its own prefix: the tests build keys such as "exp_ls" and
// "exp_conf" from the name.
const CurveCase kCurves[] = {
    {"exp", QenFunc286, QenFunc291, 2.0, 0.5, ExpModel},
    {"pow", QenFunc290, QenFunc295, 3.0, 1.5, PowModel},
};

TEST(CurveFit, LeastSquaresMatchesCurveFit) {
  for (const CurveCase& c : kCurves) {
    const std::string k = c.name;
    const Vec x = F(k + "_x"), y = F(k + "_y"), w = F(k + "_w");
    const Vec ls = F(k + "_ls"), wls = F(k + "_wls");
    // A tight tolerance: Gauss-Newton then reaches the optimum to rounding.
    Result r = Fit(c.fit, x, y, nullptr, 0, 1e-12);
    ASSERT_EQ(r.status, 0) << k;
    // The limits are relative to the reference value, since the parameters of the two models
    // differ in size.
    EXPECT_NEAR(r.a, ls[0], 1e-9 * std::fabs(ls[0])) << k;
    EXPECT_NEAR(r.b, ls[1], 1e-9 * std::fabs(ls[1])) << k;
    EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, nullptr), 1e-14) << k;
    r = Fit(c.fit, x, y, &w, 0, 1e-12);
    ASSERT_EQ(r.status, 0) << k;
    EXPECT_NEAR(r.a, wls[0], 1e-9 * std::fabs(wls[0])) << k;
    EXPECT_NEAR(r.b, wls[1], 1e-9 * std::fabs(wls[1])) << k;
    // The default tolerance stops at a relative change of the error of 1e-4.
    r = Fit(c.fit, x, y, nullptr, 0, -1.0);
    ASSERT_EQ(r.status, 0) << k;
    EXPECT_NEAR(r.a, ls[0], 1e-4 * std::fabs(ls[0])) << k;
    EXPECT_NEAR(r.b, ls[1], 1e-4 * std::fabs(ls[1])) << k;
  }
}

TEST(CurveFit, ClosedExponentialIsTheWeightedLogLinearLine) {
  const Vec x = F("exp_x"), y = F("exp_y"), closed = F("exp_closed");
  double a = 0, b = 0, mse = 0;
  // The closed fit is called without a best-fit array and overwrites its y, so it works on a copy
  // while the original stays available for the error check.
  Vec yc = y;
  ASSERT_EQ(QenFunc73(x.data(), yc.data(), N(x), nullptr, &a, &b, &mse), 0);
  EXPECT_NEAR(a, closed[0], 1e-13);
  EXPECT_NEAR(b, closed[1], 1e-13);
  // y holds the fitted values, mse the error of the data passed in.
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(yc[i], a * std::exp(b * x[i]), 1e-13);
  EXPECT_NEAR(mse, MeanSquared(y, yc, nullptr), 1e-15);
}

TEST(CurveFit, ExactDataEveryMethodAndNegated) {
  for (const CurveCase& c : kCurves) {
    const Vec x = F(std::string(c.name) + "_x");
    for (double sign : {1.0, -1.0}) {
      Vec y;
      // Negating the data must negate a and leave b alone, because the factor exp(b * x) or x^b is
      // positive for the abscissae used.
      for (double v : x) y.push_back(sign * c.model(v, c.a, c.b));
      for (uint32_t method : {0u, 1u, 2u}) {
        const Result r = Fit(c.fit, x, y, nullptr, method);
        ASSERT_EQ(r.status, 0) << c.name << method;
        EXPECT_NEAR(r.a, sign * c.a, 1e-12) << c.name << method;
        EXPECT_NEAR(r.b, c.b, 1e-12) << c.name << method;
        EXPECT_LE(r.mse, 1e-12);
      }
    }
  }
}

TEST(CurveFit, RobustMethodsOnAnOutlier) {
  for (const CurveCase& c : kCurves) {
    const std::string k = c.name;
    const Vec x = F(k + "_x"), y = F(k + "_out_y"), clean = F(k + "_clean");
    // The least mean absolute residual any parameter pair reaches on the outlier data, which
    // limits method 1 from below.
    const double least = F(k + "_lar_min")[0];
    const Result lar = Fit(c.fit, x, y, nullptr, 1);
    ASSERT_EQ(lar.status, 0) << k;
    EXPECT_NEAR(lar.mse, MeanAbsolute(y, lar.fit), 1e-13) << k;
    EXPECT_GE(lar.mse, least * (1 - 1e-9)) << k;
    // One percent above the minimum is allowed, twice the margin of the straight line, as these
    // models are not linear in b.
    EXPECT_LE(lar.mse, least * 1.01) << k;
    const Result bis = Fit(c.fit, x, y, nullptr, 2);
    ASSERT_EQ(bis.status, 0) << k;
    // The bisquare fit must land within 0.2 percent of the "_clean" parameters although it is
    // given the data with the outlier.
    EXPECT_NEAR(bis.a, clean[0], 2e-3 * std::fabs(clean[0])) << k;
    EXPECT_NEAR(bis.b, clean[1], 2e-3 * std::fabs(clean[1])) << k;
    EXPECT_NEAR(bis.mse, MeanSquared(y, bis.fit, nullptr), 1e-12) << k;
  }
}

TEST(CurveFit, BoundsMatchTheRegressionFormulas) {
  for (const CurveCase& c : kCurves) {
    const std::string k = c.name;
    // The parameters come from the unweighted reference while the calls below pass weights. That
    // is valid: the bounds describe whatever curve is passed in, and it need not be the optimum
    // for those weights.
    const Vec x = F(k + "_x"), y = F(k + "_y"), w = F(k + "_w"), par = F(k + "_ls");
    const Vec conf = F(k + "_conf"), pred = F(k + "_pred"), half = F(k + "_half");
    const int32_t n = N(x);
    Vec up(n), lo(n);
    double ha = 0, hb = 0;
    ASSERT_EQ(c.bounds(x.data(), y.data(), w.data(), n, 0, 0.9, par[0], par[1],
                       up.data(), lo.data(), &ha, &hb), 0) << k;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(up[i] - c.model(x[i], par[0], par[1]), conf[i], 1e-4 * conf[i]) << k;
      EXPECT_NEAR(up[i] - lo[i], 2 * conf[i], 2e-4 * conf[i]) << k;
    }
    EXPECT_NEAR(ha, half[0], 1e-4 * half[0]) << k;
    EXPECT_NEAR(hb, half[1], 1e-4 * half[1]) << k;
    ASSERT_EQ(c.bounds(x.data(), y.data(), w.data(), n, 1, 0.9, par[0], par[1],
                       up.data(), lo.data(), &ha, &hb), 0) << k;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(up[i] - lo[i], 2 * pred[i], 2e-4 * pred[i]) << k;
  }
}

TEST(CurveFit, ChecksInOrder) {
  for (const CurveCase& c : kCurves) {
    const Vec x = {1, 2, 3, 4};
    Vec y = {2, 3, 5, 9}, w;
    double a, b, m;
    // Method 3 and a count of 0 are both invalid, and the method is reported, as in the line fit.
    EXPECT_EQ(c.fit(x.data(), y.data(), nullptr, 0, 3, 0, nullptr, &a, &b, &m), -20061);
    EXPECT_EQ(c.fit(x.data(), y.data(), nullptr, 1, 0, 0, nullptr, &a, &b, &m), -20006);
    for (uint32_t method : {0u, 1u, 2u}) {
      w = {0, kNaN, 0, 0};
      EXPECT_EQ(c.fit(x.data(), y.data(), w.data(), 4, method, 0, nullptr, &a, &b, &m), -20068);
      w = {0, 1, 0, 0};
      EXPECT_EQ(c.fit(x.data(), y.data(), w.data(), 4, method, 0, nullptr, &a, &b, &m), -20141);
      // Three of the four values are negative. The model has one sign over the whole range, so the
      // majority decides it and the single positive value does not prevent a fit.
      Vec y1 = {2, -3, -5, -9};
      // With no value of either sign there is no logarithm to start from, hence -20037.
      Vec yz = {0, 0, 0, 0};
      EXPECT_EQ(c.fit(x.data(), yz.data(), nullptr, 4, method, 0, nullptr, &a, &b, &m), -20037);
      Vec yo = {1, -1, 0, 0};  // a tie: +1, with one positive point
      EXPECT_EQ(c.fit(x.data(), yo.data(), nullptr, 4, method, 0, nullptr, &a, &b, &m), -20037);
      w = {0, 0, 0, 0};
      ASSERT_EQ(c.fit(x.data(), y1.data(), w.data(), 4, method, 0, nullptr, &a, &b, &m), 0);
      // As in the line fit, weights that are all zero are replaced by ones in the caller's own
      // array.
      EXPECT_EQ(w, Vec(4, 1.0));
      EXPECT_LT(a, 0.0);  // y mostly negative: a < 0
    }
  }
  // The power fit refuses a zero abscissa with -20140. With a NaN weight added the answer becomes
  // -20068, so the weights are checked before the abscissae.
  const Vec xz = {1, 0, 3, 4};
  Vec y = {2, 3, 5, 9}, w = {1, kNaN, 1, 1};
  double a, b, m;
  for (uint32_t method : {0u, 1u, 2u}) {
    EXPECT_EQ(QenFunc290(xz.data(), y.data(), nullptr, 4, method, 0, nullptr, &a, &b, &m), -20140);
    EXPECT_EQ(QenFunc290(xz.data(), y.data(), w.data(), 4, method, 0, nullptr, &a, &b, &m), -20068);
  }
  double yy[2] = {1, 2};
  EXPECT_EQ(QenFunc73(xz.data(), yy, 1, nullptr, &a, &b, &m), -20006);
}

// ---- Logarithm ----------------------------------------------------------------

Result LogFit(const Vec& x, Vec y, const Vec* w, double base, uint32_t method) {
  Result r;
  r.fit.assign(x.size(), kNaN);
  Vec wc = w != nullptr ? *w : Vec{};
  r.status = QenFunc289(x.data(), y.data(), w != nullptr ? wc.data() : nullptr,
                        N(x), base, method, -1.0, r.fit.data(), &r.a, &r.b, &r.mse);
  return r;
}

TEST(LogarithmFit, LeastSquaresIsTheLineOnTheLogarithm) {
  const Vec x = F("log_x"), y = F("log_y"), w = F("log_w");
  struct Case { double base; const char* key; const Vec* w; };
  // Bases of zero or below stand for the natural logarithm, and so does 2.71828. Taken literally,
  // 2.71828 has a logarithm about 7e-7 short of 1, which would move the slope far outside the
  // 1e-12 limit.
  const Case cases[] = {{0.0, "log_e", nullptr}, {-3.0, "log_e", nullptr},
                        {2.71828, "log_e_w", &w}, {10.0, "log_10", nullptr},
                        {10.0, "log_10_w", &w}};
  for (const Case& c : cases) {
    const Vec ref = F(c.key);
    const Result r = LogFit(x, y, c.w, c.base, 0);
    ASSERT_EQ(r.status, 0) << c.key;
    EXPECT_NEAR(r.a, ref[0], 1e-12 * std::fabs(ref[0])) << c.key;
    EXPECT_NEAR(r.b, ref[1], 1e-12) << c.key;
    EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, c.w), 1e-15) << c.key;
  }
  // Base 2: ln(.) / ln 2.
  Vec y2;
  // The model is a * log_base(b * x), so this data has a = 3 and b = 0.25 when the base is 2. A
  // fit that ignored the base would return 3 / ln 2, about 4.33, for a.
  for (double v : x) y2.push_back(3.0 * std::log2(0.25 * v));
  const Result r = LogFit(x, y2, nullptr, 2.0, 0);
  EXPECT_NEAR(r.a, 3.0, 1e-12);
  EXPECT_NEAR(r.b, 0.25, 1e-12);
}

TEST(LogarithmFit, NegativeAbscissaeAndExactDataEveryMethod) {
  const Vec x = {-1, -2, -4, -8, -3, -5};
  for (double sign : {1.0, -1.0}) {
    Vec y;
    // For negative abscissae b must be negative too, so that b * x is positive: x = -4 gives
    // ln(2). The sign of y goes to a alone.
    for (double v : x) y.push_back(sign * 2.0 * std::log(-0.5 * v));
    for (uint32_t method : {0u, 1u, 2u}) {
      const Result r = LogFit(x, y, nullptr, 0.0, method);
      ASSERT_EQ(r.status, 0) << method;
      EXPECT_NEAR(r.a, sign * 2.0, 1e-12) << method;
      EXPECT_NEAR(r.b, -0.5, 1e-12) << method;
      EXPECT_LE(r.mse, 1e-12) << method;
    }
  }
  // With y zero throughout the slope a is 0, and b, which follows from intercept / a, would be 0 /
  // 0. The expected result is b = 1, not a NaN.
  const Result zero = LogFit({1, 2, 4}, {0, 0, 0}, nullptr, 0.0, 0);
  EXPECT_EQ(zero.a, 0.0);
  EXPECT_EQ(zero.b, 1.0);
}

TEST(LogarithmFit, RobustMethodsOnAnOutlier) {
  const Vec x = F("log_x"), y = F("log_out_y"), clean = F("log_clean");
  const double least = F("log_lar_min")[0];
  const Result lar = LogFit(x, y, nullptr, 0.0, 1);
  ASSERT_EQ(lar.status, 0);
  EXPECT_NEAR(lar.mse, MeanAbsolute(y, lar.fit), 1e-13);
  EXPECT_GE(lar.mse, least * (1 - 1e-9));
  EXPECT_LE(lar.mse, least * 1.01);
  const Result bis = LogFit(x, y, nullptr, 0.0, 2);
  ASSERT_EQ(bis.status, 0);
  EXPECT_NEAR(bis.a, clean[0], 2e-3 * std::fabs(clean[0]));
  EXPECT_NEAR(bis.b, clean[1], 2e-3 * std::fabs(clean[1]));
}

TEST(LogarithmFit, ChecksInOrder) {
  Vec x = {1, 2, 0, 4}, y = {1, 2, 3, 4}, w;
  double a, b, m;
  EXPECT_EQ(QenFunc289(x.data(), y.data(), nullptr, 0, 0, 3, 0, nullptr, &a, &b, &m), -20061);
  for (uint32_t method : {0u, 1u, 2u}) {
    EXPECT_EQ(QenFunc289(x.data(), y.data(), nullptr, 1, 0, method, 0, nullptr, &a, &b, &m), -20006);
    w = {0, kNaN, 0, 0};
    // The abscissae contain a zero as well, so this call and the next show that both weight checks
    // come before the check of x.
    EXPECT_EQ(QenFunc289(x.data(), y.data(), w.data(), 4, 0, method, 0, nullptr, &a, &b, &m), -20068);
    w = {0, 1, 0, 0};
    EXPECT_EQ(QenFunc289(x.data(), y.data(), w.data(), 4, 0, method, 0, nullptr, &a, &b, &m), -20141);
    EXPECT_EQ(QenFunc289(x.data(), y.data(), nullptr, 4, 0, method, 0, nullptr, &a, &b, &m), -20036);
    // No single b makes b * x positive for abscissae of both signs, so mixed signs get the same
    // status as a zero.
    const Vec mixed = {1, -2, 3, 4};
    EXPECT_EQ(QenFunc289(mixed.data(), y.data(), nullptr, 4, 0, method, 0, nullptr, &a, &b, &m), -20036);
  }
}

TEST(LogarithmFit, BoundsMatchTheRegressionFormulas) {
  const Vec x = F("log_x"), y = F("log_y"), w = F("log_w"), par = F("log_bounds_par");
  const Vec conf = F("log_conf"), pred = F("log_pred"), half = F("log_half");
  const int32_t n = N(x);
  Vec up(n), lo(n);
  double ha = 0, hb = 0;
  // The base of -1 stands for the natural logarithm, as in the fit; the bound type follows the
  // base.
  ASSERT_EQ(QenFunc294(x.data(), y.data(), w.data(), n, -1.0, 0, 0.95, par[0], par[1],
                       up.data(), lo.data(), &ha, &hb), 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(up[i] - par[0] * std::log(par[1] * x[i]), conf[i], 1e-4 * conf[i]);
  }
  EXPECT_NEAR(ha, half[0], 1e-4 * half[0]);
  EXPECT_NEAR(hb, half[1], 1e-4 * half[1]);
  // A marker value: the prediction call below must leave the half-widths as they are.
  ha = 3.0;
  ASSERT_EQ(QenFunc294(x.data(), y.data(), w.data(), n, 2.71828, 1, 0.95, par[0], par[1],
                       up.data(), lo.data(), &ha, &hb), 0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(up[i] - lo[i], 2 * pred[i], 2e-4 * pred[i]);
  EXPECT_EQ(ha, 3.0);
  // Two points together with bound type 5: the count is reported first, and the next call, with
  // enough points, reports the type.
  EXPECT_EQ(QenFunc294(x.data(), y.data(), w.data(), 2, 0, 5, 0.95, 1, 1, up.data(), lo.data(), &ha, &hb), -20007);
  EXPECT_EQ(QenFunc294(x.data(), y.data(), w.data(), n, 0, 5, 0.95, 1, 1, up.data(), lo.data(), &ha, &hb), -20061);
  EXPECT_EQ(QenFunc294(x.data(), y.data(), w.data(), n, 0, 0, 0.95, kNaN, 1, up.data(), lo.data(), &ha, &hb), -20068);
  // The value of 3.0 kept so far is replaced by zero once a confidence call gets past the type
  // check, even though it then fails on the NaN parameter.
  EXPECT_EQ(ha, 0.0);
  EXPECT_EQ(QenFunc294(x.data(), y.data(), w.data(), n, 0, 0, 1.0, 1, 1, up.data(), lo.data(), &ha, &hb), -20053);
}

// ---- Gaussian peak ------------------------------------------------------------

struct Peak {
  StatusCode status = 0;
  double A = kNaN, c = kNaN, s = kNaN, mse = kNaN;
  Vec fit;
};

// Works on copies like Fit. A null guess lets the export derive its start values from the data;
// otherwise the three entries are amplitude, centre and width.
Peak GaussFit(const Vec& x, Vec y, const Vec* w, uint32_t method,
              double tolerance = -1.0, const double* guess = nullptr) {
  Peak r;
  r.fit.assign(x.size(), kNaN);
  Vec wc = w != nullptr ? *w : Vec{};
  r.status = QenFunc287(x.data(), y.data(), w != nullptr ? wc.data() : nullptr,
                        N(x), method, tolerance, guess, r.fit.data(), &r.A, &r.c,
                        &r.s, &r.mse);
  return r;
}

TEST(GaussianFit, LeastSquaresApproachesCurveFit) {
  const Vec x = F("gauss_x"), y = F("gauss_y"), w = F("gauss_w");
  // The cast gives both list entries the type const Vec*; a bare nullptr would leave the loop's
  // initializer list without a common element type.
  for (const Vec* weights : {static_cast<const Vec*>(nullptr), &w}) {
    const Vec ref = F(weights == nullptr ? "gauss_ls" : "gauss_wls");
    // Steepest descent stops on the relative change of the error; with a
    // tight tolerance its 500 steps get the parameters to within about
    // 2e-5 relative of the optimum (the amplitude converges slowest).
    const Peak r = GaussFit(x, y, weights, 0, 1e-14);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.A, ref[0], 4e-5 * ref[0]);
    EXPECT_NEAR(r.c, ref[1], 4e-5 * ref[1]);
    EXPECT_NEAR(r.s, ref[2], 4e-5 * ref[2]);
    EXPECT_NEAR(r.mse, MeanSquared(y, r.fit, weights), 1e-15);
  }
}

TEST(GaussianFit, ExactPeakEveryMethodAndNegated) {
  Vec x;
  for (int i = 0; i <= 20; ++i) x.push_back(0.2 * i);
  for (double sign : {1.0, -1.0}) {
    Vec y;
    // The divisor 0.5 is 2 * 0.5 * 0.5, a peak of width 0.5 at x = 2. The grid step of 0.2 puts a
    // sample exactly on the maximum, at i = 10.
    for (double v : x) y.push_back(sign * 5.0 * std::exp(-(v - 2) * (v - 2) / 0.5));
    for (uint32_t method : {0u, 1u, 2u}) {
      const Peak r = GaussFit(x, y, nullptr, method);
      ASSERT_EQ(r.status, 0) << method;
      EXPECT_NEAR(r.A, sign * 5.0, 1e-12);
      EXPECT_NEAR(r.c, 2.0, 1e-12);
      EXPECT_NEAR(r.s, 0.5, 1e-12);
      EXPECT_LE(r.mse, 1e-12);
    }
  }
  // A guess with a negative width: the returned width is positive.
  const double guess[3] = {4.0, 2.1, -0.6};
  Vec y;
  for (double v : x) y.push_back(5.0 * std::exp(-(v - 2) * (v - 2) / 0.5));
  const Peak r = GaussFit(x, y, nullptr, 0, 1e-14, guess);
  ASSERT_EQ(r.status, 0);
  EXPECT_GT(r.s, 0.0);
  // The limit is much wider than for the exact data above because the descent now starts away from
  // the solution.
  EXPECT_NEAR(r.s, 0.5, 1e-3);
}

TEST(GaussianFit, RobustMethodsOnAnOutlier) {
  const Vec x = F("gauss_x"), y = F("gauss_out_y"), clean = F("gauss_clean");
  const double least = F("gauss_lar_min")[0];
  const Peak lar = GaussFit(x, y, nullptr, 1);
  ASSERT_EQ(lar.status, 0);
  EXPECT_NEAR(lar.mse, MeanAbsolute(y, lar.fit), 1e-13);
  EXPECT_GE(lar.mse, least * (1 - 1e-9));
  // Five percent above the least possible error is allowed, more than for the two-parameter
  // models.
  EXPECT_LE(lar.mse, least * 1.05);
  const Peak bis = GaussFit(x, y, nullptr, 2);
  ASSERT_EQ(bis.status, 0);
  EXPECT_NEAR(bis.A, clean[0], 5e-3);
  EXPECT_NEAR(bis.c, clean[1], 5e-3);
  EXPECT_NEAR(bis.s, clean[2], 5e-3);
}

TEST(GaussianFit, StartWidthAndChecksInOrder) {
  const Vec x = {0, 1, 2, 3, 4};
  double A, c, s, m;
  // The neighbours of the peak are below a tenth of its height, so they cannot contribute to an
  // estimate of the start width.
  Vec y = {0, 0.01, 1, 0.01, 0}, w;
  EXPECT_EQ(QenFunc287(x.data(), y.data(), nullptr, 0, 3, 0, nullptr, nullptr, &A, &c, &s, &m), -20061);
  for (uint32_t method : {0u, 1u, 2u}) {
    // A peak has three parameters, so two points are refused; the two-parameter fits already
    // accept two.
    EXPECT_EQ(QenFunc287(x.data(), y.data(), nullptr, 2, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20007);
    w = {0, kNaN, 0, 0, 0};
    EXPECT_EQ(QenFunc287(x.data(), y.data(), w.data(), 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20068);
    // Two non-zero weights are one too few for three parameters, the same rule as in the line fit
    // with its limit raised by one.
    w = {0, 1, 0, 2, 0};
    EXPECT_EQ(QenFunc287(x.data(), y.data(), w.data(), 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20141);
    const Vec xn = {0, 1, kInf, 3, 4};
    EXPECT_EQ(QenFunc287(xn.data(), y.data(), nullptr, 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20068);
    // Only the peak above a tenth of it: 0 / 0; a second point as high: inf.
    A = 7.0;
    EXPECT_EQ(QenFunc287(x.data(), y.data(), nullptr, 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20026);
    EXPECT_EQ(A, 7.0);
    Vec y2 = {0, 0.01, 1, 1, 0};
    EXPECT_EQ(QenFunc287(x.data(), y2.data(), nullptr, 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), -20026);
    // A width of zero in the caller's guess is refused with the same status as a start width that
    // cannot be estimated from the data.
    const double zeroWidth[3] = {1, 2, 0};
    Vec y3 = {0.1, 0.5, 1, 0.5, 0.1};
    EXPECT_EQ(QenFunc287(x.data(), y3.data(), nullptr, 5, method, 0, zeroWidth, nullptr, &A, &c, &s, &m), -20026);
    // A NaN in the guess does not make the call fail on this data, which allows a start estimate
    // of its own.
    const double nanGuess[3] = {1, kNaN, 1};
    EXPECT_EQ(QenFunc287(x.data(), y3.data(), nullptr, 5, method, 0, nanGuess, nullptr, &A, &c, &s, &m), 0);
    w = {0, 0, 0, 0, 0};
    EXPECT_EQ(QenFunc287(x.data(), y3.data(), w.data(), 5, method, 0, nullptr, nullptr, &A, &c, &s, &m), 0);
    EXPECT_EQ(w, Vec(5, 1.0));
  }
}

TEST(GaussianFit, BoundsMatchTheRegressionFormulas) {
  const Vec x = F("gauss_x"), y = F("gauss_y"), w = F("gauss_w"), par = F("gauss_ls");
  const Vec conf = F("gauss_conf"), pred = F("gauss_pred"), half = F("gauss_half");
  const int32_t n = N(x);
  Vec up(n), lo(n);
  double h[3] = {0, 0, 0};
  ASSERT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 0, 0.95, par[0], par[1], par[2],
                       up.data(), lo.data(), &h[0], &h[1], &h[2]), 0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(up[i] - lo[i], 2 * conf[i], 2e-4 * conf[i]);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(h[j], half[j], 1e-4 * half[j]);
  ASSERT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 1, 0.95, par[0], par[1], par[2],
                       up.data(), lo.data(), &h[0], &h[1], &h[2]), 0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(up[i] - lo[i], 2 * pred[i], 2e-4 * pred[i]);
  // Three points leave no degree of freedom beside three parameters. This is reported before the
  // invalid type 9, with a status different from the -20007 of the two-parameter bounds.
  EXPECT_EQ(QenFunc292(x.data(), y.data(), w.data(), 3, 9, 0.95, 1, 1, 1, up.data(), lo.data(), &h[0], &h[1], &h[2]), -20069);
  EXPECT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 9, 0.95, 1, 1, 1, up.data(), lo.data(), &h[0], &h[1], &h[2]), -20061);
  EXPECT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 0, 0.95, 1, 1, kNaN, up.data(), lo.data(), &h[0], &h[1], &h[2]), -20068);
  EXPECT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 0, 0.95, 1, 1, 0, up.data(), lo.data(), &h[0], &h[1], &h[2]), -20026);
  EXPECT_EQ(h[2], 0.0);
  // The width is zero here too, yet the confidence level of 2.0 is what gets reported, so that
  // check comes before the one on the width.
  EXPECT_EQ(QenFunc292(x.data(), y.data(), w.data(), n, 1, 2.0, 1, 1, 0, up.data(), lo.data(), &h[0], &h[1], &h[2]), -20053);
}

// ---- Shared rules ---------------------------------------------------------------

// Every allocation a fit or a bound makes, failed in turn: -20001 and no
// block left behind, or success when that allocation was not needed.
TEST(ModelFits, EveryFailedAllocationReportsNoMemory) {
  Vec x, y;
  // The data has to suit all five models at once: x starts at 0.5, so the power and logarithm fits
  // accept it, and y stays positive, with its smallest value near 0.07.
  for (int i = 0; i < 12; ++i) {
    x.push_back(0.5 + 0.3 * i);
    y.push_back(2.0 * std::exp(-(x[i] - 2) * (x[i] - 2)) + 0.01 * std::sin(5.0 * i));
  }
  y[5] += 1.0;
  for (int k = 1; k <= 400; ++k) {
    // The count is taken before the failure is armed and compared after it is switched off; a
    // block that an error path forgets to release shows up as a difference.
    const std::int64_t live = testing::LiveBlockCount();
    testing::FailAllocation(k);
    Vec up(12), lo(12), yc;
    double a, b, c, m, h1, h2, h3;
    std::vector<StatusCode> got;
    for (uint32_t method : {0u, 1u, 2u}) {
      // Reset before each fit, since a call without a best-fit array writes its fitted values over
      // y.
      yc = y;
      got.push_back(QenFunc286(x.data(), yc.data(), nullptr, 12, method, 0, nullptr, &a, &b, &m));
      yc = y;
      got.push_back(QenFunc290(x.data(), yc.data(), nullptr, 12, method, 0, nullptr, &a, &b, &m));
      yc = y;
      got.push_back(QenFunc288(x.data(), yc.data(), nullptr, 12, method, 0, nullptr, &a, &b, &m));
      yc = y;
      got.push_back(QenFunc289(x.data(), yc.data(), nullptr, 12, 0, method, 0, nullptr, &a, &b, &m));
      yc = y;
      got.push_back(QenFunc287(x.data(), yc.data(), nullptr, 12, method, 0, nullptr, nullptr, &a, &b, &c, &m));
    }
    for (int32_t type : {0, 1}) {
      got.push_back(QenFunc291(x.data(), y.data(), nullptr, 12, type, 0.9, 2, 0.1, up.data(), lo.data(), &h1, &h2));
      got.push_back(QenFunc293(x.data(), y.data(), nullptr, 12, type, 0.9, 2, 0.1, up.data(), lo.data(), &h1, &h2));
      got.push_back(QenFunc294(x.data(), y.data(), nullptr, 12, 0, type, 0.9, 2, 0.1, up.data(), lo.data(), &h1, &h2));
      got.push_back(QenFunc295(x.data(), y.data(), nullptr, 12, type, 0.9, 2, 0.1, up.data(), lo.data(), &h1, &h2));
      got.push_back(QenFunc292(x.data(), y.data(), nullptr, 12, type, 0.9, 2, 2, 1, up.data(), lo.data(), &h1, &h2, &h3));
    }
    testing::FailAllocation(0);
    EXPECT_EQ(testing::LiveBlockCount(), live) << k;
    bool failed = false;
    for (StatusCode status : got) {
      EXPECT_TRUE(status == 0 || status == -20001) << k << " " << status;
      failed = failed || status != 0;
    }
    if (!failed) break;  // the k-th allocation was past every call's last
  }
}

// Data near 1e8: the errors and the bounds come from squared residuals, so
// nothing cancels.
TEST(ModelFits, LargeDataKeepTheirErrors) {
  Vec x, y, w;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    // The residuals are about 0.25 on values of 1e8. Squares of the data are near 1e16, where
    // neighbouring doubles are about 2 apart, so an error taken as a difference of such sums would
    // lose the 0.06 that is expected here.
    y.push_back(1e8 + 0.5 * i + (i % 2 ? 0.25 : -0.25));
    w.push_back(1.0 + i % 3);
  }
  for (const Vec* weights : {static_cast<const Vec*>(nullptr), static_cast<const Vec*>(&w)}) {
    const Result r = Fit(QenFunc288, x, y, weights, 0);
    ASSERT_EQ(r.status, 0);
    const double expected = MeanSquared(y, r.fit, weights);
    // Makes sure the reference error is clearly above zero, so that the relative limit in the next
    // check means something.
    EXPECT_GT(expected, 0.01);
    EXPECT_NEAR(r.mse, expected, 1e-12 * expected);
    Vec up(10), lo(10);
    double hs, hi;
    ASSERT_EQ(QenFunc293(x.data(), y.data(), weights != nullptr ? weights->data() : nullptr, 10,
                         0, 0.95, r.a, r.b, up.data(), lo.data(), &hs, &hi), 0);
    // Bounds that collapsed onto the line through lost residuals would have no width; this limit
    // rules that out.
    for (int i = 0; i < 10; ++i) EXPECT_GT(up[i] - lo[i], 0.05);
    EXPECT_GT(hs, 0.0);
  }
}

}  // namespace
}  // namespace qen
