// Harmonic and distortion analysis: the amplitudes and frequencies of a
// fundamental and its harmonics with the total harmonic distortion (THD) and
// THD plus noise, in percent, from a windowed power spectrum or from a time
// signal.
#pragma once

#include <cstdint>

#include "frame/complex_ops.h"
#include "frame/status.h"

namespace qen {

// sin(N pi f) / sin(pi f), f in cycles per sample; N where |sin(pi f)| is
// at most the rounding unit.
double DirichletKernel(std::int32_t N, double f);

// Search span in bins of a cosine window code 0-8; 0 for any other code.
double HarmonicSearchSpan(std::uint32_t code);

// Response of the cosine-sum window a[0 .. count-1] of length N to a tone
// offset f cycles per sample from a bin: W(0) = N.
double WindowToneResponse(const double* a, std::int32_t count, std::int32_t N, double f);

// Offset of a tone from its peak bin (cycles per sample) and its corrected
// amplitude, by bisection on the window's response, from the amplitudes p1
// of the peak bin and p2 of its larger neighbour.  -20061 for a code that is
// no cosine window.
StatusCode PeakOffsetBisection(std::uint32_t code, std::int32_t N, double p1, double p2,
                               double tolerance, double* offset, double* amplitude);

// Position (in bins from the segment's start) and amplitude of the peak of a
// power-spectrum segment p[0 .. m-1] by the window's response.  -20003 for
// m < 1, -20001 when its scratch cannot be had, -20061 for a bad code.
StatusCode RefineSpectralPeak(const double* p, std::int32_t m, std::uint32_t code,
                              std::int32_t N, double tolerance, double* position,
                              double* amplitude);

// Harmonics of a single-sided power spectrum made with cosine window `code`.
StatusCode PowerSpectrumHarmonics(const double* power, std::int32_t n, std::int32_t fftSize,
                                  std::int32_t nHarmonics, std::uint32_t windowCode,
                                  double samplingRate, double fundamental,
                                  double* amplitudes, double* frequencies, double* thd,
                                  double* thdPlusNoise);

// The first m bins of the Hann-windowed spectrum of x scaled so that a sine
// of amplitude A on a bin shows A/sqrt(2) there.
StatusCode WindowedToneSpectrum(const double* x, std::int32_t n, ComplexValue* out,
                                std::int32_t m);

// A tone near `searchFrequency` (Hz; negative: anywhere) in a spectrum of m
// bins from WindowedToneSpectrum of n samples: its peak amplitude, frequency
// (Hz), phase (degrees) and its n samples.  searchWidth is in percent of n.
StatusCode ExtractTone(const ComplexValue* spectrum, std::int32_t m, double samplingRate,
                       std::int32_t n, double searchFrequency, double searchWidth,
                       double* amplitude, double* frequency, double* phase, double* tone);

// Harmonics of a time signal.
StatusCode SignalHarmonics(const double* x, std::int32_t n, std::int32_t nHarmonics,
                           double samplingRate, double searchFrequency, double* amplitudes,
                           double* frequencies, double* thd, double* thdPlusNoise);

}  // namespace qen
