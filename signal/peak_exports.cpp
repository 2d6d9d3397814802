// Exports of the block-wise peak and valley detector and the threshold runs.
#include "quenmath.h"
#include "signal/peak_detector.h"

// State is kept per thread, so blocks of two signals fed alternately from one thread would join
// into one stream.
extern "C" QEN_API StatusCode QenFunc194(const double* x, int32_t n, double threshold,
                                         int32_t width, uint32_t peaksOrValleys,
                                         int32_t initialize, int32_t endOfData,
                                         int32_t* count, double** locations,
                                         double** amplitudes,
                                         double** secondDerivatives) {
  // Seeded from the caller's values because a width outside the allowed range returns with the
  // struct untouched; the copies below then write the same values back. All four outputs must
  // therefore be readable on entry.
  qen::PeakResults results{*count, *locations, *amplitudes, *secondDerivatives};
  const StatusCode status = qen::RunPeakDetector(
      x, n, threshold, width, peaksOrValleys, initialize, endOfData, &results);
  *count = results.count;
  *locations = results.locations;
  *amplitudes = results.amplitudes;
  *secondDerivatives = results.secondDerivatives;
  return status;
}

// With threshold 1 and width 2, the samples 0, 5, 5, 0, 5 give the single index 1; the last run is
// too short.
extern "C" QEN_API StatusCode QenFunc237(const double* x, int32_t n, double threshold,
                                         int32_t width, int32_t* indices,
                                         int32_t* count) {
  return qen::ThresholdRuns(x, n, threshold, width, indices, count);
}
