// Exports of the AC/DC estimate, pulse parameters, state levels and the
// pulse, cycle and transition measurements.  The waveform measurements run
// with start time 0, sampling interval 1 and the limit flag set, so their
// times are in samples.
#include <cstdint>

#include "frame/memory.h"
#include "frame/numeric.h"
#include "quenmath.h"
#include "signal/pulse_measurements.h"
#include "signal/state_levels.h"
#include "signal/transition_measurements.h"

namespace {

// With start 0 and interval 1 a time is a fractional sample index. A caller sampling 1000 times a
// second divides a period of 50 by 1000 to get 0.05 s.
constexpr double kStartTime = 0.0;
constexpr double kSampleInterval = 1.0;
constexpr std::int32_t kLimitFlag = 1;

// Callers choose polarity 1 or 0; any other value matches no crossing (the
// internal cycle form is not theirs to select).
std::int32_t CallerPolarity(std::int32_t polarity) {
  return polarity == 0 || polarity == 1 ? polarity : 2;
}

// The histogram counts of one measurement, freed on every path.
class LevelCounts {
 public:
  ~LevelCounts() { qen::FreeBlock(counts_); }
  // histSize < 1: -20317; no memory: -20311.
  StatusCode Take(std::int32_t histSize) {
    // Tested before allocating, so a rejected size leaves the pointer null.
    if (histSize < 1) return qen::kHistogramSizeNotPositive;
    // Whatever status the allocation fails with, the caller sees the one code for missing record
    // space.
    return qen::AllocateArray(&counts_, histSize) == qen::kSuccess
               ? qen::kSuccess
               : qen::kNoSpaceForRecords;
  }
  // The object keeps ownership: the pointer is null until Take succeeds and must not be used after
  // the object goes out of scope.
  std::int32_t* get() const { return counts_; }

 private:
  std::int32_t* counts_ = nullptr;
};

void WriteReferences(const qen::ReferenceLevels& refs, double* lowRef,
                     double* midRef, double* highRef) {
  *lowRef = refs.refLow;
  *midRef = refs.refMid;
  *highRef = refs.refHigh;
}

}  // namespace

// The mean m is removed before a Hann window is applied, and the window's mean 0.5 and mean square
// 0.375 are then divided out of the results. A constant record of 3 leaves only zeros after the
// subtraction, so ac is 0 and dc is 3. On an error neither output is written.
extern "C" QEN_API StatusCode QenFunc2(const double* x, int32_t n, double* ac,
                                       double* dc) {
  return qen::AcDcEstimate(x, n, ac, dc);
}

// A record whose first sample lies above the mid level is measured as a negative-going pulse:
// amplitude and slew rate come back negative, and top and base are exchanged. A rise time of zero
// gives the slew rate 1e30.
extern "C" QEN_API StatusCode QenFunc142(
    const double* x, int32_t n, double* amplitude, double* high, double* mid,
    double* low, double* top, double* base, double* overshoot,
    double* preshoot, int32_t* delay, int32_t* width, int32_t* riseTime,
    int32_t* fallTime, double* slewRate) {
  // Results are collected here first, because the four times are held as doubles and lose their
  // fractions only when copied out. The slew rate uses the unrounded rise time, so it cannot be
  // recomputed exactly from riseTime.
  qen::PulseParameterSet p{};
  const StatusCode status = qen::PulseParameters(x, n, &p);
  // On failure none of the caller's thirteen outputs is changed.
  if (status != qen::kSuccess) return status;
  *amplitude = p.amplitude;
  *high = p.high;
  *mid = p.mid;
  *low = p.low;
  *top = p.top;
  *base = p.base;
  *overshoot = p.overshoot;
  *preshoot = p.preshoot;
  *delay = qen::TruncateToInt32(p.delay);
  *width = qen::TruncateToInt32(p.width);
  *riseTime = qen::TruncateToInt32(p.rise);
  *fallTime = qen::TruncateToInt32(p.fall);
  *slewRate = p.slewRate;
  return qen::kSuccess;
}

extern "C" QEN_API StatusCode QenFunc363(const double* x, int32_t n,
                                         int32_t method, int32_t histSize,
                                         double* high, double* low,
                                         double* amplitude) {
  LevelCounts counts;
  const StatusCode status = counts.Take(histSize);
  // This return comes before high, low and amplitude are passed on, so they keep their old
  // contents.
  if (status != qen::kSuccess) return status;
  // StateLevels needs somewhere to put this value, but it is not handed to the caller.
  std::int32_t used = -1;
  // The histogram is freed only after the call has finished, when counts goes out of scope.
  return qen::StateLevels(x, kStartTime, kSampleInterval, n, method, histSize,
                          counts.get(), &used, high, low, amplitude,
                          kLimitFlag);
}

extern "C" QEN_API StatusCode QenFunc364(
    const double* x, int32_t n, int32_t polarity, int32_t pulseNumber,
    double refHigh, double refMid, double refLow, int32_t refUnit,
    int32_t levelMethod, int32_t histSize, double* period, double* duration,
    double* dutyCycle, double* center, double* lowRef, double* midRef,
    double* highRef) {
  // The initialiser is positional and runs low, mid, high, while the parameters run high, mid,
  // low; swapping two of them would still compile.
  qen::ReferenceLevels refs{refLow, refMid, refHigh, refUnit, levelMethod};
  LevelCounts counts;
  StatusCode status = counts.Take(histSize);
  // When the counts cannot be had, period, duration, center and dutyCycle are left as they were.
  if (status == qen::kSuccess) {
    status = qen::PulseTiming(x, kStartTime, kSampleInterval, n, histSize,
                              counts.get(), &refs, pulseNumber,
                              CallerPolarity(polarity),
                              period, duration, center, dutyCycle,
                              kLimitFlag);
  }
  // Runs on failure too. If the histogram could not be allocated, the caller gets back the
  // reference levels it passed in; otherwise it gets whatever refs holds after the measurement.
  WriteReferences(refs, lowRef, midRef, highRef);
  return status;
}

extern "C" QEN_API StatusCode QenFunc365(
    const double* x, int32_t n, int32_t cycleNumber, double refHigh,
    double refMid, double refLow, int32_t refUnit, int32_t levelMethod,
    int32_t histSize, double* cycleMean, double* cycleRms, double* cycleStart,
    double* cycleEnd, double* lowRef, double* midRef, double* highRef) {
  qen::ReferenceLevels refs{refLow, refMid, refHigh, refUnit, levelMethod};
  WriteReferences(refs, lowRef, midRef, highRef);
  LevelCounts counts;
  StatusCode status = counts.Take(histSize);
  if (status == qen::kSuccess) {
    status = qen::MeasureCycle(x, kStartTime, kSampleInterval, n, histSize,
                               counts.get(), &refs, cycleNumber, cycleMean,
                               cycleRms, cycleStart, cycleEnd, kLimitFlag);
  }
  // Written again because MeasureCycle receives refs by pointer, and the outputs must show its
  // values after the call.
  WriteReferences(refs, lowRef, midRef, highRef);
  return status;
}

extern "C" QEN_API StatusCode QenFunc366(
    const double* x, int32_t n, int32_t polarity, int32_t edgeNumber,
    double refHigh, double refMid, double refLow, int32_t refUnit,
    int32_t levelMethod, int32_t histSize, double* slewRate, double* duration,
    double* start, double* end, double* lowRef, double* midRef,
    double* highRef, double* preAberration1, double* preAberration2,
    double* postAberration1, double* postAberration2) {
  qen::ReferenceLevels refs{refLow, refMid, refHigh, refUnit, levelMethod};
  LevelCounts counts;
  StatusCode status = counts.Take(histSize);
  // Zeroed so that fields the measurement does not set are copied out as 0, not as indeterminate
  // values.
  qen::TransitionResult result{};
  if (status == qen::kSuccess) {
    // The eight results are copied whatever status this call returns, so a failed measurement
    // still overwrites the caller's values. Only a failed histogram allocation or size check
    // leaves them unchanged.
    status = qen::MeasureTransition(x, kStartTime, kSampleInterval, n,
                                    histSize, counts.get(), &refs, edgeNumber,
                                    polarity, &result, kLimitFlag);
    *slewRate = result.slewRate;
    *duration = result.duration;
    *start = result.start;
    *end = result.end;
    *preAberration1 = result.preAberration1;
    *preAberration2 = result.preAberration2;
    *postAberration1 = result.postAberration1;
    *postAberration2 = result.postAberration2;
  }
  WriteReferences(refs, lowRef, midRef, highRef);
  return status;
}
