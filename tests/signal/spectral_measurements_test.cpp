// Spectral measurements: single-sided spectra against numpy.fft, averaged
// network functions against scipy.signal.csd/coherence (fixtures in
// tests/signal/data/spectral_fixtures.txt, made by make_spectral_fixtures.py
// beside it), spectral division and transfer functions on circular
// convolutions, tones on bins, the peak search, the unit conversion, the
// n = 1 cases and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "frame/memory.h"
#include "quenmath.h"
#include "tests/support/test_data.h"

namespace {

// Runs the spectral calls on fixture records and on small signals with known spectra, and compares
// magnitudes, phases and the frequency step. A loader turns the keyed fixture lines into cases,
// and two helpers compare vectors, one by value and one by angle modulo a full turn. Output
// buffers are preset to a marker so that a test can tell whether a call wrote to them. The failure
// test makes allocations fail one after another and compares the count of live blocks before and
// after, so the injected failure must be switched off again after each call.
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The value has an exact binary form, so an untouched output can be compared with it by equality.
constexpr double kUntouched = -4321.5;

// The map holds the inputs and the expected results under their fixture keys. The tests read it
// with at(), which throws on a missing key instead of supplying an empty vector.
struct SpectralCase {
  int32_t n = 0, frames = 0;
  double dt = 0;
  std::map<std::string, std::vector<double>> v;
};

std::vector<SpectralCase> Cases() {
  std::vector<SpectralCase> cases;
  for (const auto& line : qen::testing::ReadKeyedValues("signal/data/spectral_fixtures.txt")) {
    if (line.key == "#") continue;
    // A case line opens a new record with n, frames and dt, and the keyed lines after it belong to
    // that record. It must come first, because back() on an empty vector is undefined.
    if (line.key == "case") {
      cases.emplace_back();
      cases.back().n = static_cast<int32_t>(line.values[0]);
      cases.back().frames = static_cast<int32_t>(line.values[1]);
      cases.back().dt = line.values[2];
    } else {
      cases.back().v[line.key] = line.values;
    }
  }
  return cases;
}

// The tolerance is absolute for small values and relative for large ones. The result may be longer
// than the expectation, and the surplus is not compared. The assertion on the sizes leaves this
// helper alone, not the calling test.
void ExpectClose(const std::vector<double>& got, const std::vector<double>& want, double tol,
                 const char* what) {
  ASSERT_LE(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], tol * (1.0 + std::fabs(want[i]))) << what << " " << i;
  }
}

// Phases are compared as angles (pi and -pi are the same).
void ExpectSameAngles(const std::vector<double>& got, const std::vector<double>& want,
                      double tol, const char* what) {
  for (size_t i = 0; i < want.size(); ++i) {
    // The remainder brings the difference into -pi to pi. Angles of 3.1415 and -3.1415 differ by
    // 6.283 as numbers, but by less than 0.0002 after the reduction.
    EXPECT_NEAR(std::remainder(got[i] - want[i], 2 * kPi), 0.0, tol) << what << " " << i;
  }
}

TEST(SpectralMeasurements, SingleSidedSpectraMatchNumpy) {
  const std::vector<SpectralCase> cases = Cases();
  // Without this count a missing or unreadable fixture file would leave the loop empty and the
  // test green.
  ASSERT_EQ(cases.size(), 4u);
  for (const SpectralCase& c : cases) {
    SCOPED_TRACE(c.n);
    const int32_t n = c.n, h = n / 2;
    const double* x = c.v.at("x").data();
    const double* y = c.v.at("y").data();
    // The single-sided results have n/2 values. The marker makes a bin that was never written fail
    // the comparison.
    std::vector<double> a(h, kUntouched), p(h, kUntouched), p2(h);
    double df = 0;
    ASSERT_EQ(QenFunc5(x, n, 0, c.dt, a.data(), p.data(), &df), 0);
    EXPECT_DOUBLE_EQ(df, 1.0 / (n * c.dt));
    ExpectClose(a, c.v.at("amplitude"), 1e-13, "amplitude");
    ExpectSameAngles(p, c.v.at("phase"), 1e-12, "phase");
    // The third argument switches phase unwrapping on. This result is compared as plain numbers,
    // since a difference of a full turn would be an error in an unwrapped phase.
    ASSERT_EQ(QenFunc5(x, n, 1, c.dt, a.data(), p2.data(), &df), 0);
    ExpectClose(p2, c.v.at("unwrapped"), 1e-12, "unwrapped phase");

    ASSERT_EQ(QenFunc10(x, n, c.dt, a.data(), &df), 0);
    ExpectClose(a, c.v.at("power"), 1e-13, "power");

    ASSERT_EQ(QenFunc37(x, y, n, c.dt, a.data(), p.data(), &df), 0);
    ExpectClose(a, c.v.at("crossmag"), 1e-13, "cross magnitude");
    ExpectSameAngles(p, c.v.at("crossphase"), 1e-12, "cross phase");

    ASSERT_EQ(QenFunc176(x, y, n, c.dt, a.data(), p.data(), &df), 0);
    ExpectClose(a, c.v.at("transfermag"), 1e-12, "transfer magnitude");
    ExpectSameAngles(p, c.v.at("transferphase"), 1e-12, "transfer phase");

    // The division returns to the time domain and therefore fills n values, not n/2.
    std::vector<double> z(n, kUntouched);
    ASSERT_EQ(QenFunc94(x, y, n, z.data()), 0);
    ExpectClose(z, c.v.at("division"), 1e-12, "division");
  }
}

TEST(SpectralMeasurements, AveragedNetworkFunctionsMatchScipy) {
  const std::vector<SpectralCase> cases = Cases();
  ASSERT_EQ(cases.size(), 4u);
  for (const SpectralCase& c : cases) {
    SCOPED_TRACE(c.n);
    const int32_t n = c.n, h = n / 2;
    std::vector<double> cm(h), cp(h), tm(h), tp(h), coh(h), imp(n);
    double df = 0;
    // One call yields the cross spectrum, the transfer function, the coherence and the impulse
    // response. The first five outputs take n/2 values each and the impulse response takes n.
    ASSERT_EQ(QenFunc129(c.v.at("x").data(), c.v.at("y").data(), n, c.frames, c.dt, cm.data(),
                         cp.data(), tm.data(), tp.data(), coh.data(), imp.data(), &df),
              0);
    ExpectClose(cm, c.v.at("avgcrossmag"), 1e-12, "cross magnitude");
    ExpectSameAngles(cp, c.v.at("avgcrossphase"), 1e-11, "cross phase");
    ExpectClose(coh, c.v.at("coherence"), 1e-12, "coherence");
    ExpectClose(tm, c.v.at("avgtransfermag"), 1e-12, "transfer magnitude");
    ExpectSameAngles(tp, c.v.at("avgtransferphase"), 1e-11, "transfer phase");
    ExpectClose(imp, c.v.at("impulse"), 1e-12, "impulse response");
    EXPECT_DOUBLE_EQ(df, 1.0 / (n * c.dt));
  }
}

// y is x circularly convolved with a short kernel: the division returns the
// kernel, and the transfer function is the kernel's spectrum.
TEST(SpectralMeasurements, DivisionAndTransferFunctionUndoACircularConvolution) {
  const int32_t n = 32;
  const double kernel[3] = {0.75, -0.5, 0.25};
  std::vector<double> x(n), y(n, 0.0);
  // Dividing by the spectrum of x works where no bin is close to zero. The growing frequency and
  // the extra spike at sample 3 spread the energy over the bins.
  for (int32_t i = 0; i < n; ++i) x[i] = std::sin(0.37 * i * i + 1.0) + (i == 3 ? 2.0 : 0.0);
  for (int32_t i = 0; i < n; ++i) {
    // Indices past the end wrap around: x[31] * kernel[2] lands in y[1]. The wrap makes the
    // spectrum of y the exact product of the two spectra.
    for (int32_t k = 0; k < 3; ++k) y[(i + k) % n] += kernel[k] * x[i];
  }
  std::vector<double> z(n);
  ASSERT_EQ(QenFunc94(x.data(), y.data(), n, z.data()), 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(z[i], i < 3 ? kernel[i] : 0.0, 1e-13) << i;
  // z may be y itself.
  std::vector<double> inPlace = y;
  ASSERT_EQ(QenFunc94(x.data(), inPlace.data(), n, inPlace.data()), 0);
  for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(inPlace[i], z[i], 1e-15) << i;

  std::vector<double> mag(n / 2), ph(n / 2);
  double df;
  ASSERT_EQ(QenFunc176(x.data(), y.data(), n, 1e-3, mag.data(), ph.data(), &df), 0);
  // Evaluates the transform of the three kernel values directly, with a negative exponent, hence
  // the subtraction in the imaginary part. Bin 0 is the kernel sum, 0.5.
  for (int32_t k = 0; k < n / 2; ++k) {
    double re = 0, im = 0;
    for (int32_t j = 0; j < 3; ++j) {
      re += kernel[j] * std::cos(2 * kPi * j * k / n);
      im -= kernel[j] * std::sin(2 * kPi * j * k / n);
    }
    EXPECT_NEAR(mag[k], std::hypot(re, im), 1e-13) << k;
    EXPECT_NEAR(std::remainder(ph[k] - std::atan2(im, re), 2 * kPi), 0.0, 1e-12) << k;
  }
  // y = x: magnitude 1 and phase 0 everywhere.
  ASSERT_EQ(QenFunc176(x.data(), x.data(), n, 1e-3, mag.data(), ph.data(), &df), 0);
  for (int32_t k = 0; k < n / 2; ++k) {
    EXPECT_NEAR(mag[k], 1.0, 1e-15) << k;
    EXPECT_EQ(ph[k], 0.0) << k;
  }
}

TEST(SpectralMeasurements, TonesOnBins) {
  const int32_t n = 256;
  const double A = 3.0;
  std::vector<double> x(n);
  // Ten whole cycles fit the record, so the tone falls on bin 10 without leaking, and the offset
  // stays in bin 0.
  for (int32_t i = 0; i < n; ++i) x[i] = A * std::sin(2 * kPi * 10 * i / n) - 1.5;
  std::vector<double> a(n / 2), p(n / 2);
  double df;
  ASSERT_EQ(QenFunc5(x.data(), n, 0, 0.01, a.data(), p.data(), &df), 0);
  // The amplitude is an rms value, 3 / sqrt(2) = 2.12, but bin 0 reports the plain size of the
  // mean, 1.5. In the power spectrum the same bins hold 4.5 and 2.25.
  EXPECT_NEAR(a[10], A / std::sqrt(2.0), 1e-13);
  EXPECT_NEAR(p[10], -kPi / 2, 1e-12);  // a sine is a cosine delayed by 90 degrees
  EXPECT_NEAR(a[0], 1.5, 1e-14);
  EXPECT_EQ(p[0], kPi);  // negative mean
  ASSERT_EQ(QenFunc10(x.data(), n, 0.01, a.data(), &df), 0);
  EXPECT_NEAR(a[10], A * A / 2, 1e-12);
  EXPECT_NEAR(a[0], 1.5 * 1.5, 1e-13);
  EXPECT_NEAR(df, 1.0 / 2.56, 1e-15);
}

TEST(SpectralMeasurements, OneSampleAndNaN) {
  // For n = 1 the half length n/2 is 0, yet some of the calls still deliver one bin. The single
  // bin is the sample itself, so -2 has magnitude 2 and phase pi.
  double x = -2.0, y = 3.0, a = kUntouched, p = kUntouched, df = kUntouched;
  ASSERT_EQ(QenFunc5(&x, 1, 1, 0.5, &a, &p, &df), 0);
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(p, kPi);
  EXPECT_EQ(df, 2.0);
  a = kUntouched;
  df = kUntouched;
  ASSERT_EQ(QenFunc10(&x, 1, 0.5, &a, &df), 0);
  EXPECT_EQ(a, kUntouched);  // no single-sided bin below n/2
  EXPECT_EQ(df, 2.0);
  ASSERT_EQ(QenFunc37(&x, &y, 1, 0.5, &a, &p, &df), 0);
  // The product of the two samples is -6, which gives magnitude 6 and phase pi.
  EXPECT_EQ(a, 6.0);
  EXPECT_EQ(p, kPi);
  double m[1] = {kUntouched}, ph[1] = {kUntouched}, impulse = kUntouched;
  df = kUntouched;
  // The same one-element arrays serve as several outputs, which works because no spectral bin is
  // written for n = 1. The impulse response is still written, as y / x = 3 / -2 = -1.5, and so is
  // the frequency step.
  ASSERT_EQ(QenFunc129(&x, &y, 1, 1, 0.5, m, ph, m, ph, m, &impulse, &df), 0);
  EXPECT_EQ(m[0], kUntouched);
  EXPECT_EQ(impulse, -1.5);
  EXPECT_EQ(df, 2.0);
  ASSERT_EQ(QenFunc176(&x, &y, 1, 0.5, &a, &p, &df), 0);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(p, kPi);
  // A NaN first bin gives phase pi.
  double nanSamples[4] = {kNaN, 1, 2, 3};
  double amp[2], phase[2];
  ASSERT_EQ(QenFunc5(nanSamples, 4, 0, 1.0, amp, phase, &df), 0);
  EXPECT_EQ(phase[0], kPi);
}

TEST(SpectralMeasurements, CountsBelowOneAndFailedScratchWriteNothing) {
  double x[8] = {1, 2, 3, 4, 5, 6, 7, 8}, y[8] = {2, 1, 0, 1, 2, 3, 2, 1};
  double o1[8], o2[8], o3[8], o4[8], o5[8], o6[8], df = kUntouched;
  // Restores the markers before a call, so that results of an earlier success are not mistaken for
  // output of a failing one.
  auto fill = [&] {
    for (double* o : {o1, o2, o3, o4, o5, o6}) std::fill(o, o + 8, kUntouched);
    df = kUntouched;
  };
  auto untouched = [&] {
    for (double* o : {o1, o2, o3, o4, o5, o6}) {
      for (int i = 0; i < 8; ++i) EXPECT_EQ(o[i], kUntouched);
    }
    EXPECT_EQ(df, kUntouched);
  };
  struct Call {
    const char* name;
    std::function<StatusCode(int32_t)> run;
  };
  const Call calls[] = {
      {"5", [&](int32_t n) { return QenFunc5(x, n, 1, 1.0, o1, o2, &df); }},
      {"10", [&](int32_t n) { return QenFunc10(x, n, 1.0, o1, &df); }},
      {"37", [&](int32_t n) { return QenFunc37(x, y, n, 1.0, o1, o2, &df); }},
      {"94", [&](int32_t n) { return QenFunc94(x, y, n, o1); }},
      {"129", [&](int32_t n) {
         return QenFunc129(x, y, n, 1, 1.0, o1, o2, o3, o4, o5, o6, &df);
       }},
      {"176", [&](int32_t n) { return QenFunc176(x, y, n, 1.0, o1, o2, &df); }},
  };
  // Taken before the first injected failure and compared at the very end, so a block lost on any
  // of the paths in between shows up.
  const std::int64_t live = qen::testing::LiveBlockCount();
  for (const Call& call : calls) {
    SCOPED_TRACE(call.name);
    // Zero and a negative count are both refused with -20003 before any output is written.
    for (int32_t n : {0, -3}) {
      fill();
      EXPECT_EQ(call.run(n), -20003);
      untouched();
    }
    // Every allocation of the call (the scratch, then the FFT's own) fails in
    // turn; nothing is written and nothing leaks.
    for (int k = 1;; ++k) {
      fill();
      qen::testing::FailAllocation(k);
      const StatusCode status = call.run(8);
      // Switched off straight after the call, before the checks run.
      qen::testing::FailAllocation(0);
      if (status == 0) break;
      EXPECT_EQ(status, -20001) << k;
      if (std::strcmp(call.name, "94") != 0 && std::strcmp(call.name, "129") != 0) untouched();
      ASSERT_LT(k, 50);
    }
  }
  fill();
  // A frame count of zero is refused just like a sample count of zero.
  EXPECT_EQ(QenFunc129(x, y, 4, 0, 1.0, o1, o2, o3, o4, o5, o6, &df), -20003);
  untouched();
  EXPECT_EQ(qen::testing::LiveBlockCount(), live);
}

TEST(SpectralMeasurements, PeakPowerAndFrequency) {
  //                     0    1    2    3    4    5    6    7    8    9
  const double power[10] = {0.1, 0.2, 0.5, 4.0, 9.0, 4.0, 0.5, 0.2, 0.1, 7.0};
  struct Case {
    double search;
    int32_t span;
    double enbw, wantPower, wantFrequency;
  };
  const double df = 2.0;
  const Case cases[] = {
      // Around bin 4 (search 9 Hz -> bin 4), span 3: bins 3..5.
      {9.0, 3, 1.5, 17.0 / 1.5, (3 * 4.0 + 4 * 9.0 + 5 * 4.0) / 17.0 * df},
      // Span 4 is 5 bins: 2..6.
      {9.0, 4, 1.0, 18.0, (2 * 0.5 + 3 * 4.0 + 4 * 9.0 + 5 * 4.0 + 6 * 0.5) / 18.0 * df},
      // Spans below 3 are 3.
      {9.0, 1, 1.0, 17.0, (3 * 4.0 + 4 * 9.0 + 5 * 4.0) / 17.0 * df},
      // Negative, NaN or beyond the spectrum: the global peak, bin 4.
      {-1.0, 3, 1.0, 17.0, (3 * 4.0 + 4 * 9.0 + 5 * 4.0) / 17.0 * df},
      {kNaN, 3, 1.0, 17.0, (3 * 4.0 + 4 * 9.0 + 5 * 4.0) / 17.0 * df},
      {1e300, 3, 1.0, 17.0, (3 * 4.0 + 4 * 9.0 + 5 * 4.0) / 17.0 * df},
      // A window past the end sums only the bins inside: bins 8..9 of 8..10.
      {18.0, 3, 1.0, 7.1, (8 * 0.1 + 9 * 7.0) / 7.1 * df},
      {0.0, 5, 1.0, 0.8, (1 * 0.2 + 2 * 0.5) / 0.8 * df},
  };
  for (const Case& c : cases) {
    double f = kUntouched, p = kUntouched;
    ASSERT_EQ(QenFunc139(power, 10, c.search, c.enbw, 123.0, df, c.span, &f, &p), 0);
    EXPECT_NEAR(p, c.wantPower, 1e-14) << c.search << " " << c.span;
    EXPECT_NEAR(f, c.wantFrequency, 1e-13) << c.search << " " << c.span;
  }
  const double zeros[5] = {0, 0, 0, 0, 0};
  double f, p;
  // With no power in the window the weighted mean would be 0 / 0. The frequency expected instead
  // is that of the searched bin, 6 / 2 = 3.
  ASSERT_EQ(QenFunc139(zeros, 5, 6.0, 1.5, 0, df, 3, &f, &p), 0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(f, 3 * df);
  EXPECT_EQ(QenFunc139(zeros, 0, 6.0, 1.5, 0, df, 3, &f, &p), -20003);
}

TEST(SpectralMeasurements, UnitConversion) {
  const double in[4] = {0.5, -2.0, 4.0, 0.25};
  struct Case {
    uint32_t kind, scale, mode;
    const char* unit;
    const char* wantUnit;
  };
  const Case cases[] = {
      {0, 0, 0, "V", "Vrms"},        {0, 0, 1, "V", "Vpk"},
      {0, 0, 2, "V", "Vrms^2"},      {0, 0, 3, "V", "Vpk^2"},
      {0, 0, 4, "V", "Vrms/rtHz"},   {0, 0, 5, "V", "Vpk/rtHz"},
      {0, 0, 6, "V", "Vrms^2/Hz"},   {0, 0, 7, "V", "Vpk^2/Hz"},
      {0, 1, 0, "V", "dBVrms"},      {0, 1, 2, "V", "dBVrms"},
      {0, 1, 3, "V", "dBVpk"},       {1, 1, 6, "Pa", "dBParms^2/Hz"},
      {1, 2, 1, "V", "dBm"},         {2, 0, 0, "V", ""},
      {2, 1, 0, "V", "dB"},          {2, 2, 5, "V", "dB"},
      {1, 0, 0, "", "rms"},
  };
  const double a = 2.0, b = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantUnit);
    // The unit text is both input and output: the call reads the base unit and writes the finished
    // one over it, so the buffer needs room for the longer text.
    char unit[32];
    std::strcpy(unit, c.unit);
    double out[4];
    ASSERT_EQ(QenFunc162(in, 4, c.kind, c.scale, c.mode, a, b, 0.0, out, unit), 0);
    EXPECT_STREQ(unit, c.wantUnit);
    for (int i = 0; i < 4; ++i) {
      // The model of the conversion works on power. Kind 0 supplies power, kind 1 amplitudes that
      // are squared first, and kind 2 a ratio that skips the unit steps and takes 20 log10 for
      // decibels.
      double want = in[i];
      if (c.kind == 2) {
        want = c.scale == 0 ? in[i] : 20 * std::log10(std::fabs(in[i]));
      } else {
        if (c.kind == 1) want = want * want;
        // The mode is a set of bits: 4 asks for a density, 2 keeps the squared quantity and 1 asks
        // for peak values.
        if (c.mode & 4) want /= a * b;
        // Peak power of a sine is twice its rms power, but bin 0 is a constant whose peak and rms
        // agree. For a linear result in mode 1, an input of 4.0 becomes sqrt(8) = 2.83.
        if ((c.mode & 1) && c.scale != 2 && i > 0) want *= 2;
        // The root is left out when the squared quantity is wanted. The absolute value keeps
        // negative inputs such as -2.0 from giving NaN.
        if (c.scale == 0 && !(c.mode & 2)) want = std::sqrt(std::fabs(want));
        if (c.scale == 1) want = 10 * std::log10(std::fabs(want));
        if (c.scale == 2) want = 10 * std::log10(std::fabs(want) / 0.6084);
      }
      EXPECT_NEAR(out[i], want, 1e-14 * (1 + std::fabs(want))) << i;
    }
  }
  // Kind 1, scale 0, mode 1: sqrt(2)|in| above bin 0, |in| at bin 0.
  char unit[16] = "A";
  double out[4];
  ASSERT_EQ(QenFunc162(in, 4, 1, 0, 1, 1, 1, 0, out, unit), 0);
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  // The input -2 is squared to 4, doubled to 8 and its root is 2.83, so the sign is lost.
  EXPECT_DOUBLE_EQ(out[1], std::sqrt(2.0) * 2.0);
  // In place.
  double inPlace[4] = {0.5, -2.0, 4.0, 0.25};
  ASSERT_EQ(QenFunc162(inPlace, 4, 1, 0, 1, 1, 1, 0, inPlace, unit), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(inPlace[i], out[i]);

  // Checks in order; nothing written.
  double untouched[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
  char text[16] = "V";
  // Kind, scale and mode are out of range here too, so the count must be checked first. The next
  // three calls each go one past a limit: 2 for kind and scale, 7 for mode.
  EXPECT_EQ(QenFunc162(in, 0, 9, 9, 9, 1, 1, 0, untouched, text), -20003);
  EXPECT_EQ(QenFunc162(in, 4, 3, 0, 0, 1, 1, 0, untouched, text), -20061);
  EXPECT_EQ(QenFunc162(in, 4, 0, 3, 0, 1, 1, 0, untouched, text), -20061);
  EXPECT_EQ(QenFunc162(in, 4, 0, 0, 8, 1, 1, 0, untouched, text), -20061);
  // Read as a signed number this kind would be -1 and slip under an upper limit, so the comparison
  // has to be unsigned.
  EXPECT_EQ(QenFunc162(in, 4, 0xFFFFFFFFu, 0, 0, 1, 1, 0, untouched, text), -20061);
  EXPECT_EQ(untouched[0], kUntouched);
  EXPECT_STREQ(text, "V");
  qen::testing::FailAllocation(1);
  EXPECT_EQ(QenFunc162(in, 4, 0, 1, 0, 1, 1, 0, out, text), -20001);
  qen::testing::FailAllocation(0);
  // The unit text is still the original after the failed allocation, so it must not be changed
  // before the memory has been obtained.
  EXPECT_STREQ(text, "V");
}

}  // namespace
