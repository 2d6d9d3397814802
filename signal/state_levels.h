// State levels of a two-level waveform (the low and high levels between which
// it switches) by histogram, by peak values, or by an automatic choice of
// the two, and the reference-level conversion built on them.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Level methods.
inline constexpr std::int32_t kLevelsHistogram = 0;
inline constexpr std::int32_t kLevelsPeak = 1;
inline constexpr std::int32_t kLevelsAuto = 2;

// Counts of x over [base, base + range) in `bins` bins: sample x goes to
// trunc((x - base) bins / range), clamped to 0 .. bins-1 (a NaN sample lands
// in bin 0).  Then *low is the centre of the fullest bin among
// 0 .. trunc(0.4 bins) (ties to the lower bin) and *high the centre of the
// fullest among trunc(0.6 bins) .. bins-1 (ties to the higher bin); their
// counts go to *lowCount and *highCount.  Needs bins >= 1 and range > 0.
void HistogramPeakLevels(const double* x, std::int32_t n, double base,
                         double range, std::int32_t bins,
                         std::int32_t* counts, double* low, double* high,
                         std::int32_t* lowCount, std::int32_t* highCount);

// State levels of x[0 .. n-1]; counts is the caller's scratch of `bins`
// entries.  high, low and amplitude start at 0 and methodUsed at -1.  Checks
// in order: n < 1: -20312; dt <= 0: -20315; null x: -20312; limitFlag other
// than 0 or 1: -20061; method other than 0-2: -20316; for the histogram and
// auto methods bins < 1: -20317 and a range max - min that is not positive
// (NaN included): -20309.  Auto takes the histogram levels when each peak
// bin holds more than 5 % of the samples (limitFlag 1: both or neither;
// limitFlag 0: each on its own) and the max or min otherwise (methodUsed 2
// when a fallback was taken).  amplitude = high - low.
StatusCode StateLevels(const double* x, double t0, double dt, std::int32_t n,
                       std::int32_t method, std::int32_t bins,
                       std::int32_t* counts, std::int32_t* methodUsed,
                       double* high, double* low, double* amplitude,
                       std::int32_t limitFlag);

// Reference levels given in percent of the amplitude above the low level,
// made absolute: ref = amplitude ref / 100 + low, for the three of them.
void PercentToAbsolute(double low, double amplitude, double* refLow,
                       double* refMid, double* refHigh);

}  // namespace qen
