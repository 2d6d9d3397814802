// Linear systems: substitution on LU factors from LAPACK, LU, positive
// definite, triangular, banded and least-squares solves (numpy's lstsq in
// linalg/data/linalg_reference.txt), with residual checks, check orders and
// the outputs that failures must leave alone.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "linalg/lapack_kernels.h"
#include "linalg/least_squares.h"
#include "linalg/linear_systems.h"
#include "linalg_test_util.h"
#include "quenmath.h"

namespace qen {
namespace {

using testing::ComplexMatrix;
using testing::LoopProduct;
using testing::MaxDifference;
using testing::RealMatrix;
using testing::ReferenceValues;

std::vector<double> Filled(int count, double scale, double offset) {
  std::vector<double> v(count);
  // The argument grows quadratically on purpose: samples of a sine with a linear argument would
  // fill a matrix of rank 2 at most. The values are the same in each run and lie within 1 of the
  // offset.
  for (int i = 0; i < count; ++i) v[i] = std::sin(scale * (i + 1) * (i + 2)) + offset;
  return v;
}

// A well-conditioned n x n matrix: a filled one with a dominant diagonal.
std::vector<double> Dominant(int n, double scale) {
  std::vector<double> A = Filled(n * n, scale, 0.0);
  // Off-diagonal elements are at most 1 in size, so a row has at most n - 1 beside a diagonal of
  // at least n - 1. That keeps solutions accurate enough for the 1e-14 bounds of the tests.
  for (int i = 0; i < n; ++i) A[i * n + i] += n;
  return A;
}

// M^T M + n I: symmetric positive definite.
std::vector<double> PositiveDefinite(int n) {
  const std::vector<double> M = Filled(n * n, 0.41, 0.0);
  // M^T M has no negative eigenvalues, so adding n to the diagonal puts them at n or above, far
  // from where a Cholesky factorization would fail.
  std::vector<double> A = LoopProduct(testing::Transposed(M, n, n), M, n, n, n);
  for (int i = 0; i < n; ++i) A[i * n + i] += n;
  return A;
}

// ---- Substitution -----------------------------------------------------------

TEST(BackSubstitution, SolvesAndReadsOnlyTheUpperTriangle) {
  // x = (1, -2, 3) for U = [[2, 1, -1], [*, 4, 0.5], [*, *, -3]].
  const double U[9] = {2, 1, -1, 99, 4, 0.5, -77, 55, -3};
  // The right-hand side is (-3, -6.5, -9). Going up, x2 = -9 / -3 = 3, x1 = (-6.5 - 1.5) / 4 = -2
  // and x0 = (-3 + 2 + 3) / 2 = 1. Each step is exact in binary, which allows comparing for
  // equality. Reading 99, -77 or 55 would change the result.
  double b[3] = {2 * 1 + 1 * -2 + -1 * 3, 4 * -2 + 0.5 * 3, -9};
  double x[3] = {0, 0, 0};
  ASSERT_EQ(QenFunc11(U, b, 3, x), kSuccess);
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, -2, 3}));
  EXPECT_EQ(b[2], -9.0);  // b is only read when x is given
  // A null x selects the in-place form, where b receives the solution.
  ASSERT_EQ(QenFunc11(U, b, 3, nullptr), kSuccess);
  EXPECT_EQ(std::vector<double>(b, b + 3), (std::vector<double>{1, -2, 3}));
}

TEST(BackSubstitution, ExactZeroPivotStopsAfterTheRowsBelow) {
  const double U[9] = {1, 2, 3, 0, 0, 4, 0, 0, 2};
  // Row 2 gives 8 / 2 = 4, then the zero pivot of row 1 ends the solve. So kMatrixSingular from
  // this function does not mean that x is untouched: it holds a mix of solved entries and copied
  // right-hand side.
  double b[3] = {1, 1, 8};
  double x[3] = {7, 7, 7};
  EXPECT_EQ(QenFunc11(U, b, 3, x), kMatrixSingular);
  EXPECT_EQ(x[2], 4.0);  // solved before the zero was met
  EXPECT_EQ(x[1], 1.0);  // b copied, not solved
  const double last[4] = {1, 1, 0, 0};
  // Here the zero is the last pivot, the first one the substitution meets, and it is refused as
  // well.
  EXPECT_EQ(QenFunc11(last, b, 2, x), kMatrixSingular);
  EXPECT_EQ(QenFunc11(U, b, 0, x), kSamplesNotPositive);
  // Tiny and NaN pivots pass: only an exact zero is refused.
  const double tiny[4] = {1e-20, 1, 0, 1};
  double c[2] = {1, 1};
  // x1 = 1, then x0 = (1 - 1) / 1e-20 = 0, so the tiny divisor does no harm with this right-hand
  // side.
  ASSERT_EQ(QenFunc11(tiny, c, 2, nullptr), kSuccess);
  EXPECT_EQ(c[1], 1.0);
  EXPECT_EQ(c[0], 0.0);
  const double nan[4] = {NAN, 1, 0, 1};
  c[0] = c[1] = 1;
  // NaN does not compare equal to zero, so the solve runs through and reports kSuccess with a NaN
  // in the result. Callers cannot rely on the status to detect this.
  EXPECT_EQ(QenFunc11(nan, c, 2, nullptr), kSuccess);
  EXPECT_TRUE(std::isnan(c[0]));
}

TEST(ForwardSubstitution, PivotsAreAppliedInOrder) {
  // Unit lower L; its diagonal and upper part hold values that must not be read.
  const double L[9] = {5, 9, 9, 2, 5, 9, -1, 3, 5};
  // With the unit diagonal implied and no exchanges, x0 = 1, x1 = 2 - 2 * 1 = 0 and x2 = 3 + 1 * 1
  // - 3 * 0 = 4.
  const double b[3] = {1, 2, 3};
  double x[3];
  // An entry equal to its own index exchanges a row with itself, so this list leaves the order
  // alone.
  const std::int32_t identity[3] = {0, 1, 2};
  // The parameter is not const because b is the output when x is null. Casting const away from
  // this array is valid only while b is not written when x is given.
  ASSERT_EQ(QenFunc82(L, const_cast<double*>(b), 3, x, identity), kSuccess);
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{1, 0, 4}));
  // {2, 2, 2}: x0 <-> x2 gives (3, 2, 1), then x1 <-> x2 gives (3, 1, 2).
  const std::int32_t exchanges[3] = {2, 2, 2};
  ASSERT_EQ(QenFunc82(L, const_cast<double*>(b), 3, x, exchanges), kSuccess);
  // From the exchanged (3, 1, 2): x1 = 1 - 2 * 3 = -5 and x2 = 2 + 3 - 3 * -5 = 20. The pivots are
  // exchanges done one after the other, as LAPACK records them; read as a permutation, {2, 2, 2}
  // would make no sense.
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{3, 1 - 6, 2 + 3 - 3 * -5}));
  double inPlace[3] = {1, 2, 3};
  ASSERT_EQ(QenFunc82(L, inPlace, 3, nullptr, exchanges), kSuccess);
  EXPECT_EQ(std::vector<double>(inPlace, inPlace + 3), std::vector<double>(x, x + 3));
}

TEST(ForwardSubstitution, PivotOutsideTheMatrixIsRefusedBeforeWriting) {
  const double L[4] = {1, 0, 2, 1};
  // Valid pivots for n = 2 are 0 and 1. In {0, 2} and {1, 7} the first entry is valid, so the
  // whole list has to be checked before the first exchange; otherwise {1, 7} would already have
  // swapped b.
  const std::int32_t bad[][2] = {{0, 2}, {-1, 1}, {1, 7}, {INT32_MIN, 0}};
  for (const auto& pivots : bad) {
    double b[2] = {1, 2};
    double x[2] = {9, 9};
    EXPECT_EQ(QenFunc82(L, b, 2, x, pivots), kIndexRange);
    // The 9s show that not even the copy of b into x has happened.
    EXPECT_EQ(x[0], 9.0);
    EXPECT_EQ(x[1], 9.0);
    EXPECT_EQ(QenFunc82(L, b, 2, nullptr, pivots), kIndexRange);
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(b[1], 2.0);
  }
  double b[1] = {1};
  const std::int32_t p[1] = {0};
  // The pivot list is valid here, so the refusal comes from the size alone.
  EXPECT_EQ(QenFunc82(L, b, 0, nullptr, p), kSamplesNotPositive);
}

TEST(Substitution, ForwardThenBackOnLapackLuFactorsSolves) {
  const int n = 6;
  const std::vector<double> A = Filled(n * n, 0.9, 0.0);  // pivoting needed
  // LAPACK factors the column-major copy; row-major L and U follow.
  std::vector<double> lu = testing::Transposed(A, n, n);
  std::vector<lapack_int> ipiv(n);
  lapack_int info = 0;
  LAPACK_dgetrf(&n, &n, lu.data(), &n, ipiv.data(), &info);
  ASSERT_EQ(info, 0);
  const std::vector<double> LU = testing::Transposed(lu, n, n);
  std::vector<std::int32_t> pivots(n);
  // LAPACK counts rows from 1, QenFunc82 from 0. Without the shift an entry of n would be refused
  // as out of range and the others would exchange the wrong rows.
  for (int i = 0; i < n; ++i) pivots[i] = ipiv[i] - 1;
  const std::vector<double> expected = {1, -1, 0.5, 2, -3, 0.25};
  // b stays in the original row order, because QenFunc82 applies the pivots itself.
  std::vector<double> b = LoopProduct(A, expected, n, n, 1);
  std::vector<double> y(n), x(n);
  // Both calls take the same packed LU: the forward step uses the part below the diagonal with an
  // implied unit diagonal, the back step the diagonal and the part above. The order matters, since
  // y = L^-1 P b is the right-hand side for U.
  ASSERT_EQ(QenFunc82(LU.data(), b.data(), n, y.data(), pivots.data()), kSuccess);
  ASSERT_EQ(QenFunc11(LU.data(), y.data(), n, x.data()), kSuccess);
  EXPECT_LT(MaxDifference(x, expected), 1e-13);
}

// ---- LU solve -----------------------------------------------------------------

TEST(SolveLu, ResidualSingularAndInPlace) {
  const int n = 7;
  // Right-hand sides are built from a chosen solution, so the test compares x itself and does not
  // need reference data.
  const std::vector<double> A = Dominant(n, 0.3);
  const std::vector<double> expected = Filled(n, 1.7, 0.5);
  std::vector<double> b = LoopProduct(A, expected, n, n, 1);
  const std::vector<double> b0 = b;
  std::vector<double> x(n);
  ASSERT_EQ(QenFunc114(A.data(), b.data(), n, x.data()), kSuccess);
  EXPECT_LT(MaxDifference(x, expected), 1e-14);
  // With a separate x the right-hand side is input only; the null form below overwrites it.
  EXPECT_EQ(b, b0);
  ASSERT_EQ(QenFunc114(A.data(), b.data(), n, nullptr), kSuccess);
  // Equality to the last bit, not closeness: both forms have to run the same arithmetic.
  EXPECT_EQ(b, x);

  // The second row is twice the first. Pivoting on 2 gives the multiplier 0.5 and the remainder 2
  // - 0.5 * 4 = 0, an exact zero, so the result does not hang on a tolerance.
  const double singular[4] = {1, 2, 2, 4};
  double c[2] = {1, 1};
  EXPECT_EQ(QenFunc114(singular, c, 2, nullptr), kMatrixSingular);
  EXPECT_EQ(QenFunc114(singular, c, 0, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc114(singular, c, -3, nullptr), kSamplesNotPositive);
  // The in-place call left the solution in b, so b is restored before each attempt. That also
  // gives the callback a known value to compare with.
  testing::ExpectEveryAllocationFailureReported([&] {
    b = b0;
    return QenFunc114(A.data(), b.data(), n, x.data());
  }, [&] { EXPECT_EQ(b, b0); });
}

// ---- Least squares, real ------------------------------------------------------

TEST(SolveLeastSquares, MatchesNumpyLstsq) {
  for (const char* name : {"L32", "L24", "L33rank1"}) {
    const auto A = RealMatrix(std::string(name) + ".A");
    const auto B = RealMatrix(std::string(name) + ".B");
    const std::vector<double>& expected = ReferenceValues(std::string(name) + ".X");
    // The fixture holds doubles throughout, so the rank is converted back to an integer.
    const int rank = static_cast<int>(ReferenceValues(std::string(name) + ".rank")[0]);
    // A rank below min(m, n) is a warning and not a failure: X must still hold the minimum-norm
    // solution that numpy returns, and it is compared below in either case.
    const StatusCode want =
        rank < std::min(A.rows, A.cols) ? kWarnRankDeficient : kSuccess;
    std::vector<double> X(A.cols * B.cols, NAN);
    // The right-hand side is passed as writable because a solve may return its result there. With
    // X given it must come back unchanged, which the comparison with B.values checks.
    std::vector<double> Bcopy = B.values;
    ASSERT_EQ(QenFunc241(A.values.data(), A.rows, A.cols, 0, Bcopy.data(), B.cols, X.data()),
              want) << name;
    EXPECT_LT(MaxDifference(X, expected), 1e-13) << name;
    EXPECT_EQ(Bcopy, B.values);
    // Column by column through the single right-hand-side forms.
    for (int c = 0; c < B.cols; ++c) {
      // NaN equals nothing, so an element the call left unwritten fails the comparison with X.
      std::vector<double> b(A.rows), x(A.cols, NAN);
      // Gathers column c from the row-major B, whose neighbours in a column are B.cols apart.
      for (int i = 0; i < A.rows; ++i) b[i] = B.values[i * B.cols + c];
      ASSERT_EQ(QenFunc197(A.values.data(), A.rows, A.cols, b.data(), 0, x.data()), want);
      // Exact equality requires that the number of right-hand sides does not alter the arithmetic
      // of a column.
      for (int i = 0; i < A.cols; ++i) EXPECT_EQ(x[i], X[i * B.cols + c]) << name;
      std::vector<double> v(A.cols, NAN);
      // An rcond of -1 has to give the same bits as the type-0 export, which fixes the default
      // threshold the export uses.
      ASSERT_EQ(SolveLeastSquaresVector(A.values.data(), A.rows, A.cols, b.data(), v.data(), -1.0),
                want);
      EXPECT_EQ(v, x);
    }
  }
}

TEST(SolveLeastSquares, ThresholdRule) {
  // diag(1, 1e-10): rcond 1e-11 keeps the small value (times max(m, n) = 2,
  // the threshold is 2e-11), rcond 1e-10 drops it.
  const double A[4] = {1, 0, 0, 1e-10};
  // With b = (1, 1) a kept second singular value gives x1 = 1 / 1e-10 = 1e10 and a dropped one
  // gives exactly 0, so x1 shows which side of the threshold it fell on.
  const double b[2] = {1, 1};
  double x[2];
  ASSERT_EQ(SolveLeastSquaresVector(A, 2, 2, b, x, 1e-11), kSuccess);
  EXPECT_NEAR(x[1], 1e10, 1e-3);
  // The threshold is now 2 * 1e-10 = 2e-10, above the singular value 1e-10.
  ASSERT_EQ(SolveLeastSquaresVector(A, 2, 2, b, x, 1e-10), kWarnRankDeficient);
  EXPECT_EQ(x[1], 0.0);
  // Negative and NaN rcond mean DBL_EPSILON: 1e-10 is kept.
  for (double r : {-1.0, double{NAN}}) {
    ASSERT_EQ(SolveLeastSquaresVector(A, 2, 2, b, x, r), kSuccess);
    EXPECT_NEAR(x[1], 1e10, 1e-3);
  }
}

TEST(SolveLeastSquares, ChecksAndUntouchedOutput) {
  double A[6] = {1, 2, 3, 4, 5, 7};
  double B[3] = {1, 2, 3};
  double X[2] = {9, 9};
  // The internal function has no type selector; it tests the row count and the number of
  // right-hand sides itself.
  EXPECT_EQ(SolveLeastSquares(A, 0, 2, B, 1, X, -1), kSamplesNotPositive);
  EXPECT_EQ(SolveLeastSquares(A, 3, 2, B, 0, X, -1), kSamplesNotPositive);
  // A type-0 solve needs X, checked after the type.
  EXPECT_EQ(QenFunc197(A, 3, 2, B, 0, nullptr), kWrongValueCount);
  // X is null here as well, yet the unknown type 9 is what gets reported, so the selector is
  // tested before the pointer.
  EXPECT_EQ(QenFunc241(A, 3, 2, 9, B, 1, nullptr), kInvalidSelection);
  EXPECT_EQ(QenFunc241(A, -3, 2, 0, B, 1, X), kSamplesNotPositive);
  B[1] = INFINITY;
  // The right-hand side goes through the element test like the matrix, and the test comes before X
  // is written.
  EXPECT_EQ(QenFunc197(A, 3, 2, B, 0, X), kNonFiniteInput);
  B[1] = 2;
  A[5] = NAN;
  EXPECT_EQ(QenFunc197(A, 3, 2, B, 0, X), kNonFiniteInput);
  // Covers all the refused calls above at once, since none of them may store into X.
  EXPECT_EQ(X[0], 9.0);
  EXPECT_EQ(X[1], 9.0);
  // The sweep needs finite input again, otherwise the element test would end the call before its
  // first allocation.
  A[5] = 7;
  // The last round succeeds and overwrites X. The check for 9 therefore belongs in the callback,
  // which runs after failures, and would fail if placed after the sweep.
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc197(A, 3, 2, B, 0, X); },
      [&] { EXPECT_EQ(X[0], 9.0); });
}

// ---- Least squares, complex ---------------------------------------------------

TEST(SolveComplexSvd, MatchesNumpyLstsq) {
  for (const char* name : {"LC32", "LC23"}) {
    const auto A = ComplexMatrix(std::string(name) + ".A");
    const auto B = ComplexMatrix(std::string(name) + ".B");
    const auto expected = testing::Pairs(ReferenceValues(std::string(name) + ".X"));
    std::vector<ComplexValue> X(A.cols * B.cols);
    std::vector<ComplexValue> Bcopy = B.values;
    ASSERT_EQ(QenFunc242(A.values.data(), A.rows, A.cols, 0, Bcopy.data(), B.cols, X.data()),
              kSuccess) << name;
    EXPECT_LT(MaxDifference(X, expected), 1e-13) << name;
    std::vector<ComplexValue> b(A.rows), x(A.cols);
    // Takes column 0 of B; unlike the real test, the other columns are not solved singly.
    for (int i = 0; i < A.rows; ++i) b[i] = B.values[i * B.cols];
    ASSERT_EQ(QenFunc218(A.values.data(), A.rows, A.cols, b.data(), 0, x.data()), kSuccess);
    for (int i = 0; i < A.cols; ++i) {
      // The complex forms are held to 1e-14 of each other and not to equal bits, a weaker promise
      // than in the real test.
      EXPECT_NEAR(x[i].re, X[i * B.cols].re, 1e-14);
      EXPECT_NEAR(x[i].im, X[i * B.cols].im, 1e-14);
    }
  }
}

TEST(SolveComplexSvd, RankDeficientAndNoRightHandSides) {
  // Rank 1: (1, i)^T (1, 1); the minimum-norm solution of A x = (1, i) is
  // (0.5, 0.5).
  const ComplexValue A[4] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}};
  ComplexValue b[2] = {{1, 0}, {0, 1}};
  ComplexValue x[2] = {{9, 9}, {9, 9}};
  // The warning comes with a usable solution: A x = (0.5 + 0.5)(1, i) reproduces b, and splitting
  // the sum evenly gives the smallest norm.
  ASSERT_EQ(QenFunc218(A, 2, 2, b, 0, x), kWarnRankDeficient);
  for (const ComplexValue& v : x) {
    EXPECT_NEAR(v.re, 0.5, 1e-15);
    EXPECT_NEAR(v.im, 0.0, 1e-15);
  }
  // No right-hand-side count check: nrhs = 0 writes nothing.
  x[0] = {9, 9};
  // The status still reports the rank of A although there is nothing to solve. The real solver
  // differs: it refuses a count of 0 with kSamplesNotPositive. A negative count is refused by
  // both.
  EXPECT_EQ(QenFunc242(A, 2, 2, 0, b, 0, x), kWarnRankDeficient);
  EXPECT_EQ(x[0].re, 9.0);
  EXPECT_EQ(QenFunc242(A, 2, 2, 0, b, -1, x), kSamplesNotPositive);
  EXPECT_EQ(x[0].re, 9.0);
  // A positive tol replaces DBL_EPSILON.
  const ComplexValue D[4] = {{1, 0}, {0, 0}, {0, 0}, {0, 1e-8}};
  // D is diag(1, 1e-8 i) and b1 = i, so a kept second singular value gives x1 = i / (1e-8 i) =
  // 1e8, purely real. A tol of 1e-9 keeps it, while 1e-8 drops it and leaves 0.
  ASSERT_EQ(SolveComplexSvd(D, 2, 2, b, 1, x, 1e-9), kSuccess);
  EXPECT_NEAR(x[1].re, 1e8, 1e-6);
  ASSERT_EQ(SolveComplexSvd(D, 2, 2, b, 1, x, 1e-8), kWarnRankDeficient);
  EXPECT_EQ(x[1].re, 0.0);
}

TEST(SolveComplexSvd, ChecksAndScratchFailures) {
  ComplexValue A[4] = {{1, 0}, {2, 0}, {3, 1}, {4, -1}};
  // The NaN is in place from the start, so the next two calls also show that the null output and
  // the zero column count are reported before the elements are looked at.
  ComplexValue b[2] = {{1, 0}, {NAN, 0}};
  ComplexValue x[2] = {{9, 9}, {9, 9}};
  EXPECT_EQ(QenFunc218(A, 2, 2, b, 0, nullptr), kWrongValueCount);
  EXPECT_EQ(QenFunc218(A, 2, 0, b, 0, x), kSamplesNotPositive);
  EXPECT_EQ(QenFunc218(A, 2, 2, b, 0, x), kNonFiniteInput);
  b[1] = {1, 1};
  // The infinity sits in an imaginary part, so both parts of an element have to be tested.
  A[2].im = INFINITY;
  EXPECT_EQ(QenFunc218(A, 2, 2, b, 0, x), kNonFiniteInput);
  EXPECT_EQ(x[0].re, 9.0);
  A[2].im = 1;
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc218(A, 2, 2, b, 0, x); }, [&] { EXPECT_EQ(x[0].re, 9.0); });
}

// ---- Positive definite ------------------------------------------------------------

TEST(SolvePositiveDefinite, ReadsOnlyTheLowerTriangle) {
  const int n = 5, nrhs = 3;
  std::vector<double> A = PositiveDefinite(n);
  const std::vector<double> expected = Filled(n * nrhs, 0.77, 0.1);
  // B is formed before the upper triangle is spoiled, so it belongs to the symmetric matrix that
  // the solver has to reconstruct from the lower half.
  std::vector<double> B = LoopProduct(A, expected, n, n, nrhs);
  // Garbage above the diagonal (finite, since the element test covers all of A).
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) A[i * n + j] = 1000.0 + i - j;
  std::vector<double> X(n * nrhs, NAN);
  // Type 1 selects the positive definite solve. A read from above the diagonal would bring in
  // values near 1000 and miss the bound by far.
  ASSERT_EQ(QenFunc241(A.data(), n, n, 1, B.data(), nrhs, X.data()), kSuccess);
  EXPECT_LT(MaxDifference(X, expected), 1e-14);
  ASSERT_EQ(QenFunc241(A.data(), n, n, 1, B.data(), nrhs, nullptr), kSuccess);
  // B now holds the solution, bit for bit the one from the call with a separate output.
  EXPECT_EQ(B, X);
  // The triangle selector of the internal solve: nonzero reads the upper one.
  const std::vector<double> sym = PositiveDefinite(n);
  std::vector<double> upper = sym;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) upper[i * n + j] = -500.0;
  const std::vector<double> b = LoopProduct(sym, expected, n, n, nrhs);
  // The third argument picks the triangle: 1 reads the upper one, so the -500s below the diagonal
  // must not matter. The vector form further down passes 0 for the lower one.
  ASSERT_EQ(SolvePositiveDefinite(upper.data(), n, 1, b.data(), nrhs, X.data()), kSuccess);
  EXPECT_LT(MaxDifference(X, expected), 1e-14);
  std::vector<double> x(n);
  // The first n numbers of `expected` serve as a plain vector here; they are not a column of the n
  // x nrhs matrix, whose columns have a stride of nrhs.
  std::vector<double> b1 = LoopProduct(sym, std::vector<double>(expected.begin(), expected.begin() + n), n, n, 1);
  ASSERT_EQ(SolvePositiveDefiniteVector(sym.data(), n, 0, b1.data(), x.data()), kSuccess);
  EXPECT_LT(MaxDifference(x, std::vector<double>(expected.begin(), expected.begin() + n)), 1e-14);
}

TEST(SolvePositiveDefinite, ChecksInOrder) {
  double A[4] = {1, 2, 2, 1};  // indefinite
  double B[2] = {1, 1};
  double X[2] = {9, 9};
  // Elimination gives 1 - 2 * 2 = -3 for the second pivot, which has no real square root. X keeps
  // its 9s, so nothing is stored before the factorization has succeeded.
  EXPECT_EQ(QenFunc197(A, 2, 2, B, 1, X), kNotPositiveDefinite);
  EXPECT_EQ(X[0], 9.0);
  EXPECT_EQ(QenFunc197(A, 2, 1, B, 1, X), kMatrixNotSquare);
  // 0 x 0 passes the squareness test and is refused for its size instead.
  EXPECT_EQ(QenFunc197(A, 0, 0, B, 1, X), kSamplesNotPositive);
  EXPECT_EQ(QenFunc241(A, 2, 2, 1, B, 0, X), kSamplesNotPositive);
  A[1] = NAN;  // above the diagonal, still tested
  EXPECT_EQ(QenFunc197(A, 2, 2, B, 1, X), kNonFiniteInput);
  // From here the lower triangle is 4, 2, 4 with determinant 16 - 4 = 12, so the matrix is
  // positive definite and the infinity in B is the sole reason for refusal. The 0 above the
  // diagonal does not match the 2 below it, but the solve does not read it.
  A[1] = 0;
  A[0] = 4;
  A[3] = 4;
  B[0] = -INFINITY;
  EXPECT_EQ(QenFunc197(A, 2, 2, B, 1, X), kNonFiniteInput);
  B[0] = 1;
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc197(A, 2, 2, B, 1, X); }, [&] { EXPECT_EQ(X[0], 9.0); });
}

TEST(SolvePositiveDefinite, ComplexHermitian) {
  // A = [[4, 1 - 2i], [1 + 2i, 6]], lower triangle given; upper garbage.
  const ComplexValue A[4] = {{4, 0}, {500, 500}, {1, 2}, {6, 0}};
  const ComplexValue x0[2] = {{1, -1}, {0.5, 2}};
  // b = A x0 with the Hermitian A.
  const testing::Complex a01(1, -2), a10(1, 2);
  // By hand: b0 = 4(1 - i) + (1 - 2i)(0.5 + 2i) = 8.5 - 3i and b1 = (1 + 2i)(1 - i) + 6(0.5 + 2i)
  // = 6 + 13i. Leaving out the conjugate for the upper element would give another b0, so the test
  // tells Hermitian from plain symmetric.
  const testing::Complex b0 = 4.0 * testing::ToComplex(x0[0]) + a01 * testing::ToComplex(x0[1]);
  const testing::Complex b1 = a10 * testing::ToComplex(x0[0]) + 6.0 * testing::ToComplex(x0[1]);
  ComplexValue b[2] = {testing::ToValue(b0), testing::ToValue(b1)};
  ComplexValue x[2];
  ASSERT_EQ(QenFunc218(A, 2, 2, b, 1, x), kSuccess);
  EXPECT_LT(MaxDifference(std::vector<ComplexValue>(x, x + 2), std::vector<ComplexValue>(x0, x0 + 2)),
            1e-14);
  // A null output returns the solution in b, so the upper-triangle case below builds its
  // right-hand side afresh in c.
  ASSERT_EQ(QenFunc242(A, 2, 2, 1, b, 1, nullptr), kSuccess);
  EXPECT_LT(MaxDifference(std::vector<ComplexValue>(b, b + 2), std::vector<ComplexValue>(x0, x0 + 2)),
            1e-14);
  // Upper triangle through the internal selector.
  const ComplexValue U[4] = {{4, 0}, {1, -2}, {-9, 9}, {6, 0}};
  ComplexValue c[2] = {testing::ToValue(b0), testing::ToValue(b1)};
  ASSERT_EQ(ComplexSolvePositiveDefinite(U, 2, 1, c, 1, x), kSuccess);
  EXPECT_LT(MaxDifference(std::vector<ComplexValue>(x, x + 2), std::vector<ComplexValue>(x0, x0 + 2)),
            1e-14);
  const ComplexValue indefinite[4] = {{1, 0}, {0, 0}, {0, 3}, {1, 0}};
  x[0] = {9, 9};
  // The second pivot is 1 - |3i|^2 = -8. The squared modulus counts: the plain square of 3i is -9
  // and would make the pivot positive.
  EXPECT_EQ(QenFunc218(indefinite, 2, 2, c, 1, x), kNotPositiveDefinite);
  EXPECT_EQ(x[0].re, 9.0);
  EXPECT_EQ(QenFunc218(indefinite, 1, 2, c, 1, x), kMatrixNotSquare);
  // No callback is given, so this sweep checks the status and the block count, not x.
  testing::ExpectEveryAllocationFailureReported([&] { return QenFunc218(A, 2, 2, c, 1, x); });
}

// ---- Triangular --------------------------------------------------------------------

TEST(SolveTriangular, LowerAndUpperReadOnlyTheirTriangle) {
  const int n = 6, nrhs = 2;
  const std::vector<double> full = Dominant(n, 0.53);
  const std::vector<double> expected = Filled(n * nrhs, 0.29, -0.3);
  for (int type : {2, 3}) {
    std::vector<double> T = full;
    // `clean` is the triangle with zeros elsewhere. B has to come from it, because multiplying by
    // T would spread the NaNs into the right-hand side.
    std::vector<double> clean(n * n, 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // Type 2 is the lower triangle and type 3 the upper one; the diagonal belongs to both.
        const bool inside = type == 2 ? j <= i : j >= i;
        if (inside) clean[i * n + j] = full[i * n + j];
        else T[i * n + j] = NAN;  // never read
      }
    std::vector<double> B = LoopProduct(clean, expected, n, n, nrhs);
    std::vector<double> X(n * nrhs);
    // Success with NaN in the other triangle means that the element test skips it too. The
    // positive definite solve behaves differently and tests the whole matrix.
    ASSERT_EQ(QenFunc241(T.data(), n, n, type, B.data(), nrhs, X.data()), kSuccess) << type;
    EXPECT_LT(MaxDifference(X, expected), 1e-14) << type;
    ASSERT_EQ(QenFunc241(T.data(), n, n, type, B.data(), nrhs, nullptr), kSuccess);
    EXPECT_EQ(B, X);
  }
}

TEST(SolveTriangular, RelativeSingularityAgainstExactZeroBackSubstitution) {
  // Lower [[1e-20, 0], [1, 1]]: the relative test refuses it, while the back
  // substitution of the transposed (upper) matrix solves it.
  const double L[4] = {1e-20, 0, 1, 1};
  // This vector serves both solves. The back substitution gives x1 = 2 and then x0 = (1e-20 - 2) /
  // 1e-20, about -2e20: huge but finite, hence kSuccess.
  double b[2] = {1e-20, 2};
  double x[2] = {9, 9};
  EXPECT_EQ(QenFunc197(L, 2, 2, b, 2, x), kMatrixSingular);
  EXPECT_EQ(x[0], 9.0);
  const double U[4] = {1e-20, 1, 0, 1};
  ASSERT_EQ(QenFunc11(U, b, 2, x), kSuccess);
  EXPECT_EQ(x[1], 2.0);
  // The squareness test comes before the size test.
  EXPECT_EQ(QenFunc197(L, 0, 1, b, 2, x), kMatrixNotSquare);
  // 0 x 0 is square, so this time the size is what gets refused.
  EXPECT_EQ(QenFunc197(L, 0, 0, b, 3, x), kSamplesNotPositive);
  EXPECT_EQ(QenFunc241(L, 2, 2, 5, b, 1, x), kInvalidSelection);
  // The shape, the type and the count are all wrong here; the type is the one reported, so the
  // selector is tested first.
  EXPECT_EQ(QenFunc241(L, -1, 7, 5, b, -4, x), kInvalidSelection);
  EXPECT_EQ(QenFunc241(L, 2, 2, 2, b, 0, x), kSamplesNotPositive);
  double inf[4] = {1, 0, INFINITY, 1};
  EXPECT_EQ(QenFunc197(inf, 2, 2, b, 2, x), kNonFiniteInput);
  // Clearing the infinity turns `inf` into the identity matrix, which leaves the NaN in b as the
  // only bad element and later serves the allocation sweep as a solvable system.
  inf[2] = 0;
  b[0] = NAN;
  EXPECT_EQ(QenFunc197(inf, 2, 2, b, 2, x), kNonFiniteInput);
  b[0] = 1;
  testing::ExpectEveryAllocationFailureReported(
      [&] { return QenFunc197(inf, 2, 2, b, 3, x); });
}

TEST(SolveTriangular, ComplexAndPacking) {
  // Upper [[2i, 1], [*, 1 + i]], x0 = (1, -i).
  const ComplexValue U[4] = {{0, 2}, {1, 0}, {NAN, NAN}, {1, 1}};
  ComplexValue b[2] = {{0 + 0, 2 - 1}, {1, -1}};  // 2i + (-i) = i ; (1+i)(-i) = 1 - i
  ComplexValue x[2];
  // Back substitution gives x1 = (1 - i) / (1 + i) = -i and x0 = (i - 1 * -i) / 2i = 1. The NaN
  // below the diagonal must stay unread.
  ASSERT_EQ(QenFunc218(U, 2, 2, b, 3, x), kSuccess);
  EXPECT_NEAR(x[0].re, 1.0, 1e-15);
  EXPECT_NEAR(x[0].im, 0.0, 1e-15);
  EXPECT_NEAR(x[1].re, 0.0, 1e-15);
  EXPECT_NEAR(x[1].im, -1.0, 1e-15);
  // The first diagonal element has modulus of about 1.4e-17 beside elements of 1, below the
  // relative precision of a double, so the lower solve treats it as zero.
  const ComplexValue tiny[4] = {{1e-17, 1e-17}, {0, 0}, {1, 0}, {1, 0}};
  EXPECT_EQ(QenFunc218(tiny, 2, 2, b, 2, x), kMatrixSingular);

  // Packed orders.
  const double A[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double packed[6];
  // Selectors 0 and 2 take the lower triangle column by column: 1, 4, 7, then 5, 8, then 9.
  ASSERT_EQ(PackTriangle(A, 3, 0, packed), kSuccess);
  EXPECT_EQ(std::vector<double>(packed, packed + 6), (std::vector<double>{1, 4, 7, 5, 8, 9}));
  ASSERT_EQ(PackTriangle(A, 3, 2, packed), kSuccess);
  EXPECT_EQ(std::vector<double>(packed, packed + 6), (std::vector<double>{1, 4, 7, 5, 8, 9}));
  // Selector 1 takes the upper triangle, again by columns: 1, then 2, 5, then 3, 6, 9. Packing by
  // rows would give 1, 2, 3, 5, 6, 9.
  ASSERT_EQ(PackTriangle(A, 3, 1, packed), kSuccess);
  EXPECT_EQ(std::vector<double>(packed, packed + 6), (std::vector<double>{1, 2, 5, 3, 6, 9}));
  EXPECT_EQ(PackTriangle(A, 3, 3, packed), kInvalidSelection);
  // Size and selector are both invalid; the size is reported, so it is tested first.
  EXPECT_EQ(PackTriangle(A, 0, 3, packed), kSamplesNotPositive);
  EXPECT_EQ(SolveTriangularPacked(packed, 0, A, 1, 2, nullptr), kInvalidSelection);
}

// ---- Banded -------------------------------------------------------------------------

// Dense n x n matrix of a band (kl sub-, ku superdiagonals).
std::vector<double> DenseOfBand(const std::vector<double>& band, int n, int kl, int ku) {
  std::vector<double> A(n * n, 0.0);
  for (int r = 0; r < kl + ku + 1; ++r)
    for (int j = 0; j < n; ++j) {
      // Band row r holds one diagonal and keeps the column index j, the layout LAPACK uses. Row 0
      // is the highest superdiagonal and row ku the main one. With ku = 1, element (r = 0, j = 2)
      // lands at (1, 2), while j = 0 gives i = -1, an unused corner that is skipped.
      const int i = j + r - ku;
      if (i >= 0 && i < n) A[i * n + j] = band[r * n + j];
    }
  return A;
}

TEST(SolveBanded, TridiagonalAndPentadiagonal) {
  // Tridiagonal n = 3; the unused corners hold NaN.
  const std::vector<double> tri = {NAN, 1, 2, 4, 5, 6, -1, 3, NAN};
  const std::vector<double> expected = {1, 2, -1};
  // The band stands for [[4, 1, 0], [-1, 5, 2], [0, 3, 6]], so b = (4 + 2, -1 + 10 - 2, 6 - 6) =
  // (6, 7, 0).
  std::vector<double> b = LoopProduct(DenseOfBand(tri, 3, 1, 1), expected, 3, 3, 1);
  // There is no separate output: the solution replaces b. A read of either NaN corner would show
  // up in it.
  ASSERT_EQ(SolveBanded(tri.data(), 3, 1, 1, b.data(), 1), kSuccess);
  EXPECT_LT(MaxDifference(b, expected), 1e-15);

  // Unequal kl and ku reveal a mix-up of the two counts, which the tridiagonal case cannot. The
  // band has 2 + 1 + 1 = 4 rows of 8 elements.
  const int n = 8, kl = 2, ku = 1, nrhs = 3;
  std::vector<double> band = Filled((kl + ku + 1) * n, 0.61, 0.0);
  // Band row ku is the main diagonal. Adding 4 makes its elements at least 3, against at most
  // three neighbours of size up to 1 in a row.
  for (int j = 0; j < n; ++j) band[ku * n + j] += 4;
  const std::vector<double> X = Filled(n * nrhs, 0.17, 0.2);
  std::vector<double> B = LoopProduct(DenseOfBand(band, n, kl, ku), X, n, n, nrhs);
  ASSERT_EQ(SolveBanded(band.data(), n, kl, ku, B.data(), nrhs), kSuccess);
  EXPECT_LT(MaxDifference(B, X), 1e-14);
}

TEST(SolveBanded, ChecksAndFailures) {
  const std::vector<double> tri = {0, 1, 2, 4, 5, 6, -1, 3, 0};
  std::vector<double> b = {1, 2, 3};
  const std::vector<double> b0 = b;
  // kl = ku = 2 would describe a full 3 x 3 matrix and is refused, although both counts are below
  // n.
  EXPECT_EQ(SolveBanded(tri.data(), 3, 2, 2, b.data(), 1), kWrongValueCount);
  EXPECT_EQ(SolveBanded(tri.data(), 3, -1, 1, b.data(), 1), kWrongValueCount);
  EXPECT_EQ(SolveBanded(tri.data(), 3, 1, -1, b.data(), 1), kWrongValueCount);
  // In 32 bits kl + ku + 1 would overflow, and a wrapped sum of -1 would look like a small band.
  // The test requires the refusal to hold for such counts too.
  EXPECT_EQ(SolveBanded(tri.data(), 3, INT32_MAX, INT32_MAX, b.data(), 1), kWrongValueCount);
  EXPECT_EQ(SolveBanded(tri.data(), 0, 1, 1, b.data(), 1), kSamplesNotPositive);
  EXPECT_EQ(SolveBanded(tri.data(), 3, 1, 1, b.data(), 0), kSamplesNotPositive);
  // As a dense matrix this is [[0, 1, 0], [1, 0, 1], [0, 1, 0]], whose first and last rows are
  // equal. The zero diagonal alone would not make it singular, since row exchanges get past the
  // first pivot.
  const std::vector<double> singular = {0, 1, 1, 0, 0, 0, 1, 1, 0};
  EXPECT_EQ(SolveBanded(singular.data(), 3, 1, 1, b.data(), 1), kMatrixSingular);
  // The test makes no promise about b after kMatrixSingular, so it is set back before further use.
  b = b0;
  std::vector<double> B(6, 1.0);
  // One and several right-hand sides are swept separately, with b for the single one and the 3 x 2
  // matrix B for two.
  for (int nrhs : {1, 2}) {
    testing::ExpectEveryAllocationFailureReported([&] {
      // Both arrays are refilled before each attempt because a successful solve overwrites its
      // right-hand side. A failure must then leave exactly these values, so scratch memory has to
      // be obtained before anything is written.
      b = b0;
      std::fill(B.begin(), B.end(), 1.0);
      return SolveBanded(tri.data(), 3, 1, 1, nrhs == 1 ? b.data() : B.data(), nrhs);
    }, [&] {
      EXPECT_EQ(b, b0);
      for (double v : B) EXPECT_EQ(v, 1.0);
    });
  }
}

}  // namespace
}  // namespace qen
