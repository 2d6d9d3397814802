// Matrix and vector products, transposes, dot, outer and Kronecker products
// and traces, through the exports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "linalg/matrix_products.h"
#include "linalg/transpose.h"
#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::LoopProduct;
using testing::MaxDifference;

// The argument is i + 1 rather than i because sin(0) is 0, which would make the first entry equal
// to the bare offset.
std::vector<double> Ramp(int count, double scale, double offset) {
  std::vector<double> v(count);
  for (int i = 0; i < count; ++i) v[i] = std::sin(scale * (i + 1)) + offset;
  return v;
}

// The two parts follow different waves, so swapping real and imaginary parts or dropping one would
// change the result. Entry 0 is sin(scale) + 1i, since cos(0) is 1.
std::vector<ComplexValue> ComplexRamp(int count, double scale) {
  std::vector<ComplexValue> v(count);
  for (int i = 0; i < count; ++i) v[i] = {std::sin(scale * (i + 1)), std::cos(0.7 * scale * i)};
  return v;
}

TEST(MatrixMultiply, MatchesLoopProductOverShapes) {
  // The triples are m, k, n: A is m x k, B is k x n and C is m x n. {2, 9, 3} has a long inner
  // size and a small result, {5, 1, 7} is a pure outer product.
  const int shapes[][3] = {{1, 1, 1}, {3, 4, 2}, {5, 1, 7}, {2, 9, 3}, {17, 13, 11}};
  for (const auto& s : shapes) {
    const int m = s[0], k = s[1], n = s[2];
    const std::vector<double> A = Ramp(m * k, 0.3, 0.1);
    const std::vector<double> B = Ramp(k * n, 0.7, -0.2);
    // Starting from NaN shows that C is overwritten: a routine that added its sums to the old
    // contents would leave NaN behind.
    std::vector<double> C(m * n, NAN);
    ASSERT_EQ(QenFunc119(A.data(), B.data(), m, k, n, C.data()), kSuccess);
    // An element of C is a sum of k products, so the allowed rounding error grows with k: 1.3e-13
    // for the 17 x 13 x 11 case.
    EXPECT_LT(MaxDifference(C, LoopProduct(A, B, m, k, n)), 1e-14 * k);

    const std::vector<ComplexValue> Az = ComplexRamp(m * k, 0.3);
    const std::vector<ComplexValue> Bz = ComplexRamp(k * n, 1.1);
    std::vector<ComplexValue> Cz(m * n, ComplexValue{NAN, NAN});
    ASSERT_EQ(QenFunc214(Az.data(), Bz.data(), m, k, n, Cz.data()), kSuccess);
    // One complex product takes four real multiplications, and the bound is four times the real
    // one.
    EXPECT_LT(MaxDifference(Cz, LoopProduct(Az, Bz, m, k, n)), 4e-14 * k);
  }
}

// The status depends on the sign of the sizes: negative is an error, zero is a success. With a
// zero size, what happens to C depends on which size it is.
TEST(MatrixMultiply, EmptyAndNegativeDimensions) {
  const double A[6] = {1, 2, 3, 4, 5, 6};
  std::vector<double> C(6, 7.0);
  // k = 0 fills all of C with NaN.
  EXPECT_EQ(QenFunc119(A, A, 2, 0, 3, C.data()), kSuccess);
  for (double c : C) EXPECT_TRUE(std::isnan(c));
  // m = 0 or n = 0 writes nothing.
  std::fill(C.begin(), C.end(), 7.0);
  // The calls from here to the loop below share one C filled with 7, so that loop checks them
  // together, successes and rejections alike.
  EXPECT_EQ(QenFunc119(A, A, 0, 2, 3, C.data()), kSuccess);
  EXPECT_EQ(QenFunc119(A, A, 2, 2, 0, C.data()), kSuccess);
  EXPECT_EQ(QenFunc119(A, A, 0, 0, 0, C.data()), kSuccess);
  EXPECT_EQ(QenFunc119(A, A, -1, 2, 3, C.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc119(A, A, 2, -1, 3, C.data()), kSamplesNotPositive);
  // m is 0 here as well, yet the call fails: a negative size is reported before the empty result
  // is accepted.
  EXPECT_EQ(QenFunc119(A, A, 0, 2, -3, C.data()), kSamplesNotPositive);
  for (double c : C) EXPECT_EQ(c, 7.0);

  std::vector<ComplexValue> Cz(4, ComplexValue{7, 7});
  const ComplexValue Az[2] = {{1, 1}, {2, 2}};
  EXPECT_EQ(QenFunc214(Az, Az, 2, 0, 2, Cz.data()), kSuccess);
  // Both parts must be NaN, so writing NaN to the real part alone would not pass.
  for (const ComplexValue& c : Cz) EXPECT_TRUE(std::isnan(c.re) && std::isnan(c.im));
  EXPECT_EQ(QenFunc214(Az, Az, 2, -1, 2, Cz.data()), kSamplesNotPositive);
}

// Zero columns differ from the matrix product with k = 0: here y keeps its old contents and is not
// filled with NaN.
TEST(MatrixVectorProduct, MatchesLoopAndSkipsEmpty) {
  const std::vector<double> A = Ramp(12, 0.4, 0.0);
  const std::vector<double> x = {1, -2, 0.5};
  std::vector<double> y(4, NAN);
  ASSERT_EQ(MatrixVectorProduct(A.data(), 4, 3, x.data(), y.data()), kSuccess);
  // Taking x as a 3 x 1 matrix makes the reference loop compute the same four sums, such as A[0] -
  // 2 A[1] + 0.5 A[2] for y[0].
  EXPECT_LT(MaxDifference(y, LoopProduct(A, x, 4, 3, 1)), 1e-15);
  std::vector<double> untouched(4, 3.0);
  EXPECT_EQ(MatrixVectorProduct(A.data(), 4, 0, x.data(), untouched.data()), kSuccess);
  EXPECT_EQ(MatrixVectorProduct(A.data(), 0, 3, x.data(), untouched.data()), kSuccess);
  EXPECT_EQ(MatrixVectorProduct(A.data(), -4, 3, x.data(), untouched.data()),
            kSamplesNotPositive);
  EXPECT_EQ(MatrixVectorProduct(A.data(), 4, -3, x.data(), untouched.data()),
            kSamplesNotPositive);
  for (double v : untouched) EXPECT_EQ(v, 3.0);
}

TEST(ComplexMatrixVectorProduct, MatchesTheMatrixProduct) {
  // y = A x against the 3 x 1 matrix product, without conjugation.
  const std::vector<ComplexValue> A = {{1, 2},  {0, -1}, {3, 0.5},
                                       {-2, 1}, {4, 4},  {0, 0}};
  const std::vector<ComplexValue> x = {{1, -1}, {0.5, 2}, {-3, 0}};
  std::vector<ComplexValue> y(2, ComplexValue{NAN, NAN}), want(2);
  ASSERT_EQ(ComplexMatrixVectorProduct(A.data(), 2, 3, x.data(), y.data()), kSuccess);
  ASSERT_EQ(ComplexMatrixMultiply(A.data(), x.data(), 2, 3, 1, want.data()), kSuccess);
  // EXPECT_DOUBLE_EQ accepts a difference of up to 4 units in the last place, so the two routines
  // need not agree bit for bit.
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(y[i].re, want[i].re);
    EXPECT_DOUBLE_EQ(y[i].im, want[i].im);
  }
  std::vector<ComplexValue> untouched(2, ComplexValue{3, 3});
  EXPECT_EQ(ComplexMatrixVectorProduct(A.data(), 0, 3, x.data(), untouched.data()), kSuccess);
  EXPECT_EQ(ComplexMatrixVectorProduct(A.data(), 2, -1, x.data(), untouched.data()),
            kSamplesNotPositive);
  for (const ComplexValue& v : untouched) EXPECT_EQ(v.re, 3.0);
}

// The matrices are stored row by row. With a null output the routine writes the result over its
// input, whose six values must then be read with the dimensions swapped.
TEST(Transpose, IntoOutputAndInPlace) {
  std::vector<double> A = {1, 2, 3, 4, 5, 6};  // 2 x 3
  std::vector<double> T(6);
  ASSERT_EQ(QenFunc177(A.data(), 2, 3, T.data()), kSuccess);
  // The element at row r, column c moves from index 3r + c to 2c + r, so the 2 goes from index 1
  // to index 2.
  EXPECT_EQ(T, (std::vector<double>{1, 4, 2, 5, 3, 6}));
  ASSERT_EQ(QenFunc177(A.data(), 2, 3, nullptr), kSuccess);
  EXPECT_EQ(A, T);
  // A zero dimension is an error here, unlike in the products above, where it counts as an empty
  // success.
  EXPECT_EQ(QenFunc177(A.data(), 0, 3, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc177(A.data(), 2, -1, T.data()), kSamplesNotPositive);
  // A was transposed by the in-place call, so it still has to equal T: the two rejected calls must
  // not have touched it.
  EXPECT_EQ(A, T);

  std::vector<ComplexValue> Z = {{1, 1}, {2, -2}, {3, 3}, {4, 0}, {5, 5}, {6, -6}};
  std::vector<ComplexValue> H(6);
  ASSERT_EQ(QenFunc217(Z.data(), 3, 2, H.data()), kSuccess);
  // Moving values and flipping signs involve no rounding, so the difference must be exactly 0.
  EXPECT_EQ(MaxDifference(H, testing::ConjugateTransposed(Z, 3, 2)), 0.0);
  ASSERT_EQ(QenFunc217(Z.data(), 3, 2, nullptr), kSuccess);
  EXPECT_EQ(MaxDifference(Z, H), 0.0);
  EXPECT_EQ(QenFunc217(Z.data(), 3, 0, nullptr), kSamplesNotPositive);

  // The plain complex transpose keeps the signs.
  std::vector<ComplexValue> P(6);
  ASSERT_EQ(ComplexTransposeMatrix(H.data(), 2, 3, P.data()), kSuccess);
  // H holds the conjugates of Z, so transposing back gives Z's layout with flipped imaginary
  // signs: Z[1] = 2 - 2i comes back as 2 + 2i, and Z[2] = 3 + 3i as 3 - 3i.
  EXPECT_EQ(P[1].re, 2.0);
  EXPECT_EQ(P[1].im, 2.0);
  EXPECT_EQ(P[2].re, 3.0);
  EXPECT_EQ(P[2].im, -3.0);
}

// The first callback runs the routine, the second checks what a failed run left behind. The
// in-place form must therefore get its scratch memory before it changes the matrix.
TEST(Transpose, InPlaceScratchFailureLeavesInput) {
  std::vector<double> A = {1, 2, 3, 4, 5, 6};
  const std::vector<double> original = A;
  testing::ExpectEveryAllocationFailureReported(
      [&] {
        // The input is restored before a run because a successful in-place call leaves it
        // transposed, which would spoil the comparison after a later one.
        A = original;
        return QenFunc177(A.data(), 3, 2, nullptr);
      },
      [&] { EXPECT_EQ(A, original); });
  // For a 1 x 2 matrix the conjugate transpose keeps the element order and flips the signs, so a
  // changed Z would show in the imaginary parts.
  std::vector<ComplexValue> Z = {{1, 1}, {2, 2}};
  const std::vector<ComplexValue> zoriginal = Z;
  testing::ExpectEveryAllocationFailureReported(
      [&] {
        Z = zoriginal;
        return QenFunc217(Z.data(), 1, 2, nullptr);
      },
      [&] { EXPECT_EQ(MaxDifference(Z, zoriginal), 0.0); });
  testing::ExpectEveryAllocationFailureReported(
      [&] {
        Z = zoriginal;
        return ComplexTransposeMatrix(Z.data(), 2, 1, nullptr);
      },
      [&] { EXPECT_EQ(MaxDifference(Z, zoriginal), 0.0); });
}

TEST(DotProducts, RealAndConjugatedComplex) {
  const double x[3] = {1, 2, 3};
  const double y[3] = {4, -5, 6};
  double dot = 99;
  ASSERT_EQ(QenFunc191(x, y, 3, &dot), kSuccess);
  // 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12, exact in doubles.
  EXPECT_EQ(dot, 12.0);
  dot = 99;
  // An empty vector is an error and not a sum of 0, and the output keeps its 99.
  EXPECT_EQ(QenFunc191(x, y, 0, &dot), kSamplesNotPositive);
  EXPECT_EQ(dot, 99.0);

  // The first vector is conjugated (x^H y, as numpy.vdot).
  const ComplexValue a[2] = {{1, 2}, {3, -1}};
  const ComplexValue b[2] = {{2, 1}, {0, 4}};
  ComplexValue z{99, 99};
  ASSERT_EQ(QenFunc221(a, b, 2, &z), kSuccess);
  // (1-2i)(2+i) + (3+i)(4i) = (4 - 3i) + (-4 + 12i) = 0 + 9i
  EXPECT_EQ(z.re, 0.0);
  EXPECT_EQ(z.im, 9.0);
  z = {99, 99};
  EXPECT_EQ(QenFunc221(a, b, -1, &z), kSamplesNotPositive);
  EXPECT_EQ(z.re, 99.0);

  double norm = 0;
  ASSERT_EQ(ComplexVectorNorm(a, 2, &norm), kSuccess);
  // The squared parts add up to 1 + 4 + 9 + 1 = 15. The square root is rounded, hence a tolerance
  // in place of equality.
  EXPECT_NEAR(norm, std::sqrt(15.0), 1e-15);
  EXPECT_EQ(ComplexVectorNorm(a, 0, &norm), kSamplesNotPositive);
}

TEST(OuterProducts, RealAndComplexWithoutConjugation) {
  const double x[2] = {1, -2};
  const double y[3] = {3, 4, 5};
  double P[6];
  ASSERT_EQ(QenFunc203(x, 2, y, 3, P), kSuccess);
  // Row i is x[i] times y, so the second row is -2 * (3, 4, 5).
  EXPECT_EQ(std::vector<double>(P, P + 6), (std::vector<double>{3, 4, 5, -6, -8, -10}));
  EXPECT_EQ(QenFunc203(x, 0, y, 3, P), kSamplesNotPositive);
  EXPECT_EQ(QenFunc203(x, 2, y, 0, P), kSamplesNotPositive);

  const ComplexValue a[1] = {{1, 2}};
  const ComplexValue b[2] = {{3, 4}, {0, -1}};
  ComplexValue Q[2];
  ASSERT_EQ(QenFunc224(a, 1, b, 2, Q), kSuccess);
  EXPECT_EQ(Q[0].re, -5.0);  // (1+2i)(3+4i) = -5 + 10i
  EXPECT_EQ(Q[0].im, 10.0);
  EXPECT_EQ(Q[1].re, 2.0);  // (1+2i)(-i) = 2 - i
  EXPECT_EQ(Q[1].im, -1.0);
  EXPECT_EQ(QenFunc224(a, 1, b, -2, Q), kSamplesNotPositive);
}

// The sizes are passed as rows and columns of the first factor, then of the second. An element of
// the first factor scales a whole copy of the second, placed at that element's block position.
TEST(KroneckerProducts, BlockLayout) {
  const double A[4] = {1, 2, 3, 4};  // 2 x 2
  const double B[3] = {1, 10, 100};  // 1 x 3
  std::vector<double> K(12);
  ASSERT_EQ(QenFunc358(A, B, 2, 2, 1, 3, K.data()), kSuccess);
  // K is 2 x 6. A's 3 at row 1, column 0 times B's 10 lands in row 1, column 1, index 1*6 + 1 = 7,
  // which holds 30.
  EXPECT_EQ(K, (std::vector<double>{1, 10, 100, 2, 20, 200, 3, 30, 300, 4, 40, 400}));
  // 2 x 1 times 2 x 2: the blocks stack.
  const double C[2] = {2, -1};
  std::vector<double> L(8);
  ASSERT_EQ(QenFunc358(C, A, 2, 1, 2, 2, L.data()), kSuccess);
  // L is 4 x 2: the rows (2, 4) and (6, 8) are 2 * A, and (-1, -2) and (-3, -4) are -1 * A.
  EXPECT_EQ(L, (std::vector<double>{2, 4, 6, 8, -1, -2, -3, -4}));
  // The four sizes are set to zero one at a time, so a missing check on a single one would show.
  for (int bad = 0; bad < 4; ++bad) {
    int d[4] = {2, 2, 1, 3};
    d[bad] = 0;
    EXPECT_EQ(QenFunc358(A, B, d[0], d[1], d[2], d[3], K.data()), kSamplesNotPositive);
  }

  const ComplexValue Az[2] = {{0, 1}, {2, 0}};  // 1 x 2
  const ComplexValue Bz[2] = {{1, 1}, {3, -1}};  // 2 x 1
  ComplexValue Kz[4];
  ASSERT_EQ(QenFunc359(Az, Bz, 1, 2, 2, 1, Kz), kSuccess);
  // Row 0: i(1+i), 2(1+i); row 1: i(3-i), 2(3-i).
  const std::vector<ComplexValue> expected = {{-1, 1}, {2, 2}, {1, 3}, {6, -2}};
  EXPECT_EQ(MaxDifference(std::vector<ComplexValue>(Kz, Kz + 4), expected), 0.0);
  EXPECT_EQ(QenFunc359(Az, Bz, 1, 2, 2, -1, Kz), kSamplesNotPositive);
}

TEST(Traces, RealAndComplex) {
  const double A[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9.5};
  double trace = 0;
  ASSERT_EQ(QenFunc175(A, 3, &trace), kSuccess);
  // The diagonal of a 3 x 3 matrix sits at indices 0, 4 and 8: 1 + 5 + 9.5 = 15.5.
  EXPECT_EQ(trace, 15.5);
  trace = -1;
  EXPECT_EQ(QenFunc175(A, 0, &trace), kSamplesNotPositive);
  EXPECT_EQ(trace, -1.0);

  const ComplexValue Z[4] = {{1, 2}, {9, 9}, {9, 9}, {-3, 0.5}};
  // The third argument does not affect the result: zero, a negative and a large value give the
  // same trace. The 9s off the diagonal would show up if a wrong element were added.
  for (int third : {0, -7, 12345}) {
    ComplexValue t{0, 0};
    ASSERT_EQ(QenFunc225(Z, 2, third, &t), kSuccess);
    EXPECT_EQ(t.re, -2.0);
    EXPECT_EQ(t.im, 2.5);
  }
  ComplexValue t{5, 5};
  EXPECT_EQ(QenFunc225(Z, -1, 0, &t), kSamplesNotPositive);
  EXPECT_EQ(t.re, 5.0);
}

}  // namespace
}  // namespace qen
