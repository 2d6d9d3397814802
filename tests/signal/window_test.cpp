// Windows and window constants: scipy.signal.windows references (see
// data/make_window_fixtures.py), closed forms, edge cases and error codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"
#include "signal/cosine_windows.h"
#include "signal/parametric_windows.h"
#include "signal/piecewise_windows.h"
#include "signal/window_by_code.h"
#include "signal/window_codes.h"
#include "signal/window_constants.h"
#include "tests/support/test_data.h"

namespace qen {
namespace {

// Checks window functions and their two constants, enbw and coherentGain, against fixture data,
// closed forms and direct sums. Weights are obtained by applying a window to ones, while uneven
// samples show that each weight meets its own index. Windows are reached through named exports,
// through a numeric code, or through scaled calls that also return the constants, and the tests
// check that these routes agree. Failure cases also verify what is left in the samples and
// constants, and that scratch memory is released.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Samples that are not all equal, so that a window applied to the wrong
// index shows.
std::vector<double> Samples(std::int32_t n) {
  std::vector<double> x(n);
  for (std::int32_t i = 0; i < n; ++i) x[i] = 1.0 + 0.25 * std::sin(0.7 * i + 0.3);
  return x;
}

// The window itself: the routine applied to ones.
std::vector<double> Weights(std::int32_t n,
                            const std::function<StatusCode(double*, std::int32_t)>& apply) {
  std::vector<double> w(n, 1.0);
  // EXPECT is used because ASSERT returns from the function without a value, which does not
  // compile in a function that returns a vector.
  EXPECT_EQ(apply(w.data(), n), kSuccess) << "n = " << n;
  return w;
}

// One fixture row. A nonzero symmetric selects the symmetric form; w holds the n expected weights,
// and parameter is passed on to the windows that take one.
struct Reference {
  std::int32_t symmetric;
  std::int32_t code;
  std::int32_t n;
  double parameter;
  std::vector<double> w;
};

// The file is parsed on the first call and kept in a function-local static, so later calls share
// the same rows and the returned reference stays valid.
const std::vector<Reference>& References() {
  static const std::vector<Reference> refs = [] {
    std::vector<Reference> out;
    for (const auto& line : testing::ReadKeyedValues("signal/data/window_fixtures.txt")) {
      if (line.key != "window") continue;
      Reference r;
      // A row starts with the symmetric flag, code, n and parameter; everything after these four
      // values is the weights. The row must therefore hold at least four values.
      r.symmetric = static_cast<std::int32_t>(line.values[0]);
      r.code = static_cast<std::int32_t>(line.values[1]);
      r.n = static_cast<std::int32_t>(line.values[2]);
      r.parameter = line.values[3];
      r.w.assign(line.values.begin() + 4, line.values.end());
      out.push_back(std::move(r));
    }
    return out;
  }();
  return refs;
}

// Error allowed against scipy: rounding of the rotations for the cosine
// sums, the truncated I0 series for Kaiser; for Dolph-Chebyshev the
// rounding of T_(m-1) of order m - 1 and of the cancelling sum of terms up
// to the ratio r (1e6 at 120 dB), about 1e-12 at n = 1000.
double Tolerance(std::int32_t code) {
  if (code == kWindowKaiser) return 2e-10;
  if (code == kWindowChebyshev) return 3e-12;
  return 1e-13;
}

// The export that applies the periodic window of a code, where it has one.
std::function<StatusCode(double*, std::int32_t)> NamedExport(std::int32_t code,
                                                             double parameter) {
  // Windows without a parameter return their export directly. The others are wrapped in a lambda
  // that holds the parameter by value, since the function object is used after this call has
  // returned.
  switch (code) {
    case kWindowHann: return QenFunc89;
    case kWindowHamming: return QenFunc88;
    case kWindowBlackmanHarris3: return QenFunc15;
    case kWindowExactBlackman: return QenFunc72;
    case kWindowBlackman: return QenFunc14;
    case kWindowFlatTop: return QenFunc80;
    case kWindowBlackmanNuttall: return QenFunc336;
    case kWindowTriangle: return QenFunc180;
    case kWindowBartlettHann: return QenFunc343;
    case kWindowBohman: return QenFunc344;
    case kWindowKaiser:
      return [parameter](double* x, std::int32_t n) { return QenFunc113(x, n, parameter); };
    case kWindowChebyshev:
      return [parameter](double* x, std::int32_t n) { return QenFunc279(x, n, parameter); };
    case kWindowGaussian:
      return [parameter](double* x, std::int32_t n) { return QenFunc280(x, n, parameter); };
    default: {
      // Codes 7, 8 and 9 have no export of their own: the general cosine sum.
      double a[kMaxCosineTerms];
      std::int32_t count = 0;
      CosineWindowCoefficients(static_cast<std::uint32_t>(code), a, &count);
      // The coefficients are copied into a vector that the lambda owns, because the local array a
      // is gone once this function returns.
      std::vector<double> row(a, a + count);
      return [row](double* x, std::int32_t n) {
        return QenFunc85(x, n, row.data(), static_cast<std::int32_t>(row.size()));
      };
    }
  }
}

TEST(Windows, PeriodicAndSymmetricFormsMatchScipy) {
  // Guards against a fixture file that is missing rows: the loop below would pass with nothing to
  // check.
  ASSERT_GT(References().size(), 300u);
  for (const Reference& r : References()) {
    const std::string what = "code " + std::to_string(r.code) + " n " + std::to_string(r.n) +
                             " p " + std::to_string(r.parameter) + " sym " +
                             std::to_string(r.symmetric);
    const std::vector<double> x = Samples(r.n);
    std::vector<double> y = x;
    if (r.symmetric != 0) {
      // Symmetric rows go through the call by code, and periodic rows through the export for that
      // code, so both routes are covered by the same fixtures.
      ASSERT_EQ(QenFunc281(y.data(), r.n, r.code, r.parameter), kSuccess) << what;
    } else {
      ASSERT_EQ(NamedExport(r.code, r.parameter)(y.data(), r.n), kSuccess) << what;
    }
    for (std::int32_t i = 0; i < r.n; ++i) {
      ASSERT_NEAR(y[i], x[i] * r.w[i], Tolerance(r.code)) << what << " i " << i;
    }
  }
}

TEST(Windows, ParzenAndWelchFollowTheirClosedForms) {
  // With L = n/2 and t = |k - L| / L: Welch 1 - t^2; Parzen 2 (1 - t)^3
  // beyond t = 1/2, 1 - 6 t^2 + 6 t^3 inside.
  const auto welch = [](double t) { return 1.0 - t * t; };
  const auto parzen = [](double t) {
    return t > 0.5 ? 2.0 * std::pow(1.0 - t, 3) : 1.0 - 6.0 * t * t + 6.0 * t * t * t;
  };
  // Even sizes have a sample exactly at the centre and odd sizes do not, so both kinds are needed.
  for (std::int32_t n : {2, 3, 4, 5, 8, 9, 32, 101}) {
    for (int which = 0; which < 2; ++which) {
      const auto exportFn = which == 0 ? QenFunc346 : QenFunc345;
      const std::int32_t code = which == 0 ? kWindowWelch : kWindowParzen;
      const std::vector<double> w = Weights(n, exportFn);
      for (std::int32_t k = 0; k < n; ++k) {
        // Distance from the centre n / 2, scaled so that index 0 gives 1. For n = 8 and k = 6, t =
        // 2 / 4 = 0.5, where both Parzen branches give 0.25.
        const double t = std::fabs(k - n / 2.0) / (n / 2.0);
        EXPECT_NEAR(w[k], which == 0 ? welch(t) : parzen(t), 1e-15) << n << " " << k;
      }
      EXPECT_EQ(w[0], 0.0);
      if (n % 2 == 0) {
        // Only an even n has a sample at t = 0, where both windows are exactly 1.
        EXPECT_EQ(w[n / 2], 1.0);
      }
      // Symmetric form: the periodic window of n - 1 points, first value
      // repeated at the end.
      if (n >= 3) {
        // From n = 3 on, the periodic window of n - 1 points has at least two points. One and two
        // points have tests of their own.
        std::vector<double> s(n, 1.0);
        ASSERT_EQ(QenFunc281(s.data(), n, code, 0.0), kSuccess);
        const std::vector<double> p = Weights(n - 1, exportFn);
        for (std::int32_t k = 0; k < n - 1; ++k) EXPECT_EQ(s[k], p[k]);
        EXPECT_EQ(s[n - 1], p[0]);
      }
    }
  }
}

TEST(Windows, PolynomialWindowsWriteASeparateOutput) {
  using Apply = StatusCode (*)(double*, std::int32_t, double*);
  // These routines share one signature: samples, count and an output that may be null to work in
  // place.
  const Apply routines[] = {ApplyBartlettHannWindow, ApplyBohmanWindow, ApplyParzenWindow,
                            ApplyWelchWindow};
  for (Apply apply : routines) {
    for (std::int32_t n : {1, 2, 9, 10}) {
      std::vector<double> x = Samples(n);
      const std::vector<double> before = x;
      std::vector<double> out(n, kNaN);
      ASSERT_EQ(apply(x.data(), n, out.data()), kSuccess);
      // With a separate output the input must not change. It is then reused for the in-place run,
      // whose result has to match exactly.
      EXPECT_EQ(x, before);
      std::vector<double> inPlace = x;
      ASSERT_EQ(apply(inPlace.data(), n, nullptr), kSuccess);
      EXPECT_EQ(out, inPlace) << n;
    }
  }
}

TEST(Windows, HannOfFourPoints) {
  std::vector<double> w = Weights(4, QenFunc89);
  // Periodic Hann is 0.5 - 0.5 cos(2 pi k / 4). The symmetric form below divides by 3 instead, so
  // k = 1 has cosine -0.5 and weight 0.75. The tolerance is about one rounding unit at 1.
  const double periodic[] = {0.0, 0.5, 1.0, 0.5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i], periodic[i], 2.3e-16);
  std::vector<double> s(4, 1.0);
  ASSERT_EQ(QenFunc281(s.data(), 4, kWindowHann, 0.0), kSuccess);
  const double symmetric[] = {0.0, 0.75, 0.75, 0.0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], symmetric[i], 2.3e-16);
}

TEST(Windows, OnePointWindows) {
  // Unchanged: cosine sums, Bartlett-Hann, Bohman, Parzen, Welch, tapers,
  // Gaussian and Dolph-Chebyshev.
  const std::vector<std::function<StatusCode(double*, std::int32_t)>> unchanged = {
      QenFunc14, QenFunc15, QenFunc35, QenFunc72, QenFunc80, QenFunc88, QenFunc89,
      QenFunc336, QenFunc343, QenFunc344, QenFunc345, QenFunc346,
      [](double* x, std::int32_t n) { return QenFunc278(x, n, 0.5); },
      [](double* x, std::int32_t n) { return QenFunc279(x, n, 60.0); },
      [](double* x, std::int32_t n) { return QenFunc280(x, n, 0.3); },
  };
  for (std::size_t i = 0; i < unchanged.size(); ++i) {
    double x = 3.5;
    EXPECT_EQ(unchanged[i](&x, 1), kSuccess) << i;
    EXPECT_EQ(x, 3.5) << i;
  }
  double x = 3.5;
  EXPECT_EQ(QenFunc180(&x, 1), kSuccess);
  // The one-point triangle is its zero end point, so the sample is wiped out instead of kept.
  EXPECT_EQ(x, 0.0);
  x = 3.5;
  EXPECT_EQ(QenFunc113(&x, 1, 3.0), kSuccess);
  // The single point of the Kaiser window lies at its edge, where the weight is 1 / I0(beta).
  EXPECT_NEAR(x, 3.5 / 4.880792585865024, 1e-9);  // I0(3)
  x = 3.5;
  // These two routines need at least two samples and report a code of their own for fewer.
  EXPECT_EQ(QenFunc74(&x, 1, 0.5), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc81(&x, 1, 50.0), kSamplesBelowTwo);
  EXPECT_EQ(x, 3.5);
  // The symmetric form of one point leaves x for any code, even one without
  // a window.
  for (std::int32_t code : {0, 1, 10, 30, 60, 61, 62, 99, -1}) {
    x = 3.5;
    EXPECT_EQ(QenFunc281(&x, 1, code, 2.0), kSuccess) << code;
    EXPECT_EQ(x, 3.5) << code;
  }
}

TEST(Windows, TwoPointSymmetricForms) {
  // The periodic window of one point, repeated.
  struct Case {
    std::int32_t code;
    double w0;
  };
  // Code 30 gives 0 and code 60 gives 1 / I0(3), as in the one-point test above; the others give
  // 1. The parameter 3.0 passed below is the beta of code 60.
  const Case cases[] = {{0, 1.0}, {1, 1.0}, {2, 1.0}, {6, 1.0}, {8, 1.0}, {11, 1.0},
                        {30, 0.0}, {31, 1.0}, {34, 1.0}, {60, 1.0 / 4.880792585865024}};
  for (const Case& c : cases) {
    double w[2] = {1.0, 1.0};
    ASSERT_EQ(QenFunc281(w, 2, c.code, 3.0), kSuccess) << c.code;
    EXPECT_NEAR(w[0], c.w0, 1e-9) << c.code;
    EXPECT_EQ(w[1], w[0]) << c.code;
  }
}

TEST(Windows, GeneralCosineSum) {
  double x[3] = {1.0, 2.0, 3.0};
  // A single sample is accepted before the coefficients are looked at, so a null row with count 0
  // is fine here. With three samples the same empty row is an error.
  EXPECT_EQ(QenFunc85(x, 1, nullptr, 0), kSuccess);
  EXPECT_EQ(QenFunc85(x, 0, nullptr, 0), kSamplesNotPositive);
  EXPECT_EQ(QenFunc85(x, 3, nullptr, 0), kSamplesNotPositive);
  const double one = 1.0;
  EXPECT_EQ(QenFunc85(x, 3, &one, 1), kSuccess);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[2], 3.0);
  const double two = 2.0;
  // A row of one coefficient is a plain factor. The call before had factor 1 and left x at 1, 2,
  // 3, so the doubled values are 2, 4, 6.
  EXPECT_EQ(QenFunc85(x, 3, &two, 1), kSuccess);
  EXPECT_EQ(x[0], 2.0);
  EXPECT_EQ(x[1], 4.0);
  EXPECT_EQ(x[2], 6.0);
  // A long row against the direct sum of cosines.
  const std::vector<double> a = {0.3, 0.25, -0.1, 0.07, 0.02, -0.015, 0.01, 0.004, 0.001};
  // The sizes 2, 5 and 6 are smaller than the nine coefficients, so the higher cosines go round
  // the window more than once between samples. The two large sizes test the build-up of rounding.
  for (std::int32_t n : {2, 5, 6, 1000, 1001}) {
    const std::vector<double> w =
        Weights(n, [&](double* y, std::int32_t m) { return QenFunc85(y, m, a.data(), 9); });
    for (std::int32_t i = 0; i < n; ++i) {
      long double direct = 0.0L;
      for (std::size_t k = 0; k < a.size(); ++k) {
        const long double sign = (k % 2 == 0) ? 1.0L : -1.0L;
        // Terms alternate in sign, starting with plus. Reducing k * i modulo n keeps the angle
        // below one turn, so the reference stays accurate: k = 8, i = 4, n = 5 gives 32 % 5 = 2.
        direct += sign * a[k] * std::cos(2.0L * std::acos(-1.0L) * (k * i % n) / n);
      }
      ASSERT_NEAR(w[i], static_cast<double>(direct), 1e-13) << n << " " << i;
    }
  }
}

TEST(Windows, CosineTaper) {
  const std::int32_t n = 100;
  const std::vector<double> x = Samples(n);
  std::vector<double> y = x;
  ASSERT_EQ(QenFunc35(y.data(), n), kSuccess);
  std::vector<double> z = x;
  ASSERT_EQ(QenFunc278(z.data(), n, 0.2), kSuccess);
  // QenFunc35 is the taper with its ratio fixed at 0.2, so the results must be identical.
  EXPECT_EQ(y, z);
  // m = 10: the ends are zero, x[1..9] and x[90..98] tapered, the rest kept.
  EXPECT_EQ(y[0], 0.0);
  EXPECT_EQ(y[99], 0.0);
  for (std::int32_t i = 1; i < 10; ++i) {
    // The taper is sin^2(pi i / (2 m)) with m = 10. At i = 5 the weight is 0.5, and the far end
    // mirrors it at x[94].
    const double w = std::pow(std::sin(kPi * i / 20.0), 2);
    EXPECT_NEAR(y[i], x[i] * w, 1e-15) << i;
    EXPECT_NEAR(y[n - 1 - i], x[n - 1 - i] * w, 1e-15) << i;
  }
  for (std::int32_t i = 10; i < 90; ++i) EXPECT_EQ(y[i], x[i]) << i;

  // No taper: ratio 0, negative, NaN, or small enough that m = 0.
  for (double ratio : {0.0, -0.5, kNaN, 0.019}) {
    z = x;
    // m is the whole part of n * ratio / 2, so 0.019 gives 0.95 and thus m = 0.
    EXPECT_EQ(QenFunc278(z.data(), n, ratio), kSuccess) << ratio;
    EXPECT_EQ(z, x) << ratio;
  }
  // ratio >= 1 (infinity too): Hann.
  std::vector<double> hann = x;
  ASSERT_EQ(QenFunc89(hann.data(), n), kSuccess);
  for (double ratio : {1.0, 7.0, kInf}) {
    z = x;
    EXPECT_EQ(QenFunc278(z.data(), n, ratio), kSuccess);
    // From ratio 1 on, the result equals the periodic Hann window bit for bit, so its last sample
    // is not forced to zero as the taper's is.
    EXPECT_EQ(z, hann) << ratio;
  }
  EXPECT_EQ(QenFunc278(z.data(), 0, 0.5), kSamplesNotPositive);
  EXPECT_EQ(QenFunc35(z.data(), 0), kSamplesNotPositive);
  EXPECT_EQ(QenFunc35(z.data(), -4), kSamplesNotPositive);
}

TEST(Windows, ExponentialWindow) {
  const std::int32_t n = 9;
  const std::vector<double> w = Weights(n, [](double* x, std::int32_t m) {
    return QenFunc74(x, m, 0.25);
  });
  // The weight falls from 1 at the first sample to the given final value at the last: with 0.25
  // over nine points it is 0.5 at k = 4 and 0.25 at k = 8.
  for (std::int32_t k = 0; k < n; ++k) EXPECT_NEAR(w[k], std::pow(0.25, k / 8.0), 1e-15);
  EXPECT_EQ(w[0], 1.0);
  std::vector<double> x = Samples(4);
  const std::vector<double> before = x;
  EXPECT_EQ(QenFunc74(x.data(), 1, 0.5), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc74(x.data(), 1, -1.0), kSamplesBelowTwo);  // n first
  EXPECT_EQ(QenFunc74(x.data(), 4, 0.0), kFinalValueNotPositive);
  EXPECT_EQ(QenFunc74(x.data(), 4, -2.0), kFinalValueNotPositive);
  EXPECT_EQ(x, before);
  EXPECT_STREQ(QenFunc240(kFinalValueNotPositive), "The final value must be > 0.");
}

TEST(Windows, ForceWindow) {
  const std::int32_t n = 10;
  const std::vector<double> x = Samples(n);
  struct Case {
    double duty;
    // Number of leading samples left as they are; the remaining ones become zero. It is the whole
    // part of n * duty / 100, kept within 0 and n, so 55 percent of 10 gives 5 and 9.99 percent
    // gives 0. A NaN duty keeps nothing.
    std::int32_t kept;
  };
  // Duties far out of range saturate instead of wrapping to a wild index.
  const Case cases[] = {{100.0, 10}, {250.0, 10}, {1e300, 10}, {kInf, 10}, {50.0, 5},
                        {55.0, 5},   {9.99, 0},   {0.0, 0},    {-3.0, 0},  {-1e300, 0},
                        {kNaN, 0},   {-kInf, 0}};
  for (const Case& c : cases) {
    std::vector<double> y = x;
    EXPECT_EQ(QenFunc81(y.data(), n, c.duty), kSuccess) << c.duty;
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(y[k], k < c.kept ? x[k] : 0.0) << c.duty << " " << k;
    }
  }
}

TEST(Windows, KaiserWithBetaZeroIsRectangular) {
  const std::vector<double> w = Weights(9, [](double* x, std::int32_t n) {
    return QenFunc113(x, n, 0.0);
  });
  // With beta 0 each weight is I0(0) / I0(0) = 1, so the comparison can be exact.
  for (double v : w) EXPECT_EQ(v, 1.0);
}

TEST(Windows, ChebyshevBelowZeroDecibelsGivesNaN) {
  std::vector<double> x = Samples(8);
  // -5 dB means an amplitude ratio below 1, for which the window has no real solution. The call
  // still returns success, so a caller learns of it only from the NaN samples.
  EXPECT_EQ(QenFunc279(x.data(), 8, -5.0), kSuccess);
  for (double v : x) EXPECT_TRUE(std::isnan(v));
}

TEST(Windows, GaussianSigmaNotPositiveMeansPointTwo) {
  const std::vector<double> ref = Weights(12, [](double* x, std::int32_t n) {
    return QenFunc280(x, n, 0.2);
  });
  // Zero and negative sigma are replaced by 0.2 and not rejected, so the weights equal the
  // reference exactly.
  for (double sigma : {0.0, -1.0}) {
    EXPECT_EQ(Weights(12, [sigma](double* x, std::int32_t n) { return QenFunc280(x, n, sigma); }),
              ref);
  }
}

TEST(Windows, SampleCountsBelowOneAreRejected) {
  // Two entries also carry a second error, a null coefficient row and the unknown code 99. Both
  // must still report the count, so the count is checked first.
  const std::vector<std::function<StatusCode(double*, std::int32_t)>> all = {
      QenFunc14, QenFunc15, QenFunc35, QenFunc72, QenFunc80, QenFunc88, QenFunc89,
      QenFunc180, QenFunc336, QenFunc343, QenFunc344, QenFunc345, QenFunc346,
      [](double* x, std::int32_t n) { return QenFunc85(x, n, nullptr, 0); },
      [](double* x, std::int32_t n) { return QenFunc113(x, n, 2.0); },
      [](double* x, std::int32_t n) { return QenFunc278(x, n, 0.5); },
      [](double* x, std::int32_t n) { return QenFunc279(x, n, 60.0); },
      [](double* x, std::int32_t n) { return QenFunc280(x, n, 0.3); },
      [](double* x, std::int32_t n) { return QenFunc281(x, n, 99, 0.0); },
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::int32_t n : {0, -1, INT32_MIN}) {
      double x = 2.0;
      EXPECT_EQ(all[i](&x, n), kSamplesNotPositive) << i << " " << n;
      EXPECT_EQ(x, 2.0);
    }
  }
  double x[2] = {2.0, 2.0};
  // The force and exponential windows are kept out of the list because they report
  // kSamplesBelowTwo even for zero or negative counts.
  EXPECT_EQ(QenFunc81(x, 0, 50.0), kSamplesBelowTwo);
  EXPECT_EQ(QenFunc74(x, -5, 0.5), kSamplesBelowTwo);
}

TEST(Windows, CodesWithoutAWindowAreRejected) {
  // These codes lie next to or between the valid groups 0 to 9, 11, 30 to 34 and 60 to 62, with
  // negative values added.
  for (std::int32_t code : {10, 12, 29, 35, 59, 63, -1, INT32_MIN}) {
    std::vector<double> x = Samples(6);
    const std::vector<double> before = x;
    EXPECT_EQ(QenFunc281(x.data(), 6, code, 1.0), kInvalidSelection) << code;
    EXPECT_EQ(x, before);
    WindowConstants c{7.0, 7.0};
    EXPECT_EQ(QenFunc337(x.data(), 6, code, 1.0, &c), kInvalidSelection) << code;
    // On an unknown code the scaled call overwrites the constants with NaN, whereas the table
    // lookup below leaves them alone. Callers must not expect the same from both.
    EXPECT_TRUE(std::isnan(c.enbw) && std::isnan(c.coherentGain));
    EXPECT_EQ(x, before);
    c = {7.0, 7.0};
    EXPECT_EQ(QenFunc282(code, &c), kInvalidSelection) << code;
    EXPECT_EQ(c.enbw, 7.0);
  }
}

// --- Window constants -------------------------------------------------

TEST(WindowConstants, RecordLayout) {
  // Fixes the record as two adjacent doubles without padding, enbw first. A changed layout stops
  // the build instead of failing at run time.
  static_assert(sizeof(WindowConstants) == 16);
  static_assert(offsetof(WindowConstants, enbw) == 0);
  static_assert(offsetof(WindowConstants, coherentGain) == 8);
}

TEST(WindowConstants, TableIsReturnedVerbatim) {
  struct Row {
    std::int32_t code;
    double enbw, gain;
  };
  // The values are compared with EXPECT_EQ, so even a more precise digit in the table would fail
  // here.
  const Row rows[] = {
      {0, 1.0, 1.0},
      {1, 1.5, 0.5},
      {2, 1.362826, 0.54},
      {3, 1.708538, 0.42323},
      {4, 1.693699, 0.42659071367},
      {5, 1.726757, 0.42},
      {6, 3.770246506303, 0.215578948},
      {7, 2.004353, 0.35875},
      {8, 2.631905, 0.27105140069342415},
      {9, 2.215350782519, 0.323215218},
      {11, 1.9761117, 0.3635819},
      {31, 1.45584787, 0.5},
      {32, 1.78574087544, 0.40528473457},
      {33, 1.91746031746, 0.375},
      {34, 1.2, 0.66666667},
  };
  for (const Row& r : rows) {
    WindowConstants c{};
    ASSERT_EQ(QenFunc282(r.code, &c), kSuccess) << r.code;
    EXPECT_EQ(c.enbw, r.enbw) << r.code;
    EXPECT_EQ(c.coherentGain, r.gain) << r.code;
  }
  // The first four codes have a window but no tabulated constants, and 10 has no window at all.
  // Both kinds give the same error and leave the record untouched.
  for (std::int32_t code : {30, 60, 61, 62, 10}) {
    WindowConstants c{7.0, 7.0};
    EXPECT_EQ(QenFunc282(code, &c), kInvalidSelection) << code;
    EXPECT_EQ(c.coherentGain, 7.0);
  }
}

TEST(WindowConstants, TableAgreesWithTheWindows) {
  // Cosine sums: CG = a0 and ENBW = (a0^2 + sum a_k^2 / 2) / a0^2 exactly for
  // n beyond twice the number of terms; the table holds them rounded.  The
  // other tabulated windows are measured on a long window.  The table's
  // Blackman-Nuttall ENBW (1.9761117) is 1.2e-6 above the exact value.
  for (std::int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 31, 32, 33, 34}) {
    WindowConstants table{};
    ASSERT_EQ(QenFunc282(code, &table), kSuccess);
    // For cosine sums 64 points already give the exact constants. The other windows only approach
    // their tabulated limits as n grows, so they are measured on 65536 points.
    const std::int32_t n = code < 30 ? 64 : 1 << 16;
    std::vector<double> w(n, 1.0);
    ASSERT_EQ(ApplyWindowByCode(code, w.data(), n, 0.0, 0), kSuccess);
    WindowConstants measured{};
    ASSERT_EQ(QenFunc283(w.data(), n, &measured), kSuccess);
    EXPECT_NEAR(measured.coherentGain, table.coherentGain, 5e-9) << code;
    EXPECT_NEAR(measured.enbw, table.enbw, 1.5e-6 * table.enbw) << code;
    if (code < 30) {
      double a[kMaxCosineTerms];
      std::int32_t count = 0;
      CosineWindowCoefficients(code, a, &count);
      // Builds a0^2 plus half the squares of the other coefficients. For Hann with 0.5 and 0.5
      // this is 0.25 + 0.125 = 0.375, and dividing by 0.25 gives the ENBW of 1.5.
      double squares = a[0] * a[0];
      for (std::int32_t k = 1; k < count; ++k) squares += a[k] * a[k] / 2.0;
      EXPECT_NEAR(measured.coherentGain, a[0], 1e-15) << code;
      EXPECT_NEAR(measured.enbw, squares / (a[0] * a[0]), 1e-13) << code;
    }
  }
}

TEST(WindowConstants, FromSamples) {
  const std::vector<double> w = {0.1, 0.7, 1.3, 0.2, 0.05};
  WindowConstants c{};
  ASSERT_EQ(QenFunc283(w.data(), 5, &c), kSuccess);
  // The coherent gain is the mean weight, 2.35 / 5 = 0.47. ENBW is n times the sum of squares over
  // the squared sum, 5 * 2.2325 / 5.5225, or about 2.02.
  EXPECT_DOUBLE_EQ(c.coherentGain, 2.35 / 5.0);
  EXPECT_DOUBLE_EQ(c.enbw, 5.0 * (0.01 + 0.49 + 1.69 + 0.04 + 0.0025) / (2.35 * 2.35));
  c = {7.0, 7.0};
  EXPECT_EQ(QenFunc283(w.data(), 0, &c), kSamplesNotPositive);
  EXPECT_EQ(c.enbw, 7.0);
}

// --- Scaled window -------------------------------------------------------

TEST(ScaledWindow, CosineCodesUseTableConstantsAndDivideByA0) {
  const std::int32_t n = 50;
  for (std::int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
    const std::vector<double> x = Samples(n);
    std::vector<double> y = x;
    WindowConstants c{};
    ASSERT_EQ(QenFunc152(y.data(), n, code, &c), kSuccess) << code;
    WindowConstants table{};
    QenFunc282(code, &table);
    // For these codes the constants come from the table and are not measured on the 50 samples.
    EXPECT_EQ(c.enbw, table.enbw);
    EXPECT_EQ(c.coherentGain, table.coherentGain);
    std::vector<double> w(n, 1.0);
    ApplyWindowByCode(code, w.data(), n, 0.0, 0);
    double a[kMaxCosineTerms];
    std::int32_t count = 0;
    CosineWindowCoefficients(code, a, &count);
    for (std::int32_t i = 0; i < n; ++i) {
      // The samples are divided by the exact a0, while the reported gain is the table's rounded
      // value. Hann samples are thus doubled, which brings the mean weight back to 1.
      EXPECT_NEAR(y[i], x[i] * w[i] / a[0], 1e-13) << code << " " << i;
    }
  }
}

TEST(ScaledWindow, GeneratedCodesUseTheirSampleConstants) {
  const std::int32_t n = 40;
  struct Case {
    std::int32_t code;
    double parameter;  // as given to QenFunc337
    // The value ApplyWindowByCode needs to build the same window, which differs from parameter
    // where QenFunc337 converts or replaces it.
    double windowParameter;
  };
  // For code 61 the parameter is in decibels and becomes an amplitude ratio: 80 gives 10^(80 / 20)
  // = 1e4. The value -5 is replaced by 60 dB, a ratio of 1000, and for code 62 a sigma of -1 is
  // replaced by 0.2.
  const Case cases[] = {{30, 0.0, 0.0},  {31, 0.0, 0.0},   {32, 0.0, 0.0},
                        {33, 0.0, 0.0},  {34, 0.0, 0.0},   {60, 6.0, 6.0},
                        {61, 80.0, 1e4}, {61, -5.0, 1000.0}, {62, 0.15, 0.15},
                        {62, -1.0, 0.2}};
  for (const Case& k : cases) {
    const std::vector<double> x = Samples(n);
    std::vector<double> y = x;
    WindowConstants c{};
    ASSERT_EQ(QenFunc337(y.data(), n, k.code, k.parameter, &c), kSuccess) << k.code;
    std::vector<double> w(n, 1.0);
    ASSERT_EQ(ApplyWindowByCode(k.code, w.data(), n, k.windowParameter, 0), kSuccess);
    const double sum = std::accumulate(w.begin(), w.end(), 0.0);
    double squares = 0.0;
    for (double v : w) squares += v * v;
    EXPECT_NEAR(c.coherentGain, sum / n, 1e-15) << k.code;
    EXPECT_NEAR(c.enbw, n * squares / (sum * sum), 1e-14) << k.code;
    for (std::int32_t i = 0; i < n; ++i) {
      // The divisor is the mean weight measured on these n samples, so the scaled weights average
      // 1.
      EXPECT_NEAR(y[i], x[i] * w[i] / (sum / n), 1e-14) << k.code << " " << i;
    }
  }
}

TEST(ScaledWindow, ZeroParameterOfQenFunc152) {
  const std::int32_t n = 16;
  const std::vector<double> x = Samples(n);
  // Kaiser with beta 0: all ones.
  std::vector<double> y = x;
  WindowConstants c{};
  // QenFunc152 takes no parameter and uses zero in its place, which means something different for
  // each of the three parametric codes.
  ASSERT_EQ(QenFunc152(y.data(), n, 60, &c), kSuccess);
  EXPECT_EQ(y, x);
  EXPECT_EQ(c.enbw, 1.0);
  EXPECT_EQ(c.coherentGain, 1.0);
  // Dolph-Chebyshev with ratio 0: NaN samples and constants, status 0.
  y = x;
  // Success is returned although nothing usable comes out. This differs from QenFunc337, which
  // replaces a negative decibel value and gives finite samples.
  ASSERT_EQ(QenFunc152(y.data(), n, 61, &c), kSuccess);
  for (double v : y) EXPECT_TRUE(std::isnan(v));
  EXPECT_TRUE(std::isnan(c.enbw) && std::isnan(c.coherentGain));
  // Gaussian: sigma 0.2.
  std::vector<double> z = x;
  WindowConstants d{};
  y = x;
  ASSERT_EQ(QenFunc152(y.data(), n, 62, &c), kSuccess);
  ASSERT_EQ(QenFunc337(z.data(), n, 62, 0.2, &d), kSuccess);
  EXPECT_EQ(y, z);
  EXPECT_EQ(c.enbw, d.enbw);
}

TEST(ScaledWindow, SampleCounts) {
  double x = 1.0;
  WindowConstants c{7.0, 7.0};
  EXPECT_EQ(QenFunc337(&x, -1, 1, 0.0, &c), kSamplesNegative);
  EXPECT_EQ(c.enbw, 7.0);
  // The negative count is reported even with the unknown code 99, so it is checked before the
  // code.
  EXPECT_EQ(QenFunc152(&x, -1, 99, &c), kSamplesNegative);
  for (std::int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
    WindowConstants table{};
    QenFunc282(code, &table);
    // With no samples the cosine codes still succeed, because their constants come from the table
    // and need no data.
    EXPECT_EQ(QenFunc152(&x, 0, code, &c), kSuccess) << code;
    EXPECT_EQ(c.enbw, table.enbw);
    EXPECT_EQ(c.coherentGain, table.coherentGain);
  }
  for (std::int32_t code : {30, 31, 32, 33, 34, 60, 61, 62}) {
    c = {7.0, 7.0};
    // The generated codes measure their constants on the window, which is impossible without
    // points, so they fail and write NaN. The record is reset in each round so that NaN from the
    // round before cannot hide a missing write.
    EXPECT_EQ(QenFunc337(&x, 0, code, 1.0, &c), kSamplesNotPositive) << code;
    EXPECT_TRUE(std::isnan(c.enbw) && std::isnan(c.coherentGain)) << code;
  }
  EXPECT_EQ(x, 1.0);
}

// --- Scratch memory ----------------------------------------------------------

TEST(Windows, AllocationFailuresLeaveXAndFreeEverything) {
  const std::int32_t n = 12;
  const std::vector<double> x = Samples(n);
  // The lambdas use n without capturing it, which is allowed because it is a const integer with a
  // constant initializer and is passed by value. The last entry has an unknown code, yet kNoMemory
  // is expected: the allocation comes before the code is rejected.
  const std::vector<std::function<StatusCode(double*)>> calls = {
      [](double* y) { return QenFunc89(y, n); },
      [](double* y) { return QenFunc278(y, n, 1.5); },
      [](double* y) { return QenFunc279(y, n, 60.0); },
      [](double* y) { return QenFunc281(y, n, 1, 0.0); },
      [](double* y) { return QenFunc281(y, n, 61, 60.0); },
      [](double* y) { return QenFunc281(y, n, 10, 0.0); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // Taken before the call so that the same count afterwards proves that the failed call released
    // every block it had obtained.
    const std::int64_t live = testing::LiveBlockCount();
    std::vector<double> y = x;
    testing::FailAllocation(1);
    EXPECT_EQ(calls[i](y.data()), kNoMemory) << i;
    // Failure injection is switched off right after the call, so that it cannot affect the checks
    // or the next round.
    testing::FailAllocation(0);
    EXPECT_EQ(y, x) << i;
    EXPECT_EQ(testing::LiveBlockCount(), live) << i;
  }
  // The scaled window: a failed scratch leaves the constants; a failure in
  // the window routine after it writes NaN.
  for (std::int32_t code : {1, 31, 61}) {
    // k selects which allocation of the call fails, the first or the second.
    for (std::int64_t k : {1, 2}) {
      const std::int64_t live = testing::LiveBlockCount();
      std::vector<double> y = x;
      WindowConstants c{7.0, 7.0};
      testing::FailAllocation(k);
      const StatusCode status = QenFunc337(y.data(), n, code, 60.0, &c);
      testing::FailAllocation(0);
      EXPECT_EQ(testing::LiveBlockCount(), live);
      if (status == kSuccess) continue;  // the routine needed fewer blocks
      EXPECT_EQ(status, kNoMemory) << code << " " << k;
      EXPECT_EQ(y, x) << code << " " << k;
      // Codes 31 and 61 first allocate scratch for measuring the window, so a failure at k = 1
      // comes before the constants are written. Code 1 takes its constants from the table without
      // that scratch, so its first failure already lies in the window routine and gives NaN.
      const bool untouched = (code == 31 || code == 61) && k == 1;
      EXPECT_EQ(c.enbw == 7.0, untouched) << code << " " << k;
      if (!untouched) {
        EXPECT_TRUE(std::isnan(c.enbw)) << code << " " << k;
      }
    }
  }
}

}  // namespace
}  // namespace qen
