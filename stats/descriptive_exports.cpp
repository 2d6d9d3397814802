// Entry points of the descriptive statistics.  Each forwards to one routine
// of stats/descriptive; the all-modes export copies the routine's list into
// the caller's array and frees it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frame/memory.h"
#include "quenmath.h"
#include "stats/descriptive.h"

extern "C" {

// The bin centres and the count array belong to the caller; nbins comes last here, whereas
// QenFunc124 takes it ahead of its output.
StatusCode QenFunc90(const double* x, int32_t n, double base, double top,
                     int32_t* counts, double* binCenters, int32_t nbins) {
  return qen::Histogram(x, n, base, top, counts, binCenters, nbins);
}

StatusCode QenFunc122(const double* x, int32_t n, double* mean) {
  return qen::ArrayMean(x, n, mean);
}

StatusCode QenFunc123(const double* x, int32_t n, double* median) {
  return qen::ArrayMedian(x, n, median);
}

StatusCode QenFunc124(const double* x, int32_t n, double base, double top,
                      int32_t nbins, double* mode) {
  return qen::ArrayMode(x, n, base, top, nbins, mode);
}

StatusCode QenFunc125(const double* x, int32_t n, int32_t order,
                      double* moment) {
  return qen::ArrayMoment(x, n, order, moment);
}

StatusCode QenFunc132(double* x, int32_t n, double* y, double* mean,
                      double* standardDeviation) {
  return qen::NormalizeArray(x, n, y, mean, standardDeviation);
}

StatusCode QenFunc133(double* x, int32_t rows, int32_t cols, double* y,
                      double* mean, double* standardDeviation) {
  return qen::NormalizeMatrix(x, rows, cols, y, mean, standardDeviation);
}

StatusCode QenFunc150(const double* x, int32_t n, double* rms) {
  return qen::ArrayRms(x, n, rms);
}

StatusCode QenFunc160(double* x, int32_t n, int32_t descending, double* y) {
  return qen::SortArray(x, n, descending, y);
}

// Has the same signature as QenFunc184, but the second output is the standard deviation, not the
// variance. The compiler cannot catch a mix-up of the two.
StatusCode QenFunc166(const double* x, int32_t n, double* mean,
                      double* standardDeviation) {
  return qen::MeanAndStdDev(x, n, mean, standardDeviation);
}

StatusCode QenFunc184(const double* x, int32_t n, double* mean,
                      double* variance) {
  return qen::MeanAndVariance(x, n, mean, variance);
}

// On entry *count is the room in modes, on return the number of modes found, which may be larger.
// With room for 3 and 5 found, 3 are copied and *count becomes 5, so a caller detects a cut list
// by comparing the two.
StatusCode QenFunc340(const double* x, int32_t n, int32_t nbins,
                      double* modes, int32_t* count) {
  // Must be read before either exit path overwrites *count.
  const int32_t capacity = *count;
  double* list = nullptr;
  int32_t found = 0;
  const StatusCode status = qen::ArrayModes(x, n, nbins, &list, &found);
  // Only a negative status stops here; zero or a positive one still delivers the list and is
  // passed on unchanged.
  if (status < 0) {
    *count = 0;
    return status;
  }
  // A negative capacity counts as 0, which keeps the size conversion below from turning it into a
  // huge length.
  const int32_t copied = std::min(found, std::max(capacity, 0));
  // With nothing to copy, neither pointer is touched, so modes may be null when the capacity is 0.
  if (copied > 0) {
    std::memcpy(modes, list, static_cast<std::size_t>(copied) * sizeof(double));
  }
  qen::FreeBlock(list);
  *count = found;
  return status;
}

StatusCode QenFunc369(const ComplexValue* z, int32_t n, double* rms) {
  return qen::ComplexArrayRms(z, n, rms);
}

}  // extern "C"
