// Complex DFT codelets against the direct sum in long double: accuracy,
// strides, in-place calls and the positions between strided elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fft/codelets/complex_codelets.h"
#include "tests/fft/codelet_reference.h"

namespace qen {
namespace {

using codelet_test::DirectDft;
using codelet_test::UnitRandom;

struct ComplexCase {
  int r;
  ComplexCodeletFunction fn;
  double tolerance;  // largest error on inputs in [-1, 1]
};

void PrintTo(const ComplexCase& c, std::ostream* os) { *os << "radix " << c.r; }

std::string CaseName(const testing::TestParamInfo<ComplexCase>& info) {
  return "Radix" + std::to_string(info.param.r);
}

class ComplexCodeletTest : public testing::TestWithParam<ComplexCase> {};

constexpr double kGap = -12345.25;  // sentinel for untouched positions

// Runs the codelet out of place on strided copies of (re, im) and returns
// the outputs; checks that the input arrays are unchanged and that every
// position between strided outputs keeps the sentinel.
void RunStrided(const ComplexCase& c, const std::vector<double>& re,
                const std::vector<double>& im, int in_stride, int out_stride,
                std::vector<double>* out_re, std::vector<double>* out_im) {
  const int r = c.r;
  std::vector<double> ire(r * in_stride, kGap), iim(r * in_stride, kGap);
  for (int j = 0; j < r; ++j) {
    ire[j * in_stride] = re[j];
    iim[j * in_stride] = im[j];
  }
  const std::vector<double> ire0 = ire, iim0 = iim;
  std::vector<double> ore(r * out_stride + 1, kGap),
      oim(r * out_stride + 1, kGap);
  c.fn(ire.data(), iim.data(), ore.data(), oim.data(), in_stride, out_stride);
  EXPECT_EQ(ire, ire0);
  EXPECT_EQ(iim, iim0);
  out_re->assign(r, 0.0);
  out_im->assign(r, 0.0);
  for (int p = 0; p < r * out_stride + 1; ++p) {
    if (p % out_stride == 0 && p / out_stride < r) {
      (*out_re)[p / out_stride] = ore[p];
      (*out_im)[p / out_stride] = oim[p];
    } else {
      EXPECT_EQ(ore[p], kGap) << "position " << p;
      EXPECT_EQ(oim[p], kGap) << "position " << p;
    }
  }
}

double MaxError(const std::vector<double>& re, const std::vector<double>& im,
                const codelet_test::ComplexVectorLd& ref) {
  double worst = 0;
  for (size_t k = 0; k < re.size(); ++k) {
    worst = std::max(worst, static_cast<double>(std::fabs(re[k] - ref.re[k])));
    worst = std::max(worst, static_cast<double>(std::fabs(im[k] - ref.im[k])));
  }
  return worst;
}

TEST_P(ComplexCodeletTest, MatchesDirectSumOnRandomInput) {
  const ComplexCase c = GetParam();
  UnitRandom random(static_cast<std::uint64_t>(c.r));
  double worst = 0;
  for (int trial = 0; trial < 20; ++trial) {
    const std::vector<double> re = random.Vector(c.r), im = random.Vector(c.r);
    std::vector<double> ore, oim;
    RunStrided(c, re, im, 1, 1, &ore, &oim);
    worst = std::max(worst, MaxError(ore, oim, DirectDft(re, im)));
  }
  EXPECT_LT(worst, c.tolerance);
}

TEST_P(ComplexCodeletTest, UnitVectorsGiveTheRoots) {
  const ComplexCase c = GetParam();
  // x_j = 1 alone gives X_k = exp(-2 pi i j k / r); this checks every
  // column of the transform.
  for (int j = 0; j < c.r; ++j) {
    std::vector<double> re(c.r, 0.0), im(c.r, 0.0);
    re[j] = 1.0;
    std::vector<double> ore, oim;
    RunStrided(c, re, im, 1, 1, &ore, &oim);
    EXPECT_LT(MaxError(ore, oim, DirectDft(re, im)), c.tolerance) << "j " << j;
    // The same with the unit in the imaginary part.
    std::vector<double> re2(c.r, 0.0), im2(c.r, 0.0);
    im2[j] = 1.0;
    RunStrided(c, re2, im2, 1, 1, &ore, &oim);
    EXPECT_LT(MaxError(ore, oim, DirectDft(re2, im2)), c.tolerance)
        << "j " << j;
  }
}

TEST_P(ComplexCodeletTest, ConstantInputGivesOnlyBinZero) {
  const ComplexCase c = GetParam();
  const std::vector<double> re(c.r, 1.0), im(c.r, -1.0);
  std::vector<double> ore, oim;
  RunStrided(c, re, im, 1, 1, &ore, &oim);
  EXPECT_EQ(ore[0], c.r);
  EXPECT_EQ(oim[0], -c.r);
  for (int k = 1; k < c.r; ++k) {
    EXPECT_NEAR(ore[k], 0.0, c.tolerance) << "k " << k;
    EXPECT_NEAR(oim[k], 0.0, c.tolerance) << "k " << k;
  }
}

TEST_P(ComplexCodeletTest, StridesReadAndWriteOnlyTheirPositions) {
  const ComplexCase c = GetParam();
  UnitRandom random(static_cast<std::uint64_t>(c.r) + 100);
  const std::vector<double> re = random.Vector(c.r), im = random.Vector(c.r);
  std::vector<double> base_re, base_im;
  RunStrided(c, re, im, 1, 1, &base_re, &base_im);
  const int strides[][2] = {{3, 2}, {2, 3}, {1, 4}, {5, 1}};
  for (const auto& s : strides) {
    std::vector<double> ore, oim;
    RunStrided(c, re, im, s[0], s[1], &ore, &oim);
    // The arithmetic does not depend on the strides.
    EXPECT_EQ(ore, base_re) << s[0] << "," << s[1];
    EXPECT_EQ(oim, base_im) << s[0] << "," << s[1];
  }
}

TEST_P(ComplexCodeletTest, InPlaceEqualsOutOfPlace) {
  const ComplexCase c = GetParam();
  UnitRandom random(static_cast<std::uint64_t>(c.r) + 200);
  const std::vector<double> re = random.Vector(c.r), im = random.Vector(c.r);
  std::vector<double> base_re, base_im;
  RunStrided(c, re, im, 1, 1, &base_re, &base_im);
  for (int stride = 1; stride <= 3; ++stride) {
    std::vector<double> dre(c.r * stride, kGap), dim(c.r * stride, kGap);
    for (int j = 0; j < c.r; ++j) {
      dre[j * stride] = re[j];
      dim[j * stride] = im[j];
    }
    c.fn(dre.data(), dim.data(), dre.data(), dim.data(), stride, stride);
    for (int p = 0; p < c.r * stride; ++p) {
      if (p % stride == 0) {
        EXPECT_EQ(dre[p], base_re[p / stride]) << "stride " << stride;
        EXPECT_EQ(dim[p], base_im[p / stride]) << "stride " << stride;
      } else {
        EXPECT_EQ(dre[p], kGap);
        EXPECT_EQ(dim[p], kGap);
      }
    }
  }
}

TEST(ComplexCodelet32, BinsEightAndTwentyFourTakeNoRounding) {
  // The rotation of bin 8 multiplies by exactly 0 and -1:
  // X_8 = E_8 - i O_8 and X_24 = E_8 + i O_8, with E and O the 16-point
  // transforms of the even and the odd samples.
  UnitRandom random(32);
  const std::vector<double> re = random.Vector(32), im = random.Vector(32);
  std::vector<double> ore(32), oim(32);
  ComplexCodelet32(re.data(), im.data(), ore.data(), oim.data(), 1, 1);
  std::vector<double> er(16), ei(16), odr(16), odi(16);
  ComplexCodelet16(re.data(), im.data(), er.data(), ei.data(), 2, 1);
  ComplexCodelet16(re.data() + 1, im.data() + 1, odr.data(), odi.data(), 2, 1);
  EXPECT_EQ(ore[8], er[8] + odi[8]);
  EXPECT_EQ(oim[8], ei[8] - odr[8]);
  EXPECT_EQ(ore[24], er[8] - odi[8]);
  EXPECT_EQ(oim[24], ei[8] + odr[8]);
}

// Tolerances: the double-rounded constants give errors of a few 1e-15; the
// 15-place constants of the primes from 7 up dominate their errors.
const ComplexCase kComplexCases[] = {
    {3, ComplexCodelet3, 5e-15},    {5, ComplexCodelet5, 5e-15},
    {7, ComplexCodelet7, 1e-13},    {8, ComplexCodelet8, 5e-15},
    {9, ComplexCodelet9, 5e-15},    {10, ComplexCodelet10, 5e-15},
    {11, ComplexCodelet11, 1e-13},  {13, ComplexCodelet13, 1e-13},
    {14, ComplexCodelet14, 1e-13},  {16, ComplexCodelet16, 5e-15},
    {17, ComplexCodelet17, 1e-13},  {18, ComplexCodelet18, 5e-15},
    {19, ComplexCodelet19, 1e-13},  {29, ComplexCodelet29, 1e-12},
    {31, ComplexCodelet31, 1e-12},  {32, ComplexCodelet32, 5e-15},
    {37, ComplexCodelet37, 1e-12},  {41, ComplexCodelet41, 1e-12},
    {43, ComplexCodelet43, 1e-12},
};

INSTANTIATE_TEST_SUITE_P(Codelets, ComplexCodeletTest,
                         testing::ValuesIn(kComplexCases), CaseName);

}  // namespace
}  // namespace qen
