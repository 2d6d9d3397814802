// Exports of the FIR designs: equiripple (Remez exchange) and windowed.
#include "filters/equiripple_fir.h"
#include "quenmath.h"

using qen::StatusCode;

extern "C" {

StatusCode QenFunc65(int32_t nBands, const double* desired, const double* weights,
                     double fs, const double* edges, int32_t designType, int32_t nTaps,
                     double* coef, double* delta) {
  return qen::DesignEquirippleFir(nBands, desired, weights, fs, edges, designType, nTaps,
                                  100, coef, delta);
}

StatusCode QenFunc66(double fs, double fStop1, double fPass1, double fPass2,
                     double fStop2, int32_t nTaps, double* coef, double* delta) {
  return qen::EquirippleBandpass(fs, fStop1, fPass1, fPass2, fStop2, nTaps, coef, delta);
}

StatusCode QenFunc67(double fs, double fPass1, double fStop1, double fStop2,
                     double fPass2, int32_t nTaps, double* coef, double* delta) {
  return qen::EquirippleBandstop(fs, fPass1, fStop1, fStop2, fPass2, nTaps, coef, delta);
}

StatusCode QenFunc68(double fs, double fStop, double fPass, int32_t nTaps, double* coef,
                     double* delta) {
  return qen::EquirippleHighpass(fs, fStop, fPass, nTaps, coef, delta);
}

StatusCode QenFunc69(double fs, double fPass, double fStop, int32_t nTaps, double* coef,
                     double* delta) {
  return qen::EquirippleLowpass(fs, fPass, fStop, nTaps, coef, delta);
}

}  // extern "C"
