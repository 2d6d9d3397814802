// One-dimensional FFTs on split arrays (real parts and imaginary parts in
// two arrays of n doubles), in place on the caller's arrays, and the
// two-sided auto and cross power spectra.  Each routine acquires the plan of
// length n and releases it before returning.
//
// Spectra are the unscaled forward DFT X[k] = sum_j x[j] exp(-2 pi i j k / n);
// inverse transforms scale by 1/n; the power spectra scale by 1/(n n) and
// write all n bins.  Every routine returns -20003 when n < 1 (nothing
// written), -20001 when the plan or a scratch block cannot be had (nothing
// written), or the failing transform's status with the outputs partly
// written.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// x: samples in, Re X out; im: Im X out.
StatusCode RealFftFull(double* x, double* im, std::int32_t n);

// From Re X[0 .. n/2] in re and Im X[n/2+1 .. n-1] in im (the spectrum of a
// real signal; the other values are not used), the samples into re, scaled
// by 1/n; im is left overwritten.
StatusCode InverseRealFftFull(double* re, double* im, std::int32_t n);

// Forward and inverse (scaled by 1/n) complex FFT in place; on a failing
// transform the arrays keep their contents.
StatusCode ComplexFft(double* re, double* im, std::int32_t n);
StatusCode InverseComplexFft(double* re, double* im, std::int32_t n);

// x: samples in, P[k] = |X[k]|^2 / n^2 out.
StatusCode AutoPowerSpectrum(double* x, std::int32_t n);

// S[k] = conj(X[k]) Y[k] / n^2 into re and im; the outputs must not
// overlap the inputs.
StatusCode CrossPowerSpectrum(const double* x, const double* y, std::int32_t n,
                              double* re, double* im);

// The same with the inputs at index j in_stride and the outputs at index
// k out_stride.
StatusCode CrossPowerSpectrumStrided(const double* x, const double* y,
                                     std::int32_t in_stride, std::int32_t n,
                                     double* re, double* im,
                                     std::int32_t out_stride);

}  // namespace qen
