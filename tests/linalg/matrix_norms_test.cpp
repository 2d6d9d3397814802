// Matrix norms and ranks against numpy.linalg (linalg/data/linalg_reference.txt),
// with the check order and presets of the exports.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::ComplexMatrix;
using testing::RealMatrix;
using testing::ReferenceValues;

// Each name stands for three fixture lines: .A with the matrix, .norms with four numbers in the
// order of the type selector, and .rank.
const char* const kRealNames[] = {"R43", "R35", "R33rank2", "R11"};
const char* const kComplexNames[] = {"C43", "C24", "C33rank1"};

TEST(MatrixNorm, AllKindsMatchNumpy) {
  for (const char* name : kRealNames) {
    const auto A = RealMatrix(std::string(name) + ".A");
    const std::vector<double>& expected = ReferenceValues(std::string(name) + ".norms");
    // A fatal check, since the loop below indexes up to expected[3] and a missing line arrives as
    // an empty vector.
    ASSERT_EQ(expected.size(), 4u);
    for (int type = 0; type < 4; ++type) {
      double norm = 0;
      ASSERT_EQ(QenFunc206(A.values.data(), A.rows, A.cols, type, &norm), kSuccess);
      // The bound is relative, about 18 units of double precision at any scale, so a matrix with
      // large norms is not judged more strictly than a small one.
      EXPECT_NEAR(norm, expected[type], 4e-15 * expected[type]) << name << " type " << type;
    }
  }
  for (const char* name : kComplexNames) {
    const auto A = ComplexMatrix(std::string(name) + ".A");
    const std::vector<double>& expected = ReferenceValues(std::string(name) + ".norms");
    ASSERT_EQ(expected.size(), 4u);
    for (int type = 0; type < 4; ++type) {
      double norm = 0;
      ASSERT_EQ(QenFunc223(A.values.data(), A.rows, A.cols, type, &norm), kSuccess);
      EXPECT_NEAR(norm, expected[type], 4e-15 * expected[type]) << name << " type " << type;
    }
  }
}

TEST(MatrixNorm, OneAndInfinityExchangeUnderTranspose) {
  const auto A = RealMatrix("R43.A");
  const std::vector<double> T = testing::Transposed(A.values, A.rows, A.cols);
  double a1, a3, t1, t3;
  ASSERT_EQ(QenFunc206(A.values.data(), 4, 3, 1, &a1), kSuccess);
  ASSERT_EQ(QenFunc206(A.values.data(), 4, 3, 3, &a3), kSuccess);
  ASSERT_EQ(QenFunc206(T.data(), 3, 4, 1, &t1), kSuccess);
  ASSERT_EQ(QenFunc206(T.data(), 3, 4, 3, &t3), kSuccess);
  // The largest column sum of A is the largest row sum of its transpose, so types 1 and 3 trade
  // places. Exact equality relies on both kinds adding the same magnitudes in the same order.
  EXPECT_EQ(a1, t3);
  EXPECT_EQ(a3, t1);
}

TEST(MatrixNorm, ChecksInOrderWithPresets) {
  double A[4] = {1, 2, 3, 4};
  double norm = 5.0;
  EXPECT_EQ(QenFunc206(A, 0, 2, 1, &norm), kSamplesNotPositive);
  EXPECT_EQ(norm, 5.0);  // untouched by the dimension check
  // Once the dimensions pass, the result is set to NaN before the remaining checks, so a caller
  // that ignores the status does not go on with an old number.
  EXPECT_EQ(QenFunc206(A, 2, 2, 4, &norm), kInvalidSelection);
  EXPECT_TRUE(std::isnan(norm));
  // DBL_MAX is finite but refused all the same, so the element test is stricter than
  // std::isfinite: a magnitude must lie below DBL_MAX.
  for (double bad : {double{INFINITY}, -double{INFINITY}, double{NAN}, DBL_MAX, -DBL_MAX}) {
    A[3] = bad;
    norm = 5.0;
    // The element test comes before the selector.
    EXPECT_EQ(QenFunc206(A, 2, 2, 9, &norm), kNonFiniteInput) << bad;
    EXPECT_TRUE(std::isnan(norm));
  }
  // The NaN is in the imaginary part, which a test of the real parts would miss.
  ComplexValue Z[2] = {{1, 0}, {0, NAN}};
  norm = 5.0;
  EXPECT_EQ(QenFunc223(Z, 1, 2, 0, &norm), kNonFiniteInput);
  EXPECT_TRUE(std::isnan(norm));
  Z[1].im = 1;
  EXPECT_EQ(QenFunc223(Z, 1, 2, -1, &norm), kInvalidSelection);
  // The calls before left NaN in norm, so it needs a known value again to show that the dimension
  // check does not write.
  norm = 5.0;
  EXPECT_EQ(QenFunc223(Z, 1, 0, 0, &norm), kSamplesNotPositive);
  EXPECT_EQ(norm, 5.0);
}

TEST(MatrixNorm, TwoNormScratchFailures) {
  const auto A = RealMatrix("R43.A");
  double norm = 0;
  // Type 0 is swept because it needs scratch memory. The NaN preset has to be stored before the
  // first allocation, or a failure would leave the earlier value in norm.
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc206(A.values.data(), 4, 3, 0, &norm); },
      [&] { EXPECT_TRUE(std::isnan(norm)); });
  const auto Z = ComplexMatrix("C24.A");
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc223(Z.values.data(), 2, 4, 0, &norm); },
      [&] { EXPECT_TRUE(std::isnan(norm)); });
}

TEST(MatrixRank, DefaultToleranceMatchesNumpy) {
  for (const char* name : kRealNames) {
    const auto A = RealMatrix(std::string(name) + ".A");
    std::int32_t rank = 0;
    // A negative tolerance selects the default, which has to agree with the one numpy applies.
    ASSERT_EQ(QenFunc207(A.values.data(), A.rows, A.cols, -1.0, &rank), kSuccess);
    EXPECT_EQ(rank, ReferenceValues(std::string(name) + ".rank")[0]) << name;
  }
  for (const char* name : kComplexNames) {
    const auto A = ComplexMatrix(std::string(name) + ".A");
    std::int32_t rank = 0;
    ASSERT_EQ(QenFunc215(A.values.data(), A.rows, A.cols, -1.0, &rank), kSuccess);
    EXPECT_EQ(rank, ReferenceValues(std::string(name) + ".rank")[0]) << name;
  }
}

TEST(MatrixRank, ToleranceRules) {
  // Singular values exactly 4, 2, 0 (diagonal).
  const double D[9] = {0, 0, 0, 0, -4, 0, 0, 0, 2};
  // A singular value counts when it is strictly greater than tol: 1.99 keeps both 4 and 2, while
  // 2.0 loses the 2. Nothing compares greater than NaN, so that rank is 0, and minus infinity
  // selects the default like any negative number.
  struct Case {
    double tol;
    std::int32_t rank;
  };
  const Case cases[] = {{-1.0, 2}, {0.0, 2}, {1.99, 2}, {2.0, 1}, {3.0, 1},
                        {4.0, 0},  {NAN, 0}, {-INFINITY, 2}};
  for (const Case& c : cases) {
    // No case expects 99, so a rank that was not written is noticed.
    std::int32_t rank = 99;
    ASSERT_EQ(QenFunc207(D, 3, 3, c.tol, &rank), kSuccess) << c.tol;
    EXPECT_EQ(rank, c.rank) << c.tol;
  }
  // tol = 0 counts every positive singular value, even a tiny one.
  const double tiny[4] = {1, 0, 0, 1e-300};
  std::int32_t rank = 0;
  ASSERT_EQ(QenFunc207(tiny, 2, 2, 0.0, &rank), kSuccess);
  EXPECT_EQ(rank, 2);
  // Under the default, 1e-300 beside 1 is far below rounding level and no longer counts.
  ASSERT_EQ(QenFunc207(tiny, 2, 2, -1.0, &rank), kSuccess);
  EXPECT_EQ(rank, 1);
  // The zero matrix has rank 0 under the default tolerance.
  const double zero[6] = {};
  // A tolerance scaled by the largest singular value becomes 0 here, and the strict comparison
  // then keeps the zero singular values from being counted.
  ASSERT_EQ(QenFunc207(zero, 2, 3, -1.0, &rank), kSuccess);
  EXPECT_EQ(rank, 0);
}

TEST(MatrixRank, FailuresLeaveMinusOne) {
  double A[4] = {1, 2, 3, 4};
  std::int32_t rank = 7;
  // Unlike the norms, the rank functions store their failure value even when a dimension is
  // refused.
  EXPECT_EQ(QenFunc207(A, 2, 0, -1.0, &rank), kSamplesNotPositive);
  EXPECT_EQ(rank, -1);
  A[0] = NAN;
  // Set back to 7 so that the -1 has to come from this call and not from the one before.
  rank = 7;
  EXPECT_EQ(QenFunc207(A, 2, 2, -1.0, &rank), kNonFiniteInput);
  EXPECT_EQ(rank, -1);
  ComplexValue Z[2] = {{INFINITY, 0}, {1, 1}};
  rank = 7;
  EXPECT_EQ(QenFunc215(Z, 2, 1, -1.0, &rank), kNonFiniteInput);
  EXPECT_EQ(rank, -1);
  rank = 7;
  // Z still holds the infinity, so this also shows that the dimensions are tested before the
  // elements.
  EXPECT_EQ(QenFunc215(Z, -2, 1, -1.0, &rank), kSamplesNotPositive);
  EXPECT_EQ(rank, -1);
  const auto R = RealMatrix("R35.A");
  // The -1 has to be stored before the singular values are computed, since running out of memory
  // there must not leave an earlier rank behind. The final, successful round writes the true rank,
  // so the callback checks the failures alone.
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc207(R.values.data(), 3, 5, -1.0, &rank); },
      [&] { EXPECT_EQ(rank, -1); });
  const auto C = ComplexMatrix("C43.A");
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc215(C.values.data(), 4, 3, -1.0, &rank); },
      [&] { EXPECT_EQ(rank, -1); });
}

}  // namespace
}  // namespace qen
