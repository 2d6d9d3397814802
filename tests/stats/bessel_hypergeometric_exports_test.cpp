// The Bessel, hypergeometric, Airy and Kelvin exports: argument orders,
// null targets and the documented special values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "quenmath.h"
#include "stats/airy.h"
#include "stats/hypergeometric.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(BesselExports, OrderFirst) {
  EXPECT_EQ(QenFunc302(0.0, 0.0), 1.0);
  EXPECT_EQ(QenFunc302(2.0, 0.0), 0.0);
  // For integer orders a negative argument or a negative order only contributes the factor (-1)^n,
  // which is -1 for order 3.
  EXPECT_EQ(QenFunc302(3.0, -2.0), -QenFunc302(3.0, 2.0));
  EXPECT_EQ(QenFunc302(-3.0, 2.0), -QenFunc302(3.0, 2.0));
  // A half-integer order has no real value at a negative argument, hence NaN rather than a sign
  // flip.
  EXPECT_TRUE(std::isnan(QenFunc302(0.5, -1.0)));
  EXPECT_TRUE(std::isnan(QenFunc302(-200.5, 1.0)));
  EXPECT_NEAR(QenFunc302(1.0, 2.0), 0.5767248077568734, 1e-15);
  EXPECT_NEAR(QenFunc301(1.0, 2.0), -0.10703243154093754, 1e-15);
  EXPECT_TRUE(std::isnan(QenFunc301(1.5, 0.0)));
  EXPECT_TRUE(std::isnan(QenFunc301(1.5, -1.0)));
  EXPECT_EQ(QenFunc303(0, 0.0), 1.0);
  EXPECT_EQ(QenFunc303(2, 0.0), 0.0);
  EXPECT_EQ(QenFunc304(0, 0.0), -kInf);
  EXPECT_NEAR(QenFunc303(0, 1.5), std::sin(1.5) / 1.5, 1e-15);
  EXPECT_NEAR(QenFunc304(1, 1.5), -std::cos(1.5) / 2.25 - std::sin(1.5) / 1.5, 1e-14);
  EXPECT_EQ(QenFunc305(0.0, 0.0), 1.0);
  EXPECT_EQ(QenFunc305(1.5, 0.0), 0.0);
  // The leading term (x/2)^-0.5 / gamma(0.5) grows without bound at 0 and is positive.
  EXPECT_EQ(QenFunc305(-0.5, 0.0), kInf);
  EXPECT_TRUE(std::isnan(QenFunc305(0.5, -1.0)));
  EXPECT_EQ(QenFunc305(2.0, -1.0), QenFunc305(2.0, 1.0));
  // Order one half has the closed form sqrt(2 / (pi x)) sinh x, here with x = 2.
  EXPECT_NEAR(QenFunc305(0.5, 2.0), std::sqrt(2.0 / (3.141592653589793 * 2.0)) * std::sinh(2.0), 1e-14);
  EXPECT_EQ(QenFunc306(3, 0.0), kInf);
  EXPECT_EQ(QenFunc306(-2, 1.5), QenFunc306(2, 1.5));
  EXPECT_NEAR(QenFunc306(0, 1.0), 0.42102443824070834, 1e-15);
}

TEST(HypergeometricExports, ArgumentFirst) {
  EXPECT_DOUBLE_EQ(QenFunc315(0.5, 1.0, 2.0, 2.0), 2.0);
  // A parameter of -2 ends the series after the square term, leaving 1 - (2/3) * 0.5 + (1/6) *
  // 0.25.
  EXPECT_DOUBLE_EQ(QenFunc315(0.5, -2.0, 1.0, 3.0), 1.0 - 1.0 / 3.0 + 0.25 / 6.0);
  // At argument 1 the series needs c - a - b > 0; here it is 1.5 - 2 = -0.5.
  EXPECT_TRUE(std::isnan(QenFunc315(1.0, 1.0, 1.0, 1.5)));
  EXPECT_TRUE(std::isnan(QenFunc315(1.5, 1.0, 1.0, 2.0)));
  EXPECT_EQ(QenFunc315(0.5, 1.0, 1.0, -2.0), kInf);
  // The export takes the argument first, the library function last. A tolerance of 0 demands the
  // identical value.
  EXPECT_NEAR(QenFunc315(-0.9, 1.0, 1.0, 2.5), qen::Hypergeometric2F1(1.0, 1.0, 2.5, -0.9), 0.0);
  EXPECT_EQ(QenFunc316(0.0, 2.0, 3.0), 1.0);
  EXPECT_EQ(QenFunc316(4.0, 0.0, 3.0), 1.0);
  EXPECT_NEAR(QenFunc316(1.0, kInf, kInf), std::exp(1.0), 1e-15);
  EXPECT_NEAR(QenFunc316(2.0, 1.0, 2.0), (std::exp(2.0) - 1.0) / 2.0, 1e-15);
  EXPECT_EQ(QenFunc317(0.0, 1.0, 2.0), kInf);
  EXPECT_TRUE(std::isnan(QenFunc317(-1.0, 1.0, 2.0)));
  EXPECT_NEAR(QenFunc317(10.0, 1.5, 2.5), std::pow(10.0, -1.5), 1e-16);
  EXPECT_EQ(QenFunc327(kInf, 1.5), 0.0);
  EXPECT_EQ(QenFunc327(-kInf, 2.0), 0.0);
  // Toward minus infinity a non-integer order grows with the sign of 1 / gamma(-v): gamma(-2.5) is
  // negative, gamma(-1.5) positive. The order 2 above decays on both sides instead.
  EXPECT_EQ(QenFunc327(-kInf, 2.5), -kInf);
  EXPECT_EQ(QenFunc327(-kInf, 1.5), kInf);
  EXPECT_EQ(QenFunc327(-kInf, -1.0), kInf);
  EXPECT_NEAR(QenFunc327(0.0, 0.0), 1.0, 1e-15);
  EXPECT_NEAR(QenFunc327(2.0, 1.0), 2.0 * std::exp(-1.0), 1e-14);
  EXPECT_EQ(QenFunc328(0.0, 1.0), 0.0);
  EXPECT_TRUE(std::isnan(QenFunc328(0.0, -1.0)));
  EXPECT_TRUE(std::isnan(QenFunc328(-1.0, 0.5)));
  // This export takes the argument first while QenFunc302 takes the order first, so the swapped
  // numbers are intended.
  EXPECT_EQ(QenFunc328(2.5, -0.5), QenFunc302(0.5, 2.5));
  EXPECT_NEAR(QenFunc328(40.0, 0.0), 0.14184201928766541, 1e-12);
}

TEST(AiryKelvinExports, WriteTargetsAndSkipNull) {
  double ai = 1.0;
  double bi = 1.0;
  QenFunc330(200.0, &ai, &bi);
  EXPECT_EQ(ai, 0.0);
  EXPECT_EQ(bi, kInf);
  QenFunc330(-kInf, &ai, &bi);
  EXPECT_EQ(ai, 0.0);
  EXPECT_EQ(bi, 0.0);
  // x = 2.09: the asymptotic Ai and the series Bi.
  double aiRef, biRef, aip, bip;
  // The library call supplies the reference, and exact equality requires the export to pass both
  // values through unchanged.
  qen::AiryFunctions(2.09, &aiRef, &biRef, &aip, &bip);
  QenFunc330(2.09, &ai, &bi);
  EXPECT_EQ(ai, aiRef);
  EXPECT_EQ(bi, biRef);
  QenFunc330(1.0, nullptr, &bi);
  QenFunc330(1.0, &ai, nullptr);
  QenFunc330(1.0, nullptr, nullptr);
  // The value comes from the call with only the second target null, so a null target must not
  // suppress the other one.
  EXPECT_NEAR(ai, 0.1352924163128814, 1e-16);

  // Starts from 7 so that the 1 and 0 below can only come from a write.
  ComplexValue r{7.0, 7.0};
  QenFunc333(0.0, 0, &r);
  EXPECT_EQ(r.re, 1.0);
  EXPECT_EQ(r.im, 0.0);
  ComplexValue one{};
  ComplexValue minusOne{};
  QenFunc333(2.5, 1, &one);
  QenFunc333(2.5, -1, &minusOne);
  EXPECT_EQ(minusOne.re, -one.re);
  EXPECT_EQ(minusOne.im, -one.im);
  QenFunc334(0.0, 2, &r);
  EXPECT_TRUE(std::isnan(r.re));
  EXPECT_TRUE(std::isnan(r.im));
  QenFunc334(1.0, 0, &r);
  EXPECT_NEAR(r.re, 0.2867062087283160, 1e-15);
  EXPECT_NEAR(r.im, -0.4949946365187199, 1e-15);
  // There is nothing to compare for a null target; returning normally is the test.
  QenFunc333(1.0, 0, nullptr);
  QenFunc334(1.0, 0, nullptr);
}

}  // namespace
