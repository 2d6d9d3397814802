/*
 * Computes symmetric FIR coefficients from the sinc-shaped ideal response and optionally tapers
 * them with a window. The ideal design does the validation and fills coef; the two windowed entry
 * points call it first, pass on its error status, and otherwise have ApplySymmetricWindow scale
 * the same array in place. No state is kept between calls, and coef stays untouched until the
 * design checks have passed.
 */
#include "filters/windowed_fir.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "signal/window_by_code.h"

namespace qen {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = std::numbers::pi;
constexpr std::int32_t kKaiserWindow = 60;
constexpr double kDefaultKaiserBeta = 4.5;

// The order of the tests decides which status is reported when several arguments are bad, so
// moving a line changes what callers see.
StatusCode CheckIdealDesign(std::int32_t type, double fs, double fLow, double fHigh,
                            std::int32_t nTaps) {
  if (type < kFirLowpass || type > kFirBandstop) return kInvalidSelection;
  if (nTaps < 1) return kOrderNotPositive;
  if (fLow > fs / 2.0 || fHigh > fs / 2.0) return kCutoffRange;
  const bool even = nTaps % 2 == 0;
  if (type == kFirLowpass || type == kFirHighpass) {
    if (fs <= 0.0 || fLow <= 0.0) return kBandEdgesRange;
    // Symmetric coefficients of even length cancel at fs/2, a frequency that highpass and bandstop
    // filters must pass, so both need a centre tap.
    if (type == kFirHighpass && even) return kOddTapsRequired;
    return kSuccess;
  }
  if (fs <= 0.0 || fLow <= 0.0 || fHigh <= 0.0 || fLow >= fHigh) return kBandEdgesRange;
  if (type == kFirBandstop && even) return kOddTapsRequired;
  return kSuccess;
}

}  // namespace

StatusCode IdealFirCoefficients(std::int32_t type, double fs, double fLow,
                                double fHigh, std::int32_t nTaps, double* coef) {
  // For lowpass and highpass the second edge only has to pass the range
  // checks: it is put halfway between the cut-off and fs/2.
  if (type == kFirLowpass || type == kFirHighpass) fHigh = (fs * 0.5 + fLow) * 0.5;
  // With fs = 1000 and fLow = 100 the substituted fHigh is 300. It exceeds fs/2 only when fLow
  // does, so the caller's unused second edge cannot cause an error.
  const StatusCode status = CheckIdealDesign(type, fs, fLow, fHigh, nTaps);
  if (status != kSuccess) return status;

  const double w1 = kTwoPi * fLow / fs;
  const double w2 = kTwoPi * fHigh / fs;
  // Offsets from the centre run from -(N-1)/2 by repeated addition, in the
  // arguments and in the denominators alike.
  const double start = -static_cast<double>(nTaps - 1) / 2.0;
  double arg1 = start * w1;
  double arg2 = start * w2;
  double den = start * kPi;
  const std::int64_t n = nTaps;
  // Offsets stay negative here, so den is never zero: 5 taps visit -2 and -1, 4 taps visit -1.5
  // and -0.5. Each value is mirrored to the other half.
  for (std::int64_t i = 0; i < n / 2; ++i) {
    double value;
    switch (type) {
      case kFirLowpass: value = std::sin(arg1) / den; break;
      case kFirHighpass: value = -std::sin(arg1) / den; break;
      case kFirBandpass: value = (std::sin(arg2) - std::sin(arg1)) / den; break;
      default: value = (std::sin(arg1) - std::sin(arg2)) / den; break;
    }
    coef[i] = value;
    coef[n - 1 - i] = value;
    arg1 += w1;
    arg2 += w2;
    den += kPi;
  }
  // The centre is the limit of sin(w m) / (pi m) at m = 0, which is w / pi. For fs = 1000 and fLow
  // = 100 that gives 0.2 for lowpass and 0.8 for highpass.
  if (n % 2 != 0) {
    double centre;
    switch (type) {
      case kFirLowpass: centre = w1 / kPi; break;
      case kFirHighpass: centre = 1.0 - w1 / kPi; break;
      case kFirBandpass: centre = (w2 - w1) / kPi; break;
      default: centre = 1.0 - (w2 - w1) / kPi; break;
    }
    coef[n / 2] = centre;
  }
  return kSuccess;
}

StatusCode KaiserFir(std::int32_t type, double fs, double fLow, double fHigh,
                     std::int32_t nTaps, double* coef, double beta) {
  const StatusCode status = IdealFirCoefficients(type, fs, fLow, fHigh, nTaps, coef);
  if (status != kSuccess) return status;
  if (beta < 0.0) beta = kDefaultKaiserBeta;
  return ApplySymmetricWindow(kKaiserWindow, coef, nTaps, beta);
}

StatusCode SelectedWindowFir(std::int32_t type, double fs, double fLow,
                             double fHigh, std::int32_t nTaps, double* coef,
                             std::int32_t windowSelector) {
  const StatusCode status = IdealFirCoefficients(type, fs, fLow, fHigh, nTaps, coef);
  if (status != kSuccess) return status;
  std::int32_t code;
  // Selector numbers are not window codes: 3 becomes code 1, and 4 has no case, so it gets code 2.
  switch (windowSelector) {
    case 1: code = 0; break;   // rectangular
    case 2: code = 30; break;  // triangle
    case 3: code = 1; break;   // Hann
    case 5: code = 5; break;   // Blackman
    default: code = 2; break;  // Hamming
  }
  return ApplySymmetricWindow(code, coef, nTaps, 0.0);
}

}  // namespace qen
