// Peaks and valleys of a data stream delivered block by block: a quadratic
// fitted by least squares to every window of `width` samples, its vertex
// reported where the slope changes sign; the stream's state lives in the
// calling thread's context between calls.  And the start of every run of
// samples at or above a threshold.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

inline constexpr std::int32_t kPeakWidthMax = 1073741824;  // 2^30

// Results of one call: three library-allocated arrays of `count` entries
// (null when count is 0), freed by the caller with QenFunc238.
struct PeakResults {
  std::int32_t count;
  double* locations;
  double* amplitudes;
  double* secondDerivatives;
};

// One block of the calling thread's stream.  Checks in order: no thread
// context: -20001; width outside 3 .. 2^30: -20061 (the stream ends, *out
// untouched); then *out is cleared; with initialize the work buffer of
// 40 width + 36 doubles and the state (-20001 when they cannot be had) and
// the fit filter (the status of the pseudo-inverse); without initialize
// and without a stream: -20064; a width other than the stream's: -20061;
// n < width: -20013; growing or trimming the results: -20001.  After
// endOfData or any error the stream ends and its memory is freed; on an
// error *out is count 0 with null arrays.
StatusCode RunPeakDetector(const double* x, std::int32_t n, double threshold,
                           std::int32_t width, std::uint32_t valleys,
                           std::int32_t initialize, std::int32_t endOfData,
                           PeakResults* out);

// Frees the peak detector's state and work buffer of a context (the frame's
// release hook).
struct ThreadContext;
void ReleasePeakDetector(ThreadContext* context);

// Start indices of the runs of at least `width` samples that do not compare
// below the threshold (NaN counts as above).  *count = 0 first; n < 1:
// -20003; width < 1 or width >= n: -20013.  At most (n + 1) / 2 indices are
// written.
StatusCode ThresholdRuns(const double* x, std::int32_t n, double threshold,
                         std::int32_t width, std::int32_t* indices,
                         std::int32_t* count);

}  // namespace qen
