/*
 * Checks the 1-D cosine pair QenFunc270 and QenFunc271, the sine pair QenFunc272 and QenFunc273,
 * and their 2-D counterparts QenFunc274 to QenFunc277. The forward transforms are pinned to
 * absolute values first, from stored SciPy results and from the defining sums. The inverses are
 * then judged by round trips through those forward transforms, so a forward failure usually
 * explains an inverse one. The remaining tests cover aliasing of input and output, status codes
 * for sizes that are refused, the helper routines in namespace qen, and behaviour when an
 * allocation fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "fft/dct_dst.h"
#include "fftx_test_util.h"
#include "frame/status.h"
#include "quenmath.h"

namespace {

using namespace fftx_test;

constexpr double kTol = 1e-13;
// Odd, and doubling it leaves the 32-bit range, so it serves as a length whose plan cannot exist.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

using Transform1d = StatusCode (*)(const double*, int32_t, double*);
using Transform2d = StatusCode (*)(const double*, int32_t, int32_t, double*);

// The second size is the transform length. For x7, N = 4 uses the first four samples and N = 12
// appends five zeros; the oracle key carries both, as in dct_x7_N12. The list contains 7 and 8, so
// each input also runs at its own length.
TEST(DctDst, MatchSciPyWithPaddingAndTruncation) {
  for (const char* name : {"x7", "x8"}) {
    const Values& x = Oracle(name);
    const int n = static_cast<int>(x.size());
    for (int N : {1, 2, 4, 5, 7, 8, 11, 12}) {
      const std::string tail = std::string(name) + "_N" + std::to_string(N);
      Values y(N);
      ASSERT_EQ(QenFunc270(x.data(), n, N, y.data()), 0) << tail;
      ExpectAllNear(y, Oracle("dct_" + tail), kTol, "dct " + tail);
      ASSERT_EQ(QenFunc272(x.data(), n, N, y.data()), 0) << tail;
      ExpectAllNear(y, Oracle("dst_" + tail), kTol, "dst " + tail);
    }
    // A size below one means n.
    for (int size : {0, -4}) {
      // The result has n values here, so the output and the oracle key use n rather than the size
      // passed in.
      Values y(n);
      const std::string tail = std::string(name) + "_N" + std::to_string(n);
      ASSERT_EQ(QenFunc270(x.data(), n, size, y.data()), 0);
      ExpectAllNear(y, Oracle("dct_" + tail), kTol, "dct size<1");
      ASSERT_EQ(QenFunc272(x.data(), n, size, y.data()), 0);
      ExpectAllNear(y, Oracle("dst_" + tail), kTol, "dst size<1");
    }
  }
}

TEST(DctDst, TwoDimensionalFormsMatchSciPy) {
  const struct {
    const char* name;
    int rows, cols;
  } cases[] = {{"A", 3, 4}, {"C", 4, 5}};
  for (const auto& c : cases) {
    const Values& x = Oracle(c.name);
    Values y(c.rows * c.cols);
    ASSERT_EQ(QenFunc274(x.data(), c.rows, c.cols, y.data()), 0);
    ExpectAllNear(y, Oracle(std::string("dct2_") + c.name), kTol, "dct2");
    ASSERT_EQ(QenFunc276(x.data(), c.rows, c.cols, y.data()), 0);
    ExpectAllNear(y, Oracle(std::string("dst2_") + c.name), kTol, "dst2");
  }
}

// Against the defining sums in long double, for every length up to 24 (both
// parities, and plan lengths 2N and 2N + 2 of every kind).
TEST(DctDst, MatchTheDefiningSums) {
  const long double pi = std::numbers::pi_v<long double>;
  for (int N = 1; N <= 24; ++N) {
    const Values x = Samples(N, N);
    Values dct(N);
    Values dst(N);
    ASSERT_EQ(QenFunc270(x.data(), N, 0, dct.data()), 0);
    ASSERT_EQ(QenFunc272(x.data(), N, 0, dst.data()), 0);
    Values expectDct(N);
    Values expectDst(N);
    for (int k = 0; k < N; ++k) {
      long double c = 0.0L;
      long double s = 0.0L;
      for (int j = 0; j < N; ++j) {
        // The cosine repeats after 2N steps of its argument and the sine below after 2N + 2, which
        // is where the two plan lengths come from.
        c += x[j] * std::cos(pi * (2 * j + 1) * k / (2.0L * N));
        s += x[j] * std::sin(pi * (j + 1) * (k + 1) / (N + 1.0L));
      }
      // The cosine transform is orthonormal: bin 0 gets the extra 1/sqrt(2). The sine sum is left
      // unscaled, so its inverse has to supply the whole factor 2 / (N + 1).
      const long double ck = k == 0 ? 1.0L / std::sqrt(2.0L) : 1.0L;
      expectDct[k] = static_cast<double>(ck * std::sqrt(2.0L / N) * c);
      expectDst[k] = static_cast<double>(s);
    }
    ExpectAllNear(dct, expectDct, kTol, "dct N " + std::to_string(N));
    ExpectAllNear(dst, expectDst, kTol, "dst N " + std::to_string(N));
  }
}

TEST(DctDst, InversesUndoTheForwardTransforms) {
  for (int n = 1; n <= 25; ++n) {
    const Values x = Samples(n, 40 + n);
    Values y(n);
    Values back(n);
    ASSERT_EQ(QenFunc270(x.data(), n, 0, y.data()), 0);
    ASSERT_EQ(QenFunc271(y.data(), n, back.data()), 0);
    // This bound is tighter than kTol, so a change that loses a few digits can fail here while the
    // comparisons with references still pass.
    ExpectAllNear(back, x, 1e-14, "dct n " + std::to_string(n));
    ASSERT_EQ(QenFunc272(x.data(), n, 0, y.data()), 0);
    ASSERT_EQ(QenFunc273(y.data(), n, back.data()), 0);
    ExpectAllNear(back, x, 1e-14, "dst n " + std::to_string(n));
  }
}

TEST(DctDst, TwoDimensionalInversesUndoTheForwardTransforms) {
  // The shapes mix odd and even sides, single rows and columns, and unequal sides, where swapping
  // rows and cols would show.
  const int shapes[][2] = {{1, 1}, {1, 5}, {4, 1}, {3, 4}, {4, 5}, {6, 6}, {5, 7}};
  for (const auto& s : shapes) {
    const int rows = s[0];
    const int cols = s[1];
    const std::string what = std::to_string(rows) + "x" + std::to_string(cols);
    const Values x = Samples(rows * cols, rows * 13 + cols);
    Values y(rows * cols);
    Values back(rows * cols);
    ASSERT_EQ(QenFunc274(x.data(), rows, cols, y.data()), 0);
    ASSERT_EQ(QenFunc275(y.data(), rows, cols, back.data()), 0);
    ExpectAllNear(back, x, 1e-14, "dct " + what);
    ASSERT_EQ(QenFunc276(x.data(), rows, cols, y.data()), 0);
    ASSERT_EQ(QenFunc277(y.data(), rows, cols, back.data()), 0);
    ExpectAllNear(back, x, 1e-14, "dst " + what);
  }
}

// A single row or column is the 1-D transform along it (a transform of
// length 1 along the other dimension is the identity for the DCT and DST).
TEST(DctDst, OneRowMatrixIsTheOneDimensionalTransform) {
  const Values x = Samples(6, 2);
  Values one(6);
  Values row(6);
  Values column(6);
  ASSERT_EQ(QenFunc270(x.data(), 6, 0, one.data()), 0);
  ASSERT_EQ(QenFunc274(x.data(), 1, 6, row.data()), 0);
  ASSERT_EQ(QenFunc274(x.data(), 6, 1, column.data()), 0);
  ExpectAllNear(row, one, kTol, "dct row");
  ExpectAllNear(column, one, kTol, "dct column");
  ASSERT_EQ(QenFunc272(x.data(), 6, 0, one.data()), 0);
  ASSERT_EQ(QenFunc276(x.data(), 1, 6, row.data()), 0);
  ASSERT_EQ(QenFunc276(x.data(), 6, 1, column.data()), 0);
  ExpectAllNear(row, one, kTol, "dst row");
  ExpectAllNear(column, one, kTol, "dst column");
}

// At length 1 all four transforms are the identity: the cosine scale is sqrt(2) / sqrt(2) = 1, and
// the only sine is sin(pi / 2) = 1.
TEST(DctDst, SingleValueAndConstantInput) {
  const double x = 1.75;
  double y = 0.0;
  for (Transform1d inverse : {QenFunc271, QenFunc273}) {
    ASSERT_EQ(inverse(&x, 1, &y), 0);
    EXPECT_NEAR(y, x, 1e-15);
  }
  ASSERT_EQ(QenFunc270(&x, 1, 0, &y), 0);
  EXPECT_NEAR(y, x, 1e-15);
  ASSERT_EQ(QenFunc272(&x, 1, 0, &y), 0);
  EXPECT_NEAR(y, x, 1e-15);
  for (int N : {5, 8}) {
    const Values c(N, 3.0);
    Values out(N);
    ASSERT_EQ(QenFunc270(c.data(), N, 0, out.data()), 0);
    // A constant reaches only bin 0. For N = 5 the sum is 15 and the scale sqrt(1/5), giving 3
    // sqrt(5), about 6.708.
    EXPECT_NEAR(out[0], 3.0 * std::sqrt(static_cast<double>(N)), 1e-13);
    for (int k = 1; k < N; ++k) EXPECT_NEAR(out[k], 0.0, 1e-13) << k;
  }
}

TEST(DctDst, OutputMayBeTheInputArray) {
  for (int n : {1, 6, 7}) {
    // The lengths are equal, padded and truncated: 7, 10 and 4 for n = 7. Rounding the half up
    // keeps N at 1 for n = 1, since 0 would select n instead.
    for (int N : {n, n + 3, (n + 1) / 2}) {
      const Values x = Samples(n, n * N);
      for (auto forward : {QenFunc270, QenFunc272}) {
        Values expected(N);
        ASSERT_EQ(forward(x.data(), n, N, expected.data()), 0);
        // The shared array must hold the n inputs as well as the N outputs, whichever is more.
        Values b(std::max(n, N));
        std::copy(x.begin(), x.end(), b.begin());
        ASSERT_EQ(forward(b.data(), n, N, b.data()), 0);
        // After a truncating call the tail is beyond the result, so it is cut off before the
        // comparison. The tolerance of 0.0 demands the same values as the out-of-place call.
        b.resize(N);
        ExpectAllNear(b, expected, 0.0, "forward n " + std::to_string(n));
      }
    }
    const Values x = Samples(n, n);
    for (Transform1d inverse : {QenFunc271, QenFunc273}) {
      Values expected(n);
      ASSERT_EQ(inverse(x.data(), n, expected.data()), 0);
      Values b = x;
      ASSERT_EQ(inverse(b.data(), n, b.data()), 0);
      ExpectAllNear(b, expected, 0.0, "inverse n " + std::to_string(n));
    }
  }
  const Values m = Samples(20, 1);
  for (Transform2d t : {QenFunc274, QenFunc275, QenFunc276, QenFunc277}) {
    Values expected(20);
    ASSERT_EQ(t(m.data(), 4, 5, expected.data()), 0);
    Values b = m;
    ASSERT_EQ(t(b.data(), 4, 5, b.data()), 0);
    ExpectAllNear(b, expected, 0.0, "2-D in place");
  }
}

TEST(DctDst, ChecksAndLengthsThatCannotBeMet) {
  const double x[2] = {1.0, 2.0};
  // The value -7.0 marks untouched output. It is set once and checked after the oversized
  // requests, so it covers the calls with bad sizes above them too.
  double y[2] = {-7.0, -7.0};
  for (int n : {0, -3}) {
    EXPECT_EQ(QenFunc270(x, n, 4, y), -20003);
    EXPECT_EQ(QenFunc271(x, n, y), -20003);
    EXPECT_EQ(QenFunc272(x, n, 4, y), -20003);
    EXPECT_EQ(QenFunc273(x, n, y), -20003);
  }
  for (Transform2d t : {QenFunc274, QenFunc275, QenFunc276, QenFunc277}) {
    EXPECT_EQ(t(x, 0, 2, y), -20003);
    EXPECT_EQ(t(x, 2, 0, y), -20003);
    EXPECT_EQ(t(x, -1, 2, y), -20003);
  }
  // Plan lengths of 2N or 2N + 2 beyond the 32-bit range: the request
  // cannot be met, and nothing is allocated or read.
  const std::int64_t live = qen::testing::LiveBlockCount();
  // Counting restarts here so that the count below belongs to the oversized requests alone.
  qen::testing::ResetAllocationCount();
  EXPECT_EQ(QenFunc270(x, 2, kMax32, y), -20001);      // odd: plan of 2N
  // The arrays hold two doubles, so these requests must be refused before any data is touched. For
  // the sine call N is 2^30, and 2N + 2 = 2^31 + 2 exceeds the largest 32-bit value, 2^31 - 1.
  EXPECT_EQ(QenFunc272(x, 2, kMax32 / 2 + 1, y), -20001);  // 2N + 2
  EXPECT_EQ(QenFunc271(x, kMax32, y), -20001);
  EXPECT_EQ(QenFunc273(x, kMax32 - 1, y), -20001);
  EXPECT_EQ(QenFunc276(x, kMax32, 1, y), -20001);
  EXPECT_EQ(qen::testing::AllocationCount(), 0);
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
  EXPECT_EQ(y[0], -7.0);
  EXPECT_EQ(y[1], -7.0);
  // The routines' own size checks.
  double scratch[8];
  // The first argument is null, so the size checks have to answer before it is used. A seventh
  // argument below 1 gives -20115, a zero length gives -20003.
  EXPECT_EQ(qen::Dct(nullptr, x, 2, y, 1, 1, 0, scratch), -20115);
  EXPECT_EQ(qen::Dst(nullptr, x, 2, y, 1, 1, -1, scratch), -20115);
  EXPECT_EQ(qen::Dct(nullptr, x, 0, y, 1, 1, 2, scratch), -20003);
}

TEST(DctDst, TwiddleAndHalfComplexBin) {
  double c = 9;
  double s = 9;
  // The index must lie in 0 to N - 1, and a refused call leaves c at 9.
  EXPECT_EQ(qen::DctTwiddle(4, 4, &c, &s), -1);
  EXPECT_EQ(qen::DctTwiddle(4, -1, &c, &s), -1);
  EXPECT_EQ(qen::DctTwiddle(-1, 0, &c, &s), -1);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(qen::DctTwiddle(4, 0, &c, &s), 0);
  // Index 0 has magnitude sqrt(4) = 2, while index 2 below has sqrt(8): the same sqrt(2) step that
  // sets bin 0 apart in the cosine scaling.
  EXPECT_DOUBLE_EQ(c, 2.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(qen::DctTwiddle(4, 2, &c, &s), 0);  // sqrt(8) e^(i pi / 4)
  EXPECT_NEAR(c, 2.0, 1e-15);
  EXPECT_NEAR(s, 2.0, 1e-15);
  // (1, 2, 3, 4) has the spectrum (10, -2 + 2i, -2, -2 - 2i), half-complex
  // (10, -2, -2, 2).
  const double h[] = {10, -2, -2, 2};
  // Real parts come first, then imaginary parts from the end backwards: bin 1 is (h[1], h[3]) =
  // (-2, 2). Bin 2 has no stored imaginary part and reads 0, and bin 3 is the conjugate of bin 1.
  const double expected[4][2] = {{10, 0}, {-2, 2}, {-2, 0}, {-2, -2}};
  for (int k = 0; k < 4; ++k) {
    double re;
    double im;
    qen::HalfComplexBin(h, 4, k, &re, &im);
    EXPECT_EQ(re, expected[k][0]) << k;
    EXPECT_EQ(im, expected[k][1]) << k;
  }
  // Odd length 3: (6, -1.5, sqrt(3)/2) holds bins 6, -1.5 + 0.866i and its
  // conjugate.
  const double h3[] = {6, -1.5, 0.8660254037844386};
  double re;
  double im;
  // Bin 2 lies past the middle, so it is read as bin 1 with the sign of h3[2] flipped.
  qen::HalfComplexBin(h3, 3, 2, &re, &im);
  EXPECT_EQ(re, -1.5);
  EXPECT_EQ(im, -0.8660254037844386);
}

TEST(DctDst, EveryAllocationFailureIsReportedAndCleanedUp) {
  const Values x = Samples(20, 3);
  Values y(20);
  for (int n : {5, 6}) {
    // Adding 3 also flips the parity, 5 to 8 and 6 to 9, so padding is swept for an odd and an
    // even length.
    for (int N : {n, n + 3}) {  // padding needs a copy
      const std::string what = "n " + std::to_string(n) + " N " + std::to_string(N);
      EXPECT_EQ(SweepAllocationFailures(
                    [&] { return QenFunc270(x.data(), n, N, y.data()); }, "270 " + what),
                0);
      EXPECT_EQ(SweepAllocationFailures(
                    [&] { return QenFunc272(x.data(), n, N, y.data()); }, "272 " + what),
                0);
    }
    EXPECT_EQ(SweepAllocationFailures([&] { return QenFunc271(x.data(), n, y.data()); },
                                      "271"),
              0);
    EXPECT_EQ(SweepAllocationFailures([&] { return QenFunc273(x.data(), n, y.data()); },
                                      "273"),
              0);
  }
  for (Transform2d t : {QenFunc274, QenFunc275, QenFunc276, QenFunc277}) {
    EXPECT_EQ(SweepAllocationFailures([&] { return t(x.data(), 4, 5, y.data()); }, "2-D"),
              0);
  }
}

}  // namespace
