/*
 * Checks the two-dimensional forward and inverse FFTs against stored reference spectra, a slow
 * long-double sum and each other. A typical test fills a row-major matrix, calls a transform with
 * its dimensions and a shift flag, requires status 0 and then compares the whole output with the
 * expected values. Expected spectra from the sum come out in natural bin order and are rearranged
 * when the shift flag asks for centred order. Further tests pin down the edges: sizes below one, a
 * start element inside the matrix, output written over the input, and failing allocations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>
#include <cstring>

#include "fft/fft2d.h"
#include "fft/plan.h"
#include "fftx_test_util.h"
#include "frame/status.h"
#include "quenmath.h"

namespace {

using namespace fftx_test;
using CVec = std::vector<ComplexValue>;

constexpr double kTol = 1e-13;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// y[kr][kc] = sum x'[r][c] exp(-2 pi i (kr r / Nr + kc c / Nc)) of the
// zero-padded or truncated Nr x Nc matrix x', in long double.
CVec NaiveDft2d(const CVec& x, int rows, int cols, int Nr, int Nc) {
  CVec y(static_cast<std::size_t>(Nr) * Nc);
  const long double twoPi = 2.0L * std::numbers::pi_v<long double>;
  for (int kr = 0; kr < Nr; ++kr) {
    for (int kc = 0; kc < Nc; ++kc) {
      long double re = 0.0L;
      long double im = 0.0L;
      // These bounds do both the padding and the truncation. With 3 rows and Nr = 5 the loop stops
      // at 3, because padded zeros add nothing to the sum; with Nr = 2 it stops at 2 and row 2 is
      // ignored.
      for (int r = 0; r < std::min(rows, Nr); ++r) {
        for (int c = 0; c < std::min(cols, Nc); ++c) {
          // The products are reduced modulo the size before the division, so each fraction stays
          // below 1 and cos and sin get small arguments. For Nr = 5, kr = 4, r = 3 the product 12
          // becomes 2, giving 2/5 of a turn instead of 12/5, which is the same angle.
          const long double a = -twoPi * (static_cast<long double>((kr * r) % Nr) / Nr +
                                          static_cast<long double>((kc * c) % Nc) / Nc);
          // The stride is the input's own cols, not Nc: truncating or padding changes which
          // elements are summed but not where they lie in x.
          const ComplexValue v = x[r * cols + c];
          re += v.re * std::cos(a) - v.im * std::sin(a);
          im += v.re * std::sin(a) + v.im * std::cos(a);
        }
      }
      y[kr * Nc + kc] = {static_cast<double>(re), static_cast<double>(im)};
    }
  }
  return y;
}

// Centred order in both dimensions.
CVec Centred2d(const CVec& y, int Nr, int Nc) {
  CVec out(y.size());
  for (int j = 0; j < Nr; ++j) {
    for (int i = 0; i < Nc; ++i) {
      // Output index j takes natural bin (j + N - floor(N/2)) mod N. Five rows come out in the
      // order 3, 4, 0, 1, 2 and four rows in the order 2, 3, 0, 1, so bin 0 lands at index 2 in
      // both cases. Adding N first keeps the left operand of % non-negative.
      out[j * Nc + i] = y[((j + Nr - Nr / 2) % Nr) * Nc + (i + Nc - Nc / 2) % Nc];
    }
  }
  return out;
}

CVec RealToComplex(const Values& x) {
  CVec z(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) z[i] = {x[i], 0.0};
  return z;
}

TEST(Fft2d, ForwardTransformsMatchNumpyFft2) {
  const Values& A = Oracle("A");
  const CVec B = AsComplex(Oracle("B"));
  // The source is 3 x 4, so the list covers the unchanged size, truncation of one or both
  // dimensions, padding of both, and the mixed cases: 4 x 3 pads rows while dropping a column, and
  // 2 x 7 does the reverse.
  const int sizes[][2] = {{3, 4}, {1, 4}, {3, 1}, {2, 3}, {5, 6},
                          {4, 3}, {2, 7}, {5, 5}, {4, 4}};
  for (const auto& s : sizes) {
    const int Nr = s[0];
    const int Nc = s[1];
    for (int shift : {0, 1}) {
      const std::string tail = "_" + std::to_string(Nr) + "x" +
                               std::to_string(Nc) + "_s" + std::to_string(shift);
      CVec y(Nr * Nc);
      ASSERT_EQ(QenFunc266(A.data(), 3, 4, Nr, Nc, shift, y.data()), 0) << tail;
      ExpectAllNear(Interleave(y), Oracle("fft2_A" + tail), kTol, "real" + tail);
      ASSERT_EQ(QenFunc267(B.data(), 3, 4, Nr, Nc, shift, y.data()), 0) << tail;
      ExpectAllNear(Interleave(y), Oracle("fft2_B" + tail), kTol, "complex" + tail);
    }
  }
}

TEST(Fft2d, FftSizesBelowOneMeanTheMatrixSize) {
  const Values& A = Oracle("A");
  const CVec B = AsComplex(Oracle("B"));
  // Twelve bins are enough because both calls must fall back to 3 x 4. Zero and negative sizes are
  // tried in either position.
  CVec y(12);
  ASSERT_EQ(QenFunc266(A.data(), 3, 4, 0, -2, 1, y.data()), 0);
  ExpectAllNear(Interleave(y), Oracle("fft2_A_3x4_s1"), kTol, "real");
  ASSERT_EQ(QenFunc267(B.data(), 3, 4, -1, 0, 0, y.data()), 0);
  ExpectAllNear(Interleave(y), Oracle("fft2_B_3x4_s0"), kTol, "complex");
}

// The real transform fills half its columns by symmetry: it must agree with
// the complex transform of the same matrix and with a long-double sum, for
// every parity of both sizes, padded and truncated, centred or not.
TEST(Fft2d, RealAndComplexForwardAgreeForEveryParity) {
  for (int rows = 1; rows <= 4; ++rows) {
    for (int cols = 1; cols <= 4; ++cols) {
      const Values x = Samples(rows * cols, rows * 10 + cols);
      const CVec z = RealToComplex(x);
      for (int Nr = 1; Nr <= 5; ++Nr) {
        for (int Nc = 1; Nc <= 5; ++Nc) {
          // Computed once for both shift values, since centring only moves bins and does not
          // change them.
          const CVec natural = NaiveDft2d(z, rows, cols, Nr, Nc);
          for (int shift : {0, 1}) {
            const std::string what = std::to_string(rows) + "x" +
                                     std::to_string(cols) + " -> " +
                                     std::to_string(Nr) + "x" +
                                     std::to_string(Nc) + " shift " +
                                     std::to_string(shift);
            const CVec expected = shift ? Centred2d(natural, Nr, Nc) : natural;
            // Starting from NaN means that a bin the transform fails to write cannot pass for a
            // plausible value. This matters for the half of the real spectrum that is filled by
            // symmetry.
            CVec fromReal(Nr * Nc, ComplexValue{kNaN, kNaN});
            CVec fromComplex(Nr * Nc, ComplexValue{kNaN, kNaN});
            ASSERT_EQ(QenFunc266(x.data(), rows, cols, Nr, Nc, shift,
                                 fromReal.data()),
                      0);
            ASSERT_EQ(QenFunc267(z.data(), rows, cols, Nr, Nc, shift,
                                 fromComplex.data()),
                      0);
            ExpectAllNear(fromReal, expected, 1e-13, "real " + what);
            ExpectAllNear(fromComplex, expected, 1e-13, "complex " + what);
          }
        }
      }
    }
  }
}

TEST(Fft2d, InversesUndoTheForwardTransforms) {
  // Includes a single element, a single row, a single column, and even and odd sizes in each
  // combination. A round trip cannot show an error that both directions share, such as a swapped
  // exponent sign, so the comparisons with NaiveDft2d are needed as well.
  const int shapes[][2] = {{1, 1}, {1, 6}, {5, 1}, {2, 2}, {3, 4},
                           {4, 5}, {5, 5}, {6, 6}, {7, 3}};
  for (const auto& s : shapes) {
    const int rows = s[0];
    const int cols = s[1];
    for (int shift : {0, 1}) {
      const std::string what = std::to_string(rows) + "x" +
                               std::to_string(cols) + " shift " +
                               std::to_string(shift);
      const Values x = Samples(rows * cols, rows + 7 * cols);
      const CVec z = ComplexSamples(rows * cols, rows * cols);
      CVec X(rows * cols);
      ASSERT_EQ(QenFunc266(x.data(), rows, cols, 0, 0, shift, X.data()), 0);
      Values xBack(rows * cols);
      // The inverse has no way to tell the bin order from the data, so it must get the same shift
      // as the forward call. It must also divide by rows * cols, or x would come back multiplied
      // by that product.
      ASSERT_EQ(QenFunc268(X.data(), rows, cols, shift, xBack.data()), 0);
      ExpectAllNear(xBack, x, 1e-14, "real " + what);
      CVec Z(rows * cols);
      ASSERT_EQ(QenFunc267(z.data(), rows, cols, 0, 0, shift, Z.data()), 0);
      CVec zBack(rows * cols);
      ASSERT_EQ(QenFunc269(Z.data(), rows, cols, shift, zBack.data()), 0);
      ExpectAllNear(zBack, z, 1e-14, "complex " + what);
    }
  }
}

// The inverse complex transform against a long-double sum, scaled by
// 1/(rows cols).
TEST(Fft2d, ComplexInverseMatchesTheDefinition) {
  for (int shift : {0, 1}) {
    const int rows = 3;
    const int cols = 4;
    const CVec X = ComplexSamples(12, 77);
    CVec conj(12);
    for (int i = 0; i < 12; ++i) conj[i] = {X[i].re, -X[i].im};
    // conj(DFT(conj X)) / N is the inverse DFT.
    CVec expected = NaiveDft2d(conj, rows, cols, rows, cols);
    // Negating the imaginary part is the outer conjugation, and 12 is rows * cols.
    for (auto& v : expected) v = {v.re / 12, -v.im / 12};
    // Only the input is rearranged. The inverse yields samples, which have no centred order, so
    // the expected values are the same for both shifts.
    const CVec in = shift ? Centred2d(X, rows, cols) : X;
    CVec y(12);
    ASSERT_EQ(QenFunc269(in.data(), rows, cols, shift, y.data()), 0);
    ExpectAllNear(y, expected, kTol, "shift " + std::to_string(shift));
  }
}

// In each column of the row-transformed spectrum, only the rows of zero,
// positive and Nyquist row frequency reach the real inverse: rows of
// negative row frequency may hold anything.
TEST(Fft2d, RealInverseReadsOnlyNonNegativeRowFrequencies) {
  for (int rows : {4, 5}) {
    for (int shift : {0, 1}) {
      const int cols = 3;
      const Values x = Samples(rows * cols, rows);
      CVec X(rows * cols);
      ASSERT_EQ(QenFunc266(x.data(), rows, cols, 0, 0, shift, X.data()), 0);
      // The bound leaves out the Nyquist row of an even size, which the inverse does need. For 4
      // rows only k = 1 is poisoned, at index 3 or centred at 1; for 5 rows k = 1 and 2 are, at 4
      // and 3 or centred at 1 and 0.
      for (int k = 1; k < (rows + 1) / 2; ++k) {
        // Row frequency -k sits at index rows - k, or floor(rows/2) - k
        // when centred.
        const int index = shift ? rows / 2 - k : rows - k;
        // The whole row is poisoned. Transforming along a row mixes only values of that row, so
        // the NaN stays in rows that the column step ignores.
        for (int c = 0; c < cols; ++c) X[index * cols + c] = {kNaN, kNaN};
      }
      Values back(rows * cols);
      ASSERT_EQ(QenFunc268(X.data(), rows, cols, shift, back.data()), 0);
      ExpectAllNear(back, x, 1e-14, "rows " + std::to_string(rows));
    }
  }
}

TEST(Fft2d, CentringPutsTheZeroBinAtTheMiddle) {
  const Values ones(12, 1.0);
  CVec y(20);
  ASSERT_EQ(QenFunc266(ones.data(), 3, 4, 4, 5, 1, y.data()), 0);
  // Bin (0, 0) of the 4 x 5 spectrum: the sum of the 12 ones, at (2, 2).
  EXPECT_NEAR(y[2 * 5 + 2].re, 12.0, 1e-13);
  EXPECT_NEAR(y[2 * 5 + 2].im, 0.0, 1e-13);
}

TEST(Fft2d, SingleElement) {
  const double x = -3.25;
  const ComplexValue z{0.5, 2.0};
  ComplexValue y{kNaN, kNaN};
  // One element has only the zero bin, and floor(1/2) = 0, so the shift changes nothing. No
  // rounding occurs either, which is why these checks use exact equality.
  ASSERT_EQ(QenFunc266(&x, 1, 1, 0, 0, 1, &y), 0);
  EXPECT_EQ(y.re, -3.25);
  EXPECT_EQ(y.im, 0.0);
  // A larger matrix truncated to 1 x 1 keeps its first element.
  const Values m = {4.0, 5.0, 6.0, 7.0};
  ASSERT_EQ(QenFunc266(m.data(), 2, 2, 1, 1, 0, &y), 0);
  EXPECT_EQ(y.re, 4.0);
  ASSERT_EQ(QenFunc267(&z, 1, 1, 0, 0, 0, &y), 0);
  EXPECT_EQ(y.re, 0.5);
  EXPECT_EQ(y.im, 2.0);
  double r = kNaN;
  // The real inverse drops the imaginary part of the zero bin: 0.5 + 2i gives 0.5.
  ASSERT_EQ(QenFunc268(&z, 1, 1, 1, &r), 0);
  EXPECT_EQ(r, 0.5);
  ASSERT_EQ(QenFunc269(&z, 1, 1, 0, &y), 0);
  EXPECT_EQ(y.re, 0.5);
  EXPECT_EQ(y.im, 2.0);
}

TEST(Fft2d, NonPositiveDimensionsAreRejectedBeforeAnyWrite) {
  const Values x(4, 1.0);
  const CVec z(4, ComplexValue{1, 1});
  // The outputs hold -7 beforehand, so the loops at the end can tell whether a rejected call wrote
  // to them.
  CVec y(4, ComplexValue{-7, -7});
  Values r(4, -7.0);
  for (const auto& d : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, -1}}) {
    EXPECT_EQ(QenFunc266(x.data(), d.first, d.second, 2, 2, 0, y.data()), -20003);
    EXPECT_EQ(QenFunc267(z.data(), d.first, d.second, 2, 2, 1, y.data()), -20003);
    EXPECT_EQ(QenFunc268(z.data(), d.first, d.second, 0, r.data()), -20003);
    EXPECT_EQ(QenFunc269(z.data(), d.first, d.second, 1, y.data()), -20003);
  }
  for (const auto& v : y) EXPECT_EQ(v.re, -7.0);
  for (double v : r) EXPECT_EQ(v, -7.0);
}

TEST(Fft2d, RoutinesTakeAStartElementWithinTheMatrix) {
  const int rows = 4;
  const int cols = 5;
  const Values x = Samples(rows * cols, 8);
  const CVec z = RealToComplex(x);
  // The first plan has the length of the output rows, 4 columns, and the second the length of the
  // output columns, 3 rows. The same pair serves the real and the complex routine.
  FftPlan* planC = qen::AcquireFftPlan(4);
  FftPlan* planR = qen::AcquireFftPlan(3);
  // The 3 x 4 transform of x from element (1, 2) pads the two missing
  // columns with zeros.
  CVec sub(3 * 3);
  for (int r = 0; r < 3; ++r) {
    // Element (1, 2) is index 1 * 5 + 2 = 7. Starting there, rows 1 to 3 and columns 2 to 4
    // remain, hence a 3 x 3 block.
    for (int c = 0; c < 3; ++c) sub[r * 3 + c] = z[(r + 1) * cols + c + 2];
  }
  const CVec expected = NaiveDft2d(sub, 3, 3, 3, 4);
  CVec y(12);
  EXPECT_EQ(qen::RealFft2d(planC, planR, x.data(), rows, cols, 1, 2, 0, y.data()), 0);
  ExpectAllNear(y, expected, kTol, "real");
  EXPECT_EQ(qen::ComplexFft2d(planC, planR, z.data(), rows, cols, 1, 2, 0, y.data()), 0);
  ExpectAllNear(y, expected, kTol, "complex");
  // Each start lies one step outside the 4 x 5 matrix, on each of its four sides.
  for (const auto& start : {std::pair{-1, 0}, std::pair{4, 0}, std::pair{0, -1},
                            std::pair{0, 5}}) {
    EXPECT_EQ(qen::RealFft2d(planC, planR, x.data(), rows, cols, start.first,
                             start.second, 0, y.data()),
              -20017);
    EXPECT_EQ(qen::ComplexFft2d(planC, planR, z.data(), rows, cols, start.first,
                                start.second, 1, y.data()),
              -20017);
  }
  // Both acquired plans must be given back. The status checks above use EXPECT rather than ASSERT,
  // so a mismatch does not leave the test before this point.
  qen::ReleaseFftPlan(planR);
  qen::ReleaseFftPlan(planC);
}

TEST(Fft2d, OutputMayBeTheInputArray) {
  const int shapes[][4] = {{3, 4, 3, 4}, {4, 5, 4, 5}, {3, 4, 5, 6}, {4, 4, 2, 3}};
  for (const auto& s : shapes) {
    const int rows = s[0], cols = s[1], Nr = s[2], Nc = s[3];
    // The shared buffer must hold the larger of input and output, for example 30 bins for 3 x 4
    // padded to 5 x 6.
    const std::size_t size = std::max(rows * cols, Nr * Nc);
    for (int shift : {0, 1}) {
      const std::string what = std::to_string(rows) + "x" + std::to_string(cols) +
                               " -> " + std::to_string(Nr) + "x" +
                               std::to_string(Nc) + " shift " + std::to_string(shift);
      const Values x = Samples(rows * cols, Nr * Nc);
      CVec expected(Nr * Nc);
      ASSERT_EQ(QenFunc266(x.data(), rows, cols, Nr, Nc, shift, expected.data()), 0);
      CVec buffer(size);
      // The real samples are packed at the front of the complex buffer. A bin is as wide as two
      // samples, so writing bin 1 destroys samples 2 and 3: a transform that still needed them
      // would give different results.
      std::memcpy(buffer.data(), x.data(), x.size() * sizeof(double));
      ASSERT_EQ(QenFunc266(reinterpret_cast<double*>(buffer.data()), rows, cols,
                           Nr, Nc, shift, buffer.data()),
                0);
      // After a truncating transform the tail still holds old data. Going from 4 x 4 to 2 x 3,
      // only 6 of the 16 entries are output.
      buffer.resize(Nr * Nc);
      // The tolerance is zero because sharing the array must not alter the arithmetic at all.
      ExpectAllNear(buffer, expected, 0.0, "266 " + what);

      const CVec z = ComplexSamples(rows * cols, 3);
      ASSERT_EQ(QenFunc267(z.data(), rows, cols, Nr, Nc, shift, expected.data()), 0);
      CVec zb(size);
      std::copy(z.begin(), z.end(), zb.begin());
      ASSERT_EQ(QenFunc267(zb.data(), rows, cols, Nr, Nc, shift, zb.data()), 0);
      zb.resize(Nr * Nc);
      ExpectAllNear(zb, expected, 0.0, "267 " + what);

      const CVec X = ComplexSamples(rows * cols, 4);
      CVec inv(rows * cols);
      Values invReal(rows * cols);
      ASSERT_EQ(QenFunc269(X.data(), rows, cols, shift, inv.data()), 0);
      ASSERT_EQ(QenFunc268(X.data(), rows, cols, shift, invReal.data()), 0);
      CVec b = X;
      ASSERT_EQ(QenFunc269(b.data(), rows, cols, shift, b.data()), 0);
      ExpectAllNear(b, inv, 0.0, "269 " + what);
      // The in-place call above overwrote b, so the spectrum is restored before the real inverse
      // uses it.
      b = X;
      double* asReal = reinterpret_cast<double*>(b.data());
      ASSERT_EQ(QenFunc268(b.data(), rows, cols, shift, asReal), 0);
      // The real results fill only the first rows * cols doubles of the complex array, which is
      // half of it.
      ExpectAllNear(Values(asReal, asReal + rows * cols), invReal, 0.0, "268 " + what);
    }
  }
}

TEST(Fft2d, EveryAllocationFailureIsReportedAndCleanedUp) {
  const Values x = Samples(12, 5);
  const CVec z = ComplexSamples(12, 6);
  const CVec X = ComplexSamples(12, 7);
  for (int shift : {0, 1}) {
    // Padded in both dimensions (row buffer, zero-tailed columns), and
    // truncated in both.
    for (const auto& n : {std::pair{5, 6}, std::pair{2, 3}}) {
      const std::string what = std::to_string(n.first) + "x" +
                               std::to_string(n.second) + " shift " +
                               std::to_string(shift);
      CVec y(n.first * n.second);
      // The call is wrapped in a lambda so that the sweep can repeat it. The inputs are const and
      // separate from the outputs, so each run starts from the same data.
      EXPECT_EQ(SweepAllocationFailures(
                    [&] { return QenFunc266(x.data(), 3, 4, n.first, n.second, shift, y.data()); },
                    "266 " + what),
                0);
      EXPECT_EQ(SweepAllocationFailures(
                    [&] { return QenFunc267(z.data(), 3, 4, n.first, n.second, shift, y.data()); },
                    "267 " + what),
                0);
    }
    // The inverses take no FFT size, so they are swept outside the loop over padded and truncated
    // sizes.
    Values r(12);
    CVec y(12);
    EXPECT_EQ(SweepAllocationFailures(
                  [&] { return QenFunc268(X.data(), 3, 4, shift, r.data()); }, "268"),
              0);
    EXPECT_EQ(SweepAllocationFailures(
                  [&] { return QenFunc269(X.data(), 3, 4, shift, y.data()); }, "269"),
              0);
  }
}

}  // namespace
