// Exports of the windows and window constants.
#include <cmath>

#include "quenmath.h"
#include "signal/cosine_windows.h"
#include "signal/parametric_windows.h"
#include "signal/piecewise_windows.h"
#include "signal/window_by_code.h"
#include "signal/window_codes.h"
#include "signal/window_constants.h"

// The final 0 requests the unscaled sum, so the window's coherent gain stays in the record;
// QenFunc152 with code 5 divides it out.
extern "C" QEN_API StatusCode QenFunc14(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowBlackman, 0);
}

extern "C" QEN_API StatusCode QenFunc15(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowBlackmanHarris3, 0);
}

// Equivalent to QenFunc278 with a ratio of 0.2.
extern "C" QEN_API StatusCode QenFunc35(double* x, int32_t n) {
  return qen::ApplyTukeyWindow(x, n, 0.2);
}

extern "C" QEN_API StatusCode QenFunc72(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowExactBlackman, 0);
}

extern "C" QEN_API StatusCode QenFunc74(double* x, int32_t n,
                                        double finalValue) {
  return qen::ApplyExponentialWindow(x, n, finalValue);
}

// The tabulated gain is about 0.2156, so amplitudes read from the result need dividing by it.
extern "C" QEN_API StatusCode QenFunc80(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowFlatTop, 0);
}

extern "C" QEN_API StatusCode QenFunc81(double* x, int32_t n, double duty) {
  return qen::ApplyForceWindow(x, n, duty);
}

// The coefficients come from the caller, so no window code or table row is involved.
extern "C" QEN_API StatusCode QenFunc85(double* x, int32_t n, const double* a,
                                        int32_t na) {
  return qen::ApplyCosineSumWindow(x, n, a, na, 0);
}

extern "C" QEN_API StatusCode QenFunc88(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowHamming, 0);
}

// On four ones this gives 0, 0.5, 1, 0.5, where QenFunc152 with code 1 gives 0, 1, 2, 1.
extern "C" QEN_API StatusCode QenFunc89(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowHann, 0);
}

extern "C" QEN_API StatusCode QenFunc113(double* x, int32_t n, double beta) {
  return qen::ApplyKaiserWindow(x, n, beta);
}

// The parameter is fixed at 0.0 and bypasses PrepareWindowParameter, so code 61 receives the ratio
// 0 itself, not the 1 that QenFunc337 derives from a level of 0.
extern "C" QEN_API StatusCode QenFunc152(double* x, int32_t n, int32_t code,
                                         WindowConstants* constants) {
  return qen::ApplyScaledWindow(x, n, code, 0.0, constants);
}

// This window has no table row; its constants can be had by windowing ones and passing them to
// QenFunc283.
extern "C" QEN_API StatusCode QenFunc180(double* x, int32_t n) {
  return qen::ApplyTriangleWindow(x, n);
}

extern "C" QEN_API StatusCode QenFunc278(double* x, int32_t n, double ratio) {
  return qen::ApplyTukeyWindow(x, n, ratio);
}

extern "C" QEN_API StatusCode QenFunc279(double* x, int32_t n,
                                         double sideLobeLevel) {
  return qen::ApplyChebyshevWindow(x, n, std::pow(10.0, sideLobeLevel / 20.0), 0);
}

// A negative sigma is passed on as given, not replaced by 0.2.
extern "C" QEN_API StatusCode QenFunc280(double* x, int32_t n, double sigma) {
  return qen::ApplyGaussianWindow(x, n, sigma, 0);
}

// The parameter is converted first, because the symmetric routines expect a ratio for code 61, not
// a level.
extern "C" QEN_API StatusCode QenFunc281(double* x, int32_t n, int32_t code,
                                         double parameter) {
  return qen::ApplySymmetricWindow(code, x, n,
                                   qen::PrepareWindowParameter(code, parameter));
}

// A negative code wraps to a large unsigned value, matches no row and is refused like any other
// unknown code.
extern "C" QEN_API StatusCode QenFunc282(int32_t code,
                                         WindowConstants* constants) {
  return qen::WindowConstantsByType(static_cast<uint32_t>(code), constants);
}

extern "C" QEN_API StatusCode QenFunc283(const double* w, int32_t n,
                                         WindowConstants* constants) {
  return qen::WindowConstantsFromSamples(w, n, constants);
}

extern "C" QEN_API StatusCode QenFunc336(double* x, int32_t n) {
  return qen::ApplyCosineWindow(x, n, qen::kWindowBlackmanNuttall, 0);
}

// Accepts the same codes as QenFunc152, but lets the caller shape codes 60 to 62; constants is
// also written on most failures, with NaN.
extern "C" QEN_API StatusCode QenFunc337(double* x, int32_t n, int32_t code,
                                         double parameter,
                                         WindowConstants* constants) {
  return qen::ApplyScaledWindow(x, n, code,
                                qen::PrepareWindowParameter(code, parameter),
                                constants);
}

// Makes the same call as ApplyWindowByCode for code 31, so the coherent gain is not divided out as
// it is in QenFunc337.
extern "C" QEN_API StatusCode QenFunc343(double* x, int32_t n) {
  return qen::ApplyBartlettHannWindow(x, n, nullptr);
}

extern "C" QEN_API StatusCode QenFunc344(double* x, int32_t n) {
  return qen::ApplyBohmanWindow(x, n, nullptr);
}

extern "C" QEN_API StatusCode QenFunc345(double* x, int32_t n) {
  return qen::ApplyParzenWindow(x, n, nullptr);
}

extern "C" QEN_API StatusCode QenFunc346(double* x, int32_t n) {
  return qen::ApplyWelchWindow(x, n, nullptr);
}
