/*
 * Computes spectra and quantities derived from them with one common pattern: check n, take one
 * scratch block, transform copies of the input, write the first n/2 bins and free the block. Power
 * and magnitude of bins above 0 are doubled to fold in the mirrored half, while ratios such as the
 * transfer function need no such factor. Later steps run only while the status is still success.
 * The peak search and the unit conversion work on a finished spectrum and do no transform.
 */
#include "signal/spectral_measurements.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "fft/split_fft.h"
#include "frame/array_ops.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "signal/phase_unwrap.h"

namespace qen {
namespace {

// Turns a two-sided bin into an rms amplitude: a sine of amplitude A on bin k has |X[k]| = A n /
// 2, and sqrt2 (A n / 2) / n = A / sqrt2.
constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kPi = std::numbers::pi;
// Power that reads as 0 dBm; the conversion divides by it before taking the logarithm.
constexpr double kDbmReference = 0.6084;

// Scratch of `count` blocks of n doubles.
StatusCode TakeScratch(std::int32_t n, std::int64_t count, double** block) {
  std::int64_t values = 0;
  // The product is checked before allocation, so an overflowing size is reported as no memory
  // instead of giving a block that is too short.
  if (!CheckedMultiply(count, n, &values)) return kNoMemory;
  return AllocateArray(block, values);
}

void CopyValues(const double* src, std::int64_t n, double* dst) {
  // memmove allows overlap, so a caller may convert a spectrum in place with in equal to out.
  std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(double));
}

// The bin spacing is the inverse of the record length: 1000 samples at dt = 0.001 give 1. The
// product is formed in double, so a large n cannot overflow.
double FrequencyStep(std::int32_t n, double dt) { return 1.0 / (static_cast<double>(n) * dt); }

}  // namespace

StatusCode AmplitudePhaseSpectrum(const double* x, std::int32_t n, std::int32_t unwrap,
                                  double dt, double* amplitude, double* phase, double* df) {
  if (n < 1) return kSamplesNotPositive;
  double* re = nullptr;
  if (TakeScratch(n, 2, &re) != kSuccess) return kNoMemory;
  double* im = re + n;
  // The transform works in place, so it gets a copy and the caller's x stays unchanged.
  CopyValues(x, n, re);
  StatusCode status = RealFftFull(re, im, n);
  if (status == kSuccess) {
    const std::int32_t h = n / 2;
    // Bin 0 has no mirror image and takes no sqrt2: it is the magnitude of the mean, and the sign
    // of the mean survives only in the phase.
    amplitude[0] = std::fabs(re[0]) / n;
    phase[0] = re[0] >= 0.0 ? 0.0 : kPi;  // negative or NaN: pi
    for (std::int32_t k = 1; k < h; ++k) {
      amplitude[k] = kSqrt2 * std::hypot(re[k], im[k]) / n;
      phase[k] = std::atan2(im[k], re[k]);
    }
    // Only the h bins written above are unwrapped. For n = 1, h is 0 and the call is skipped.
    if (unwrap != 0 && h > 0) UnwrapPhase(phase, 0, h);
    *df = FrequencyStep(n, dt);
  }
  FreeBlock(re);
  return status;
}

StatusCode SingleSidedPowerSpectrum(const double* x, std::int32_t n, double dt,
                                    double* power, double* df) {
  if (n < 1) return kSamplesNotPositive;
  double* p = nullptr;
  if (TakeScratch(n, 1, &p) != kSuccess) return kNoMemory;
  CopyValues(x, n, p);
  StatusCode status = AutoPowerSpectrum(p, n);
  if (status == kSuccess) {
    const std::int32_t h = n / 2;
    // Each bin above 0 also carries the power of its mirror n - k. Bin 0 has none and is copied as
    // it is.
    for (std::int32_t k = 0; k < h; ++k) power[k] = k == 0 ? p[0] : 2.0 * p[k];
    *df = FrequencyStep(n, dt);
  }
  FreeBlock(p);
  return status;
}

StatusCode SingleSidedCrossSpectrum(const double* x, const double* y, std::int32_t n,
                                    double dt, double* magnitude, double* phase, double* df) {
  if (n < 1) return kSamplesNotPositive;
  double* re = nullptr;
  if (TakeScratch(n, 2, &re) != kSuccess) return kNoMemory;
  double* im = re + n;
  // The inputs go in directly as const, so both scratch blocks are free for the real and imaginary
  // parts of the result.
  StatusCode status = CrossPowerSpectrum(x, y, n, re, im);
  if (status == kSuccess) {
    const std::int32_t h = n / 2;
    magnitude[0] = std::hypot(re[0], im[0]);
    phase[0] = std::atan2(im[0], re[0]);
    for (std::int32_t k = 1; k < h; ++k) {
      // Doubling folds in the mirrored bin; it scales both parts alike, so the phase can be taken
      // from the unscaled values.
      magnitude[k] = 2.0 * std::hypot(re[k], im[k]);
      phase[k] = std::atan2(im[k], re[k]);
    }
    *df = FrequencyStep(n, dt);
  }
  FreeBlock(re);
  return status;
}

namespace {

// Y / X for one bin of two spectra, by the textbook quotient (a zero X gives
// infinite or NaN parts).
void BinQuotient(double yRe, double yIm, double xRe, double xIm, double* re, double* im) {
  // The quotient is Y conj(X) / |X|^2, and both parts share this reciprocal. For (1 + 2i) / (3 +
  // 4i), d = 1/25, re = 11/25 = 0.44 and im = 2/25 = 0.08.
  const double d = 1.0 / (xRe * xRe + xIm * xIm);
  *re = (yRe * xRe + yIm * xIm) * d;
  *im = (yIm * xRe - yRe * xIm) * d;
}

}  // namespace

StatusCode TransferFunction(const double* x, const double* y, std::int32_t n, double dt,
                            double* magnitude, double* phase, double* df) {
  if (n < 1) return kSamplesNotPositive;
  double* xr = nullptr;
  if (TakeScratch(n, 4, &xr) != kSuccess) return kNoMemory;
  double* xi = xr + n;
  // The offset is formed in 64 bits, because 2 n leaves the int32 range once n reaches 2^30.
  double* yr = xr + 2 * std::int64_t{n};
  double* yi = xr + 3 * std::int64_t{n};
  CopyValues(x, n, xr);
  CopyValues(y, n, yr);
  StatusCode status = RealFftFull(xr, xi, n);
  if (status == kSuccess) status = RealFftFull(yr, yi, n);
  if (status == kSuccess) {
    // Bin 0 of a real record is real, so a plain division suffices. atan2 below then gives phase 0
    // for a positive ratio and pi for a negative one.
    const double h0 = yr[0] / xr[0];
    magnitude[0] = std::fabs(h0);
    phase[0] = std::atan2(0.0, h0);
    for (std::int32_t k = 1; k < n / 2; ++k) {
      double re, im;
      // No doubling here: the factor would apply to both spectra and cancel in the quotient.
      BinQuotient(yr[k], yi[k], xr[k], xi[k], &re, &im);
      magnitude[k] = std::hypot(re, im);
      phase[k] = std::atan2(im, re);
    }
    *df = FrequencyStep(n, dt);
  }
  FreeBlock(xr);
  return status;
}

StatusCode SpectralDivision(const double* x, const double* y, std::int32_t n, double* z) {
  if (n < 1) return kSamplesNotPositive;
  double* xr = nullptr;
  if (TakeScratch(n, 3, &xr) != kSuccess) return kNoMemory;
  double* xi = xr + n;
  double* zi = xr + 2 * std::int64_t{n};
  CopyValues(x, n, xr);
  StatusCode status = RealFftFull(xr, xi, n);
  if (status == kSuccess) {
    // z serves as the real part of Y's spectrum, which saves a fourth block. x has been copied by
    // now, so z may be the same array as x or y.
    CopyValues(y, n, z);
    status = RealFftFull(z, zi, n);
  }
  if (status == kSuccess) {
    z[0] = z[0] / xr[0];
    zi[0] = 0.0;
    // Bins 1 .. n/2 are divided and the upper half is filled with their conjugates, the symmetry a
    // real result needs. For n = 8, bins 7, 6 and 5 come from 1, 2 and 3, and bin 4 is its own
    // mirror. No bin is overwritten before it has been read.
    for (std::int32_t k = 1; k <= n / 2; ++k) {
      double re, im;
      BinQuotient(z[k], zi[k], xr[k], xi[k], &re, &im);
      z[k] = re;
      zi[k] = im;
      z[n - k] = re;
      zi[n - k] = -im;
    }
    // Works in place: z goes in as the real part and comes out as the time record.
    status = InverseRealFftFull(z, zi, n);
  }
  FreeBlock(xr);
  return status;
}

StatusCode AveragedNetworkFunctions(const double* x, const double* y, std::int32_t n,
                                    std::int32_t frames, double dt, double* crossMagnitude,
                                    double* crossPhase, double* transferMagnitude,
                                    double* transferPhase, double* coherence,
                                    double* impulse, double* df) {
  if (n < 1 || frames < 1) return kSamplesNotPositive;
  double* wr = nullptr;
  if (TakeScratch(n, 6, &wr) != kSuccess) return kNoMemory;
  const std::int64_t len = n;
  double* wi = wr + len;
  double* sxyRe = wr + 2 * len;
  double* sxyIm = wr + 3 * len;
  double* sxx = wr + 4 * len;
  double* syy = wr + 5 * len;
  // The last four blocks are running sums over the frames and must start at zero.
  for (std::int64_t i = 0; i < 6 * len; ++i) wr[i] = 0.0;

  StatusCode status = kSuccess;
  for (std::int64_t f = 0; f < frames && status == kSuccess; ++f) {
    // f and len are 64-bit, so the offset into a long series of frames does not wrap.
    const double* xf = x + f * len;
    const double* yf = y + f * len;
    status = CrossPowerSpectrum(xf, yf, n, wr, wi);
    if (status != kSuccess) break;
    AddArrays(sxyRe, wr, n, sxyRe);
    AddArrays(sxyIm, wi, n, sxyIm);
    // wr is reused: the cross spectrum must already be in the sums before the frame is copied over
    // it for the power spectrum.
    CopyValues(xf, n, wr);
    status = AutoPowerSpectrum(wr, n);
    if (status != kSuccess) break;
    AddArrays(sxx, wr, n, sxx);
    CopyValues(yf, n, wr);
    status = AutoPowerSpectrum(wr, n);
    if (status != kSuccess) break;
    AddArrays(syy, wr, n, syy);
  }
  if (status == kSuccess) {
    const std::int32_t h = n / 2;
    for (std::int64_t k = 0; k < len; ++k) {
      // The sums are not divided by frames, since the count cancels in the ratio. All n bins are
      // formed because the inverse transform needs the whole spectrum; an sxx bin of zero gives
      // infinite or NaN parts.
      impulse[k] = sxyRe[k] / sxx[k];
      wi[k] = sxyIm[k] / sxx[k];
    }
    // Must come before the inverse transform, which replaces the response in impulse and wi by the
    // time record.
    for (std::int32_t k = 0; k < h; ++k) {
      transferMagnitude[k] = std::hypot(impulse[k], wi[k]);
      transferPhase[k] = std::atan2(wi[k], impulse[k]);
    }
    status = InverseComplexFft(impulse, wi, n);
    if (status == kSuccess) {
      for (std::int32_t k = 0; k < h; ++k) {
        const double magnitude = std::hypot(sxyRe[k], sxyIm[k]);
        // The cross magnitude is not a ratio, so the average over the frames has to be taken here.
        // Coherence needs no division: frames^2 appears above and below the line.
        crossMagnitude[k] = (k == 0 ? magnitude : 2.0 * magnitude) / frames;
        crossPhase[k] = std::atan2(sxyIm[k], sxyRe[k]);
        coherence[k] = (sxyRe[k] * sxyRe[k] + sxyIm[k] * sxyIm[k]) / (sxx[k] * syy[k]);
      }
      *df = FrequencyStep(n, dt);
    }
  }
  FreeBlock(wr);
  return status;
}

StatusCode SpectralPeak(const double* power, std::int32_t n, double searchFrequency,
                        double enbw, double df, std::int32_t span, double* peakFrequency,
                        double* peakPower) {
  if (n < 1) return kSamplesNotPositive;
  std::int32_t i0 = -1;
  // The start bin is truncated, not rounded: 108 with df = 10 starts at bin 10.
  if (searchFrequency >= 0.0) i0 = TruncateToInt32(searchFrequency / df);
  // The negated comparison also catches NaN. A negative, NaN or out-of-range frequency selects the
  // largest bin of the whole spectrum instead.
  if (!(searchFrequency >= 0.0) || i0 < 0 || i0 >= n) {
    double max, min;
    std::int32_t minIndex;
    ArrayMaxMin(power, n, &max, &i0, &min, &minIndex);
  }
  // The window is made odd so that it is centred on i0, and is at least 3 wide: span 4 becomes 5.
  std::int64_t width = span < 3 ? 3 : span;
  if (width % 2 == 0) ++width;
  const std::int64_t first = std::int64_t{i0} - width / 2;
  double sum = 0.0;
  double moment = 0.0;
  // At the edges the window is cut off, not shifted: i0 = 0 with width 3 sums bins 0 and 1 only.
  for (std::int64_t i = std::max<std::int64_t>(first, 0);
       i < first + width && i < n; ++i) {
    // The frequency is the power-weighted mean bin. Powers 1, 4, 3 in bins 9 .. 11 give sum 8 and
    // moment 82, so bin 10.25, or 102.5 for df = 10. If the sum is not positive, the centre bin is
    // reported.
    sum += power[i];
    moment += static_cast<double>(i) * power[i];
  }
  *peakPower = sum / enbw;
  *peakFrequency = sum > 0.0 ? moment * df / sum : i0 * df;
  return kSuccess;
}

namespace {

// Unit suffixes by mode, for the linear and the decibel scale.
constexpr const char* kUnitSuffix[8][2] = {
    {"rms", "rms"},           {"pk", "pk"},           {"rms^2", "rms"},
    {"pk^2", "pk"},           {"rms/rtHz", "rms/rtHz"}, {"pk/rtHz", "pk/rtHz"},
    {"rms^2/Hz", "rms^2/Hz"}, {"pk^2/Hz", "pk^2/Hz"},
};

}  // namespace

StatusCode SpectrumUnitConversion(const double* in, std::int32_t n, std::uint32_t kind,
                                  std::uint32_t scale, std::uint32_t mode, double a, double b,
                                  double* out, char* unit) {
  if (n < 1) return kSamplesNotPositive;
  if (kind > 2 || scale > 2 || mode > 7) return kInvalidSelection;
  CopyValues(in, n, out);
  // Kind 2 holds plain ratios: mode, a and b have no effect, and the caller's unit text is cleared
  // or replaced.
  if (kind == 2) {
    if (scale == 0) {
      unit[0] = '\0';
    } else {
      for (std::int32_t i = 0; i < n; ++i) out[i] = 20.0 * std::log10(std::fabs(out[i]));
      std::strcpy(unit, "dB");
    }
    return kSuccess;
  }
  if (kind == 1) {
    // The steps below work on power, so amplitudes are squared first. Amplitude 3 in mode 1
    // becomes 9, then 18 by the peak factor; it ends as sqrt(18) = 4.24 on the linear scale or
    // 12.55 on the dB scale.
    for (std::int32_t i = 0; i < n; ++i) out[i] = out[i] * out[i];
  }
  if ((mode & 4u) != 0) {
    const double factor = 1.0 / (a * b);
    for (std::int32_t i = 0; i < n; ++i) out[i] *= factor;
  }
  if ((mode & 1u) != 0 && scale != 2) {
    // Peak squared is twice rms squared for a sine. Bin 0 is the constant part, whose peak equals
    // its rms, so it is left out.
    for (std::int32_t i = 1; i < n; ++i) out[i] *= 2.0;
  }
  if (scale == 0) {
    if ((mode & 2u) == 0) {
      // Without mode bit 2 the result is an amplitude again. fabs keeps a negative input from
      // giving NaN.
      for (std::int32_t i = 0; i < n; ++i) out[i] = std::sqrt(std::fabs(out[i]));
    }
  } else if (scale == 1) {
    for (std::int32_t i = 0; i < n; ++i) out[i] = 10.0 * std::log10(std::fabs(out[i]));
  } else {
    for (std::int32_t i = 0; i < n; ++i) {
      out[i] = 10.0 * std::log10(std::fabs(out[i]) / kDbmReference);
    }
    std::strcpy(unit, "dBm");
    return kSuccess;
  }
  // The caller's text is the base of the unit.
  const std::int64_t length = static_cast<std::int64_t>(std::strlen(unit));
  char* base = nullptr;
  if (AllocateArray(&base, length + 1) != kSuccess) return kNoMemory;
  // The text is saved first because the "dB" prefix is written over its beginning. "V" in mode 2
  // becomes "dBVrms" on scale 1 and "Vrms^2" on scale 0.
  std::memcpy(base, unit, static_cast<std::size_t>(length) + 1);
  char* end = unit;
  if (scale == 1) {
    std::memcpy(end, "dB", 2);
    end += 2;
  }
  std::memcpy(end, base, static_cast<std::size_t>(length));
  end += length;
  // scale is 0 or 1 here, so it can index the two suffix columns; strcpy also supplies the
  // terminator.
  std::strcpy(end, kUnitSuffix[mode][scale]);
  FreeBlock(base);
  return kSuccess;
}

}  // namespace qen
