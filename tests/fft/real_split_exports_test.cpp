// The split-array FFT exports and the two-sided power spectra, through the
// exports themselves, against the long-double DFT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "fft/split_fft.h"
#include "frame/memory.h"
#include "quenmath.h"
#include "tests/fft/fft_oracle.h"
#include "tests/fft/real_fft_oracle.h"

namespace qen {
namespace {

using fft_test::RandomSignal;
using fft_test::ReferenceDft;
using fft_test::RelativeRmsError;
using fft_test::SplitSignal;
using real_fft_test::RandomSamples;
using real_fft_test::ReferenceRealDft;
using real_fft_test::RelativeRms;

// These tests run six split-array exports and the strided cross spectrum over refused counts,
// hand-worked small cases, random signals and failing allocations. The transforms and QenFunc161
// overwrite their arguments, so a test keeps the original signal and passes a copy, then compares
// it with a long-double reference or with the original after a round trip. Elements that a call
// should not read are filled with NaN, which would spread into the result and fail the comparison.
// Symmetries are compared for equality without a tolerance, while accuracy uses a relative error
// bound.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const long double kPi = 3.141592653589793238462643383279502884L;

// Lengths even and odd, of every factor kind.
const std::int32_t kLengths[] = {2,  3,  4,   5,   12,  23,   46,   53,
                                 64, 99, 106, 360, 736, 2491, 3127, 65537};

// The full reference spectrum of real samples.
fft_test::LongSpectrum FullSpectrum(const std::vector<double>& x) {
  // Only the real parts are filled in; the imaginary parts stay as the constructor leaves them and
  // must be zero for this to be the spectrum of a real signal.
  SplitSignal s(static_cast<std::int64_t>(x.size()));
  s.re = x;
  return ReferenceDft(s);
}

TEST(SplitExports, CountBelowOneIsRefused) {
  double a[2] = {1.0, 2.0};
  double b[2] = {3.0, 4.0};
  double c[2] = {5.0, 6.0};
  double d[2] = {7.0, 8.0};
  // The smallest 32-bit value is included because its negation does not fit the type, so a count
  // check built on negation would go wrong there.
  for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(QenFunc36(a, b, n, c, d), kSamplesNotPositive);
    EXPECT_EQ(QenFunc77(a, b, n), kSamplesNotPositive);
    EXPECT_EQ(QenFunc102(a, b, n), kSamplesNotPositive);
    EXPECT_EQ(QenFunc147(a, b, n), kSamplesNotPositive);
    EXPECT_EQ(QenFunc148(a, b, n), kSamplesNotPositive);
    EXPECT_EQ(QenFunc161(a, n), kSamplesNotPositive);
  }
  // One look after all the calls is enough, since nothing resets the arrays in between: a changed
  // first element from any of the three counts would still show.
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(b[0], 3.0);
  EXPECT_EQ(c[0], 5.0);
  EXPECT_EQ(d[0], 7.0);
}

// A DFT of one value is that value, so the transforms must return their input. The real forward
// transform also has to overwrite the old imaginary 9 with 0.
TEST(SplitExports, LengthOne) {
  double x = -3.0, im = 9.0;
  EXPECT_EQ(QenFunc147(&x, &im, 1), kSuccess);
  EXPECT_EQ(x, -3.0);
  EXPECT_EQ(im, 0.0);
  double re = 2.0;
  im = 5.0;
  // The same pair goes through three calls in a row. The real inverse must leave the imaginary 5
  // alone, or the final check on im fails.
  EXPECT_EQ(QenFunc148(&re, &im, 1), kSuccess);
  EXPECT_EQ(QenFunc77(&re, &im, 1), kSuccess);
  EXPECT_EQ(QenFunc102(&re, &im, 1), kSuccess);
  EXPECT_EQ(re, 2.0);
  EXPECT_EQ(im, 5.0);
  // x still holds -3 from the forward transform above, so its power is 9 / 1.
  EXPECT_EQ(QenFunc161(&x, 1), kSuccess);
  EXPECT_EQ(x, 9.0);
  const double a = 1.5, b = -4.0;
  double sr = 0.0, si = 7.0;
  EXPECT_EQ(QenFunc36(&a, &b, 1, &sr, &si), kSuccess);
  EXPECT_EQ(sr, -6.0);
  EXPECT_EQ(si, 0.0);
}

// The power column is |X[k]|^2 / n^2. For {1, 2, 3}, X[1] = -1.5 + 0.866i has squared magnitude
// 2.25 + 0.75 = 3, and 3 / 9 = 1/3. For four samples X[0] = 10 gives 100 / 16 = 6.25.
TEST(SplitExports, ExactSmallSpectra) {
  const double s3 = 0.8660254037844386;
  struct Case {
    std::vector<double> x, re, im, power;
  };
  const Case cases[] = {
      {{1.0, 2.0}, {3.0, -1.0}, {0.0, 0.0}, {2.25, 0.25}},
      {{1.0, 2.0, 3.0},
       {6.0, -1.5, -1.5},
       {0.0, s3, -s3},
       {4.0, 1.0 / 3.0, 1.0 / 3.0}},
      {{1.0, 2.0, 3.0, 4.0},
       {10.0, -2.0, -2.0, -2.0},
       {0.0, 2.0, 0.0, -2.0},
       {6.25, 0.5, 0.25, 0.5}},
  };
  for (const Case& c : cases) {
    const std::int32_t n = static_cast<std::int32_t>(c.x.size());
    SCOPED_TRACE(n);
    // The imaginary array is output only in the real forward transform; starting it as NaN shows a
    // bin that is read or left unwritten.
    std::vector<double> re = c.x, im(n, kNaN);
    ASSERT_EQ(QenFunc147(re.data(), im.data(), n), kSuccess);
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(re[k], c.re[k], 1e-15);
      EXPECT_NEAR(im[k], c.im[k], 1e-15);
    }
    // The spectrum just computed is fed straight back. Getting x again, not n times x, fixes the
    // 1/n scaling on the inverse.
    ASSERT_EQ(QenFunc148(re.data(), im.data(), n), kSuccess);
    for (std::int32_t j = 0; j < n; ++j) EXPECT_NEAR(re[j], c.x[j], 1e-15);
    std::vector<double> p = c.x;
    ASSERT_EQ(QenFunc161(p.data(), n), kSuccess);
    for (std::int32_t k = 0; k < n; ++k) EXPECT_NEAR(p[k], c.power[k], 1e-15);
  }
}

TEST(SplitExports, RealFftGivesTheFullSpectrumAndItsInverseTheSamples) {
  for (std::int32_t n : kLengths) {
    SCOPED_TRACE(n);
    const std::vector<double> x = RandomSamples(n, n);
    std::vector<double> re = x, im(n, kNaN);
    ASSERT_EQ(QenFunc147(re.data(), im.data(), n), kSuccess);
    EXPECT_LT(RelativeRmsError(re, im, FullSpectrum(x)), 1e-12);
    // The first bin of a real signal, and for even n the middle one, has no imaginary part. The
    // export must store a true zero there, not a rounding residue.
    EXPECT_EQ(im[0], 0.0);
    if (n % 2 == 0) {
      EXPECT_EQ(im[n / 2], 0.0);
    }

    // The inverse reads only Re X[0 .. n/2] and Im X[n/2+1 .. n-1].
    for (std::int32_t k = n / 2 + 1; k < n; ++k) re[k] = kNaN;
    // Together with the loop above this leaves exactly n numbers. For n = 12 the real parts 0 to 6
    // and the imaginary parts 7 to 11 survive; for n = 5 the real parts 0 to 2 and the imaginary
    // parts 3 and 4.
    for (std::int32_t k = 0; k <= n / 2; ++k) im[k] = kNaN;
    ASSERT_EQ(QenFunc148(re.data(), im.data(), n), kSuccess);
    EXPECT_LT(RelativeRms(re, x), 1e-12);
  }
}

TEST(SplitExports, ComplexFftAndItsInverse) {
  for (std::int32_t n : kLengths) {
    SCOPED_TRACE(n);
    const SplitSignal x = RandomSignal(n, n + 3);
    SplitSignal y = x;
    ASSERT_EQ(QenFunc77(y.re.data(), y.im.data(), n), kSuccess);
    EXPECT_LT(RelativeRmsError(y.re, y.im, ReferenceDft(x)), 1e-12);
    // The inverse is checked against the reference on its own before the round trip, because
    // errors that cancel between the two directions would pass a round trip alone.
    SplitSignal z = x;
    ASSERT_EQ(QenFunc102(z.re.data(), z.im.data(), n), kSuccess);
    EXPECT_LT(RelativeRmsError(z.re, z.im, ReferenceDft(x, true)), 1e-12);
    ASSERT_EQ(QenFunc102(y.re.data(), y.im.data(), n), kSuccess);
    EXPECT_LT(RelativeRms(y.re, x.re), 1e-12);
    EXPECT_LT(RelativeRms(y.im, x.im), 1e-12);
  }
}

TEST(SplitExports, AutoPowerSpectrumIsSquaredMagnitudeOverNSquared) {
  for (std::int32_t n : kLengths) {
    SCOPED_TRACE(n);
    const std::vector<double> x = RandomSamples(n, 2 * n);
    const fft_test::LongSpectrum X = FullSpectrum(x);
    std::vector<long double> want(n);
    for (std::int32_t k = 0; k < n; ++k) {
      // The cast has to come before the multiplication: 65537 * 65537 is 4295098369, which
      // overflows 32 bits.
      want[k] = (X.re[k] * X.re[k] + X.im[k] * X.im[k]) /
                (static_cast<long double>(n) * n);
    }
    std::vector<double> p = x;
    ASSERT_EQ(QenFunc161(p.data(), n), kSuccess);
    EXPECT_LT(RelativeRms(p, want), 1e-12);
    // Real input makes bins k and n - k conjugates, so their powers agree. The comparison is for
    // equality, which requires the two to match after rounding as well. Bin 0 has no partner and
    // is skipped.
    for (std::int32_t k = 1; k < n; ++k) EXPECT_EQ(p[k], p[n - k]);
  }
}

TEST(SplitExports, PowerOfASineLiesInItsTwoBins) {
  struct Case {
    std::int32_t n, f;
    double amplitude;
  };
  for (const Case& c : {Case{64, 5, 2.0}, Case{99, 7, 0.5}, Case{736, 100, 3.0},
                        Case{3127, 1000, 1.25}}) {
    SCOPED_TRACE(c.n);
    std::vector<double> x(c.n);
    for (std::int32_t j = 0; j < c.n; ++j) {
      // The sine completes f whole cycles in n samples, so nothing leaks into other bins.
      x[j] = c.amplitude * static_cast<double>(std::sin(
                               2.0L * kPi * c.f * j / c.n));
    }
    ASSERT_EQ(QenFunc161(x.data(), c.n), kSuccess);
    // A sine of amplitude A has |X| = A n / 2 in bins f and n - f, which is A^2 / 4 after dividing
    // by n^2. Amplitude 3 gives 2.25 in each bin.
    const double peak = c.amplitude * c.amplitude / 4.0;
    for (std::int32_t k = 0; k < c.n; ++k) {
      const bool bin = k == c.f || k == c.n - c.f;
      EXPECT_NEAR(x[k], bin ? peak : 0.0, 1e-12 * peak) << "bin " << k;
    }
  }
}

// S[k] = conj(X[k]) Y[k] / n^2, from the definition in long double.
std::vector<std::vector<long double>> CrossReference(
    const std::vector<double>& x, const std::vector<double>& y) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  const fft_test::LongSpectrum X = FullSpectrum(x);
  const fft_test::LongSpectrum Y = FullSpectrum(y);
  std::vector<long double> re(n), im(n);
  const long double nn = static_cast<long double>(n) * n;
  for (std::int64_t k = 0; k < n; ++k) {
    // With X = a + bi and Y = c + di, conj(X) Y = (ac + bd) + (ad - bc)i. The conjugate falls on
    // the first signal, so swapping x and y flips the sign of the imaginary part.
    re[k] = (X.re[k] * Y.re[k] + X.im[k] * Y.im[k]) / nn;
    im[k] = (X.re[k] * Y.im[k] - X.im[k] * Y.re[k]) / nn;
  }
  return {re, im};
}

TEST(SplitExports, CrossPowerSpectrumFollowsItsDefinition) {
  for (std::int32_t n : kLengths) {
    SCOPED_TRACE(n);
    const std::vector<double> x = RandomSamples(n, 5 * n);
    const std::vector<double> y = RandomSamples(n, 5 * n + 1);
    std::vector<double> re(n), im(n);
    ASSERT_EQ(QenFunc36(x.data(), y.data(), n, re.data(), im.data()), kSuccess);
    const auto want = CrossReference(x, y);
    EXPECT_LT(RelativeRmsError(re, im, {want[0], want[1]}), 1e-12);
    // Both signals are real, so the cross spectrum is conjugate symmetric: the real part is even
    // in k and the imaginary part odd.
    for (std::int32_t k = 1; k < n; ++k) {
      EXPECT_EQ(re[k], re[n - k]);
      EXPECT_EQ(im[k], -im[n - k]);
    }
  }
}

TEST(SplitExports, CrossSpectrumOfASignalWithItselfIsItsPowerSpectrum) {
  for (std::int32_t n : {12, 53, 736}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = RandomSamples(n, n + 17);
    std::vector<double> re(n), im(n), p = x;
    ASSERT_EQ(QenFunc36(x.data(), x.data(), n, re.data(), im.data()), kSuccess);
    ASSERT_EQ(QenFunc161(p.data(), n), kSuccess);
    for (std::int32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(re[k], p[k], 1e-15);
      // For equal spectra the imaginary part is ab - ba, whose two products round alike, so zero
      // is expected without a tolerance.
      EXPECT_EQ(im[k], 0.0);
    }
  }
}

TEST(SplitExports, StridedCrossSpectrum) {
  const std::int32_t n = 106;
  const std::vector<double> x = RandomSamples(n, 1);
  const std::vector<double> y = RandomSamples(n, 2);
  // The input stride of 3 differs from the output stride of 2, so mixing them up cannot go
  // unnoticed. Reading a gap between the samples would bring a NaN into the spectrum.
  std::vector<double> xs(3 * n, kNaN), ys(3 * n, kNaN);
  for (std::int32_t j = 0; j < n; ++j) {
    xs[3 * j] = x[j];
    ys[3 * j] = y[j];
  }
  // The marker -7 fills the gaps between the outputs too, and the loop below checks that each one
  // survives.
  std::vector<double> re(2 * n, -7.0), im(2 * n, -7.0);
  ASSERT_EQ(CrossPowerSpectrumStrided(xs.data(), ys.data(), 3, n, re.data(),
                                      im.data(), 2),
            kSuccess);
  std::vector<double> gotRe(n), gotIm(n);
  for (std::int32_t k = 0; k < n; ++k) {
    gotRe[k] = re[2 * k];
    gotIm[k] = im[2 * k];
    EXPECT_EQ(re[2 * k + 1], -7.0);
    EXPECT_EQ(im[2 * k + 1], -7.0);
  }
  const auto want = CrossReference(x, y);
  EXPECT_LT(RelativeRmsError(gotRe, gotIm, {want[0], want[1]}), 1e-12);
}

// Every allocation of every export (the plan, its tables, the scratch
// blocks, the prime passes) fails in turn: -20001 each time, nothing leaks,
// and the arrays that the export promises to keep are kept.
struct ExportCall {
  const char* name;
  // Runs the export on (a, b) of n values (c, d: outputs of QenFunc36).
  std::function<StatusCode(std::vector<double>&, std::vector<double>&,
                           std::vector<double>&, std::vector<double>&)>
      call;
  // A flag set to false means only that the contents are not checked after a failure.
  bool keepsA;  // a unchanged after a failure
  bool keepsB;
};

TEST(SplitExports, EveryFailedAllocationReportsNoMemory) {
  const ExportCall calls[] = {
      {"QenFunc36",
       [](auto& a, auto& b, auto& c, auto& d) {
         return QenFunc36(a.data(), b.data(), static_cast<int32_t>(a.size()),
                          c.data(), d.data());
       },
       true, true},
      {"QenFunc77",
       [](auto& a, auto& b, auto&, auto&) {
         return QenFunc77(a.data(), b.data(), static_cast<int32_t>(a.size()));
       },
       true, true},
      {"QenFunc102",
       [](auto& a, auto& b, auto&, auto&) {
         return QenFunc102(a.data(), b.data(), static_cast<int32_t>(a.size()));
       },
       true, true},
      {"QenFunc147",
       [](auto& a, auto& b, auto&, auto&) {
         return QenFunc147(a.data(), b.data(), static_cast<int32_t>(a.size()));
       },
       true, false},
      {"QenFunc148",
       [](auto& a, auto& b, auto&, auto&) {
         return QenFunc148(a.data(), b.data(), static_cast<int32_t>(a.size()));
       },
       false, false},
      {"QenFunc161",
       [](auto& a, auto&, auto&, auto&) {
         // b is not passed to this export, so its keepsB flag says nothing about the export.
         return QenFunc161(a.data(), static_cast<int32_t>(a.size()));
       },
       true, false},
  };
  for (const ExportCall& e : calls) {
    for (std::int32_t n : {12, 736, 3127, 1031}) {
      SCOPED_TRACE(::testing::Message() << e.name << " n " << n);
      const std::vector<double> a0 = RandomSamples(n, 1);
      const std::vector<double> b0 = RandomSamples(n, 2);
      // The baseline is taken before the first call, so a block that any attempt leaves behind
      // shows as a difference.
      const std::int64_t live = testing::LiveBlockCount();
      std::int64_t k = 1;
      std::vector<double> a, b, c, d;
      // Each round lets allocation number k fail, and the loop ends at the first k beyond what the
      // call needs. An export with three allocations fails for k = 1, 2 and 3 and succeeds for k =
      // 4.
      for (;; ++k) {
        // All four arrays are set afresh each round, since an earlier attempt may have overwritten
        // them.
        a = a0;
        b = b0;
        c.assign(n, 0.0);
        d.assign(n, 0.0);
        testing::FailAllocation(k);
        const StatusCode status = e.call(a, b, c, d);
        // Disarms the failure before anything else runs; after the successful round it would
        // otherwise still be waiting for a later allocation.
        testing::FailAllocation(0);
        // This holds for the successful round as well, so a call may not keep a plan or table
        // alive after it returns.
        EXPECT_EQ(testing::LiveBlockCount(), live);
        if (status == kSuccess) break;
        ASSERT_EQ(status, kNoMemory) << "allocation " << k;
        if (e.keepsA) {
          EXPECT_EQ(a, a0) << "allocation " << k;
        }
        if (e.keepsB) {
          EXPECT_EQ(b, b0) << "allocation " << k;
        }
      }
      // Ending at k = 1 would mean that no allocation ever failed and the checks above never ran.
      EXPECT_GT(k, 1);
    }
  }
}

}  // namespace
}  // namespace qen
