// Linear-phase FIR filters by the window method: the ideal impulse response
// of a lowpass, highpass, bandpass or bandstop filter truncated to nTaps
// symmetric coefficients, optionally multiplied by a symmetric window.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

inline constexpr std::int32_t kFirLowpass = 0;
inline constexpr std::int32_t kFirHighpass = 1;
inline constexpr std::int32_t kFirBandpass = 2;
inline constexpr std::int32_t kFirBandstop = 3;

// Ideal (rectangular-window) coefficients of the filter type into coef[0 ..
// nTaps-1].  For lowpass and highpass fLow is the cut-off and fHigh is not
// used.  Checks in order: type outside 0..3: -20061; nTaps < 1: -20021; an
// edge above fs/2: -20020; fs or an edge not positive, or fLow >= fHigh for
// the band types: -20023; an even nTaps for highpass and bandstop: -20033.
// Nothing is written on an error.
StatusCode IdealFirCoefficients(std::int32_t type, double fs, double fLow,
                                double fHigh, std::int32_t nTaps, double* coef);

// The ideal design multiplied by a symmetric Kaiser window; a beta below 0
// means 4.5.
StatusCode KaiserFir(std::int32_t type, double fs, double fLow, double fHigh,
                     std::int32_t nTaps, double* coef, double beta);

// The ideal design multiplied by the symmetric window a selector chooses:
// 1 rectangular, 2 triangle, 3 Hann, 5 Blackman, any other value Hamming.
StatusCode SelectedWindowFir(std::int32_t type, double fs, double fLow,
                             double fHigh, std::int32_t nTaps, double* coef,
                             std::int32_t windowSelector);

}  // namespace qen
