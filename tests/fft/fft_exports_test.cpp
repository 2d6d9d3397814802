/*
 * Checks the one-dimensional FFT exports, which take an optional plan and a shift flag, together
 * with the half-complex packing step. Results are held against stored reference spectra, a direct
 * long-double DFT, and round trips from samples to spectrum and back. A null plan leaves the
 * export to provide its own, while a plan passed in must match the transform length and keep its
 * reference count. The remaining tests cover rejected arguments, output written over the input,
 * and the state left behind when an allocation fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fft/fft_exports.h"
#include "fft/plan.h"
#include "fftx_test_util.h"
#include "frame/status.h"
#include "quenmath.h"
#include "tests/fft/held_plan.h"

namespace {

using namespace fftx_test;
using CVec = std::vector<ComplexValue>;

constexpr double kTol = 1e-13;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using qen::fft_test::HeldPlan;

TEST(FftWithPlan, RealSamplesMatchNumpyForEveryPaddingAndShift) {
  for (const char* name : {"x7", "x8"}) {
    const Values& x = Oracle(name);
    // N is the transform length, not the sample count. For 7 samples, N = 5 drops the last two and
    // N = 9 appends two zeros. The key names the case, as in fft_x7_N5_s1.
    for (int N : {1, 4, 5, 6, 7, 8, 9, 12}) {
      for (int shift : {0, 1}) {
        const std::string key = std::string("fft_") + name + "_N" +
                                std::to_string(N) + "_s" + std::to_string(shift);
        CVec y(N);
        ASSERT_EQ(QenFunc262(x.data(), static_cast<int32_t>(x.size()), N,
                             nullptr, shift, y.data()),
                  0)
            << key;
        ExpectAllNear(Interleave(y), Oracle(key), kTol, key);
        // The same with a host plan of the FFT size.
        HeldPlan plan(N);
        // A fresh output array keeps the first run's correct values from hiding a second run that
        // writes nothing.
        CVec z(N);
        ASSERT_EQ(QenFunc262(x.data(), static_cast<int32_t>(x.size()), N,
                             plan.get(), shift, z.data()),
                  0);
        ExpectAllNear(Interleave(z), Oracle(key), kTol, key + " with plan");
      }
    }
  }
}

TEST(FftWithPlan, ComplexSamplesMatchNumpyForEveryPaddingAndShift) {
  for (const char* name : {"z6", "z7"}) {
    const CVec z = AsComplex(Oracle(name));
    // The inputs have 6 and 7 samples, so the list contains both exact lengths, shorter odd and
    // even ones, and two or more padded lengths for each input.
    for (int N : {1, 3, 4, 5, 6, 7, 8, 11}) {
      for (int shift : {0, 1}) {
        const std::string key = std::string("fft_") + name + "_N" +
                                std::to_string(N) + "_s" + std::to_string(shift);
        CVec y(N);
        ASSERT_EQ(QenFunc263(z.data(), static_cast<int32_t>(z.size()), N,
                             nullptr, shift, y.data()),
                  0)
            << key;
        ExpectAllNear(Interleave(y), Oracle(key), kTol, key);
      }
    }
  }
}

TEST(FftWithPlan, FftSizeBelowOneMeansTheSampleCount) {
  const Values& x = Oracle("x7");
  const CVec z = AsComplex(Oracle("z7"));
  // The smallest int32_t has no positive counterpart, so it also catches code that would negate
  // the size instead of comparing it with 1.
  for (int fftSize : {0, -1, std::numeric_limits<int32_t>::min()}) {
    for (int shift : {0, 1}) {
      const std::string s = std::to_string(shift);
      CVec y(7);
      ASSERT_EQ(QenFunc262(x.data(), 7, fftSize, nullptr, shift, y.data()), 0);
      ExpectAllNear(Interleave(y), Oracle("fft_x7_N7_s" + s), kTol, "real");
      ASSERT_EQ(QenFunc263(z.data(), 7, fftSize, nullptr, shift, y.data()), 0);
      ExpectAllNear(Interleave(y), Oracle("fft_z7_N7_s" + s), kTol, "complex");
    }
  }
}

TEST(FftWithPlan, DocumentedFourPointSpectrum) {
  const double x[] = {1, 2, 3, 4};
  CVec y(4);
  ASSERT_EQ(QenFunc262(x, 4, 0, nullptr, 0, y.data()), 0);
  // Bin 0 is 1 + 2 + 3 + 4 = 10, bin 1 is (1 - 3) + (4 - 2)i = -2 + 2i, and bin 2 is 1 - 2 + 3 - 4
  // = -2. Bin 3 is the conjugate of bin 1, as for any real input.
  ExpectAllNear(y, CVec{{10, 0}, {-2, 2}, {-2, 0}, {-2, -2}}, kTol, "natural");
  ASSERT_EQ(QenFunc262(x, 4, 0, nullptr, 1, y.data()), 0);
  // Centred order starts at bin 2, so the sequence is bins 2, 3, 0, 1 and the sum 10 moves to
  // index 2.
  ExpectAllNear(y, CVec{{-2, 0}, {-2, -2}, {10, 0}, {-2, 2}}, kTol, "shifted");
}

TEST(FftWithPlan, InversesMatchNumpy) {
  for (int n : {5, 6}) {
    const std::string s = std::to_string(n);
    const CVec S = AsComplex(Oracle("S" + s));
    const CVec Sc = Centred(S);
    for (int shift : {0, 1}) {
      // The shift describes the order of the input bins only. Both orders must therefore give the
      // same samples, and one reference serves for both.
      const CVec& in = shift ? Sc : S;
      CVec y(n);
      ASSERT_EQ(QenFunc265(in.data(), n, nullptr, shift, y.data()), 0);
      ExpectAllNear(Interleave(y), Oracle("ifft_S" + s), kTol, "ifft " + s);
      Values r(n);
      ASSERT_EQ(QenFunc264(in.data(), n, nullptr, shift, r.data()), 0);
      ExpectAllNear(r, Oracle("irfft_S" + s), kTol, "irfft " + s);
    }
  }
}

// Only bins 0 .. floor(n/2) and the real parts of the zero and Nyquist bins
// reach the real inverse; NaN elsewhere must not show.
TEST(FftWithPlan, RealInverseReadsOnlyTheNonNegativeHalf) {
  for (int n : {1, 2, 5, 6, 9, 10}) {
    for (int shift : {0, 1}) {
      CVec X = ComplexSamples(n, n);
      CVec Xs = shift ? Centred(X) : X;
      // Index of the zero bin: 0 in natural order, floor(n/2) in centred order. The positions
      // poisoned below are counted from it.
      const int c = shift ? n / 2 : 0;
      Values reference(n);
      // Reference from a sanitised spectrum: conjugate-symmetric, real
      // zero and Nyquist bins.
      CVec sym(n);
      for (int k = 0; k <= n / 2; ++k) {
        sym[k] = X[k];
        // Bin n - k gets the conjugate of bin k. The modulo maps k = 0 onto itself, and for even n
        // the Nyquist bin is also its own partner, so these two must be made real separately
        // afterwards.
        sym[(n - k) % n] = {X[k].re, -X[k].im};
      }
      sym[0].im = 0;
      if (n % 2 == 0) sym[n / 2].im = 0;
      const CVec inv = NaiveDft(sym, +1);
      // NaiveDft with sign +1 does not scale, so the division by n is done here.
      for (int j = 0; j < n; ++j) reference[j] = inv[j].re / n;
      // Poison what must not be read.
      Xs[c].im = kNaN;
      // For n = 6 this covers k = 1 and 2: indices 5 and 4 in natural order, 2 and 1 in centred
      // order. Adding n before the modulo keeps the index non-negative when c is 0.
      for (int k = 1; k < (n + 1) / 2; ++k) Xs[(c - k + n) % n] = {kNaN, kNaN};
      // Only an even length has a Nyquist bin. It sits at n/2 in natural order and at the very
      // front in centred order, and its real part must stay intact because the inverse uses it.
      if (n % 2 == 0) Xs[shift ? 0 : n / 2].im = kNaN;
      Values y(n);
      ASSERT_EQ(QenFunc264(Xs.data(), n, nullptr, shift, y.data()), 0);
      ExpectAllNear(y, reference, kTol, "n " + std::to_string(n));
    }
  }
}

// Every length from 1 to 24 (the engine's codelet, direct and generic
// paths), against a long-double DFT, and back through the inverses.
TEST(FftWithPlan, RoundTripsForEveryParity) {
  for (int n = 1; n <= 24; ++n) {
    for (int shift : {0, 1}) {
      const std::string what = "n " + std::to_string(n) + " shift " +
                               std::to_string(shift);
      const Values x = Samples(n, 3 * n);
      const CVec z = ComplexSamples(n, 5 * n);
      CVec X(n);
      CVec Z(n);
      ASSERT_EQ(QenFunc262(x.data(), n, 0, nullptr, shift, X.data()), 0);
      ASSERT_EQ(QenFunc263(z.data(), n, 0, nullptr, shift, Z.data()), 0);
      CVec expectX = NaiveDft(x);
      CVec expectZ = NaiveDft(z);
      // NaiveDft gives natural order, so the expected spectra are rearranged rather than the
      // computed ones. That way the export's own centring is what gets tested.
      if (shift) {
        expectX = Centred(expectX);
        expectZ = Centred(expectZ);
      }
      ExpectAllNear(X, expectX, 1e-13, what);
      ExpectAllNear(Z, expectZ, 1e-13, what);
      Values xBack(n);
      CVec zBack(n);
      // The round trip needs the same shift in both directions, since the inverse takes the bin
      // order from the flag alone.
      ASSERT_EQ(QenFunc264(X.data(), n, nullptr, shift, xBack.data()), 0);
      ASSERT_EQ(QenFunc265(Z.data(), n, nullptr, shift, zBack.data()), 0);
      ExpectAllNear(xBack, x, 1e-14, what);
      ExpectAllNear(zBack, z, 1e-14, what);
    }
  }
}

TEST(FftWithPlan, PaddedRealSpectrumInvertsToThePaddedSamples) {
  const Values x = Samples(5, 11);
  for (int shift : {0, 1}) {
    CVec X(9);
    ASSERT_EQ(QenFunc262(x.data(), 5, 9, nullptr, shift, X.data()), 0);
    Values back(9);
    // The inverse is given the 9 bins of the spectrum, not the 5 original samples, so it returns
    // the 5 samples followed by 4 zeros.
    ASSERT_EQ(QenFunc264(X.data(), 9, nullptr, shift, back.data()), 0);
    Values padded = x;
    padded.resize(9, 0.0);
    ExpectAllNear(back, padded, 1e-14, "padded");
  }
}

TEST(FftWithPlan, SingleSample) {
  const double x = 2.5;
  const ComplexValue z{1.5, -0.5};
  ComplexValue y{kNaN, kNaN};
  ASSERT_EQ(QenFunc262(&x, 1, 0, nullptr, 1, &y), 0);
  EXPECT_EQ(y.re, 2.5);
  EXPECT_EQ(y.im, 0.0);
  ASSERT_EQ(QenFunc263(&z, 1, 0, nullptr, 1, &y), 0);
  EXPECT_EQ(y.re, 1.5);
  EXPECT_EQ(y.im, -0.5);
  double r = kNaN;
  // The real inverse ignores the imaginary part of the zero bin, so 1.5 - 0.5i gives 1.5.
  ASSERT_EQ(QenFunc264(&z, 1, nullptr, 1, &r), 0);
  EXPECT_EQ(r, 1.5);
  ASSERT_EQ(QenFunc265(&z, 1, nullptr, 0, &y), 0);
  EXPECT_EQ(y.re, 1.5);
  EXPECT_EQ(y.im, -0.5);
}

TEST(FftWithPlan, ArgumentChecksComeFirstAndWriteNothing) {
  const double x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const CVec z(8, ComplexValue{1, 1});
  const ComplexValue sentinel{-7.0, 7.0};
  HeldPlan plan6(6);
  HeldPlan plan8(8);
  CVec y(12, sentinel);
  Values r(12, -7.0);
  // The lambda captures by reference and so sees the arrays as they are when it is called. One
  // call after all the rejected ones covers every one of them.
  auto untouched = [&] {
    for (const auto& v : y) {
      if (v.re != sentinel.re || v.im != sentinel.im) return false;
    }
    for (double v : r) {
      if (v != -7.0) return false;
    }
    return true;
  };
  for (int n : {0, -1}) {
    EXPECT_EQ(QenFunc262(x, n, 8, nullptr, 0, y.data()), -20003);
    EXPECT_EQ(QenFunc263(z.data(), n, 8, nullptr, 0, y.data()), -20003);
    EXPECT_EQ(QenFunc264(z.data(), n, nullptr, 0, r.data()), -20003);
    EXPECT_EQ(QenFunc265(z.data(), n, nullptr, 0, y.data()), -20003);
  }
  // n < 1 is tested before the plan's length.
  EXPECT_EQ(QenFunc262(x, 0, 8, plan6.get(), 0, y.data()), -20003);
  // A plan of another length.
  EXPECT_EQ(QenFunc262(x, 8, 0, plan6.get(), 0, y.data()), -20070);
  EXPECT_EQ(QenFunc263(z.data(), 8, 0, plan6.get(), 1, y.data()), -20070);
  EXPECT_EQ(QenFunc264(z.data(), 8, plan6.get(), 0, r.data()), -20070);
  EXPECT_EQ(QenFunc265(z.data(), 8, plan6.get(), 1, y.data()), -20070);
  // With padding the plan must have the FFT size, not the sample count.
  EXPECT_EQ(QenFunc262(x, 6, 8, plan6.get(), 0, y.data()), -20070);
  EXPECT_EQ(QenFunc263(z.data(), 6, 8, plan6.get(), 0, y.data()), -20070);
  // Truncation follows the same rule: 8 samples cut to 6 need a plan of length 6, so the plan of
  // length 8 is refused although it matches the sample count.
  EXPECT_EQ(QenFunc262(x, 8, 6, plan8.get(), 0, y.data()), -20070);
  // This must run before the two calls below, which are accepted and write to y.
  EXPECT_TRUE(untouched());
  // Here the plans match the FFT size: 6 samples padded to 8 with the plan of 8, then 8 samples
  // cut to 6 with the plan of 6.
  EXPECT_EQ(QenFunc262(x, 6, 8, plan8.get(), 0, y.data()), 0);
  EXPECT_EQ(QenFunc263(z.data(), 8, 6, plan6.get(), 0, y.data()), 0);
}

TEST(FftWithPlan, HostPlanKeepsItsReferenceCount) {
  FftPlan* plan = QenFunc260(10);
  ASSERT_NE(plan, nullptr);
  // The count is compared with this starting value rather than with a fixed number. An export that
  // kept a reference would leave it higher, and one that released the caller's reference would
  // leave it lower.
  const std::int32_t count = plan->refCount;
  const Values x = Samples(10, 1);
  const CVec z = ComplexSamples(10, 2);
  CVec y(10);
  Values r(10);
  for (int shift : {0, 1}) {
    ASSERT_EQ(QenFunc262(x.data(), 10, 0, plan, shift, y.data()), 0);
    // Seven samples padded to 10 still fit this plan, so the padded path is checked for balanced
    // references too.
    ASSERT_EQ(QenFunc262(x.data(), 7, 10, plan, shift, y.data()), 0);
    ASSERT_EQ(QenFunc263(z.data(), 10, 0, plan, shift, y.data()), 0);
    ASSERT_EQ(QenFunc264(z.data(), 10, plan, shift, r.data()), 0);
    ASSERT_EQ(QenFunc265(z.data(), 10, plan, shift, y.data()), 0);
  }
  EXPECT_EQ(plan->refCount, count);
  EXPECT_NE(QenFunc261(plan), 0);
}

// An output that is the input array itself gives the same result as a
// separate output.
TEST(FftWithPlan, OutputMayBeTheInputArray) {
  for (int n : {1, 2, 7, 8, 15}) {
    // For n = 7 the lengths are 7, 10 and 4: unchanged, padded, and cut to half rounded up.
    for (int N : {n, n + 3, (n + 1) / 2}) {
      for (int shift : {0, 1}) {
        const std::string what = "n " + std::to_string(n) + " N " +
                                 std::to_string(N) + " shift " +
                                 std::to_string(shift);
        const Values x = Samples(n, n + N);
        CVec expected(N);
        ASSERT_EQ(QenFunc262(x.data(), n, N, nullptr, shift, expected.data()), 0);
        CVec buffer(std::max(n, N));
        // Samples take half the width of bins, so the n samples fill only the front of the buffer.
        // Output bin 1 lies on samples 2 and 3, and the export has to cope with that overlap.
        std::memcpy(buffer.data(), x.data(), n * sizeof(double));
        const double* asReal = reinterpret_cast<const double*>(buffer.data());
        ASSERT_EQ(QenFunc262(asReal, n, N, nullptr, shift, buffer.data()), 0);
        // Entries past N are leftover input or unused room and must not take part in the
        // comparison.
        buffer.resize(N);
        ExpectAllNear(buffer, expected, 0.0, "262 " + what);

        const CVec z = ComplexSamples(n, n * N);
        ASSERT_EQ(QenFunc263(z.data(), n, N, nullptr, shift, expected.data()), 0);
        CVec zb(std::max(n, N));
        std::copy(z.begin(), z.end(), zb.begin());
        ASSERT_EQ(QenFunc263(zb.data(), n, N, nullptr, shift, zb.data()), 0);
        zb.resize(N);
        ExpectAllNear(zb, expected, 0.0, "263 " + what);
      }
    }
    // The inverses have no separate FFT size, so they depend on n and the shift but not on N.
    for (int shift : {0, 1}) {
      const CVec X = ComplexSamples(n, 7 * n);
      CVec expected(n);
      Values expectedReal(n);
      ASSERT_EQ(QenFunc265(X.data(), n, nullptr, shift, expected.data()), 0);
      ASSERT_EQ(QenFunc264(X.data(), n, nullptr, shift, expectedReal.data()), 0);
      CVec b = X;
      ASSERT_EQ(QenFunc265(b.data(), n, nullptr, shift, b.data()), 0);
      ExpectAllNear(b, expected, 0.0, "265");
      // The complex inverse has just replaced b with samples, so the spectrum is copied in again.
      b = X;
      double* asReal = reinterpret_cast<double*>(b.data());
      ASSERT_EQ(QenFunc264(b.data(), n, nullptr, shift, asReal), 0);
      ExpectAllNear(Values(asReal, asReal + n), expectedReal, 0.0, "264");
    }
  }
}

TEST(FftWithPlan, PackHalfComplexSteppingOverAMatrixColumn) {
  // Column 1 of a 6 x 3 matrix holds a centred spectrum of 6 bins.
  const CVec bins = ComplexSamples(6, 9);
  // Everything outside column 1 is NaN, so a wrong start or step would bring NaN into the packed
  // result.
  CVec matrix(18, ComplexValue{kNaN, kNaN});
  for (int r = 0; r < 6; ++r) matrix[r * 3 + 1] = bins[r];
  Values fromColumn(6);
  Values fromArray(6);
  // Bin r is read at offset 3 * r from the start pointer, which is the row length of the matrix.
  // The second call packs the same bins from a contiguous array with step 1.
  qen::PackHalfComplex(matrix.data() + 1, 6, 1, fromColumn.data(), 3);
  qen::PackHalfComplex(bins.data(), 6, 1, fromArray.data(), 1);
  ExpectAllNear(fromColumn, fromArray, 0.0, "pitch 3");
  // Centred order of 6 bins: (X3, X4, X5, X0, X1, X2); half-complex
  // (Re X0, Re X1, Re X2, Re X3, Im X2, Im X1).
  const Values expected = {bins[3].re, bins[4].re, bins[5].re,
                           bins[0].re, bins[5].im, bins[4].im};
  ExpectAllNear(fromArray, expected, 0.0, "layout");
}

// The centring temporary is the last allocation of the complex forward
// export; when it fails the spectrum is complete and stays in natural order.
TEST(FftWithPlan, FailedCentringLeavesTheNaturalOrder) {
  for (int n : {5, 6}) {
    const CVec z = ComplexSamples(n, 13 * n);
    HeldPlan plan(n);  // no plan or copy to allocate: the temporary is first
    CVec y(n, ComplexValue{kNaN, kNaN});
    // Taken after the plan exists, so its blocks are part of the baseline and only blocks left
    // over by the export would change the count.
    const std::int64_t live = qen::testing::LiveBlockCount();
    qen::testing::FailAllocation(1);
    const StatusCode status = QenFunc263(z.data(), n, 0, plan.get(), 1, y.data());
    const std::int64_t made = qen::testing::AllocationCount();
    // Failure injection is switched off before the checks, so that it cannot affect anything
    // allocated later.
    qen::testing::FailAllocation(0);
    EXPECT_EQ(status, -20001);
    // A count of 1 shows that the temporary was the only allocation tried, so the failure did hit
    // the centring step and not an earlier one.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(qen::testing::LiveBlockCount(), live);
    // The expected values are in natural order although the call asked for a shift. Callers that
    // get this error must not read the output as centred.
    ExpectAllNear(y, NaiveDft(z), 1e-13, "n " + std::to_string(n));
  }
}

TEST(FftWithPlan, EveryAllocationFailureIsReportedAndCleanedUp) {
  const Values x = Samples(12, 4);
  const CVec z = ComplexSamples(12, 5);
  for (int shift : {0, 1}) {
    for (bool hostPlan : {false, true}) {
      for (int N : {12, 17}) {  // the transform length, padded or not
        // Without a host plan nothing is cached, so the export builds its
        // own plan and that construction's failures are swept too.
        HeldPlan held(hostPlan ? N : 0);
        FftPlan* plan = held.get();
        const std::string what = "shift " + std::to_string(shift) +
                                 (hostPlan ? " host plan" : " own plan") +
                                 " N " + std::to_string(N);
        CVec y(N);
        Values r(N);
        EXPECT_EQ(SweepAllocationFailures(
                      [&] { return QenFunc262(x.data(), 12, N, plan, shift, y.data()); },
                      "262 " + what),
                  0);
        EXPECT_EQ(SweepAllocationFailures(
                      [&] { return QenFunc263(z.data(), 12, N, plan, shift, y.data()); },
                      "263 " + what),
                  0);
        // Not const, unlike x and z, because the last sweep writes its output here. That sweep
        // must stay last: the earlier ones read X as a spectrum, and a new X is made for each
        // combination.
        CVec X = ComplexSamples(N, 6);
        EXPECT_EQ(SweepAllocationFailures(
                      [&] { return QenFunc264(X.data(), N, plan, shift, r.data()); },
                      "264 " + what),
                  0);
        EXPECT_EQ(SweepAllocationFailures(
                      [&] { return QenFunc265(X.data(), N, plan, shift, y.data()); },
                      "265 " + what),
                  0);
        // In place (the output is the input) takes a copy; that can fail too.
        EXPECT_EQ(SweepAllocationFailures(
                      [&] { return QenFunc265(X.data(), N, plan, shift, X.data()); },
                      "265 in place " + what),
                  0);
      }
    }
  }
}

}  // namespace
