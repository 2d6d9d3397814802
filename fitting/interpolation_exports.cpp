// Exports of the interpolation and spline routines.
#include "fitting/cubic_spline.h"
#include "fitting/interpolation.h"
#include "fitting/smoothing_spline.h"
#include "quenmath.h"

// The status has to be tested before y0 is used, since a failed call can leave a partial sum
// there. For the points (0, 1) and (2, 5) at x0 = 0.5 the start value is 1, the one correction is
// 1, and the call gives y0 = 2 with error = 1.
extern "C" QEN_API StatusCode QenFunc138(const double* x, const double* y,
                                         int32_t n, double x0, double* y0,
                                         double* error) {
  return qen::PolynomialInterpolate(x, y, n, x0, y0, error);
}

extern "C" QEN_API StatusCode QenFunc146(const double* x, const double* y,
                                         int32_t n, double x0, double* y0,
                                         double* error) {
  return qen::RationalInterpolate(x, y, n, x0, y0, error);
}

// y2 is input here and must hold the second derivatives that QenFunc164 wrote for the same x, y
// and n.
extern "C" QEN_API StatusCode QenFunc163(const double* x, const double* y,
                                         const double* y2, int32_t n,
                                         double x0, double* y0) {
  return qen::SplineEvaluate(x, y, y2, n, x0, y0);
}

extern "C" QEN_API StatusCode QenFunc164(const double* x, const double* y,
                                         int32_t n, double firstSlope,
                                         double lastSlope, double* y2) {
  return qen::SplineSecondDerivatives(x, y, n, firstSlope, lastSlope, y2);
}

extern "C" QEN_API StatusCode QenFunc285(const double* x, double* y,
                                         const double* weights, int32_t n,
                                         double balance,
                                         const double* smoothness,
                                         double* fitted) {
  // The argument order differs from the export's. x, weights and smoothness share one pointer
  // type, so exchanging them would still compile.
  return qen::SmoothingSpline(y, n, x, weights, smoothness, balance, fitted);
}
