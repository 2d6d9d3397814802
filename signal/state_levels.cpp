/*
 * Finds the low and high levels of a record from its extremes or from the two fullest bins of a
 * histogram laid between them. The extremes are taken first because they set the histogram's base
 * and range, and in automatic mode they replace peaks that hold too few samples. A separate step
 * turns percent references into absolute levels using the resulting low level and amplitude.
 */
#include "signal/state_levels.h"

#include "frame/array_ops.h"
#include "frame/numeric.h"

namespace qen {

void HistogramPeakLevels(const double* x, std::int32_t n, double base,
                         double range, std::int32_t bins,
                         std::int32_t* counts, double* low, double* high,
                         std::int32_t* lowCount, std::int32_t* highCount) {
  for (std::int32_t k = 0; k < bins; ++k) counts[k] = 0;
  const double b = static_cast<double>(bins);
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t k = TruncateToInt32((x[i] - base) * b / range);
    if (k < 0) k = 0;
    // A sample equal to base + range, such as the maximum, computes to index bins and belongs in
    // the last bin.
    if (k > bins - 1) k = bins - 1;
    ++counts[k];
  }
  // With 101 bins the low search covers 0 .. 40 and the high search 60 .. 100, so the middle of
  // the range never supplies a level.
  const std::int32_t lowEnd = TruncateToInt32(0.4 * b);
  std::int32_t lowBin = 0;
  for (std::int32_t k = 1; k <= lowEnd && k < bins; ++k) {
    if (counts[k] > counts[lowBin]) lowBin = k;
  }
  std::int32_t highBin = bins - 1;
  for (std::int32_t k = bins - 2; k >= TruncateToInt32(0.6 * b) && k >= 0;
       --k) {
    if (counts[k] > counts[highBin]) highBin = k;
  }
  const double width = range / b;
  *low = base + (static_cast<double>(lowBin) + 0.5) * width;
  *high = base + (static_cast<double>(highBin) + 0.5) * width;
  *lowCount = counts[lowBin];
  *highCount = counts[highBin];
}

StatusCode StateLevels(const double* x, double t0, double dt, std::int32_t n,
                       std::int32_t method, std::int32_t bins,
                       std::int32_t* counts, std::int32_t* methodUsed,
                       double* high, double* low, double* amplitude,
                       std::int32_t limitFlag) {
  (void)t0;
  *high = 0.0;
  *low = 0.0;
  *amplitude = 0.0;
  *methodUsed = -1;
  if (n < 1) return kNoWaveform;
  if (dt <= 0.0) return kWaveformDtNotPositive;
  if (x == nullptr) return kNoWaveform;
  if (limitFlag != 0 && limitFlag != 1) return kInvalidSelection;
  if (method < kLevelsHistogram || method > kLevelsAuto) {
    return kLevelMethodInvalid;
  }
  double max = 0.0, min = 0.0;
  std::int32_t maxIndex = 0, minIndex = 0;
  ArrayMaxMin(x, n, &max, &maxIndex, &min, &minIndex);
  if (method == kLevelsPeak) {
    *high = max;
    *low = min;
    *amplitude = max - min;
    *methodUsed = kLevelsPeak;
    // Peak levels return before the histogram checks, so counts and bins are not used and a
    // constant record succeeds with amplitude 0.
    return kSuccess;
  }
  if (bins < 1) return kHistogramSizeNotPositive;
  const double range = max - min;
  // The histogram divides by range, so zero must stop here.
  if (!(range > 0.0)) return kWaveformAmplitudeZero;
  double histLow = 0.0, histHigh = 0.0;
  std::int32_t lowCount = 0, highCount = 0;
  HistogramPeakLevels(x, n, min, range, bins, counts, &histLow, &histHigh,
                      &lowCount, &highCount);
  std::int32_t used = kLevelsHistogram;
  if (method == kLevelsAuto) {
    // The comparison is strict: of 200 samples a peak bin must hold at least 11.
    const double needed = 0.05 * static_cast<double>(n);
    const bool lowHolds = static_cast<double>(lowCount) > needed;
    const bool highHolds = static_cast<double>(highCount) > needed;
    if (limitFlag == 1) {
      // One weak peak discards both histogram levels, so the pair always comes from the same
      // source. With limitFlag 0 a histogram level can be paired with an extreme.
      if (!(lowHolds && highHolds)) {
        histLow = min;
        histHigh = max;
        used = kLevelsAuto;
      }
    } else {
      if (!lowHolds) histLow = min;
      if (!highHolds) histHigh = max;
      if (!(lowHolds && highHolds)) used = kLevelsAuto;
    }
  }
  *high = histHigh;
  *low = histLow;
  *amplitude = histHigh - histLow;
  *methodUsed = used;
  return kSuccess;
}

// Converts in place, so a second call would scale levels that are already absolute. With low = 1
// and amplitude = 4, 10 percent becomes 1.4.
void PercentToAbsolute(double low, double amplitude, double* refLow,
                       double* refMid, double* refHigh) {
  *refLow = amplitude * *refLow / 100.0 + low;
  *refMid = amplitude * *refMid / 100.0 + low;
  *refHigh = amplitude * *refHigh / 100.0 + low;
}

}  // namespace qen
