#include "signal/pulse_measurements.h"

#include <algorithm>
#include <cmath>

#include "frame/array_ops.h"
#include "frame/memory.h"
#include "signal/cosine_windows.h"
#include "stats/descriptive.h"

namespace qen {
namespace {

constexpr std::int32_t kHannCode = 1;
constexpr std::int32_t kPulseBins = 101;

// Base (fullest of bins 0-49, ties to the lower bin) and top (fullest of bins
// 50-100, ties to the higher bin) of the pulse histogram.  The two halves are
// scanned towards the middle in step; bin 50 is compared last, with the top.
void PulseBaseTop(const std::int32_t* counts, const double* centers,
                  double* base, double* top) {
  std::int32_t lower = 0;
  std::int32_t upper = kPulseBins - 1;
  for (std::int32_t step = 1; step < kPulseBins / 2; ++step) {
    if (counts[step] > counts[lower]) lower = step;
    if (counts[kPulseBins - 1 - step] > counts[upper]) {
      upper = kPulseBins - 1 - step;
    }
  }
  if (counts[kPulseBins / 2] > counts[upper]) upper = kPulseBins / 2;
  *base = centers[lower];
  *top = centers[upper];
}

// Time at which the samples cross level L between i-1 and i (0 at i = 0); a
// zero step (a run at the level) divides by 1.
double CrossingBefore(const double* x, std::int32_t i, double level) {
  if (i == 0) return 0.0;
  double denominator = x[i] - x[i - 1];
  if (denominator == 0.0) denominator = 1.0;
  return static_cast<double>(i) - (x[i] - level) / denominator;
}

// Rise (or fall) time of an edge whose scan stopped at i on reaching
// endLevel, mark being the last sample before it beyond startLevel: from the
// crossing of startLevel after mark to that of endLevel before i, or
// (n-1) - mark + 1 when the scan ran to the last sample.
double EdgeTime(const double* y, std::int32_t n, std::int32_t i,
                std::int32_t mark, double endLevel, double startLevel) {
  const std::int32_t last = n - 1;
  if (i >= last) return static_cast<double>(last - mark + 1);
  const double end = CrossingBefore(y, i, endLevel);
  return mark + 1 >= n ? end - mark + 1
                       : end - CrossingBefore(y, mark + 1, startLevel);
}

// Delay, width, rise and fall of the first positive-going pulse of y for the
// levels low < mid < high.  Each scan stops at n-1, and the later scans then
// take their "at n-1" forms.
void PulseTimes(const double* y, std::int32_t n, double low, double mid,
                double high, PulseParameterSet* out) {
  const std::int32_t last = n - 1;
  std::int32_t i = 0;
  std::int32_t last10 = 0;
  while (i < last && y[i] < mid) {
    if (y[i] < low) last10 = i;
    ++i;
  }
  const double delay = i >= last ? static_cast<double>(last)
                                 : CrossingBefore(y, i, mid);
  while (i < last && y[i] < high) ++i;
  const double rise = EdgeTime(y, n, i, last10, high, low);
  std::int32_t last90 = 0;
  while (i < last && y[i] > mid) {
    if (y[i] > high) last90 = i;
    ++i;
  }
  const double width = i >= last ? static_cast<double>(last) - delay
                                 : CrossingBefore(y, i, mid) - delay;
  while (i < last && y[i] > low) ++i;
  const double fall = EdgeTime(y, n, i, last90, low, high);
  out->delay = delay;
  out->width = width;
  out->rise = rise;
  out->fall = fall;
}

}  // namespace

StatusCode AcDcEstimate(const double* x, std::int32_t n, double* ac,
                        double* dc) {
  if (n < 1) return kSamplesNotPositive;
  double* d = nullptr;
  if (AllocateArray(&d, n) != kSuccess) return kNoMemory;
  double m = 0.0;
  ArrayMean(x, n, &m);
  for (std::int32_t i = 0; i < n; ++i) d[i] = x[i] - m;
  StatusCode status = ApplyCosineWindow(d, n, kHannCode, 0);
  double mw = 0.0, vw = 0.0;
  if (status == kSuccess) status = MeanAndVariance(d, n, &mw, &vw);
  FreeBlock(d);
  if (status != kSuccess) return status;
  double argument = (vw - 0.5 * mw * mw) / 0.375;
  if (argument < 0.0) argument = 0.0;
  *ac = std::sqrt(argument);
  *dc = 2.0 * mw + m;
  return kSuccess;
}

StatusCode PulseParameters(const double* x, std::int32_t n,
                           PulseParameterSet* out) {
  if (n < 1) return kSamplesNotPositive;
  double max = 0.0, min = 0.0;
  std::int32_t maxIndex = 0, minIndex = 0;
  ArrayMaxMin(x, n, &max, &maxIndex, &min, &minIndex);
  PulseParameterSet p{};
  if (max == min) {
    p.top = p.base = x[0];
  } else {
    std::int32_t* counts = nullptr;
    double* centers = nullptr;
    if (AllocateArray(&counts, kPulseBins) != kSuccess ||
        AllocateArray(&centers, kPulseBins) != kSuccess) {
      FreeBlock(counts);
      return kNoMemory;
    }
    const StatusCode status =
        Histogram(x, n, min, max, counts, centers, kPulseBins);
    if (status == kSuccess) PulseBaseTop(counts, centers, &p.base, &p.top);
    FreeBlock(counts);
    FreeBlock(centers);
    if (status != kSuccess) return status;
    p.overshoot = max - p.top;
    p.preshoot = p.base - min;
  }
  p.amplitude = p.top - p.base;
  p.low = p.base + 0.1 * p.amplitude;
  p.mid = p.base + 0.5 * p.amplitude;
  p.high = p.base + 0.9 * p.amplitude;
  if (x[0] > p.mid) {
    // Negative-going: the times of the negated record with the negated
    // levels, whose order turns round.
    double* negated = nullptr;
    if (AllocateArray(&negated, n) != kSuccess) return kNoMemory;
    for (std::int32_t i = 0; i < n; ++i) negated[i] = -x[i];
    PulseTimes(negated, n, -p.high, -p.mid, -p.low, &p);
    FreeBlock(negated);
    p.amplitude = -p.amplitude;
    std::swap(p.top, p.base);
  } else {
    PulseTimes(x, n, p.low, p.mid, p.high, &p);
  }
  p.slewRate = p.rise == 0.0 ? 1e30 : 0.8 * p.amplitude / p.rise;
  *out = p;
  return kSuccess;
}

}  // namespace qen
