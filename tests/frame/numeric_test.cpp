/*
 * Checks the scalar math helpers at the inputs where they are most likely to differ from the C
 * library or from each other: signed zeros, infinities, NaN, the ends of the 32-bit range and
 * empty polynomials. The helpers are called directly and no test depends on another. Exact
 * comparison is used where the result must be exact, and a small tolerance where rounding may
 * differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/numeric.h"

namespace qen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScalarHelpers, Classification) {
  EXPECT_EQ(InfinitySign(kInf), 1);
  EXPECT_EQ(InfinitySign(-kInf), -1);
  // NaN gives 0 just as a finite value does, so a zero does not prove that the value is finite.
  EXPECT_EQ(InfinitySign(kNaN), 0);
  EXPECT_EQ(InfinitySign(1e308), 0);
  EXPECT_NE(IsNaN(kNaN), 0);
  EXPECT_EQ(IsNaN(kInf), 0);
  MathErrorHook(1, 2);
}

TEST(ScalarHelpers, SquareRootAndAcosh) {
  EXPECT_TRUE(std::isnan(SquareRoot(-1.0)));
  // -0.0 == 0.0 is true, so only signbit shows that the sign of zero is kept.
  EXPECT_TRUE(std::signbit(SquareRoot(-0.0)));
  EXPECT_EQ(SquareRoot(-0.0), 0.0);
  EXPECT_EQ(SquareRoot(kInf), kInf);
  EXPECT_EQ(SquareRoot(2.0), std::sqrt(2.0));
  EXPECT_EQ(AcoshValue(1.0), 0.0);
  EXPECT_TRUE(std::isnan(AcoshValue(0.5)));
  EXPECT_NEAR(AcoshValue(10.0), std::acosh(10.0), 1e-15);
  EXPECT_EQ(AcoshValue(1e200), kInf);  // x*x overflows
}

TEST(ScalarHelpers, Log2Floor) {
  // Zero and negative values give -1. The pair 1023 and 1024 straddles a power of two, so the
  // result steps from 9 to 10.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {-7, -1},   {0, -1},   {1, 0},   {2, 1},          {3, 1},
      {1023, 9},  {1024, 10}, {1 << 30, 30}, {2147483647, 30},
  };
  for (auto [n, expected] : cases) EXPECT_EQ(Log2Floor(n), expected) << n;
}

TEST(ScalarHelpers, TruncateToInt32SaturatesAndMapsNaNToZero) {
  const double inf = std::numeric_limits<double>::infinity();
  // The fraction is dropped toward zero before the limits matter: -2147483648.9 becomes INT32_MIN.
  // INT32_MAX can be an exact result or a saturated one, so callers cannot detect overflow from
  // it.
  const std::pair<double, std::int32_t> cases[] = {
      {0.0, 0},          {-0.0, 0},          {2.9, 2},
      {-2.9, -2},        {0.999999, 0},      {-0.999999, 0},
      {2147483646.9, 2147483646},            {2147483647.0, INT32_MAX},
      {2147483647.5, INT32_MAX},             {1e300, INT32_MAX},
      {inf, INT32_MAX},  {-2147483648.0, INT32_MIN},
      {-2147483648.9, INT32_MIN},            {-2147483647.9, -2147483647},
      {-1e300, INT32_MIN},                   {-inf, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (auto [x, expected] : cases) EXPECT_EQ(TruncateToInt32(x), expected) << x;
}

TEST(ScalarHelpers, HornerEvaluators) {
  // The last argument is the degree, so n = 2 reads three coefficients. At x = 2, descending order
  // gives 1*4 + 2*2 + 3 = 11 and ascending order gives 1 + 2*2 + 3*4 = 17.
  const double c[] = {1, 2, 3};
  EXPECT_EQ(PolyEvalDescending(2.0, c, 0), 1.0);
  EXPECT_EQ(PolyEvalDescending(2.0, c, 2), 11.0);
  EXPECT_EQ(PolyEvalAscending(2.0, c, 2), 17.0);
  EXPECT_EQ(PolyEvalAscending(2.0, c, 0), 1.0);
  // The leading 9 is ignored at degree 2, where the top coefficient counts as 1: 4 + 2*2 + 3 = 11.
  // At degree 0 it is returned as it stands.
  const double monic[] = {9, 2, 3};
  EXPECT_EQ(PolyEvalMonic(2.0, monic, 2), 11.0);
  EXPECT_EQ(PolyEvalMonic(2.0, monic, 0), 9.0);
  // n = -1 must not read c at all.
  EXPECT_TRUE(std::isnan(PolyEvalDescending(2.0, nullptr, -1)));
  EXPECT_TRUE(std::isnan(PolyEvalMonic(2.0, nullptr, -1)));
  EXPECT_TRUE(std::isnan(PolyEvalAscending(2.0, nullptr, -1)));
}

TEST(ScalarHelpers, CubeRoot) {
  // 2^-51 is the spacing of doubles from 2 up to 4, so the result may be off by one step.
  EXPECT_NEAR(CubeRoot(27.0), 3.0, std::ldexp(1.0, -51));
  EXPECT_NEAR(CubeRoot(-8.0), -2.0, std::ldexp(1.0, -51));
  EXPECT_TRUE(std::signbit(CubeRoot(-0.0)));
  EXPECT_EQ(CubeRoot(-0.0), 0.0);
  // 2^-1074 is the smallest positive double; its root must not collapse to zero.
  EXPECT_GT(CubeRoot(std::ldexp(1.0, -1074)), 0.0);
  EXPECT_EQ(CubeRoot(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(CubeRoot(kNaN)));
  // Against the C library across exponents of every residue mod 3.
  for (double x : {1e-300, 3.5e-10, 0.7, 1.0, 2.0, 4.0, 1e10, 7.7e150, 1e308}) {
    EXPECT_NEAR(CubeRoot(x), std::cbrt(x), 4e-16 * std::cbrt(x)) << x;
    // The tolerance stays positive for the mirrored value, since a negative one could never be
    // met.
    EXPECT_NEAR(CubeRoot(-x), -std::cbrt(x), 4e-16 * std::cbrt(x)) << x;
  }
}

}  // namespace
}  // namespace qen
