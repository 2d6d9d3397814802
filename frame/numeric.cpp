/*
 * Evaluates small scalar functions that keep no state between calls, apart from the per-thread
 * error record of the test build. Out-of-range arguments are settled by early returns or
 * saturation, so no function reports a status. The three polynomial evaluators share Horner's
 * scheme, need n + 1 readable coefficients and differ in coefficient order and starting value.
 */
#include "frame/numeric.h"

#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace qen {
namespace {

constexpr double kQuietNaN = std::bit_cast<double>(0x7FF8000000000000ull);
constexpr double kCubeRootC2 = std::bit_cast<double>(0x3FC8832487D19BC9ull);
constexpr double kCubeRootC1 = std::bit_cast<double>(0x3FE6527F44B9563Aull);
constexpr double kCubeRootC0 = std::bit_cast<double>(0x3FDF9227FB2D5DFAull);
constexpr double kCubeRootOf2 = std::bit_cast<double>(0x3FF428A2F98D728Bull);
constexpr double kCubeRootOf4 = std::bit_cast<double>(0x3FF965FEA53D6E3Dull);

}  // namespace

std::int32_t InfinitySign(double x) {
  if (!std::isinf(x)) return 0;
  return x > 0 ? 1 : -1;
}

std::int32_t IsNaN(double x) { return std::isnan(x) ? 1 : 0; }

#ifdef QEN_TEST_SEAMS
namespace testing {
namespace {
thread_local MathErrorRecord math_errors = {0, -1, -1};
}  // namespace

void ResetMathErrors() { math_errors = {0, -1, -1}; }
MathErrorRecord MathErrors() { return math_errors; }
}  // namespace testing

void MathErrorHook(std::int32_t flag, std::int32_t kind) {
  ++testing::math_errors.count;
  testing::math_errors.lastFlag = flag;
  testing::math_errors.lastKind = kind;
}
#else
void MathErrorHook(std::int32_t, std::int32_t) {}
#endif

double SquareRoot(double x) { return std::sqrt(x); }

double AcoshValue(double x) {
  double square = x * x;
  double less = square - 1.0;
  double root = std::sqrt(less);
  return std::log(root + x);
}

std::int32_t TruncateToInt32(double x) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (!(x == x)) return 0;
  // Both bounds are exact doubles; anything at or beyond them saturates, and
  // inside them the conversion truncates toward zero.
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(x);
}

std::int32_t Log2Floor(std::int32_t n) {
  if (n < 1) return -1;
  // Count doublings in 64 bits so that n near INT32_MAX cannot overflow.
  std::int32_t k = 0;
  std::int64_t power = 1;
  // For n = 10, power goes 1, 2, 4, 8 and stops because 16 exceeds 10, giving k = 3.
  while (power * 2 <= n) {
    power *= 2;
    ++k;
  }
  return k;
}

double PolyEvalDescending(double x, const double* c, std::int32_t n) {
  if (n < 0) return kQuietNaN;
  double value = c[0];
  for (std::int32_t k = 1; k <= n; ++k) value = value * x + c[k];
  return value;
}

double PolyEvalMonic(double x, const double* c, std::int32_t n) {
  if (n < 0) return kQuietNaN;
  if (n == 0) return c[0];
  // The leading coefficient is an implied 1, which saves one multiplication.
  double value = x + c[1];
  for (std::int32_t k = 2; k <= n; ++k) value = value * x + c[k];
  return value;
}

double PolyEvalAscending(double x, const double* c, std::int32_t n) {
  if (n < 0) return kQuietNaN;
  double value = c[n];
  for (std::int32_t k = n - 1; k >= 0; --k) value = value * x + c[k];
  return value;
}

double CubeRoot(double x) {
  // Zero returns with its sign kept; infinities and NaN have no usable frexp exponent.
  if (!std::isfinite(x) || x == 0.0) return x;
  double sign = x > 0 ? 1.0 : -1.0;
  int e = 0;
  double m = std::frexp(std::fabs(x), &e);

  // A quadratic in m, which lies in [0.5, 1), starts Newton's iteration for y^3 = m; the step
  // count is fixed, without a convergence test.
  double y = (kCubeRootC1 - kCubeRootC2 * m) * m + kCubeRootC0;
  for (int step = 0; step < 3; ++step) y = y - (y - m / (y * y)) / 3.0;

  int exponent = 0;
  // The exponent is split as e = 3q + r. For x = 16, m = 0.5 and e = 5, so q = 1 and r = 2: 0.7937
  // * 1.5874 * 2 is about 2.52.
  if (e > 0) {
    int q = e / 3;
    int r = e - 3 * q;
    if (r == 1) y *= kCubeRootOf2;
    if (r == 2) y *= kCubeRootOf4;
    exponent = q;
  } else if (e < 0) {
    // Dividing the negated exponent keeps r within 0 to 2, so the leftover factor is divided out.
    int q = -e / 3;
    int r = -e - 3 * q;
    if (r == 1) y /= kCubeRootOf2;
    if (r == 2) y /= kCubeRootOf4;
    exponent = -q;
  }
  return sign * std::ldexp(y, exponent);
}

}  // namespace qen
