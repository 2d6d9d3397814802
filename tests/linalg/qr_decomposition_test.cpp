// QR decompositions: Householder and column pivoting (real and complex)
// against the identities Q R = A, A P = Q R, Q^T Q = I and SciPy's pivoted
// R; the Givens algorithms' exact zeros, rank and tolerance rules.
#include "linalg/qr_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "linalg/givens_qr.h"
#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::ComplexMatrix;
using testing::ExpectEveryAllocationFailureReported;
using testing::LoopProduct;
using testing::Matrix;
using testing::MaxDifference;
using testing::RealMatrix;
using testing::ReferenceValues;

constexpr char kFile[] = "linalg/data/decomposition_reference.txt";
// The factors cannot reach this value: entries of Q are at most 1 in size, and entries of R are
// bounded by the column lengths of the small test matrices. A surviving -999 therefore means the
// element was not written.
constexpr double kSentinel = -999.0;
constexpr ComplexValue kComplexSentinel{-999.0, 999.0};

// The values have no symmetry and give full rank for the shapes used here; the Givens tests rely
// on that when they expect rank min(m, n). The cast widens m before the multiplication that sizes
// the vector.
std::vector<double> TestMatrix(int m, int n) {
  std::vector<double> A(static_cast<std::size_t>(m) * n);
  for (int i = 0; i < m * n; ++i) A[i] = std::sin(1.7 * i + 0.3) + 0.1 * (i % 3);
  return A;
}

std::vector<ComplexValue> ComplexTestMatrix(int m, int n) {
  std::vector<ComplexValue> A(static_cast<std::size_t>(m) * n);
  for (int i = 0; i < m * n; ++i) A[i] = {std::sin(1.3 * i + 0.2), std::cos(0.7 * i - 0.4)};
  return A;
}

// Gives the matrix that turns Q into the identity when multiplied from the left: the transpose for
// real elements, the conjugate transpose for complex ones. rows and cols describe A, so the result
// is cols x rows.
template <typename T>
std::vector<T> Adjoint(const std::vector<T>& A, int rows, int cols) {
  if constexpr (std::is_same_v<T, double>) {
    return testing::Transposed(A, rows, cols);
  } else {
    return testing::ConjugateTransposed(A, rows, cols);
  }
}

template <typename T>
std::vector<T> Identity(int n) {
  std::vector<T> I(static_cast<std::size_t>(n) * n, T{});
  for (int i = 0; i < n; ++i) {
    // The choice must be made at compile time, because a double cannot be assigned the two-element
    // list of the other branch.
    if constexpr (std::is_same_v<T, double>) {
      I[i * n + i] = 1.0;
    } else {
      I[i * n + i] = {1.0, 0.0};
    }
  }
  return I;
}

// This overload and the complex one below let ExpectFactors run the same test on both element
// types. The comparison has no tolerance, though a negative zero passes as zero.
bool IsZero(double x) { return x == 0.0; }
bool IsZero(const ComplexValue& z) { return z.re == 0.0 && z.im == 0.0; }

// Q (m x qcols) has orthonormal columns, R (rrows x n) is exactly zero below
// its diagonal, and Q R reproduces B (A, or A with its columns permuted).
template <typename T>
void ExpectFactors(const std::vector<T>& B, int m, int n, const std::vector<T>& Q,
                   int qcols, const std::vector<T>& R, int rrows, double tol) {
  // Row i must be zero in columns 0 to min(i, n) - 1. For a full 5 x 3 factorization that means
  // rows 3 and 4 are zero throughout. Rounding residue such as 1e-17 fails, so the routines have
  // to store real zeros there.
  for (int i = 0; i < rrows; ++i) {
    for (int j = 0; j < std::min(i, n); ++j) EXPECT_TRUE(IsZero(R[i * n + j])) << i << "," << j;
  }
  // Q has qcols columns, so the product needs the leading qcols rows of R. Callers must pass rrows
  // >= qcols, or this would read past the end of R.
  std::vector<T> Rk(R.begin(), R.begin() + static_cast<std::ptrdiff_t>(qcols) * n);
  EXPECT_LT(MaxDifference(LoopProduct(Q, Rk, m, qcols, n), B), tol);
  // The adjoint goes on the left because an economy Q is not square: its columns are orthonormal,
  // but Q times its adjoint is not the identity. The bound is fixed and does not follow tol.
  EXPECT_LT(MaxDifference(LoopProduct(Adjoint(Q, m, qcols), Q, qcols, m, qcols),
                          Identity<T>(qcols)),
            1e-14);
}

// Column j of the result is column p[j] of A, so p names source columns, not destinations. With p
// = {2, 0, 1} the new first column is the old column 2.
template <typename T>
std::vector<T> PermutedColumns(const std::vector<T>& A, int m, int n,
                               const std::vector<std::int32_t>& p) {
  std::vector<T> B(A.size());
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) B[i * n + j] = A[i * n + p[j]];
  return B;
}

// A matrix size together with the flag that selects the reduced factors. With k = min(m, n), the
// full form has an m x m Q and an m x n R, the economy form an m x k Q and a k x n R.
struct Shape {
  int m, n, economy;
};
// Tall, wide, square, single-row and single-column shapes. The flag changes the sizes just for
// tall ones: for 5 x 3 the full Q and R hold 25 and 15 values, the economy ones 15 and 9, while
// for 2 x 3 both forms are equal.
const Shape kShapes[] = {{3, 2, 1}, {3, 2, 0}, {2, 3, 0}, {2, 3, 1}, {4, 4, 0},
                         {1, 1, 0}, {5, 3, 0}, {5, 3, 1}, {1, 4, 1}, {4, 1, 0}};

TEST(QrHouseholderTest, EveryShapeAndSizeReproducesA) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << s.m << "x" << s.n << " economy " << s.economy);
    const int k = std::min(s.m, s.n);
    const int qcols = s.economy ? k : s.m;
    const int rrows = s.economy ? k : s.m;
    std::vector<double> A = TestMatrix(s.m, s.n);
    const std::vector<double> original = A;
    // One spare element each shows that nothing is written beyond the size.
    std::vector<double> Q(s.m * qcols + 1, kSentinel), R(rrows * s.n + 1, kSentinel);
    // The fourth argument, 0, selects no pivoting, so the permutation output may be null.
    ASSERT_EQ(QenFunc243(A.data(), s.m, s.n, 0, s.economy, nullptr, Q.data(), R.data()), 0);
    EXPECT_EQ(Q.back(), kSentinel);
    EXPECT_EQ(R.back(), kSentinel);
    // The spare elements must go before the comparisons below, which expect vectors of exactly the
    // factor's size.
    Q.pop_back();
    R.pop_back();
    // With a separate R the input stays intact, which the next calls need since they factor the
    // same A again.
    EXPECT_EQ(A, original);
    ExpectFactors(A, s.m, s.n, Q, qcols, R, rrows, 1e-14);

    // Without Q the same R; a null R writes it over A.
    std::vector<double> R2(rrows * s.n);
    ASSERT_EQ(QenFunc243(A.data(), s.m, s.n, 0, s.economy, nullptr, nullptr, R2.data()), 0);
    EXPECT_LT(MaxDifference(R2, R), 1e-15);
    // This call has to come last because it destroys A.
    ASSERT_EQ(QenFunc243(A.data(), s.m, s.n, 0, s.economy, nullptr, nullptr, nullptr), 0);
    // R takes the first rrows * n elements and the rest of A keeps its old values. For the economy
    // 5 x 3 case the first 9 become R and the last 6 stay.
    EXPECT_EQ(std::vector<double>(A.begin(), A.begin() + rrows * s.n), R2);
    EXPECT_EQ(std::vector<double>(A.begin() + rrows * s.n, A.end()),
              std::vector<double>(original.begin() + rrows * s.n, original.end()));
  }
}

TEST(QrHouseholderTest, ComplexEveryShapeReproducesAWithoutConjugation) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(::testing::Message() << s.m << "x" << s.n << " economy " << s.economy);
    const int k = std::min(s.m, s.n);
    const int qcols = s.economy ? k : s.m;
    const int rrows = s.economy ? k : s.m;
    std::vector<ComplexValue> A = ComplexTestMatrix(s.m, s.n);
    std::vector<ComplexValue> Q(s.m * qcols), R(rrows * s.n);
    ASSERT_EQ(QenFunc245(A.data(), s.m, s.n, 0, s.economy, nullptr, Q.data(), R.data()), 0);
    // A is read again after the factorization, so this check also depends on the call having left
    // its input alone.
    ExpectFactors(A, s.m, s.n, Q, qcols, R, rrows, 1e-14);
    // QenFunc228 takes no economy flag and gives the full factors, so it can be compared just for
    // those shapes. The required difference of 0 means both entry points must produce the same
    // numbers, not merely close ones.
    if (s.economy == 0) {
      std::vector<ComplexValue> Q2(Q.size()), R2(R.size());
      ASSERT_EQ(QenFunc228(A.data(), s.m, s.n, Q2.data(), R2.data()), 0);
      EXPECT_EQ(MaxDifference(Q2, Q), 0.0);
      EXPECT_EQ(MaxDifference(R2, R), 0.0);
    }
  }
}

TEST(QrHouseholderTest, AlgorithmZeroOfTheSelectorIsFullHouseholder) {
  std::vector<double> A = TestMatrix(4, 3);
  std::vector<double> Q(16), R(12), Q2(16), R2(12);
  // Both calls write R to its own buffer, so the second one still sees the original A and the
  // results can be compared exactly.
  ASSERT_EQ(QenFunc192(A.data(), 4, 3, 0, Q.data(), R.data()), 0);
  ASSERT_EQ(QrHouseholder(A.data(), 4, 3, 0, Q2.data(), R2.data()), 0);
  EXPECT_EQ(Q, Q2);
  EXPECT_EQ(R, R2);
}

// SciPy's pivoted QR (LAPACK geqp3 on the same matrix): the same pivots and
// the same R to rounding.
TEST(QrColumnPivotingTest, MatchesScipyAndReproducesPermutedA) {
  for (const char* name : {"P43", "P35"}) {
    SCOPED_TRACE(name);
    Matrix<double> A = RealMatrix(std::string(name) + ".A", kFile);
    // The reference row starts with the n pivot indices, followed by the first k rows of R, row by
    // row.
    const std::vector<double>& ref = ReferenceValues(std::string(name) + ".qrp", kFile);
    const int m = A.rows, n = A.cols, k = std::min(m, n);
    // -5 is no valid column index, so an entry that was not filled in cannot pass for a pivot.
    std::vector<std::int32_t> p(n, -5);
    std::vector<double> Q(m * m), R(m * n, kSentinel);
    ASSERT_EQ(QenFunc243(A.values.data(), m, n, 1, 0, p.data(), Q.data(), R.data()), 0);
    for (int j = 0; j < n; ++j) EXPECT_EQ(p[j], static_cast<std::int32_t>(ref[j]));
    std::vector<double> expectedR(ref.begin() + n, ref.begin() + n + k * n);  // first k rows
    // The QR factors are unique only up to the sign of a row of R and the matching column of Q.
    // Comparing without absolute values therefore also fixes the sign choice to LAPACK's.
    EXPECT_LT(MaxDifference(std::vector<double>(R.begin(), R.begin() + k * n), expectedR), 1e-13);
    // The reference holds no rows past k, so for a tall matrix the remaining ones are checked here
    // against exact zero. For a wide matrix the loop does not run.
    for (int i = k; i < m; ++i)
      for (int j = 0; j < n; ++j) EXPECT_EQ(R[i * n + j], 0.0);
    ExpectFactors(PermutedColumns(A.values, m, n, p), m, n, Q, m, R, m, 1e-14);

    // Economy size and the permutation-matrix form.
    std::vector<std::int32_t> P(n * n, 7);
    std::vector<double> Qe(m * k), Re(k * n);
    ASSERT_EQ(QenFunc243(A.values.data(), m, n, 2, 1, P.data(), Qe.data(), Re.data()), 0);
    EXPECT_LT(MaxDifference(Re, expectedR), 1e-13);
    // The columns are permuted with p from the first call, so both modes and both sizes must
    // choose the same pivots.
    ExpectFactors(PermutedColumns(A.values, m, n, p), m, n, Qe, k, Re, k, 1e-14);
    for (int j = 0; j < n; ++j) {
      int rowSum = 0, colSum = 0;
      for (int i = 0; i < n; ++i) {
        rowSum += P[j * n + i];
        colSum += P[i * n + j];
      }
      EXPECT_EQ(rowSum, 1);
      EXPECT_EQ(colSum, 1);
      // Column j has its 1 in row p[j], which is what makes A P carry column p[j] of A in position
      // j. For p = {2, 0, 1} the ones sit at (2,0), (0,1) and (1,2). The transposed matrix would
      // pass the sum checks but can fail here.
      EXPECT_EQ(P[p[j] * n + j], 1);
    }
  }
}

TEST(QrColumnPivotingTest, ComplexMatchesScipy) {
  Matrix<ComplexValue> A = ComplexMatrix("PC34.A", kFile);
  const std::vector<double>& ref = ReferenceValues("PC34.qrp", kFile);
  const int m = A.rows, n = A.cols;
  std::vector<std::int32_t> p(n);
  std::vector<ComplexValue> Q(m * m), R(m * n);
  ASSERT_EQ(QenFunc245(A.values.data(), m, n, 1, 0, p.data(), Q.data(), R.data()), 0);
  for (int j = 0; j < n; ++j) EXPECT_EQ(p[j], static_cast<std::int32_t>(ref[j]));
  // The offset n skips the pivot indices; the values of R follow as real and imaginary pairs.
  EXPECT_LT(MaxDifference(R, testing::Pairs(ref, n)), 1e-13);
  ExpectFactors(PermutedColumns(A.values, m, n, p), m, n, Q, m, R, m, 1e-14);
  // Over A when R is null.
  std::vector<ComplexValue> B = A.values;
  // The factorization runs on a copy because a null R overwrites its input. In the full size R has
  // as many elements as A, so the whole of B is compared.
  ASSERT_EQ(QenFunc245(B.data(), m, n, 1, 0, p.data(), nullptr, nullptr), 0);
  EXPECT_EQ(MaxDifference(B, R), 0.0);
}

TEST(QrSelectorTest, ChecksInOrder) {
  std::vector<double> A = TestMatrix(2, 2), Q(4, kSentinel), R(4, kSentinel);
  std::int32_t P[4] = {7, 7, 7, 7};
  EXPECT_EQ(QenFunc192(A.data(), 2, 2, 3, Q.data(), R.data()), kInvalidSelection);
  // Both the algorithm and the row count are bad here, and the selection error is the one
  // reported, so the selector is checked first.
  EXPECT_EQ(QenFunc192(A.data(), 0, 2, 3, Q.data(), R.data()), kInvalidSelection);
  EXPECT_EQ(QenFunc192(A.data(), 0, 2, 2, Q.data(), R.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc192(A.data(), 2, 0, 1, Q.data(), R.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc192(A.data(), -1, 2, 0, Q.data(), R.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc243(A.data(), 2, 2, 3, 0, P, Q.data(), R.data()), kInvalidSelection);
  // In the permutation-matrix mode a negative column count comes back as kNoMemory, while zero
  // columns give kSamplesNotPositive. Callers that test the status have to expect both.
  EXPECT_EQ(QenFunc243(A.data(), 2, -1, 2, 0, P, Q.data(), R.data()), kNoMemory);
  EXPECT_EQ(QenFunc243(A.data(), 2, 0, 2, 0, P, Q.data(), R.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc243(A.data(), 0, 2, 2, 0, P, Q.data(), R.data()), kSamplesNotPositive);
  EXPECT_EQ(QenFunc243(A.data(), 2, 0, 1, 0, P, Q.data(), R.data()), kSamplesNotPositive);
  ComplexValue Z[4] = {};
  EXPECT_EQ(QenFunc245(Z, 2, 2, -1, 0, P, Z, Z), kInvalidSelection);
  EXPECT_EQ(QenFunc245(Z, 2, -3, 2, 0, P, Z, Z), kNoMemory);
  EXPECT_EQ(QenFunc245(Z, 0, 2, 2, 0, P, Z, Z), kSamplesNotPositive);
  EXPECT_EQ(QenFunc228(Z, 2, 0, Z, Z), kSamplesNotPositive);
  // All the rejected calls above share these buffers, so one check at the end shows that none of
  // them wrote to Q, R or P.
  EXPECT_EQ(Q, std::vector<double>(4, kSentinel));
  EXPECT_EQ(R, std::vector<double>(4, kSentinel));
  for (std::int32_t v : P) EXPECT_EQ(v, 7);
}

// ---- Givens and fast Givens ----------------------------------------------

using GivensRoutine = StatusCode (*)(const double*, std::int32_t, std::int32_t,
                                     double*, double*, std::int32_t*);
// Pairs a routine with the algorithm number that makes QenFunc192 use it, so a test can call it
// both ways and compare. The direct call also returns the rank, which the export does not.
struct GivensCase {
  const char* name;
  GivensRoutine routine;
  std::int32_t algorithm;
};
const GivensCase kGivens[] = {{"Givens", QrGivens, 1}, {"FastGivens", QrFastGivens, 2}};

TEST(QrGivensTest, FullRankMatricesReproduceAWithExactZeros) {
  for (const GivensCase& g : kGivens) {
    for (const Shape& s : kShapes) {
      // The Givens routines have no economy argument and return a full m x m Q, so the reduced
      // shapes do not apply.
      if (s.economy) continue;
      SCOPED_TRACE(::testing::Message() << g.name << " " << s.m << "x" << s.n);
      std::vector<double> A = TestMatrix(s.m, s.n);
      std::vector<double> Q(s.m * s.m), R(s.m * s.n);
      std::int32_t rank = -1;
      ASSERT_EQ(g.routine(A.data(), s.m, s.n, Q.data(), R.data(), &rank), 0);
      EXPECT_EQ(rank, std::min(s.m, s.n));
      ExpectFactors(A, s.m, s.n, Q, s.m, R, s.m, 1e-14);
      std::vector<double> Q2(Q.size()), R2(R.size());
      ASSERT_EQ(QenFunc192(A.data(), s.m, s.n, g.algorithm, Q2.data(), R2.data()), 0);
      // Exact equality holds because the export must run the same routine on the same, still
      // unchanged, A.
      EXPECT_EQ(Q2, Q);
      EXPECT_EQ(R2, R);
      // Without Q the same R, over A.
      std::vector<double> B = A;
      // With both outputs null, R replaces the copy; the original A stays available for the next
      // algorithm.
      ASSERT_EQ(QenFunc192(B.data(), s.m, s.n, g.algorithm, nullptr, nullptr), 0);
      EXPECT_EQ(B, R);
    }
  }
}

// Column 1 is twice column 0: it gives no pivot, and its entries below row 1
// are dropped, so R[1][1] is exactly 0 and the rank is 1.
TEST(QrGivensTest, DependentColumnGivesNoPivotAndExactZeros) {
  const std::vector<double> A = {1, 2, 2, 4, 3, 6};
  for (const GivensCase& g : kGivens) {
    SCOPED_TRACE(g.name);
    std::vector<double> Q(9), R(6);
    std::int32_t rank = -1;
    ASSERT_EQ(g.routine(A.data(), 3, 2, Q.data(), R.data(), &rank), 0);
    EXPECT_EQ(rank, 1);
    // R[3] is on the diagonal, which ExpectFactors does not check for zero. Rotations alone could
    // leave a tiny remainder of column 1 there, and counting it as a pivot would raise the rank to
    // 2.
    EXPECT_EQ(R[3], 0.0);
    EXPECT_EQ(R[2], 0.0);
    EXPECT_EQ(R[4], 0.0);
    EXPECT_EQ(R[5], 0.0);
    // Column 0 is (1, 2, 3) with length sqrt(1 + 4 + 9). The sign of a pivot is not fixed, hence
    // the absolute value; R[1] is compared with R[0] itself and so has to share its sign.
    EXPECT_NEAR(std::fabs(R[0]), std::sqrt(14.0), 1e-14);
    EXPECT_NEAR(R[1], 2 * R[0], 1e-14);
    ExpectFactors(A, 3, 2, Q, 3, R, 3, 1e-14);
  }
}

// A zero column is skipped: no pivot, nothing zeroed, and the next column
// takes the pivot row.  Column 0's tolerance is 0, so any non-zero column 0
// gives a pivot, however small.
TEST(QrGivensTest, ZeroColumnIsSkippedAndColumnZeroAlwaysPivots) {
  // Column 0 is zero except in the last row, so its pivot must be brought up from the bottom past
  // three zeros, and column 1 mixes 1e-300 with ordinary values.
  const std::vector<double> A = {0, 1e-300, 0, 2, 0, 0, 3, 5};  // 4 x 2
  for (const GivensCase& g : kGivens) {
    SCOPED_TRACE(g.name);
    const std::vector<double> Z = {0, 1, 0, 2, 0, 3};  // 3 x 2, zero column 0
    std::vector<double> Q(9), R(6);
    std::int32_t rank = -1;
    ASSERT_EQ(g.routine(Z.data(), 3, 2, Q.data(), R.data(), &rank), 0);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(R[0], 0.0);
    EXPECT_EQ(R[2], 0.0);
    EXPECT_EQ(R[4], 0.0);
    // Column 1 is (1, 2, 3) and gets its pivot in row 0, since the skipped column used up no row.
    // The length sqrt(14) therefore appears at R[0][1] and not on the diagonal.
    EXPECT_NEAR(std::fabs(R[1]), std::sqrt(14.0), 1e-14);
    ExpectFactors(Z, 3, 2, Q, 3, R, 3, 1e-14);

    const std::vector<double> tiny = {1e-300, 0, 0, 1, 0, 0};  // 3 x 2
    ASSERT_EQ(g.routine(tiny.data(), 3, 2, nullptr, R.data(), &rank), 0);
    EXPECT_EQ(rank, 2);
    // There is nothing below the first entry to eliminate, so the tiny value has to arrive in R
    // unchanged, without being rounded to zero or losing digits.
    EXPECT_EQ(R[0], 1e-300);
    std::vector<double> Q4(16), R4(8);
    ASSERT_EQ(g.routine(A.data(), 4, 2, Q4.data(), R4.data(), &rank), 0);
    EXPECT_EQ(rank, 2);
    ExpectFactors(A, 4, 2, Q4, 4, R4, 4, 1e-14);
  }
}

// Once every row holds a pivot the loop stops: the remaining columns of a
// wide matrix are only transformed.
TEST(QrGivensTest, WideMatrixStopsWhenEveryRowHasAPivot) {
  // Column 1 is twice column 0 and gives no pivot. Column 2 supplies the second one, because 7 - 2
  // * 3 is not 0, and column 3 is then just transformed. The rank is 2 although the pivots are not
  // in adjacent columns.
  const std::vector<double> A = {1, 2, 3, 4, 2, 4, 7, 1};  // 2 x 4
  for (const GivensCase& g : kGivens) {
    std::vector<double> Q(4), R(8);
    std::int32_t rank = -1;
    ASSERT_EQ(g.routine(A.data(), 2, 4, Q.data(), R.data(), &rank), 0);
    EXPECT_EQ(rank, 2);
    ExpectFactors(A, 2, 4, Q, 2, R, 2, 1e-14);
  }
}

TEST(QrGivensTest, RotationAndFastParameters) {
  double c = 0, s = 0;
  // With a zero second value there is nothing to rotate, and the result must be exactly the
  // identity, not a sign flip.
  GivensRotation(3, 0, &c, &s);
  EXPECT_EQ(c, 1.0);
  EXPECT_EQ(s, 0.0);
  for (const auto& [a, b] : std::vector<std::pair<double, double>>{{3, 4}, {-4, 3}, {1, -1e-3}, {0, 2}}) {
    GivensRotation(a, b, &c, &s);
    // A rotation maps the pair to an upper value c*a + s*b and a lower value c*b - s*a. For (3,
    // 4), c = 0.6 and s = 0.8 give 5 and 0; both signs reversed would also do, so the length is
    // compared without its sign. The pairs cover either value being larger, negative entries and a
    // zero first value.
    EXPECT_NEAR(c * b - s * a, 0.0, 1e-15 * std::hypot(a, b));
    EXPECT_NEAR(std::fabs(c * a + s * b), std::hypot(a, b), 1e-15 * std::hypot(a, b));
    EXPECT_NEAR(c * c + s * s, 1.0, 1e-15);
  }
  // Type 2 (gamma = 4 > 1) and type 1 (gamma = 1/4 <= 1) zero the lower value.
  for (const auto& [x1, x2] : std::vector<std::pair<double, double>>{{4, 2}, {1, 2}}) {
    std::int32_t type = 0;
    // Both scale factors start at 1, so x1 and x2 are the true values, and gamma is x1 squared
    // over x2 squared. The call updates d1 and d2, and the length check below needs the new d1.
    double alpha = 0, beta = 0, d1 = 1, d2 = 1;
    FastGivensParameters(x1, x2, &type, &alpha, &beta, &d1, &d2);
    EXPECT_EQ(type, x1 > x2 ? 2 : 1);
    double M[2] = {x1, x2};
    ASSERT_EQ(ApplyFastGivensRows(1, 0, 2, alpha, beta, type, 0, 1, M), 0);
    EXPECT_EQ(M[1], 0.0);
    // The scaled upper value has the length of (x1, x2).
    EXPECT_NEAR(std::fabs(M[0]) / std::sqrt(d1), std::hypot(x1, x2), 1e-14);
  }
  // Nothing needs to be eliminated when the second value is 0: the result is type 2 with alpha and
  // beta 0. They start at 5 to show that they are written, while d1 and d2 differ so that a swap
  // of the two would be noticed.
  std::int32_t type = 0;
  double alpha = 5, beta = 5, d1 = 2, d2 = 3;
  FastGivensParameters(1, 0, &type, &alpha, &beta, &d1, &d2);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_EQ(beta, 0.0);
  EXPECT_EQ(d1, 2.0);
  EXPECT_EQ(d2, 3.0);
}

TEST(QrGivensTest, HelpersRejectBadIndicesAndSizes) {
  double M[6] = {1, 2, 3, 4, 5, 6};
  double out[3];
  // M is taken as 2 x 3, so the valid rows are 0 and 1, and row 2 is just past the end.
  EXPECT_EQ(ApplyGivensRows(2, 3, 1, 0, 0, 2, M), kIndexRange);
  EXPECT_EQ(ApplyGivensRows(2, 3, 1, 0, -1, 1, M), kIndexRange);
  EXPECT_EQ(ApplyFastGivensRows(3, 0, 2, 0, 0, 1, 2, 1, M), kIndexRange);
  // The last argument is the number of factors: 2 do not fit three columns, and 3 do not fit two
  // rows below. out is still uninitialized here, so the count has to be rejected before a factor
  // is read.
  EXPECT_EQ(ScaleColumns(M, 2, 3, out, 2), kWrongValueCount);
  EXPECT_EQ(ScaleRows(M, 2, 3, out, 3), kWrongValueCount);
  EXPECT_EQ(MatrixColumn(M, 2, 3, 3, out), kIndexRange);
  EXPECT_EQ(MatrixColumn(M, 2, 3, -1, out), kIndexRange);
  EXPECT_EQ(MatrixColumn(M, 0, 3, 0, out), kSamplesNotPositive);
  EXPECT_EQ(VectorNorm(M, 0, out), kSamplesNotPositive);
  // The rejected calls must leave M as it was; the successful reads below depend on it too.
  EXPECT_EQ(std::vector<double>(M, M + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Column 1 of the rows (1, 2, 3) and (4, 5, 6) is (2, 5), picked with a stride of 3.
  ASSERT_EQ(MatrixColumn(M, 2, 3, 1, out), 0);
  EXPECT_EQ(out[0], 2.0);
  EXPECT_EQ(out[1], 5.0);
  ASSERT_EQ(VectorNorm(M, 2, out), 0);
  EXPECT_NEAR(out[0], std::sqrt(5.0), 1e-15);
}

// ---- Scratch failures -------------------------------------------------------

TEST(QrScratchTest, EveryFailedAllocationLeavesTheOutputsUntouched) {
  const std::vector<double> A = TestMatrix(5, 3);
  const std::vector<ComplexValue> C = ComplexTestMatrix(3, 4);
  std::vector<double> Q, R;
  std::vector<ComplexValue> Qc, Rc;
  std::vector<std::int32_t> P;
  // Refills the outputs before a run, since a successful run overwrites them and would hide what
  // the next failed one does. The sizes match the full factors of the 5 x 3 real and 3 x 4 complex
  // matrices; P has room for the 4 x 4 permutation matrix.
  auto reset = [&] {
    Q.assign(25, kSentinel);
    R.assign(15, kSentinel);
    Qc.assign(9, kComplexSentinel);
    Rc.assign(12, kComplexSentinel);
    P.assign(16, 7);
  };
  // Passing this check means a routine gets its scratch memory before it writes a result, or holds
  // results back until no allocation can fail.
  auto untouched = [&] {
    EXPECT_EQ(Q, std::vector<double>(25, kSentinel));
    EXPECT_EQ(R, std::vector<double>(15, kSentinel));
    for (const ComplexValue& z : Qc) EXPECT_EQ(z.re, kComplexSentinel.re);
    for (const ComplexValue& z : Rc) EXPECT_EQ(z.re, kComplexSentinel.re);
    EXPECT_EQ(P, std::vector<std::int32_t>(16, 7));
  };
  for (int algorithm = 0; algorithm < 3; ++algorithm) {
    ExpectEveryAllocationFailureReported(
        [&] {
          reset();
          return QrByAlgorithm(A.data(), 5, 3, algorithm, Q.data(), R.data(), nullptr);
        },
        untouched);
  }
  // All three pivoting modes are run, real and complex, because the output P has a different form
  // in modes 1 and 2 and must stay untouched in both when memory runs out.
  for (int pivoting = 0; pivoting < 3; ++pivoting) {
    ExpectEveryAllocationFailureReported(
        [&] {
          reset();
          return QrWithPivoting(A.data(), 5, 3, pivoting, 0, P.data(), Q.data(), R.data());
        },
        untouched);
    ExpectEveryAllocationFailureReported(
        [&] {
          reset();
          return ComplexQrWithPivoting(C.data(), 3, 4, pivoting, 0, P.data(), Qc.data(),
                                       Rc.data());
        },
        untouched);
  }
}

}  // namespace
}  // namespace qen
