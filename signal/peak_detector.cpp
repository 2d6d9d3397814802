#include "signal/peak_detector.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "frame/memory.h"
#include "frame/thread_context.h"
#include "linalg/svd.h"

namespace qen {

// The stream of one thread.  The work buffer holds, from its start, the fit
// filter (3 w), the window copy (w), the history (w) and the previous
// window's coefficients (3).
struct PeakDetectorState {
  std::int32_t width;
  std::int64_t windowsDone;  // global index of the next window
  std::int32_t historyCount;
  std::int32_t slopeFlag;    // sign of the previous window's slope, 0 or 1
  std::int64_t filterAt, windowAt, historyAt, previousAt;
};

namespace {

constexpr double kFlatSlope = 1e-10;
constexpr double kFlatCurvature = 1e-10;
constexpr double kVertexSlack = 2.220446049250313e-15;
constexpr std::int64_t kResultStep = 512;
constexpr double kDefaultTolerance = -1.0;  // the pseudo-inverse's own

// The request of one call.
struct PeakDetectorRequest {
  const double* samples;
  std::int32_t count;
  double threshold;
  bool valleys;
  bool endOfData;
  PeakResults results;
  std::int64_t capacity;
};

void EndStream(ThreadContext* context) {
  FreeBlock(context->peakBuffer);
  FreeBlock(context->peakState);
  context->peakBuffer = nullptr;
  context->peakState = nullptr;
}

void FreeResults(PeakResults* r) {
  FreeBlock(r->locations);
  FreeBlock(r->amplitudes);
  FreeBlock(r->secondDerivatives);
  *r = PeakResults{0, nullptr, nullptr, nullptr};
}

// The fit filter: the 3 x w pseudo-inverse of V, rows (1, t, t^2) with
// t = i - (w-1)/2, written over V.
StatusCode BuildFitFilter(double* filter, std::int32_t w) {
  const double centre = 0.5 * (w - 1);
  for (std::int32_t i = 0; i < w; ++i) {
    const double t = i - centre;
    filter[3 * i] = 1.0;
    filter[3 * i + 1] = t;
    filter[3 * i + 2] = t * t;
  }
  return PseudoInverse(filter, w, 3, kDefaultTolerance, nullptr);
}

void Fit(const double* filter, const double* y, std::int32_t w, double* c) {
  double c0 = 0.0, c1 = 0.0, c2 = 0.0;
  const double* f0 = filter;
  const double* f1 = filter + w;
  const double* f2 = filter + 2 * static_cast<std::int64_t>(w);
  for (std::int32_t i = 0; i < w; ++i) {
    c0 += f0[i] * y[i];
    c1 += f1[i] * y[i];
    c2 += f2[i] * y[i];
  }
  c[0] = c0;
  c[1] = c1;
  c[2] = c2;
}

std::int32_t SlopeFlag(const double* c) {
  const double slope = std::fabs(c[1]) <= kFlatSlope ? c[2] : c[1];
  return slope > 0.0 ? 1 : 0;
}

// The three result arrays resized to `entries` (the block helpers, so that
// the caller can free them with QenFunc238); a failed resize frees the
// array it was given.
StatusCode ResizeResults(PeakResults* r, std::int64_t entries) {
  const std::int64_t bytes = entries * static_cast<std::int64_t>(sizeof(double));
  for (double** array : {&r->locations, &r->amplitudes, &r->secondDerivatives}) {
    void* block = *array;
    const StatusCode status = ReallocateBlock(&block, bytes);
    *array = static_cast<double*>(block);
    if (status != kSuccess) return status;
  }
  return kSuccess;
}

// Adds a result, or lets it replace the previous one of this call when the
// two lie less than a sample apart and the new one is stronger.
StatusCode AppendPeakResult(PeakDetectorRequest* q, double location,
                            double amplitude, double second) {
  PeakResults& r = q->results;
  if (r.count > 0 && std::fabs(r.locations[r.count - 1] - location) < 1.0) {
    const double held = r.amplitudes[r.count - 1];
    if (q->valleys ? amplitude < held : amplitude > held) {
      r.locations[r.count - 1] = location;
      r.amplitudes[r.count - 1] = amplitude;
      r.secondDerivatives[r.count - 1] = second;
    }
    return kSuccess;
  }
  if (r.count == q->capacity) {
    const StatusCode status = ResizeResults(&r, q->capacity + kResultStep);
    if (status != kSuccess) return status;
    q->capacity += kResultStep;
  }
  r.locations[r.count] = location;
  r.amplitudes[r.count] = amplitude;
  r.secondDerivatives[r.count] = second;
  ++r.count;
  return kSuccess;
}

// The vertex of window K (coefficients c), or of window K-1 when that lies
// nearer its own centre; appended when it is a peak (valley) beyond the
// threshold within the middle half of the window.
StatusCode EvaluatePeakCandidate(PeakDetectorRequest* q,
                                 const PeakDetectorState& s,
                                 const double* c, const double* previous) {
  double d = 2.0 * c[2];
  if (std::fabs(d) < kFlatCurvature) return kSuccess;
  double t = -c[1] / d;
  double a = c[0] + c[1] * t + c[2] * t * t;
  std::int64_t k = s.windowsDone;
  if (k > 0 && t < -0.5) {
    const double dp = 2.0 * previous[2];
    if (dp == 0.0) return kSuccess;
    const double tp = -previous[1] / dp;
    if (std::fabs(tp) < std::fabs(t)) {
      t = tp;
      a = previous[0] + previous[1] * tp + previous[2] * tp * tp;
      d = dp;
      k -= 1;
    }
  }
  const std::int32_t w = s.width;
  if (!(std::fabs(t) <= 0.25 * (w - 1) + kVertexSlack)) return kSuccess;
  const bool wanted = q->valleys ? (d > 0.0 && a < q->threshold)
                                 : (d < 0.0 && a > q->threshold);
  if (!wanted) return kSuccess;
  return AppendPeakResult(q, static_cast<double>(k) + 0.5 * (w - 1) + t, a, d);
}

// Window i of the block: history[i..w) and block[0..i) while i < w (copied),
// block[i-w..i) after that (a view).
const double* PeakWindowView(const PeakDetectorState& s, double* buffer,
                             const double* block, std::int64_t i) {
  const std::int64_t w = s.width;
  if (i >= w) return block + (i - w);
  double* window = buffer + s.windowAt;
  const double* history = buffer + s.historyAt;
  std::memcpy(window, history + i, static_cast<std::size_t>(w - i) * sizeof(double));
  std::memcpy(window + (w - i), block, static_cast<std::size_t>(i) * sizeof(double));
  return window;
}

// The last w samples of history and block become the history.
void SavePeakHistory(const PeakDetectorState& s, double* buffer,
                     const double* block, std::int64_t r) {
  const std::int64_t w = s.width;
  double* history = buffer + s.historyAt;
  if (r >= w) {
    std::memcpy(history, block + (r - w), static_cast<std::size_t>(w) * sizeof(double));
    return;
  }
  std::memmove(history, history + r, static_cast<std::size_t>(w - r) * sizeof(double));
  std::memcpy(history + (w - r), block, static_cast<std::size_t>(r) * sizeof(double));
}

StatusCode ProcessPeakBlock(PeakDetectorRequest* q, PeakDetectorState* s,
                            double* buffer) {
  const std::int64_t w = s->width;
  const double* block = q->samples;
  std::int64_t r = q->count;
  if (s->historyCount < w) {
    const std::int64_t take = w - s->historyCount;
    std::memcpy(buffer + s->historyAt + s->historyCount, block,
                static_cast<std::size_t>(take) * sizeof(double));
    s->historyCount = static_cast<std::int32_t>(w);
    block += take;
    r -= take;
  }
  const double* filter = buffer + s->filterAt;
  double* previous = buffer + s->previousAt;
  const std::int64_t windows = q->endOfData ? r + 1 : r;
  for (std::int64_t i = 0; i < windows; ++i) {
    const double* y = PeakWindowView(*s, buffer, block, i);
    double c[3];
    Fit(filter, y, s->width, c);
    const std::int32_t flag = SlopeFlag(c);
    if (s->windowsDone == 0) s->slopeFlag = flag;
    const bool examine =
        w < 5 ? (q->valleys ? c[2] > 0.0 : c[2] < 0.0) : flag != s->slopeFlag;
    if (examine) {
      const StatusCode status = EvaluatePeakCandidate(q, *s, c, previous);
      if (status != kSuccess) return status;
    }
    s->slopeFlag = flag;
    previous[0] = c[0];
    previous[1] = c[1];
    previous[2] = c[2];
    ++s->windowsDone;
  }
  SavePeakHistory(*s, buffer, block, r);
  return kSuccess;
}

// A fresh stream in the context: buffer, state and fit filter.
StatusCode InitialiseStream(ThreadContext* context, std::int32_t w) {
  FreeBlock(context->peakBuffer);
  context->peakBuffer = nullptr;
  std::int64_t size = 0;
  if (!CheckedMultiply(40, w, &size) || !CheckedAdd(size, 36, &size) ||
      AllocateArray(&context->peakBuffer, size) != kSuccess) {
    return kNoMemory;
  }
  if (context->peakState == nullptr &&
      AllocateArray(&context->peakState, 1) != kSuccess) {
    return kNoMemory;
  }
  PeakDetectorState* s = context->peakState;
  const std::int64_t wide = w;
  *s = PeakDetectorState{w, 0, 0, 0, 0, 3 * wide, 4 * wide, 5 * wide};
  return BuildFitFilter(context->peakBuffer + s->filterAt, w);
}

}  // namespace

void ReleasePeakDetector(ThreadContext* context) { EndStream(context); }

StatusCode RunPeakDetector(const double* x, std::int32_t n, double threshold,
                           std::int32_t width, std::uint32_t valleys,
                           std::int32_t initialize, std::int32_t endOfData,
                           PeakResults* out) {
  ThreadContext* context = GetThreadContext();
  if (context == nullptr) return kNoMemory;
  // Whatever a thread leaves in its context is freed with the context.
  SetContextReleaseHook(&ReleasePeakDetector);
  if (width < 3 || width > kPeakWidthMax) {
    EndStream(context);
    return kInvalidSelection;
  }
  *out = PeakResults{0, nullptr, nullptr, nullptr};
  StatusCode status = kSuccess;
  if (initialize != 0) {
    status = InitialiseStream(context, width);
  } else if (context->peakState == nullptr || context->peakBuffer == nullptr) {
    status = kStateNotInitialised;
  } else if (context->peakState->width != width) {
    status = kInvalidSelection;
  }
  if (status == kSuccess && n < width) status = kWidthRange;
  PeakDetectorRequest q{x, n, threshold, valleys != 0, endOfData != 0,
                        PeakResults{0, nullptr, nullptr, nullptr}, 0};
  if (status == kSuccess) {
    status = ProcessPeakBlock(&q, context->peakState, context->peakBuffer);
  }
  if (status == kSuccess && q.results.count > 0) {
    status = ResizeResults(&q.results, q.results.count);
  }
  if (status != kSuccess) {
    FreeResults(&q.results);
    EndStream(context);
    return status;
  }
  if (endOfData != 0) EndStream(context);
  *out = q.results;
  return kSuccess;
}

StatusCode ThresholdRuns(const double* x, std::int32_t n, double threshold,
                         std::int32_t width, std::int32_t* indices,
                         std::int32_t* count) {
  *count = 0;
  if (n < 1) return kSamplesNotPositive;
  if (width < 1 || width >= n) return kWidthRange;
  std::int32_t found = 0;
  std::int32_t i = 0;
  while (i < n) {
    if (x[i] < threshold) {
      ++i;
      continue;
    }
    const std::int32_t start = i;
    while (i < n && !(x[i] < threshold)) ++i;
    if (i - start >= width) indices[found++] = start;
    ++i;  // the sample that ended the run is below the threshold
  }
  *count = found;
  return kSuccess;
}

}  // namespace qen
