// Exports of the FIR designs (equiripple by the Remez exchange, windowed)
// and of Savitzky-Golay smoothing.
#include "filters/equiripple_fir.h"
#include "filters/savitzky_golay.h"
#include "filters/windowed_fir.h"
#include "quenmath.h"

using qen::StatusCode;

extern "C" {

// The exchange is limited to 100 iterations here, and the caller cannot change that. designType
// goes through as given, so a value outside 1 to 3 selects the antisymmetric design instead of
// being refused. After a failure *delta may be unwritten, unlike in the four fixed-band exports
// below, so callers must test the status before reading it.
StatusCode QenFunc65(int32_t nBands, const double* desired, const double* weights,
                     double fs, const double* edges, int32_t designType, int32_t nTaps,
                     double* coef, double* delta) {
  return qen::DesignEquirippleFir(nBands, desired, weights, fs, edges, designType, nTaps,
                                  100, coef, delta);
}

// The edges come in rising order of frequency: stop, pass, pass, stop. QenFunc67 takes pass, stop,
// stop, pass; all are doubles, so the compiler does not notice a mix-up.
StatusCode QenFunc66(double fs, double fStop1, double fPass1, double fPass2,
                     double fStop2, int32_t nTaps, double* coef, double* delta) {
  return qen::EquirippleBandpass(fs, fStop1, fPass1, fPass2, fStop2, nTaps, coef, delta);
}

StatusCode QenFunc67(double fs, double fPass1, double fStop1, double fStop2,
                     double fPass2, int32_t nTaps, double* coef, double* delta) {
  return qen::EquirippleBandstop(fs, fPass1, fStop1, fStop2, fPass2, nTaps, coef, delta);
}

// The stop edge comes before the pass edge, since a highpass has its stopband below; QenFunc69
// takes them the other way round.
StatusCode QenFunc68(double fs, double fStop, double fPass, int32_t nTaps, double* coef,
                     double* delta) {
  return qen::EquirippleHighpass(fs, fStop, fPass, nTaps, coef, delta);
}

StatusCode QenFunc69(double fs, double fPass, double fStop, int32_t nTaps, double* coef,
                     double* delta) {
  return qen::EquirippleLowpass(fs, fPass, fStop, nTaps, coef, delta);
}

// Gives the coefficients without a window. The status is handed back as it is, and a positive one
// is a warning, as QenFunc335 relies on.
StatusCode QenFunc79(int32_t type, double fs, double fLow, double fHigh, int32_t nTaps,
                     double* coef) {
  return qen::IdealFirCoefficients(type, fs, fLow, fHigh, nTaps, coef);
}

// The Kaiser and selector designs pass fs as the unused upper edge of the
// lowpass and highpass, which the ideal design replaces.
StatusCode QenFunc112(double fs, double fc, int32_t nTaps, double* coef, double beta) {
  return qen::KaiserFir(qen::kFirLowpass, fs, fc, fs, nTaps, coef, beta);
}

// Differs from QenFunc112 only in the type constant: fc is the lower edge in both, and fs fills
// the upper slot.
StatusCode QenFunc111(double fs, double fc, int32_t nTaps, double* coef, double beta) {
  return qen::KaiserFir(qen::kFirHighpass, fs, fc, fs, nTaps, coef, beta);
}

StatusCode QenFunc109(double fs, double fLow, double fHigh, int32_t nTaps, double* coef,
                      double beta) {
  return qen::KaiserFir(qen::kFirBandpass, fs, fLow, fHigh, nTaps, coef, beta);
}

// Takes the same edges as the bandpass QenFunc109; only the type constant turns the band between
// fLow and fHigh from passed to stopped.
StatusCode QenFunc110(double fs, double fLow, double fHigh, int32_t nTaps, double* coef,
                      double beta) {
  return qen::KaiserFir(qen::kFirBandstop, fs, fLow, fHigh, nTaps, coef, beta);
}

// windowSelector is forwarded without a check here, so whatever SelectedWindowFir returns for an
// unknown value reaches the caller.
StatusCode QenFunc189(double fs, double fc, int32_t nTaps, double* coef,
                      int32_t windowSelector) {
  return qen::SelectedWindowFir(qen::kFirLowpass, fs, fc, fs, nTaps, coef, windowSelector);
}

StatusCode QenFunc188(double fs, double fc, int32_t nTaps, double* coef,
                      int32_t windowSelector) {
  return qen::SelectedWindowFir(qen::kFirHighpass, fs, fc, fs, nTaps, coef, windowSelector);
}

StatusCode QenFunc186(double fs, double fLow, double fHigh, int32_t nTaps, double* coef,
                      int32_t windowSelector) {
  return qen::SelectedWindowFir(qen::kFirBandpass, fs, fLow, fHigh, nTaps, coef,
                                windowSelector);
}

StatusCode QenFunc187(double fs, double fLow, double fHigh, int32_t nTaps, double* coef,
                      int32_t windowSelector) {
  return qen::SelectedWindowFir(qen::kFirBandstop, fs, fLow, fHigh, nTaps, coef,
                                windowSelector);
}

// The ideal design, then the symmetric window of any code through the
// window export, which prepares the code's parameter.  A warning of the
// design still goes on to the window.
StatusCode QenFunc335(int32_t type, double fs, double fLow, double fHigh, int32_t nTaps,
                      int32_t windowType, double windowParameter, double* coef) {
  const StatusCode status = qen::IdealFirCoefficients(type, fs, fLow, fHigh, nTaps, coef);
  // Only a negative status stops here, before the window is applied to coef. After a warning the
  // caller receives the window's status instead of the design's.
  if (status < 0) return status;
  return QenFunc281(coef, nTaps, windowType, windowParameter);
}

StatusCode QenFunc355(int32_t order, int32_t side, const double* weights, int32_t wantFit,
                      double* hat, double* fit) {
  // The half width becomes a full length, so side = 2 gives 5 points. Widening to 64 bits before
  // doubling matters for large values: side = 2^30 gives 2^31 + 1, which a 32-bit product could
  // not hold. With wantFit 0 a null pointer is passed, so the caller's fit is never handed on.
  return qen::SavitzkyGolayMatrices(order, 2 * std::int64_t{side} + 1, weights, hat,
                                    wantFit != 0 ? fit : nullptr);
}

// The smoothing calls take the half width side itself, not the full length 2 * side + 1 that
// QenFunc355 passes to the matrices.
StatusCode QenFunc356(const double* x, int32_t n, int32_t order, int32_t side,
                      const double* weights, double* y) {
  return qen::SavitzkyGolaySmooth(x, n, order, side, weights, y);
}

StatusCode QenFunc357(const ComplexValue* x, int32_t n, int32_t order, int32_t side,
                      const double* weights, ComplexValue* y) {
  return qen::ComplexSavitzkyGolaySmooth(x, n, order, side, weights, y);
}

}  // extern "C"
