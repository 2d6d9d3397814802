// Inverses, determinants, LU and Cholesky factors, definiteness and
// condition numbers against numpy/SciPy fixtures and the identities
// A inv(A) = I, R^T R = A, P L U = A, with the exact cases and the checks in
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "linalg/factorizations.h"
#include "linalg/inverse_determinant.h"
#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::Complex;
using testing::ComplexMatrix;
using testing::ExpectEveryAllocationFailureReported;
using testing::LoopProduct;
using testing::Matrix;
using testing::MaxDifference;
using testing::Pairs;
using testing::RealMatrix;
using testing::ReferenceValues;

// Drives the real and complex dense-matrix routines with small row-major matrices, in parallel
// pairs of calls. Larger inputs and their expected results come by key from one fixture file,
// while 2 x 2 and 3 x 3 cases with results known by hand are written inline. Outputs are often
// filled with a sentinel or an impossible flag value first, so that a check can tell a result that
// was written from one left alone. Much of the checking is about failures: which status wins when
// several arguments are bad, and whether the output then holds NaN, zero or its old value. The
// last test calls the internal routines directly and makes their scratch allocations fail.
constexpr char kFile[] = "linalg/data/decomposition_reference.txt";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The sentinels are finite because Untouched compares with !=, and a NaN would differ even from
// itself. The two parts of the complex one differ, so swapped parts would show.
constexpr double kSentinel = -999.0;
constexpr ComplexValue kComplexSentinel{-999.0, 999.0};

std::vector<double> Reference(const std::string& key) { return ReferenceValues(key, kFile); }

// Row-major n x n identity; for n = 3 the ones land at indices 0, 4 and 8. The size is widened
// before the multiplication.
template <typename T>
std::vector<T> Identity(int n) {
  std::vector<T> I(static_cast<std::size_t>(n) * n, T{});
  for (int i = 0; i < n; ++i) {
    // The branch must be chosen at compile time: a double cannot be assigned from the pair {1.0,
    // 0.0}, so an ordinary if would not compile for T = double.
    if constexpr (std::is_same_v<T, double>) {
      I[i * n + i] = 1.0;
    } else {
      I[i * n + i] = {1.0, 0.0};
    }
  }
  return I;
}

// Exact comparison: a NaN written by a routine counts as a change, and an empty vector counts as
// untouched.
bool Untouched(const std::vector<double>& v) {
  for (double x : v)
    if (x != kSentinel) return false;
  return true;
}
// A change in either part is enough to fail.
bool Untouched(const std::vector<ComplexValue>& v) {
  for (const ComplexValue& z : v)
    if (z.re != kComplexSentinel.re || z.im != kComplexSentinel.im) return false;
  return true;
}

// ---- Inverses -----------------------------------------------------------------

TEST(InverseTest, GeneralMatchesNumpyAndOverwritesAWhenNull) {
  Matrix<double> A = RealMatrix("L55.A", kFile);
  std::vector<double> inv(25);
  ASSERT_EQ(QenFunc105(A.values.data(), 5, inv.data()), 0);
  EXPECT_LT(MaxDifference(inv, Reference("L55.inv")), 1e-13);
  // A.values is read again after the call, so this product also depends on the inversion leaving
  // its input alone when a separate output is given.
  EXPECT_LT(MaxDifference(LoopProduct(A.values, inv, 5, 5, 5), Identity<double>(5)), 1e-14);
  std::vector<double> B = A.values, inv2(25);
  // Type 0 is the general inverse. It must agree with QenFunc105 to the last digit, hence the
  // comparison without a tolerance.
  ASSERT_EQ(QenFunc198(B.data(), 5, 0, inv2.data()), 0);
  EXPECT_EQ(inv2, inv);
  // With a null output the inverse replaces B. The exact match with inv also needs B to have come
  // through the previous call unchanged.
  ASSERT_EQ(QenFunc105(B.data(), 5, nullptr), 0);
  EXPECT_EQ(B, inv);

  Matrix<ComplexValue> C = ComplexMatrix("LC44.A", kFile);
  std::vector<ComplexValue> cinv(16);
  ASSERT_EQ(QenFunc212(C.values.data(), 4, 0, cinv.data()), 0);
  EXPECT_LT(MaxDifference(cinv, Pairs(Reference("LC44.inv"))), 1e-13);
}

TEST(InverseTest, SingularMatricesLeaveTheOutputUntouched) {
  // The second row is twice the first. With 2 as pivot, elimination leaves 2 - 0.5 * 4 = 0
  // exactly, so rounding cannot hide the singularity.
  std::vector<double> S = {1, 2, 2, 4}, inv(4, kSentinel);
  EXPECT_EQ(QenFunc105(S.data(), 2, inv.data()), kMatrixSingular);
  // S is both input and destination here, so a failed inversion must not leave half-finished
  // factors in it.
  EXPECT_EQ(QenFunc105(S.data(), 2, nullptr), kMatrixSingular);
  EXPECT_EQ(S, (std::vector<double>{1, 2, 2, 4}));
  const std::vector<double> T = {1, 0, 5, 0};  // lower triangular, zero diagonal
  // Type 2 takes the lower triangle: the diagonal is 1 and 0, and the zero alone makes it singular
  // whatever the 5 is.
  EXPECT_EQ(QenFunc198(const_cast<double*>(T.data()), 2, 2, inv.data()), kMatrixSingular);
  // The Cholesky steps give r00 = 1, r01 = 1 and then 1 - 1 * 1 = 0 under the second root. Type 1
  // reports this as not positive definite, not as singular.
  const std::vector<double> semi = {1, 1, 1, 1};  // positive semidefinite
  EXPECT_EQ(QenFunc198(const_cast<double*>(semi.data()), 2, 1, inv.data()), kNotPositiveDefinite);
  EXPECT_TRUE(Untouched(inv));
  // The second column is twice the first: (1 + i) * 2 - (2 + 2i) * 1 = 0.
  std::vector<ComplexValue> Z = {{1, 1}, {2, 2}, {1, 0}, {2, 0}}, zinv(4, kComplexSentinel);
  EXPECT_EQ(QenFunc212(Z.data(), 2, 0, zinv.data()), kMatrixSingular);
  EXPECT_TRUE(Untouched(zinv));
}

// The positive-definite inverse reads only the upper triangle and gives the
// full symmetric (Hermitian) inverse.
TEST(InverseTest, PositiveDefiniteReadsTheUpperTriangle) {
  Matrix<double> A = RealMatrix("SPD44.A", kFile);
  std::vector<double> B = A.values;
  // NaN below the diagonal acts as a tripwire: arithmetic on one of these elements would carry NaN
  // into the inverse, and the equality loop further down fails on NaN.
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < i; ++j) B[i * 4 + j] = kNaN;
  std::vector<double> inv(16);
  ASSERT_EQ(QenFunc198(B.data(), 4, 1, inv.data()), 0);
  EXPECT_LT(MaxDifference(inv, Reference("SPD44.inv")), 1e-14);
  // No tolerance: the two halves must hold equal values, not merely close ones. At i == j the
  // check still rejects NaN.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(inv[i * 4 + j], inv[j * 4 + i]);

  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  const std::vector<ComplexValue> original = H.values;
  std::vector<ComplexValue> hinv(9);
  ASSERT_EQ(QenFunc212(H.values.data(), 3, 1, hinv.data()), 0);
  // The input must survive when the inverse goes to a separate output.
  EXPECT_EQ(MaxDifference(H.values, original), 0.0);
  EXPECT_LT(MaxDifference(hinv, Pairs(Reference("HPD33.inv"))), 1e-14);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(hinv[i * 3 + j].re, hinv[j * 3 + i].re);
      // For i == j this asks for im == -im, so the diagonal of the inverse must be exactly real.
      EXPECT_EQ(hinv[i * 3 + j].im, -hinv[j * 3 + i].im);
    }
}

// The triangle holds the inverse; the elements outside it are A's.
TEST(InverseTest, TriangularInvertsItsTriangleAndCopiesTheRest) {
  // A full matrix with a nonzero diagonal, so the same nine numbers serve as a lower and as an
  // upper triangular input.
  const std::vector<double> A = {2, 7, 8, 1, 4, 9, 3, -1, 0.5};
  std::vector<double> lower(9), upper(9);
  ASSERT_EQ(QenFunc198(const_cast<double*>(A.data()), 3, 2, lower.data()), 0);
  // The selector differs from that of QenFunc198: here 1 means the upper triangle, while type 2
  // above means the lower one.
  ASSERT_EQ(InvertTriangular(A.data(), 3, 1, upper.data()), 0);
  // A with the ignored triangle set to zero, which is the matrix that was really inverted.
  std::vector<double> L = {2, 0, 0, 1, 4, 0, 3, -1, 0.5}, U = {2, 7, 8, 0, 4, 9, 0, 0, 0.5};
  std::vector<double> Li = lower, Ui = upper;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (j > i) {
        EXPECT_EQ(lower[i * 3 + j], A[i * 3 + j]);
        Li[i * 3 + j] = 0;
      }
      if (j < i) {
        EXPECT_EQ(upper[i * 3 + j], A[i * 3 + j]);
        Ui[i * 3 + j] = 0;
      }
    }
  EXPECT_LT(MaxDifference(LoopProduct(L, Li, 3, 3, 3), Identity<double>(3)), 1e-15);
  EXPECT_LT(MaxDifference(LoopProduct(U, Ui, 3, 3, 3), Identity<double>(3)), 1e-15);
  // The reciprocals of 2 and 0.5 are exact in binary, so the corner elements need no tolerance.
  EXPECT_EQ(Li[0], 0.5);
  EXPECT_EQ(Li[8], 2.0);

  // Lower triangular with 2i and 4 on the diagonal; 9 + 9i lies outside. The diagonal inverts to 1
  // / (2i) = -0.5i and 1 / 4 = 0.25.
  const std::vector<ComplexValue> C = {{0, 2}, {9, 9}, {1, 1}, {4, 0}};
  std::vector<ComplexValue> Ci(4);
  ASSERT_EQ(QenFunc212(const_cast<ComplexValue*>(C.data()), 2, 2, Ci.data()), 0);
  EXPECT_EQ(Ci[1].re, 9.0);  // outside the triangle: copied
  EXPECT_EQ(Ci[0].re, 0.0);
  EXPECT_EQ(Ci[0].im, -0.5);
  EXPECT_EQ(Ci[3].re, 0.25);
  // -(1 + i) / (2i * 4) = (-1 + i) / 8
  EXPECT_NEAR(Ci[2].re, -0.125, 1e-16);
  EXPECT_NEAR(Ci[2].im, 0.125, 1e-16);
}

TEST(InverseTest, ChecksInOrder) {
  std::vector<double> A = {1, 2, 3, 4}, out(4, kSentinel);
  EXPECT_EQ(QenFunc105(A.data(), 0, out.data()), kSamplesNotPositive);
  // Size and type are both bad; the size error wins.
  EXPECT_EQ(QenFunc198(A.data(), 0, 9, out.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc198(A.data(), 2, 4, out.data()), kInvalidSelection);
  EXPECT_EQ(QenFunc198(A.data(), 2, -1, out.data()), kInvalidSelection);
  // The internal routine checks in the opposite order: with size 0 and selector 2 both bad, the
  // selector error wins. The next call has a good selector, so its negative size is reported.
  EXPECT_EQ(InvertTriangular(A.data(), 0, 2, out.data()), kInvalidSelection);
  EXPECT_EQ(InvertTriangular(A.data(), -1, 1, out.data()), kSamplesNotPositive);
  ComplexValue Z[4] = {};
  EXPECT_EQ(QenFunc212(Z, -2, 0, Z), kSamplesNotPositive);
  EXPECT_EQ(QenFunc212(Z, 2, 5, Z), kInvalidSelection);
  EXPECT_EQ(ComplexInvertTriangular(Z, 2, -1, Z), kInvalidSelection);
  // One check covers the real calls above: none of the rejected ones may have written to out.
  EXPECT_TRUE(Untouched(out));
}

// ---- Determinants ----------------------------------------------------------------

TEST(DeterminantTest, ExactCasesAndPresets) {
  double det = 0;
  const double singular[] = {1, 2, 2, 4};
  // A singular matrix is no error for a general determinant: the status is success and the value
  // exactly 0.
  EXPECT_EQ(QenFunc55(singular, 2, &det), 0);
  EXPECT_EQ(det, 0.0);
  // Elimination needs one row exchange and leaves a unit diagonal, so the result is the sign of
  // that exchange, -1.
  const double swap[] = {0, 1, 1, 0};
  EXPECT_EQ(QenFunc55(swap, 2, &det), 0);
  EXPECT_EQ(det, -1.0);
  const double indefinite[] = {1, 2, 2, 1};
  // Cholesky meets 1 - 2 * 2 = -3 at the second step. det held -1 from the call before, so the 0
  // checked next was written by this failing call.
  EXPECT_EQ(QenFunc204(indefinite, 2, 1, &det), kNotPositiveDefinite);
  EXPECT_EQ(det, 0.0);
  // The factor is r00 = 2, r01 = 1, r11 = sqrt(3 - 1), and the determinant is the squared product
  // of its diagonal.
  const double spd[] = {4, 2, 2, 3};
  EXPECT_EQ(QenFunc204(spd, 2, 1, &det), 0);
  EXPECT_NEAR(det, 8.0, 4e-15);  // (2 sqrt(2))^2, rounded
  // Types 2 and 3 multiply the diagonal only, 2 * 3 = 6. The full matrix would give 6 - 35 = -29,
  // so reading the 5 and the 7 would be noticed.
  const double full[] = {2, 5, 7, 3};
  EXPECT_EQ(QenFunc204(full, 2, 2, &det), 0);
  EXPECT_EQ(det, 6.0);
  EXPECT_EQ(QenFunc204(full, 2, 3, &det), 0);
  EXPECT_EQ(det, 6.0);

  // Rejected arguments must yield NaN. det is set back to 1 before each of these calls, as a NaN
  // left by the previous one would satisfy the check.
  det = 1;
  EXPECT_EQ(QenFunc204(full, 0, 1, &det), kSamplesNotPositive);
  EXPECT_TRUE(std::isnan(det));
  det = 1;
  EXPECT_EQ(QenFunc204(full, 2, 7, &det), kInvalidSelection);
  EXPECT_TRUE(std::isnan(det));
  det = 1;
  EXPECT_EQ(QenFunc55(full, -1, &det), kSamplesNotPositive);
  EXPECT_TRUE(std::isnan(det));
  ComplexValue cdet{1, 1};
  ComplexValue Z[4] = {{1, 0}, {0, 0}, {0, 0}, {1, 0}};
  EXPECT_EQ(QenFunc220(Z, 2, 4, &cdet), kInvalidSelection);
  EXPECT_TRUE(std::isnan(cdet.re) && std::isnan(cdet.im));
  EXPECT_EQ(QenFunc220(Z, 0, 0, &cdet), kSamplesNotPositive);
  EXPECT_TRUE(std::isnan(cdet.re) && std::isnan(cdet.im));
}

TEST(DeterminantTest, MatchesNumpyForEveryType) {
  Matrix<double> L = RealMatrix("L55.A", kFile);
  double det = 0;
  ASSERT_EQ(QenFunc55(L.values.data(), 5, &det), 0);
  const double expected = Reference("L55.det")[0];
  // The tolerance is relative, since a determinant's rounding error grows with its size.
  EXPECT_NEAR(det, expected, 1e-13 * std::fabs(expected));
  Matrix<double> S = RealMatrix("SPD44.A", kFile);
  ASSERT_EQ(QenFunc204(S.values.data(), 4, 1, &det), 0);
  EXPECT_NEAR(det, Reference("SPD44.det")[0], 1e-12 * Reference("SPD44.det")[0]);

  Matrix<ComplexValue> C = ComplexMatrix("LC44.A", kFile);
  ComplexValue cdet{};
  ASSERT_EQ(QenFunc220(C.values.data(), 4, 0, &cdet), 0);
  // Reference returns by value; binding the result to a const reference keeps the temporary alive
  // until the test ends.
  const std::vector<double>& cref = Reference("LC44.det");
  // The error is measured as a modulus against the modulus of the expected value, so a small real
  // or imaginary part is not held to its own relative accuracy.
  EXPECT_LT(std::abs(Complex(cdet.re, cdet.im) - Complex(cref[0], cref[1])),
            1e-13 * std::abs(Complex(cref[0], cref[1])));
  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  ASSERT_EQ(QenFunc220(H.values.data(), 3, 1, &cdet), 0);
  EXPECT_NEAR(cdet.re, Reference("HPD33.det")[0], 1e-12 * Reference("HPD33.det")[0]);
  // The determinant of a Hermitian matrix is real, and type 1 must return an imaginary part of
  // exactly zero, not a rounding remnant.
  EXPECT_EQ(cdet.im, 0.0);
  const ComplexValue tri[] = {{0, 2}, {5, 5}, {7, 7}, {1, 1}};
  ASSERT_EQ(QenFunc220(tri, 2, 2, &cdet), 0);
  EXPECT_EQ(cdet.re, -2.0);  // 2i (1 + i)
  EXPECT_EQ(cdet.im, 2.0);
  const ComplexValue swap[] = {{0, 0}, {0, 1}, {1, 0}, {0, 0}};
  ASSERT_EQ(QenFunc220(swap, 2, 0, &cdet), 0);
  EXPECT_EQ(cdet.re, 0.0);
  EXPECT_EQ(cdet.im, -1.0);  // 0 * 0 - i * 1
}

// ---- LU ------------------------------------------------------------------------------

TEST(LuTest, MatchesScipyAndReproducesA) {
  Matrix<double> A = RealMatrix("L55.A", kFile);
  // The fixture stores the five pivots first and the 25 elements of the packed factors after them.
  const std::vector<double> ref = Reference("L55.lu");
  std::vector<double> LU = A.values;
  std::vector<std::int32_t> p(5, -9);
  // 7 is neither of the two parities, so a flag that is never written fails the comparison.
  std::uint32_t sign = 7;
  ASSERT_EQ(QenFunc118(LU.data(), 5, p.data(), &sign), 0);
  std::uint32_t parity = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(p[i], static_cast<std::int32_t>(ref[i]));
    // p[i] is the row exchanged with row i at step i, counted from 0, and not a finished
    // permutation. An entry that differs from its index is therefore one exchange, and sign is 1
    // when their number is odd.
    if (p[i] != i) parity ^= 1u;
  }
  EXPECT_EQ(sign, parity);
  EXPECT_LT(MaxDifference(LU, std::vector<double>(ref.begin() + 5, ref.end())), 1e-14);

  Matrix<ComplexValue> C = ComplexMatrix("LC44.A", kFile);
  const std::vector<double> cref = Reference("LC44.lu");
  std::vector<ComplexValue> CLU = C.values;
  // p still has five entries from the real case; only the first four belong to this factorization.
  ASSERT_EQ(QenFunc213(CLU.data(), 4, p.data(), &sign), 0);
  parity = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i], static_cast<std::int32_t>(cref[i]));
    if (p[i] != i) parity ^= 1u;
  }
  EXPECT_EQ(sign, parity);
  EXPECT_LT(MaxDifference(CLU, Pairs(cref, 4)), 1e-14);
}

TEST(LuTest, ExactCases) {
  std::vector<double> A = {0, 1, 1, 0};
  std::int32_t p[2] = {-9, -9};
  std::uint32_t sign = 7;
  ASSERT_EQ(QenFunc118(A.data(), 2, p, &sign), 0);
  // Step 0 exchanges rows 0 and 1, so p[0] = 1; step 1 keeps its row, so p[1] = 1 as well. As a
  // permutation {1, 1} would make no sense, but as a list of exchanges it does.
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(sign, 1u);
  EXPECT_EQ(A, (std::vector<double>{1, 0, 0, 1}));
  // With nothing but zeros no row is exchanged, so the parity is 0 and the first pivot is row 0.
  // LU returns the warning code here, whereas the inverse routines return the error
  // kMatrixSingular.
  std::vector<double> Z(9, 0.0);
  std::int32_t pz[3];
  EXPECT_EQ(QenFunc118(Z.data(), 3, pz, &sign), kWarnMatrixSingular);
  EXPECT_EQ(sign, 0u);
  EXPECT_EQ(pz[0], 0);
  EXPECT_EQ(QenFunc118(Z.data(), 0, pz, &sign), kSamplesNotPositive);
  sign = 7;
  ComplexValue W[4] = {};
  EXPECT_EQ(QenFunc213(W, -1, pz, &sign), kSamplesNotPositive);
  EXPECT_EQ(sign, 7u);  // the size check comes before the flag is cleared
  EXPECT_EQ(QenFunc213(W, 2, pz, &sign), kWarnMatrixSingular);
  EXPECT_EQ(sign, 0u);
}

// ---- Cholesky ---------------------------------------------------------------------

TEST(CholeskyTest, UpperFactorMatchesScipyInEveryOutputForm) {
  Matrix<double> A = RealMatrix("SPD44.A", kFile);
  const std::vector<double> expected = Reference("SPD44.chol");
  // A sentinel left in the lower triangle would spoil the comparisons, so the routine has to write
  // the zeros itself.
  std::vector<double> R(16, kSentinel);
  ASSERT_EQ(QenFunc196(A.values.data(), 4, R.data()), 0);
  EXPECT_LT(MaxDifference(R, expected), 1e-14);
  EXPECT_LT(MaxDifference(LoopProduct(testing::Transposed(R, 4, 4), R, 4, 4, 4), A.values), 1e-13);
  std::vector<double> B = A.values;
  // A null output factors in place, and so does passing the input as the output further down. Both
  // must equal the separate-output result exactly; B is reloaded in between because it gets
  // overwritten.
  ASSERT_EQ(QenFunc196(B.data(), 4, nullptr), 0);
  EXPECT_EQ(B, R);
  B = A.values;
  ASSERT_EQ(QenFunc196(B.data(), 4, B.data()), 0);
  EXPECT_EQ(B, R);

  // The lower factor of the internal routine: L L^T = A, zeros above.
  B = A.values;
  // Selector 0 asks for the lower factor. B starts as the full symmetric matrix, so zeros above
  // the diagonal appear only if the routine clears them.
  ASSERT_EQ(CholeskyFactor(B.data(), 4, 0), 0);
  EXPECT_LT(MaxDifference(B, testing::Transposed(R, 4, 4)), 1e-14);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_EQ(B[i * 4 + j], 0.0);

  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  std::vector<ComplexValue> Rc(9);
  ASSERT_EQ(QenFunc210(H.values.data(), 3, Rc.data()), 0);
  EXPECT_LT(MaxDifference(Rc, Pairs(Reference("HPD33.chol"))), 1e-14);
  for (int i = 0; i < 3; ++i) {
    // A real, positive diagonal is what makes the complex Cholesky factor unique, and so
    // comparable with the fixture.
    EXPECT_EQ(Rc[i * 3 + i].im, 0.0);
    EXPECT_GT(Rc[i * 3 + i].re, 0.0);
  }
  EXPECT_LT(MaxDifference(LoopProduct(testing::ConjugateTransposed(Rc, 3, 3), Rc, 3, 3, 3), H.values),
            1e-13);
}

TEST(CholeskyTest, NotPositiveDefiniteStillZeroesTheLowerPart) {
  // The second step fails with 1 - 2 * 2 = -3. Indices 3, 6 and 7 are the elements below the
  // diagonal, which must be zero in spite of the error.
  const std::vector<double> A = {1, 2, 3, 2, 1, 4, 3, 4, 1};
  std::vector<double> R(9, kSentinel);
  EXPECT_EQ(QenFunc196(const_cast<double*>(A.data()), 3, R.data()), kNotPositiveDefinite);
  EXPECT_EQ(R[3], 0.0);
  EXPECT_EQ(R[6], 0.0);
  EXPECT_EQ(R[7], 0.0);
  // The failed call above wrote to R, so the sentinels are restored before checking that a bad
  // size writes nothing.
  R.assign(9, kSentinel);
  EXPECT_EQ(QenFunc196(const_cast<double*>(A.data()), 0, R.data()), kSamplesNotPositive);
  EXPECT_TRUE(Untouched(R));
  // The same failure in place: Z[2] is the element below the diagonal and has to change from 2 to
  // 0.
  std::vector<ComplexValue> Z = {{1, 0}, {2, 0}, {2, 0}, {1, 0}};
  EXPECT_EQ(QenFunc210(Z.data(), 2, nullptr), kNotPositiveDefinite);
  EXPECT_EQ(Z[2].re, 0.0);
  EXPECT_EQ(Z[2].im, 0.0);
}

// ---- Definiteness ------------------------------------------------------------------

TEST(PositiveDefiniteTest, SymmetryThresholdAndEigenvalues) {
  std::uint32_t result = 7;
  const double I[] = {1, 0, 0, 1};
  EXPECT_EQ(QenFunc209(I, 2, &result), 0);
  EXPECT_EQ(result, 1u);
  // For a diagonal matrix the eigenvalues are the diagonal. 1e-17 is positive but counts as zero
  // beside 1, while 1e-15 below is accepted, so the cutoff lies between the two.
  const double tiny[] = {1, 0, 0, 1e-17};
  EXPECT_EQ(QenFunc209(tiny, 2, &result), 0);
  EXPECT_EQ(result, 0u);
  const double small[] = {1, 0, 0, 1e-15};
  EXPECT_EQ(QenFunc209(small, 2, &result), 0);
  EXPECT_EQ(result, 1u);
  Matrix<double> S = RealMatrix("SPD44.A", kFile);
  EXPECT_EQ(QenFunc209(S.values.data(), 4, &result), 0);
  EXPECT_EQ(result, 1u);
  // Symmetric with eigenvalues 1 + 2 = 3 and 1 - 2 = -1, so only the eigenvalue step can reject
  // it.
  const double indefinite[] = {1, 2, 2, 1};
  EXPECT_EQ(QenFunc209(indefinite, 2, &result), 0);
  EXPECT_EQ(result, 0u);

  // One element off by its last bit: status 0 and result 0 before any
  // eigenvalue is computed (no allocation is made).
  std::vector<double> off = S.values;
  // Index 7 is row 1, column 3; its mirror at index 13 keeps the old value. Symmetry is thus
  // tested without a tolerance.
  off[7] = std::nextafter(off[7], 10.0);
  result = 7;
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc209(off.data(), 4, &result), 0);
  testing::FailAllocation(0);
  EXPECT_EQ(result, 0u);
  off = S.values;
  // Both mirrored elements are NaN, yet NaN is unequal to itself, so the matrix counts as
  // unsymmetric: status 0 with result 0, not the non-finite error.
  off[1] = off[4] = kNaN;
  EXPECT_EQ(QenFunc209(off.data(), 4, &result), 0);
  EXPECT_EQ(result, 0u);
  off = S.values;
  off[0] = kNaN;  // symmetric, but not finite
  result = 7;
  // A NaN on the diagonal gets past the symmetry test and is caught as non-finite input. The
  // result is cleared to 0 as well, whereas a bad size below leaves the 7 in place.
  EXPECT_EQ(QenFunc209(off.data(), 4, &result), kNonFiniteInput);
  EXPECT_EQ(result, 0u);
  result = 7;
  EXPECT_EQ(QenFunc209(I, 0, &result), kSamplesNotPositive);
  EXPECT_EQ(result, 7u);
}

TEST(PositiveDefiniteTest, HermitianNeedsExactConjugatesAndARealDiagonal) {
  std::uint32_t result = 7;
  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  EXPECT_EQ(QenFunc226(H.values.data(), 3, &result), 0);
  EXPECT_EQ(result, 1u);
  std::vector<ComplexValue> B = H.values;
  // Index 4 is the middle diagonal element. Even 1e-300 disqualifies it, so no tolerance applies
  // to the diagonal either.
  B[4].im = 1e-300;
  EXPECT_EQ(QenFunc226(B.data(), 3, &result), 0);
  EXPECT_EQ(result, 0u);
  B = H.values;
  B[3].im = -B[3].im;  // the transpose, not the conjugate
  EXPECT_EQ(QenFunc226(B.data(), 3, &result), 0);
  EXPECT_EQ(result, 0u);
  // Properly Hermitian, since -2i is the conjugate of 2i, but its eigenvalues are 1 + 2 = 3 and 1
  // - 2 = -1.
  const ComplexValue indefinite[] = {{1, 0}, {0, 2}, {0, -2}, {1, 0}};
  EXPECT_EQ(QenFunc226(indefinite, 2, &result), 0);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(QenFunc226(indefinite, -3, &result), kSamplesNotPositive);
}

// ---- Condition numbers -------------------------------------------------------------

TEST(ConditionTest, MatchesNumpyInEveryNorm) {
  Matrix<double> A = RealMatrix("L55.A", kFile);
  // The fixture holds one condition number per norm type, in the order of the types 0 to 3.
  const std::vector<double> expected = Reference("L55.cond");
  Matrix<ComplexValue> C = ComplexMatrix("LC44.A", kFile);
  const std::vector<double> cexpected = Reference("LC44.cond");
  for (int type = 0; type < 4; ++type) {
    double cond = 0;
    ASSERT_EQ(QenFunc205(A.values.data(), 5, 5, type, &cond), 0);
    EXPECT_NEAR(cond, expected[type], 1e-12 * expected[type]) << type;
    ASSERT_EQ(QenFunc222(C.values.data(), 4, 4, type, &cond), 0);
    EXPECT_NEAR(cond, cexpected[type], 1e-12 * cexpected[type]) << type;
  }
  // Type 0 is the 2-norm, a ratio of singular values, so it is also defined for this 3 x 5 matrix.
  Matrix<double> W = RealMatrix("W35.A", kFile);
  double cond = 0;
  ASSERT_EQ(QenFunc205(W.values.data(), 3, 5, 0, &cond), 0);
  EXPECT_NEAR(cond, Reference("W35.cond2")[0], 1e-12 * cond);
}

TEST(ConditionTest, SingularIsInfinityAndChecksInOrder) {
  const double S[] = {1, 2, 2, 4};
  const ComplexValue Z[] = {{1, 1}, {2, 2}, {1, 0}, {2, 0}};
  // Singularity is a result here, not an error: status 0 and infinity. That includes type 0, where
  // a smallest singular value computed as tiny instead of zero must not produce a merely huge
  // number.
  for (int type = 0; type < 4; ++type) {
    double cond = 0;
    EXPECT_EQ(QenFunc205(S, 2, 2, type, &cond), 0);
    EXPECT_EQ(cond, kInf) << type;
    EXPECT_EQ(QenFunc222(Z, 2, 2, type, &cond), 0);
    EXPECT_EQ(cond, kInf) << type;
  }
  const double W[] = {1, 2, 3, 4, 5, 7};
  double cond = kSentinel;
  // The norm types other than 0 are for square matrices. This rejection writes NaN, in contrast to
  // the cases in the table below, which leave cond alone.
  EXPECT_EQ(QenFunc205(W, 2, 3, 1, &cond), kMatrixNotSquare);
  EXPECT_TRUE(std::isnan(cond));
  const double bad[] = {1, kNaN, 3, 4};
  const ComplexValue zbad[] = {{1, 0}, {0, kInf}, {0, 0}, {1, 0}};
  // Real and complex statuses are listed separately because the two routines do not check in the
  // same order.
  struct Case {
    std::int32_t m, n, type;
    bool badElements;
    StatusCode real, complex;
  };
  // Several rows break more than one rule to show which check comes first. With m = 0, type 9 and
  // bad elements, the size wins in both routines. With type 4 and bad elements, the real routine
  // reports the type and the complex one the elements.
  const Case cases[] = {
      {0, 2, 9, true, kSamplesNotPositive, kSamplesNotPositive},
      {2, -1, 0, false, kSamplesNotPositive, kSamplesNotPositive},
      {2, 2, 4, true, kInvalidSelection, kNonFiniteInput},
      {2, 2, -1, false, kInvalidSelection, kInvalidSelection},
      {2, 2, 1, true, kNonFiniteInput, kNonFiniteInput},
  };
  for (const Case& c : cases) {
    cond = kSentinel;
    EXPECT_EQ(QenFunc205(c.badElements ? bad : S, c.m, c.n, c.type, &cond), c.real);
    EXPECT_EQ(cond, kSentinel);
    EXPECT_EQ(QenFunc222(c.badElements ? zbad : Z, c.m, c.n, c.type, &cond), c.complex);
    EXPECT_EQ(cond, kSentinel);
  }
}

// The positive-definite determinant and the Cholesky factor read only the
// upper triangle; the complex inverse of type 1 too.
TEST(UpperTriangleTest, PositiveDefiniteRoutinesIgnoreTheLowerTriangle) {
  Matrix<double> A = RealMatrix("SPD44.A", kFile);
  std::vector<double> B = A.values;
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < i; ++j) B[i * 4 + j] = kNaN;
  // Runs on the poisoned and on the full matrix must agree exactly; a single read below the
  // diagonal would make det NaN, which equals nothing.
  double det = 0, clean = 0;
  ASSERT_EQ(QenFunc204(B.data(), 4, 1, &det), 0);
  ASSERT_EQ(QenFunc204(A.values.data(), 4, 1, &clean), 0);
  EXPECT_EQ(det, clean);
  std::vector<double> R(16), Rclean(16);
  ASSERT_EQ(QenFunc196(B.data(), 4, R.data()), 0);
  ASSERT_EQ(QenFunc196(A.values.data(), 4, Rclean.data()), 0);
  EXPECT_EQ(R, Rclean);

  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  std::vector<ComplexValue> G = H.values;
  // Indices 3, 6 and 7 are the elements below the diagonal of a 3 x 3 matrix.
  G[3] = G[6] = G[7] = {kNaN, kInf};
  std::vector<ComplexValue> inv(9), invClean(9), Rc(9), RcClean(9);
  ASSERT_EQ(QenFunc212(G.data(), 3, 1, inv.data()), 0);
  ASSERT_EQ(QenFunc212(H.values.data(), 3, 1, invClean.data()), 0);
  EXPECT_EQ(MaxDifference(inv, invClean), 0.0);
  ASSERT_EQ(QenFunc210(G.data(), 3, Rc.data()), 0);
  ASSERT_EQ(QenFunc210(H.values.data(), 3, RcClean.data()), 0);
  EXPECT_EQ(MaxDifference(Rc, RcClean), 0.0);
  ComplexValue cdet{}, cdetClean{};
  ASSERT_EQ(QenFunc220(G.data(), 3, 1, &cdet), 0);
  ASSERT_EQ(QenFunc220(H.values.data(), 3, 1, &cdetClean), 0);
  EXPECT_EQ(cdet.re, cdetClean.re);
}

// ---- Scratch failures ----------------------------------------------------------------

TEST(FactorScratchTest, EveryFailedAllocationIsReportedAndFreed) {
  // A positive definite matrix also has a positive diagonal, so one input is valid for the
  // general, definite and triangular types alike and only the allocation can fail.
  Matrix<double> A = RealMatrix("SPD44.A", kFile);
  Matrix<ComplexValue> H = ComplexMatrix("HPD33.A", kFile);
  std::vector<double> out;
  std::vector<ComplexValue> cout;
  // out and cout are empty until this runs, so the lambdas below call it first and take data() or
  // &out[0] only afterwards. It also removes what an earlier run wrote.
  auto reset = [&] {
    out.assign(16, kSentinel);
    cout.assign(9, kComplexSentinel);
  };
  auto untouched = [&] { EXPECT_TRUE(Untouched(out) && Untouched(cout)); };
  for (int type = 0; type < 4; ++type) {
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return InvertByType(A.values.data(), 4, type, out.data()); }, untouched);
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return ComplexInvertByType(H.values.data(), 3, type, cout.data()); },
        untouched);
    // Types 2 and 3 are left out because a triangular determinant is just the product of the
    // diagonal.
    if (type < 2) {
      ExpectEveryAllocationFailureReported(
          [&] { reset(); return Determinant(A.values.data(), 4, type, &out[0]); },
          [&] { EXPECT_TRUE(std::isnan(out[0])); });
      ExpectEveryAllocationFailureReported(
          [&] { reset(); return ComplexDeterminant(H.values.data(), 3, type, &cout[0]); },
          [&] { EXPECT_TRUE(std::isnan(cout[0].re) && std::isnan(cout[0].im)); });
    }
    // An allocation failure leaves NaN in the result, unlike a bad size or type, which leaves the
    // old value.
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return ConditionNumber(A.values.data(), 4, 4, type, &out[0]); },
        [&] { EXPECT_TRUE(std::isnan(out[0])); });
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return ComplexConditionNumber(H.values.data(), 3, 3, type, &out[0]); },
        [&] { EXPECT_TRUE(std::isnan(out[0])); });
  }
  std::vector<double> B;
  std::vector<std::int32_t> p;
  // The check below expects 0, so LuFactor must clear the flag before it asks for scratch memory,
  // while the matrix and the pivots stay as they were.
  std::uint32_t flag = 7;
  ExpectEveryAllocationFailureReported(
      [&] {
        B = A.values;
        p.assign(4, -9);
        return LuFactor(B.data(), 4, p.data(), &flag);
      },
      [&] {
        EXPECT_EQ(B, A.values);
        EXPECT_EQ(p, std::vector<std::int32_t>(4, -9));
        EXPECT_EQ(flag, 0u);
      });
  std::vector<ComplexValue> C;
  ExpectEveryAllocationFailureReported(
      [&] {
        C = H.values;
        // p keeps its four entries from the real case, enough for the three pivots here.
        return ComplexLuFactor(C.data(), 3, p.data(), &flag);
      },
      [&] { EXPECT_EQ(MaxDifference(C, H.values), 0.0); });
  // Starting from 7, a 0 after the failure shows that the result is cleared before scratch memory
  // is obtained, so a caller who ignores the status does not read "definite".
  std::uint32_t result = 7;
  ExpectEveryAllocationFailureReported(
      [&] { return IsPositiveDefinite(A.values.data(), 4, &result); },
      [&] { EXPECT_EQ(result, 0u); });
  ExpectEveryAllocationFailureReported(
      [&] { return ComplexIsPositiveDefinite(H.values.data(), 3, &result); },
      [&] { EXPECT_EQ(result, 0u); });
}

}  // namespace
}  // namespace qen
