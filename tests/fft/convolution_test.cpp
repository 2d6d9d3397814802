/*
 * Tests real and complex convolution, correlation and deconvolution, both through the internal
 * routines and through the exported QenFunc32, QenFunc33 and QenFunc54. Reference cases are read
 * from a text file on first use, kept for the life of the process and picked out by kind; the
 * other tests use small examples that can be worked by hand. Results are judged by the largest
 * error relative to the largest reference value, or by a fixed bound per element. The remaining
 * tests cover refused arguments, lengths too large to plan, kernels that cannot be divided by, and
 * failing allocations, and check in several places that a failed call leaves its output alone.
 */
#include "fft/convolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One case of the numpy reference file (see data/make_convolution_fixtures.py).
struct Fixture {
  // One of conv, corr, acorr or cconv; it decides which routine the case is for. For cconv, nx and
  // ny count complex values, so x holds 2 * nx doubles. For acorr, y stays empty.
  std::string kind;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  std::vector<double> x, y, out;  // complex kinds: interleaved re, im
};

// Reads numbers until the line ends or something is not a number. A wrong tag is recorded as a
// test failure but parsing goes on, so a file out of step with the reader shows up as tag
// mismatches.
std::vector<double> ParseValues(const std::string& line, const char* tag) {
  std::istringstream in(line);
  std::string head;
  in >> head;
  EXPECT_EQ(head, tag);
  std::vector<double> values;
  double v;
  while (in >> v) values.push_back(v);
  return values;
}

// A record is a line "case kind nx ny", then one line each for x, y and out, in that order. The
// static is filled by the first caller, and later calls return the same vector.
const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = [] {
    std::vector<Fixture> result;
    const std::string path = qen::testing::TestDataPath("fft/data/convolution_fixtures.txt");
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::string line;
    while (std::getline(file, line)) {
      // Matches only at position 0. Lines between records that do not begin with "case " are
      // passed over.
      if (line.rfind("case ", 0) != 0) continue;
      Fixture f;
      std::istringstream head(line.substr(5));
      head >> f.kind >> f.nx >> f.ny;
      std::getline(file, line);
      f.x = ParseValues(line, "x");
      // An acorr record has no y line; reading one here would swallow its out line and put the
      // reader out of step.
      if (f.kind != "acorr") {
        std::getline(file, line);
        f.y = ParseValues(line, "y");
      }
      std::getline(file, line);
      f.out = ParseValues(line, "out");
      result.push_back(f);
    }
    return result;
  }();
  return fixtures;
}

// The pointers lead into the static vector, which is not changed after it is built, so they stay
// valid for the caller.
std::vector<const Fixture*> FixturesOfKind(const std::string& kind) {
  std::vector<const Fixture*> found;
  for (const Fixture& f : Fixtures()) {
    if (f.kind == kind) found.push_back(&f);
  }
  // With no match the callers' loops would run zero times and their tests would pass without
  // checking anything.
  EXPECT_FALSE(found.empty()) << kind;
  return found;
}

// Largest deviation relative to the largest magnitude of the reference.
double RelativeError(const std::vector<double>& got,
                     const std::vector<double>& want) {
  // ASSERT_EQ cannot be used in a function that returns a value, so a size mismatch is recorded
  // and the loop stops at the shorter of the two.
  EXPECT_EQ(got.size(), want.size());
  double scale = 0.0;
  double error = 0.0;
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    scale = std::max(scale, std::fabs(want[i]));
    error = std::max(error, std::fabs(got[i] - want[i]));
  }
  // A reference of zeros has no scale to divide by, so the absolute error is returned instead of 0
  // / 0.
  return scale > 0.0 ? error / scale : error;
}

// Views 2n doubles as n complex values, re before im, without copying. The pointer is good only
// while the vector lives and is not resized.
const ComplexValue* AsComplex(const std::vector<double>& v) {
  return reinterpret_cast<const ComplexValue*>(v.data());
}

TEST(RealConvolve, MatchesNumpyWithBothMethods) {
  for (const Fixture* f : FixturesOfKind("conv")) {
    for (std::int32_t method : {kConvolveDirect, kConvolveFft}) {
      std::vector<double> out(f->out.size(), kNaN);
      ASSERT_EQ(RealConvolve(f->x.data(), f->nx, f->y.data(), f->ny, method,
                             out.data()),
                kSuccess);
      // The direct sum is held to a bound ten times tighter than the FFT route.
      EXPECT_LT(RelativeError(out, f->out), method == kConvolveDirect ? 1e-14 : 1e-13)
          << f->nx << " x " << f->ny << " method " << method;
    }
  }
}

TEST(RealCorrelate, MatchesNumpy) {
  for (const Fixture* f : FixturesOfKind("corr")) {
    std::vector<double> out(f->out.size(), kNaN);
    ASSERT_EQ(RealCorrelate(f->x.data(), f->nx, f->y.data(), f->ny, out.data()),
              kSuccess);
    EXPECT_LT(RelativeError(out, f->out), 1e-13) << f->nx << " x " << f->ny;
  }
}

// The same array twice takes the power-spectrum route; a copy of it takes
// the general one.  Both must give numpy's autocorrelation.
TEST(RealCorrelate, AutocorrelationBySameArrayAndByCopy) {
  for (const Fixture* f : FixturesOfKind("acorr")) {
    std::vector<double> same(f->out.size(), kNaN);
    ASSERT_EQ(RealCorrelate(f->x.data(), f->nx, f->x.data(), f->nx, same.data()),
              kSuccess);
    EXPECT_LT(RelativeError(same, f->out), 1e-13) << f->nx;
    // Equal values at another address, so the routine cannot recognize the two operands as one
    // array.
    const std::vector<double> copy = f->x;
    std::vector<double> general(f->out.size(), kNaN);
    ASSERT_EQ(RealCorrelate(f->x.data(), f->nx, copy.data(), f->nx, general.data()),
              kSuccess);
    EXPECT_LT(RelativeError(general, f->out), 1e-13) << f->nx;
  }
}

TEST(ComplexConvolve, MatchesNumpyWithBothMethods) {
  for (const Fixture* f : FixturesOfKind("cconv")) {
    for (std::int32_t method : {kConvolveDirect, kConvolveFft}) {
      std::vector<double> out(f->out.size(), kNaN);
      // The method comes last here, after the output, while RealConvolve takes it before the
      // output.
      ASSERT_EQ(ComplexConvolve(AsComplex(f->x), f->nx, AsComplex(f->y), f->ny,
                                reinterpret_cast<ComplexValue*>(out.data()), method),
                kSuccess);
      EXPECT_LT(RelativeError(out, f->out), method == kConvolveDirect ? 1e-14 : 1e-13)
          << f->nx << " x " << f->ny << " method " << method;
    }
  }
}

TEST(ConvolutionExports, DocumentedExamples) {
  const double x[] = {1, 2};
  const double y[] = {3, 4, 5};
  double z[4];
  ASSERT_EQ(QenFunc32(x, 2, y, 3, z), kSuccess);
  // The plain products: 1*3 = 3, 1*4 + 2*3 = 10, 1*5 + 2*4 = 13, 2*5 = 10. There are 2 + 3 - 1 = 4
  // of them.
  const double conv[] = {3, 10, 13, 10};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(z[k], conv[k], 1e-13);

  ASSERT_EQ(QenFunc33(x, 2, y, 3, z), kSuccess);
  // Here x slides along y without being reversed, and the first output pairs the last x with the
  // first y: 2*3 = 6, then 1*3 + 2*4 = 11, 1*4 + 2*5 = 14, 1*5 = 5.
  const double corr[] = {6, 11, 14, 5};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(z[k], corr[k], 1e-13);

  // One array as both operands with different lengths: the general route.
  ASSERT_EQ(QenFunc33(y, 2, y, 3, z), kSuccess);
  // The first operand is {3, 4}: 4*3 = 12, 3*3 + 4*4 = 25, 3*4 + 4*5 = 32, 3*5 = 15. An equal
  // address does not make an autocorrelation unless the lengths agree too.
  const double mixed[] = {12, 25, 32, 15};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(z[k], mixed[k], 1e-13);

  const double a[] = {1, 2, 3};
  double auto5[5];
  ASSERT_EQ(QenFunc33(a, 3, a, 3, auto5), kSuccess);
  // The middle value is the energy 1 + 4 + 9 = 14, and the lags on both sides mirror each other.
  const double autoWant[] = {3, 8, 14, 8, 3};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(auto5[k], autoWant[k], 1e-13);

  double d[2];
  // Undoes the convolution above. The quotient has 4 - 3 + 1 = 2 values: 3 / 3 = 1, then (10 -
  // 4*1) / 3 = 2.
  ASSERT_EQ(QenFunc54(conv, 4, y, 3, d), kSuccess);
  EXPECT_NEAR(d[0], 1.0, 1e-13);
  EXPECT_NEAR(d[1], 2.0, 1e-13);
}

// The FFT route copies its inputs first, so the result may replace one.
TEST(ConvolutionExports, OutputMayOverlapInput) {
  // Only the first two values are input; the zeros make room for the four results.
  std::vector<double> x = {1, 2, 0, 0};
  const double y[] = {3, 4, 5};
  ASSERT_EQ(QenFunc32(x.data(), 2, y, 3, x.data()), kSuccess);
  const double want[] = {3, 10, 13, 10};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(x[k], want[k], 1e-13);
}

TEST(ConvolutionExports, ArgumentErrors) {
  const double v[] = {1, 2, 3, 4, 5};
  double out[16] = {};
  const struct {
    std::int32_t nx, ny;
  } bad[] = {{0, 3}, {3, 0}, {-1, 3}, {3, std::numeric_limits<std::int32_t>::min()}};
  // The last pair holds the smallest 32-bit value, from which 1 cannot be subtracted without
  // overflow, so the sign has to be tested before lengths are combined.
  for (const auto& c : bad) {
    EXPECT_EQ(QenFunc32(v, c.nx, v, c.ny, out), kSamplesNotPositive);
    EXPECT_EQ(QenFunc33(v, c.nx, v, c.ny, out), kSamplesNotPositive);
    EXPECT_EQ(QenFunc54(v, c.nx, v, c.ny, out), kSamplesNotPositive);
    EXPECT_EQ(RealConvolve(v, c.nx, v, c.ny, kConvolveDirect, out),
              kSamplesNotPositive);
    const auto* cv = reinterpret_cast<const ComplexValue*>(v);
    auto* co = reinterpret_cast<ComplexValue*>(out);
    EXPECT_EQ(ComplexConvolve(cv, c.nx, cv, c.ny, co, kConvolveDirect),
              kSamplesNotPositive);
  }
  // Kernel longer than the signal.
  EXPECT_EQ(QenFunc54(v, 4, v, 5, out), kWrongValueCount);
  const auto* cv = reinterpret_cast<const ComplexValue*>(v);
  auto* co = reinterpret_cast<ComplexValue*>(out);
  // The lengths are valid here, so only the method can be the reason for the refusal. Values on
  // both sides of the two known methods are tried.
  EXPECT_EQ(ComplexConvolve(cv, 2, cv, 2, co, 2), kInvalidSelection);
  EXPECT_EQ(ComplexConvolve(cv, 2, cv, 2, co, -1), kInvalidSelection);
  EXPECT_EQ(RealConvolve(v, 2, v, 2, 2, out), kInvalidSelection);
}

// Transform lengths beyond a 32-bit plan are refused before any input is
// read (the arrays passed here are far shorter than the lengths claimed).
TEST(ConvolutionExports, LengthsBeyondThePlanRangeFailCleanly) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const double v[2] = {1, 2};
  double out[2] = {7, 7};
  // nx + ny - 1 = 2^31 does not fit; 2147481601 fits, but no fast length
  // >= it does.
  EXPECT_EQ(QenFunc32(v, kMax, v, 2, out), kNoMemory);
  EXPECT_EQ(QenFunc32(v, 2147481600, v, 2, out), kNoMemory);
  EXPECT_EQ(QenFunc33(v, kMax, v, 2, out), kNoMemory);
  // Same array and same length, which is the autocorrelation case. The result would have 2 * (2^31
  // - 1) - 1 = 4294967293 values, so the length cannot even be formed in 32 bits.
  EXPECT_EQ(QenFunc33(v, kMax, v, kMax, out), kNoMemory);
  // The deconvolution length, the next power of two >= ny, would be 2^31.
  EXPECT_EQ(QenFunc54(v, kMax, v, 1, out), kNoMemory);
  // 2^30 + 1 is the smallest length whose next power of two is 2^31; 2^30 itself would still round
  // to 2^30.
  EXPECT_EQ(QenFunc54(v, (1 << 30) + 1, v, 1, out), kNoMemory);
  const auto* cv = reinterpret_cast<const ComplexValue*>(v);
  EXPECT_EQ(ComplexConvolve(cv, kMax, cv, kMax,
                            reinterpret_cast<ComplexValue*>(out), kConvolveFft),
            kNoMemory);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(out[1], 7.0);
}

TEST(Deconvolve, RecoversTheInputOfAConvolution) {
  // A kernel with a dominant first tap keeps its spectrum away from zero.
  struct Case {
    std::int32_t nx, nh;
  } cases[] = {{1, 1}, {2, 3}, {37, 12}, {64, 1}, {100, 29}, {5, 60}};
  std::uint32_t seed = 12345;
  // A small generator that gives the same values on every run. The unsigned product wraps modulo
  // 2^32 by definition, and the upper 24 bits divided by 2^23, less 1, fall in [-1, 1).
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  for (const Case& c : cases) {
    std::vector<double> x(c.nx), h(c.nh);
    for (double& v : x) v = next();
    // The magnitudes of these taps add up to at most 0.3. With h[0] = 2, each bin of the spectrum
    // has a magnitude of at least 2 - 0.3 = 1.7, so no division comes near zero.
    for (double& v : h) v = 0.3 * next() / c.nh;
    h[0] = 2.0;
    std::vector<double> y(c.nx + c.nh - 1);
    // Built with the direct method, so the FFT route of the convolution has no part in the input
    // of the test.
    ASSERT_EQ(RealConvolve(x.data(), c.nx, h.data(), c.nh, kConvolveDirect, y.data()),
              kSuccess);
    std::vector<double> back(c.nx, kNaN);
    ASSERT_EQ(QenFunc54(y.data(), static_cast<std::int32_t>(y.size()), h.data(),
                        c.nh, back.data()),
              kSuccess);
    EXPECT_LT(RelativeError(back, x), 1e-13) << c.nx << " / " << c.nh;
  }
}

// One value by one value is plain division, 6 / -4 = -1.5, exact in binary and so compared with
// ==.
TEST(Deconvolve, SingleValues) {
  const double y[] = {6.0};
  const double h[] = {-4.0};
  double x[1];
  ASSERT_EQ(QenFunc54(y, 1, h, 1, x), kSuccess);
  EXPECT_EQ(x[0], -1.5);
}

// A zero bin of the kernel's spectrum has no quotient: the call fails and
// leaves x as it was instead of spreading infinities over it.
TEST(Deconvolve, ZeroKernelBinIsDivideByZero) {
  const struct {
    std::vector<double> y, h;
  } cases[] = {
      {{1, 2, 1}, {1, 1}},        // bin 2 of length 4 is 1 - 1 = 0
      {{5, 6}, {0}},              // a zero kernel
      // {1, 2} * {1, 0, 1}: bins 1 and 3 of length 4 are 1 + i^2 = 0, which
      // the transform may leave as a rounding residue instead of 0.
      {{1, 2, 1, 2}, {1, 0, 1}},
      {{2, -2}, {1, -1}},         // bin 0: the kernel sums to zero
      // {1, 2, 3, 4} * (1 + z^4): the odd bins of length 8 vanish.
      {{1, 2, 3, 4, 1, 2, 3, 4}, {1, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    // The length of the quotient, ny - nh + 1: three values over a two-tap kernel leave 2.
    const std::int32_t m = static_cast<std::int32_t>(c.y.size() - c.h.size() + 1);
    std::vector<double> x(m, 42.0);
    EXPECT_EQ(QenFunc54(c.y.data(), static_cast<std::int32_t>(c.y.size()), c.h.data(),
                        static_cast<std::int32_t>(c.h.size()), x.data()),
              kDivideByZero);
    for (double v : x) EXPECT_EQ(v, 42.0);
  }
}

// Spectra whose squared magnitudes underflow or overflow still divide.
TEST(Deconvolve, ExtremeKernelScales) {
  // Squaring 1e-170 gives 0 and squaring 1e170 gives infinity in double precision, so a division
  // by re^2 + im^2 would break down. The scale cancels in the quotient, which stays {1, 2}.
  for (double scale : {1e-170, 1e170}) {
    const double h[] = {3 * scale, 4 * scale, 5 * scale};
    const double y[] = {3 * scale, 10 * scale, 13 * scale, 10 * scale};
    // A NaN fails EXPECT_NEAR, so an element that was not written is noticed.
    double x[2] = {kNaN, kNaN};
    ASSERT_EQ(QenFunc54(y, 4, h, 3, x), kSuccess) << scale;
    EXPECT_NEAR(x[0], 1.0, 1e-13) << scale;
    EXPECT_NEAR(x[1], 2.0, 1e-13) << scale;
  }
}

TEST(ComplexConvolve, ShorterSecondOperandAndDirectSmallCases) {
  const ComplexValue x[] = {{1, 2}, {-3, 0.5}, {0.25, -1}};
  // Multiplying by 2 - i gives re = 2a + b and im = 2b - a for a + bi; the first value, 1 + 2i,
  // becomes 4 + 3i. Swapping the operands must not change the results.
  const ComplexValue y[] = {{2, -1}};
  ComplexValue a[3], b[3];
  ASSERT_EQ(ComplexConvolve(x, 3, y, 1, a, kConvolveDirect), kSuccess);
  ASSERT_EQ(ComplexConvolve(y, 1, x, 3, b, kConvolveDirect), kSuccess);
  for (int k = 0; k < 3; ++k) {
    // (x[k]) (2 - i), exact in binary.
    EXPECT_EQ(a[k].re, 2 * x[k].re + x[k].im);
    EXPECT_EQ(a[k].im, 2 * x[k].im - x[k].re);
    EXPECT_EQ(b[k].re, a[k].re);
    EXPECT_EQ(b[k].im, a[k].im);
  }
  const double rx[] = {1.5};
  const double ry[] = {-2.0};
  double r[1];
  ASSERT_EQ(RealConvolve(rx, 1, ry, 1, kConvolveDirect, r), kSuccess);
  EXPECT_EQ(r[0], -3.0);
}

// Every allocation of every FFT-based routine, the plan's included, may
// fail: the call then reports -20001 and leaves nothing allocated.
TEST(ConvolutionMemory, EveryAllocationFailureIsReported) {
  // The sizes fit together: 23 + 31 - 1 = 53 values for the convolutions. The autocorrelation
  // writes only 2 * 23 - 1 = 45 of them.
  std::vector<double> x(23), y(31), out(53);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::sin(1.0 + i);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = std::cos(2.0 * i);
  std::vector<ComplexValue> cx(23), cy(31), cout(53);
  for (std::size_t i = 0; i < cx.size(); ++i) cx[i] = {x[i], -x[i] / 2};
  for (std::size_t i = 0; i < cy.size(); ++i) cy[i] = {y[i], 1.0};
  std::vector<double> yc(53);
  // Gives the deconvolution a true product to take apart, 53 values by 31 back to 23. It runs
  // before any failure is armed.
  ASSERT_EQ(RealConvolve(x.data(), 23, y.data(), 31, kConvolveDirect, yc.data()),
            kSuccess);
  std::vector<double> decon(23);

  const struct {
    const char* name;
    std::function<StatusCode()> call;
  } calls[] = {
      {"convolve", [&] { return RealConvolve(x.data(), 23, y.data(), 31, kConvolveFft, out.data()); }},
      {"correlate", [&] { return RealCorrelate(x.data(), 23, y.data(), 31, out.data()); }},
      {"autocorrelate", [&] { return RealCorrelate(x.data(), 23, x.data(), 23, out.data()); }},
      {"deconvolve", [&] { return Deconvolve(yc.data(), 53, y.data(), 31, decon.data()); }},
      {"complex fft", [&] { return ComplexConvolve(cx.data(), 23, cy.data(), 31, cout.data(), kConvolveFft); }},
      {"complex direct", [&] { return ComplexConvolve(cx.data(), 23, cy.data(), 31, cout.data(), kConvolveDirect); }},
  };
  // A failed call leaves its output as it was.
  auto untouched = [&] {
    const auto same = [](const double* v, std::size_t count) {
      return std::all_of(v, v + count, [](double e) { return e == -7.0; });
    };
    // cout is looked at as 106 doubles, so both parts of each complex value are compared.
    return same(out.data(), out.size()) && same(decon.data(), decon.size()) &&
           same(&cout[0].re, 2 * cout.size());
  };
  for (const auto& c : calls) {
    const std::int64_t live = testing::LiveBlockCount();
    // Starts as kNoMemory only to let the loop begin. Any other status ends it, and the check
    // after the loop then accepts nothing but success.
    StatusCode status = kNoMemory;
    std::int64_t k = 1;
    for (; k < 200 && status == kNoMemory; ++k) {
      // Refilled in each round, so the comparison with -7 always speaks for the call just made.
      std::fill(out.begin(), out.end(), -7.0);
      std::fill(decon.begin(), decon.end(), -7.0);
      std::fill(cout.begin(), cout.end(), ComplexValue{-7.0, -7.0});
      testing::FailAllocation(k);
      status = c.call();
      // Disarmed at once, because in the successful round the failure has not been used up and
      // would strike a later allocation.
      testing::FailAllocation(0);
      EXPECT_EQ(testing::LiveBlockCount(), live) << c.name << " k = " << k;
      if (status != kSuccess) {
        EXPECT_EQ(status, kNoMemory) << c.name << " k = " << k;
        EXPECT_TRUE(untouched()) << c.name << " k = " << k;
      }
    }
    EXPECT_EQ(status, kSuccess) << c.name;
    // The loop counts once more after the successful round: success at k = 1 leaves k = 2, and one
    // failure followed by success leaves 3.
    EXPECT_GT(k, 2) << c.name;  // at least one allocation was failed
  }
}

}  // namespace
}  // namespace qen
