// SVD, singular values and pseudo-inverses: reconstruction and
// orthogonality identities, numpy's values (linalg/data/linalg_reference.txt),
// the Penrose conditions, tolerance rules and the check order.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "linalg/svd.h"
#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::ComplexMatrix;
using testing::LoopProduct;
using testing::MaxDifference;
using testing::RealMatrix;
using testing::ReferenceValues;

// Prefixes of keys in the reference data: ".A" is the matrix, ".sv" its singular values and
// ".pinv" its pseudo-inverse. Tall, wide, rank-deficient and 1 x 1 cases are all among them.
const char* const kRealNames[] = {"R43", "R35", "R33rank2", "R11"};
const char* const kComplexNames[] = {"C43", "C24", "C33rank1"};

// U diag(S) V^T for row-major U (m x c) and V (n x c), the first k columns.
std::vector<double> Reconstruct(const std::vector<double>& U, int ucols,
                                const std::vector<double>& S,
                                const std::vector<double>& V, int vcols, int m,
                                int n) {
  // Only the first S.size() columns of U and V take part. ucols and vcols serve as row strides, so
  // the same loop works for the full and the economy shapes.
  std::vector<double> A(m * n, 0.0);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j)
      for (std::size_t p = 0; p < S.size(); ++p) A[i * n + j] += U[i * ucols + p] * S[p] * V[j * vcols + p];
  return A;
}

std::vector<ComplexValue> Reconstruct(const std::vector<ComplexValue>& U, int ucols,
                                      const std::vector<double>& S,
                                      const std::vector<ComplexValue>& V, int vcols,
                                      int m, int n) {
  std::vector<ComplexValue> A(m * n, ComplexValue{0, 0});
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) {
      // V is conjugated in the sum, because the complex decomposition is A = U diag(S) V^H.
      testing::Complex sum = 0;
      for (std::size_t p = 0; p < S.size(); ++p) {
        sum += testing::ToComplex(U[i * ucols + p]) * S[p] *
               std::conj(testing::ToComplex(V[j * vcols + p]));
      }
      A[i * n + j] = testing::ToValue(sum);
    }
  return A;
}

// Largest |(Q^H Q)_ij - delta_ij| of the row-major rows x cols Q.
template <typename T>
double OrthonormalityError(const std::vector<T>& Q, int rows, int cols) {
  double worst = 0;
  for (int a = 0; a < cols; ++a)
    for (int b = 0; b < cols; ++b) {
      // Sums down the rows for columns a and b, giving one element of Q^H Q. For an economy factor
      // this tests only the columns present; Q Q^H would not be the identity there.
      testing::Complex sum = 0;
      for (int i = 0; i < rows; ++i) {
        // Decided at compile time, so the conversion through ToComplex is instantiated only for
        // complex matrices.
        if constexpr (std::is_same_v<T, double>) {
          sum += Q[i * cols + a] * Q[i * cols + b];
        } else {
          sum += std::conj(testing::ToComplex(Q[i * cols + a])) * testing::ToComplex(Q[i * cols + b]);
        }
      }
      worst = std::max(worst, std::abs(sum - testing::Complex(a == b ? 1.0 : 0.0)));
    }
  return worst;
}

// Each matrix is decomposed in both sizes and checked against the reference values, by
// reconstruction and for orthonormal columns. The individual vectors are not compared with a
// reference, since their signs are not unique.
TEST(Svd, RealDecompositionsBothSizes) {
  for (const char* name : kRealNames) {
    const auto A = RealMatrix(std::string(name) + ".A");
    const int m = A.rows, n = A.cols, k = std::min(m, n);
    const std::vector<double>& sv = ReferenceValues(std::string(name) + ".sv");
    for (int size : {0, 1}) {
      // Size 0 asks for square factors, size 1 for k = min(m, n) columns. A 4 x 3 matrix gets a 4
      // x 4 U in the first case and a 4 x 3 U in the second; V is 3 x 3 in both.
      const int ucols = size == 0 ? m : k;
      const int vcols = size == 0 ? n : k;
      std::vector<double> U(m * ucols, NAN), S(k, NAN), V(n * vcols, NAN);
      ASSERT_EQ(QenFunc246(A.values.data(), m, n, size, U.data(), S.data(), V.data()),
                kSuccess) << name;
      // Rounding errors grow with the norm of A, so the bound is scaled by the largest singular
      // value, which comes first.
      EXPECT_LT(MaxDifference(S, sv), 1e-14 * sv[0]) << name;
      EXPECT_LT(MaxDifference(Reconstruct(U, ucols, S, V, vcols, m, n), A.values),
                1e-14 * sv[0]) << name << " size " << size;
      EXPECT_LT(OrthonormalityError(U, m, ucols), 1e-14) << name;
      EXPECT_LT(OrthonormalityError(V, n, vcols), 1e-14) << name;
    }
    // The economy export agrees with size 1.
    std::vector<double> U(m * k), S(k), V(n * k), U1(m * k), S1(k), V1(n * k);
    ASSERT_EQ(QenFunc193(A.values.data(), m, n, U.data(), S.data(), V.data()), kSuccess);
    ASSERT_EQ(QenFunc246(A.values.data(), m, n, 1, U1.data(), S1.data(), V1.data()), kSuccess);
    // Equality is exact, signs of the vectors included, so both exports have to carry out the same
    // computation.
    EXPECT_EQ(U, U1);
    EXPECT_EQ(S, S1);
    EXPECT_EQ(V, V1);
  }
}

TEST(Svd, VIsNotTransposed) {
  // A = [[0, 2], [0, 0], [0, 0]] has S = [2, 0]; the right singular vector of
  // 2 is e_1 = (0, 1), so V[1][0] is +-1 (V^T would put it at V[0][1]).
  const double A[6] = {0, 2, 0, 0, 0, 0};
  double U[6], S[2], V[4];
  ASSERT_EQ(QenFunc193(A, 3, 2, U, S, V), kSuccess);
  EXPECT_EQ(S[0], 2.0);
  EXPECT_EQ(S[1], 0.0);
  // V[2] is row 1, column 0 of the 2 x 2 matrix. The absolute value is used because U and V may
  // both change sign without changing the product.
  EXPECT_EQ(std::fabs(V[2]), 1.0);
  EXPECT_EQ(V[0], 0.0);
  EXPECT_EQ(std::fabs(U[0]), 1.0);
}

// QenFunc247 returns the singular values as doubles, while the economy export QenFunc219 stores
// them as complex numbers. The two result types are therefore checked separately.
TEST(Svd, ComplexDecompositionsBothSizes) {
  for (const char* name : kComplexNames) {
    const auto A = ComplexMatrix(std::string(name) + ".A");
    const int m = A.rows, n = A.cols, k = std::min(m, n);
    const std::vector<double>& sv = ReferenceValues(std::string(name) + ".sv");
    for (int size : {0, 1}) {
      const int ucols = size == 0 ? m : k;
      const int vcols = size == 0 ? n : k;
      std::vector<ComplexValue> U(m * ucols), V(n * vcols);
      std::vector<double> S(k, NAN);
      ASSERT_EQ(QenFunc247(A.values.data(), m, n, size, U.data(), S.data(), V.data()),
                kSuccess) << name;
      EXPECT_LT(MaxDifference(S, sv), 1e-14 * sv[0]) << name;
      EXPECT_LT(MaxDifference(Reconstruct(U, ucols, S, V, vcols, m, n), A.values),
                2e-14 * sv[0]) << name << " size " << size;
      EXPECT_LT(OrthonormalityError(U, m, ucols), 2e-14) << name;
      EXPECT_LT(OrthonormalityError(V, n, vcols), 2e-14) << name;
    }
    std::vector<ComplexValue> U(m * k), V(n * k), S(k);
    ASSERT_EQ(QenFunc219(A.values.data(), m, n, U.data(), S.data(), V.data()), kSuccess);
    std::vector<double> s(k);
    for (int i = 0; i < k; ++i) {
      // The imaginary parts have to be exact zeros. The real parts are then copied out so that
      // Reconstruct can take them.
      EXPECT_EQ(S[i].im, 0.0);
      s[i] = S[i].re;
    }
    EXPECT_LT(MaxDifference(Reconstruct(U, k, s, V, k, m, n), A.values), 2e-14 * sv[0]);
  }
}

TEST(Svd, ComplexRealWorkspaceBetweenTheTwoLapackBounds) {
  // max(m, n) / min(m, n) = 1.8: LAPACK's documented real workspace for jobs
  // "A" and "S" exceeds k(5k + 7) there.
  const int m = 36, n = 20;
  std::vector<ComplexValue> A(m * n);
  for (int i = 0; i < m * n; ++i) A[i] = {std::sin(0.37 * i), std::cos(1.3 * i * i)};
  for (int size : {0, 1}) {
    const int ucols = size == 0 ? m : n;
    std::vector<ComplexValue> U(m * ucols), V(n * n);
    std::vector<double> S(n);
    ASSERT_EQ(QenFunc247(A.data(), m, n, size, U.data(), S.data(), V.data()), kSuccess);
    EXPECT_LT(MaxDifference(Reconstruct(U, ucols, S, V, n, m, n), A), 1e-13);
    // The conjugate transpose turns the tall case into a wide one with the same ratio, so the
    // workspace is tested in both orientations.
    std::vector<ComplexValue> At = testing::ConjugateTransposed(A, m, n);
    // The wide matrix is n x m with n the smaller side, so its U is n x n for both sizes. Only its
    // V changes, from m x m to m x n.
    std::vector<ComplexValue> Ut(n * (size == 0 ? n : n)), Vt(m * (size == 0 ? m : n));
    const int vcols = size == 0 ? m : n;
    ASSERT_EQ(QenFunc247(At.data(), n, m, size, Ut.data(), S.data(), Vt.data()), kSuccess);
    EXPECT_LT(MaxDifference(Reconstruct(Ut, n, S, Vt, vcols, n, m), At), 1e-13);
  }
}

// Singular values can be had from the exports that return nothing else, or from the full ones by
// passing a null U or V. Both ways must agree with the reference.
TEST(SingularValues, RealAndComplexMatchNumpy) {
  for (const char* name : kRealNames) {
    const auto A = RealMatrix(std::string(name) + ".A");
    const std::vector<double>& sv = ReferenceValues(std::string(name) + ".sv");
    std::vector<double> S(sv.size(), NAN);
    ASSERT_EQ(QenFunc195(A.values.data(), A.rows, A.cols, S.data()), kSuccess);
    EXPECT_LT(MaxDifference(S, sv), 1e-14 * sv[0]) << name;
    std::fill(S.begin(), S.end(), NAN);
    // U or V null: values only, the size not looked at.
    double U[1];
    // U has room for a single element and 7 is no valid size. The call can succeed only if a null
    // V turns off both the vectors and the size check.
    ASSERT_EQ(QenFunc246(A.values.data(), A.rows, A.cols, 7, U, S.data(), nullptr), kSuccess);
    EXPECT_LT(MaxDifference(S, sv), 1e-14 * sv[0]) << name;
  }
  for (const char* name : kComplexNames) {
    const auto A = ComplexMatrix(std::string(name) + ".A");
    const std::vector<double>& sv = ReferenceValues(std::string(name) + ".sv");
    std::vector<ComplexValue> S(sv.size(), ComplexValue{NAN, NAN});
    ASSERT_EQ(QenFunc216(A.values.data(), A.rows, A.cols, S.data()), kSuccess);
    for (std::size_t i = 0; i < sv.size(); ++i) {
      EXPECT_NEAR(S[i].re, sv[i], 1e-14 * sv[0]) << name;
      EXPECT_EQ(S[i].im, 0.0);
    }
    std::vector<double> s(sv.size(), NAN);
    ComplexValue V[1];
    // Here U is the null one and V is given, so either null is enough to select values only.
    ASSERT_EQ(QenFunc247(A.values.data(), A.rows, A.cols, -3, nullptr, s.data(), V), kSuccess);
    EXPECT_LT(MaxDifference(s, sv), 1e-14 * sv[0]) << name;
  }
}

// The refused calls share one set of outputs, which are inspected once at the end; a write by any
// of them would remain visible.
TEST(Svd, ChecksInOrderAndOutputsUntouched) {
  double A[6] = {1, 2, 3, 4, 5, 6};
  double U[9], S[3], V[9];
  std::fill(U, U + 9, 7.0);
  std::fill(S, S + 3, 7.0);
  std::fill(V, V + 9, 7.0);
  // The size is checked before the dimensions when U and V are given.
  EXPECT_EQ(QenFunc246(A, 0, 3, 2, U, S, V), kInvalidSelection);
  EXPECT_EQ(QenFunc246(A, 0, 3, 0, U, S, V), kSamplesNotPositive);
  EXPECT_EQ(QenFunc246(A, 2, 3, -1, U, S, V), kInvalidSelection);
  EXPECT_EQ(QenFunc193(A, 2, -3, U, S, V), kSamplesNotPositive);
  EXPECT_EQ(QenFunc195(A, 0, 3, S), kSamplesNotPositive);
  // The largest finite doubles are refused along with infinity and NaN, so the accepted range ends
  // just short of DBL_MAX on both sides.
  for (double bad : {double{INFINITY}, double{NAN}, DBL_MAX, -DBL_MAX}) {
    // Element 4 lies inside both the 2 x 3 and the 3 x 2 reading of A, so the same bad value
    // serves all three calls.
    A[4] = bad;
    EXPECT_EQ(QenFunc193(A, 2, 3, U, S, V), kNonFiniteInput);
    EXPECT_EQ(QenFunc195(A, 2, 3, S), kNonFiniteInput);
    EXPECT_EQ(QenFunc246(A, 3, 2, 0, U, S, V), kNonFiniteInput);
  }
  for (double v : U) EXPECT_EQ(v, 7.0);
  for (double v : S) EXPECT_EQ(v, 7.0);
  for (double v : V) EXPECT_EQ(v, 7.0);

  // The only bad number is the imaginary part of the last element, so the scan has to cover both
  // parts and the whole matrix.
  ComplexValue Z[4] = {{1, 0}, {0, 1}, {2, 0}, {0, -INFINITY}};
  ComplexValue Zu[4], Zs[2], Zv[4];
  for (ComplexValue* p : {Zu, Zv}) std::fill(p, p + 4, ComplexValue{7, 7});
  std::fill(Zs, Zs + 2, ComplexValue{7, 7});
  double s[2] = {7, 7};
  EXPECT_EQ(QenFunc219(Z, 2, 2, Zu, Zs, Zv), kNonFiniteInput);
  EXPECT_EQ(QenFunc216(Z, 2, 2, Zs), kNonFiniteInput);
  EXPECT_EQ(QenFunc247(Z, 2, 2, 0, Zu, s, Zv), kNonFiniteInput);
  // The matrix still contains the infinity, but the size is checked earlier and decides the
  // status.
  EXPECT_EQ(QenFunc247(Z, 2, 2, 5, Zu, s, Zv), kInvalidSelection);
  EXPECT_EQ(QenFunc216(Z, 0, 2, Zs), kSamplesNotPositive);
  EXPECT_EQ(QenFunc219(Z, 2, 0, Zu, Zs, Zv), kSamplesNotPositive);
  for (ComplexValue* p : {Zu, Zv}) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].re, 7.0);
  }
  EXPECT_EQ(Zs[0].re, 7.0);
  EXPECT_EQ(s[0], 7.0);
}

// Passes the helper a call to repeat with failing allocations and, for most exports, a check that
// the outputs are unchanged.
TEST(Svd, EveryScratchFailureIsReported) {
  const auto A = RealMatrix("R43.A");
  std::vector<double> U(16, 7.0), S(3, 7.0), V(9, 7.0);
  const auto untouched = [&] {
    for (double v : U) EXPECT_EQ(v, 7.0);
    for (double v : V) EXPECT_EQ(v, 7.0);
  };
  for (int size : {0, 1}) {
    testing::ExpectEveryAllocationFailureReported(
        [&] {
          // The fill is part of the repeated call, because a run that succeeds would leave real
          // results in U and V and spoil the check for another run.
          std::fill(U.begin(), U.end(), 7.0);
          std::fill(V.begin(), V.end(), 7.0);
          return QenFunc246(A.values.data(), 4, 3, size, U.data(), S.data(), V.data());
        },
        untouched);
  }
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc195(A.values.data(), 4, 3, S.data()); });

  const auto Z = ComplexMatrix("C24.A");
  // Sized for the largest use: V is 4 x 4 for size 0 and 4 x 2 for size 1. Three singular values
  // are needed only by the 4 x 3 matrix at the end; the 2 x 4 one has two.
  std::vector<ComplexValue> Zu(4), Zv(16), Zs(3);
  std::vector<double> s(2);
  for (int size : {0, 1}) {
    testing::ExpectEveryAllocationFailureReported([&] {
      return QenFunc247(Z.values.data(), 2, 4, size, Zu.data(), s.data(), Zv.data());
    });
  }
  testing::ExpectEveryAllocationFailureReported([&] {
    std::fill(Zs.begin(), Zs.end(), ComplexValue{7, 7});
    return QenFunc219(Z.values.data(), 2, 4, Zu.data(), Zs.data(), Zv.data());
  }, [&] { EXPECT_EQ(Zs[0].re, 7.0); });
  testing::ExpectEveryAllocationFailureReported([&] {
    std::fill(Zs.begin(), Zs.end(), ComplexValue{7, 7});
    return QenFunc216(Z.values.data(), 2, 4, Zs.data());
  }, [&] { EXPECT_EQ(Zs[0].re, 7.0); });
  const auto W = ComplexMatrix("C43.A");
  testing::ExpectEveryAllocationFailureReported([&] {
    return QenFunc216(W.values.data(), 4, 3, Zs.data());
  });
}

// ---- Pseudo-inverse -------------------------------------------------------

TEST(PseudoInverse, MatchesNumpyAndPenroseConditions) {
  for (const char* name : kRealNames) {
    // A copy that can be modified, since the call with a null output below overwrites it.
    auto A = RealMatrix(std::string(name) + ".A");
    const int m = A.rows, n = A.cols;
    const std::vector<double>& expected = ReferenceValues(std::string(name) + ".pinv");
    std::vector<double> P(n * m, NAN);
    // A negative tolerance asks the export to choose one itself. It has to drop the zero singular
    // values of the rank-deficient matrices, whose reciprocals would otherwise swamp the result.
    ASSERT_EQ(QenFunc200(A.values.data(), m, n, -1.0, P.data()), kSuccess) << name;
    EXPECT_LT(MaxDifference(P, expected), 1e-13) << name;
    // A P A = A and P A P = P.
    const std::vector<double> APA = LoopProduct(LoopProduct(A.values, P, m, n, m), A.values, m, m, n);
    const std::vector<double> PAP = LoopProduct(LoopProduct(P, A.values, n, m, n), P, n, n, m);
    EXPECT_LT(MaxDifference(APA, A.values), 1e-13) << name;
    EXPECT_LT(MaxDifference(PAP, P), 1e-13) << name;
    // A null output writes the n x m result over A.
    ASSERT_EQ(QenFunc200(A.values.data(), m, n, -1.0, nullptr), kSuccess);
    // The n x m result has as many elements as A, so it fits in the same storage. It must equal P
    // exactly, and A no longer holds the input afterwards.
    EXPECT_EQ(A.values, P);
  }
  for (const char* name : kComplexNames) {
    auto A = ComplexMatrix(std::string(name) + ".A");
    const int m = A.rows, n = A.cols;
    const std::vector<ComplexValue> expected = testing::Pairs(ReferenceValues(std::string(name) + ".pinv"));
    std::vector<ComplexValue> P(n * m);
    ASSERT_EQ(QenFunc229(A.values.data(), m, n, -1.0, P.data()), kSuccess) << name;
    EXPECT_LT(MaxDifference(P, expected), 1e-13) << name;
    const auto APA = LoopProduct(LoopProduct(A.values, P, m, n, m), A.values, m, m, n);
    EXPECT_LT(MaxDifference(APA, A.values), 1e-13) << name;
    ASSERT_EQ(QenFunc229(A.values.data(), m, n, -1.0, nullptr), kSuccess);
    EXPECT_EQ(MaxDifference(A.values, P), 0.0);
  }
}

// A singular value is inverted only if it is strictly greater than the tolerance. The cases below
// sit on that limit and on either side of it.
TEST(PseudoInverse, ToleranceRules) {
  // 1 x 1: [a]^+ = [1/a].
  double a[1] = {-4.0};
  double p = 0;
  ASSERT_EQ(QenFunc200(a, 1, 1, -1.0, &p), kSuccess);
  EXPECT_EQ(p, -0.25);
  // The zero matrix: tolerance 0, nothing kept, the zero n x m matrix.
  double zero[6] = {};
  std::vector<double> P(6, 7.0);
  // All singular values are 0, and 0 > 0 is false, so nothing is inverted and no division by zero
  // happens.
  ASSERT_EQ(QenFunc200(zero, 2, 3, -1.0, P.data()), kSuccess);
  for (double v : P) EXPECT_EQ(v, 0.0);
  // diag(4, 2, 1e-300): tol = 0 keeps all three; tol >= S[0] or NaN none.
  double D[9] = {4, 0, 0, 0, 2, 0, 0, 0, 1e-300};
  std::vector<double> Q(9, 7.0);
  ASSERT_EQ(QenFunc200(D, 3, 3, 0.0, Q.data()), kSuccess);
  EXPECT_EQ(Q[0], 0.25);
  EXPECT_EQ(Q[4], 0.5);
  // The reciprocal is about 1e300, still within the range of a double. With an explicit tolerance
  // of 0, 1e-300 counts as a genuine singular value.
  EXPECT_EQ(Q[8], 1.0 / 1e-300);
  // The tolerance chosen by the export drops 1e-300 but keeps 2, so the last element becomes 0
  // while the others stay.
  ASSERT_EQ(QenFunc200(D, 3, 3, -1.0, Q.data()), kSuccess);
  EXPECT_EQ(Q[8], 0.0);
  EXPECT_EQ(Q[4], 0.5);
  // 4.0 equals the largest singular value, and 4 > 4 is false. Comparisons with NaN are false too,
  // so a NaN tolerance gives the zero matrix and not an error.
  for (double tol : {4.0, 100.0, double{NAN}}) {
    ASSERT_EQ(QenFunc200(D, 3, 3, tol, Q.data()), kSuccess) << tol;
    for (double v : Q) EXPECT_EQ(v, 0.0) << tol;
  }
  ComplexValue Z[2] = {{0, 2}, {0, 0}};  // 2 x 1
  ComplexValue Zp[2] = {{7, 7}, {7, 7}};
  ASSERT_EQ(QenFunc229(Z, 2, 1, -1.0, Zp), kSuccess);
  EXPECT_EQ(Zp[0].re, 0.0);  // (2i)^+ = -i/2
  EXPECT_EQ(Zp[0].im, -0.5);
  EXPECT_EQ(Zp[1].re, 0.0);
  // The only singular value is 2, equal to the tolerance, so it is dropped just as in the real
  // case.
  ASSERT_EQ(QenFunc229(Z, 2, 1, 2.0, Zp), kSuccess);
  EXPECT_EQ(Zp[0].im, 0.0);
}

TEST(PseudoInverse, FailuresWriteNothing) {
  double A[4] = {1, 2, 3, 4};
  std::vector<double> P(4, 7.0);
  EXPECT_EQ(QenFunc200(A, 0, 2, -1.0, P.data()), kSamplesNotPositive);
  A[2] = -INFINITY;
  EXPECT_EQ(QenFunc200(A, 2, 2, -1.0, P.data()), kNonFiniteInput);
  // With a null output, A is also the destination, so a refused call must leave A itself
  // unchanged. A[0] is checked for that.
  EXPECT_EQ(QenFunc200(A, 2, 2, -1.0, nullptr), kNonFiniteInput);
  EXPECT_EQ(A[0], 1.0);
  for (double v : P) EXPECT_EQ(v, 7.0);
  ComplexValue Z[2] = {{1, NAN}, {1, 1}};
  ComplexValue Zp[2] = {{7, 7}, {7, 7}};
  EXPECT_EQ(QenFunc229(Z, 1, 2, -1.0, Zp), kNonFiniteInput);
  // The NaN is still in Z, but the negative column count is reported first.
  EXPECT_EQ(QenFunc229(Z, 1, -2, -1.0, Zp), kSamplesNotPositive);
  EXPECT_EQ(Zp[0].re, 7.0);

  // A scratch size that does not fit 64 bits is refused before A is read.
  EXPECT_EQ(QenFunc200(A, INT32_MAX, INT32_MAX, -1.0, P.data()), kNoMemory);
  EXPECT_EQ(QenFunc229(Z, INT32_MAX, INT32_MAX, -1.0, Zp), kNoMemory);
  EXPECT_EQ(Zp[0].re, 7.0);
  const auto R = RealMatrix("R35.A");
  testing::ExpectEveryAllocationFailureReported(
      [&] {
        std::fill(P.begin(), P.end(), 7.0);
        // The first run grows P from 4 to the 15 elements of the 5 x 3 result, and the new ones
        // get 7 as well. Later runs find the size already right and only refill.
        P.resize(15, 7.0);
        // The parameter is not const because a null output writes over the input. An output is
        // given here, so the result goes to P.
        return QenFunc200(const_cast<double*>(R.values.data()), 3, 5, -1.0, P.data());
      },
      [&] { for (double v : P) EXPECT_EQ(v, 7.0); });
  const auto C = ComplexMatrix("C43.A");
  std::vector<ComplexValue> Cp(12);
  testing::ExpectEveryAllocationFailureReported(
      [&] {
        std::fill(Cp.begin(), Cp.end(), ComplexValue{7, 7});
        return QenFunc229(const_cast<ComplexValue*>(C.values.data()), 4, 3, -1.0, Cp.data());
      },
      [&] { for (const ComplexValue& v : Cp) EXPECT_EQ(v.re, 7.0); });
}

}  // namespace
}  // namespace qen
