// Exports of the split-array FFTs and the two-sided power spectra.
#include "fft/split_fft.h"
#include "quenmath.h"

// C entry points that forward their arguments unchanged to the split-array transforms and power
// spectra and return their status.
extern "C" QEN_API StatusCode QenFunc36(const double* x, const double* y,
                                        int32_t n, double* re, double* im) {
  return qen::CrossPowerSpectrum(x, y, n, re, im);
}

extern "C" QEN_API StatusCode QenFunc77(double* re, double* im, int32_t n) {
  return qen::ComplexFft(re, im, n);
}

extern "C" QEN_API StatusCode QenFunc102(double* re, double* im, int32_t n) {
  return qen::InverseComplexFft(re, im, n);
}

extern "C" QEN_API StatusCode QenFunc147(double* x, double* im, int32_t n) {
  return qen::RealFftFull(x, im, n);
}

// The result replaces re; for n above 1, im is overwritten as packing space, its values up to n/2
// unread.
extern "C" QEN_API StatusCode QenFunc148(double* re, double* im, int32_t n) {
  return qen::InverseRealFftFull(re, im, n);
}

// Bins are scaled by 1/n^2 in place: {1, 1} becomes {1, 0}.
extern "C" QEN_API StatusCode QenFunc161(double* x, int32_t n) {
  return qen::AutoPowerSpectrum(x, n);
}
