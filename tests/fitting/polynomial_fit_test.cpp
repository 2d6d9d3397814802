// Polynomial fits against numpy.polyfit and lstsq on the free columns
// (data/make_least_squares_fixtures.py).
#include "fitting/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/fitting/least_squares_test_util.h"

namespace qen {
namespace {

using testing::ExpectClose;
using testing::FixtureCursor;
using testing::LeastSquaresFixtures;

// These tests run least-squares polynomial fits on stored reference problems and compare
// coefficients, fitted values and mean square error. PolyCases decodes fixture lines into PolyCase
// records, Fit361 runs one record through QenFunc361 with full output buffers, and the remaining
// tests call the exported functions directly to vary null pointers, bad arguments and algorithm
// codes. The x array needs care: a fit can write its result over x when no fit buffer is given, so
// the tests pass copies and check when x must stay as it was.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One reference problem with its expected answers. An empty w means unweighted, fixedOrders[i]
// goes with fixedValues[i], and coef has order + 1 entries indexed by power.
struct PolyCase {
  std::int32_t n = 0, order = 0;
  std::vector<double> x, y, w;
  std::vector<std::int32_t> fixedOrders;
  std::vector<double> fixedValues, coef, fit;
  double mse = kNaN;
  // The explicit null is needed because data() of an empty vector may be non-null, which would
  // look like a weight array. The pointer is valid while this record lives and w is not resized.
  const double* weights() const { return w.empty() ? nullptr : w.data(); }
  std::int32_t nFixed() const { return static_cast<std::int32_t>(fixedOrders.size()); }
};

// poly_<name> n order nFixed weighted x y [w] fixedOrders fixedValues coef fit mse
std::vector<PolyCase> PolyCases(const std::string& name) {
  std::vector<PolyCase> cases;
  for (const auto& line : LeastSquaresFixtures("poly_" + name)) {
    // The cursor moves forward with each read, so the statements below must keep the order of the
    // layout above. The four header numbers come first because they set the lengths of the arrays
    // that follow.
    FixtureCursor c(line.values);
    PolyCase p;
    p.n = c.NextInt();
    p.order = c.NextInt();
    const std::size_t nFixed = static_cast<std::size_t>(c.NextInt());
    const bool weighted = c.NextInt() != 0;
    p.x = c.Take(p.n);
    p.y = c.Take(p.n);
    // The weights are in the line only when the flag is set. Reading them regardless would shift
    // every later field by n values.
    if (weighted) p.w = c.Take(p.n);
    // Fixture values are doubles, so the orders are converted back to integers one by one.
    for (double v : c.Take(nFixed)) p.fixedOrders.push_back(static_cast<std::int32_t>(v));
    p.fixedValues = c.Take(nFixed);
    p.coef = c.Take(p.order + 1);
    p.fit = c.Take(p.n);
    p.mse = c.Next();
    // Catches a header that disagrees with its data. With n = 5, order 2, one fixed entry and no
    // weights, a line must hold 4 + 10 + 1 + 1 + 3 + 5 + 1 = 25 values.
    EXPECT_TRUE(c.AtEnd());
    cases.push_back(std::move(p));
  }
  return cases;
}

struct Result {
  StatusCode status;
  std::vector<double> coef, fit;
  double mse;
};

Result Fit361(const PolyCase& p, std::int32_t algorithm) {
  // NaN compares unequal to everything, so an output the routine forgot to write cannot match a
  // reference by accident.
  Result r{0, std::vector<double>(p.order + 1, kNaN), std::vector<double>(p.n, kNaN), kNaN};
  // The routine takes x as writable memory, so it gets a copy and the record stays usable for the
  // next algorithm.
  std::vector<double> x = p.x;
  r.status = QenFunc361(x.data(), p.y.data(), p.weights(), p.n, p.order,
                        p.fixedOrders.data(), p.fixedValues.data(), p.nFixed(), algorithm,
                        r.fit.data(), r.coef.data(), &r.mse);
  // Both a fit buffer and an error pointer are passed here, so there is no reason to use x for
  // output and it must come back bit for bit.
  EXPECT_EQ(x, p.x);
  return r;
}

TEST(PolynomialFit, WeightedAndFixedFitsMatchReference) {
  for (const char* name : {"plain", "fixed"}) {
    for (const PolyCase& p : PolyCases(name)) {
      for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
        SCOPED_TRACE(::testing::Message() << name << " order " << p.order << " nFixed "
                                          << p.nFixed() << " algorithm " << algorithm);
        const Result r = Fit361(p, algorithm);
        ASSERT_EQ(r.status, kSuccess);
        // Codes 2, 4, 5 and 6 are held to 1e-9, codes 0, 1 and 3 to 1e-12. The error bound below
        // is scaled by the reference, which makes it relative.
        const double tol = algorithm == 2 || algorithm >= 4 ? 1e-9 : 1e-12;
        ExpectClose(r.coef, p.coef, tol, "coef");
        ExpectClose(r.fit, p.fit, tol, "fit");
        EXPECT_NEAR(r.mse, p.mse, tol * p.mse);
      }
    }
  }
}

// order 0 is the weighted mean of y.
TEST(PolynomialFit, OrderZeroIsTheWeightedMean) {
  for (const PolyCase& p : PolyCases("plain")) {
    // The sums below index w, so the order 0 records must carry weights; an unweighted record has
    // an empty w.
    if (p.order != 0) continue;
    double sw = 0.0, swy = 0.0;
    for (std::int32_t i = 0; i < p.n; ++i) {
      // Weights count by magnitude. For y = 1, 4 and w = 1, -2 the mean is (1 + 8) / 3 = 3; with
      // the signs kept it would be (1 - 8) / -1 = 7.
      sw += std::fabs(p.w[i]);
      swy += std::fabs(p.w[i]) * p.y[i];
    }
    const Result r = Fit361(p, 0);
    ASSERT_EQ(r.status, kSuccess);
    EXPECT_NEAR(r.coef[0], swy / sw, 1e-14);
  }
}

TEST(PolynomialFit, PlainExportsAndAlgorithmCodes) {
  const PolyCase p = PolyCases("plain").at(0);  // unweighted, no fixed entries
  std::vector<double> x = p.x, coef(p.order + 1), fit(p.n);
  double mse = kNaN;
  ASSERT_EQ(QenFunc137(x.data(), p.y.data(), p.n, p.order, fit.data(), coef.data(), &mse),
            kSuccess);
  ExpectClose(coef, p.coef, 1e-12, "137");
  ExpectClose(fit, p.fit, 1e-12, "137 fit");
  for (std::uint32_t algorithm = 0; algorithm <= 3; ++algorithm) {
    std::vector<double> c(p.order + 1);
    // The fit and error pointers are both null, so this also shows that the coefficients can be
    // had on their own.
    ASSERT_EQ(QenFunc298(x.data(), p.y.data(), p.n, p.order, nullptr, nullptr, 0, algorithm,
                         nullptr, c.data(), nullptr),
              kSuccess);
    ExpectClose(c, p.coef, 1e-9, "298");
  }
  // Codes 1 to 3 move up by 2 while 0 and 6 map to themselves, so the same number need not mean
  // the same method in both numberings.
  EXPECT_EQ(PolynomialAlgorithmCode(0), 0u);
  EXPECT_EQ(PolynomialAlgorithmCode(1), 3u);
  EXPECT_EQ(PolynomialAlgorithmCode(2), 4u);
  EXPECT_EQ(PolynomialAlgorithmCode(3), 5u);
  EXPECT_EQ(PolynomialAlgorithmCode(6), 6u);
  // 298 refuses 4 before anything else; 361 takes 4 as LU.
  std::vector<double> c(p.order + 1, -5.0);
  // The point count, order and fixed count are all -1 here, yet the selection error must win,
  // which pins the order of the checks.
  EXPECT_EQ(QenFunc298(x.data(), p.y.data(), -1, -1, nullptr, nullptr, -1, 4, nullptr,
                       c.data(), nullptr),
            kInvalidSelection);
  EXPECT_EQ(QenFunc361(x.data(), p.y.data(), nullptr, p.n, p.order, nullptr, nullptr, 0, 4,
                       nullptr, c.data(), nullptr),
            kSuccess);
  ExpectClose(c, p.coef, 1e-9, "361 LU");
  // 7 is one past the last code that the fits above accept.
  EXPECT_EQ(QenFunc361(x.data(), p.y.data(), nullptr, p.n, p.order, nullptr, nullptr, 0, 7,
                       nullptr, c.data(), nullptr),
            kInvalidSelection);
}

// Without fixed coefficients the fit and the error come together, over x
// when bestFit is null.
TEST(PolynomialFit, WhereTheFittedValuesGo) {
  const PolyCase p = PolyCases("plain").at(0);
  std::vector<double> x = p.x, coef(p.order + 1), fit(p.n, -5.0);
  // With a null error pointer this path leaves the fit buffer alone as well: the -5 markers must
  // survive and x must not change.
  ASSERT_EQ(QenFunc137(x.data(), p.y.data(), p.n, p.order, fit.data(), coef.data(), nullptr),
            kSuccess);
  EXPECT_EQ(fit, std::vector<double>(p.n, -5.0));
  EXPECT_EQ(x, p.x);
  double mse = kNaN;
  // Now the error is wanted but there is no fit buffer, so the fitted values replace x. This call
  // has to come last, since x no longer holds the abscissas afterwards.
  ASSERT_EQ(QenFunc137(x.data(), p.y.data(), p.n, p.order, nullptr, coef.data(), &mse),
            kSuccess);
  ExpectClose(x, p.fit, 1e-12, "over x");
  EXPECT_NEAR(mse, p.mse, 1e-12 * p.mse);

  // Fixed path: a best fit alone is written; with neither, x stays.
  const PolyCase f = PolyCases("fixed").at(0);
  std::vector<double> fx = f.x, fc(f.order + 1), ff(f.n, -5.0);
  ASSERT_EQ(QenFunc361(fx.data(), f.y.data(), f.weights(), f.n, f.order, f.fixedOrders.data(),
                       f.fixedValues.data(), f.nFixed(), 0, ff.data(), fc.data(), nullptr),
            kSuccess);
  ExpectClose(ff, f.fit, 1e-12, "fixed best fit alone");
  // fx is still the original input here and must remain so, because the next call fits from it
  // again.
  ASSERT_EQ(QenFunc361(fx.data(), f.y.data(), f.weights(), f.n, f.order, f.fixedOrders.data(),
                       f.fixedValues.data(), f.nFixed(), 0, nullptr, fc.data(), nullptr),
            kSuccess);
  EXPECT_EQ(fx, f.x);
  // Asking for the error without a fit buffer makes the fixed path overwrite x too, so fx holds
  // fitted values from here on.
  ASSERT_EQ(QenFunc361(fx.data(), f.y.data(), f.weights(), f.n, f.order, f.fixedOrders.data(),
                       f.fixedValues.data(), f.nFixed(), 0, nullptr, fc.data(), &mse),
            kSuccess);
  ExpectClose(fx, f.fit, 1e-12, "fixed over x");
  EXPECT_NEAR(mse, f.mse, 1e-12 * f.mse);
}

TEST(PolynomialFit, EveryCoefficientFixed) {
  const PolyCase p = PolyCases("fixed").at(2);
  // The test depends on the position of this record in the fixture file, so it first makes sure
  // that no coefficient is free.
  ASSERT_EQ(p.nFixed(), p.order + 1);
  // No solve: the algorithm code is not looked at.
  for (std::int32_t algorithm : {0, 99}) {
    const Result r = Fit361(p, algorithm);
    ASSERT_EQ(r.status, kSuccess);
    // Exact equality: the given values must be copied through unrounded. It also relies on the
    // record listing its fixed orders as 0, 1, 2 and so on.
    EXPECT_EQ(r.coef, p.fixedValues);
    ExpectClose(r.fit, p.fit, 1e-14, "fit");
    EXPECT_NEAR(r.mse, p.mse, 1e-13 * p.mse);
  }
}

TEST(PolynomialFit, InterpolatesOrderPlusOnePoints) {
  const PolyCase p = PolyCases("exact").at(0);
  for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
    const Result r = Fit361(p, algorithm);
    ASSERT_EQ(r.status, kSuccess) << algorithm;
    ExpectClose(r.coef, p.coef, 1e-9, "coef");
    // A curve through every point leaves only rounding error, so the bound is absolute; one
    // relative to a reference near 0 would be meaningless.
    EXPECT_LT(r.mse, 1e-18) << algorithm;
  }
}

// Above order 25 at most orders 0 .. 25 are fitted (or up to the second free
// order); the rest come back 0 with the warning.  Degree 25 is too badly
// conditioned to compare coefficients, so the fitted values are compared.
TEST(PolynomialFit, OrderCap) {
  const auto cases = PolyCases("capped");
  // Records 0, 2 and 3 are picked by index below, so a changed fixture file must stop the test
  // here.
  ASSERT_EQ(cases.size(), 4u);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const PolyCase& p = cases[c];
    SCOPED_TRACE(::testing::Message() << "order " << p.order << " nFixed " << p.nFixed());
    const Result r = Fit361(p, 0);
    // This status is a warning, not a failure: the outputs are filled in and are checked below.
    ASSERT_EQ(r.status, kWarnOrderExceeded);
    for (std::int32_t i = 0; i <= p.order; ++i) {
      // A reference of exactly 0 marks an order that was not fitted, and the routine must return
      // exactly 0 there, not a small number.
      if (p.coef[i] == 0.0) {
        EXPECT_EQ(r.coef[i], 0.0) << i;
      }
    }
    ExpectClose(r.fit, p.fit, 1e-9, "fit");
    EXPECT_NEAR(r.mse, p.mse, 1e-6 * p.mse);
  }
  // order 26 alone: coef[26] is 0.
  EXPECT_EQ(Fit361(cases[0], 0).coef[26], 0.0);
  // order 40 with 0 .. 29 fixed fits 30 and 31: compare those directly.
  const Result r = Fit361(cases[2], 0);
  // Orders 0 to 25 are all fixed in this record, so the cap moves up to the second free order, 31.
  // Orders 32 to 40 are then left out.
  EXPECT_NEAR(r.coef[30], cases[2].coef[30], 1e-9 * std::fabs(cases[2].coef[30]));
  EXPECT_NEAR(r.coef[31], cases[2].coef[31], 1e-9 * std::fabs(cases[2].coef[31]));
  for (std::int32_t i = 32; i <= 40; ++i) EXPECT_EQ(r.coef[i], 0.0);
  // order 30 with 0 .. 29 fixed: the one free order, 30, is fitted.
  const Result s = Fit361(cases[3], 0);
  EXPECT_NE(s.coef[30], 0.0);
  EXPECT_NEAR(s.coef[30], cases[3].coef[30], 1e-9 * std::fabs(cases[3].coef[30]));
}

TEST(PolynomialFit, ChecksInOrder) {
  std::vector<double> x = {0.0, 1.0, 2.0, 3.0}, y = {1.0, 2.0, 0.0, 5.0};
  std::vector<double> coef(8, -5.0);
  // Entries outside 0 .. order are ignored, so what this list fixes depends on the order: at order
  // 6 it fixes 1 and 5, at order 4 just 1, since 5 is then too high.
  const std::vector<std::int32_t> orders = {-1, 5, 1, 1};
  const std::vector<double> values = {1.0, 1.0, 1.0, 2.0};
  struct Case {
    std::int32_t n, order, nFixed;
    StatusCode want;
  };
  const std::vector<Case> cases = {
      {4, -1, -1, kOrderNegative},       {-4, -1, 0, kOrderNegative},
      {4, 4, 0, kPointsNotAboveOrder},  {0, 0, 0, kPointsNotAboveOrder},
      // the ignored entry -1 and the repeated 1 still count, so the points
      // pass the first check; the free coefficients then outnumber them
      // (0, 2, 3, 4, 6 for 4 points; 0, 2, 3, 4 for 2) and the solver says so
      {4, 6, 4, kPointsNotAboveOrder},  {2, 5, 4, kPointsNotAboveOrder},
  };
  // The first two rows also have a negative fixed count or point count, and the order error must
  // come first. In the third, 4 points for order 4 is one too few.
  for (const Case& c : cases) {
    EXPECT_EQ(QenFunc361(x.data(), y.data(), nullptr, c.n, c.order, orders.data(),
                         values.data(), c.nFixed, 0, nullptr, coef.data(), nullptr),
              c.want)
        << c.n << " " << c.order << " " << c.nFixed;
  }
  // Refused calls must not touch the coefficients. One buffer serves all the rows, so a single
  // check at the end covers them.
  EXPECT_EQ(coef, std::vector<double>(8, -5.0));
  // Ignored and repeated entries leave 4 free coefficients (0, 2, 3, 4) for
  // 3 points: the solver's -20037.
  EXPECT_EQ(QenFunc361(x.data(), y.data(), nullptr, 3, 4, orders.data(), values.data(), 4,
                       0, nullptr, coef.data(), nullptr),
            kPointsNotAboveOrder);
}

// A NaN x (or weight) is refused whatever the algorithm.
TEST(PolynomialFit, NonFiniteDataIsRefused) {
  for (const char* name : {"plain", "fixed"}) {
    PolyCase p = PolyCases(name).at(1);
    p.x[3] = kNaN;
    for (std::int32_t algorithm = 0; algorithm <= 6; ++algorithm) {
      std::vector<double> x = p.x, coef(p.order + 1), fit(p.n, -5.0);
      double mse = -5.0;
      EXPECT_EQ(QenFunc361(x.data(), p.y.data(), p.weights(), p.n, p.order,
                           p.fixedOrders.data(), p.fixedValues.data(), p.nFixed(), algorithm,
                           fit.data(), coef.data(), &mse),
                kNonFiniteInput)
          << name << " " << algorithm;
      // The refusal has to come before any result is stored, so the fit and the error keep their
      // markers.
      EXPECT_EQ(fit, std::vector<double>(p.n, -5.0));
      EXPECT_EQ(mse, -5.0);
    }
  }
}

TEST(PolynomialFit, AllocationFailures) {
  for (const char* name : {"plain", "fixed"}) {
    const PolyCase p = PolyCases(name).at(1);
    std::vector<double> x, coef(p.order + 1), fit(p.n);
    double mse = kNaN;
    testing::ExpectEveryAllocationFailureReported(
        [&] {
          // The helper runs this body repeatedly with different allocations failing. Resetting x
          // gives each run the same input, and the first assignment also gives the empty vector
          // its size.
          x = p.x;
          return QenFunc361(x.data(), p.y.data(), p.weights(), p.n, p.order,
                            p.fixedOrders.data(), p.fixedValues.data(), p.nFixed(), 0,
                            fit.data(), coef.data(), &mse);
        },
        name);
  }
}

}  // namespace
}  // namespace qen
