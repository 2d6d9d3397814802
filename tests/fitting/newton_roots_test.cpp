// Roots by the Newton search with deflation (QenFunc231): the closed forms,
// reference roots from mpmath.polyroots (data/make_roots_fixtures.py), the
// backward residual, and termination on hard inputs.
#include "fitting/newton_roots.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/fitting/roots_test_util.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

using roots_test::Complex;
using roots_test::ExpectSameRoots;

// These tests run a polynomial root finder on inputs with known answers and compare status codes
// and roots. Most of them go through the Newton helper, which takes coefficients from the highest
// power down, while the residual check and NewtonPolynomialRoots take them from the constant up,
// so AscendingOf and DescendingFromRoots turn the order round. Results pass through ToStd before
// they are compared within a tolerance. Where equality is exact, the arithmetic is expected to
// round nowhere.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr ComplexValue kUnwritten{-777.0, 777.0};

// Calls QenFunc231 on descending real coefficients; roots has n - 1 entries
// preset to kUnwritten.
StatusCode Newton(const std::vector<double>& desc,
                  std::vector<ComplexValue>* roots) {
  // size() is unsigned, so 0 - 1 would wrap to a huge count; the guard turns an empty polynomial
  // into an empty root vector instead.
  roots->assign(desc.empty() ? 0 : desc.size() - 1, kUnwritten);
  return QenFunc231(desc.data(), static_cast<std::int32_t>(desc.size()),
                    roots->data());
}

// Descending real coefficients of scale * prod (x - r_i) (real products).
std::vector<double> DescendingFromRoots(const std::vector<Complex>& roots,
                                        double scale = 1.0) {
  // FromRoots gives the constant term first. The imaginary parts are dropped below, so complex
  // roots must come in conjugate pairs or the result describes another polynomial. Roots 1, 2, 3
  // give -6, 11, -6, 1 here and 1, -6, 11, -6 after the reversal.
  const auto asc = roots_test::FromRoots(roots);
  std::vector<double> desc;
  for (std::size_t k = asc.size(); k-- > 0;) desc.push_back(scale * asc[k].real());
  return desc;
}

// Reverse iterators put the constant term first, and each double becomes a complex number with
// zero imaginary part, the form BackwardResidual takes.
std::vector<Complex> AscendingOf(const std::vector<double>& desc) {
  return std::vector<Complex>(desc.rbegin(), desc.rend());
}

TEST(NewtonRoots, EdgeCasesOfTheClosedForms) {
  std::vector<ComplexValue> r;
  // q = b - s = -4, so 2 comes first, exactly.
  ASSERT_EQ(Newton({1, -3, 2}, &r), kSuccess);
  // The discriminant is 9 - 8 = 1, so the roots are (3 + 1) / 2 and (3 - 1) / 2. These values are
  // exact in a double, hence no tolerance.
  EXPECT_EQ(r[0].re, 2.0);
  EXPECT_EQ(r[0].im, 0.0);
  EXPECT_EQ(r[1].re, 1.0);
  EXPECT_EQ(r[1].im, 0.0);
  // Leading zeros lower the degree; only roots[0] is written.
  ASSERT_EQ(Newton({0, 0, 1, -1}, &r), kSuccess);
  // Four coefficients give three slots, but x - 1 has one root, so the other two slots must keep
  // the marker.
  EXPECT_EQ(r[0].re, 1.0);
  EXPECT_EQ(r[0].im, 0.0);
  EXPECT_EQ(r[1].re, kUnwritten.re);
  EXPECT_EQ(r[2].re, kUnwritten.re);
  // Zero roots first.
  ASSERT_EQ(Newton({1, 0, 0}, &r), kSuccess);
  EXPECT_EQ(r[0].re, 0.0);
  EXPECT_EQ(r[1].re, 0.0);
  // This is x^2 (x^3 - 6x^2 + 11x - 6). The two zeros must be exact, while 1, 2 and 3 are allowed
  // rounding error.
  ASSERT_EQ(Newton({1, -6, 11, -6, 0, 0}, &r), kSuccess);
  EXPECT_EQ(r[0].re, 0.0);
  EXPECT_EQ(r[1].re, 0.0);
  ExpectSameRoots(roots_test::ToStd(r, 5), {0.0, 0.0, 1.0, 2.0, 3.0}, 1e-12);
}

TEST(NewtonRoots, ErrorCodesInCheckOrder) {
  std::vector<ComplexValue> r(4, kUnwritten);
  const double one = 1.0;
  EXPECT_EQ(QenFunc231(&one, 0, r.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc231(&one, -3, r.data()), kSamplesNotPositive);
  EXPECT_EQ(Newton({5}, &r), kInvalidPolynomial);
  EXPECT_EQ(Newton({0, 0, 0}, &r), kInvalidPolynomial);
  // Once the leading zeros are dropped this is the constant 7, which has no root, so it gets the
  // same code as a lone 5.
  EXPECT_EQ(Newton({0, 0, 7}, &r), kInvalidPolynomial);
  for (const double bad : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(Newton({1, -3, bad, 2}, &r), kInvalidPolynomial);
    // The refusal must come before the first write to roots, so the markers survive.
    for (const ComplexValue& z : r) EXPECT_EQ(z.re, kUnwritten.re);
  }
  // Only NaN and infinity are refused: the largest double is a coefficient.
  ASSERT_EQ(Newton({DBL_MAX, -DBL_MAX}, &r), kSuccess);
  EXPECT_EQ(r[0].re, 1.0);
  // The argument selects which coming allocation fails. Both the first and the second must be
  // reported, and the final call with 0 switches the failures off so that later tests are not
  // affected.
  testing::FailAllocation(1);
  EXPECT_EQ(Newton({1, -3, 2}, &r), kNoMemory);
  testing::FailAllocation(2);
  EXPECT_EQ(Newton({1, -3, 2}, &r), kNoMemory);
  testing::FailAllocation(0);
}

TEST(NewtonRoots, MatchesMpmathAndHasASmallBackwardResidual) {
  int cases = 0;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/roots_fixtures.txt")) {
    if (line.key != "real") continue;
    ++cases;
    const auto n = static_cast<std::size_t>(line.values[0]);
    std::vector<double> desc(line.values.begin() + 1,
                             line.values.begin() + 1 + n);
    std::vector<Complex> want;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      // A line holds n, then n coefficients, then n - 1 pairs of real and imaginary parts. With n
      // = 4 the coefficients are values 1 to 4 and the pairs start at 5, 7 and 9.
      want.emplace_back(line.values[1 + n + 2 * i], line.values[2 + n + 2 * i]);
    }
    std::vector<ComplexValue> r;
    ASSERT_EQ(Newton(desc, &r), kSuccess);
    const auto got = roots_test::ToStd(r, n - 1);
    ExpectSameRoots(got, want, 1e-7);
    for (const Complex& g : got) {
      EXPECT_LE(roots_test::BackwardResidual(AscendingOf(desc), g), 1e-9);
    }
  }
  // Without this count, a fixture file with no "real" lines would let the test pass without
  // solving anything.
  EXPECT_GE(cases, 5);
}

TEST(NewtonRoots, RootsOfUnityAndOtherClosedForms) {
  for (const int n : {3, 5, 8, 13}) {
    std::vector<double> desc(n + 1, 0.0);
    desc[0] = 1.0;
    desc[n] = -1.0;
    std::vector<Complex> want;
    // 2 * M_PI * k is a double before the division, so k / n is not cut to an integer.
    for (int k = 0; k < n; ++k) want.push_back(std::polar(1.0, 2 * M_PI * k / n));
    std::vector<ComplexValue> r;
    ASSERT_EQ(Newton(desc, &r), kSuccess) << n;
    ExpectSameRoots(roots_test::ToStd(r, n), want, 1e-8);
  }
  // A conjugate pair from the quadratic: x^2 + 2x + 5 = (x + 1)^2 + 4.
  std::vector<ComplexValue> r;
  ASSERT_EQ(Newton({1, 2, 5}, &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 2), {{-1, 2}, {-1, -2}}, 1e-15);
}

TEST(NewtonRoots, ExtremeScalesNeitherOverflowNorUnderflow) {
  std::vector<ComplexValue> r;
  // 1e250 (x^8 + 1): the eighth roots of -1.
  std::vector<double> desc(9, 0.0);
  // The scale cancels, leaving x^8 = -1, but a product of two such coefficients would be 1e500,
  // far above the largest double.
  desc[0] = desc[8] = 1e250;
  ASSERT_EQ(Newton(desc, &r), kSuccess);
  std::vector<Complex> want;
  for (int k = 0; k < 8; ++k) want.push_back(std::polar(1.0, M_PI * (2 * k + 1) / 8));
  ExpectSameRoots(roots_test::ToStd(r, 8), want, 1e-8);
  // 1e-200 (x - 1)(x - 2)(x - 3) and 1e-200 (x^2 + 3x + 2).
  ASSERT_EQ(Newton(DescendingFromRoots({1.0, 2.0, 3.0}, 1e-200), &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 3), {1.0, 2.0, 3.0}, 1e-9);
  // Here b^2 would be 9e-400, which underflows to 0. A discriminant of 0 would give -1.5 twice
  // instead of -1 and -2. With 1e200 below, the same square overflows.
  ASSERT_EQ(Newton({1e-200, 3e-200, 2e-200}, &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 2), {-1.0, -2.0}, 1e-15);
  ASSERT_EQ(Newton({1e200, 3e200, 2e200}, &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 2), {-1.0, -2.0}, 1e-15);
}

TEST(NewtonRoots, MultipleAndClusteredRootsEnd) {
  // A multiple root scatters into a small cluster of size about eps^(1/k).
  const std::vector<std::pair<std::vector<Complex>, double>> cases = {
      {{1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 1e-1},
      {{2.0, 2.0, 2.0, -1.0, -1.0}, 1e-2},
      {{1.0, 1.0 + 1e-6, 1.0 + 2e-6, 1.0 + 3e-6, 5.0}, 1e-2},
      {{{0, 1}, {0, -1}, {0, 1}, {0, -1}, 0.5}, 1e-3},
  };
  // The tolerance follows the multiplicity: for six equal roots eps^(1/6) is about 2.5e-3, for a
  // double root eps^(1/2) is about 1.5e-8. The residual bound stays at 1e-9 throughout, because a
  // scattered root still nearly satisfies the polynomial.
  for (const auto& [roots, tol] : cases) {
    std::vector<ComplexValue> r;
    const auto desc = DescendingFromRoots(roots);
    ASSERT_EQ(Newton(desc, &r), kSuccess);
    const auto got = roots_test::ToStd(r, roots.size());
    ExpectSameRoots(got, roots, tol);
    for (const Complex& g : got) {
      EXPECT_LE(roots_test::BackwardResidual(AscendingOf(desc), g), 1e-9);
    }
  }
}

TEST(NewtonRoots, EndsOnCoefficientsSpreadOverManyDecades) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> exponent(-60.0, 60.0);
  std::uniform_int_distribution<int> degree(3, 14);
  int solved = 0;
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<double> desc(degree(gen) + 1);
    for (double& c : desc) {
      c = std::pow(10.0, exponent(gen)) * ((gen() & 1) ? 1.0 : -1.0);
    }
    std::vector<ComplexValue> r;
    const StatusCode status = Newton(desc, &r);
    // Running out of iterations is an accepted outcome on such data; hanging or another code is
    // not.
    ASSERT_TRUE(status == kSuccess || status == kMaxIterations) << status;
    if (status != kSuccess) continue;
    ++solved;
    for (const ComplexValue& z : r) {
      EXPECT_TRUE(std::isfinite(z.re) && std::isfinite(z.im));
    }
  }
  // A solver that gave up on every trial would pass the loop, so more than half of the 300 must be
  // solved.
  EXPECT_GT(solved, 150);
}

TEST(NewtonRoots, RoutineWorksInPlaceAndRejectsEmptyInput) {
  // W and roots in one array: the routine copies W first.
  std::vector<ComplexValue> w = {{-6, 0}, {11, 0}, {-6, 0}, {1, 0}};
  // The four coefficients are those of (z - 1)(z - 2)(z - 3), constant first. The three roots
  // overwrite the front of the same array, which is why three entries of w are read back.
  ASSERT_EQ(NewtonPolynomialRoots(w.data(), 4, kNewtonSearchLimit, w.data()),
            kSuccess);
  ExpectSameRoots(roots_test::ToStd(w, 3), {1.0, 2.0, 3.0}, 1e-9);
  EXPECT_EQ(NewtonPolynomialRoots(w.data(), 0, kNewtonSearchLimit, w.data()),
            kSamplesNotPositive);
  // Complex coefficients: (z - i)(z + 2)(z - 1 - i)(z - 3i).
  const std::vector<Complex> want = {{0, 1}, {-2, 0}, {1, 1}, {0, 3}};
  const auto asc = roots_test::FromRoots(want);
  std::vector<ComplexValue> W;
  // Unlike QenFunc231, this routine takes the constant term first, so the output of FromRoots goes
  // in without a reversal.
  for (const Complex& c : asc) W.push_back(roots_test::FromStd(c));
  std::vector<ComplexValue> r(4);
  ASSERT_EQ(NewtonPolynomialRoots(W.data(), 5, kNewtonSearchLimit, r.data()),
            kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 4), want, 1e-9);
}

}  // namespace
}  // namespace qen
