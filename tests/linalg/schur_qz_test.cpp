// Schur decompositions with ordering and the generalized eigenproblem / QZ
// decomposition: the factorizations reproduce A (and B), the forms are
// (quasi-)triangular, every ordering leaves the eigenvalue at position k
// equal to the eigenvalue of the diagonal block there with monotone keys,
// eigenvalues agree with LAPACK's dgeev/zgeev and dggev/zggev called
// directly and with numpy/scipy (tests/linalg/data/schur_qz_fixtures.txt,
// made by make_schur_qz_fixtures.py beside it), eigenvectors satisfy their equations, and the checks, the
// declined exchange and the failed allocations write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "frame/memory.h"
#include "linalg/block_ordering.h"
#include "linalg/lapack_kernels.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

using cd = std::complex<double>;
// Outputs are filled with this value before a call that should fail and compared with ==
// afterwards. 99 is exact in binary, so one changed bit is enough to show a write.
constexpr double kUntouched = 99.0;

// A fixed seed gives the same matrix on each run with the same standard library, so the tight
// tolerances below meet the same data every time. Elements are row-major and lie in [-1, 1).
std::vector<double> RandomMatrix(int32_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> a(n * n);
  for (double& v : a) v = u(engine);
  return a;
}

std::vector<ComplexValue> RandomComplexMatrix(int32_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<ComplexValue> a(n * n);
  // Braced initialisers are evaluated left to right, so the real part takes the earlier draw and
  // the imaginary part the next one. A call with parentheses would leave that order open.
  for (ComplexValue& v : a) v = {u(engine), u(engine)};
  return a;
}

cd C(const ComplexValue& z) { return {z.re, z.im}; }

// Largest |X Y W^op - A| over the elements, op = T or H.
double ProductError(const std::vector<cd>& X, const std::vector<cd>& Y, const std::vector<cd>& W,
                    const std::vector<cd>& A, int32_t n, bool conjugate) {
  double worst = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) {
      cd s = 0;
      for (int32_t k = 0; k < n; ++k) {
        for (int32_t l = 0; l < n; ++l) {
          // W is read as row j, column l while the product runs over l, and that swap is the
          // transpose. Conjugating as well gives W^H, which the complex forms need. The real tests
          // pass false.
          const cd w = conjugate ? std::conj(W[j * n + l]) : W[j * n + l];
          s += X[i * n + k] * Y[k * n + l] * w;
        }
      }
      // The error is absolute, not scaled by A. That suits the matrices here, whose elements are
      // of order one.
      worst = std::max(worst, std::abs(s - A[i * n + j]));
    }
  }
  return worst;
}

// The braces select the iterator-range constructor, because iterators do not convert to cd. Each
// double becomes a complex number with imaginary part 0, so real and complex tests can share
// ProductError and SameMultiset.
std::vector<cd> Widen(const std::vector<double>& a) { return {a.begin(), a.end()}; }
std::vector<cd> Widen(const std::vector<ComplexValue>& a) {
  std::vector<cd> out;
  for (const auto& z : a) out.push_back(C(z));
  return out;
}

// Eigenvalues of the 1 x 1 or 2 x 2 diagonal block of T starting at k.
std::vector<cd> BlockEigenvalues(const std::vector<double>& T, int32_t n, int32_t k, int32_t size) {
  if (size == 1) return {cd(T[k * n + k])};
  const double a = T[k * n + k], b = T[k * n + k + 1], c = T[(k + 1) * n + k],
               d = T[(k + 1) * n + k + 1];
  // The root is taken in complex arithmetic, so a negative radicand gives an imaginary part
  // instead of NaN. For the block [1 -2; 2 1], (a - d)^2 / 4 + b c = 0 - 4 = -4, its root is 2i,
  // and the results are 1 + 2i and 1 - 2i.
  const cd disc = std::sqrt(cd((a - d) * (a - d) / 4 + b * c));
  return {(a + d) / 2 + disc, (a + d) / 2 - disc};
}

// Sorts 1 and 2 order by real part, sorts 3 and 4 by modulus. The direction is not encoded here:
// callers take odd sorts as ascending and even ones as descending.
double Key(int32_t sort, cd z) { return sort <= 2 ? z.real() : std::abs(z); }

// Compares two sets of eigenvalues whose order may differ. Each x takes its nearest remaining
// partner in b, which is then removed, so repeated values have to occur equally often. {1, 1}
// against {1, 2} fails: the first 1 uses up the only 1, and the second is left with 2.
bool SameMultiset(std::vector<cd> a, std::vector<cd> b, double tol) {
  // Equal sizes also guarantee that b still holds an element in each round, so best can be
  // dereferenced. Two empty lists count as equal.
  if (a.size() != b.size()) return false;
  for (const cd& x : a) {
    auto best = std::min_element(b.begin(), b.end(), [&](const cd& p, const cd& q) {
      return std::abs(p - x) < std::abs(q - x);
    });
    // The bound is absolute near zero and relative for large values: tol at x = 0, but 101 tol at
    // |x| = 100.
    if (std::abs(*best - x) > tol * (1 + std::abs(x))) return false;
    b.erase(best);
  }
  return true;
}

// The matrix is taken by value because dgeev overwrites its input. Row-major data read as
// column-major is the transpose, which has the same eigenvalues, so no copy into the other layout
// is needed.
std::vector<cd> DirectEigenvalues(std::vector<double> a, int32_t n) {
  std::vector<double> wr(n), wi(n), work(8 * n);
  lapack_int info = 0, lwork = 8 * n, ld = 1;
  double unused;
  // With "N" for both sides no eigenvectors are formed, so one dummy double with leading dimension
  // 1 can stand for both vector arrays.
  LAPACK_dgeev("N", "N", &n, a.data(), &n, wr.data(), wi.data(), &unused, &ld, &unused, &ld,
               work.data(), &lwork, &info);
  std::vector<cd> out;
  for (int32_t k = 0; k < n; ++k) out.emplace_back(wr[k], wi[k]);
  return out;
}

// Runs one 7 x 7 matrix through sort 0, which asks for no order, and through the four orderings.
// The factors must reproduce A each time, and the spectrum must not change, since ordering only
// moves eigenvalues along the diagonal.
TEST(SchurDecomposition, RealFormsForEverySort) {
  const int32_t n = 7;
  const std::vector<double> A = RandomMatrix(n, 11);
  // dgeev on the transpose has the same eigenvalues.
  const std::vector<cd> direct = DirectEigenvalues(A, n);
  for (int32_t sort = 0; sort <= 4; ++sort) {
    SCOPED_TRACE(sort);
    std::vector<double> Z(n * n), T(n * n);
    std::vector<ComplexValue> w(n);
    ASSERT_EQ(QenFunc258(A.data(), n, sort, Z.data(), T.data(), w.data()), 0);
    // Tests A = Z T Z^T. Small error here says nothing about Z being orthogonal, so that is tested
    // on its own next.
    EXPECT_LT(ProductError(Widen(Z), Widen(T), Widen(Z), Widen(A), n, false), 1e-13);
    // Z orthogonal.
    for (int32_t i = 0; i < n; ++i) {
      for (int32_t j = 0; j < n; ++j) {
        double s = 0;
        // Sums down the rows for columns i and j, which gives element (i, j) of Z^T Z.
        for (int32_t k = 0; k < n; ++k) s += Z[k * n + i] * Z[k * n + j];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
      }
    }
    std::vector<cd> values;
    for (const auto& z : w) values.push_back(C(z));
    EXPECT_TRUE(SameMultiset(values, direct, 1e-12));
    // Quasi-triangular, the eigenvalue at k that of the block at k, pairs
    // adjacent with the positive imaginary part first, keys monotone.
    for (int32_t k = 0; k < n;) {
      // Starts two rows below the diagonal because T[k + 1][k] may hold the subdiagonal element of
      // a complex pair. That element is examined on the following line.
      for (int32_t i = k + 2; i < n; ++i) EXPECT_EQ(T[i * n + k], 0.0);
      // The test is against exact zero: a 1 x 1 block needs a true 0 below it, and a tiny leftover
      // would be taken for a 2 x 2 block. The k + 1 < n guard keeps the last row from reading past
      // T.
      const int32_t size = (k + 1 < n && T[(k + 1) * n + k] != 0.0) ? 2 : 1;
      const std::vector<cd> block = BlockEigenvalues(T, n, k, size);
      // Only the slice of w that belongs to this block is compared, which ties position k in w to
      // position k in T. The earlier comparison of whole spectra would accept any permutation.
      EXPECT_TRUE(SameMultiset(block, {values.begin() + k, values.begin() + k + size}, 1e-12)) << k;
      if (size == 2) {
        EXPECT_GT(w[k].im, 0.0);
        // Exact equality is meant: both members of a pair must carry the same two numbers, with
        // just the sign of the imaginary part changed.
        EXPECT_EQ(w[k + 1].im, -w[k].im);
        EXPECT_EQ(w[k + 1].re, w[k].re);
      }
      // Steps over the whole block, so the second row of a pair is not taken for the start of a
      // new one.
      k += size;
    }
    if (sort > 0) {
      for (int32_t k = 0; k + 1 < n; ++k) {
        const double a = Key(sort, values[k]), b = Key(sort, values[k + 1]);
        // The slack lets keys that differ only by rounding stand in either order. Both members of
        // a pair have the same key, so they pass in both directions.
        if (sort % 2 == 1) EXPECT_LE(a, b + 1e-12) << k;
        else EXPECT_GE(a, b - 1e-12) << k;
      }
    }
  }
}

// Uses small matrices whose eigenvalues can be read off, so the expected place of each one is
// known without LAPACK.
TEST(SchurDecomposition, SmallCasesOfTheOrdering) {
  // Upper triangular with diagonal 3, 1, 2.
  const double A[9] = {3, 1, 2, 0, 1, 4, 0, 0, 2};
  double Z[9], T[9];
  ComplexValue w[3];
  // Sort 1 is ascending by real part, so the diagonal 3, 1, 2 must become 1, 2, 3 in both w and T.
  // This takes real exchanges, which is why Z and T are then checked by reconstruction.
  ASSERT_EQ(QenFunc258(A, 3, 1, Z, T, w), 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(w[k].re, k + 1.0, 1e-14);
    EXPECT_EQ(w[k].im, 0.0);
    EXPECT_NEAR(T[k * 3 + k], k + 1.0, 1e-14);
  }
  EXPECT_LT(ProductError(Widen(std::vector<double>(Z, Z + 9)), Widen(std::vector<double>(T, T + 9)),
                         Widen(std::vector<double>(Z, Z + 9)), Widen(std::vector<double>(A, A + 9)),
                         3, false),
            1e-14);
  ASSERT_EQ(QenFunc258(A, 3, 2, nullptr, T, w), 0);  // Z may be null
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(w[k].re, 3.0 - k, 1e-14);
  // Equal keys stay: modulus of 2 and -2.
  const double D[4] = {2, 1, 0, -2};
  double T2[4];
  ComplexValue w2[2];
  ASSERT_EQ(QenFunc258(D, 2, 3, nullptr, T2, w2), 0);
  EXPECT_EQ(w2[0].re, 2.0);
  EXPECT_EQ(w2[1].re, -2.0);
  // Eigenvalues 5 and 1 +- 2i: the pair moves in front of 5 for sort 1 and 3.
  const double P[9] = {5, 1, 0.5, 0, 1, -2, 0, 2, 1};
  // Both keys put the pair first: its real part 1 is below 5 for sort 1, and its modulus sqrt(5),
  // about 2.24, is below 5 for sort 3.
  for (int32_t sort : {1, 3}) {
    ASSERT_EQ(QenFunc258(P, 3, sort, Z, T, w), 0);
    EXPECT_NEAR(w[0].re, 1.0, 1e-13);
    EXPECT_NEAR(w[0].im, 2.0, 1e-13);
    EXPECT_NEAR(w[1].im, -2.0, 1e-13);
    EXPECT_NEAR(w[2].re, 5.0, 1e-13);
    EXPECT_NE(T[1 * 3 + 0], 0.0);  // the leading 2 x 2 block holds the pair
  }
}

// The complex counterpart of the real test. T is fully triangular here, so each eigenvalue stands
// alone on the diagonal and no block size has to be worked out.
TEST(SchurDecomposition, ComplexFormsForEverySort) {
  const int32_t n = 6;
  const std::vector<ComplexValue> A = RandomComplexMatrix(n, 5);
  // zgeev destroys its matrix argument, so it gets a copy, and A stays intact for the five
  // decompositions below.
  std::vector<ComplexValue> direct(n), copy = A, work(4 * n);
  std::vector<double> rwork(2 * n);
  lapack_int info = 0, lwork = 4 * n, ld = 1;
  ComplexValue unused;
  LAPACK_zgeev("N", "N", &n, copy.data(), &n, direct.data(), &unused, &ld, &unused, &ld,
               work.data(), &lwork, rwork.data(), &info);
  for (int32_t sort = 0; sort <= 4; ++sort) {
    SCOPED_TRACE(sort);
    std::vector<ComplexValue> Z(n * n), T(n * n), w(n);
    ASSERT_EQ(QenFunc259(A.data(), n, sort, Z.data(), T.data(), w.data()), 0);
    // The last argument selects Z^H. With a plain transpose the product would not give A back for
    // complex Z.
    EXPECT_LT(ProductError(Widen(Z), Widen(T), Widen(Z), Widen(A), n, true), 1e-13);
    std::vector<cd> values = Widen(w);
    EXPECT_TRUE(SameMultiset(values, Widen(direct), 1e-12));
    for (int32_t k = 0; k < n; ++k) {
      // Starts directly below the diagonal, since the complex form has no 2 x 2 blocks. The zeros
      // must be exact, not merely small.
      for (int32_t i = k + 1; i < n; ++i) EXPECT_EQ(C(T[i * n + k]), cd(0.0));
      EXPECT_LT(std::abs(C(T[k * n + k]) - values[k]), 1e-12) << k;
      if (sort > 0 && k + 1 < n) {
        const double a = Key(sort, values[k]), b = Key(sort, values[k + 1]);
        if (sort % 2 == 1) EXPECT_LE(a, b + 1e-12);
        else EXPECT_GE(a, b - 1e-12);
      }
    }
  }
}

// Covers the ways a decomposition can refuse or give up: bad arguments, non-finite input, a
// declined exchange and a failed allocation. The outputs are inspected together near the end, so a
// write by one of the earlier calls would still show.
TEST(SchurDecomposition, ChecksDeclinedSwapsAndMemoryWriteNothing) {
  const double A[4] = {1, 2, 3, 4};
  double Z[4] = {kUntouched, kUntouched, kUntouched, kUntouched}, T[4] = {kUntouched};
  ComplexValue w[2] = {{kUntouched, 0}, {kUntouched, 0}};
  // Both n = 0 and sort = 5 are invalid here. Getting -20061 shows that the sort is checked before
  // n.
  EXPECT_EQ(QenFunc258(A, 0, 5, Z, T, w), -20061);
  EXPECT_EQ(QenFunc258(A, 2, -1, Z, T, w), -20061);
  // With a valid sort the same n = 0 gives -20003.
  EXPECT_EQ(QenFunc258(A, 0, 1, Z, T, w), -20003);
  const double bad[4] = {1, std::numeric_limits<double>::quiet_NaN(), 3, 4};
  EXPECT_EQ(QenFunc258(bad, 2, 1, Z, T, w), -20068);
  const ComplexValue cbad[1] = {{std::numeric_limits<double>::infinity(), 0}};
  ComplexValue cz[1] = {{kUntouched, 0}}, ct[1], cw[1] = {{kUntouched, 0}};
  EXPECT_EQ(QenFunc259(cbad, 1, 1, cz, ct, cw), -20068);
  // The infinite element is still in place, yet the bad sort is what gets reported, so the
  // selector is checked before the elements are scanned.
  EXPECT_EQ(QenFunc259(cbad, 1, 7, cz, ct, cw), -20061);
  // A block swap that LAPACK declines stops the ordering: -20073, nothing
  // written.
  const double U[9] = {3, 1, 2, 0, 1, 4, 0, 0, 2};
  double Z3[9], T3[9];
  std::fill(Z3, Z3 + 9, kUntouched);
  std::fill(T3, T3 + 9, kUntouched);
  ComplexValue w3[3] = {{kUntouched, 0}, {kUntouched, 0}, {kUntouched, 0}};
  // Arms the hook that makes a block exchange fail. It is set back to 0 right after the call,
  // since it would otherwise reach into the later calls of this test.
  qen::testing::DeclineBlockSwap(1);
  EXPECT_EQ(QenFunc258(U, 3, 1, Z3, T3, w3), -20073);
  qen::testing::DeclineBlockSwap(0);
  // Diagonal 2 and 1 + i. Ascending real parts need the two exchanged, so the armed hook is
  // certain to be met.
  const ComplexValue CU[4] = {{2, 0}, {1, 0}, {0, 0}, {1, 1}};
  ComplexValue cz2[4], ct2[4], cw2[2] = {{kUntouched, 0}, {kUntouched, 0}};
  qen::testing::DeclineBlockSwap(1);
  EXPECT_EQ(QenFunc259(CU, 2, 1, cz2, ct2, cw2), -20073);
  qen::testing::DeclineBlockSwap(0);
  EXPECT_EQ(cw2[0].re, kUntouched);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Z3[i] == kUntouched && T3[i] == kUntouched);
  EXPECT_EQ(w3[0].re, kUntouched);
  EXPECT_EQ(Z[0], kUntouched);
  EXPECT_EQ(w[0].re, kUntouched);
  EXPECT_EQ(cz[0].re, kUntouched);
  // Every scratch allocation failing in turn.
  const std::vector<double> M = RandomMatrix(5, 3);
  // Taken before the loop so that the count at the end can reveal scratch memory kept by one of
  // the failing runs.
  const std::int64_t live = qen::testing::LiveBlockCount();
  // Fails the first allocation, then the second, and so on. Once k exceeds the number of
  // allocations the call makes, nothing fails, the status is 0 and the loop ends.
  for (int k = 1;; ++k) {
    std::vector<double> z(25, kUntouched), t(25, kUntouched);
    std::vector<ComplexValue> e(5, ComplexValue{kUntouched, 0});
    qen::testing::FailAllocation(k);
    const StatusCode status = QenFunc258(M.data(), 5, 4, z.data(), t.data(), e.data());
    // Disarmed before anything is checked, so a later allocation cannot meet a failure left over
    // from this round.
    qen::testing::FailAllocation(0);
    if (status == 0) break;
    EXPECT_EQ(status, -20001) << k;
    EXPECT_EQ(z[0], kUntouched);
    EXPECT_EQ(e[0].re, kUntouched);
    // Stops the loop if success never comes, for example if the hook kept failing whatever k was.
    ASSERT_LT(k, 30);
  }
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
}

// dggev on (A, B) for the generalized eigenvalues.
std::vector<cd> DirectGeneralized(std::vector<double> a, std::vector<double> b, int32_t n) {
  // a and b are taken by value because dggev overwrites both.
  std::vector<double> ar(n), ai(n), be(n), work(16 * n);
  lapack_int info = 0, lwork = 16 * n, ld = 1;
  double unused;
  // Column-major images: the transposes have the same generalized
  // eigenvalues.
  LAPACK_dggev("N", "N", &n, a.data(), &n, b.data(), &n, ar.data(), ai.data(), be.data(), &unused,
               &ld, &unused, &ld, work.data(), &lwork, &info);
  std::vector<cd> out;
  // dggev returns each eigenvalue as a numerator and a denominator. Dividing is fine for the
  // random B used here; a zero be[k] would give a non-finite value, which SameMultiset could not
  // match.
  for (int32_t k = 0; k < n; ++k) out.push_back(cd(ar[k], ai[k]) / be[k]);
  return out;
}

// Checks the QZ forms, the ordering and both sets of eigenvectors for one real pair (A, B). The
// residuals use the original matrices, so they also show that the eigenvectors follow alpha and
// beta after reordering.
TEST(GeneralizedEigen, RealQzFormsOrderingsAndVectors) {
  const int32_t n = 6;
  const std::vector<double> A = RandomMatrix(n, 21), B = RandomMatrix(n, 22);
  const std::vector<cd> direct = DirectGeneralized(A, B, n);
  for (int32_t sort = 0; sort <= 4; ++sort) {
    SCOPED_TRACE(sort);
    std::vector<double> S(n * n), T(n * n), Q(n * n), Z(n * n), beta(n);
    std::vector<ComplexValue> alpha(n), left(n * n), right(n * n);
    ASSERT_EQ(QenFunc256(A.data(), B.data(), n, sort, S.data(), T.data(), Q.data(), Z.data(),
                         alpha.data(), beta.data(), left.data(), right.data()),
              0);
    // The same Q and Z have to serve both products: A = Q S Z^T here and B = Q T Z^T on the next
    // line.
    EXPECT_LT(ProductError(Widen(Q), Widen(S), Widen(Z), Widen(A), n, false), 1e-13);
    EXPECT_LT(ProductError(Widen(Q), Widen(T), Widen(Z), Widen(B), n, false), 1e-13);
    std::vector<cd> lambda;
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_GE(beta[k], 0.0);
      // Only the ratio is compared with LAPACK, because alpha and beta may share an arbitrary
      // scale.
      lambda.push_back(C(alpha[k]) / beta[k]);
      // T must be strictly triangular even where S has a 2 x 2 block. S is checked from the second
      // row below the diagonal, which leaves room for those blocks.
      for (int32_t i = k + 1; i < n; ++i) EXPECT_EQ(T[i * n + k], 0.0);
      for (int32_t i = k + 2; i < n; ++i) EXPECT_EQ(S[i * n + k], 0.0);
    }
    EXPECT_TRUE(SameMultiset(lambda, direct, 1e-11));
    for (int32_t k = 0; k + 1 < n; ++k) {
      // Entered at the first member of a complex pair only, the one with the positive imaginary
      // part. At the second member the condition is false, so a pair is not compared with its
      // neighbour.
      if (alpha[k].im > 0) {
        // The members of a pair may have different beta, so their alphas need not be conjugates;
        // the ratios are. Cross-multiplying tests this without a division: imaginary parts 2 and
        // -6 with beta 1 and 3 give -6 * 1 = -2 * 3.
        EXPECT_NEAR(alpha[k + 1].im * beta[k], -alpha[k].im * beta[k + 1],
                    1e-13 * std::fabs(alpha[k].im * beta[k + 1]));
      }
      if (sort > 0) {
        const double a = Key(sort, lambda[k]), b = Key(sort, lambda[k + 1]);
        if (sort % 2 == 1) EXPECT_LE(a, b + 1e-11) << k;
        else EXPECT_GE(a, b - 1e-11) << k;
      }
    }
    // beta A x = alpha B x and beta y^H A = alpha y^H B.
    for (int32_t j = 0; j < n; ++j) {
      double worstRight = 0, worstLeft = 0;
      for (int32_t i = 0; i < n; ++i) {
        cd r = 0, l = 0;
        for (int32_t k = 0; k < n; ++k) {
          // Eigenvector j is column j, hence right[k * n + j]. Multiplying by beta instead of
          // dividing by it keeps the residual finite even for an infinite eigenvalue.
          r += beta[j] * A[i * n + k] * C(right[k * n + j]) - C(alpha[j]) * B[i * n + k] * C(right[k * n + j]);
          // The left vector multiplies from the left, so the sum runs down column i of A and B and
          // the vector is conjugated.
          l += std::conj(C(left[k * n + j])) * (beta[j] * A[k * n + i] - C(alpha[j]) * B[k * n + i]);
        }
        worstRight = std::max(worstRight, std::abs(r));
        worstLeft = std::max(worstLeft, std::abs(l));
      }
      EXPECT_LT(worstRight, 1e-12) << j;
      EXPECT_LT(worstLeft, 1e-12) << j;
    }
  }
  // The eigenvalue export: lambda = alpha / beta, both vector sides.
  std::vector<ComplexValue> lambda(n), left(n * n), right(n * n);
  ASSERT_EQ(QenFunc252(A.data(), B.data(), n, lambda.data(), left.data(), right.data()), 0);
  EXPECT_TRUE(SameMultiset(Widen(lambda), direct, 1e-11));
  // Both vector outputs may be null when only the eigenvalues are wanted.
  ASSERT_EQ(QenFunc252(A.data(), B.data(), n, lambda.data(), nullptr, nullptr), 0);
}

// Covers pairs where alpha / beta is an ordinary eigenvalue, infinite or 0 / 0.
TEST(GeneralizedEigen, InfiniteUndeterminedAndIdentity) {
  // B = I: the standard eigenvalues.
  const std::vector<double> A = RandomMatrix(4, 8);
  std::vector<double> I(16, 0.0);
  // A step of n + 1 = 5 walks down the diagonal of the 4 x 4 matrix.
  for (int k = 0; k < 4; ++k) I[k * 5] = 1.0;
  std::vector<ComplexValue> lambda(4);
  ASSERT_EQ(QenFunc252(A.data(), I.data(), 4, lambda.data(), nullptr, nullptr), 0);
  EXPECT_TRUE(SameMultiset(Widen(lambda), DirectEigenvalues(A, 4), 1e-12));
  // diag(1, 2) against diag(1, 0): one finite eigenvalue 1, one infinite.
  const double D[4] = {1, 0, 0, 2}, E[4] = {1, 0, 0, 0};
  ComplexValue l2[2];
  ASSERT_EQ(QenFunc252(D, E, 2, l2, nullptr, nullptr), 0);
  // No order is promised without a sort, so the index of the finite eigenvalue is looked up first
  // and the other one is then expected to be infinite.
  const int finite = std::isfinite(l2[0].re) ? 0 : 1;
  EXPECT_NEAR(l2[finite].re, 1.0, 1e-15);
  // One non-finite part is enough, since dividing a complex number by zero can leave infinity in
  // one part and something else in the other.
  EXPECT_FALSE(std::isfinite(l2[1 - finite].re) && std::isfinite(l2[1 - finite].im));
  double S[4], T[4], beta[2];
  ComplexValue alpha[2];
  // The infinite eigenvalue counts as larger than the finite 1, so ascending order puts it last.
  // It shows as an exact beta of 0; the division itself is not done in this export.
  ASSERT_EQ(QenFunc256(D, E, 2, 1, S, T, nullptr, nullptr, alpha, beta, nullptr, nullptr), 0);
  EXPECT_GT(beta[0], 0.0);
  EXPECT_EQ(beta[1], 0.0);
  // Descending order turns this round, and the zero beta moves to the front.
  ASSERT_EQ(QenFunc256(D, E, 2, 2, S, T, nullptr, nullptr, alpha, beta, nullptr, nullptr), 0);
  EXPECT_EQ(beta[0], 0.0);
  EXPECT_GT(beta[1], 0.0);
  // A = B = 0 with sorting: undetermined, no reordering, 20005.
  const double zero[4] = {0, 0, 0, 0};
  // Each eigenvalue is 0 / 0 and has no key to sort by. The status is positive, unlike the
  // negative codes of the refused calls.
  EXPECT_EQ(QenFunc256(zero, zero, 2, 1, S, T, nullptr, nullptr, alpha, beta, nullptr, nullptr),
            20005);
  const ComplexValue czero[4] = {};
  ComplexValue cS[4], cT[4], ca[2], cb[2];
  EXPECT_EQ(QenFunc257(czero, czero, 2, 3, cS, cT, nullptr, nullptr, ca, cb, nullptr, nullptr),
            20005);
}

// In the complex export beta is complex too, so both the ratio and the residual use complex beta.
// The residual check covers the right vectors.
TEST(GeneralizedEigen, ComplexQzFormsAndOrderings) {
  const int32_t n = 5;
  const std::vector<ComplexValue> A = RandomComplexMatrix(n, 31), B = RandomComplexMatrix(n, 32);
  // zggev overwrites both matrices, so it works on copies. Reading them as column-major passes the
  // transposes, whose generalized eigenvalues are the same.
  std::vector<ComplexValue> ca = A, cb = B, a(n), b(n), work(8 * n);
  std::vector<double> rwork(8 * n);
  lapack_int info = 0, lwork = 8 * n, ld = 1;
  ComplexValue unused;
  LAPACK_zggev("N", "N", &n, ca.data(), &n, cb.data(), &n, a.data(), b.data(), &unused, &ld,
               &unused, &ld, work.data(), &lwork, rwork.data(), &info);
  std::vector<cd> direct;
  for (int32_t k = 0; k < n; ++k) direct.push_back(C(a[k]) / C(b[k]));
  for (int32_t sort = 0; sort <= 4; ++sort) {
    SCOPED_TRACE(sort);
    std::vector<ComplexValue> S(n * n), T(n * n), Q(n * n), Z(n * n), alpha(n), beta(n),
        left(n * n), right(n * n);
    ASSERT_EQ(QenFunc257(A.data(), B.data(), n, sort, S.data(), T.data(), Q.data(), Z.data(),
                         alpha.data(), beta.data(), left.data(), right.data()),
              0);
    EXPECT_LT(ProductError(Widen(Q), Widen(S), Widen(Z), Widen(A), n, true), 1e-13);
    EXPECT_LT(ProductError(Widen(Q), Widen(T), Widen(Z), Widen(B), n, true), 1e-13);
    std::vector<cd> lambda;
    for (int32_t k = 0; k < n; ++k) lambda.push_back(C(alpha[k]) / C(beta[k]));
    EXPECT_TRUE(SameMultiset(lambda, direct, 1e-11));
    // The sort > 0 condition skips the loop altogether for the unsorted run, which has no order to
    // test.
    for (int32_t k = 0; k + 1 < n && sort > 0; ++k) {
      const double x = Key(sort, lambda[k]), y = Key(sort, lambda[k + 1]);
      if (sort % 2 == 1) EXPECT_LE(x, y + 1e-11);
      else EXPECT_GE(x, y - 1e-11);
    }
    for (int32_t j = 0; j < n; ++j) {
      double worst = 0;
      for (int32_t i = 0; i < n; ++i) {
        cd r = 0;
        for (int32_t k = 0; k < n; ++k) {
          r += (C(beta[j]) * C(A[i * n + k]) - C(alpha[j]) * C(B[i * n + k])) * C(right[k * n + j]);
        }
        worst = std::max(worst, std::abs(r));
      }
      EXPECT_LT(worst, 1e-12) << j;
    }
  }
  std::vector<ComplexValue> lambda(n);
  ASSERT_EQ(QenFunc253(A.data(), B.data(), n, lambda.data(), nullptr, nullptr), 0);
  EXPECT_TRUE(SameMultiset(Widen(lambda), direct, 1e-11));
}

// The exports do not agree on which argument is checked first, and callers can see the difference
// in the status. The test pins the order for each of them.
TEST(GeneralizedEigen, ChecksInEachExportsOrder) {
  const double A[4] = {1, 2, 3, 4}, nan[4] = {1, std::nan(""), 0, 1};
  double S[4] = {kUntouched}, T[4], Q[4], Z[4], beta[2];
  ComplexValue alpha[2] = {{kUntouched, 0}}, lambda[2] = {{kUntouched, 0}}, left[4], right[4];
  // n = 0 and sort = 5 together give -20003, so this export looks at n first. Its complex
  // counterpart below gets the same two faults and reports the sort, -20061.
  EXPECT_EQ(QenFunc256(A, A, 0, 5, S, T, Q, Z, alpha, beta, left, right), -20003);
  EXPECT_EQ(QenFunc256(A, A, 2, 5, S, T, Q, Z, alpha, beta, left, right), -20061);
  EXPECT_EQ(QenFunc256(nan, A, 2, 1, S, T, Q, Z, alpha, beta, left, right), -20068);
  // The NaN is now in B, which shows that the second matrix is scanned as well.
  EXPECT_EQ(QenFunc256(A, nan, 2, 1, S, T, Q, Z, alpha, beta, left, right), -20068);
  const ComplexValue cA[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  ComplexValue cS[4], cT[4], ca[2], cb[2];
  EXPECT_EQ(QenFunc257(cA, cA, 0, 5, cS, cT, nullptr, nullptr, ca, cb, nullptr, nullptr), -20061);
  EXPECT_EQ(QenFunc257(cA, cA, 0, 1, cS, cT, nullptr, nullptr, ca, cb, nullptr, nullptr), -20003);
  EXPECT_EQ(QenFunc252(A, A, 0, lambda, left, right), -20003);
  EXPECT_EQ(QenFunc252(nan, A, 2, lambda, left, right), -20068);
  EXPECT_EQ(QenFunc253(cA, cA, -1, lambda, left, right), -20003);
  EXPECT_EQ(S[0], kUntouched);
  EXPECT_EQ(alpha[0].re, kUntouched);
  EXPECT_EQ(lambda[0].re, kUntouched);
  // An exchange that LAPACK declines: -20073.
  const std::vector<double> M = RandomMatrix(4, 41), N = RandomMatrix(4, 42);
  std::vector<double> s(16), t(16), b(4);
  std::vector<ComplexValue> al(4);
  // (An ascending or a descending order needs at least one exchange.)
  int declined = 0;
  // One of the two directions may already hold after the unsorted decomposition and then succeeds
  // without an exchange. Each status may therefore be 0 or -20073, but at least one has to be
  // declined.
  for (int32_t sort : {1, 2}) {
    qen::testing::DeclineBlockSwap(1);
    const StatusCode status = QenFunc256(M.data(), N.data(), 4, sort, s.data(), t.data(), nullptr,
                                         nullptr, al.data(), b.data(), nullptr, nullptr);
    qen::testing::DeclineBlockSwap(0);
    EXPECT_TRUE(status == 0 || status == -20073) << status;
    // The comparison is evaluated first, so this adds 1 for a declined run and 0 otherwise.
    declined += status == -20073;
  }
  EXPECT_GE(declined, 1);
  // Every scratch allocation failing in turn.
  const std::int64_t live = qen::testing::LiveBlockCount();
  // The same scheme as in the Schur test, here with both vector outputs requested so that the
  // allocations made for them are covered too.
  for (int k = 1;; ++k) {
    std::vector<ComplexValue> l(16), r(16);
    qen::testing::FailAllocation(k);
    const StatusCode status = QenFunc256(M.data(), N.data(), 4, 3, s.data(), t.data(), nullptr,
                                         nullptr, al.data(), b.data(), l.data(), r.data());
    qen::testing::FailAllocation(0);
    if (status == 0) break;
    EXPECT_EQ(status, -20001) << k;
    ASSERT_LT(k, 40);
  }
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
}

// Takes the first line with this key and reads its numbers as pairs of real and imaginary part.
std::vector<cd> FixtureValues(const char* key) {
  for (const auto& line : qen::testing::ReadKeyedValues("linalg/data/schur_qz_fixtures.txt")) {
    if (line.key != key) continue;
    std::vector<cd> values;
    // Testing i + 1 keeps an unpaired last number from being read together with an element past
    // the end.
    for (size_t i = 0; i + 1 < line.values.size(); i += 2) {
      values.emplace_back(line.values[i], line.values[i + 1]);
    }
    return values;
  }
  // An unknown key gives an empty list, which then fails the size check in SameMultiset, so a
  // missing fixture cannot pass unnoticed.
  return {};
}

TEST(SchurAndQz, EigenvaluesMatchNumpyAndScipy) {
  // These elements belong together with the stored eigenvalues. Changing one means regenerating
  // the fixture file.
  const double A[16] = {4, -2, 1, 0.5, 3, 1, -1, 2, 0.5, 2, -3, 1, 1, -1, 2, 2};
  const double B[16] = {2, 1, 0, 0.5, 0, 3, 1, -1, 1, 0, 1, 0, 0.5, 1, -2, 4};
  const ComplexValue CA[9] = {{1, 2}, {-1, 0}, {0, 0.5}, {2, 0}, {3, -1},
                              {1, 0}, {0, -1}, {1, 1},   {-2, 0}};
  const ComplexValue CB[9] = {{2, 0}, {0, 1}, {0, 0}, {0.5, 0}, {1, -1},
                              {1, 0}, {0, 0}, {1, 0}, {3, 1}};
  double T[16];
  ComplexValue w[4], cT[9], cw[3], lambda[4];
  // The sort has no effect on the result here, because SameMultiset ignores order.
  ASSERT_EQ(QenFunc258(A, 4, 3, nullptr, T, w), 0);
  EXPECT_TRUE(SameMultiset(Widen(std::vector<ComplexValue>(w, w + 4)), FixtureValues("eig_real"),
                           1e-13));
  ASSERT_EQ(QenFunc259(CA, 3, 2, nullptr, cT, cw), 0);
  EXPECT_TRUE(SameMultiset(Widen(std::vector<ComplexValue>(cw, cw + 3)),
                           FixtureValues("eig_complex"), 1e-13));
  ASSERT_EQ(QenFunc252(A, B, 4, lambda, nullptr, nullptr), 0);
  EXPECT_TRUE(SameMultiset(Widen(std::vector<ComplexValue>(lambda, lambda + 4)),
                           FixtureValues("gen_real"), 1e-12));
  ASSERT_EQ(QenFunc253(CA, CB, 3, lambda, nullptr, nullptr), 0);
  EXPECT_TRUE(SameMultiset(Widen(std::vector<ComplexValue>(lambda, lambda + 3)),
                           FixtureValues("gen_complex"), 1e-12));
  EXPECT_EQ(FixtureValues("gen_real").size(), 4u);
}

}  // namespace
