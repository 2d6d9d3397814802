// Real codelets and real first passes against the direct DFT in long
// double, in half-complex order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fft/codelets/real_codelets.h"
#include "tests/fft/codelet_reference.h"

namespace qen {
namespace {

using codelet_test::HalfComplexDft;
using codelet_test::UnitRandom;

// Exactly representable in binary, so it can be compared with ==, and far outside anything a
// transform here yields: inputs lie in [-1, 1] and r is at most 43, so no output comes near it.
constexpr double kGap = -12345.25;  // sentinel for untouched positions

// The tolerance is an absolute bound on each output value, for inputs in [-1, 1].
struct RealCase {
  int r;
  RealCodeletFunction fn;
  double tolerance;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter.
void PrintTo(const RealCase& c, std::ostream* os) { *os << "radix " << c.r; }

// Test names must be unique within a suite, so a radix may have only one row in kRealCases.
std::string RealCaseName(const testing::TestParamInfo<RealCase>& info) {
  return "Radix" + std::to_string(info.param.r);
}

// Runs the codelet on a strided copy of x into a separate strided array,
// checks that the input is unchanged and that the positions between the
// outputs keep the sentinel, and returns the outputs.
std::vector<double> RunStrided(const RealCase& c, const std::vector<double>& x,
                               int in_stride, int out_stride) {
  std::vector<double> in(c.r * in_stride, kGap);
  for (int j = 0; j < c.r; ++j) in[j * in_stride] = x[j];
  const std::vector<double> in0 = in;
  // The extra element catches a write just past the end, even at stride 1. With r = 4 and
  // out_stride = 2 there are 9 elements: outputs at 0, 2, 4, 6 and sentinels at 1, 3, 5, 7, 8.
  std::vector<double> out(c.r * out_stride + 1, kGap);
  c.fn(in.data(), out.data(), in_stride, out_stride);
  EXPECT_EQ(in, in0);
  std::vector<double> y(c.r);
  for (int p = 0; p < c.r * out_stride + 1; ++p) {
    // The second condition excludes the extra last element, whose index is also a multiple of the
    // stride: for r = 4 and out_stride = 2, p = 8 gives 8 / 2 = 4, which is not an output.
    if (p % out_stride == 0 && p / out_stride < c.r) {
      y[p / out_stride] = out[p];
    } else {
      EXPECT_EQ(out[p], kGap) << "position " << p;
    }
  }
  return y;
}

// Differences are taken in long double and narrowed afterwards, so the comparison adds no double
// rounding of the reference.
double MaxError(const std::vector<double>& y,
                const std::vector<long double>& ref) {
  double worst = 0;
  for (size_t k = 0; k < y.size(); ++k) {
    worst = std::max(worst, static_cast<double>(std::fabs(y[k] - ref[k])));
  }
  return worst;
}

class RealCodeletTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealCodeletTest, MatchesDirectSumOnRandomInput) {
  const RealCase c = GetParam();
  UnitRandom random(static_cast<std::uint64_t>(c.r) + 300);
  double worst = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<double> x = random.Vector(c.r);
    worst = std::max(worst, MaxError(RunStrided(c, x, 1, 1), HalfComplexDft(x)));
  }
  EXPECT_LT(worst, c.tolerance);
}

// The transform is linear, so one unit sample per position checks each input's contribution
// separately.
TEST_P(RealCodeletTest, UnitSamples) {
  const RealCase c = GetParam();
  for (int j = 0; j < c.r; ++j) {
    std::vector<double> x(c.r, 0.0);
    x[j] = 1.0;
    const std::vector<double> y = RunStrided(c, x, 1, 1);
    EXPECT_LT(MaxError(y, HalfComplexDft(x)), c.tolerance) << "j " << j;
    if (j == 0) {
      // An impulse gives 1 in every real part and 0 in every imaginary part.
      for (int k = 0; k < c.r; ++k) {
        // Half-complex order puts the real parts at 0 .. r/2 and the imaginary parts after them.
        // For r = 5 positions 0, 1, 2 expect 1 and positions 3, 4 expect 0.
        EXPECT_NEAR(y[k], 2 * k <= c.r ? 1.0 : 0.0, c.tolerance) << k;
      }
    }
  }
  // For even r, position r/2 is the alternating sum.
  if (c.r % 2 == 0) {
    UnitRandom random(7);
    const std::vector<double> x = random.Vector(c.r);
    long double alternating = 0;
    for (int j = 0; j < c.r; ++j) alternating += (j % 2 ? -1 : 1) * x[j];
    EXPECT_NEAR(RunStrided(c, x, 1, 1)[c.r / 2],
                static_cast<double>(alternating), c.tolerance);
  }
}

TEST_P(RealCodeletTest, StridesAndInPlace) {
  const RealCase c = GetParam();
  UnitRandom random(static_cast<std::uint64_t>(c.r) + 400);
  const std::vector<double> x = random.Vector(c.r);
  const std::vector<double> base = RunStrided(c, x, 1, 1);
  // Pairs of input stride and output stride.
  const int strides[][2] = {{3, 2}, {2, 3}, {1, 4}, {5, 1}};
  for (const auto& s : strides) {
    // Exact equality is intended: strides change only the addresses, not the arithmetic.
    EXPECT_EQ(RunStrided(c, x, s[0], s[1]), base) << s[0] << "," << s[1];
  }
  for (int stride = 1; stride <= 3; ++stride) {
    std::vector<double> data(c.r * stride, kGap);
    for (int j = 0; j < c.r; ++j) data[j * stride] = x[j];
    // Input and output are the same array, so a codelet that stored an output before loading the
    // sample at that position would differ from base.
    c.fn(data.data(), data.data(), stride, stride);
    for (int p = 0; p < c.r * stride; ++p) {
      EXPECT_EQ(data[p], p % stride == 0 ? base[p / stride] : kGap)
          << "stride " << stride << " position " << p;
    }
  }
}

// Tolerances follow the factors of the radix: 5e-15 for products of 2, 3 and 5, 1e-13 when the
// largest prime factor is 7 to 19, and 1e-12 for the primes from 29 up. CodeletOf also searches
// this table.
const RealCase kRealCases[] = {
    {4, RealCodelet4, 5e-15},     {5, RealCodelet5, 5e-15},
    {7, RealCodelet7, 1e-13},     {8, RealCodelet8, 5e-15},
    {9, RealCodelet9, 5e-15},     {10, RealCodelet10, 5e-15},
    {11, RealCodelet11, 1e-13},   {13, RealCodelet13, 1e-13},
    {14, RealCodelet14, 1e-13},   {16, RealCodelet16, 5e-15},
    {17, RealCodelet17, 1e-13},   {18, RealCodelet18, 5e-15},
    {19, RealCodelet19, 1e-13},   {29, RealCodelet29, 1e-12},
    {31, RealCodelet31, 1e-12},   {32, RealCodelet32, 5e-15},
    {37, RealCodelet37, 1e-12},   {41, RealCodelet41, 1e-12},
    {43, RealCodelet43, 1e-12},
};

INSTANTIATE_TEST_SUITE_P(Codelets, RealCodeletTest,
                         testing::ValuesIn(kRealCases), RealCaseName);

// ---------------------------------------------------------------------------
// First passes

constexpr int kRadices[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 13, 14,
                            16, 17, 18, 19, 29, 31, 32, 37, 41, 43};

// Checks both directions: a listed radix needs an entry, and every other index, 0 and 1 included,
// must be null.
TEST(RealFirstPassTable, HoldsExactlyTheCodeletRadices) {
  for (int r = 0; r < kFftPassTableSize; ++r) {
    const bool listed = std::find(std::begin(kRadices), std::end(kRadices),
                                  r) != std::end(kRadices);
    EXPECT_EQ(RealFirstPassTable[r] != nullptr, listed) << "radix " << r;
  }
}

// The codelet of each radix that has one, for comparing a pass with
// separate codelet calls.
RealCodeletFunction CodeletOf(int r) {
  // Radices 2 and 3 have a first pass but no row here, so they yield null and the caller must test
  // for it.
  for (const RealCase& c : kRealCases) {
    if (c.r == r) return c.fn;
  }
  return nullptr;
}

class RealFirstPassTest : public testing::TestWithParam<int> {};

TEST_P(RealFirstPassTest, ColumnsAreTheSpectraOfTheDecimatedSamples) {
  const int r = GetParam();
  const RealFirstPass pass = RealFirstPassTable[r];
  ASSERT_NE(pass, nullptr);
  const double tolerance = r >= 29 && r != 32 ? 1e-12 : 1e-13;
  UnitRandom random(static_cast<std::uint64_t>(r) + 500);
  const int strides[][2] = {{1, 1}, {3, 2}, {2, 1}};
  for (int howmany : {1, 2, 3, 4, 5, 7, 8, 9}) {
    for (const auto& s : strides) {
      const int n = r * howmany;
      const std::vector<double> x = random.Vector(n);
      // Sentinels between the input samples make a read at a wrong position show up as a large
      // error.
      std::vector<double> in(n * s[0], kGap), out(n * s[1] + 1, kGap);
      for (int i = 0; i < n; ++i) in[i * s[0]] = x[i];
      pass(in.data(), out.data(), s[0], s[1], howmany);
      for (int p = 0; p < n * s[1] + 1; ++p) {
        if (p % s[1] != 0 || p / s[1] >= n) {
          ASSERT_EQ(out[p], kGap) << "position " << p;
        }
      }
      RealCodeletFunction codelet = CodeletOf(r);
      for (int j = 0; j < howmany; ++j) {
        std::vector<double> column(r);
        // Column j takes every howmany-th sample starting at j. With r = 4, howmany = 3 and j = 1
        // these are x[1], x[4], x[7], x[10].
        for (int t = 0; t < r; ++t) column[t] = x[j + t * howmany];
        const std::vector<long double> ref = HalfComplexDft(column);
        std::vector<double> block(r);
        // Each spectrum is stored contiguously, before the output stride is applied: for r = 4,
        // column 1 fills logical positions 4 .. 7, which are out[8], out[10], out[12], out[14] at
        // stride 2.
        for (int k = 0; k < r; ++k) block[k] = out[(j * r + k) * s[1]];
        EXPECT_LT(MaxError(block, ref), tolerance)
            << "howmany " << howmany << " column " << j;
        if (codelet != nullptr) {
          // The same arithmetic as one codelet call on the column.
          std::vector<double> single(r);
          codelet(column.data(), single.data(), 1, 1);
          EXPECT_EQ(block, single) << "howmany " << howmany << " column " << j;
        }
      }
    }
  }
}

// A count of zero or below must be a no-op, not an error or a wrapped loop count.
TEST_P(RealFirstPassTest, NoColumnsWriteNothing) {
  const int r = GetParam();
  std::vector<double> in(r, 1.0), out(r, kGap);
  for (int howmany : {0, -1, -7}) {
    RealFirstPassTable[r](in.data(), out.data(), 1, 1, howmany);
    EXPECT_EQ(out, std::vector<double>(r, kGap)) << howmany;
  }
}

INSTANTIATE_TEST_SUITE_P(Passes, RealFirstPassTest,
                         testing::ValuesIn(kRadices),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Radix" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace qen
