// The shared fit helpers and the weighted linear least-squares solver,
// against scipy.linalg.lstsq and numpy.linalg.pinv
// (data/make_least_squares_fixtures.py).
#include "fitting/general_least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "fitting/fit_helpers.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/fitting/least_squares_test_util.h"

namespace qen {
namespace {

using testing::ExpectClose;
using testing::FixtureCursor;
using testing::LeastSquaresFixtures;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- Helpers -------------------------------------------------------------

TEST(FitHelpers, WeightedMeanSquaredError) {
  const std::vector<double> y = {1.0, 2.0, 4.0, -1.0};
  const std::vector<double> f = {1.5, 2.0, 3.0, 1.0};
  const std::vector<double> w = {2.0, -3.0, -0.5, 1.0};
  double out = kNaN;
  ASSERT_EQ(WeightedMeanSquaredError(y.data(), f.data(), nullptr, 4, &out), kSuccess);
  EXPECT_DOUBLE_EQ(out, (0.25 + 0.0 + 1.0 + 4.0) / 4.0);
  ASSERT_EQ(WeightedMeanSquaredError(y.data(), f.data(), w.data(), 4, &out), kSuccess);
  // Weights count by magnitude, and the sum is divided by the number of points, not by the sum of
  // weights: (0.5 + 0 + 0.5 + 4) / 4 = 1.25.
  EXPECT_DOUBLE_EQ(out, (2.0 * 0.25 + 0.0 + 0.5 * 1.0 + 4.0) / 4.0);
  out = 7.0;
  EXPECT_EQ(WeightedMeanSquaredError(y.data(), f.data(), w.data(), 0, &out),
            kSamplesNotPositive);
  // A rejected count must leave the output alone, so the 7.0 set above has to survive.
  EXPECT_EQ(out, 7.0);
}

// y far from 0: the error is that of the residuals, not lost to the
// cancellation of y^2 against (f - 2y) f.
TEST(FitHelpers, WeightedMeanSquaredErrorOfLargeValues) {
  const std::vector<double> y = {1e8 + 0.5, 1e8 - 0.25, 1e8 + 1.0};
  const std::vector<double> f = {1e8, 1e8, 1e8};
  const std::vector<double> w = {1.0, 4.0, 1.0};
  double out = 0.0;
  ASSERT_EQ(WeightedMeanSquaredError(y.data(), f.data(), w.data(), 3, &out), kSuccess);
  // The residuals 0.5, -0.25 and 1 are exact in double, so the result is exactly 1.5 / 3 = 0.5.
  // Near y^2 = 1e16 neighbouring doubles are 2 apart, so a formula working with squares of y would
  // lose these terms.
  EXPECT_EQ(out, (0.25 + 4.0 * 0.0625 + 1.0) / 3.0);
}

TEST(FitHelpers, WeightedMeanAbsoluteError) {
  const std::vector<double> f = {1.5, 2.0, 3.0};
  const std::vector<double> y = {1.0, 2.5, 5.0};
  const std::vector<double> w = {-2.0, 1.0, 0.5};
  double out = kNaN;
  // The fitted values come first here, while WeightedMeanSquaredError takes y first.
  ASSERT_EQ(WeightedMeanAbsoluteError(f.data(), y.data(), nullptr, 3, &out), kSuccess);
  EXPECT_DOUBLE_EQ(out, 3.0 / 3.0);
  ASSERT_EQ(WeightedMeanAbsoluteError(f.data(), y.data(), w.data(), 3, &out), kSuccess);
  // The absolute residuals are 0.5, 0.5 and 2; with weight magnitudes 2, 1 and 0.5 they add to
  // 2.5, again divided by the count 3.
  EXPECT_DOUBLE_EQ(out, (1.0 + 0.5 + 1.0) / 3.0);
  out = 7.0;
  EXPECT_EQ(WeightedMeanAbsoluteError(f.data(), y.data(), w.data(), 0, &out),
            kSamplesNotPositive);
  EXPECT_EQ(out, 7.0);
}

TEST(FitHelpers, SignTests) {
  struct Case {
    std::vector<double> x;
    std::int32_t majority, same;
  };
  // For the majority a zero votes for neither side: {-1, 0} gives -1, while the tie {1, -1} and
  // all zeros give 1. For the same-sign test a zero spoils agreement. A NaN after a negative first
  // value leaves -1, but after a positive first value, or in first place, it gives 0.
  const std::vector<Case> cases = {
      {{1.0, -1.0}, 1, 0},         {{0.0, 0.0, 0.0}, 1, 0},
      {{-1.0, -2.0, 3.0}, -1, 0},  {{1.0, 2.0, 0.0}, 1, 0},
      {{-1.0, -2.0}, -1, -1},      {{0.0, 1.0}, 1, 0},
      {{2.0, 3.0}, 1, 1},          {{-1.0, kNaN, -3.0}, -1, -1},
      {{1.0, kNaN}, 1, 0},         {{kNaN, -1.0, -2.0}, -1, 0},
      {{-1.0, 0.0}, -1, 0},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.x.size());
    EXPECT_EQ(MajoritySign(c.x.data(), n), c.majority) << c.x[0] << " " << c.x[1];
    EXPECT_EQ(AllSameSign(c.x.data(), n), c.same) << c.x[0] << " " << c.x[1];
  }
}

TEST(FitHelpers, LogarithmAndPowerInBase) {
  // The third argument is the logarithm of the base. The absurd 12345.0 shows that it is ignored
  // for base 10, where the result must be exactly 2.
  EXPECT_EQ(LogInBase(100.0, 10.0, 12345.0), 2.0);
  EXPECT_DOUBLE_EQ(LogInBase(8.0, 2.0, std::log(2.0)), 3.0);
  // The sentinel base selects the natural logarithm, so the 0.0 passed as logarithm of the base
  // must not be used as a divisor.
  EXPECT_EQ(LogInBase(std::numbers::e, kNaturalBaseSentinel, 0.0), 1.0);
  EXPECT_EQ(PowerOfBase(kNaturalBaseSentinel, 1.0), std::exp(1.0));
  EXPECT_EQ(PowerOfBase(2.0, 10.0), 1024.0);
  // Only the sentinel stands for the natural base; e written out as a number is an ordinary base
  // and must agree with std::pow.
  EXPECT_EQ(PowerOfBase(2.718281828459045, 1.0), std::pow(2.718281828459045, 1.0));
}

// ---- Solver --------------------------------------------------------------

struct Problem {
  // These sizes govern the vectors below: H has n * k values, y and fit have n, coef has k and cov
  // has k * k. An empty w means the problem is unweighted.
  std::int32_t n = 0, k = 0;
  std::vector<double> H, y, w;
  std::vector<double> coef, fit, cov;
  double mse = kNaN;
};

// lsq n k weighted H y [w] coef fit mse cov
std::vector<Problem> LsqProblems() {
  std::vector<Problem> problems;
  for (const auto& line : LeastSquaresFixtures("lsq")) {
    // The cursor hands out values in sequence, so the reads below must keep the field order given
    // above the function.
    FixtureCursor c(line.values);
    Problem p;
    p.n = c.NextInt();
    p.k = c.NextInt();
    const bool weighted = c.NextInt() != 0;
    const auto n = static_cast<std::size_t>(p.n), k = static_cast<std::size_t>(p.k);
    p.H = c.Take(n * k);
    p.y = c.Take(n);
    if (weighted) p.w = c.Take(n);
    p.coef = c.Take(k);
    p.fit = c.Take(n);
    p.mse = c.Next();
    p.cov = c.Take(k * k);
    // Values left over mean that the reader and the fixture layout disagree, which could otherwise
    // pass as wrong numbers.
    EXPECT_TRUE(c.AtEnd());
    problems.push_back(std::move(p));
  }
  return problems;
}

// Normal equations square the condition number; the designs are mildly
// conditioned, so 1e-9 still separates a wrong formula.
double ToleranceOf(std::uint32_t algorithm) {
  // Algorithms 4 and 5 get the looser bound. Squaring turns a condition number of 1e3 into 1e6,
  // which costs them about three more digits than the others.
  return algorithm == 4 || algorithm == 5 ? 1e-9 : 1e-11;
}

TEST(GeneralLeastSquares, EveryAlgorithmMatchesLstsq) {
  for (const Problem& p : LsqProblems()) {
    // The solver is told there are no weights by a null pointer, so the empty vector is turned
    // into one explicitly.
    const double* w = p.w.empty() ? nullptr : p.w.data();
    for (std::uint32_t algorithm = 0; algorithm <= 6; ++algorithm) {
      SCOPED_TRACE(::testing::Message() << "n " << p.n << " k " << p.k << " weighted "
                                        << (w != nullptr) << " algorithm " << algorithm);
      // NaN in each output makes an element that was never written fail its comparison.
      std::vector<double> coef(p.k, kNaN), fit(p.n, kNaN), cov(p.k * p.k, kNaN);
      double mse = kNaN;
      ASSERT_EQ(SolveGeneralLeastSquares(p.H.data(), p.n, p.k, p.y.data(), w,
                                         coef.data(), fit.data(), &mse, cov.data(),
                                         algorithm),
                kSuccess);
      const double tol = ToleranceOf(algorithm);
      ExpectClose(coef, p.coef, tol, "coef");
      ExpectClose(fit, p.fit, tol, "fit");
      ExpectClose(cov, p.cov, tol, "covariance");
      // With as many points as coefficients the residuals are pure rounding, so a tolerance
      // relative to the fixture's error would be meaningless and an absolute bound is used.
      if (p.n == p.k) {
        EXPECT_LT(mse, 1e-20);  // n = k reproduces y
      } else {
        EXPECT_NEAR(mse, p.mse, tol * p.mse);
      }
    }
  }
}

// Only |w| counts, and weights of 1 are no weights.
TEST(GeneralLeastSquares, SignsOfWeightsAndUnitWeights) {
  // The second fixture problem has to be a weighted one; the assertion catches a reordered file,
  // which would leave the sign comparison without weights.
  const Problem p = LsqProblems().at(1);
  ASSERT_FALSE(p.w.empty());
  std::vector<double> absolute(p.w);
  for (double& v : absolute) v = std::fabs(v);
  const std::vector<double> ones(p.n, 1.0);
  for (std::uint32_t algorithm = 0; algorithm <= 6; ++algorithm) {
    std::vector<double> a(p.k), b(p.k), c(p.k), d(p.k);
    // The null pointers also show that fit, error and covariance are optional and coefficients can
    // be asked for alone.
    ASSERT_EQ(SolveGeneralLeastSquares(p.H.data(), p.n, p.k, p.y.data(), p.w.data(),
                                       a.data(), nullptr, nullptr, nullptr, algorithm),
              kSuccess);
    ASSERT_EQ(SolveGeneralLeastSquares(p.H.data(), p.n, p.k, p.y.data(), absolute.data(),
                                       b.data(), nullptr, nullptr, nullptr, algorithm),
              kSuccess);
    // Taking a magnitude involves no rounding, so any difference at all would mean that the sign
    // of a weight reached the arithmetic.
    EXPECT_EQ(a, b) << algorithm;
    ASSERT_EQ(SolveGeneralLeastSquares(p.H.data(), p.n, p.k, p.y.data(), ones.data(),
                                       c.data(), nullptr, nullptr, nullptr, algorithm),
              kSuccess);
    // QenFunc239 has no weight argument, which makes it the unweighted reference for the unit
    // weights above.
    ASSERT_EQ(QenFunc239(p.H.data(), p.n, p.k, p.y.data(), d.data(),
                         static_cast<std::int32_t>(algorithm)),
              kSuccess);
    ExpectClose(c, d, 1e-14, "unit weights");
  }
}

TEST(GeneralLeastSquares, StandardDeviationsBecomeWeights) {
  const auto lines = LeastSquaresFixtures("sd86");
  FixtureCursor c(lines.at(0).values);
  // Declarators in one declaration are initialised from left to right, so n is read before k. The
  // same holds for H, y and sd below, and their order must stay that of the fixture line.
  const std::int32_t n = c.NextInt(), k = c.NextInt();
  const auto H = c.Take(n * k), y = c.Take(n), sd = c.Take(n);
  const auto coef = c.Take(k), fit = c.Take(n);
  const double mse = c.Next();
  const auto cov = c.Take(k * k);
  // Makes sure the fixture still contains the special case: 1/sd^2 would be infinite here, and the
  // expected results count this point with weight 1.
  ASSERT_EQ(sd[4], 0.0);  // weight 1, not an infinite weight
  for (std::int32_t algorithm : {0, 3, 4, 5, 6}) {
    std::vector<double> gotCoef(k), gotFit(n), gotCov(k * k);
    double gotMse = kNaN;
    // The output order differs from SolveGeneralLeastSquares: here fit comes before coef and cov
    // before the error, there it is coef, fit, error, cov. Swapped pointers would still compile.
    ASSERT_EQ(QenFunc86(H.data(), n, k, y.data(), sd.data(), algorithm, gotFit.data(),
                        gotCoef.data(), gotCov.data(), &gotMse),
              kSuccess)
        << algorithm;
    const double tol = ToleranceOf(static_cast<std::uint32_t>(algorithm));
    ExpectClose(gotCoef, coef, tol, "coef");
    ExpectClose(gotFit, fit, tol, "fit");
    ExpectClose(gotCov, cov, tol, "covariance");
    EXPECT_NEAR(gotMse, mse, tol * mse);
  }
}

// Fitted values and error come together: one of them alone writes neither;
// the covariance alone is written.
TEST(GeneralLeastSquares, FitAndErrorOnlyTogether) {
  const Problem p = LsqProblems().at(0);
  for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
    // The value -5.0 marks fit, cov and mse as unwritten for the exact comparisons below.
    std::vector<double> coef(p.k), fit(p.n, -5.0), cov(p.k * p.k, -5.0);
    double mse = -5.0;
    // First half of the rule: fit is supplied without an error pointer, so the call must succeed
    // and leave fit as it was.
    ASSERT_EQ(QenFunc86(p.H.data(), p.n, p.k, p.y.data(), nullptr, algorithm, fit.data(),
                        coef.data(), nullptr, nullptr),
              kSuccess);
    EXPECT_EQ(fit, std::vector<double>(p.n, -5.0));
    // Second half: the error is supplied without fit and must stay at -5.0, while cov, which does
    // not depend on that pair, must be filled.
    ASSERT_EQ(QenFunc86(p.H.data(), p.n, p.k, p.y.data(), nullptr, algorithm, nullptr,
                        coef.data(), cov.data(), &mse),
              kSuccess);
    EXPECT_EQ(mse, -5.0);
    ExpectClose(cov, p.cov, ToleranceOf(static_cast<std::uint32_t>(algorithm)), "cov");
  }
}

// Reads a line of n, k, H, y, coef and mse whose y values lie far from zero, and checks that the
// reported error still describes the residuals.
TEST(GeneralLeastSquares, ErrorOfDataFarFromZero) {
  const auto lines = LeastSquaresFixtures("offset");
  FixtureCursor c(lines.at(0).values);
  const std::int32_t n = c.NextInt(), k = c.NextInt();
  const auto H = c.Take(n * k), y = c.Take(n), coef = c.Take(k);
  const double mse = c.Next();
  for (std::uint32_t algorithm : {0u, 3u, 6u}) {
    std::vector<double> got(k), fit(n);
    double gotMse = kNaN;
    ASSERT_EQ(SolveGeneralLeastSquares(H.data(), n, k, y.data(), nullptr, got.data(),
                                       fit.data(), &gotMse, nullptr, algorithm),
              kSuccess);
    ExpectClose(got, coef, 1e-12, "coef");
    // The bound is loose because rounding in y and fit grows with their size, not with that of the
    // residuals. Near 1e8, for instance, doubles are about 1.5e-8 apart, which can be a visible
    // share of a small residual.
    EXPECT_NEAR(gotMse, mse, 1e-5 * mse) << algorithm;
  }
}

TEST(GeneralLeastSquares, ChecksInOrder) {
  const std::vector<double> H(8, 1.0), y(4, 1.0);
  std::vector<double> coef(2, -5.0);
  struct Case {
    std::int32_t n, k, algorithm;
    StatusCode want;
  };
  // Rows with two faults fix the order: k must be positive, then n must be at least k, then the
  // algorithm must lie in 0 to 6. So {4, -1, 9} reports the order and {1, 2, 9} the points.
  // Despite the name of the status, n equal to k is accepted, as EveryAlgorithmMatchesLstsq relies
  // on.
  const std::vector<Case> cases = {
      {0, 0, 0, kOrderNotPositive},   {4, -1, 9, kOrderNotPositive},
      {1, 2, 9, kPointsNotAboveOrder}, {-3, 1, 0, kPointsNotAboveOrder},
      {4, 2, 7, kInvalidSelection},   {4, 2, -1, kInvalidSelection},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QenFunc239(H.data(), c.n, c.k, y.data(), coef.data(), c.algorithm), c.want)
        << c.n << " " << c.k << " " << c.algorithm;
    const std::vector<double> sd(4, 0.5);
    EXPECT_EQ(QenFunc86(H.data(), c.n, c.k, y.data(), sd.data(), c.algorithm, nullptr,
                        coef.data(), nullptr, nullptr),
              c.want);
  }
  // One buffer serves all the rejected calls, so a single comparison at the end shows that none of
  // them wrote coefficients.
  EXPECT_EQ(coef, std::vector<double>(2, -5.0));
}

// Non-finite data is refused by every algorithm before anything is written.
TEST(GeneralLeastSquares, NonFiniteInputIsRefused) {
  const Problem p = LsqProblems().at(1);
  struct Case {
    const char* what;
    std::size_t index;  // in H, y or w
    double value;
  };
  // The largest double is finite itself but its square is not, so it must be refused like NaN and
  // infinity. The indices need a problem with at least 48 values in H and 12 weights; at() throws
  // if the fixture shrinks below that.
  const std::vector<Case> cases = {
      {"H", 5, kNaN}, {"H", 47, -kInf}, {"y", 3, kInf},
      {"y", 0, std::numeric_limits<double>::max()}, {"w", 11, kNaN},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row keeps exactly one bad value in the data.
    Problem q = p;
    // As a std::string the name is compared by content below; comparing the const char* with a
    // literal would compare addresses.
    std::string what = c.what;
    (what == "H" ? q.H : what == "y" ? q.y : q.w).at(c.index) = c.value;
    for (std::uint32_t algorithm = 0; algorithm <= 6; ++algorithm) {
      std::vector<double> coef(q.k, -5.0), fit(q.n, -5.0), cov(q.k * q.k, -5.0);
      double mse = -5.0;
      EXPECT_EQ(SolveGeneralLeastSquares(q.H.data(), q.n, q.k, q.y.data(), q.w.data(),
                                         coef.data(), fit.data(), &mse, cov.data(),
                                         algorithm),
                kNonFiniteInput)
          << what << " " << algorithm;
      // All four outputs must keep -5.0, so the refusal has to come before the first write,
      // whichever algorithm runs.
      EXPECT_EQ(coef, std::vector<double>(q.k, -5.0));
      EXPECT_EQ(fit, std::vector<double>(q.n, -5.0));
      EXPECT_EQ(cov, std::vector<double>(q.k * q.k, -5.0));
      EXPECT_EQ(mse, -5.0);
    }
  }
}

// A NaN standard deviation, and one whose weight 1/sd^2 overflows.
TEST(GeneralLeastSquares, StandardDeviationsGivingNonFiniteWeights) {
  const Problem p = LsqProblems().at(0);
  // For 1e-200 the weight would be 1e400, beyond the double range of about 1.8e308. An sd of
  // exactly 0 is different: it means weight 1, as StandardDeviationsBecomeWeights shows.
  for (double bad : {kNaN, 1e-200}) {
    std::vector<double> sd(p.n, 0.5);
    sd[2] = bad;
    for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
      std::vector<double> coef(p.k, -5.0);
      EXPECT_EQ(QenFunc86(p.H.data(), p.n, p.k, p.y.data(), sd.data(), algorithm, nullptr,
                          coef.data(), nullptr, nullptr),
                kNonFiniteInput)
          << bad << " " << algorithm;
      EXPECT_EQ(coef, std::vector<double>(p.k, -5.0));
    }
  }
}

// Like Problem, but without expected fit and error, because the pinv lines give only coefficients
// and covariance.
struct RankDeficient {
  std::int32_t n = 0, k = 0;
  std::vector<double> H, y, w, coef, cov;
};

// pinv_* n k weighted H y [w] coef cov
std::vector<RankDeficient> RankDeficientProblems(const char* key) {
  std::vector<RankDeficient> problems;
  for (const auto& line : LeastSquaresFixtures(key)) {
    FixtureCursor c(line.values);
    RankDeficient p;
    p.n = c.NextInt();
    p.k = c.NextInt();
    const bool weighted = c.NextInt() != 0;
    p.H = c.Take(p.n * p.k);
    p.y = c.Take(p.n);
    // This read is conditional, so the flag must match the line: a wrong one would shift coef and
    // cov by n values.
    if (weighted) p.w = c.Take(p.n);
    p.coef = c.Take(p.k);
    p.cov = c.Take(p.k * p.k);
    problems.push_back(std::move(p));
  }
  return problems;
}

TEST(GeneralLeastSquares, RankThresholdGivesMinimumNormSolution) {
  // Both designs lack full column rank, so many coefficient vectors fit equally well, and only the
  // one of minimum norm can be compared with the pseudoinverse.
  for (const char* key : {"pinv_equal", "pinv_zero"}) {
    for (const RankDeficient& p : RankDeficientProblems(key)) {
      std::vector<double> coef(p.k), cov(p.k * p.k), fit(p.n);
      double mse = kNaN;
      // Algorithm 6 is the one expected to succeed on such designs; ZeroColumnIsSingularForQrAndLu
      // shows 1 to 5 refusing a zero column.
      ASSERT_EQ(SolveGeneralLeastSquares(p.H.data(), p.n, p.k, p.y.data(),
                                         p.w.empty() ? nullptr : p.w.data(), coef.data(),
                                         fit.data(), &mse, cov.data(), 6),
                kSuccess)
          << key;
      ExpectClose(coef, p.coef, 1e-12, key);
      ExpectClose(cov, p.cov, 1e-12, key);
      if (std::string(key) == "pinv_equal") {
        // Equal columns fix only the sum of their coefficients, and the smallest norm splits it
        // evenly. For a sum of 3, 1.5 and 1.5 have squared norm 4.5, while 3 and 0 have 9.
        EXPECT_NEAR(coef[1], coef[2], 1e-12);
      }
    }
  }
}

TEST(GeneralLeastSquares, ZeroColumnIsSingularForQrAndLu) {
  const RankDeficient p = RankDeficientProblems("pinv_zero").at(0);
  // A column of zeros cannot supply a nonzero pivot, so these four must report a singular matrix
  // rather than divide by zero.
  for (std::int32_t algorithm : {1, 2, 3, 4}) {
    std::vector<double> coef(p.k);
    EXPECT_EQ(QenFunc239(p.H.data(), p.n, p.k, p.y.data(), coef.data(), algorithm),
              kMatrixSingular)
        << algorithm;
  }
  std::vector<double> coef(p.k);
  // The same column puts a zero on the diagonal of H'H. Algorithm 5 reports this with a status of
  // its own, so callers must not test for kMatrixSingular alone.
  EXPECT_EQ(QenFunc239(p.H.data(), p.n, p.k, p.y.data(), coef.data(), 5),
            kNotPositiveDefinite);
}

// Every scratch block that cannot be had ends the call with -20001 and
// leaves nothing allocated.
TEST(GeneralLeastSquares, AllocationFailures) {
  const Problem p = LsqProblems().at(1);
  // Standard deviations are passed, and all outputs below are requested, so that the optional work
  // of the call is exercised under failing allocations too.
  const std::vector<double> sd(p.n, 0.5);
  for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
    std::vector<double> coef(p.k), fit(p.n), cov(p.k * p.k);
    double mse = kNaN;
    testing::ExpectEveryAllocationFailureReported(
        [&] {
          // The lambda holds references to the buffers above, so they must outlive the helper
          // call. Returning the status lets the helper judge the outcome itself.
          return QenFunc86(p.H.data(), p.n, p.k, p.y.data(), sd.data(), algorithm,
                           fit.data(), coef.data(), cov.data(), &mse);
        },
        "algorithm " + std::to_string(algorithm));
  }
}

}  // namespace
}  // namespace qen
