/*
 * Checks the special matrices that QenFunc208 builds from real vectors and QenFunc227 from complex
 * ones. The first argument selects the kind: 0 identity, 1 diagonal, 2 Toeplitz, 3 Vandermonde, 4
 * companion. The second is the size, used for the identity, and two vectors with their lengths
 * follow. Results are row-major and compared exactly, which works because the inputs give exactly
 * representable elements. Real outputs are mostly prefilled with a sentinel, so elements left
 * unwritten and writes by refused calls both show.
 */
#include "linalg/special_matrices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr double kSentinel = -777.0;

TEST(SpecialMatrixTest, ToeplitzTakesFirstColumnAndRowAndNeverReadsY0) {
  const double x[] = {1, 2, 3};
  const double y[] = {9, 4, 5, 6};
  std::vector<double> M(12, kSentinel);
  ASSERT_EQ(QenFunc208(2, 0, x, 3, y, 4, M.data()), 0);
  // Element (i, j) is x[i - j] on and below the diagonal and y[j - i] above it. Row 1 is thus
  // x[1], x[0], y[1], y[2] = 2, 1, 4, 5, and the 9 in y[0] appears nowhere.
  EXPECT_EQ(M, (std::vector<double>{1, 4, 5, 6, 2, 1, 4, 5, 3, 2, 1, 4}));
}

TEST(SpecialMatrixTest, VandermondeRowsAreDescendingPowers) {
  const double x[] = {2, 3};
  std::vector<double> M(4, kSentinel);
  ASSERT_EQ(QenFunc208(3, 0, x, 2, nullptr, 0, M.data()), 0);
  EXPECT_EQ(M, (std::vector<double>{2, 1, 3, 1}));
  // The last column is the zeroth power, and 0^0 has to come out as 1.
  const double zero[] = {0};
  ASSERT_EQ(QenFunc208(3, 0, zero, 1, nullptr, 0, M.data()), 0);
  EXPECT_EQ(M[0], 1.0);
  const double three[] = {-2, 0.5, 3};
  std::vector<double> V(9);
  ASSERT_EQ(QenFunc208(3, 0, three, 3, nullptr, 0, V.data()), 0);
  EXPECT_EQ(V, (std::vector<double>{4, -2, 1, 0.25, 0.5, 1, 9, 3, 1}));
}

TEST(SpecialMatrixTest, CompanionOfQuadraticAndLinear) {
  const double c[] = {2, -6, 4};  // 2 (x - 1)(x - 2)
  std::vector<double> M(4, kSentinel);
  ASSERT_EQ(QenFunc208(4, 0, c, 3, nullptr, 0, M.data()), 0);
  // The first row is -c[k] / c[0]: 6 / 2 = 3 and -4 / 2 = -2. With the 1 below, the trace is 3 and
  // the determinant 2, matching the roots 1 and 2.
  EXPECT_EQ(M, (std::vector<double>{3, -2, 1, 0}));
  const double linear[] = {4, 3};
  M.assign(4, kSentinel);
  ASSERT_EQ(QenFunc208(4, 0, linear, 2, nullptr, 0, M.data()), 0);
  EXPECT_EQ(M[0], -0.75);
  EXPECT_EQ(M[1], kSentinel);  // only one element written
  // A constant has no companion matrix, so length 1 is refused and the buffer stays as it was.
  M.assign(4, kSentinel);
  EXPECT_EQ(QenFunc208(4, 0, linear, 1, nullptr, 0, M.data()), kSamplesBelowTwo);
  EXPECT_EQ(M, std::vector<double>(4, kSentinel));
}

TEST(SpecialMatrixTest, CompanionWithZeroLeadingCoefficientIsNonFinite) {
  const double c[] = {0, 1, 0, 2};
  std::vector<double> M(9, kSentinel);
  // A zero leading coefficient is not an error: the status is 0, and the division by zero shows in
  // the first row only. M[3] and M[7] are the ones below the diagonal.
  ASSERT_EQ(QenFunc208(4, 0, c, 4, nullptr, 0, M.data()), 0);
  EXPECT_TRUE(std::isinf(M[0]));
  EXPECT_TRUE(std::isnan(M[1]));  // 0 * -Inf
  EXPECT_TRUE(std::isinf(M[2]));
  EXPECT_EQ(M[3], 1.0);
  EXPECT_EQ(M[7], 1.0);
}

TEST(SpecialMatrixTest, IdentityIgnoresVectorsAndDiagonalClears) {
  std::vector<double> M(9, kSentinel);
  // The identity takes its size from the second argument and ignores the null vectors and their
  // negative lengths. The diagonal below does the reverse: it ignores -9 and uses the vector's
  // length.
  ASSERT_EQ(QenFunc208(0, 3, nullptr, -5, nullptr, -5, M.data()), 0);
  EXPECT_EQ(M, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  const double d[] = {5, -1, 0.5};
  M.assign(9, kSentinel);
  ASSERT_EQ(QenFunc208(1, -9, d, 3, nullptr, 0, M.data()), 0);
  EXPECT_EQ(M, (std::vector<double>{5, 0, 0, 0, -1, 0, 0, 0, 0.5}));
}

TEST(SpecialMatrixTest, SelectorBeforeSizesAndNothingWrittenOnErrors) {
  const double x[] = {1, 2};
  double M[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
  struct Case {
    std::int32_t type, n, xLen, yLen;
    StatusCode expected;
  };
  // The first row breaks the sizes as well as the selector, and the selector is what gets
  // reported. An empty vector has its own code for the companion, which needs two coefficients.
  const Case cases[] = {
      {5, 0, 0, 0, kInvalidSelection}, {-1, 2, 2, 2, kInvalidSelection},
      {0, 0, 2, 2, kSamplesNotPositive}, {1, 2, 0, 2, kSamplesNotPositive},
      {2, 2, 2, 0, kSamplesNotPositive}, {2, 2, 0, 2, kSamplesNotPositive},
      {3, 2, -1, 2, kSamplesNotPositive}, {4, 2, 0, 2, kSamplesBelowTwo},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QenFunc208(c.type, c.n, x, c.xLen, x, c.yLen, M), c.expected) << c.type;
    ComplexValue z[2] = {{1, 0}, {2, 0}};
    ComplexValue Z[4] = {};
    EXPECT_EQ(QenFunc227(c.type, c.n, z, c.xLen, z, c.yLen, Z), c.expected) << c.type;
    for (double v : M) EXPECT_EQ(v, kSentinel);
  }
}

// Exact comparison of both parts. 0 and -0 count as equal, so the sign of a zero left by a complex
// product does not matter.
bool Same(const ComplexValue& a, const ComplexValue& b) {
  return a.re == b.re && a.im == b.im;
}

TEST(ComplexSpecialMatrixTest, CompanionUsesConjugateOverSquaredMagnitude) {
  // -1 / (2i) = i/2; 4 * i/2 = 2i; (2 + 2i) * i/2 = -1 + i.
  const ComplexValue c[] = {{0, 2}, {4, 0}, {2, 2}};
  ComplexValue M[4];
  ASSERT_EQ(QenFunc227(4, 0, c, 3, nullptr, 0, M), 0);
  EXPECT_TRUE(Same(M[0], {0, 2}));
  EXPECT_TRUE(Same(M[1], {-1, 1}));
  EXPECT_TRUE(Same(M[2], {1, 0}));
  EXPECT_TRUE(Same(M[3], {0, 0}));
}

TEST(ComplexSpecialMatrixTest, VandermondeToeplitzDiagonalIdentity) {
  const ComplexValue x[] = {{0, 1}, {1, 1}, {-2, 0}};
  ComplexValue V[9];
  ASSERT_EQ(QenFunc227(3, 0, x, 3, nullptr, 0, V), 0);
  // Row i holds x[i]^2, x[i] and 1. For 1 + i the square is 1 + 2i - 1 = 2i.
  const ComplexValue expected[] = {{-1, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1},
                                   {1, 0},  {4, 0}, {-2, 0}, {1, 0}};
  for (int k = 0; k < 9; ++k) EXPECT_TRUE(Same(V[k], expected[k])) << k;

  // The 99s would show up in the result if y[0] were read; the corner comes from x[0].
  const ComplexValue y[] = {{99, 99}, {7, -7}};
  ComplexValue T[6];
  ASSERT_EQ(QenFunc227(2, 0, x, 3, y, 2, T), 0);
  const ComplexValue toeplitz[] = {x[0], y[1], x[1], x[0], x[2], x[1]};
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Same(T[k], toeplitz[k])) << k;

  ComplexValue D[9];
  ASSERT_EQ(QenFunc227(1, 0, x, 3, nullptr, 0, D), 0);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(Same(D[i * 3 + j], i == j ? x[i] : ComplexValue{0, 0}));
    }
  }
  ComplexValue I[4];
  ASSERT_EQ(QenFunc227(0, 2, nullptr, 0, nullptr, 0, I), 0);
  EXPECT_TRUE(Same(I[0], {1, 0}) && Same(I[1], {0, 0}) && Same(I[2], {0, 0}) &&
              Same(I[3], {1, 0}));
}

}  // namespace
}  // namespace qen
