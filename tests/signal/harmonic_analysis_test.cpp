// Harmonic analysis: harmonic mixes of known amplitudes (THD =
// 100 sqrt(sum A_j^2, j >= 2) / A_1), tones on and between bins under every
// cosine window, spectra scaled over many decades, the check orders, and the
// limits of the tone interpolation and image removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "frame/complex_ops.h"
#include "quenmath.h"
#include "signal/cosine_windows.h"
#include "signal/harmonic_analysis.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kUntouched = 17.25;

struct Tone {
  double frequency, amplitude, phase;
};

std::vector<double> Signal(int32_t n, double fs, const std::vector<Tone>& tones) {
  std::vector<double> x(n, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    for (const Tone& t : tones) x[i] += t.amplitude * std::sin(2 * kPi * t.frequency * i / fs + t.phase);
  }
  return x;
}

// Single-sided power spectrum (n/2 bins) of x under cosine window `code`.
std::vector<double> WindowedPower(std::vector<double> x, std::uint32_t code) {
  const int32_t n = static_cast<int32_t>(x.size());
  EXPECT_EQ(qen::ApplyCosineWindow(x.data(), n, static_cast<int32_t>(code), 0), 0);
  std::vector<double> power(n / 2);
  double df;
  EXPECT_EQ(QenFunc10(x.data(), n, 1.0, power.data(), &df), 0);
  return power;
}

double FirstCoefficient(std::uint32_t code) {
  double a[qen::kMaxCosineTerms];
  int32_t count = 0;
  qen::CosineWindowCoefficients(code, a, &count);
  return a[0];
}

double Thd(const std::vector<Tone>& tones) {
  double s = 0;
  for (size_t j = 1; j < tones.size(); ++j) s += tones[j].amplitude * tones[j].amplitude;
  return 100 * std::sqrt(s) / tones[0].amplitude;
}

TEST(PowerSpectrumHarmonics, OnBinHarmonicMixUnderEveryWindow) {
  const int32_t n = 1024;
  const double fs = 1024.0;
  const std::vector<Tone> tones = {{50, 1.0, 0.3}, {100, 0.1, 1.0}, {150, 0.03, -0.5}};
  for (std::uint32_t code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    const std::vector<double> power = WindowedPower(Signal(n, fs, tones), code);
    double amp[4] = {kUntouched, kUntouched, kUntouched, kUntouched}, freq[4], thd, thdn;
    ASSERT_EQ(QenFunc87(power.data(), n / 2, n, 4, code, fs, 50.0, amp, freq, &thd, &thdn), 0);
    // Each harmonic is on its bin: its frequency (to the bisection's
    // tolerance where rounding leaves the rectangular window's neighbours
    // unequal) and sqrt(power), which is A a0 / sqrt(2) for a cosine sum with
    // leading coefficient a0.
    const double a0 = FirstCoefficient(code);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(freq[j], tones[j].frequency, 1e-7) << j;
      EXPECT_NEAR(amp[j], tones[j].amplitude * a0 / std::sqrt(2.0), 1e-6 * tones[j].amplitude) << j;
    }
    // The fourth harmonic (200 Hz) is absent.
    EXPECT_LT(amp[3], 1e-6);
    EXPECT_NEAR(thd, Thd(tones), 1e-4 * Thd(tones));
    EXPECT_GT(thdn, 0.0);
  }
}

TEST(PowerSpectrumHarmonics, BetweenBinsByTheWindowResponse) {
  const int32_t n = 2048;
  const double fs = 2048.0;
  const std::vector<Tone> tones = {{100.37, 1.0, 0.0}, {200.74, 0.2, 0.4}, {301.11, 0.05, 0.9}};
  for (std::uint32_t code : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(code);
    const std::vector<double> power = WindowedPower(Signal(n, fs, tones), code);
    double amp[3], freq[3], thd, thdn;
    ASSERT_EQ(QenFunc87(power.data(), n / 2, 0, 3, code, fs, 100.37, amp, freq, &thd, &thdn), 0);
    const double a0 = FirstCoefficient(code);
    for (int j = 0; j < 3; ++j) {
      // Leakage of the other tones and of the image limits the accuracy
      // (most for the weak third harmonic under Hamming's slow side lobes).
      EXPECT_NEAR(freq[j], tones[j].frequency, 1e-2) << j;
      EXPECT_NEAR(amp[j], tones[j].amplitude * a0 / std::sqrt(2.0), 2e-3 * tones[j].amplitude) << j;
    }
    EXPECT_NEAR(thd, Thd(tones), 1e-2 * Thd(tones));
    // Scaling the spectrum scales the amplitudes and keeps the frequencies.
    for (double scale : {1e-24, 1e-8, 1e12, 1e30}) {
      std::vector<double> scaled = power;
      for (double& p : scaled) p *= scale * scale;
      double samp[3], sfreq[3], sthd, sthdn;
      ASSERT_EQ(QenFunc87(scaled.data(), n / 2, 0, 3, code, fs, 100.37, samp, sfreq, &sthd, &sthdn),
                0);
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(sfreq[j], freq[j], 1e-9 * freq[j]) << scale;
        EXPECT_NEAR(samp[j], amp[j] * scale, 1e-9 * amp[j] * scale) << scale;
      }
      EXPECT_NEAR(sthd, thd, 1e-9 * thd);
    }
  }
}

TEST(PowerSpectrumHarmonics, ManyOnBinTones) {
  const int32_t n = 512;
  for (int32_t bin = 6; bin < 200; bin += 7) {
    const std::vector<double> power =
        WindowedPower(Signal(n, n, {{static_cast<double>(bin), 2.0, 0.1 * bin}}), 1);
    double amp, freq, thd, thdn;
    ASSERT_EQ(QenFunc87(power.data(), n / 2, n, 1, 1, n, bin, &amp, &freq, &thd, &thdn), 0) << bin;
    EXPECT_NEAR(freq, bin, 1e-9) << bin;
    EXPECT_NEAR(amp, 2.0 * 0.5 / std::sqrt(2.0), 1e-9) << bin;
    EXPECT_EQ(thd, 0.0);
  }
}

TEST(PowerSpectrumHarmonics, ChecksAndUndefinedRatios) {
  std::vector<double> power(64, 1.0);
  double amp[3] = {kUntouched, kUntouched, kUntouched}, freq[3], thd = kUntouched, thdn = kUntouched;
  EXPECT_EQ(QenFunc87(power.data(), 64, 0, 3, 9, 100.0, 0.0, amp, freq, &thd, &thdn), -20067);
  EXPECT_EQ(QenFunc87(power.data(), 64, 0, 3, 9, 0.0, 5.0, amp, freq, &thd, &thdn), -20067);
  EXPECT_EQ(QenFunc87(power.data(), 64, 0, 3, 9, 100.0, 5.0, amp, freq, &thd, &thdn), -20061);
  // Fewer bins than the flat top's span of 4 needs.
  EXPECT_EQ(QenFunc87(power.data(), 4, 0, 3, 6, 100.0, 5.0, amp, freq, &thd, &thdn), -20003);
  EXPECT_EQ(amp[0], kUntouched);
  EXPECT_EQ(thd, kUntouched);
  // samplingRate / (2 fundamental) below 1: no harmonic, thd 1e9, the
  // entries cleared.
  ASSERT_EQ(QenFunc87(power.data(), 64, 0, 3, 1, 100.0, 60.0, amp, freq, &thd, &thdn), 0);
  EXPECT_EQ(thd, 1e9);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(amp[j], 0.0);
  // No harmonic asked for: nothing written, thd 1e9; an all-zero spectrum:
  // thd plus noise 1e9.
  std::vector<double> zeros(64, 0.0);
  amp[0] = kUntouched;
  ASSERT_EQ(QenFunc87(zeros.data(), 64, 0, 0, 1, 100.0, 5.0, amp, freq, &thd, &thdn), 0);
  EXPECT_EQ(amp[0], kUntouched);
  EXPECT_EQ(thd, 1e9);
  EXPECT_EQ(thdn, 1e9);
}

TEST(PowerSpectrumHarmonics, RefinementDividesNoPowerByABinIndex) {
  // Peak at bin 1 with its larger neighbour at bin 0: still refined, and a
  // tiny spectrum behaves like its scaled-up copy.
  const double p[5] = {0.5, 1.0, 0.25, 0.01, 0.0};
  double position, amplitude;
  ASSERT_EQ(qen::RefineSpectralPeak(p, 5, 1, 64, 1e-8, &position, &amplitude), 0);
  EXPECT_LT(position, 1.0);
  EXPECT_GT(position, 0.0);
  double tiny[5];
  for (int i = 0; i < 5; ++i) tiny[i] = p[i] * 1e-30;
  double tinyPosition, tinyAmplitude;
  ASSERT_EQ(qen::RefineSpectralPeak(tiny, 5, 1, 64, 1e-8, &tinyPosition, &tinyAmplitude), 0);
  EXPECT_DOUBLE_EQ(tinyPosition, position);
  EXPECT_NEAR(tinyAmplitude, amplitude * 1e-15, 1e-9 * amplitude * 1e-15);
  // Two exactly zero neighbours are equal: the bin itself.
  const double lone[3] = {0.0, 4.0, 0.0};
  ASSERT_EQ(qen::RefineSpectralPeak(lone, 3, 1, 64, 1e-8, &position, &amplitude), 0);
  EXPECT_EQ(position, 1.0);
  EXPECT_EQ(amplitude, 2.0);
}

TEST(SignalHarmonics, HarmonicMixBetweenBins) {
  const int32_t n = 1000;
  const double fs = 1000.0;
  const std::vector<Tone> tones = {{101.3, 1.0, 0.2}, {202.6, 0.05, 1.1}, {303.9, 0.02, -0.7}};
  const std::vector<double> x = Signal(n, fs, tones);
  double amp[3], freq[3], thd, thdn;
  ASSERT_EQ(QenFunc362(x.data(), n, 3, fs, 100.0, amp, freq, &thd, &thdn), 0);
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(freq[j], tones[j].frequency, 5e-3) << j;
    EXPECT_NEAR(amp[j], tones[j].amplitude, 5e-3 * tones[j].amplitude + 1e-4) << j;
  }
  EXPECT_NEAR(thd, Thd(tones), 2e-2 * Thd(tones));
  const double s = 0.05 * 0.05 + 0.02 * 0.02;
  EXPECT_NEAR(thdn, 100 * std::sqrt(s / (1 + s)), 5e-2 * 100 * std::sqrt(s));
}

TEST(SignalHarmonics, PureSineAndHarmonicCount) {
  const int32_t n = 1000;
  const double fs = 1000.0;
  const std::vector<double> x = Signal(n, fs, {{87.0, 2.0, 0.0}});
  double amp[8], freq[8], thd, thdn;
  ASSERT_EQ(QenFunc362(x.data(), n, 3, fs, 90.0, amp, freq, &thd, &thdn), 0);
  EXPECT_NEAR(amp[0], 2.0, 1e-6);
  EXPECT_NEAR(freq[0], 87.0, 1e-6);
  EXPECT_LT(thd, 1e-3);
  EXPECT_LT(thdn, 1e-3);
  // Above a third of the rate only the fundamental is below fs/2 (H = 1).
  const std::vector<double> high = Signal(n, fs, {{400.0, 1.0, 0.0}});
  for (double& a : amp) a = kUntouched;
  ASSERT_EQ(QenFunc362(high.data(), n, 5, fs, 400.0, amp, freq, &thd, &thdn), 0);
  EXPECT_NEAR(freq[0], 400.0, 1e-6);
  for (int j = 1; j < 5; ++j) EXPECT_EQ(amp[j], 0.0);
  EXPECT_EQ(amp[5], kUntouched);
  // nHarmonics 0 measures all H = floor(fs / (2 f1)) = 5 harmonics.
  const std::vector<double> low = Signal(n, fs, {{95.0, 1.0, 0.0}, {190.0, 0.1, 0.0}});
  for (double& a : amp) a = kUntouched;
  ASSERT_EQ(QenFunc362(low.data(), n, 0, fs, 95.0, amp, freq, &thd, &thdn), 0);
  EXPECT_NEAR(amp[1], 0.1, 1e-4);
  EXPECT_NE(amp[4], kUntouched);
  EXPECT_EQ(amp[5], kUntouched);
  EXPECT_NEAR(thd, 10.0, 0.01);
}

TEST(SignalHarmonics, ChecksInOrder) {
  const std::vector<double> x = Signal(64, 64.0, {{10.0, 1.0, 0.0}});
  double amp[2] = {kUntouched, kUntouched}, freq[2] = {kUntouched, kUntouched};
  double thd = kUntouched, thdn = kUntouched;
  EXPECT_EQ(QenFunc362(x.data(), 0, 2, -1.0, -1.0, amp, freq, &thd, &thdn), -20003);
  EXPECT_EQ(QenFunc362(x.data(), 64, 2, 64.0, 0.0, amp, freq, &thd, &thdn), -20059);
  EXPECT_EQ(QenFunc362(x.data(), 64, 2, -64.0, 10.0, amp, freq, &thd, &thdn), -20059);
  EXPECT_EQ(QenFunc362(x.data(), 64, 2, 64.0, std::nan(""), amp, freq, &thd, &thdn), -20059);
  EXPECT_EQ(amp[0], kUntouched);
  EXPECT_EQ(thd, kUntouched);
  // A constant has no variation to compare the residual with.
  const std::vector<double> constant(64, 3.0);
  EXPECT_EQ(QenFunc362(constant.data(), 64, 2, 64.0, 10.0, amp, freq, &thd, &thdn), -20060);
  // A tone whose peak is the last bin has no right neighbour.
  const std::vector<double> nyquist = Signal(64, 64.0, {{31.0, 1.0, 0.5}});
  EXPECT_EQ(QenFunc362(nyquist.data(), 64, 2, 64.0, 31.0, amp, freq, &thd, &thdn), -20017);
}

TEST(SignalHarmonics, HarmonicNearHalfTheRateStaysInsideTheSpectrum) {
  // The third harmonic lies 1.6 bins below fs/2: the image correction of its
  // neighbourhood would reach bin m; it is skipped there.
  const double f1 = 30.4 / 3;
  const std::vector<Tone> tones = {{f1, 1.0, 0.0}, {2 * f1, 0.1, 0.3}, {3 * f1, 0.05, 0.6}};
  const std::vector<double> x = Signal(64, 64.0, tones);
  double amp[3], freq[3], thd, thdn;
  const StatusCode status = QenFunc362(x.data(), 64, 3, 64.0, 10.0, amp, freq, &thd, &thdn);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(freq[2], 30.4, 0.1);
  EXPECT_NEAR(amp[2], 0.05, 0.01);
}

TEST(SignalHarmonics, InterpolationAtZeroOffsetIsThePeak) {
  // Peak exactly twice its larger neighbour: the interpolated offset is 0
  // and the amplitude the peak itself (0/0 otherwise).
  const int32_t n = 64, m = 32;
  std::vector<ComplexValue> spectrum(m, ComplexValue{0.0, 0.0});
  spectrum[9] = {1.0, 0.0};
  spectrum[10] = {0.0, 2.0};
  spectrum[11] = {0.5, 0.0};
  double amplitude = 0, frequency = 0, phase = 0;
  std::vector<double> tone(n);
  ASSERT_EQ(qen::ExtractTone(spectrum.data(), m, 64.0, n, 10.0, 5.0, &amplitude, &frequency,
                             &phase, tone.data()),
            0);
  EXPECT_TRUE(std::isfinite(amplitude));
  EXPECT_NEAR(frequency, 10.0, 0.05);
  EXPECT_NEAR(amplitude, 2.0 * std::sqrt(2.0), 0.1);
}

}  // namespace
