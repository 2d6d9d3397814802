// Waveform measurements on state and reference levels: the k-th pulse and
// cycle (from mid-reference crossings) and the k-th edge (from low- and
// high-reference crossings) of a record.  Times are t0 + dt (sample
// position), fractional positions by linear interpolation between samples.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// The caller's choices shared by the three measurements.  refLow, refMid and
// refHigh are read as given (absolute, or percent when refUnit is nonzero)
// and hold the absolute levels actually used on return once the percent
// conversion has run.
struct ReferenceLevels {
  double refLow, refMid, refHigh;
  std::int32_t refUnit;      // 0 absolute, otherwise percent of amplitude
  std::int32_t levelMethod;  // state-level method, 0-2
};

// Polarity -1 asks for the cycle form (the k-th pulse measured from the
// crossing 2k-2 whatever its direction).
inline constexpr std::int32_t kCyclePolarity = -1;

// The k-th pulse of polarity 1 (rising first) or 0 (falling first).  The
// four outputs start at 0.  Checks in order: number < 1: -20323; with
// refUnit nonzero the errors of StateLevels; a negative hysteresis
// min(refMid - refLow, refHigh - refMid): -20313; records: -20311; fewer
// than 2k+1 mid crossings: -20308; no k-th crossing of the polarity (any
// polarity other than 0 and 1 included): -20308.  counts is the caller's
// scratch of `bins` entries.
StatusCode PulseTiming(const double* x, double t0, double dt, std::int32_t n,
                       std::int32_t bins, std::int32_t* counts,
                       ReferenceLevels* refs, std::int32_t number,
                       std::int32_t polarity, double* period,
                       double* duration, double* center, double* duty,
                       std::int32_t limitFlag);

// Mean and rms of the samples of the k-th cycle (crossing 2k-2 to 2k), with
// its start and end time.  The four outputs start at 0; the errors of
// PulseTiming, then -20319 when the cycle covers no sample.
StatusCode MeasureCycle(const double* x, double t0, double dt, std::int32_t n,
                        std::int32_t bins, std::int32_t* counts,
                        ReferenceLevels* refs, std::int32_t number,
                        double* cycleMean, double* cycleRms,
                        double* cycleStart, double* cycleEnd,
                        std::int32_t limitFlag);

struct TransitionResult {
  double slewRate, duration, start, end;
  double preAberration1, preAberration2, postAberration1, postAberration2;
};

// The k-th edge of polarity 1 (rising) or 0 (falling); *out starts at 0.
// Checks in order: number < 1: -20323; the errors of StateLevels; refMid <
// refLow or refHigh < refMid: -20313; peak levels with amplitude <= 0:
// -20309; refLow >= refHigh: -20313; records: -20311; no k-th edge of the
// polarity: -20310; an empty aberration window: -20312; duration <= 0:
// -20326.  The aberrations are in percent of the amplitude between the
// histogram peaks.
StatusCode MeasureTransition(const double* x, double t0, double dt,
                             std::int32_t n, std::int32_t bins,
                             std::int32_t* counts, ReferenceLevels* refs,
                             std::int32_t number, std::int32_t polarity,
                             TransitionResult* out, std::int32_t limitFlag);

}  // namespace qen
