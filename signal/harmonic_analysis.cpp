/*
 * Measures a fundamental, its harmonics and the distortion figures in two independent ways. The
 * power-spectrum route locates the fundamental's bin, then refines a peak around each multiple of
 * it by bisection on the window's response. The time-signal route takes a Hann-windowed spectrum,
 * extracts the fundamental as a synthesized sine, subtracts that sine's spectrum and then extracts
 * the harmonics from what remains. State passes through arguments and scratch blocks that are
 * released before return.
 */
#include "signal/harmonic_analysis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "fft/split_fft.h"
#include "frame/array_ops.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "frame/signal_generation.h"
#include "signal/cosine_windows.h"

namespace qen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSqrt2 = std::numbers::sqrt2;
// The ratio that stands for an undefined THD (a zero denominator).
constexpr double kUndefinedRatio = 1e9;
// The step halves on each pass, so this cap matters only for a very small or zero tolerance.
constexpr std::int32_t kMaxBisectionSteps = 100;
constexpr std::uint32_t kHannWindow = 1;

}  // namespace

// Near f = 0 both sines vanish, and the quotient's limit N is returned instead of 0/0.
double DirichletKernel(std::int32_t N, double f) {
  const double s = std::sin(kPi * f);
  if (std::fabs(s) <= DBL_EPSILON) return N;
  return std::sin(N * kPi * f) / s;
}

// The array index is guarded by code <= 8. PowerSpectrumHarmonics rounds the span up to whole
// bins, so 2.13 becomes 3.
double HarmonicSearchSpan(std::uint32_t code) {
  static constexpr double kSpan[9] = {1.21, 2.0, 1.81, 1.81, 2.13, 2.35, 4.0, 2.72, 4.0};
  return code <= 8 ? kSpan[code] : 0.0;
}

// Each cosine term k of the window adds two copies of the kernel, moved k bins to either side and
// weighted by a[k] / (2 a[0]). Dividing by a[0], which must not be zero, normalizes the response
// so that it is N at f = 0, where the moved copies vanish.
double WindowToneResponse(const double* a, std::int32_t count, std::int32_t N, double f) {
  double w = DirichletKernel(N, f);
  for (std::int32_t k = 1; k < count; ++k) {
    const double shift = static_cast<double>(k) / N;
    w += a[k] / (2.0 * a[0]) * (DirichletKernel(N, f + shift) + DirichletKernel(N, f - shift));
  }
  return w;
}

// Looks for the offset o at which the response at o, divided by the response at the neighbour's
// distance 1/N - o, equals p1 / p2. The search starts half a bin out, where that ratio is 1, so
// equal amplitudes need no iteration.
StatusCode PeakOffsetBisection(std::uint32_t code, std::int32_t N, double p1, double p2,
                               double tolerance, double* offset, double* amplitude) {
  double a[kMaxCosineTerms];
  std::int32_t count = 0;
  CosineWindowCoefficients(code, a, &count);
  if (count == 0) return kInvalidSelection;
  const double r = p1 / p2;
  double o = 1.0 / (2.0 * N);
  double step = 1.0 / (4.0 * N);
  double response = WindowToneResponse(a, count, N, o);
  if (r != 1.0) {
    // The tolerance is a fraction of a bin. With 1e-8 the step falls from 0.25/N to below the
    // limit after 25 halvings.
    for (std::int32_t steps = 0; step > tolerance / N && steps < kMaxBisectionSteps; ++steps) {
      const double A = WindowToneResponse(a, count, N, o);
      const double B = WindowToneResponse(a, count, N, 1.0 / N - o);
      const double diff = std::fabs(A / B) - r;
      // The ratio falls as o grows, so a ratio above r moves o outward and one below r moves it
      // back towards the peak bin. With p2 = 0, r is infinite and o keeps shrinking towards 0.
      const double sign = diff > 0.0 ? 1.0 : (diff < 0.0 ? -1.0 : 0.0);
      response = A;
      o = o + sign * step;
      step = step / 2.0;
      if (sign == 0.0) break;
    }
  }
  *offset = o;
  *amplitude = N * p1 / response;
  return kSuccess;
}

// Finds the largest bin of the segment, picks its larger neighbour and lets PeakOffsetBisection
// place the tone between the two. The position is relative to p[0], so the caller adds the
// segment's start.
StatusCode RefineSpectralPeak(const double* p, std::int32_t m, std::uint32_t code,
                              std::int32_t N, double tolerance, double* position,
                              double* amplitude) {
  double max, min;
  std::int32_t k, minIndex;
  StatusCode status = ArrayMaxMin(p, m, &max, &k, &min, &minIndex);
  if (status != kSuccess) return status;
  double* record = nullptr;
  if (AllocateArray(&record, 6) != kSuccess) return kNoMemory;
  if (k < 0) k = 0;  // every value NaN: the first bin stands
  std::int32_t k2, k3;
  double p2, p3;
  // Without a left neighbour the tone can only lean right. For m = 1 both neighbour values are 0,
  // and the test for equal neighbours below puts the tone on the bin.
  if (k == 0) {
    k2 = 1;
    p2 = m > 1 ? p[1] : 0.0;
    k3 = 2;
    p3 = 0.0;
  } else {
    // A right neighbour beyond the segment counts as 0, which keeps the read inside p[0 .. m-1].
    const double right = k + 1 < m ? p[k + 1] : 0.0;
    if (right < p[k - 1]) {
      k2 = k - 1;
      p2 = p[k - 1];
      k3 = k + 1;
      p3 = right;
    } else {
      k2 = k + 1;
      p2 = right;
      k3 = k - 1;
      p3 = p[k - 1];
    }
  }
  (void)k3;
  // Equal neighbours (relative to the larger one): the tone is on the bin.
  if (std::fabs(p2 - p3) <= 1e-7 * p2) {
    *position = k;
    *amplitude = std::sqrt(p[k]);
  } else {
    double o = 0.0, corrected = 0.0;
    // The segment holds powers while the bisection compares amplitudes, hence the square roots.
    // The offset comes back in cycles per sample; N times it is in bins, added or subtracted
    // according to the side of the larger neighbour.
    status = PeakOffsetBisection(code, N, std::sqrt(p[k]), std::sqrt(p2), tolerance, &o,
                                 &corrected);
    if (status == kSuccess) {
      *position = k2 > k ? k + N * o : k - N * o;
      *amplitude = corrected;
    }
  }
  FreeBlock(record);
  return status;
}

// Works on bin numbers: it settles the fundamental's bin kf, then searches a short segment around
// each multiple of kf. The amplitude and frequency arrays need room for nHarmonics entries.
StatusCode PowerSpectrumHarmonics(const double* power, std::int32_t n, std::int32_t fftSize,
                                  std::int32_t nHarmonics, std::uint32_t windowCode,
                                  double samplingRate, double fundamental,
                                  double* amplitudes, double* frequencies, double* thd,
                                  double* thdPlusNoise) {
  if (fundamental == 0.0 || samplingRate == 0.0) return kZeroFrequencyOrRate;
  if (windowCode > 8) return kInvalidSelection;
  // A size of zero or less stands for 2 n; the 64-bit product avoids overflow before the limit to
  // INT32_MAX.
  const std::int64_t transform = fftSize <= 0 ? 2 * std::int64_t{n} : fftSize;
  const std::int32_t N = static_cast<std::int32_t>(std::min<std::int64_t>(transform, INT32_MAX));
  const std::int64_t S = static_cast<std::int64_t>(std::ceil(HarmonicSearchSpan(windowCode)));
  const std::int32_t requested = nHarmonics;
  // Counts the multiples of the fundamental up to half the sampling rate: 1000 Hz and 120 Hz give
  // floor(4.17) = 4, the last at 480 Hz.
  const std::int32_t M = TruncateToInt32(std::floor(samplingRate / (2.0 * fundamental)));
  const std::int32_t harmonics = std::min(nHarmonics, M);

  // Statistics of the spectrum above the lowest S bins.
  const std::int64_t rest = std::int64_t{n} - S;
  const std::int32_t restCount = rest > 0 ? static_cast<std::int32_t>(rest) : 0;
  double max, min, total;
  std::int32_t peak, minIndex;
  StatusCode status = ArrayMaxMin(power + S, restCount, &max, &peak, &min, &minIndex);
  if (status != kSuccess) return status;
  // Adding 0.5 rounds to the nearest bin: N = 1024, 100 Hz and 1000 Hz give 102.4, so bin 102. If
  // that bin is not above S or exceeds N/2 - 1, the strongest bin above the lowest S replaces it.
  const std::int64_t kf0 = TruncateToInt32(static_cast<double>(N) * fundamental / samplingRate + 0.5);
  const std::int64_t kf = (S < kf0 && kf0 <= N / 2 - 1) ? kf0 : S + std::max(peak, 0);
  status = SumArray(power + S, restCount, &total);
  if (status != kSuccess) return status;
  // Collects the fundamental's own power, for example bins kf - 1 to kf + 1 when S = 2, clipped to
  // the spectrum. THD plus noise is taken from total - band.
  double band = 0.0;
  for (std::int64_t i = std::max<std::int64_t>(kf - S + 1, 0);
       i <= std::min<std::int64_t>(kf + S - 1, n - 1); ++i) {
    band += power[i];
  }
  std::int64_t h = S;
  // Narrows the half-width so that the segments of successive harmonics do not overlap: S = 2 and
  // kf = 4 give h = 1, hence bins 3 to 5, then 7 to 9.
  if (2 * S + 1 > kf) h = (kf - 1) / 2;
  h = std::max<std::int64_t>(h, 0);

  std::int32_t found = 0;
  for (std::int32_t j = 1; j <= harmonics; ++j) {
    const std::int64_t pos = j * kf - h;
    // Later harmonics lie higher still, so the first segment that leaves the spectrum ends the
    // search.
    if (pos < 0 || pos + 2 * h + 1 > n) break;
    double position = 0.0, amplitude = 0.0;
    status = RefineSpectralPeak(power + pos, static_cast<std::int32_t>(2 * h + 1), windowCode,
                                N, 1e-8, &position, &amplitude);
    // A failure here ends only the loop: the entries not reached are still zeroed, both ratios are
    // still computed, and the status is returned at the end.
    if (status != kSuccess) break;
    amplitudes[j - 1] = amplitude;
    frequencies[j - 1] = (static_cast<double>(pos) + position) * samplingRate / N;
    ++found;
  }
  // Runs to the caller's own count, so entries above half the sampling rate are cleared too.
  for (std::int32_t j = found; j < requested; ++j) {
    amplitudes[j] = 0.0;
    frequencies[j] = 0.0;
  }
  if (found == 0 || amplitudes[0] == 0.0) {
    *thd = kUndefinedRatio;
  } else {
    // Starts at index 1 to leave out the fundamental: amplitudes 10, 3, 4 give 100 * 5 / 10 = 50
    // percent.
    double squares = 0.0;
    for (std::int32_t j = 1; j < found; ++j) squares += amplitudes[j] * amplitudes[j];
    *thd = 100.0 * std::sqrt(squares) / amplitudes[0];
  }
  *thdPlusNoise = total == 0.0 ? kUndefinedRatio : 100.0 * std::sqrt(total - band) / std::sqrt(total);
  return status;
}

// Requires m <= n, since the bins are copied from arrays of n values. The input x is left
// unchanged because the window is applied to a copy.
StatusCode WindowedToneSpectrum(const double* x, std::int32_t n, ComplexValue* out,
                                std::int32_t m) {
  double* re = nullptr;
  // One block holds both halves, so im is not a separate allocation and freeing re releases it
  // too.
  if (AllocateArray(&re, 2 * std::int64_t{n}) != kSuccess) return kNoMemory;
  double* im = re + n;
  std::memcpy(re, x, static_cast<std::size_t>(n) * sizeof(double));
  StatusCode status = ApplyCosineWindow(re, n, kHannWindow, 0);
  if (status == kSuccess) {
    // A sine of amplitude A on a bin has magnitude A n / 4 after the Hann window, whose mean is
    // 1/2; the factor turns this into A / sqrt(2).
    const double scale = 2.0 * kSqrt2 / n;
    for (std::int32_t i = 0; i < n; ++i) re[i] *= scale;
    status = RealFftFull(re, im, n);
  }
  if (status == kSuccess) {
    // Bin 0 has no mirrored negative-frequency partner. A constant c reaches sqrt(2) c by the
    // scale above, and this factor brings it back to c.
    re[0] *= kSqrt2 / 2.0;
    im[0] *= kSqrt2 / 2.0;
    for (std::int32_t k = 0; k < m; ++k) out[k] = ComplexValue{re[k], im[k]};
  }
  FreeBlock(re);
  return status;
}

namespace {

// Frequency (bins) and amplitude of a Hann-windowed tone from its peak
// magnitude and neighbours; side 0: the left neighbour is the larger, 2: the
// right, 1: equal.
void HannToneInterpolation(double peak, double left, double right, std::int64_t k,
                           std::int32_t side, double* frequency, double* amplitude) {
  if (side == 1) {
    *frequency = static_cast<double>(k);
    *amplitude = peak;
    return;
  }
  double d;
  if (side == 2) {
    // For a Hann window the peak-to-neighbour ratio at offset d is r = (2 - d) / (1 + d), solved
    // here for d. r = 2 gives 0, on the bin, and r = 1 gives 0.5, midway. The left case is the
    // same with the sign reversed.
    const double r = peak / right;
    d = (2.0 - r) / (1.0 + r);
  } else {
    const double r = peak / left;
    d = (r - 2.0) / (r + 1.0);
  }
  *frequency = static_cast<double>(k) + d;
  // At d = 0 the quotient is 0/0; its limit is the peak itself.
  *amplitude = d == 0.0 ? peak : peak * kPi * d * (1.0 - d * d) / std::sin(kPi * d);
}

// |sin(pi x) / (pi x) / (x^2 - 1)|, with its limits 1 at x = 0 and 1/2 at
// |x| = 1.
double ImageKernel(double x) {
  if (x == 0.0) return 1.0;
  if (std::fabs(x) == 1.0) return 0.5;
  return std::fabs(std::sin(kPi * x) / (kPi * x) / (x * x - 1.0));
}

// Removes from spectrum[0 .. m-1] the leakage of the tone's image at -f and
// of its alias at n - f, in the four bins around f.
void RemoveToneImage(ComplexValue* spectrum, std::int32_t m, std::int32_t n, double f,
                     double a) {
  const std::int64_t kf = static_cast<std::int64_t>(std::floor(f));
  if (kf < 0 || kf >= m) return;
  // The phase is read before the loop, which alters this very bin.
  const double phi = std::atan2(spectrum[kf].im, spectrum[kf].re);
  for (std::int64_t i = kf - 1; i <= kf + 2; ++i) {
    if (i < 0 || i >= m) continue;
    // The kernel's argument is the distance in bins from bin i to the image at -f, and further
    // down to the alias at n - f. The leakage fades quickly with it: 2.5 bins away it is about
    // 0.024 a.
    const double image = static_cast<double>(i) + f;
    double level = a * ImageKernel(image);
    double theta = -(phi + kPi);
    spectrum[i].re -= level * std::cos(theta);
    spectrum[i].im -= level * std::sin(theta);
    const double alias = static_cast<double>(i) - n + f;
    level = a * ImageKernel(alias);
    theta = -phi;
    spectrum[i].re -= level * std::cos(theta);
    spectrum[i].im -= level * std::sin(theta);
  }
}

double Magnitude(const ComplexValue& z) { return std::hypot(z.re, z.im); }

}  // namespace

// Interpolates twice: the first estimate serves to remove the tone's image from a working copy,
// the second reads the corrected bins. The caller's spectrum stays unchanged. Amplitude, frequency
// and phase are stored only after the sine has been generated successfully.
StatusCode ExtractTone(const ComplexValue* spectrum, std::int32_t m, double samplingRate,
                       std::int32_t n, double searchFrequency, double searchWidth,
                       double* amplitude, double* frequency, double* phase, double* tone) {
  ComplexValue* work = nullptr;
  double* magnitude = nullptr;
  if (AllocateArray(&work, m) != kSuccess) return kNoMemory;
  if (AllocateArray(&magnitude, m) != kSuccess) {
    FreeBlock(work);
    return kNoMemory;
  }
  std::memcpy(work, spectrum, static_cast<std::size_t>(m) * sizeof(ComplexValue));
  for (std::int32_t i = 0; i < m; ++i) magnitude[i] = Magnitude(work[i]);
  // The Hann window spreads a constant offset into bin 1, so bins 0 and 1 are cleared to keep it
  // from winning the peak search.
  for (std::int32_t i = 0; i < std::min(m, 2); ++i) magnitude[i] = 0.0;

  // The peak inside the search window.
  const double df = samplingRate > 0.0 ? samplingRate / n : 1.0;
  std::int64_t lo = 0, hi = std::int64_t{m} - 1;
  if (searchFrequency >= 0.0) {
    const std::int64_t c = TruncateToInt32(searchFrequency / df);
    const std::int64_t w =
        std::max<std::int64_t>(TruncateToInt32(n * searchWidth * 0.01), 1);
    // With w = 50, a centre of 200 searches bins 150 to 250. A centre of 20 starts at bin 1 and
    // keeps the full width, up to 101. A width of 0 still leaves w = 1, hence three bins.
    lo = std::max<std::int64_t>(1, c - w);
    hi = std::min<std::int64_t>(std::int64_t{m} - 1, lo + 2 * w);
  }
  std::int64_t k = -1;
  // Starting below zero lets a bin of magnitude 0 be selected; the strict comparison keeps the
  // lowest of equal bins.
  double best = -1.0;
  for (std::int64_t i = lo; i <= hi; ++i) {
    if (magnitude[i] > best) {
      best = magnitude[i];
      k = i;
    }
  }
  StatusCode status = kSuccess;
  // No peak with a neighbour on each side: an empty window, the last bin,
  // or (searching everywhere) bin 0.
  if (k < 1 || k >= std::int64_t{m} - 1) status = kIndexRange;
  if (status == kSuccess) {
    const double left = magnitude[k - 1], right = magnitude[k + 1];
    const std::int32_t side = right < left ? 0 : (left < right ? 2 : 1);
    double f = 0.0, a = 0.0;
    HannToneInterpolation(magnitude[k], left, right, k, side, &f, &a);
    RemoveToneImage(work, m, n, f, a);
    const std::int64_t kf = static_cast<std::int64_t>(std::floor(f));
    const double phi = (kf >= 0 && kf < m) ? std::atan2(work[kf].im, work[kf].re) : 0.0;
    double f2 = 0.0, a2 = 0.0;
    // The peak bin and side from the first pass are kept; only the magnitudes are read again after
    // the image removal.
    HannToneInterpolation(Magnitude(work[k]), Magnitude(work[k - 1]), Magnitude(work[k + 1]),
                          k, side, &f2, &a2);
    // The spectrum shows A / sqrt(2) for a sine of amplitude A, so this restores the peak value.
    const double peakAmplitude = kSqrt2 * a2;
    const double toneFrequency = f2 * df;
    // A tone a fraction of a bin above floor(f2) turns that bin's phase by about 180 degrees times
    // the fraction, which is taken off; 90 degrees convert from cosine to sine phase. With phi = 0
    // and f2 = 10.25 the result is -45 + 90 = 45.
    const double tonePhase = phi * 180.0 / kPi - 180.0 * (f2 - std::floor(f2)) + 90.0;
    if (std::isinf(peakAmplitude) || std::isinf(tonePhase)) {
      status = kDivideByZero;
    } else if (toneFrequency <= 0.0 || toneFrequency > samplingRate / 2.0) {
      status = kCutoffRange;
    } else {
      // A frequency in bins is also the number of cycles within the n samples, so f2 is passed
      // rather than the value in Hz.
      status = SinePattern(n, peakAmplitude, tonePhase, f2, tone);
      if (status >= kSuccess) {
        *amplitude = peakAmplitude;
        *frequency = toneFrequency;
        *phase = tonePhase;
      }
    }
  }
  FreeBlock(magnitude);
  FreeBlock(work);
  return status;
}

// The order matters: the fundamental's samples in tone serve the residual and toneSpectrum first,
// because the harmonic searches then reuse tone as scratch.
StatusCode SignalHarmonics(const double* x, std::int32_t n, std::int32_t nHarmonics,
                           double samplingRate, double searchFrequency, double* amplitudes,
                           double* frequencies, double* thd, double* thdPlusNoise) {
  if (n < 1) return kSamplesNotPositive;
  // The negated comparisons reject NaN as well as zero and negative values.
  if (!(searchFrequency > 0.0) || !(samplingRate > 0.0)) return kNegativeNumber;
  for (std::int32_t j = 0; j < nHarmonics; ++j) amplitudes[j] = frequencies[j] = 0.0;
  *thd = 0.0;
  *thdPlusNoise = 0.0;
  // Keeps the bins below half the sampling rate: n = 8 gives 4 and n = 9 gives 5.
  const std::int32_t m = static_cast<std::int32_t>((std::int64_t{n} + 1) / 2);
  ComplexValue* spectrum = nullptr;
  ComplexValue* toneSpectrum = nullptr;
  double* tone = nullptr;
  StatusCode status = AllocateArray(&spectrum, m);
  if (status == kSuccess) status = AllocateArray(&tone, n);
  if (status == kSuccess) status = AllocateArray(&toneSpectrum, m);
  double a1 = 0.0, f1 = 0.0, phase = 0.0;
  if (status == kSuccess) status = WindowedToneSpectrum(x, n, spectrum, m);
  if (status == kSuccess) {
    status = ExtractTone(spectrum, m, samplingRate, n, searchFrequency, 5.0, &a1, &f1, &phase,
                         tone);
  }
  if (status >= kSuccess) {
    // THD plus noise from the residual after the fundamental's tone.
    double meanX = 0.0, meanR = 0.0;
    // Both means are removed before squaring, so a constant offset counts neither as signal nor as
    // noise.
    for (std::int32_t i = 0; i < n; ++i) {
      meanX += x[i];
      meanR += x[i] - tone[i];
    }
    meanX /= n;
    meanR /= n;
    double sx = 0.0, sr = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
      const double dx = x[i] - meanX, dr = (x[i] - tone[i]) - meanR;
      sx += dx * dx;
      sr += dr * dr;
    }
    // A constant signal has no variation to relate the residual to.
    if (sx == 0.0) status = kDivideByZero;
    if (status >= kSuccess) {
      *thdPlusNoise = 100.0 * std::sqrt(sr / sx);
      amplitudes[0] = a1;
      frequencies[0] = f1;
      // Using the same window and scale as for x lets the subtraction below take out the
      // fundamental together with its leakage, which could otherwise mask weak harmonics.
      status = WindowedToneSpectrum(tone, n, toneSpectrum, m);
    }
  }
  if (status >= kSuccess) {
    for (std::int32_t k = 0; k < m; ++k) {
      spectrum[k].re -= toneSpectrum[k].re;
      spectrum[k].im -= toneSpectrum[k].im;
    }
    const std::int32_t H = TruncateToInt32(std::floor(samplingRate / (2.0 * f1)));
    // A count below 1 asks for all harmonics up to half the sampling rate, so the output arrays
    // then need room for H entries.
    if (nHarmonics > H || nHarmonics < 1) nHarmonics = H;
    for (std::int32_t j = 2; j <= nHarmonics; ++j) {
      double a = 0.0, f = 0.0, ph = 0.0;
      // Searches around multiples of the measured f1, not of the caller's searchFrequency, and
      // width 0 limits each search to three bins.
      status = ExtractTone(spectrum, m, samplingRate, n, j * f1, 0.0, &a, &f, &ph, tone);
      // Harmonics already stored and THD plus noise remain, while thd keeps its initial 0.
      if (status < kSuccess) break;
      amplitudes[j - 1] = a;
      frequencies[j - 1] = f;
    }
    if (status >= kSuccess) {
      if (a1 == 0.0) {
        status = kDivideByZero;
      } else {
        double squares = 0.0;
        for (std::int32_t j = 2; j <= nHarmonics; ++j) {
          squares += amplitudes[j - 1] * amplitudes[j - 1];
        }
        *thd = 100.0 * std::sqrt(squares) / a1;
      }
    }
  }
  FreeBlock(toneSpectrum);
  FreeBlock(tone);
  FreeBlock(spectrum);
  return status;
}

}  // namespace qen
