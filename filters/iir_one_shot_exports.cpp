// Exports of the one-shot IIR filters: Butterworth, Chebyshev, elliptic and
// inverse Chebyshev, each lowpass, highpass, bandpass and bandstop.
#include "filters/iir_filter_record.h"
#include "filters/iir_one_shot.h"
#include "quenmath.h"

using qen::IIRFamily;
using qen::kIIRBandpass;
using qen::kIIRBandstop;
using qen::kIIRHighpass;
using qen::kIIRLowpass;
using qen::OneShotIIRFilter;

// Butterworth.
extern "C" QEN_API StatusCode QenFunc21(double* x, int32_t n, double fs, double fc,
                                        int32_t order, double* y) {
  // The zeros fill fHigh, ripple and attenuation, which enter neither the checks nor the design
  // here. Order 3 runs two sections, of degree 1 and then 2.
  return OneShotIIRFilter(IIRFamily::kButterworth, kIIRLowpass, x, n, fs, fc, 0.0,
                          0.0, 0.0, order, y);
}
// Each section's numerator has the factor 1 - z^-1, so a constant input settles towards zero.
extern "C" QEN_API StatusCode QenFunc20(double* x, int32_t n, double fs, double fc,
                                        int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kButterworth, kIIRHighpass, x, n, fs, fc, 0.0,
                          0.0, 0.0, order, y);
}
// The band mapping doubles the order: order 3 gives a section of degree 2 and one of degree 4, six
// poles in all.
extern "C" QEN_API StatusCode QenFunc16(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kButterworth, kIIRBandpass, x, n, fs, fLow,
                          fHigh, 0.0, 0.0, order, y);
}
// Gain is 1 at zero frequency and at fs/2, since the bandstop mapping gives s = 0 at both.
extern "C" QEN_API StatusCode QenFunc17(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kButterworth, kIIRBandstop, x, n, fs, fLow,
                          fHigh, 0.0, 0.0, order, y);
}

// Chebyshev.
extern "C" QEN_API StatusCode QenFunc27(double* x, int32_t n, double fs, double fc,
                                        double ripple, int32_t order, double* y) {
  // An even order has gain 10^(-ripple/20) at zero frequency, about 0.708 for 3 dB; an odd order
  // has gain 1 there.
  return OneShotIIRFilter(IIRFamily::kChebyshev, kIIRLowpass, x, n, fs, fc, 0.0,
                          ripple, 0.0, order, y);
}
// The even and odd gains of the lowpass appear here at fs/2, the point the highpass mapping sends
// to s = 0.
extern "C" QEN_API StatusCode QenFunc26(double* x, int32_t n, double fs, double fc,
                                        double ripple, int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kChebyshev, kIIRHighpass, x, n, fs, fc, 0.0,
                          ripple, 0.0, order, y);
}
// For order 1 the ripple must still be positive, although it does not change the result.
extern "C" QEN_API StatusCode QenFunc22(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double ripple, int32_t order,
                                        double* y) {
  return OneShotIIRFilter(IIRFamily::kChebyshev, kIIRBandpass, x, n, fs, fLow, fHigh,
                          ripple, 0.0, order, y);
}
// For even orders the gain is applied to the samples in a final pass, not inside a section.
extern "C" QEN_API StatusCode QenFunc23(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double ripple, int32_t order,
                                        double* y) {
  return OneShotIIRFilter(IIRFamily::kChebyshev, kIIRBandstop, x, n, fs, fLow, fHigh,
                          ripple, 0.0, order, y);
}

// Elliptic.
extern "C" QEN_API StatusCode QenFunc64(double* x, int32_t n, double fs, double fc,
                                        double ripple, double attenuation,
                                        int32_t order, double* y) {
  // Both dB values shape the design, and ripple must be the smaller: 1 and 1 gives
  // kAttenuationBelowRipple.
  return OneShotIIRFilter(IIRFamily::kElliptic, kIIRLowpass, x, n, fs, fc, 0.0,
                          ripple, attenuation, order, y);
}
// Only the fHigh slot is a filler here; fc itself is tested against fs/2.
extern "C" QEN_API StatusCode QenFunc63(double* x, int32_t n, double fs, double fc,
                                        double ripple, double attenuation,
                                        int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kElliptic, kIIRHighpass, x, n, fs, fc, 0.0,
                          ripple, attenuation, order, y);
}
// An even order carries its gain in the first section's numerator, so no final pass over the
// samples follows, unlike the Chebyshev band filters.
extern "C" QEN_API StatusCode QenFunc59(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double ripple,
                                        double attenuation, int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kElliptic, kIIRBandpass, x, n, fs, fLow, fHigh,
                          ripple, attenuation, order, y);
}
// The dB values are checked before the edges are compared, so a bad attenuation is reported ahead
// of an fHigh not above fLow.
extern "C" QEN_API StatusCode QenFunc60(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double ripple,
                                        double attenuation, int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kElliptic, kIIRBandstop, x, n, fs, fLow, fHigh,
                          ripple, attenuation, order, y);
}

// Inverse Chebyshev.
extern "C" QEN_API StatusCode QenFunc101(double* x, int32_t n, double fs, double fc,
                                         double attenuation, int32_t order,
                                         double* y) {
  // The zeros are fHigh and ripple; a zero ripple passes because this family is not tested for it.
  // The cut-off is the stopband edge: with 20 dB the gain at fc is already 0.1.
  return OneShotIIRFilter(IIRFamily::kInverseChebyshev, kIIRLowpass, x, n, fs, fc,
                          0.0, 0.0, attenuation, order, y);
}
// A constant input is removed by odd orders but only reduced by even ones, to 0.1 of its size for
// 20 dB.
extern "C" QEN_API StatusCode QenFunc100(double* x, int32_t n, double fs, double fc,
                                         double attenuation, int32_t order,
                                         double* y) {
  return OneShotIIRFilter(IIRFamily::kInverseChebyshev, kIIRHighpass, x, n, fs, fc,
                          0.0, 0.0, attenuation, order, y);
}
// Both edges are stopband edges, so the full attenuation is reached at fLow and fHigh and the
// passband lies inside them.
extern "C" QEN_API StatusCode QenFunc96(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double attenuation,
                                        int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kInverseChebyshev, kIIRBandpass, x, n, fs, fLow,
                          fHigh, 0.0, attenuation, order, y);
}
// The attenuation is reached at both edges and held between them.
extern "C" QEN_API StatusCode QenFunc97(double* x, int32_t n, double fs, double fLow,
                                        double fHigh, double attenuation,
                                        int32_t order, double* y) {
  return OneShotIIRFilter(IIRFamily::kInverseChebyshev, kIIRBandstop, x, n, fs, fLow,
                          fHigh, 0.0, attenuation, order, y);
}
