// The complex scalar exports and building blocks: values against Python's
// complex arithmetic, cmath and mpmath (tests/frame/data/complex_reference.txt,
// made by make_complex_reference.py beside it), closed forms, the zero and
// NaN cases, and the overflow of the unscaled x^2 + y^2 that callers see.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "frame/complex_ops.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = std::numbers::pi;
// Marks outputs that a routine must leave alone.
constexpr double kUntouched = -12345.5;

// Each line: the operation, its inputs, then the real and imaginary result.
const std::vector<qen::testing::KeyedValues>& Reference() {
  static const std::vector<qen::testing::KeyedValues> lines =
      qen::testing::ReadKeyedValues("frame/data/complex_reference.txt");
  return lines;
}

using qen::testing::SameDouble;

TEST(ComplexReference, FixtureIsPresent) {
  ASSERT_GT(Reference().size(), 200u) << "run from the build tree with QEN_TEST_DATA set";
}

// Sum, difference, product, quotient and a x + b are the same rounded IEEE
// operations as Python's, so they must agree to the bit.
TEST(ComplexReference, RationalOperationsExact) {
  int checked = 0;
  for (const qen::testing::KeyedValues& line : Reference()) {
    const std::vector<double>& v = line.values;
    double re = kUntouched;
    double im = kUntouched;
    StatusCode status;
    if (line.key == "add") {
      status = QenFunc38(v[0], v[1], v[2], v[3], &re, &im);
    } else if (line.key == "sub") {
      status = QenFunc51(v[0], v[1], v[2], v[3], &re, &im);
    } else if (line.key == "mul") {
      status = QenFunc46(v[0], v[1], v[2], v[3], &re, &im);
    } else if (line.key == "div") {
      status = QenFunc40(v[0], v[1], v[2], v[3], &re, &im);
    } else if (line.key == "lin") {
      double xRe = v[0];
      double xIm = v[1];
      status = QenFunc43(&xRe, &xIm, 1, v[2], v[3], v[4], v[5], &re, &im);
    } else {
      continue;
    }
    ++checked;
    const double wantRe = v[v.size() - 2];
    const double wantIm = v[v.size() - 1];
    EXPECT_EQ(status, kSuccess);
    EXPECT_TRUE(SameDouble(re, wantRe) && SameDouble(im, wantIm))
        << line.key << " (" << v[0] << ", " << v[1] << "): got " << re << " " << im
        << ", want " << wantRe << " " << wantIm;
  }
  EXPECT_GT(checked, 100);
}

TEST(ComplexReference, ElementaryFunctionsClose) {
  int checked = 0;
  for (const qen::testing::KeyedValues& line : Reference()) {
    const std::vector<double>& v = line.values;
    double re = kUntouched;
    double im = kUntouched;
    StatusCode status;
    // Tolerances: a few dozen units in the last place of |result|; the
    // logarithm's real part also carries the absolute error of rounding
    // x^2 + y^2 before the log.
    double relative = 2e-15;
    double absolute = 0.0;
    if (line.key == "exp") {
      status = QenFunc42(v[0], v[1], &re, &im);
    } else if (line.key == "log") {
      status = QenFunc44(v[0], v[1], &re, &im);
      absolute = 3e-16;
    } else if (line.key == "log10") {
      status = QenFunc45(v[0], v[1], &re, &im);
      absolute = 3e-16;
    } else if (line.key == "recip") {
      status = QenFunc49(v[0], v[1], &re, &im);
    } else if (line.key == "sqrt") {
      status = QenFunc50(v[0], v[1], &re, &im);
    } else if (line.key == "pow") {
      status = QenFunc48(v[0], v[1], v[2], &re, &im);
      relative = 1e-14;  // the angle is multiplied by |p| <= 4
    } else {
      continue;
    }
    ++checked;
    const double wantRe = v[v.size() - 2];
    const double wantIm = v[v.size() - 1];
    const double tolerance = relative * std::hypot(wantRe, wantIm) + absolute;
    EXPECT_EQ(status, kSuccess);
    EXPECT_NEAR(re, wantRe, tolerance) << line.key << " (" << v[0] << ", " << v[1] << ")";
    EXPECT_NEAR(im, wantIm, tolerance) << line.key << " (" << v[0] << ", " << v[1] << ")";
  }
  EXPECT_GT(checked, 140);
}

// The routines that other parts of the library call give what the exports
// give.
TEST(ComplexBuildingBlocks, AgreeWithExports) {
  for (const qen::testing::KeyedValues& line : Reference()) {
    const std::vector<double>& v = line.values;
    double re1, im1, re2, im2;
    if (line.key == "mul") {
      ComplexMultiply(v[0], v[1], v[2], v[3], &re1, &im1);
      QenFunc46(v[0], v[1], v[2], v[3], &re2, &im2);
    } else if (line.key == "div") {
      ComplexDivide(v[0], v[1], v[2], v[3], &re1, &im1);
      QenFunc40(v[0], v[1], v[2], v[3], &re2, &im2);
    } else if (line.key == "exp") {
      ComplexExp(v[0], v[1], &re1, &im1);
      QenFunc42(v[0], v[1], &re2, &im2);
    } else if (line.key == "recip") {
      ComplexReciprocal(v[0], v[1], &re1, &im1);
      QenFunc49(v[0], v[1], &re2, &im2);
    } else if (line.key == "sqrt") {
      ComplexSqrt(v[0], v[1], &re1, &im1);
      QenFunc50(v[0], v[1], &re2, &im2);
    } else if (line.key == "pow") {
      ComplexValue out;
      ASSERT_EQ(ComplexPower(v[0], v[1], v[2], &out), kSuccess);
      re1 = out.re;
      im1 = out.im;
      QenFunc48(v[0], v[1], v[2], &re2, &im2);
    } else {
      continue;
    }
    EXPECT_TRUE(SameDouble(re1, re2) && SameDouble(im1, im2)) << line.key;
  }
}

struct ScalarCase {
  const char* what;
  StatusCode (*fn)(double, double, double*, double*);
  double x, y;
  StatusCode status;
  double re, im;  // kUntouched where nothing may be written
};

StatusCode Power2(double x, double y, double* re, double* im) {
  return QenFunc48(x, y, 2.0, re, im);
}
StatusCode PowerMinus1(double x, double y, double* re, double* im) {
  return QenFunc48(x, y, -1.0, re, im);
}
StatusCode PowerNaN(double x, double y, double* re, double* im) {
  return QenFunc48(x, y, kNaN, re, im);
}
StatusCode Power0(double x, double y, double* re, double* im) {
  return QenFunc48(x, y, 0.0, re, im);
}
StatusCode PowerHalf(double x, double y, double* re, double* im) {
  return QenFunc48(x, y, 0.5, re, im);
}

TEST(ComplexScalars, ZerosSignsAndBranchCuts) {
  const double halfPiCos = std::cos(kPi / 2);  // tiny and positive
  ASSERT_GT(halfPiCos, 0.0);
  const ScalarCase cases[] = {
      {"log 0", QenFunc44, 0.0, 0.0, kDivideByZero, kUntouched, kUntouched},
      {"log -0", QenFunc44, -0.0, -0.0, kDivideByZero, kUntouched, kUntouched},
      {"log -1+0i", QenFunc44, -1.0, 0.0, kSuccess, 0.0, kPi},
      {"log -1-0i", QenFunc44, -1.0, -0.0, kSuccess, 0.0, -kPi},
      {"log 1", QenFunc44, 1.0, 0.0, kSuccess, 0.0, 0.0},
      {"log -2i", QenFunc44, 0.0, -2.0, kSuccess, 0.5 * std::log(4.0), -kPi / 2},
      {"log NaN", QenFunc44, kNaN, 0.0, kSuccess, kNaN, kNaN},
      {"log10 0", QenFunc45, 0.0, -0.0, kDivideByZero, kUntouched, kUntouched},
      {"log10 10", QenFunc45, 10.0, 0.0, kSuccess, 1.0, 0.0},
      {"log10 -1", QenFunc45, -1.0, 0.0, kSuccess, 0.0, kPi * 0.434294481903252},
      {"recip 0", QenFunc49, 0.0, 0.0, kDivideByZero, kUntouched, kUntouched},
      {"recip -0", QenFunc49, -0.0, 0.0, kDivideByZero, kUntouched, kUntouched},
      {"recip NaN", QenFunc49, kNaN, 0.0, kSuccess, kNaN, kNaN},
      {"recip 2i", QenFunc49, 0.0, 2.0, kSuccess, 0.0, -0.5},
      {"recip 1-i", QenFunc49, 1.0, -1.0, kSuccess, 0.5, 0.5},
      {"sqrt 0", QenFunc50, 0.0, 0.0, kSuccess, 0.0, 0.0},
      {"sqrt -0-0i", QenFunc50, -0.0, -0.0, kSuccess, 0.0, 0.0},
      {"sqrt -4+0i", QenFunc50, -4.0, 0.0, kSuccess, 2 * halfPiCos, 2.0},
      {"sqrt -4-0i", QenFunc50, -4.0, -0.0, kSuccess, 2 * halfPiCos, -2.0},
      {"sqrt 4", QenFunc50, 4.0, 0.0, kSuccess, 2.0, 0.0},
      {"sqrt NaN", QenFunc50, 1.0, kNaN, kSuccess, kNaN, kNaN},
      {"exp 0", QenFunc42, 0.0, 0.0, kSuccess, 1.0, 0.0},
      {"exp i pi/2", QenFunc42, 0.0, kPi / 2, kSuccess, halfPiCos, 1.0},
      {"exp -inf", QenFunc42, -kInf, 1.0, kSuccess, 0.0, 0.0},
      {"0^0", Power0, 0.0, 0.0, kDivideByZero, kUntouched, kUntouched},
      {"-0^0", Power0, -0.0, 0.0, kDivideByZero, kUntouched, kUntouched},
      {"0^2", Power2, 0.0, 0.0, kSuccess, 0.0, 0.0},
      {"-0^2", Power2, -0.0, -0.0, kSuccess, 0.0, 0.0},
      {"0^-1", PowerMinus1, 0.0, 0.0, kSuccess, 0.0, 0.0},
      {"0^NaN", PowerNaN, 0.0, 0.0, kSuccess, 0.0, 0.0},
      {"(3+4i)^0", Power0, 3.0, 4.0, kSuccess, 1.0, 0.0},
      {"(-1)^0.5", PowerHalf, -1.0, 0.0, kSuccess, halfPiCos, 1.0},
      {"NaN^2", Power2, kNaN, 1.0, kSuccess, kNaN, kNaN},
  };
  for (const ScalarCase& c : cases) {
    double re = kUntouched;
    double im = kUntouched;
    EXPECT_EQ(c.fn(c.x, c.y, &re, &im), c.status) << c.what;
    EXPECT_TRUE(SameDouble(re, c.re)) << c.what << ": re " << re << ", want " << c.re;
    EXPECT_TRUE(SameDouble(im, c.im)) << c.what << ": im " << im << ", want " << c.im;
  }
}

TEST(ComplexScalars, PowerClosedForms) {
  double re, im;
  ASSERT_EQ(QenFunc48(3.0, 4.0, 2.0, &re, &im), kSuccess);
  EXPECT_NEAR(re, -7.0, 1e-13);
  EXPECT_NEAR(im, 24.0, 1e-13);
  ASSERT_EQ(QenFunc48(0.0, 2.0, -2.0, &re, &im), kSuccess);  // (2i)^-2 = -1/4
  EXPECT_NEAR(re, -0.25, 1e-16);
  EXPECT_NEAR(im, 0.0, 1e-16);
  ASSERT_EQ(QenFunc48(-8.0, 0.0, 1.0 / 3.0, &re, &im), kSuccess);  // principal cube root
  EXPECT_NEAR(re, 1.0, 1e-15);
  EXPECT_NEAR(im, std::sqrt(3.0), 1e-15);

  // The routine itself writes nothing at 0^0.
  ComplexValue out{kUntouched, kUntouched};
  EXPECT_EQ(ComplexPower(0.0, -0.0, 0.0, &out), kDivideByZero);
  EXPECT_EQ(out.re, kUntouched);
  EXPECT_EQ(out.im, kUntouched);
  EXPECT_EQ(ComplexPower(0.0, 0.0, -3.0, &out), kSuccess);
  EXPECT_TRUE(SameDouble(out.re, 0.0) && SameDouble(out.im, 0.0));
}

TEST(ComplexScalars, DivisionBranchesAndZeroDivisor) {
  struct Case {
    double aRe, aIm, bRe, bIm, re, im;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 1, 0},            // |bIm| = |bRe|: first branch, r = 1
      {0, 0, -1, 1, -0.0, -0.0},     // the tie shows in the sign of zero
      {2, 0, 0, 2, 0, -1},           // second branch
      {1, 0, 0, 0, kNaN, kNaN},      // zero divisor: r = 0/0
      {0, 0, -0.0, 0, kNaN, kNaN},
      {1, 2, kNaN, 1, kNaN, kNaN},   // unordered comparison: second branch
      {1, 2, 1, kNaN, kNaN, kNaN},
      {6, -4, 2, 0, 3, -2},
      {kInf, 0, 1, 0, kInf, kNaN},   // inf * r with r = 0 in the imaginary part
  };
  for (const Case& c : cases) {
    double re = kUntouched;
    double im = kUntouched;
    EXPECT_EQ(QenFunc40(c.aRe, c.aIm, c.bRe, c.bIm, &re, &im), kSuccess);
    EXPECT_TRUE(SameDouble(re, c.re) && SameDouble(im, c.im))
        << "(" << c.aRe << ", " << c.aIm << ") / (" << c.bRe << ", " << c.bIm
        << ") = " << re << " " << im;
  }
}

// x^2 + y^2 is formed without scaling, so it overflows above about 1.3e154
// and underflows below about 1.5e-154; callers see the consequences.
TEST(ComplexScalars, UnscaledMagnitudeSquare) {
  double re, im;
  ASSERT_EQ(QenFunc44(1e200, 0.0, &re, &im), kSuccess);
  EXPECT_EQ(re, kInf);
  EXPECT_EQ(im, 0.0);
  ASSERT_EQ(QenFunc44(1e-200, 0.0, &re, &im), kSuccess);
  EXPECT_EQ(re, -kInf);

  ASSERT_EQ(QenFunc49(1e200, 0.0, &re, &im), kSuccess);  // 1e200 / inf
  EXPECT_TRUE(SameDouble(re, 0.0));
  EXPECT_TRUE(SameDouble(im, -0.0));
  ASSERT_EQ(QenFunc49(1e-200, 0.0, &re, &im), kSuccess);  // 1e-200 / 0
  EXPECT_EQ(re, kInf);

  ASSERT_EQ(QenFunc50(1e200, 1e200, &re, &im), kSuccess);
  EXPECT_EQ(re, kInf);
  EXPECT_EQ(im, kInf);
  ASSERT_EQ(QenFunc50(1e-200, 0.0, &re, &im), kSuccess);  // sqrt(sqrt(0))
  EXPECT_TRUE(SameDouble(re, 0.0));

  ASSERT_EQ(QenFunc48(1e200, 0.0, 0.5, &re, &im), kSuccess);
  EXPECT_EQ(re, kInf);
  EXPECT_TRUE(std::isnan(im));  // inf * sin(0)
}

}  // namespace
}  // namespace qen
