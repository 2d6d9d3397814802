// Roots with multiplicities (QenFunc299 real, QenFunc300 complex) and the
// multiplicity structure beneath them: products of linear factors with known
// roots, mpmath.polyroots for simple roots (data/make_roots_fixtures.py), the
// closed forms, error codes, and termination on hard inputs.
#include "fitting/polynomial_roots.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "fitting/multiplicity_structure.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/fitting/roots_test_util.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

using roots_test::Complex;
using roots_test::ExpectSameRoots;

// These tests check root finders that also recover multiplicities, so a root of multiplicity m
// should appear as m identical values and not as a scattered cluster. RealRoots and ComplexRoots
// wrap the two exported functions and take coefficients from the constant term up. Polynomials are
// mostly built by multiplying known factors, and ExpectGroupsOfEqualCopies recovers the runs of
// equal roots and matches them to those factors. Later tests cover error codes, allocation
// failures and leaks, and call the underlying routines directly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr ComplexValue kUnwritten{-777.0, 777.0};

// Coefficients go in with the constant first, so {2, -3, 1} is x^2 - 3x + 2. The output is filled
// with markers beforehand, which lets tests see slots that were left unwritten.
StatusCode RealRoots(const std::vector<double>& asc,
                     std::vector<ComplexValue>* roots) {
  roots->assign(asc.empty() ? 0 : asc.size() - 1, kUnwritten);
  return QenFunc299(asc.data(), static_cast<std::int32_t>(asc.size()),
                    roots->data());
}

StatusCode ComplexRoots(const std::vector<Complex>& asc,
                        std::vector<ComplexValue>* roots) {
  std::vector<ComplexValue> c;
  for (const Complex& z : asc) c.push_back(roots_test::FromStd(z));
  roots->assign(asc.empty() ? 0 : asc.size() - 1, kUnwritten);
  return QenFunc300(c.data(), static_cast<std::int32_t>(c.size()),
                    roots->data());
}

// Dropping the imaginary parts is right only for products whose complex roots come in conjugate
// pairs, where those parts are zero or rounding error.
std::vector<double> RealParts(const std::vector<Complex>& c) {
  std::vector<double> out;
  for (const Complex& z : c) out.push_back(z.real());
  return out;
}

// Each distinct root must come out as identical consecutive copies.
void ExpectGroupsOfEqualCopies(const std::vector<ComplexValue>& r,
                               const std::vector<std::pair<Complex, int>>& groups) {
  std::size_t at = 0;
  std::vector<std::pair<Complex, int>> seen;
  while (at < r.size()) {
    std::size_t end = at + 1;
    // Exact comparison is intended: two values that differ in the last bit are separate estimates,
    // not copies. The roots 1, 1, 1, -1, -1 give the runs (1, 3) and (-1, 2).
    while (end < r.size() && r[end].re == r[at].re && r[end].im == r[at].im) {
      ++end;
    }
    seen.emplace_back(roots_test::ToStd(r[at]), static_cast<int>(end - at));
    at = end;
  }
  // A multiple root that was split, or two roots that were merged, changes the number of runs and
  // stops the check here.
  ASSERT_EQ(seen.size(), groups.size());
  std::vector<Complex> want, got;
  std::vector<int> used(groups.size(), 0);
  for (const auto& [z, m] : seen) {
    // The reference group nearest to z must have the same multiplicity.
    std::size_t best = 0;
    for (std::size_t j = 1; j < groups.size(); ++j) {
      if (std::abs(groups[j].first - z) < std::abs(groups[best].first - z)) best = j;
    }
    EXPECT_EQ(m, groups[best].second) << "root " << z;
    // The old count is compared before the increment, so a second run that lands on the same
    // reference group fails even if its multiplicity fits.
    EXPECT_EQ(used[best]++, 0);
    // The bound is relative above magnitude 1 and absolute below it: 1e-6 for a root at 10, and
    // still 1e-7 for a root at 0, where a relative bound would be useless.
    EXPECT_LE(std::abs(groups[best].first - z), 1e-7 * std::fmax(1.0, std::abs(z)))
        << "root " << z;
  }
}

struct StructureCase {
  const char* name;
  std::vector<std::pair<Complex, int>> groups;
};

TEST(PolynomialRoots, KnownMultiplicitiesOfRealProducts) {
  const std::vector<StructureCase> cases = {
      {"(x-2)^5", {{2.0, 5}}},
      {"(x-1)^3 (x+1)^2", {{1.0, 3}, {-1.0, 2}}},
      {"(x-1)^2 (x-2)^2 (x-3)^2", {{1.0, 2}, {2.0, 2}, {3.0, 2}}},
      {"(x-1)^4 (x+2)^3 (x-0.5)", {{1.0, 4}, {-2.0, 3}, {0.5, 1}}},
      {"(x+0.5)^7", {{-0.5, 7}}},
      {"(x^2+1)^2 (x-3)", {{{0, 1}, 2}, {{0, -1}, 2}, {3.0, 1}}},
      {"(x^2-2x+5)^3", {{{1, 2}, 3}, {{1, -2}, 3}}},
      {"x^3 (x-1)^2 (x+4)", {{0.0, 3}, {1.0, 2}, {-4.0, 1}}},
      {"(x-10)^2 (x-1) (x+3)^3", {{10.0, 2}, {1.0, 1}, {-3.0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeated expands each group into single roots and FromRoots multiplies the factors. The
    // complex groups above come as conjugates with equal multiplicity, so the product is real.
    const auto asc = RealParts(roots_test::FromRoots(roots_test::Repeated(c.groups)));
    std::vector<ComplexValue> r;
    ASSERT_EQ(RealRoots(asc, &r), kSuccess);
    ExpectGroupsOfEqualCopies(r, c.groups);
  }
}

TEST(PolynomialRoots, KnownMultiplicitiesOfComplexProducts) {
  const Complex i{0, 1};
  const std::vector<StructureCase> cases = {
      {"(z-i)^3 (z-1-2i)^2", {{i, 3}, {1.0 + 2.0 * i, 2}}},
      {"(z+1-i)^4", {{-1.0 + i, 4}}},
      {"(z-2i)^2 (z+1)^2 (z-1+i)", {{2.0 * i, 2}, {-1.0, 2}, {1.0 - i, 1}}},
      {"z^2 (z-3+i)^3", {{3.0 - i, 3}, {0.0, 2}}},
      {"(z-i)(z+i)(z-0.5i)^2", {{i, 1}, {-i, 1}, {0.5 * i, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The coefficients stay complex here, since these root sets need not be closed under
    // conjugation.
    const auto asc = roots_test::FromRoots(roots_test::Repeated(c.groups));
    std::vector<ComplexValue> r;
    ASSERT_EQ(ComplexRoots(asc, &r), kSuccess);
    ExpectGroupsOfEqualCopies(r, c.groups);
  }
}

TEST(PolynomialRoots, ZeroRootComesLastWithItsMultiplicity) {
  std::vector<ComplexValue> r;
  // x^2 (x - 1)^3: 1 three times, then 0 twice.
  ASSERT_EQ(RealRoots({0, 0, -1, 3, -3, 1}, &r), kSuccess);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(r[k].re, 1.0, 1e-10);
    // Closeness to 1 may have rounding error, but the three copies must agree exactly with one
    // another.
    EXPECT_EQ(r[k].re, r[0].re);
  }
  for (int k = 3; k < 5; ++k) {
    // The two lowest coefficients are exactly 0, so this root is known without iteration and no
    // tolerance is given.
    EXPECT_EQ(r[k].re, 0.0);
    EXPECT_EQ(r[k].im, 0.0);
  }
}

TEST(PolynomialRoots, EdgeCasesOfTheClosedForms) {
  std::vector<ComplexValue> r;
  ASSERT_EQ(RealRoots({0, 0, 1}, &r), kSuccess);  // x^2
  EXPECT_EQ(r[0].re, 0.0);
  EXPECT_EQ(r[1].re, 0.0);
  ASSERT_EQ(RealRoots({2, -3, 1}, &r), kSuccess);  // q = 4
  EXPECT_EQ(r[0].re, 2.0);
  EXPECT_EQ(r[0].im, 0.0);
  EXPECT_EQ(r[1].re, 1.0);
  // The discriminant is 4 - 4 = 0, so both roots are -1 without rounding.
  ASSERT_EQ(RealRoots({1, 2, 1}, &r), kSuccess);  // (x + 1)^2 by the formula
  EXPECT_EQ(r[0].re, -1.0);
  EXPECT_EQ(r[1].re, -1.0);
  // This is x + 5 stored with two unused high powers. Three slots are offered and one is written.
  ASSERT_EQ(RealRoots({5, 1, 0, 0}, &r), kSuccess);  // leading zeros shorten
  EXPECT_EQ(r[0].re, -5.0);
  EXPECT_EQ(r[1].re, kUnwritten.re);
  EXPECT_EQ(r[2].re, kUnwritten.re);
  ASSERT_EQ(RealRoots({5, 0, 1}, &r), kSuccess);  // conjugate pair, + first
  EXPECT_EQ(r[0].re, 0.0);
  EXPECT_NEAR(r[0].im, std::sqrt(5.0), 1e-15);
  // The second root must be the exact conjugate of the first, not a separately rounded value.
  EXPECT_EQ(r[1].im, -r[0].im);
  // The scaled quadratic is exact where nothing overflowed, and right where
  // b^2 - 4ac would have.
  ASSERT_EQ(RealRoots({2e-200, 3e-200, 1e-200}, &r), kSuccess);
  // The order is part of the check: -2 must be in the first slot and -1 in the second, at both
  // scales.
  EXPECT_NEAR(r[0].re, -2.0, 1e-15);
  EXPECT_NEAR(r[1].re, -1.0, 1e-15);
  ASSERT_EQ(RealRoots({2e200, 3e200, 1e200}, &r), kSuccess);
  EXPECT_NEAR(r[0].re, -2.0, 1e-15);
  EXPECT_NEAR(r[1].re, -1.0, 1e-15);
  ASSERT_EQ(ComplexRoots({2e-200, 3e-200, 1e-200}, &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 2), {-1.0, -2.0}, 1e-15);
  // Dividing by the leading 1e200 i leaves z^2 - 3i z - 2 = (z - i)(z - 2i), whose roots are i and
  // 2i.
  ASSERT_EQ(ComplexRoots({{0, -2e200}, {3e200, 0}, {0, 1e200}}, &r), kSuccess);
  ExpectSameRoots(roots_test::ToStd(r, 2), {{0, 1}, {0, 2}}, 1e-15);
  ASSERT_EQ(ComplexRoots({{6, 0}, {2, 0}}, &r), kSuccess);  // linear
  EXPECT_EQ(r[0].re, -3.0);
}

TEST(PolynomialRoots, ErrorCodesInCheckOrder) {
  std::vector<ComplexValue> r;
  const double one = 1.0;
  ComplexValue dummy = kUnwritten;
  // The count is checked first, so neither call gets as far as a polynomial. The second can
  // therefore use one value as both input and output.
  EXPECT_EQ(QenFunc299(&one, 0, &dummy), kSamplesNotPositive);
  EXPECT_EQ(QenFunc300(&dummy, -1, &dummy), kSamplesNotPositive);
  EXPECT_EQ(RealRoots({5}, &r), kOrderNotPositive);
  EXPECT_EQ(RealRoots({0}, &r), kAllZeroPolynomial);
  // With the high zeros dropped, a constant is left. A nonzero constant and an all-zero polynomial
  // have different codes, unlike in the Newton search.
  EXPECT_EQ(RealRoots({5, 0, 0}, &r), kOrderNotPositive);
  EXPECT_EQ(RealRoots({0, 0, 0, 0}, &r), kAllZeroPolynomial);
  EXPECT_EQ(ComplexRoots({0.0, 0.0}, &r), kAllZeroPolynomial);
  EXPECT_EQ(ComplexRoots({{0, 5}}, &r), kOrderNotPositive);
  // The largest double is refused here along with NaN and infinity, whereas QenFunc231 accepts it.
  for (const double bad : {kNaN, kInf, -kInf, DBL_MAX, -DBL_MAX}) {
    EXPECT_EQ(RealRoots({1, bad, 0, 0}, &r), kInvalidPolynomial);
    for (const ComplexValue& z : r) EXPECT_EQ(z.re, kUnwritten.re);
    // The bad value sits in the imaginary part, so both halves of a complex coefficient have to be
    // checked.
    EXPECT_EQ(ComplexRoots({1, {0, bad}, 1}, &r), kInvalidPolynomial);
  }
  // One coefficient leaves no room for roots and allocates nothing, so a
  // failing allocator does not turn these codes into -20001.
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc299(&one, 1, &dummy), kOrderNotPositive);
  const double zero = 0.0;
  EXPECT_EQ(QenFunc299(&zero, 1, &dummy), kAllZeroPolynomial);
  testing::FailAllocation(0);
  EXPECT_EQ(dummy.re, kUnwritten.re);
  // Non-finite checks come before the zero tests.
  EXPECT_EQ(RealRoots({0, kNaN, 0}, &r), kInvalidPolynomial);
  std::vector<double> asc = {-1, 3, -3, 1};
  // Taken before the failures start, this count shows whether an early return forgot to free a
  // block it already held.
  const std::int64_t live = testing::LiveBlockCount();
  for (std::int64_t k = 1; k <= 3; ++k) {
    testing::FailAllocation(k);
    EXPECT_EQ(RealRoots(asc, &r), kNoMemory) << k;
    testing::FailAllocation(0);
    EXPECT_EQ(testing::LiveBlockCount(), live);
  }
}

TEST(PolynomialRoots, EveryAllocationFailureIsReportedAndFreed) {
  // (x - 1)^3 (x + 1)^2 runs several passes, SVDs, QRs and eigenvalues.
  const auto asc = RealParts(roots_test::FromRoots({1, 1, 1, -1, -1}));
  std::vector<ComplexValue> r;
  ASSERT_EQ(RealRoots(asc, &r), kSuccess);
  const std::int64_t live = testing::LiveBlockCount();
  int failures = 0;
  // Each pass makes a later allocation fail. The first k that succeeds is past the last allocation
  // of a run, so failures ends up as the number of allocations tested. The upper limit keeps the
  // loop finite if success never comes.
  for (std::int64_t k = 1; k < 2000; ++k) {
    testing::FailAllocation(k);
    const StatusCode status = RealRoots(asc, &r);
    testing::FailAllocation(0);
    ASSERT_EQ(testing::LiveBlockCount(), live) << k;
    if (status == kSuccess) break;
    ASSERT_EQ(status, kNoMemory) << k;
    ++failures;
  }
  // A high count shows that failures also hit the deeper stages, not just the buffers set up at
  // the start.
  EXPECT_GT(failures, 20);
}

TEST(PolynomialRoots, SimpleRootsMatchMpmath) {
  int cases = 0;
  for (const auto& line :
       testing::ReadKeyedValues("fitting/data/roots_fixtures.txt")) {
    const auto n = static_cast<std::size_t>(line.values[0]);
    std::vector<Complex> want;
    std::vector<ComplexValue> r;
    if (line.key == "real") {
      // rend() - 1 refers to values[0], the count, and is excluded. The range runs from values[n]
      // back to values[1], which turns the stored descending order into the ascending one needed
      // here.
      std::vector<double> asc(line.values.rend() - 1 - n, line.values.rend() - 1);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        want.emplace_back(line.values[1 + n + 2 * i], line.values[2 + n + 2 * i]);
      }
      ASSERT_EQ(RealRoots(asc, &r), kSuccess);
    } else if (line.key == "complex") {
      std::vector<Complex> asc;
      for (std::size_t i = 0; i < n; ++i) {
        asc.emplace_back(line.values[1 + 2 * i], line.values[2 + 2 * i]);
      }
      for (std::size_t i = 0; i + 1 < n; ++i) {
        // Complex coefficients take two numbers each and are stored in ascending order already.
        // With n = 3 they fill values 1 to 6 and the roots start at 7.
        want.emplace_back(line.values[1 + 2 * n + 2 * i],
                          line.values[2 + 2 * n + 2 * i]);
      }
      ASSERT_EQ(ComplexRoots(asc, &r), kSuccess);
    } else {
      continue;
    }
    ++cases;
    ExpectSameRoots(roots_test::ToStd(r, n - 1), want, 1e-9);
  }
  EXPECT_GE(cases, 10);
}

TEST(PolynomialRoots, StructureOfTheRoutines) {
  // (x - 2)^5: one distinct root after the first pass.
  const auto asc = roots_test::FromRoots({2, 2, 2, 2, 2});
  std::vector<double> desc;
  // MultiplicityStructure takes the highest power first, the opposite of the exported functions,
  // so the product is reversed.
  for (std::size_t k = asc.size(); k-- > 0;) desc.push_back(asc[k].real());
  std::vector<ComplexValue> roots(5);
  std::vector<std::int32_t> mult(5, -1);
  std::int32_t count = -1;
  ASSERT_EQ(MultiplicityStructure(desc.data(), 6, 1e-10, roots.data(),
                                  mult.data(), &count),
            kSuccess);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(mult[0], 5);
  // An ordinary search would scatter a fivefold root by about eps^(1/5), or 7e-4. Agreement to
  // 1e-12 is possible because the five roots are treated as one.
  EXPECT_NEAR(roots[0].re, 2.0, 1e-12);
  // The routine's own result: distinct roots and multiplicities, zero last.
  const auto asc2 = RealParts(roots_test::FromRoots({0, 0, 3, 3, 3, -1}));
  std::vector<ComplexValue> distinct(5), work(5);
  ASSERT_EQ(RealPolynomialRootsWithMultiplicity(asc2.data(), 7, 0.0,
                                                distinct.data(), &count,
                                                work.data(), mult.data()),
            kSuccess);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(distinct[2].re, 0.0);
  EXPECT_EQ(mult[2], 2);
  // The order of the nonzero roots is not pinned, so the multiplicities 3 and 1 are checked
  // through their sum.
  EXPECT_EQ(mult[0] + mult[1], 4);
}

TEST(PolynomialRoots, EndsOnCoefficientsSpreadOverManyDecades) {
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> exponent(-150.0, 150.0);
  std::uniform_int_distribution<int> degree(3, 10);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = degree(gen) + 1;
    std::vector<double> real(n);
    std::vector<Complex> cplx(n);
    for (int k = 0; k < n; ++k) {
      real[k] = std::pow(10.0, exponent(gen)) * ((gen() & 1) ? 1.0 : -1.0);
      // The angle is one of 1000 steps from 0 to just under a full turn. Both polynomials are
      // drawn before either is solved, so the sequence of trials is the same in builds that skip
      // the complex half.
      cplx[k] = std::polar(std::pow(10.0, exponent(gen)), 6.28 * (gen() % 1000) / 1000.0);
    }
    std::vector<ComplexValue> r;
    const StatusCode s1 = RealRoots(real, &r);
    // Success and error codes both pass; a positive status does not. What matters is that the call
    // returns at all on such data.
    EXPECT_LE(s1, 0);
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer OpenBLAS's zgemv_n_ZEN kernel (called by the
    // Householder reflector updates of zgesdd and zgelqf) faults on reads
    // past the matrix for some of these sparse, widely scaled systems; the
    // complex half runs in the release build only.
    continue;
#endif
    const StatusCode s2 = ComplexRoots(cplx, &r);
    EXPECT_LE(s2, 0);
    if (s2 == kSuccess) {
      // NaN is ruled out but infinity is not, a weaker demand than in the Newton test; the
      // exponents here span 300 decades instead of 120.
      for (const ComplexValue& z : r) EXPECT_FALSE(std::isnan(z.re) || std::isnan(z.im));
    }
  }
}

}  // namespace
}  // namespace qen
