// Savitzky-Golay smoothing: hat and fit matrices against the exact weighted
// least-squares matrices (mpmath) and scipy's savgol_coeffs rows, smoothing
// against savgol_filter(mode='interp') (tests/filters/data/
// savitzky_golay_fixtures.txt, made by make_savitzky_golay_fixtures.py
// beside it), polynomials passing unchanged, weights, complex data, in place,
// and the checks in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame/memory.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

// Output arrays are filled with this before a call. It is exactly representable, so an element
// that was not written compares equal to it.
constexpr double kUntouched = -8.5;

std::vector<qen::testing::KeyedValues> Fixtures() {
  return qen::testing::ReadKeyedValues("filters/data/savitzky_golay_fixtures.txt");
}

// A "matrices" line holds order, side and then the weights; the next two lines are the expected
// fit and hat matrices, in that order. Hence the loop needs i + 2 to be in range.
TEST(SavitzkyGolay, MatricesMatchTheExactLeastSquaresOnes) {
  const auto lines = Fixtures();
  int checked = 0;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].key != "matrices") continue;
    const std::vector<double>& v = lines[i].values;
    const int32_t order = static_cast<int32_t>(v[0]), side = static_cast<int32_t>(v[1]);
    // F is the frame length and q the number of polynomial coefficients. Order 2 with side 3 gives
    // F = 7 and q = 3, so hat is 7 x 7 and fit is 3 x 7, both stored row by row.
    const int32_t F = 2 * side + 1, q = order + 1;
    std::vector<double> weights(v.begin() + 2, v.end());
    bool unit = true;
    for (double w : weights) unit = unit && w == 1.0;
    std::vector<double> hat(F * F, kUntouched), fit(q * F, kUntouched);
    // Unit weights are passed as null, so the fixture covers the unweighted path as well as the
    // weighted one. The 1 asks for the fit matrix; calls that pass 0 give a null fit.
    ASSERT_EQ(QenFunc355(order, side, unit ? nullptr : weights.data(), 1, hat.data(), fit.data()),
              0);
    const std::vector<double>& wantFit = lines[i + 1].values;
    const std::vector<double>& wantHat = lines[i + 2].values;
    // Relative for large entries and absolute near zero, since the bound never falls below 1e-12.
    for (int k = 0; k < q * F; ++k) EXPECT_NEAR(fit[k], wantFit[k], 1e-12 * (1 + std::fabs(wantFit[k]))) << k;
    for (int k = 0; k < F * F; ++k) EXPECT_NEAR(hat[k], wantHat[k], 1e-12) << k;
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

TEST(SavitzkyGolay, HatRowsAreScipysCoefficients) {
  const auto lines = Fixtures();
  int checked = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].key != "coeffs") continue;
    const int32_t order = static_cast<int32_t>(lines[i].values[0]);
    const int32_t side = static_cast<int32_t>(lines[i].values[1]);
    const int32_t pos = static_cast<int32_t>(lines[i].values[2]);
    const int32_t F = 2 * side + 1;
    std::vector<double> hat(F * F);
    ASSERT_EQ(QenFunc355(order, side, nullptr, 0, hat.data(), nullptr), 0);
    // scipy solves each row by lstsq: about 1e-12 from the exact rows, which
    // the mpmath comparison above holds to.
    for (int32_t j = 0; j < F; ++j) {
      // Row pos of the hat matrix holds the weights that give the smoothed value at position pos
      // of the frame, so it is compared with scipy's coefficients for that position.
      EXPECT_NEAR(hat[pos * F + j], lines[i + 1].values[j], 2e-12) << pos << " " << j;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 7 + 11);
  // The classical 5-point quadratic smoother.
  std::vector<double> hat(25);
  // For side 2 the centre row is row 2 and starts at index 10. Its entries -3, 12, 17, 12, -3 over
  // 35 sum to 1, so a constant signal is kept.
  ASSERT_EQ(QenFunc355(2, 2, nullptr, 0, hat.data(), nullptr), 0);
  const double centre[5] = {-3, 12, 17, 12, -3};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(hat[2 * 5 + j], centre[j] / 35, 1e-15) << j;
}

// A "filter" line holds order, side and n, followed by a line with the samples and a line with the
// expected result.
TEST(SavitzkyGolay, SmoothingMatchesScipyInterpMode) {
  const auto lines = Fixtures();
  int checked = 0;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].key != "filter") continue;
    const int32_t order = static_cast<int32_t>(lines[i].values[0]);
    const int32_t side = static_cast<int32_t>(lines[i].values[1]);
    const int32_t n = static_cast<int32_t>(lines[i].values[2]);
    const std::vector<double>& x = lines[i + 1].values;
    const std::vector<double>& want = lines[i + 2].values;
    std::vector<double> y(n, kUntouched);
    ASSERT_EQ(QenFunc356(x.data(), n, order, side, nullptr, y.data()), 0);
    for (int32_t k = 0; k < n; ++k) EXPECT_NEAR(y[k], want[k], 1e-13) << k;
    // In place gives the same values.
    std::vector<double> inPlace = x;
    ASSERT_EQ(QenFunc356(inPlace.data(), n, order, side, nullptr, inPlace.data()), 0);
    EXPECT_EQ(inPlace, y);
    // Complex data: the parts are smoothed separately; in place too.
    std::vector<ComplexValue> z(n), zy(n);
    // The imaginary part is the signal reversed and multiplied by -2, so it differs from the real
    // part and swapped or mixed parts would be noticed.
    for (int32_t k = 0; k < n; ++k) z[k] = {x[k], -2.0 * x[n - 1 - k]};
    ASSERT_EQ(QenFunc357(z.data(), n, order, side, nullptr, zy.data()), 0);
    std::vector<double> imIn(n), imOut(n);
    for (int32_t k = 0; k < n; ++k) imIn[k] = z[k].im;
    ASSERT_EQ(QenFunc356(imIn.data(), n, order, side, nullptr, imOut.data()), 0);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(zy[k].re, y[k]) << k;
      EXPECT_EQ(zy[k].im, imOut[k]) << k;
    }
    // The in-place run comes last because it overwrites z, whose imaginary parts were needed above
    // for the separate real smoothing.
    ASSERT_EQ(QenFunc357(z.data(), n, order, side, nullptr, z.data()), 0);
    for (int32_t k = 0; k < n; ++k) EXPECT_TRUE(z[k].re == zy[k].re && z[k].im == zy[k].im) << k;
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// A least-squares fit of a given order reproduces a polynomial of that degree whatever the
// positive weights, so the output must equal the input at the ends of the signal too.
TEST(SavitzkyGolay, PolynomialsPassUnchangedAndWeightSignsDoNotCount) {
  const int32_t n = 25;
  for (int32_t order : {1, 2, 3}) {
    std::vector<double> x(n), y(n);
    // The degree follows the order: the square term enters from order 2 and the cubic one from
    // order 3. For order 3 at i = 10 this is 0.5 + 2.5 - 3 + 2 = 2.
    for (int32_t i = 0; i < n; ++i) x[i] = 0.5 + 0.25 * i - (order >= 2 ? 0.03 * i * i : 0) +
                                         (order >= 3 ? 0.002 * i * i * i : 0);
    const double weights[7] = {0.5, 1, 2, 1, 3, 1, 0.25};
    ASSERT_EQ(QenFunc356(x.data(), n, order, 3, weights, y.data()), 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], x[i], 1e-11 * (1 + std::fabs(x[i]))) << order << " " << i;
  }
  // The fit matrix recovers a polynomial's coefficients from its samples.
  std::vector<double> hat(49), fit(3 * 7);
  ASSERT_EQ(QenFunc355(2, 3, nullptr, 1, hat.data(), fit.data()), 0);
  double frame[7], coefficients[3] = {0, 0, 0};
  for (int t = -3; t <= 3; ++t) frame[t + 3] = 2.0 - 0.5 * t + 0.125 * t * t;
  // Row r of the fit matrix times the frame gives the coefficient of t^r, with t counted from the
  // centre of the frame. The rows should therefore return 2, -0.5 and 0.125.
  for (int r = 0; r < 3; ++r) {
    for (int j = 0; j < 7; ++j) coefficients[r] += fit[r * 7 + j] * frame[j];
  }
  EXPECT_NEAR(coefficients[0], 2.0, 1e-14);
  EXPECT_NEAR(coefficients[1], -0.5, 1e-14);
  EXPECT_NEAR(coefficients[2], 0.125, 1e-15);
  // Weights (1, 1, 0, 1, 1) and (-1, 1, 0, 1, -1) give the same matrices.
  const double w1[5] = {1, 1, 0, 1, 1}, w2[5] = {-1, 1, 0, 1, -1};
  std::vector<double> h1(25), h2(25), f1(10), f2(10);
  ASSERT_EQ(QenFunc355(1, 2, w1, 1, h1.data(), f1.data()), 0);
  ASSERT_EQ(QenFunc355(1, 2, w2, 1, h2.data(), f2.data()), 0);
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(f1, f2);
}

TEST(SavitzkyGolay, ChecksInOrderWriteNothing) {
  std::vector<double> hat(121, kUntouched), fit(121, kUntouched);
  // Both arguments are bad here; -20063 shows that the order is checked before the side.
  EXPECT_EQ(QenFunc355(0, -5, nullptr, 1, hat.data(), fit.data()), -20063);
  // A frame must hold at least order + 1 points. Side 0 has one point for two coefficients, and in
  // the next call side 1 has three for five.
  EXPECT_EQ(QenFunc355(1, 0, nullptr, 1, hat.data(), fit.data()), -20037);
  EXPECT_EQ(QenFunc355(4, 1, nullptr, 1, hat.data(), fit.data()), -20037);
  EXPECT_EQ(QenFunc355(2, -3, nullptr, 1, hat.data(), fit.data()), -20037);
  // All weights zero: R is singular.
  const double zeros[5] = {0, 0, 0, 0, 0};
  EXPECT_EQ(QenFunc355(1, 2, zeros, 1, hat.data(), fit.data()), -20041);
  for (double v : hat) EXPECT_EQ(v, kUntouched);
  std::vector<double> x(10, 1.0), y(10, kUntouched);
  // All three calls have 4 samples for a frame of 5, yet only the last reports -20008: the order
  // and then the frame are checked before the sample count.
  EXPECT_EQ(QenFunc356(x.data(), 4, 0, 2, nullptr, y.data()), -20063);
  EXPECT_EQ(QenFunc356(x.data(), 4, 5, 2, nullptr, y.data()), -20037);
  EXPECT_EQ(QenFunc356(x.data(), 4, 2, 2, nullptr, y.data()), -20008);
  // Ten samples are enough for the frame, so this call gets as far as the singular fit, and y must
  // still be untouched.
  EXPECT_EQ(QenFunc356(x.data(), 10, 2, 2, zeros, y.data()), -20041);
  for (double v : y) EXPECT_EQ(v, kUntouched);
  // The complex smoothing with no samples reaches the real checks.
  std::vector<ComplexValue> z(4, ComplexValue{kUntouched, kUntouched});
  EXPECT_EQ(QenFunc357(z.data(), 0, 2, 2, nullptr, z.data()), -20008);
  EXPECT_EQ(QenFunc357(z.data(), -7, 2, 2, nullptr, z.data()), -20008);
  EXPECT_EQ(QenFunc357(z.data(), 0, 0, 2, nullptr, z.data()), -20063);
  EXPECT_EQ(QenFunc357(z.data(), 4, 2, 2, nullptr, z.data()), -20008);
  EXPECT_EQ(z[0].re, kUntouched);
  // A frame too large for the matrix kernels.
  EXPECT_EQ(QenFunc355(2, 1 << 30, nullptr, 0, hat.data(), nullptr), -20001);
  EXPECT_EQ(QenFunc356(x.data(), 10, 2, 1 << 30, nullptr, y.data()), -20008);
}

// Fails the first allocation, then the second and so on, until a run succeeds because it makes
// fewer than k allocations. Each failed run must return -20001 and leave y alone.
TEST(SavitzkyGolay, EveryFailedAllocationReportsNoMemory) {
  const std::int64_t live = qen::testing::LiveBlockCount();
  std::vector<double> x(20), y(20);
  for (int i = 0; i < 20; ++i) x[i] = std::sin(0.4 * i);
  for (int k = 1;; ++k) {
    std::fill(y.begin(), y.end(), kUntouched);
    qen::testing::FailAllocation(k);
    const StatusCode status = QenFunc356(x.data(), 20, 2, 3, nullptr, y.data());
    // Switched off straight after the call, so that the checks below run with normal allocation.
    qen::testing::FailAllocation(0);
    if (status == 0) break;
    EXPECT_EQ(status, -20001) << k;
    for (double v : y) EXPECT_EQ(v, kUntouched) << k;
    // Ends the test if the call never succeeds; the loop has no other limit.
    ASSERT_LT(k, 40);
  }
  // An equal block count shows that the failed runs, as well as the successful one, released what
  // they had allocated.
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
}

}  // namespace
