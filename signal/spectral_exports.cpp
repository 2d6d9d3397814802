// Exports of the spectral measurements, the unit conversion and the harmonic
// analyzers.
#include "quenmath.h"
#include "signal/harmonic_analysis.h"
#include "signal/spectral_measurements.h"

using qen::StatusCode;

extern "C" {

// amplitude and phase each need room for max(1, n/2) values, because bin 0 is written even for n =
// 1. A nonzero unwrap asks for a continuous phase.
StatusCode QenFunc5(const double* x, int32_t n, int32_t unwrap, double dt, double* amplitude,
                    double* phase, double* df) {
  return qen::AmplitudePhaseSpectrum(x, n, unwrap, dt, amplitude, phase, df);
}

// power receives n/2 bins. When it is passed on to QenFunc139, the n given there must be that bin
// count, not the number of samples used here.
StatusCode QenFunc10(const double* x, int32_t n, double dt, double* power, double* df) {
  return qen::SingleSidedPowerSpectrum(x, n, dt, power, df);
}

StatusCode QenFunc37(const double* x, const double* y, int32_t n, double dt,
                     double* magnitude, double* phase, double* df) {
  return qen::SingleSidedCrossSpectrum(x, y, n, dt, magnitude, phase, df);
}

// x is the divisor and y the dividend. The quotient is transformed back, so z needs n values, not
// the n/2 of the spectra.
StatusCode QenFunc94(const double* x, const double* y, int32_t n, double* z) {
  return qen::SpectralDivision(x, y, n, z);
}

// x and y hold n * frames samples each, one frame directly after the other. impulse takes n
// values; the other five arrays take n/2 values each.
StatusCode QenFunc129(const double* x, const double* y, int32_t n, int32_t frames, double dt,
                      double* crossMagnitude, double* crossPhase, double* transferMagnitude,
                      double* transferPhase, double* coherence, double* impulse,
                      double* df) {
  return qen::AveragedNetworkFunctions(x, y, n, frames, dt, crossMagnitude, crossPhase,
                                       transferMagnitude, transferPhase, coherence, impulse,
                                       df);
}

// n counts the bins of power. reserved has no effect on the result.
StatusCode QenFunc139(const double* power, int32_t n, double searchFrequency, double enbw,
                      double reserved, double df, int32_t span, double* peakFrequency,
                      double* peakPower) {
  (void)reserved;
  return qen::SpectralPeak(power, n, searchFrequency, enbw, df, span, peakFrequency,
                           peakPower);
}

// Except for the plain dB, dBm and cleared results, unit is read as well as written. It needs room
// for its text plus 11 characters: "dB", a suffix of up to 8 and the terminator.
StatusCode QenFunc162(const double* in, int32_t n, uint32_t kind, uint32_t scale,
                      uint32_t mode, double a, double b, double reserved, double* out,
                      char* unit) {
  (void)reserved;
  return qen::SpectrumUnitConversion(in, n, kind, scale, mode, a, b, out, unit);
}

// y is divided by x bin by bin, so exchanging the two records gives the reciprocal response.
StatusCode QenFunc176(const double* x, const double* y, int32_t n, double dt,
                      double* magnitude, double* phase, double* df) {
  return qen::TransferFunction(x, y, n, dt, magnitude, phase, df);
}

StatusCode QenFunc87(const double* power, int32_t n, int32_t fftSize, int32_t nHarmonics,
                     uint32_t windowCode, double samplingRate, double fundamental,
                     double* amplitudes, double* frequencies, double* thd,
                     double* thdPlusNoise) {
  return qen::PowerSpectrumHarmonics(power, n, fftSize, nHarmonics, windowCode, samplingRate,
                                     fundamental, amplitudes, frequencies, thd,
                                     thdPlusNoise);
}

StatusCode QenFunc362(const double* x, int32_t n, int32_t nHarmonics, double samplingRate,
                      double searchFrequency, double* amplitudes, double* frequencies,
                      double* thd, double* thdPlusNoise) {
  return qen::SignalHarmonics(x, n, nHarmonics, samplingRate, searchFrequency, amplitudes,
                              frequencies, thd, thdPlusNoise);
}

}  // extern "C"
