// The array transforms: count checks and the wrapped rows x cols count,
// coordinates against Python (tests/frame/data/transform_reference.txt, made
// by make_transform_reference.py beside it), array forms against scalar
// forms, results in place, polynomials against numpy's polyval, and the two
// scalings on their closed forms and edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;
constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kUntouched = -12345.5;
constexpr StatusCode kSamplesNotPositive = -20003;

using qen::testing::SameDouble;

const std::vector<qen::testing::KeyedValues>& Reference() {
  static const std::vector<qen::testing::KeyedValues> lines =
      qen::testing::ReadKeyedValues("frame/data/transform_reference.txt");
  return lines;
}

// Every array export with a count below one, whether from n, from
// rows x cols (including products that wrap to zero or below) or from nc,
// returns -20003 and writes nothing.
TEST(ArrayTransforms, CountsBelowOneWriteNothing) {
  struct Dims {
    int32_t rows, cols;
  };
  const Dims badDims[] = {{0, 5}, {1, -1}, {-1, 1}, {65536, 65536}, {65536, 32768}};
  const double c[] = {1.0, 2.0};
  for (int32_t n : {0, -1, INT32_MIN}) {
    double a[2] = {1.0, 2.0}, b[2] = {3.0, 4.0};
    double u[2] = {kUntouched, kUntouched}, v[2] = {kUntouched, kUntouched};
    double s1 = kUntouched, s2 = kUntouched;
    EXPECT_EQ(QenFunc173(a, b, n, u, v), kSamplesNotPositive);
    EXPECT_EQ(QenFunc173(a, b, n, nullptr, nullptr), kSamplesNotPositive);
    EXPECT_EQ(QenFunc232(a, b, n, u, v), kSamplesNotPositive);
    EXPECT_EQ(QenFunc232(a, b, n, nullptr, nullptr), kSamplesNotPositive);
    EXPECT_EQ(QenFunc135(a, n, c, 2, u), kSamplesNotPositive);
    EXPECT_EQ(QenFunc135(a, n, c, 2, nullptr), kSamplesNotPositive);
    EXPECT_EQ(QenFunc143(a, n, u, &s1), kSamplesNotPositive);
    EXPECT_EQ(QenFunc143(a, n, nullptr, &s1), kSamplesNotPositive);
    EXPECT_EQ(QenFunc153(a, n, u, &s1, &s2), kSamplesNotPositive);
    EXPECT_EQ(QenFunc153(a, n, nullptr, &s1, &s2), kSamplesNotPositive);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(b[1], 4.0);
    EXPECT_EQ(u[0], kUntouched);
    EXPECT_EQ(v[0], kUntouched);
    EXPECT_EQ(s1, kUntouched);
    EXPECT_EQ(s2, kUntouched);
  }
  for (int32_t nc : {0, -3}) {
    double a[1] = {1.0}, u[1] = {kUntouched};
    EXPECT_EQ(QenFunc135(a, 1, c, nc, u), kSamplesNotPositive);
    EXPECT_EQ(QenFunc136(a, 1, 1, c, nc, nullptr), kSamplesNotPositive);
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(u[0], kUntouched);
  }
  for (const Dims d : badDims) {
    double a[1] = {1.0}, u[1] = {kUntouched};
    double s1 = kUntouched, s2 = kUntouched;
    EXPECT_EQ(QenFunc136(a, d.rows, d.cols, c, 2, u), kSamplesNotPositive) << d.rows;
    EXPECT_EQ(QenFunc144(a, d.rows, d.cols, u, &s1), kSamplesNotPositive) << d.rows;
    EXPECT_EQ(QenFunc154(a, d.rows, d.cols, u, &s1, &s2), kSamplesNotPositive) << d.rows;
    EXPECT_EQ(a[0], 1.0);
    EXPECT_EQ(u[0], kUntouched);
    EXPECT_EQ(s1, kUntouched);
    EXPECT_EQ(s2, kUntouched);
  }
}

// The two-dimensional forms take rows x cols modulo 2^32 as the count: two
// negative dimensions make a positive count, and 65537 x 65537 wraps to
// 131073 elements, no more.
TEST(ArrayTransforms, TwoDimensionalFormsUseTheWrappedProduct) {
  const std::vector<double> x = {3.0, -1.0, 0.5, 8.0, -6.0, 2.0};
  const double c[] = {1.0, -2.0, 0.5};
  std::vector<double> want(6), got(6, kUntouched);
  ASSERT_EQ(QenFunc135(const_cast<double*>(x.data()), 6, c, 3, want.data()), 0);
  ASSERT_EQ(QenFunc136(const_cast<double*>(x.data()), -2, -3, c, 3, got.data()), 0);
  EXPECT_EQ(got, want);

  double m1 = 0, m2 = 0, o1 = 0, o2 = 0, s1 = 0, s2 = 0;
  ASSERT_EQ(QenFunc143(const_cast<double*>(x.data()), 6, want.data(), &m1), 0);
  ASSERT_EQ(QenFunc144(const_cast<double*>(x.data()), 3, 2, got.data(), &m2), 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(m1, m2);
  std::fill(got.begin(), got.end(), kUntouched);
  m2 = 0;
  ASSERT_EQ(QenFunc144(const_cast<double*>(x.data()), -2, -3, got.data(), &m2), 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(m1, m2);
  ASSERT_EQ(QenFunc153(const_cast<double*>(x.data()), 6, want.data(), &o1, &s1), 0);
  ASSERT_EQ(QenFunc154(const_cast<double*>(x.data()), -6, -1, got.data(), &o2, &s2), 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(o1, o2);
  EXPECT_EQ(s1, s2);

  const int32_t wrapped = 131073;  // 65537^2 mod 2^32
  std::vector<double> big(wrapped + 1, 1.0);
  big[wrapped - 1] = 4.0;
  big[wrapped] = 100.0;  // beyond the count: neither read nor written
  std::vector<double> out(wrapped + 1, kUntouched);
  double maxAbs = 0.0;
  ASSERT_EQ(QenFunc144(big.data(), 65537, 65537, out.data(), &maxAbs), 0);
  EXPECT_EQ(maxAbs, 4.0);
  EXPECT_EQ(out[0], 0.25);
  EXPECT_EQ(out[wrapped - 1], 1.0);
  EXPECT_EQ(out[wrapped], kUntouched);
}

TEST(ArrayTransforms, CoordinatesAgainstReference) {
  int checked = 0;
  for (const qen::testing::KeyedValues& line : Reference()) {
    const std::vector<double>& v = line.values;
    double a = kUntouched, b = kUntouched;
    if (line.key == "rect") {
      ASSERT_EQ(QenFunc172(v[0], v[1], &a, &b), 0);
      EXPECT_NEAR(a, v[2], 2 * kEps * v[2]) << v[0] << " " << v[1];
      EXPECT_NEAR(b, v[3], 2 * kEps * std::fabs(v[3])) << v[0] << " " << v[1];
    } else if (line.key == "polar") {
      ASSERT_EQ(QenFunc174(v[0], v[1], &a, &b), 0);
      EXPECT_NEAR(a, v[2], 2 * kEps * v[0]) << v[0] << " " << v[1];
      EXPECT_NEAR(b, v[3], 2 * kEps * v[0]) << v[0] << " " << v[1];
    } else {
      continue;
    }
    ++checked;
  }
  EXPECT_GT(checked, 70);
}

TEST(ArrayTransforms, CoordinateEdgeCases) {
  struct Case {
    double re, im, magnitude, phase;
  };
  const Case cases[] = {
      {-0.0, 0.0, 0.0, 0.0},    // a zero of either sign has phase 0, not pi
      {0.0, -0.0, 0.0, 0.0},
      {-0.0, -0.0, 0.0, 0.0},
      {-1.0, 0.0, 1.0, kPi},
      {-1.0, -0.0, 1.0, -kPi},
      {3.0, 4.0, 5.0, std::atan2(4.0, 3.0)},
      {0.0, -2.0, 2.0, -kPi / 2},
      {kNaN, 1.0, kNaN, kNaN},
      {kInf, kNaN, kNaN, kNaN},
      {-kInf, 1.0, kInf, kPi},
      {3e200, 4e200, 5e200, std::atan2(4.0, 3.0)},     // squares overflow
      {3e-200, -4e-200, 5e-200, -std::atan2(4.0, 3.0)},  // squares vanish
      {1e-320, 0.0, 1e-320, 0.0},
  };
  for (const Case& c : cases) {
    double magnitude = kUntouched, phase = kUntouched;
    ASSERT_EQ(QenFunc172(c.re, c.im, &magnitude, &phase), 0);
    if (std::isnan(c.magnitude) || c.magnitude == 0.0 || std::isinf(c.magnitude)) {
      EXPECT_TRUE(SameDouble(magnitude, c.magnitude)) << c.re << " " << c.im << ": " << magnitude;
    } else {
      EXPECT_NEAR(magnitude, c.magnitude, 2 * kEps * c.magnitude) << c.re << " " << c.im;
    }
    if (std::isnan(c.phase) || c.phase == 0.0) {
      EXPECT_TRUE(SameDouble(phase, c.phase)) << c.re << " " << c.im << ": " << phase;
    } else {
      EXPECT_NEAR(phase, c.phase, 2 * kEps * std::fabs(c.phase)) << c.re << " " << c.im;
    }
  }

  double re, im;
  ASSERT_EQ(QenFunc174(2.0, kPi / 2, &re, &im), 0);
  EXPECT_EQ(re, 2.0 * std::cos(kPi / 2));  // tiny, not zero
  EXPECT_GT(re, 0.0);
  EXPECT_EQ(im, 2.0);
  ASSERT_EQ(QenFunc174(-3.0, 0.0, &re, &im), 0);
  EXPECT_TRUE(SameDouble(re, -3.0) && SameDouble(im, -0.0));
  ASSERT_EQ(QenFunc174(kInf, 0.0, &re, &im), 0);
  EXPECT_EQ(re, kInf);
  EXPECT_TRUE(std::isnan(im));  // sin(0) * inf
}

// The array forms equal the scalar forms element by element, whether the
// results go elsewhere, over the inputs (null outputs) or into the inputs
// passed as outputs.
TEST(ArrayTransforms, CoordinateArraysMatchScalarsInPlaceOrNot) {
  const std::vector<double> a = {0.0, -0.0, -1.0, -1.0, 3.0, kNaN, kInf, 1e200, 2.5, -7.0};
  const std::vector<double> b = {0.0, 0.0, 0.0, -0.0, 4.0, 1.0, 2.0, 1e200, -kPi, 0.1};
  const int32_t n = static_cast<int32_t>(a.size());
  using Scalar = StatusCode (*)(double, double, double*, double*);
  using Array = StatusCode (*)(double*, double*, int32_t, double*, double*);
  const std::pair<Scalar, Array> forms[] = {{QenFunc172, QenFunc173}, {QenFunc174, QenFunc232}};
  for (const auto& [scalar, array] : forms) {
    std::vector<double> wantA(n), wantB(n);
    for (int32_t i = 0; i < n; ++i) scalar(a[i], b[i], &wantA[i], &wantB[i]);
    auto check = [&](const std::vector<double>& gotA, const std::vector<double>& gotB,
                     const char* how) {
      for (int32_t i = 0; i < n; ++i) {
        EXPECT_TRUE(SameDouble(gotA[i], wantA[i]) && SameDouble(gotB[i], wantB[i])) << how << " " << i;
      }
    };
    {
      std::vector<double> inA = a, inB = b, outA(n), outB(n);
      ASSERT_EQ(array(inA.data(), inB.data(), n, outA.data(), outB.data()), 0);
      check(outA, outB, "separate");
      for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(SameDouble(inA[i], a[i]) && SameDouble(inB[i], b[i]));
    }
    {
      std::vector<double> inA = a, inB = b;
      ASSERT_EQ(array(inA.data(), inB.data(), n, nullptr, nullptr), 0);
      check(inA, inB, "null outputs");
    }
    {
      std::vector<double> inA = a, inB = b;
      ASSERT_EQ(array(inA.data(), inB.data(), n, inA.data(), inB.data()), 0);
      check(inA, inB, "outputs equal to inputs");
    }
    {
      std::vector<double> inA = a, inB = b, outB(n);
      ASSERT_EQ(array(inA.data(), inB.data(), n, nullptr, outB.data()), 0);
      check(inA, outB, "first output null");
      for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(SameDouble(inB[i], b[i]));
    }
    {
      std::vector<double> inA = a, inB = b;
      // The outputs crossed over the inputs: still every input of an index
      // is read before that index is written.
      ASSERT_EQ(array(inA.data(), inB.data(), n, inB.data(), inA.data()), 0);
      check(inB, inA, "crossed");
    }
  }
}

TEST(ArrayTransforms, PolynomialAgainstPolyvalAndClosedForms) {
  int checked = 0;
  for (const qen::testing::KeyedValues& line : Reference()) {
    if (line.key != "poly") continue;
    const std::vector<double>& v = line.values;
    const int32_t nc = static_cast<int32_t>(v[0]);
    const double* c = &v[1];
    double x = v[1 + nc];
    const double want = v[2 + nc];
    // Bound on the rounding of either evaluation order.
    long double bound = 0.0L, power = 1.0L;
    for (int32_t k = 0; k < nc; ++k) {
      bound += std::fabs(c[k]) * power;
      power *= std::fabs(x);
    }
    double y = kUntouched;
    ASSERT_EQ(QenFunc135(&x, 1, c, nc, &y), 0);
    EXPECT_NEAR(y, want, static_cast<double>(4 * (nc + 1) * kEps * bound)) << "nc " << nc;
    ++checked;
  }
  EXPECT_GT(checked, 30);

  const double c[] = {1.0, 2.0, 3.0};
  std::vector<double> x = {2.0, 0.0, -1.0, 0.5, kNaN};
  std::vector<double> y(5, kUntouched);
  ASSERT_EQ(QenFunc135(x.data(), 5, c, 3, y.data()), 0);
  EXPECT_EQ(y[0], 17.0);
  EXPECT_EQ(y[1], 1.0);
  EXPECT_EQ(y[2], 2.0);
  EXPECT_EQ(y[3], 2.75);
  EXPECT_TRUE(std::isnan(y[4]));

  // One coefficient: every element becomes c[0], NaN and infinities too.
  std::vector<double> z = {kNaN, kInf, 5.0};
  ASSERT_EQ(QenFunc135(z.data(), 3, c, 1, nullptr), 0);
  EXPECT_EQ(z, std::vector<double>(3, 1.0));

  // Over the input, and with the input passed as the output.
  std::vector<double> over = x, same = x;
  ASSERT_EQ(QenFunc135(over.data(), 5, c, 3, nullptr), 0);
  ASSERT_EQ(QenFunc135(same.data(), 5, c, 3, same.data()), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(SameDouble(over[i], y[i]) && SameDouble(same[i], y[i])) << i;
  }
}

// The coefficients are an input: an output that is the coefficient array, or
// overlaps it partly, gives the values of a separate output (the evaluation
// reads a copy of them), and -20001 with nothing written when the copy cannot
// be had.
TEST(ArrayTransforms, PolynomialOutputOverTheCoefficients) {
  const std::vector<double> c0 = {0.5, -1.25, 2.0, 0.75};
  const std::vector<double> x = {1.5, -2.0, 0.25, 3.0};
  std::vector<double> want(4);
  ASSERT_EQ(QenFunc135(const_cast<double*>(x.data()), 4, c0.data(), 4, want.data()), 0);

  std::vector<double> c = c0;  // y = c, n = nc
  std::vector<double> xs = x;
  ASSERT_EQ(QenFunc135(xs.data(), 4, c.data(), 4, c.data()), 0);
  EXPECT_EQ(c, want);

  // 1 x 3 through the two-dimensional form, y = c.
  std::vector<double> c3 = {1.0, 2.0, 3.0};
  std::vector<double> want3(3);
  ASSERT_EQ(QenFunc136(const_cast<double*>(x.data()), 1, 3, c3.data(), 3, want3.data()), 0);
  ASSERT_EQ(QenFunc136(const_cast<double*>(x.data()), 1, 3, c3.data(), 3, c3.data()), 0);
  EXPECT_EQ(c3, want3);

  // y starts two places into the coefficients and runs past them.
  std::vector<double> block = {9.0, 9.0, 0.5, -1.25, 2.0, 0.75, 9.0, 9.0};
  ASSERT_EQ(QenFunc135(xs.data(), 4, block.data() + 2, 4, block.data()), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(block[i], want[i]) << i;
  block = {0.5, -1.25, 2.0, 0.75, 9.0, 9.0};
  ASSERT_EQ(QenFunc135(xs.data(), 4, block.data(), 4, block.data() + 2), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(block[2 + i], want[i]) << i;

  // The coefficients as x, with y null: the result replaces them.
  std::vector<double> cx = {2.0, 1.0, 3.0};
  const double xv[] = {2.0, 1.0, 3.0};
  std::vector<double> wantx(3);
  ASSERT_EQ(QenFunc135(const_cast<double*>(xv), 3, xv, 3, wantx.data()), 0);
  ASSERT_EQ(QenFunc135(cx.data(), 3, cx.data(), 3, nullptr), 0);
  EXPECT_EQ(cx, wantx);

  c = c0;
  qen::testing::FailAllocation(1);
  EXPECT_EQ(QenFunc135(xs.data(), 4, c.data(), 4, c.data()), -20001);
  qen::testing::FailAllocation(0);
  EXPECT_EQ(c, c0);
}

TEST(ArrayTransforms, QuickScale) {
  struct Case {
    std::vector<double> x, y;
    double maxAbs;
  };
  const Case cases[] = {
      {{0.0, -4.0, 2.0}, {0.0, -1.0, 0.5}, 4.0},
      {{0.0, 0.0}, {0.0, 0.0}, 0.0},
      {{-0.0, 0.0, -0.0}, {-0.0, 0.0, -0.0}, 0.0},  // an unchanged copy
      {{kNaN, 2.0}, {kNaN, 1.0}, 2.0},
      {{2.0, kNaN, -1.0}, {1.0, kNaN, -0.5}, 2.0},  // NaN skipped after a value
      {{kNaN, -0.0}, {kNaN, -0.0}, 0.0},
      {{-3.0, 3.0, 1.5}, {-1.0, 1.0, 0.5}, 3.0},
      {{1.0, -kInf}, {0.0, kNaN}, kInf},
  };
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.x.size());
    std::vector<double> in = c.x, out(n, kUntouched), over = c.x;
    double maxAbs = kUntouched, maxOver = kUntouched;
    ASSERT_EQ(QenFunc143(in.data(), n, out.data(), &maxAbs), 0);
    ASSERT_EQ(QenFunc143(over.data(), n, nullptr, &maxOver), 0);
    EXPECT_TRUE(SameDouble(maxAbs, c.maxAbs)) << maxAbs;
    EXPECT_TRUE(SameDouble(maxOver, c.maxAbs));
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(SameDouble(out[i], c.y[i])) << c.x[i] << " -> " << out[i];
      EXPECT_TRUE(SameDouble(over[i], c.y[i])) << c.x[i] << " -> " << over[i];
      EXPECT_TRUE(SameDouble(in[i], c.x[i]));
    }
  }
}

TEST(ArrayTransforms, ScaleToUnitRangeCases) {
  struct Case {
    std::vector<double> x, y;
    double offset, scale;
  };
  const Case cases[] = {
      {{1.0, 3.0}, {-1.0, 1.0}, 2.0, 1.0},
      {{5.0, 5.0, 5.0}, {0.0, 0.0, 0.0}, 5.0, 1.0},
      {{kNaN, 2.0, 4.0}, {kNaN, -1.0, 1.0}, 3.0, 1.0},
      {{-2.0, 6.0, 0.0, 2.0}, {-1.0, 1.0, -0.5, 0.0}, 2.0, 4.0},
      {{7.0}, {0.0}, 7.0, 1.0},
      {{kNaN, -1.5, kNaN}, {kNaN, 0.0, kNaN}, -1.5, 1.0},
      // Half a range below the smallest normal double has no finite
      // reciprocal: the zero-range form.
      {{0.0, 1e-310}, {-1e-310, 0.0}, 1e-310, 1.0},
      // A range wider than the largest double keeps a finite scale.
      {{-0x1p1023, 0.0, 0x1p1023}, {-1.0, 0.0, 1.0}, 0.0, 0x1p1023},
  };
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.x.size());
    std::vector<double> in = c.x, out(n, kUntouched), over = c.x;
    double offset = kUntouched, scale = kUntouched, offsetOver, scaleOver;
    ASSERT_EQ(QenFunc153(in.data(), n, out.data(), &offset, &scale), 0);
    ASSERT_EQ(QenFunc153(over.data(), n, nullptr, &offsetOver, &scaleOver), 0);
    EXPECT_TRUE(SameDouble(offset, c.offset)) << c.x[0] << ": offset " << offset;
    EXPECT_TRUE(SameDouble(scale, c.scale)) << c.x[0] << ": scale " << scale;
    EXPECT_TRUE(SameDouble(offsetOver, offset) && SameDouble(scaleOver, scale));
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(SameDouble(out[i], c.y[i])) << c.x[0] << ": " << c.x[i] << " -> " << out[i];
      EXPECT_TRUE(SameDouble(over[i], c.y[i]));
      EXPECT_TRUE(SameDouble(in[i], c.x[i]));
    }
  }

  // Every element NaN: offset and scale NaN, the output left alone.
  double allNaN[2] = {kNaN, kNaN};
  double out[2] = {kUntouched, kUntouched};
  double offset = kUntouched, scale = kUntouched;
  ASSERT_EQ(QenFunc153(allNaN, 2, out, &offset, &scale), 0);
  EXPECT_TRUE(std::isnan(offset) && std::isnan(scale));
  EXPECT_EQ(out[0], kUntouched);
  EXPECT_EQ(out[1], kUntouched);
}

// On ordinary data the extremes land on -1 and +1 and everything between
// follows the affine map (x - mid) / half, computed here in long double.
TEST(ArrayTransforms, ScaleToUnitRangeIsTheAffineMap) {
  std::uint32_t state = 99;
  auto next = [&state]() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0;
  };
  for (int trial = 0; trial < 20; ++trial) {
    const double spread = std::pow(10.0, 8.0 * next() - 4.0);
    const double centre = (next() - 0.5) * 20.0 * spread;
    std::vector<double> x(50);
    for (double& v : x) v = centre + (next() - 0.5) * spread;
    long double lo = x[0], hi = x[0];
    for (double v : x) {
      lo = std::min<long double>(lo, v);
      hi = std::max<long double>(hi, v);
    }
    std::vector<double> y(x.size());
    double offset, scale;
    ASSERT_EQ(QenFunc153(x.data(), 50, y.data(), &offset, &scale), 0);
    const long double half = (hi - lo) / 2, mid = (hi + lo) / 2;
    EXPECT_NEAR(scale, static_cast<double>(half), 4 * kEps * static_cast<double>(half));
    const double slack = 8 * kEps * static_cast<double>(std::fabs(mid) / half + 1);
    for (size_t i = 0; i < x.size(); ++i) {
      EXPECT_NEAR(y[i], static_cast<double>((x[i] - mid) / half), slack) << trial;
      if (x[i] == lo) {
        EXPECT_NEAR(y[i], -1.0, slack);
      }
      if (x[i] == hi) {
        EXPECT_NEAR(y[i], 1.0, slack);
      }
    }
  }
}

}  // namespace
