#include "fft/chirp_z.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

using LComplex = std::complex<long double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
const long double kLongPi = std::acos(-1.0L);

ComplexValue Polar(double modulus, double angle) {
  return {modulus * std::cos(angle), modulus * std::sin(angle)};
}

LComplex ToLong(const ComplexValue& z) { return {z.re, z.im}; }

std::vector<ComplexValue> TestSequence(std::int32_t n, double seed) {
  std::vector<ComplexValue> x(n);
  for (std::int32_t k = 0; k < n; ++k) {
    x[k] = {std::sin(seed + 1.3 * k) + 0.25, std::cos(seed * 0.7 + 0.9 * k * k)};
  }
  return x;
}

// The transform as what it is: the polynomial sum_k x[k] t^k evaluated by
// Horner's rule in long double at t_m = A^(-1) W^m.  scale[m] receives
// sum_k |x[k]| |t_m|^k, the size against which rounding is measured.
std::vector<LComplex> PolynomialAtNodes(const std::vector<ComplexValue>& x,
                                        ComplexValue A, ComplexValue W,
                                        std::int32_t M,
                                        std::vector<long double>* scale) {
  std::vector<LComplex> values(M);
  scale->assign(M, 0.0L);
  LComplex t = 1.0L / ToLong(A);
  for (std::int32_t m = 0; m < M; ++m) {
    LComplex sum = 0.0L;
    long double size = 0.0L;
    for (std::size_t k = x.size(); k-- > 0;) {
      sum = sum * t + ToLong(x[k]);
      size = size * std::abs(t) + std::abs(ToLong(x[k]));
    }
    values[m] = sum;
    (*scale)[m] = size;
    t *= ToLong(W);
  }
  return values;
}

struct ContourCase {
  std::int32_t n;
  std::int32_t M;
  ComplexValue A;
  ComplexValue W;
};

// DFT contours, spirals inwards and outwards, M below, equal to and above n,
// and transform sizes whose Bluestein convolution length is not a power of
// two.
const ContourCase kContours[] = {
    {1, 5, {1, 0}, Polar(1, -0.4)},
    {8, 8, {1, 0}, Polar(1, -2 * kPi / 8)},
    {15, 15, {1, 0}, Polar(1, -2 * kPi / 15)},
    {20, 7, Polar(1.02, 0.3), Polar(0.99, -0.2)},
    {12, 31, Polar(0.95, -1.0), Polar(1.01, 0.15)},
    {33, 33, Polar(1.0, 0.5), Polar(1.0, -2 * kPi / 50)},
    {40, 64, {0.9, 0.1}, Polar(1.005, 2 * kPi / 70)},
    {64, 10, Polar(1.03, 0), Polar(0.997, -0.05)},
};

// Every power W^p carries a relative error of about p ulps (the rounding of
// |W| and of its angle, multiplied by p), and the exponents reach n M in the
// direct sums and (n + M)^2 / 2 in the chirp.
double PowerTolerance(const ContourCase& c) {
  const double size = static_cast<double>(c.n) + c.M;
  return 8.0 * DBL_EPSILON * size * size;
}

TEST(ChirpZ, ComplexInputMatchesPolynomialEvaluation) {
  for (const ContourCase& c : kContours) {
    const std::vector<ComplexValue> x = TestSequence(c.n, 0.3 * c.n);
    std::vector<long double> scale;
    const std::vector<LComplex> want = PolynomialAtNodes(x, c.A, c.W, c.M, &scale);
    for (std::int32_t method : {kChirpZDirect, kChirpZBluestein}) {
      std::vector<ComplexValue> y(c.M + 1, ComplexValue{kNaN, kNaN});
      y[c.M] = {123.0, 456.0};
      ASSERT_EQ(QenFunc342(x.data(), c.n, c.A.re, c.A.im, c.W.re, c.W.im, method,
                           c.M, y.data()),
                kSuccess);
      double worst = 0.0;
      for (std::int32_t m = 0; m < c.M; ++m) {
        const long double error = std::abs(ToLong(y[m]) - want[m]) / scale[m];
        worst = std::max(worst, static_cast<double>(error));
      }
      EXPECT_LT(worst, PowerTolerance(c))
          << "n " << c.n << " M " << c.M << " method " << method;
      EXPECT_EQ(y[c.M].re, 123.0);  // nothing beyond M values
      EXPECT_EQ(y[c.M].im, 456.0);
    }
  }
}

TEST(ChirpZ, RealInputMatchesPolynomialEvaluation) {
  for (const ContourCase& c : kContours) {
    std::vector<double> x(c.n);
    std::vector<ComplexValue> asComplex(c.n);
    for (std::int32_t k = 0; k < c.n; ++k) {
      x[k] = std::cos(0.8 * k + 0.1) - 0.2;
      asComplex[k] = {x[k], 0.0};
    }
    std::vector<long double> scale;
    const std::vector<LComplex> want =
        PolynomialAtNodes(asComplex, c.A, c.W, c.M, &scale);
    for (std::int32_t method : {kChirpZDirect, kChirpZBluestein}) {
      std::vector<ComplexValue> y(c.M, ComplexValue{kNaN, kNaN});
      ASSERT_EQ(QenFunc341(x.data(), c.n, c.A.re, c.A.im, c.W.re, c.W.im, method,
                           c.M, y.data()),
                kSuccess);
      double worst = 0.0;
      for (std::int32_t m = 0; m < c.M; ++m) {
        const long double error = std::abs(ToLong(y[m]) - want[m]) / scale[m];
        worst = std::max(worst, static_cast<double>(error));
      }
      EXPECT_LT(worst, PowerTolerance(c))
          << "n " << c.n << " M " << c.M << " method " << method;
    }
  }
}

TEST(ChirpZ, OutputCountBelowOneMeansN) {
  const std::vector<ComplexValue> x = TestSequence(9, 1.0);
  const ComplexValue W = Polar(1.0, -2 * kPi / 9);
  for (std::int32_t method : {kChirpZDirect, kChirpZBluestein}) {
    std::vector<ComplexValue> full(9);
    ASSERT_EQ(QenFunc342(x.data(), 9, 1, 0, W.re, W.im, method, 9, full.data()),
              kSuccess);
    for (std::int32_t M : {0, -4}) {
      std::vector<ComplexValue> y(10, ComplexValue{7.0, 7.0});
      ASSERT_EQ(QenFunc342(x.data(), 9, 1, 0, W.re, W.im, method, M, y.data()),
                kSuccess);
      for (int m = 0; m < 9; ++m) {
        EXPECT_EQ(y[m].re, full[m].re);
        EXPECT_EQ(y[m].im, full[m].im);
      }
      EXPECT_EQ(y[9].re, 7.0);
    }
  }
}

TEST(ChirpZ, ArgumentErrorsInOrder) {
  const double x[] = {1, 2, 3};
  ComplexValue y[3];
  const struct {
    std::int32_t n, method;
    ComplexValue A, W;
    StatusCode expected;
  } cases[] = {
      {0, 0, {1, 0}, {1, 0}, kSamplesNotPositive},
      {-2, 7, {kNaN, 0}, {0, 0}, kSamplesNotPositive},
      {3, 2, {kNaN, 0}, {0, 0}, kInvalidSelection},
      {3, -1, {1, 0}, {1, 0}, kInvalidSelection},
      {3, 0, {kNaN, 0}, {0, 0}, kNonFiniteInput},
      {3, 1, {0, kInf}, {1, 0}, kNonFiniteInput},
      {3, 0, {DBL_MAX, 0}, {1, 0}, kNonFiniteInput},
      {3, 0, {0, 0}, {kNaN, 0}, kNumberIsZero},  // A before W
      {3, 1, {1, 0}, {kNaN, 1}, kNonFiniteInput},
      {3, 0, {1, 0}, {0, -DBL_MAX}, kNonFiniteInput},
      {3, 1, {1, 0}, {0, 0}, kNumberIsZero},
      {3, 0, {1e-200, 0}, {1, 0}, kNumberIsZero},  // squared modulus is 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QenFunc341(x, c.n, c.A.re, c.A.im, c.W.re, c.W.im, c.method, 3, y),
              c.expected);
    const ComplexValue cx[] = {{1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(QenFunc342(cx, c.n, c.A.re, c.A.im, c.W.re, c.W.im, c.method, 3, y),
              c.expected);
  }
}

// n + M beyond the 32-bit range cannot be convolved: refused before x is
// read (the array passed is far shorter than claimed).
TEST(ChirpZ, BluesteinLengthBeyondThePlanRange) {
  const double x[] = {1.0};
  ComplexValue y[1] = {{5, 5}};
  constexpr std::int32_t kHalf = std::numeric_limits<std::int32_t>::max() / 2 + 1;
  EXPECT_EQ(QenFunc341(x, kHalf, 1, 0, 1, 0, kChirpZBluestein, kHalf, y), kNoMemory);
  EXPECT_EQ(y[0].re, 5.0);
}

TEST(ChirpZ, EveryAllocationFailureIsReported) {
  const std::vector<ComplexValue> x = TestSequence(21, 2.0);
  std::vector<double> rx(21, 0.5);
  std::vector<ComplexValue> y(30);
  const ComplexValue W = Polar(1.01, -0.3);
  for (std::int32_t method : {kChirpZDirect, kChirpZBluestein}) {
    for (bool real : {false, true}) {
      const std::int64_t live = testing::LiveBlockCount();
      StatusCode status = kNoMemory;
      std::int64_t k = 1;
      for (; k < 300 && status == kNoMemory; ++k) {
        std::fill(y.begin(), y.end(), ComplexValue{-7.0, -7.0});
        testing::FailAllocation(k);
        status = real ? QenFunc341(rx.data(), 21, 1, 0.5, W.re, W.im, method, 30, y.data())
                      : QenFunc342(x.data(), 21, 1, 0.5, W.re, W.im, method, 30, y.data());
        testing::FailAllocation(0);
        EXPECT_EQ(testing::LiveBlockCount(), live) << "k = " << k;
        if (status != kSuccess) {
          EXPECT_EQ(status, kNoMemory) << "k = " << k;
          // Bluestein writes y only from a finished convolution.
          if (method == kChirpZBluestein) {
            for (const ComplexValue& v : y) EXPECT_EQ(v.re, -7.0) << "k = " << k;
          }
        }
      }
      EXPECT_EQ(status, kSuccess);
      EXPECT_GT(k, 2);
    }
  }
}

// ---- Inverse ------------------------------------------------------------

struct InverseCase {
  std::int32_t n;
  ComplexValue A;
  ComplexValue W;
  double tolerance;  // relative to max |x|, from the nodes' conditioning
};

// Nodes on the unit circle spread evenly (the DFT) are perfectly
// conditioned; a shifted start, a spiral or nodes bunched on an arc lose
// accuracy in proportion to the growth of their Vandermonde inverse.
const InverseCase kInverseCases[] = {
    {1, {1, 0}, Polar(1, -1), 1e-15},
    {2, {1, 0}, {-1, 0}, 1e-15},
    {16, {1, 0}, Polar(1, -2 * kPi / 16), 1e-13},
    {30, Polar(1, 0.7), Polar(1, 2 * kPi / 30), 1e-12},
    {10, Polar(1.05, 0.3), Polar(0.98, -2 * kPi / 10), 1e-12},
    {12, {1, 0}, Polar(1.03, 2 * kPi / 12), 1e-12},
    {8, {1, 0}, Polar(1, -0.5), 1e-11},
};

TEST(InverseChirpZ, UndoesTheTransform) {
  for (const InverseCase& c : kInverseCases) {
    const std::vector<ComplexValue> x = TestSequence(c.n, 0.1 * c.n);
    std::vector<ComplexValue> X(c.n);
    ASSERT_EQ(QenFunc342(x.data(), c.n, c.A.re, c.A.im, c.W.re, c.W.im,
                         kChirpZDirect, c.n, X.data()),
              kSuccess);
    for (std::int32_t M : {c.n, 0}) {
      std::vector<ComplexValue> p(c.n, ComplexValue{kNaN, kNaN});
      ASSERT_EQ(QenFunc351(X.data(), c.n, c.A.re, c.A.im, c.W.re, c.W.im, p.data(), M),
                kSuccess)
          << c.n;
      double error = 0.0;
      double size = 0.0;
      for (std::int32_t k = 0; k < c.n; ++k) {
        error = std::max(error, std::hypot(p[k].re - x[k].re, p[k].im - x[k].im));
        size = std::max(size, std::hypot(x[k].re, x[k].im));
      }
      EXPECT_LT(error / size, c.tolerance) << "n " << c.n << " M " << M;
    }
  }
}

// With A = 1 and W = exp(-2 pi i / n) the inverse is the inverse DFT.
TEST(InverseChirpZ, InverseDftOnTheUnitCircle) {
  constexpr std::int32_t n = 25;
  const std::vector<ComplexValue> X = TestSequence(n, 4.0);
  const ComplexValue W = Polar(1, -2 * kPi / n);
  std::vector<ComplexValue> p(n);
  std::vector<ComplexValue> input = X;
  ASSERT_EQ(QenFunc351(input.data(), n, 1, 0, W.re, W.im, p.data(), n), kSuccess);
  for (std::int32_t j = 0; j < n; ++j) {
    LComplex sum = 0.0L;
    for (std::int32_t k = 0; k < n; ++k) {
      sum += ToLong(X[k]) * std::polar(1.0L, 2 * kLongPi * ((j * k) % n) / n);
    }
    sum /= static_cast<long double>(n);
    EXPECT_LT(static_cast<double>(std::abs(ToLong(p[j]) - sum)), 1e-14) << j;
  }
  for (std::int32_t k = 0; k < n; ++k) {  // x was only read
    EXPECT_EQ(input[k].re, X[k].re);
    EXPECT_EQ(input[k].im, X[k].im);
  }
}

// M < n: the M coefficients reproduce x on the window s .. s+M-1, centred
// on the node closest to the unit circle.
TEST(InverseChirpZ, FewerPointsInterpolateAWindow) {
  const struct {
    std::int32_t n, M;
    ComplexValue A, W;
    std::int32_t start;
  } cases[] = {
      // A = 1: the first node is on the unit circle, so s = 0.
      {16, 8, {1, 0}, Polar(1, -2 * kPi / 16), 0},
      {12, 5, {1, 0}, Polar(0.97, 0.4), 0},
      // |A^(-1) W^j| = 1.05^(j - 10): closest at j = 10, s = 10 - 6/2.
      {20, 6, Polar(std::pow(1.05, 10), 0.2), Polar(1.05, 0.5), 7},
      // The closest node is the last one: the window ends at n - 1.
      {9, 4, Polar(std::pow(1.05, 20), 0), Polar(1.05, 0.7), 5},
  };
  for (const auto& c : cases) {
    const std::vector<ComplexValue> x = TestSequence(c.n, 2.5);
    std::vector<ComplexValue> p(c.M);
    ASSERT_EQ(QenFunc351(const_cast<ComplexValue*>(x.data()), c.n, c.A.re, c.A.im,
                         c.W.re, c.W.im, p.data(), c.M),
              kSuccess);
    // sum_j p[j] A^(-j) W^(j (s+k)) = x[s+k]: the chirp-Z transform of p on
    // the nodes A^(-1) W^(s+k), evaluated here as a polynomial.
    const LComplex first = std::pow(ToLong(c.W), c.start);
    const ComplexValue startA = {static_cast<double>((ToLong(c.A) / first).real()),
                                 static_cast<double>((ToLong(c.A) / first).imag())};
    std::vector<long double> scale;
    const std::vector<LComplex> back = PolynomialAtNodes(p, startA, c.W, c.M, &scale);
    for (std::int32_t k = 0; k < c.M; ++k) {
      EXPECT_LT(static_cast<double>(std::abs(back[k] - ToLong(x[c.start + k]))), 1e-10)
          << "n " << c.n << " M " << c.M << " k " << k;
    }
  }
}

TEST(InverseChirpZ, NullOutputWritesOverTheInput) {
  const std::vector<ComplexValue> x = TestSequence(10, 3.0);
  const ComplexValue W = Polar(1, -0.6);
  std::vector<ComplexValue> separate(6);
  std::vector<ComplexValue> copy = x;
  ASSERT_EQ(QenFunc351(copy.data(), 10, 1, 0, W.re, W.im, separate.data(), 6), kSuccess);
  ASSERT_EQ(QenFunc351(copy.data(), 10, 1, 0, W.re, W.im, nullptr, 6), kSuccess);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(copy[k].re, separate[k].re);
    EXPECT_EQ(copy[k].im, separate[k].im);
  }
  for (int k = 6; k < 10; ++k) {
    EXPECT_EQ(copy[k].re, x[k].re);
    EXPECT_EQ(copy[k].im, x[k].im);
  }
}

TEST(InverseChirpZ, SingleValueIsItself) {
  ComplexValue x[] = {{3.7, -1.2}};
  ComplexValue p[1];
  ASSERT_EQ(QenFunc351(x, 1, 0.5, 2, 0.3, -0.4, p, 0), kSuccess);
  EXPECT_EQ(p[0].re, 3.7);
  EXPECT_EQ(p[0].im, -1.2);
}

TEST(InverseChirpZ, ArgumentErrorsInOrder) {
  ComplexValue x[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  const struct {
    std::int32_t n, M;
    ComplexValue A, W;
    StatusCode expected;
  } cases[] = {
      {0, 0, {1, 0}, {1, 0}, kSamplesNotPositive},
      {4, 9, {kInf, 0}, {1, 0}, kNonFiniteInput},
      {4, 9, {0, 0}, {kNaN, 0}, kNumberIsZero},
      {4, 9, {1, 0}, {0, kNaN}, kNonFiniteInput},
      {4, 9, {1, 0}, {0, 0}, kNumberIsZero},
      {4, 5, {1, 0}, {1, 0}, kWrongValueCount},  // before the W^j = 1 test
  };
  for (const auto& c : cases) {
    ComplexValue y[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
    EXPECT_EQ(QenFunc351(x, c.n, c.A.re, c.A.im, c.W.re, c.W.im, y, c.M), c.expected);
    EXPECT_EQ(y[0].re, 9.0);
  }
}

// Nodes A^(-1) W^j coincide when W^j = 1 for some 0 < j < M: there is no
// interpolant, and the call says so instead of returning NaN or noise.
TEST(InverseChirpZ, CoincidingNodesAreRefused) {
  const struct {
    ComplexValue W;
    std::int32_t n, M;
    bool coincide;
  } cases[] = {
      {{1, 0}, 3, 2, true},
      {{1, 0}, 1, 1, false},  // one node cannot coincide with another
      {{0, 1}, 5, 5, true},   // W^4 = 1 exactly
      {{0, 1}, 6, 4, false},  // four consecutive powers of i are distinct
      {{-1, 0}, 2, 2, false},
      {{-1, 0}, 3, 3, true},
      {Polar(1, 2 * kPi * 3 / 7), 8, 8, true},  // W^7 = 1 up to rounding
      {Polar(1, 2 * kPi * 3 / 7), 7, 7, false},
      {Polar(1, -2 * kPi / 5), 40, 12, true},
      {Polar(1, 2 * kPi * (0.25 + 1e-6)), 5, 5, false},  // close, but distinct
      {Polar(0.999, 2 * kPi / 4), 5, 5, false},          // a spiral never closes
  };
  for (const auto& c : cases) {
    std::vector<ComplexValue> x = TestSequence(c.n, 1.5);
    const std::vector<ComplexValue> original = x;
    std::vector<ComplexValue> y(c.M, ComplexValue{-5, -5});
    const StatusCode status = QenFunc351(x.data(), c.n, 1, 0, c.W.re, c.W.im, y.data(), c.M);
    if (c.coincide) {
      EXPECT_EQ(status, kXValuesNotDistinct) << c.W.re << " " << c.W.im << " M " << c.M;
      for (const ComplexValue& v : y) EXPECT_EQ(v.re, -5.0);
      // In place too: the input stays as it was.
      EXPECT_EQ(QenFunc351(x.data(), c.n, 1, 0, c.W.re, c.W.im, nullptr, c.M),
                kXValuesNotDistinct);
      for (std::int32_t k = 0; k < c.n; ++k) EXPECT_EQ(x[k].re, original[k].re);
    } else {
      EXPECT_EQ(status, kSuccess) << c.W.re << " " << c.W.im << " M " << c.M;
      for (const ComplexValue& v : y) {
        EXPECT_TRUE(std::isfinite(v.re) && std::isfinite(v.im));
      }
    }
  }
}

// On a long spiral W^(M(M-1)/2) overflows (1.05^79800 here): the call
// reports it instead of handing back infinities or NaN with status 0.
// (Well before that the interpolation on a spiral has lost every digit; the
// conditioning is not tested for.)
TEST(InverseChirpZ, OverflowOnALongSpiralIsReported) {
  constexpr std::int32_t n = 400;
  const std::vector<ComplexValue> x = TestSequence(n, 0.2);
  std::vector<ComplexValue> p(n, ComplexValue{3, 3});
  const ComplexValue W = Polar(1.05, 0.3);
  std::vector<ComplexValue> input = x;
  EXPECT_EQ(QenFunc351(input.data(), n, 1, 0, W.re, W.im, p.data(), n), kOverflow);
  for (const ComplexValue& v : p) EXPECT_EQ(v.re, 3.0);
  // Inwards, the same power underflows to zero and its reciprocal overflows.
  const ComplexValue inwards = Polar(0.95, 0.3);
  EXPECT_EQ(QenFunc351(input.data(), n, 1, 0, inwards.re, inwards.im, p.data(), n),
            kOverflow);
  for (const ComplexValue& v : p) EXPECT_EQ(v.re, 3.0);
  // Non-finite data are not tested; they flow into the result.
  input[5] = {kNaN, 0};
  EXPECT_EQ(QenFunc351(input.data(), 8, 1, 0, 0.6, 0.8, p.data(), 8), kSuccess);
}

TEST(InverseChirpZ, EveryAllocationFailureIsReported) {
  const std::vector<ComplexValue> x = TestSequence(14, 0.5);
  std::vector<ComplexValue> p(14);
  const ComplexValue W = Polar(1, -2 * kPi / 14);
  for (std::int32_t M : {14, 9}) {
    const std::int64_t live = testing::LiveBlockCount();
    StatusCode status = kNoMemory;
    std::int64_t k = 1;
    for (; k < 100 && status == kNoMemory; ++k) {
      std::vector<ComplexValue> input = x;
      testing::FailAllocation(k);
      status = QenFunc351(input.data(), 14, 1.1, 0, W.re, W.im, nullptr, M);
      testing::FailAllocation(0);
      EXPECT_EQ(testing::LiveBlockCount(), live) << "k = " << k;
      if (status != kSuccess) {
        EXPECT_EQ(status, kNoMemory) << "k = " << k;
        for (std::int32_t j = 0; j < 14; ++j) EXPECT_EQ(input[j].re, x[j].re);
      }
    }
    EXPECT_EQ(status, kSuccess);
    EXPECT_GT(k, 4);  // work block, chirp-Z powers, Leja weights, convolution
  }
}

TEST(LejaPolynomialFromRoots, OrderAndCoefficients) {
  // Largest modulus first (2), then the farthest from it (-1), then 0.5;
  // (z - 2)(z + 1)(z - 0.5) = z^3 - 1.5 z^2 - 1.5 z + 1.
  ComplexValue roots[] = {{0.5, 0}, {2, 0}, {-1, 0}};
  ComplexValue c[3];
  ASSERT_EQ(LejaPolynomialFromRoots(roots, 3, c), kSuccess);
  EXPECT_EQ(roots[0].re, 2.0);
  EXPECT_EQ(roots[1].re, -1.0);
  EXPECT_EQ(roots[2].re, 0.5);
  const double want[] = {1.0, -1.5, -1.5};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c[k].re, want[k]);
    EXPECT_EQ(c[k].im, 0.0);
  }
  // Complex roots against a product expanded in long double.
  std::vector<ComplexValue> r = {{0.3, 1}, {-1, 0.2}, {0, -0.7}, {1.5, 0.5}, {0.1, 0.1}};
  std::vector<LComplex> poly = {1.0L};
  for (const ComplexValue& z : r) {
    std::vector<LComplex> next(poly.size() + 1, 0.0L);
    for (std::size_t i = 0; i < poly.size(); ++i) {
      next[i + 1] += poly[i];
      next[i] -= poly[i] * ToLong(z);
    }
    poly = next;
  }
  std::vector<ComplexValue> coeffs(r.size());
  ASSERT_EQ(LejaPolynomialFromRoots(r.data(), 5, coeffs.data()), kSuccess);
  for (std::size_t k = 0; k < coeffs.size(); ++k) {
    EXPECT_LT(static_cast<double>(std::abs(ToLong(coeffs[k]) - poly[k])), 1e-15) << k;
  }
}

}  // namespace
}  // namespace qen
