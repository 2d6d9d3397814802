/*
 * Measures pulses, cycles and edges by scanning a record once for crossings of reference levels
 * and then picking the requested one by number and polarity. References given in percent are first
 * made absolute from the state levels. The scans use hysteresis: a crossing or edge counts only
 * after the signal has reached the opposite side, so noise near a level adds none. Positions are
 * kept as t0 plus a sample count and scaled by dt at the end. The cycle measurement builds on the
 * pulse timing, while the edge measurement also compares the samples around the edge with the
 * levels.
 */
#include "signal/transition_measurements.h"

#include <algorithm>
#include <cmath>

#include "frame/array_ops.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "signal/state_levels.h"
#include "stats/descriptive.h"

namespace qen {
namespace {

// These values are compared directly with the caller's polarity, so they must agree with the codes
// used there.
constexpr std::int32_t kFalling = 0;
constexpr std::int32_t kRising = 1;

// The side last reached. It stays undefined until a sample touches one of the outer thresholds, so
// a record starting in between counts nothing yet.
enum class LevelState { kUndefined, kLow, kHigh };

// One crossing of the mid reference.
struct WaveformCrossing {
  // t0 plus a fractional sample index, not yet scaled by dt.
  double time;
  std::int32_t kind;   // 0 falling, 1 rising
  std::int32_t index;  // first sample after the crossing
};

// One edge between the low and the high reference.
struct TransitionRecord {
  std::int32_t lowIndex;   // first sample after the low-reference crossing
  std::int32_t highIndex;  // first sample after the high-reference crossing
  // Start and end follow the order in time: the low side comes first on a rising edge, the high
  // side on a falling one.
  std::int32_t startIndex;
  std::int32_t endIndex;
  double lowTime;
  double highTime;
  double startTime;
  double endTime;
  std::int32_t kind;  // 0 falling, 1 rising
};

// Time at which the samples cross `level` between i and i+1; a zero step
// divides by 1.
double CrossingTime(double level, double t0, const double* x, std::int32_t i) {
  // Linear interpolation between two samples: x[4] = 1, x[5] = 3, level 2 and t0 = 0 give 4 + (1 -
  // 2) / (1 - 3) = 4.5.
  double denominator = x[i] - x[i + 1];
  if (denominator == 0.0) denominator = 1.0;
  return t0 + static_cast<double>(i) + (x[i] - level) / denominator;
}

bool Crosses(const double* x, std::int32_t i, double level) {
  // The product is zero when a sample lies exactly on the level, so such a sample counts in both
  // intervals it borders. The armed flag of the scans keeps that from giving two records.
  return (x[i + 1] - level) * (x[i] - level) <= 0.0;
}

// Records for `wanted` crossings or edges: a scan of n samples finds fewer
// than n of them, so no more than that are taken whatever is wanted.
template <typename T>
StatusCode TakeRecords(std::int64_t wanted, std::int32_t n, T** records,
                       std::int64_t* capacity) {
  *capacity = std::min<std::int64_t>(wanted, std::max<std::int32_t>(n, 1));
  return AllocateArray(records, *capacity) == kSuccess ? kSuccess
                                                       : kNoSpaceForRecords;
}

// Mid-reference crossings with hysteresis h, at most `capacity` of them;
// returns the number found.
std::int64_t FindMidCrossings(const double* x, double t0, std::int32_t n,
                              const ReferenceLevels& refs,
                              WaveformCrossing* records,
                              std::int64_t capacity) {
  const double mid = refs.refMid;
  // The smaller distance is used on both sides. References 1, 5 and 7 give h = 2, so the scan arms
  // at 7 and above or at 3 and below.
  const double h = std::min(mid - refs.refLow, refs.refHigh - mid);
  LevelState state = LevelState::kUndefined;
  bool armed = false;
  std::int64_t found = 0;
  for (std::int32_t i = 0; i < n - 1 && found < capacity; ++i) {
    // Only a change of side arms the scan. Further samples on the same side do nothing, even after
    // the crossing has been recorded.
    if (x[i] >= mid + h && state != LevelState::kHigh) {
      armed = true;
      state = LevelState::kHigh;
    } else if (x[i] <= mid - h && state != LevelState::kLow) {
      armed = true;
      state = LevelState::kLow;
    }
    if (armed && Crosses(x, i, mid)) {
      // The side left behind decides the direction: armed high means falling.
      records[found++] = {CrossingTime(mid, t0, x, i),
                          state == LevelState::kHigh ? kFalling : kRising,
                          i + 1};
      // Stays disarmed until the other threshold is reached, so the crossings of finite samples
      // alternate in kind.
      armed = false;
    }
  }
  return found;
}

// Edges between refLow and refHigh, at most `capacity` of them; returns the
// number found.
std::int64_t FindTransitions(const double* x, double t0, std::int32_t n,
                             double refLow, double refHigh,
                             TransitionRecord* records,
                             std::int64_t capacity) {
  LevelState state = LevelState::kUndefined;
  bool armed = false;
  bool haveLow = false, haveHigh = false;
  TransitionRecord r{};
  std::int64_t found = 0;
  for (std::int32_t i = 0; i < n - 1 && found < capacity; ++i) {
    if (x[i] >= refHigh && state != LevelState::kHigh) {
      armed = true;
      state = LevelState::kHigh;
      // Reaching a new side begins a new edge, so a half-found one is dropped.
      haveLow = haveHigh = false;
    } else if (x[i] <= refLow && state != LevelState::kLow) {
      armed = true;
      state = LevelState::kLow;
      haveLow = haveHigh = false;
    }
    if (!armed) continue;
    // A later crossing overwrites an earlier one until both are found. A signal that wavers around
    // refLow before rising is therefore timed from its last crossing of refLow.
    if (Crosses(x, i, refLow)) {
      r.lowIndex = i + 1;
      r.lowTime = CrossingTime(refLow, t0, x, i);
      haveLow = true;
    }
    if (Crosses(x, i, refHigh)) {
      r.highIndex = i + 1;
      r.highTime = CrossingTime(refHigh, t0, x, i);
      haveHigh = true;
    }
    // One step may cross both levels; both indices are then i + 1 while the interpolated times
    // still differ.
    if (haveLow && haveHigh) {
      if (state == LevelState::kLow) {
        r.kind = kRising;
        r.startIndex = r.lowIndex;
        r.endIndex = r.highIndex;
        r.startTime = r.lowTime;
        r.endTime = r.highTime;
      } else {
        r.kind = kFalling;
        r.startIndex = r.highIndex;
        r.endIndex = r.lowIndex;
        r.startTime = r.highTime;
        r.endTime = r.lowTime;
      }
      records[found++] = r;
      // An edge is complete once. The next needs a sample beyond the opposite reference.
      armed = false;
      haveLow = haveHigh = false;
    }
  }
  return found;
}

// Position of the k-th of records[0 .. count-1] whose kind is `kind`; -1
// when there is none.
template <typename T>
std::int64_t KthOfKind(const T* records, std::int64_t count, std::int32_t kind,
                       std::int64_t k) {
  std::int64_t seen = 0;
  for (std::int64_t j = 0; j < count; ++j) {
    // seen advances only on records of the wanted kind, so k counts from 1 within that kind.
    if (records[j].kind == kind && ++seen == k) return j;
  }
  return -1;
}

StatusCode ConvertReferences(const double* x, double t0, double dt,
                             std::int32_t n, std::int32_t bins,
                             std::int32_t* counts, ReferenceLevels* refs,
                             std::int32_t limitFlag) {
  // With unit 0 the levels are already absolute and neither bins nor counts is used. Otherwise the
  // percentages in refs are overwritten while refUnit stays set, so refs must be refilled before
  // another call.
  if (refs->refUnit == 0) return kSuccess;
  std::int32_t used = -1;
  double high = 0.0, low = 0.0, amplitude = 0.0;
  const StatusCode status =
      StateLevels(x, t0, dt, n, refs->levelMethod, bins, counts, &used, &high,
                  &low, &amplitude, limitFlag);
  if (status != kSuccess) return status;
  PercentToAbsolute(low, amplitude, &refs->refLow, &refs->refMid,
                    &refs->refHigh);
  return kSuccess;
}

}  // namespace

StatusCode PulseTiming(const double* x, double t0, double dt, std::int32_t n,
                       std::int32_t bins, std::int32_t* counts,
                       ReferenceLevels* refs, std::int32_t number,
                       std::int32_t polarity, double* period,
                       double* duration, double* center, double* duty,
                       std::int32_t limitFlag) {
  *period = *duration = *center = *duty = 0.0;
  if (number < 1) return kEdgeNumberInvalid;
  StatusCode status =
      ConvertReferences(x, t0, dt, n, bins, counts, refs, limitFlag);
  if (status != kSuccess) return status;
  const double h =
      std::min(refs->refMid - refs->refLow, refs->refHigh - refs->refMid);
  // A negative h means refMid lies outside refLow .. refHigh. Zero is allowed and leaves no
  // hysteresis.
  if (h < 0.0) return kReferenceLevelOrder;

  const std::int64_t k = number;
  // Cycle k runs from crossing 2k-2 to crossing 2k, counted from 0, so 2k + 1 crossings are
  // needed. The capacity may have been cut to n, in which case found stays below wanted and the
  // call fails below.
  const std::int64_t wanted = 2 * k + 1;
  WaveformCrossing* crossings = nullptr;
  std::int64_t capacity = 0;
  status = TakeRecords(wanted, n, &crossings, &capacity);
  if (status != kSuccess) return status;
  const std::int64_t found =
      FindMidCrossings(x, t0, n, *refs, crossings, capacity);
  if (found < wanted) {
    FreeBlock(crossings);
    return kNotEnoughCrossings;
  }
  // Two crossings apart means the same direction, hence a full period. Times 10, 14 and 30 give p
  // = 20; the pulse from 10 to 14 has d = 4, centre 12 and duty 0.2.
  const double p = crossings[2 * k].time - crossings[2 * k - 2].time;
  std::int64_t m = -1;
  if (polarity == kCyclePolarity) {
    // Cycle polarity takes the pulse that opens the cycle, whether it goes up or down.
    m = 2 * k - 2;
  } else {
    // The crossing after it ends the pulse, so the last one cannot start
    // one.
    m = KthOfKind(crossings, found - 1, polarity, k);
  }
  if (m < 0) {
    FreeBlock(crossings);
    return kNotEnoughCrossings;
  }
  const double d = crossings[m + 1].time - crossings[m].time;
  const double c = 0.5 * (crossings[m + 1].time + crossings[m].time);
  // Everything needed has been copied into p, d and c, so the records can go.
  FreeBlock(crossings);
  *duty = d / p;
  *duration = d * dt;
  *period = p * dt;
  *center = t0 + (c - t0) * dt;
  return kSuccess;
}

StatusCode MeasureCycle(const double* x, double t0, double dt, std::int32_t n,
                        std::int32_t bins, std::int32_t* counts,
                        ReferenceLevels* refs, std::int32_t number,
                        double* cycleMean, double* cycleRms,
                        double* cycleStart, double* cycleEnd,
                        std::int32_t limitFlag) {
  *cycleMean = *cycleRms = *cycleStart = *cycleEnd = 0.0;
  double period = 0.0, duration = 0.0, center = 0.0, duty = 0.0;
  const StatusCode status =
      PulseTiming(x, t0, dt, n, bins, counts, refs, number, kCyclePolarity,
                  &period, &duration, &center, &duty, limitFlag);
  if (status != kSuccess) return status;
  // With cycle polarity the pulse begins where the cycle does, so half a duration before its
  // centre is the cycle's start.
  const double start = center - 0.5 * duration;
  *cycleStart = start;
  *cycleEnd = start + period;
  // Rounds to the nearest sample: start 0.1 and period 0.2 with t0 = 0 and dt = 0.01 give samples
  // 10 .. 29.
  std::int64_t first = TruncateToInt32((start - t0) / dt + 0.5);
  std::int64_t length = TruncateToInt32(period / dt + 0.5);
  if (length <= 0) return kPeriodTooShort;
  // The length is capped first so that n - length cannot be negative. A window reaching past the
  // end is then moved back, not shortened.
  length = std::min<std::int64_t>(length, n);
  if (first + length > n) first = n - length;
  if (first < 0) first = 0;
  const std::int32_t len = static_cast<std::int32_t>(length);
  ArrayMean(x + first, len, cycleMean);
  ArrayRms(x + first, len, cycleRms);
  return kSuccess;
}

StatusCode MeasureTransition(const double* x, double t0, double dt,
                             std::int32_t n, std::int32_t bins,
                             std::int32_t* counts, ReferenceLevels* refs,
                             std::int32_t number, std::int32_t polarity,
                             TransitionResult* out, std::int32_t limitFlag) {
  *out = TransitionResult{};
  if (number < 1) return kEdgeNumberInvalid;
  std::int32_t used = -1;
  double high = 0.0, low = 0.0, amplitude = 0.0;
  // Called even when the references are absolute, because the aberrations need the low and high
  // levels.
  StatusCode status = StateLevels(x, t0, dt, n, refs->levelMethod, bins,
                                  counts, &used, &high, &low, &amplitude,
                                  limitFlag);
  if (status != kSuccess) return status;
  if (refs->refUnit != 0) {
    // Must precede the histogram below, which replaces low and high: the percentages refer to the
    // levels of the chosen method.
    PercentToAbsolute(low, amplitude, &refs->refLow, &refs->refMid,
                      &refs->refHigh);
  }
  if (refs->refMid < refs->refLow || refs->refHigh < refs->refMid) {
    return kReferenceLevelOrder;
  }
  if (used == kLevelsPeak || used == kLevelsAuto) {
    // The aberrations are measured against the histogram peaks whatever
    // the level method.
    if (used == kLevelsPeak && !(amplitude > 0.0)) {
      return kWaveformAmplitudeZero;
    }
    std::int32_t lowCount = 0, highCount = 0;
    HistogramPeakLevels(x, n, low, amplitude, bins, counts, &low, &high,
                        &lowCount, &highCount);
    // The aberrations are percentages of this amplitude, so it has to follow the new levels.
    amplitude = high - low;
  }
  // The order test above allows equal levels, but an edge needs a real distance between low and
  // high.
  if (refs->refLow >= refs->refHigh) return kReferenceLevelOrder;

  const std::int64_t k = number;
  TransitionRecord* records = nullptr;
  std::int64_t capacity = 0;
  // Edge k of either polarity is at most the 2k-th record; one more is taken to limit the samples
  // examined after it.
  status = TakeRecords(2 * k + 1, n, &records, &capacity);
  if (status != kSuccess) return status;
  const std::int64_t found = FindTransitions(x, t0, n, refs->refLow,
                                             refs->refHigh, records, capacity);

  // The k-th edge of the polarity; edges alternate in kind, so it is record
  // 2k-2 or 2k-1.
  const std::int64_t r = KthOfKind(records, found, polarity, k);
  if (r < 0) {
    FreeBlock(records);
    return kNotEnoughEdges;
  }
  const TransitionRecord edge = records[r];
  const double startTime = edge.startTime;
  const double endTime = edge.endTime;
  out->start = startTime;
  out->end = endTime;

  const std::int64_t s = edge.startIndex;
  const std::int64_t f = edge.endIndex;
  std::int64_t d = f - s;
  // An edge within one sample step has length 0. Counting it as 1 keeps the limit of three edge
  // lengths from shrinking to nothing.
  if (d == 0) d = 1;
  std::int64_t begin;
  if (r > 0) {
    // The samples before the edge reach back halfway to the previous one. With its end at 40, s =
    // 100 and f = 104, begin is 70; limitFlag 1 raises it to 100 - 3 * 4 = 88.
    begin = (records[r - 1].endIndex + s) / 2;
    if (limitFlag == 1) begin = std::max(begin, s - 3 * d);
  } else {
    begin = limitFlag == 1 ? std::max<std::int64_t>(0, s - 3 * d) : 0;
  }
  std::int64_t stop;
  if (r + 1 < found) {
    // The same rule after the edge: a next start at 200 gives stop = 152, or 116 with the limit.
    // The last edge may use samples up to n - 1.
    stop = (records[r + 1].startIndex + f) / 2;
    if (limitFlag == 1) stop = std::min(stop, f + 3 * d);
  } else {
    stop = limitFlag == 1 ? std::min<std::int64_t>(n - 1, f + 3 * d) : n - 1;
  }
  FreeBlock(records);
  begin = std::max<std::int64_t>(begin, 0);
  stop = std::min<std::int64_t>(stop, n - 1);
  // Each side needs at least one sample, or the extremes below would have nothing to work on.
  if (begin >= s || stop < f) return kNoWaveform;

  double preMax = 0.0, preMin = 0.0, postMax = 0.0, postMin = 0.0;
  std::int32_t maxIndex = 0, minIndex = 0;
  // Covers begin .. s-1 before the edge, and the next call f .. stop after it. Samples between the
  // two crossings belong to neither, so the slope itself does not count as an aberration.
  ArrayMaxMin(x + begin, static_cast<std::int32_t>(s - begin), &preMax,
              &maxIndex, &preMin, &minIndex);
  ArrayMaxMin(x + f, static_cast<std::int32_t>(stop - f + 1), &postMax,
              &maxIndex, &postMin, &minIndex);
  // A falling edge starts from the high level, so the two levels change places.
  const double startLevel = edge.kind == kRising ? low : high;
  const double endLevel = edge.kind == kRising ? high : low;
  // The first value of each pair is the excursion below the level, the second the one above, for
  // both directions. With level 0, preMin -0.5 and amplitude 10 it is 5 percent.
  out->preAberration1 = (startLevel - preMin) * 100.0 / amplitude;
  out->preAberration2 = (preMax - startLevel) * 100.0 / amplitude;
  out->postAberration1 = (endLevel - postMin) * 100.0 / amplitude;
  out->postAberration2 = (postMax - endLevel) * 100.0 / amplitude;

  const double duration = endTime - startTime;
  if (duration <= 0.0) return kSlopeInfinite;
  // Both factors are positive, so the rate is a magnitude and is positive for falling edges too.
  // Dividing by dt turns level per sample into level per time unit.
  out->slewRate = (refs->refHigh - refs->refLow) / duration / dt;
  out->duration = duration * dt;
  // Only the distance from t0 is in samples, so t0 is taken off before scaling: t0 = 5, position
  // 15 and dt = 0.1 give 6.
  out->start = t0 + (startTime - t0) * dt;
  out->end = t0 + (endTime - t0) * dt;
  return kSuccess;
}

}  // namespace qen
