// Exports of the integrals, derivatives, phase unwrapping and decimation.
#include "quenmath.h"
#include "signal/decimation.h"
#include "signal/differentiation.h"
#include "signal/integration.h"
#include "signal/phase_unwrap.h"

// method goes through unchecked, and the status returned is that of the integration routine.
extern "C" QEN_API StatusCode QenFunc230(const double* y, int32_t n, double dt,
                                         uint32_t method, double* integral) {
  return qen::DefiniteIntegral(y, n, dt, method, integral);
}

extern "C" QEN_API StatusCode QenFunc95(double* x, int32_t n, double dt,
                                        double initial, double final,
                                        double* y) {
  return qen::RunningIntegral(x, n, dt, initial, final, y);
}

// The method is fixed to the central difference, with one boundary value on each side.
extern "C" QEN_API StatusCode QenFunc56(double* x, int32_t n, double dt,
                                        double initial, double final,
                                        double* y) {
  // Differentiate takes its boundaries as arrays, so the addresses of the two by-value arguments
  // serve as arrays of length one.
  return qen::Differentiate(x, n, dt, &initial, &final,
                            qen::kCentralDifference, y);
}

extern "C" QEN_API StatusCode QenFunc367(double* x, int32_t n, double dt,
                                         const double* initial,
                                         int32_t nInitial, const double* final,
                                         int32_t nFinal, uint32_t method,
                                         double* y) {
  // Differentiate receives no boundary counts, so this is the only place where nInitial and nFinal
  // can be compared with what the method needs. It has to run before the arrays are used.
  const StatusCode status =
      qen::CheckDerivativeBoundaries(method, nInitial, nFinal);
  if (status != qen::kSuccess) return status;
  return qen::Differentiate(x, n, dt, initial, final, method, y);
}

// Unwraps phase in place, always in radians; QenFunc368 lets the caller choose the mode.
extern "C" QEN_API StatusCode QenFunc183(double* phase, int32_t n) {
  return qen::UnwrapPhase(phase, qen::kUnwrapRadians, n);
}

extern "C" QEN_API StatusCode QenFunc368(double* phase, int32_t n,
                                         int32_t mode) {
  // Tested here so that an empty array yields this status whatever the mode.
  if (n < 1) return qen::kWrongValueCount;
  // The mode comes before the count in this call, the reverse of the export's own order. Both are
  // integers, so the compiler would not notice an exchange.
  return qen::UnwrapPhase(phase, mode, n);
}

// average is unsigned here but signed in the complex variant QenFunc360; each matches the routine
// it is passed to.
extern "C" QEN_API StatusCode QenFunc53(const double* x, int32_t n,
                                        int32_t factor, uint32_t average,
                                        double* y) {
  return qen::DecimateReal(x, n, factor, average, y);
}

extern "C" QEN_API StatusCode QenFunc360(ComplexValue* x, int32_t n,
                                         int32_t factor, int32_t average,
                                         ComplexValue* y) {
  return qen::DecimateComplex(x, n, factor, average, y);
}
