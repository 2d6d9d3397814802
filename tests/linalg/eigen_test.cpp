// Eigenproblems, balancing and Hessenberg form: A V = V diag(w), SciPy's
// eigenvalues and LAPACK's balancing (through SciPy) as oracles, the
// companion matrix's eigenvalues as the polynomial's roots, and the checks
// in order.
#include "linalg/eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "linalg/balance_hessenberg.h"
#include "linalg/special_matrices.h"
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
using testing::RealMatrix;
using testing::ReferenceValues;
using testing::ToComplex;

// Records in this file are looked up by name: G55.A gives a matrix, G55.eig its expected
// eigenvalues.
constexpr char kFile[] = "linalg/data/decomposition_reference.txt";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Outputs are filled with this before a call, so an entry the call left alone can be told from one
// it wrote or cleared to zero.
constexpr ComplexValue kSentinel{-999.0, 999.0};

// Orders by real part, then by imaginary part. Real parts within 1e-9 count as equal, so a
// conjugate pair whose real parts differ by rounding still sorts by imaginary part: (1e-17, -1)
// comes before (0, 1). The eigenvalues given to it need real parts that are either this close or
// clearly apart, or the order is not well defined.
std::vector<Complex> Sorted(std::vector<Complex> w) {
  std::sort(w.begin(), w.end(), [](const Complex& a, const Complex& b) {
    if (std::fabs(a.real() - b.real()) > 1e-9) return a.real() < b.real();
    return a.imag() < b.imag();
  });
  return w;
}

std::vector<Complex> AsComplex(const std::vector<ComplexValue>& v) {
  std::vector<Complex> out;
  for (const ComplexValue& z : v) out.push_back(ToComplex(z));
  return out;
}

// Compares entry by entry, so both lists must already be in the same order. Lists of different
// length give infinity, which fails every upper bound and keeps the loop from reading past the end
// of b.
double MaxDistance(const std::vector<Complex>& a, const std::vector<Complex>& b) {
  if (a.size() != b.size()) return INFINITY;
  double worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// Gives a real matrix zero imaginary parts, so that one complex residual check serves the real,
// symmetric and complex solvers.
std::vector<ComplexValue> Promote(const std::vector<double>& A) {
  std::vector<ComplexValue> out;
  for (double v : A) out.push_back({v, 0.0});
  return out;
}

// Every column k of V has unit length and A v_k = w_k v_k.
void ExpectEigenpairs(const std::vector<ComplexValue>& A, int n,
                      const std::vector<ComplexValue>& w,
                      const std::vector<ComplexValue>& V, double tol) {
  // Matrices are stored by rows and eigenvectors stand in columns, so vector k is V[i * n + k] for
  // i = 0 to n - 1. One product gives A v_k for all k.
  const std::vector<ComplexValue> AV = LoopProduct(A, V, n, n, n);
  for (int k = 0; k < n; ++k) {
    double length = 0;
    for (int i = 0; i < n; ++i) {
      const Complex v = ToComplex(V[i * n + k]);
      // std::norm is the squared magnitude, so the sum is the squared length. It needs no square
      // root, since 1 squared is still 1.
      length += std::norm(v);
      EXPECT_LT(std::abs(ToComplex(AV[i * n + k]) - ToComplex(w[k]) * v), tol)
          << "column " << k << " row " << i;
    }
    EXPECT_NEAR(length, 1.0, 1e-14) << "column " << k;
  }
}

// Solves once with vectors and compares with the reference, then repeats without vectors to see
// that the eigenvalues do not depend on what was asked for.
TEST(EigenGeneralTest, MatchesScipyAndGivesRightEigenvectors) {
  Matrix<double> A = RealMatrix("G55.A", kFile);
  const int n = A.rows;
  std::vector<ComplexValue> w(n, kSentinel), V(n * n, kSentinel);
  ASSERT_EQ(QenFunc201(A.values.data(), n, 1, w.data(), V.data()), 0);
  // The solver's order is not that of the reference, so w is sorted first. The reference is used
  // as it stands and must therefore be stored in the order Sorted gives.
  EXPECT_LT(MaxDistance(Sorted(AsComplex(w)),
                        AsComplex(testing::Pairs(ReferenceValues("G55.eig", kFile)))),
            1e-13);
  ExpectEigenpairs(Promote(A.values), n, w, V, 1e-13);
  // A conjugate pair stands as two entries, the positive imaginary part first.
  for (int k = 0; k < n; ++k) {
    if (w[k].im != 0) {
      // Stops the test before w[k + 1] is read past the end, should the last eigenvalue be complex
      // without a partner.
      ASSERT_LT(k + 1, n);
      EXPECT_GT(w[k].im, 0);
      EXPECT_EQ(w[k + 1].re, w[k].re);
      EXPECT_EQ(w[k + 1].im, -w[k].im);
      // Steps over the partner just checked. Without this the loop would visit it next and fail on
      // its negative imaginary part.
      ++k;
    }
  }
  // Values only, also with vectors = 1 and a null vecs.
  std::vector<ComplexValue> w0(n), w1(n);
  ASSERT_EQ(QenFunc201(A.values.data(), n, 0, w0.data(), nullptr), 0);
  ASSERT_EQ(QenFunc201(A.values.data(), n, 1, w1.data(), nullptr), 0);
  // Asking for vectors may change the rounding, so this comparison has a tolerance. The two runs
  // that return no vectors must agree to the last bit.
  EXPECT_LT(MaxDifference(w0, w), 1e-14);
  EXPECT_EQ(MaxDifference(w1, w0), 0.0);
}

TEST(EigenGeneralTest, RotationGivesConjugatePairInLapackOrder) {
  // A quarter turn: its characteristic polynomial is x^2 + 1, so the eigenvalues are i and -i, and
  // i must come first.
  const double A[] = {0, -1, 1, 0};
  std::vector<ComplexValue> w(2), V(4);
  ASSERT_EQ(QenFunc201(A, 2, 1, w.data(), V.data()), 0);
  EXPECT_NEAR(w[0].re, 0, 1e-16);
  EXPECT_NEAR(w[0].im, 1, 1e-15);
  EXPECT_NEAR(w[1].im, -1, 1e-15);
  for (int i = 0; i < 2; ++i) {
    // Column 1 must be the exact conjugate of column 0, not just close to it.
    EXPECT_EQ(V[i * 2 + 1].re, V[i * 2].re);
    EXPECT_EQ(V[i * 2 + 1].im, -V[i * 2].im);
  }
  ExpectEigenpairs(Promote({0, -1, 1, 0}), 2, w, V, 1e-15);
}

TEST(EigenGeneralTest, TriangularMatrixHasItsDiagonalAsEigenvalues) {
  // Upper triangular with the diagonal 2, -3, 0.5. No rounding is allowed for: the eigenvalues
  // must be these very numbers, in whatever order they come.
  const std::vector<double> A = {2, 1, 5, 0, -3, 4, 0, 0, 0.5};
  std::vector<ComplexValue> w(3), V(9);
  ASSERT_EQ(QenFunc201(A.data(), 3, 1, w.data(), V.data()), 0);
  std::vector<double> re;
  for (const ComplexValue& z : w) {
    EXPECT_EQ(z.im, 0.0);
    re.push_back(z.re);
  }
  std::sort(re.begin(), re.end());
  EXPECT_EQ(re, (std::vector<double>{-3, 0.5, 2}));
  ExpectEigenpairs(Promote(A), 3, w, V, 1e-14);
}

// The companion matrix of a polynomial has its roots as eigenvalues.
TEST(EigenGeneralTest, CompanionEigenvaluesAreTheRoots) {
  // 2 (x - 1)(x - 2)(x + 3)(x^2 + 1) = 2x^5 - 2x^3 ... expanded by numpy-free
  // hand: (x^2 - 3x + 2)(x + 3) = x^3 - 7x + 6; times (x^2 + 1):
  // x^5 - 6x^3 + 6x^2 - 7x + 6.
  const double c[] = {2, 0, -12, 12, -14, 12};
  // The six coefficients run from the highest power down, and degree 5 gives a 5 x 5 matrix. The
  // common factor 2 leaves the roots unchanged.
  std::vector<double> M(25);
  ASSERT_EQ(CompanionMatrix(c, 6, M.data()), 0);
  std::vector<ComplexValue> w(5);
  ASSERT_EQ(EigenGeneral(M.data(), 5, 0, w.data(), nullptr), 0);
  // The expected list is written in the order of Sorted. The pair -i, i lands in the right order
  // even if rounding leaves tiny, unequal real parts, thanks to the 1e-9 band there.
  EXPECT_LT(MaxDistance(Sorted(AsComplex(w)),
                        {Complex(-3, 0), Complex(0, -1), Complex(0, 1), Complex(1, 0),
                         Complex(2, 0)}),
            1e-13);
  const ComplexValue cc[] = {{0, 1}, {-1, -2}, {2, 0}};  // i (x - 1)(x - (1 + 2i))... roots below
  std::vector<ComplexValue> C(4), wc(2);
  ASSERT_EQ(ComplexCompanionMatrix(cc, 3, C.data()), 0);
  ASSERT_EQ(ComplexEigenGeneral(C.data(), 2, 0, wc.data(), nullptr), 0);
  // i x^2 - (1 + 2i) x + 2 = i (x - a)(x - b) with a + b = (1 + 2i)/i and a b = 2/i.
  const Complex sum = Complex(1, 2) / Complex(0, 1);
  const Complex product = Complex(2, 0) / Complex(0, 1);
  const Complex a = ToComplex(wc[0]), b = ToComplex(wc[1]);
  // Sum and product are the same whichever root comes first, so no sorting is needed. Here the sum
  // is (1 + 2i)/i = 2 - i and the product is 2/i = -2i.
  EXPECT_LT(std::abs(a + b - sum), 1e-14);
  EXPECT_LT(std::abs(a * b - product), 1e-14);
}

// Type 0 selects the general solver. The second run works on a copy, because with a null vector
// output the input matrix is overwritten by the eigenvectors.
TEST(ComplexEigenGeneralTest, MatchesScipyAndWritesVectorsOverAWhenNull) {
  Matrix<ComplexValue> A = ComplexMatrix("C44.A", kFile);
  const int n = A.rows;
  std::vector<ComplexValue> w(n), V(n * n);
  ASSERT_EQ(QenFunc211(A.values.data(), n, 0, 1, w.data(), V.data()), 0);
  EXPECT_LT(MaxDistance(Sorted(AsComplex(w)),
                        AsComplex(testing::Pairs(ReferenceValues("C44.eig", kFile)))),
            1e-13);
  ExpectEigenpairs(A.values, n, w, V, 1e-13);
  std::vector<ComplexValue> B = A.values, w2(n);
  ASSERT_EQ(QenFunc211(B.data(), n, 0, 1, w2.data(), nullptr), 0);
  EXPECT_EQ(MaxDifference(B, V), 0.0);
}

// The upper triangle is replaced by large wrong numbers, element (0, 1) for example by 2000. Had
// the solver used them, the eigenvalues would be far from the reference.
TEST(SymmetricEigenTest, ReadsOnlyTheLowerTriangleButTestsTheWholeMatrix) {
  Matrix<double> A = RealMatrix("S55.A", kFile);
  const int n = A.rows;
  const std::vector<double>& expected = ReferenceValues("S55.eigh", kFile);
  std::vector<double> garbage = A.values;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) garbage[i * n + j] = 1e3 * (i + 2 * j);
  std::vector<double> w(n), V(n * n);
  ASSERT_EQ(QenFunc202(garbage.data(), n, 1, w.data(), V.data()), 0);
  EXPECT_LT(MaxDifference(w, expected), 1e-13);
  // Symmetric eigenvalues come back in ascending order, so they are compared with the reference
  // without sorting.
  for (int k = 1; k < n; ++k) EXPECT_LE(w[k - 1], w[k]);
  std::vector<ComplexValue> wc, Vc;
  for (double v : w) wc.push_back({v, 0});
  for (double v : V) Vc.push_back({v, 0});
  ExpectEigenpairs(Promote(A.values), n, wc, Vc, 1e-13);
  // Null vecs: over A.
  std::vector<double> B = A.values;
  ASSERT_EQ(QenFunc202(B.data(), n, 1, w.data(), nullptr), 0);
  // B began with the true upper triangle and V came from the spoiled one. Exact equality thus
  // shows both that the vectors go over A and that the upper triangle has no influence on them.
  EXPECT_EQ(B, V);
  // Element (0, 1) lies in the upper triangle. The solver does not use it, yet a NaN there is
  // still refused, even when no vectors are asked for.
  garbage[1] = kNaN;
  EXPECT_EQ(QenFunc202(garbage.data(), n, 0, w.data(), nullptr), kNonFiniteInput);
}

// Type 1 returns real eigenvalues in a complex array. The array starts with imaginary parts of
// 999, so the zeros checked below must have been written by the call.
TEST(HermitianEigenTest, MatchesScipyWithConjugatedVectors) {
  Matrix<ComplexValue> A = ComplexMatrix("H44.A", kFile);
  const int n = A.rows;
  std::vector<ComplexValue> w(n, kSentinel), V(n * n);
  ASSERT_EQ(QenFunc211(A.values.data(), n, 1, 1, w.data(), V.data()), 0);
  std::vector<double> re;
  for (const ComplexValue& z : w) {
    EXPECT_EQ(z.im, 0.0);
    re.push_back(z.re);
  }
  EXPECT_LT(MaxDifference(re, ReferenceValues("H44.eigh", kFile)), 1e-13);
  ExpectEigenpairs(A.values, n, w, V, 1e-13);
  // The upper triangle is not read by the driver; the largest double there
  // is accepted by HermitianEigen, which tests only the lower triangle.
  std::vector<ComplexValue> B = A.values;
  B[1] = {std::numeric_limits<double>::max(), 0};
  std::vector<double> values(n);
  ASSERT_EQ(HermitianEigen(B.data(), n, 0, values.data(), nullptr), 0);
  EXPECT_LT(MaxDifference(values, re), 1e-13);
  B[1] = {kNaN, 0};
  EXPECT_EQ(HermitianEigen(B.data(), n, 0, values.data(), nullptr), 0);
  // The export tests the whole matrix first.
  EXPECT_EQ(QenFunc211(B.data(), n, 1, 0, w.data(), nullptr), kNonFiniteInput);
  // B[n] is element (1, 0), in the lower triangle, so now the driver itself refuses the matrix.
  // B[1] still holds the NaN that it accepted just before.
  B[n] = {0, INFINITY};
  EXPECT_EQ(HermitianEigen(B.data(), n, 0, values.data(), nullptr), kNonFiniteInput);
}

// Most calls carry several bad arguments at once, and the code returned shows which check comes
// first. In the first one n = 0, the selection 2 and the NaN are all wrong, and the size is what
// gets reported.
TEST(EigenChecksTest, CodesInOrder) {
  const double A[4] = {1, 2, 3, kNaN};
  ComplexValue Z[4] = {{1, 0}, {0, 0}, {0, 0}, {kNaN, 0}};
  ComplexValue w[2] = {kSentinel, kSentinel}, V[4];
  double values[2];
  EXPECT_EQ(QenFunc201(A, 0, 2, w, V), kSamplesNotPositive);
  EXPECT_EQ(QenFunc201(A, 2, 2, w, V), kInvalidSelection);
  EXPECT_EQ(QenFunc201(A, 2, -1, w, V), kInvalidSelection);
  EXPECT_EQ(QenFunc201(A, 2, 0, w, V), kNonFiniteInput);
  double S[4] = {1, kNaN, 2, 3};
  EXPECT_EQ(QenFunc202(S, -1, 0, values, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc202(S, 2, 2, values, nullptr), kInvalidSelection);
  EXPECT_EQ(QenFunc202(S, 2, 0, values, nullptr), kNonFiniteInput);
  EXPECT_EQ(QenFunc211(Z, 0, 5, 5, w, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc211(Z, 2, 0, 2, w, nullptr), kInvalidSelection);
  EXPECT_EQ(QenFunc211(Z, 2, 0, 0, w, nullptr), kNonFiniteInput);
  EXPECT_EQ(QenFunc211(Z, 2, 2, 0, w, nullptr), kNonFiniteInput);  // elements before type
  // With all elements finite the check of the type is reached at last, and the same call as above
  // now reports the bad selection.
  Z[3] = {4, 0};
  EXPECT_EQ(QenFunc211(Z, 2, 2, 0, w, nullptr), kInvalidSelection);
  EXPECT_EQ(w[0].re, kSentinel.re);
  // The driver's own check comes after the values scratch, which is cleared
  // and handed out all the same.
  EXPECT_EQ(QenFunc211(Z, 2, 1, 3, w, nullptr), kInvalidSelection);
  EXPECT_EQ(w[0].re, 0.0);
  EXPECT_EQ(w[1].im, 0.0);
}

// The first callable refills the outputs before it calls the solver, so what the second one finds
// there comes from that run alone and not from an earlier one.
TEST(EigenScratchTest, EveryFailedAllocationIsReportedAndFreed) {
  Matrix<double> G = RealMatrix("G55.A", kFile);
  Matrix<double> S = RealMatrix("S55.A", kFile);
  Matrix<ComplexValue> C = ComplexMatrix("C44.A", kFile);
  Matrix<ComplexValue> H = ComplexMatrix("H44.A", kFile);
  std::vector<ComplexValue> w, V;
  std::vector<double> values, Vr;
  auto reset = [&] {
    // Sized for n = 5; the runs with n = 4 use the first 4 and 16 entries, and the rest must keep
    // the sentinel as well.
    w.assign(5, kSentinel);
    V.assign(25, kSentinel);
    values.assign(5, -999);
    Vr.assign(25, -999);
  };
  auto vectorsUntouched = [&] {
    for (const ComplexValue& z : V) EXPECT_EQ(z.re, kSentinel.re);
    EXPECT_EQ(Vr, std::vector<double>(25, -999));
  };
  for (int vectors = 0; vectors < 2; ++vectors) {
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return EigenGeneral(G.values.data(), 5, vectors, w.data(), V.data()); },
        [&] {
          vectorsUntouched();
          for (const ComplexValue& z : w) EXPECT_EQ(z.re, kSentinel.re);
        });
    // For this solver and the symmetric one just the vectors must survive a failure; the
    // eigenvalue arrays are not checked. The real general solver above must leave its eigenvalues
    // alone too.
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return ComplexEigenGeneral(C.values.data(), 4, vectors, w.data(), V.data()); },
        vectorsUntouched);
    ExpectEveryAllocationFailureReported(
        [&] { reset(); return SymmetricEigen(S.values.data(), 5, vectors, values.data(), Vr.data()); },
        vectorsUntouched);
    // The Hermitian type hands out its cleared scratch after a failure.
    ExpectEveryAllocationFailureReported(
        [&] {
          reset();
          return ComplexEigenByType(H.values.data(), 4, 1, vectors, w.data(), V.data());
        },
        [&] {
          vectorsUntouched();
          // Untouched when the values scratch failed, else cleared.
          const bool untouched = w[0].re == kSentinel.re && w[0].im == kSentinel.im;
          // The first entry decides which case applies and all four must then agree with it, so a
          // half-cleared array fails.
          for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(w[k].im, untouched ? kSentinel.im : 0.0);
            EXPECT_EQ(w[k].re, untouched ? kSentinel.re : 0.0);
          }
        });
  }
}

// ---- Balancing and back-transformation --------------------------------------

TEST(BalanceTest, EveryJobMatchesLapackThroughScipy) {
  Matrix<double> A = RealMatrix("B44.A", kFile);
  const int n = A.rows;
  for (int job = 0; job < 4; ++job) {
    SCOPED_TRACE(job);
    // The reference holds ilo, ihi, then n scale entries, then the n x n balanced matrix by rows;
    // the offsets 2 and 2 + n below follow from that.
    const std::vector<double>& ref = ReferenceValues("B44.gebal" + std::to_string(job), kFile);
    std::int32_t ilo = -7, ihi = -7;
    std::vector<double> scale(n), B(n * n);
    ASSERT_EQ(QenFunc248(A.values.data(), n, job, &ilo, &ihi, scale.data(), B.data()), 0);
    EXPECT_EQ(ilo, static_cast<std::int32_t>(ref[0]));
    EXPECT_EQ(ihi, static_cast<std::int32_t>(ref[1]));
    EXPECT_EQ(scale, std::vector<double>(ref.begin() + 2, ref.begin() + 2 + n));
    // Exact comparison is possible because LAPACK scales by powers of two, which adds no rounding
    // to the elements.
    EXPECT_EQ(B, std::vector<double>(ref.begin() + 2 + n, ref.end()));
    if (job == 0) {
      EXPECT_EQ(B, A.values);
      EXPECT_EQ(ilo, 0);
      EXPECT_EQ(ihi, n - 1);
      EXPECT_EQ(scale, std::vector<double>(n, 1.0));
    }
  }
  Matrix<ComplexValue> C = ComplexMatrix("BC44.A", kFile);
  const std::vector<double>& ref = ReferenceValues("BC44.gebal3", kFile);
  std::int32_t ilo = 0, ihi = 0;
  // The order n is still that of B44, so BC44 must be of the same order.
  std::vector<double> scale(n);
  std::vector<ComplexValue> B = C.values;
  // With a null matrix output the balanced matrix replaces B, which is why a copy is passed.
  ASSERT_EQ(QenFunc249(B.data(), n, 3, &ilo, &ihi, scale.data(), nullptr), 0);
  EXPECT_EQ(ilo, static_cast<std::int32_t>(ref[0]));
  EXPECT_EQ(ihi, static_cast<std::int32_t>(ref[1]));
  EXPECT_EQ(scale, std::vector<double>(ref.begin() + 2, ref.begin() + 2 + n));
  EXPECT_EQ(MaxDifference(B, testing::Pairs(ref, 2 + n)), 0.0);
}

// Eigenvectors of the balanced matrix, transformed back, are eigenvectors of
// the original one: right vectors for side 0, left vectors for side 1.  The
// real back-transformation of the real and imaginary parts gives the complex
// one's result exactly.
TEST(BalanceTest, BackTransformedVectorsAreEigenvectorsOfA) {
  Matrix<double> A = RealMatrix("B44.A", kFile);
  const int n = A.rows;
  for (int job = 0; job < 4; ++job) {
    std::int32_t ilo = 0, ihi = 0;
    std::vector<double> scale(n), B(n * n);
    ASSERT_EQ(QenFunc248(A.values.data(), n, job, &ilo, &ihi, scale.data(), B.data()), 0);
    for (int side = 0; side < 2; ++side) {
      SCOPED_TRACE(::testing::Message() << "job " << job << " side " << side);
      // Right eigenvectors of B, or of B^T (the left vectors of B).
      std::vector<double> M = side == 0 ? B : testing::Transposed(B, n, n);
      std::vector<ComplexValue> w(n), V(n * n), W(n * n);
      ASSERT_EQ(QenFunc201(M.data(), n, 1, w.data(), V.data()), 0);
      ASSERT_EQ(QenFunc251(V.data(), n, side, job, ilo, ihi, scale.data(), W.data()), 0);
      const std::vector<double> target = side == 0 ? A.values : testing::Transposed(A.values, n, n);
      const std::vector<ComplexValue> AW = LoopProduct(Promote(target), W, n, n, n);
      for (int k = 0; k < n; ++k) {
        double norm = 0;
        // Undoing the scaling leaves columns that no longer have unit length, so the residual is
        // measured against the column's largest entry: the bound is 5e-8 times that entry.
        for (int i = 0; i < n; ++i) norm = std::max(norm, std::abs(ToComplex(W[i * n + k])));
        for (int i = 0; i < n; ++i) {
          EXPECT_LT(std::abs(ToComplex(AW[i * n + k]) - ToComplex(w[k]) * ToComplex(W[i * n + k])),
                    1e-14 * 5e6 * norm)
              << "column " << k;
        }
      }
      std::vector<double> re(n * n), im(n * n);
      // The parts must be copied before V is overwritten below. Scale factors and exchanges are
      // real, so transforming each part alone does the same arithmetic as the complex routine.
      for (int i = 0; i < n * n; ++i) {
        re[i] = V[i].re;
        im[i] = V[i].im;
      }
      // Null W: over V.
      ASSERT_EQ(QenFunc250(re.data(), n, side, job, ilo, ihi, scale.data(), nullptr), 0);
      ASSERT_EQ(QenFunc250(im.data(), n, side, job, ilo, ihi, scale.data(), nullptr), 0);
      ASSERT_EQ(QenFunc251(V.data(), n, side, job, ilo, ihi, scale.data(), nullptr), 0);
      for (int i = 0; i < n * n; ++i) {
        EXPECT_EQ(re[i], W[i].re);
        EXPECT_EQ(im[i], W[i].im);
        EXPECT_EQ(V[i].re, W[i].re);
      }
    }
  }
}

// Bad ilo, ihi and exchange entries are caught before LAPACK sees them.
TEST(BalanceTest, BackTransformRejectsHostileIndicesAndLeavesVUntouched) {
  const int n = 3;
  std::vector<double> V = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> original = V;
  std::vector<double> W(9, -999);
  const double good[3] = {1, 1, 1};
  struct Case {
    std::int32_t job, ilo, ihi;
    std::vector<double> scale;
    StatusCode expected;
  };
  // With n = 3, scale entries outside ilo..ihi name exchange partners counted from 1, so after
  // truncation they must lie in 1 to 3: 0.5 becomes 0 and fails, 4 is too large. Jobs 1 and 3 use
  // them, job 2 does not. The limits must satisfy 0 <= ilo <= ihi <= 2, even for job 0.
  const Case cases[] = {
      {4, 0, 2, {1, 1, 1}, kInvalidSelection},
      {-1, 0, 2, {1, 1, 1}, kInvalidSelection},
      {0, -1, 2, {1, 1, 1}, kIndexRange},
      {2, 0, 3, {1, 1, 1}, kIndexRange},
      {0, 2, 1, {1, 1, 1}, kIndexRange},
      {1, 0, 1, {1, 1, 1e5}, kIndexRange},
      {3, 0, 1, {1, 1, 1e5}, kIndexRange},
      {3, 1, 2, {0.5, 1, 1}, kIndexRange},
      {1, 1, 2, {kNaN, 1, 1}, kIndexRange},
      {1, 0, 1, {1, 1, -3}, kIndexRange},
      {3, 0, 1, {1, 1, 4}, kIndexRange},
      {3, 1, 1, {3.9, 1, 1}, kSuccess},  // truncated to 3, then 1 at j = 2
      {2, 0, 1, {1, 1, 1e5}, kSuccess},  // scaling only: no exchanges
  };
  (void)good;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.job << " " << c.ilo << " " << c.ihi << " " << c.scale[0]);
    std::vector<ComplexValue> Z = Promote(V), Zw(9, kSentinel);
    // Each case runs the real routine with side 0 and the complex one with side 1; both must
    // return the same code.
    EXPECT_EQ(QenFunc250(V.data(), n, 0, c.job, c.ilo, c.ihi, c.scale.data(), W.data()), c.expected);
    EXPECT_EQ(QenFunc251(Z.data(), n, 1, c.job, c.ilo, c.ihi, c.scale.data(), Zw.data()), c.expected);
    EXPECT_EQ(V, original);
    if (c.expected != kSuccess) {
      // W is not refilled between cases, so the cases that succeed, and write to it, must stay at
      // the end of the table.
      EXPECT_EQ(W, std::vector<double>(9, -999));
      for (const ComplexValue& z : Zw) EXPECT_EQ(z.re, kSentinel.re);
    }
  }
  EXPECT_EQ(QenFunc250(V.data(), 0, 0, 0, 0, 0, good, W.data()), kSamplesNotPositive);
  // Here n is a valid 3 and the count after scale is 0, so that count has to be positive too.
  EXPECT_EQ(BalanceBackTransform(0, 0, 3, 0, 2, good, 0, V.data(), W.data()), kSamplesNotPositive);
}

TEST(BalanceTest, ChecksAndScratch) {
  double A[4] = {1, 2, 3, 4};
  std::int32_t ilo = -7, ihi = -7;
  double scale[2] = {-5, -5};
  EXPECT_EQ(QenFunc248(A, 0, 9, &ilo, &ihi, scale, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc248(A, 2, 4, &ilo, &ihi, scale, nullptr), kInvalidSelection);
  ComplexValue Z[4] = {};
  EXPECT_EQ(QenFunc249(Z, 2, -1, &ilo, &ihi, scale, nullptr), kInvalidSelection);
  // All three refused calls above must have left ilo as it was.
  EXPECT_EQ(ilo, -7);
  std::vector<double> B(4, -999);
  ExpectEveryAllocationFailureReported(
      [&] { return BalanceMatrix(3, A, 2, &ilo, &ihi, scale, B.data()); },
      [&] { EXPECT_EQ(B, std::vector<double>(4, -999)); });
  std::vector<double> V = {1, 0, 0, 1}, W(4, -999);
  const double one[2] = {1, 1};
  ExpectEveryAllocationFailureReported(
      [&] { return BalanceBackTransform(3, 0, 2, 0, 1, one, 2, V.data(), W.data()); },
      [&] { EXPECT_EQ(W, std::vector<double>(4, -999)); });
}

// ---- Hessenberg form ----------------------------------------------------------

template <typename T>
void ExpectHessenberg(const std::vector<T>& A, int n, const std::vector<T>& H,
                      const std::vector<T>& Q, const std::vector<double>& reference) {
  // Checks what lies below the first subdiagonal, for n = 5 columns 0 to 2 of the last row. These
  // entries must be exact zeros, not small leftovers of the reduction.
  for (int i = 2; i < n; ++i)
    for (int j = 0; j + 1 < i; ++j) {
      if constexpr (std::is_same_v<T, double>) {
        EXPECT_EQ(H[i * n + j], 0.0);
      } else {
        EXPECT_EQ(H[i * n + j].re, 0.0);
        EXPECT_EQ(H[i * n + j].im, 0.0);
      }
    }
  std::vector<T> adjoint;
  if constexpr (std::is_same_v<T, double>) {
    adjoint = testing::Transposed(Q, n, n);
    // The product test at the end would also accept a form with other signs, since Q can absorb
    // them. Comparing H itself with the reference fixes the signs as well.
    EXPECT_LT(MaxDifference(H, reference), 1e-13);
  } else {
    adjoint = testing::ConjugateTransposed(Q, n, n);
    EXPECT_LT(MaxDifference(H, testing::Pairs(reference)), 1e-13);
  }
  EXPECT_LT(MaxDifference(LoopProduct(LoopProduct(Q, H, n, n, n), adjoint, n, n, n), A), 1e-13);
}

TEST(HessenbergTest, MatchesScipyAndQHQtIsA) {
  Matrix<double> A = RealMatrix("G55.A", kFile);
  const int n = A.rows;
  std::vector<double> H(n * n), Q(n * n);
  ASSERT_EQ(QenFunc254(A.values.data(), n, H.data(), Q.data()), 0);
  ExpectHessenberg(A.values, n, H, Q, ReferenceValues("G55.hess", kFile));
  std::vector<double> B = A.values;
  // With both outputs null the Hessenberg form replaces the input and Q is not returned, so a copy
  // is passed.
  ASSERT_EQ(QenFunc254(B.data(), n, nullptr, nullptr), 0);
  EXPECT_EQ(B, H);

  Matrix<ComplexValue> C = ComplexMatrix("C44.A", kFile);
  std::vector<ComplexValue> Hc(16), Qc(16);
  ASSERT_EQ(QenFunc255(C.values.data(), 4, Hc.data(), Qc.data()), 0);
  ExpectHessenberg(C.values, 4, Hc, Qc, ReferenceValues("C44.hess", kFile));

  // A 1 x 1 matrix is already in Hessenberg form: H is the element itself and Q is 1.
  const double one[1] = {-2.5};
  double h = 0, q = 0;
  ASSERT_EQ(QenFunc254(const_cast<double*>(one), 1, &h, &q), 0);
  EXPECT_EQ(h, -2.5);
  EXPECT_EQ(q, 1.0);
}

TEST(HessenbergTest, ChecksInOrderAndScratch) {
  double A[4] = {1, 2, 3, INFINITY};
  double H[4] = {-9, -9, -9, -9};
  EXPECT_EQ(QenFunc254(A, 0, H, nullptr), kSamplesNotPositive);
  EXPECT_EQ(QenFunc254(A, 2, H, nullptr), kNonFiniteInput);
  // For n = 2 the limits must satisfy 0 <= ilo <= ihi <= 1; each call breaks one part of that. A
  // still holds the infinity, yet the range code is what comes back.
  EXPECT_EQ(HessenbergDecompose(A, 2, -1, 1, H, nullptr), kIndexRange);
  EXPECT_EQ(HessenbergDecompose(A, 2, 0, 2, H, nullptr), kIndexRange);
  EXPECT_EQ(HessenbergDecompose(A, 2, 1, 0, H, nullptr), kIndexRange);
  EXPECT_EQ(H[0], -9);
  Matrix<ComplexValue> C = ComplexMatrix("C44.A", kFile);
  std::vector<ComplexValue> Hc, Qc;
  // The limits 0 and 3 cover the whole 4 x 4 matrix. After a failure neither H nor Q may have been
  // touched, so no partial result gets out.
  ExpectEveryAllocationFailureReported(
      [&] {
        Hc.assign(16, kSentinel);
        Qc.assign(16, kSentinel);
        return ComplexHessenbergDecompose(C.values.data(), 4, 0, 3, Hc.data(), Qc.data());
      },
      [&] {
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(Hc[i].re == kSentinel.re && Qc[i].re == kSentinel.re);
      });
}

}  // namespace
}  // namespace qen
