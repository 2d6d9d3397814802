/*
 * Computes statistics of caller-owned sample arrays, returning a status code and writing results
 * through pointers. Work that must reorder values or count bins is done in scratch blocks, so the
 * input changes only when an in-place sort or normalization is asked for. The histogram serves
 * both the single-mode and the binned multi-mode search, while the sort serves the median and the
 * search for runs of equal values. Mode lists are built inside scratch and then copied to a block
 * the caller owns.
 */
#include "stats/descriptive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "frame/array_ops.h"
#include "frame/memory.h"

namespace qen {
namespace {

constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// Counts and centres of nbins bins in scratch, filled by Histogram; -20001
// when the scratch cannot be had.
struct HistogramScratch {
  ScratchArray<std::int32_t> counts;
  ScratchArray<double> centers;
  StatusCode Fill(const double* x, std::int32_t n, double base, double top,
                  std::int32_t nbins) {
    // Histogram writes every bin of both blocks, so both must exist first. The callers have
    // already established nbins >= 1.
    if (counts.Allocate(nbins) != kSuccess ||
        centers.Allocate(nbins) != kSuccess) {
      return kNoMemory;
    }
    return Histogram(x, n, base, top, counts.get(), centers.get(), nbins);
  }
};

// Mean and standard deviation over a 64-bit count (the matrix form can hold
// more than a 32-bit count of values only after its own check).
void MeanAndDeviation(const double* x, std::int64_t n, double* mean,
                      double* sd) {
  double sum = 0.0;
  for (std::int64_t i = 0; i < n; ++i) sum += x[i];
  const double m = sum / static_cast<double>(n);
  // Subtracting the mean before squaring avoids the cancellation that sum x^2 / n - mean^2 suffers
  // when the values are large and close together.
  double squares = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double d = x[i] - m;
    squares += d * d;
  }
  *mean = m;
  *sd = std::sqrt(squares / static_cast<double>(n));
}

void Standardize(const double* x, std::int64_t n, double* y, double mean,
                 double sd) {
  // With sd = 0 the factor is infinite, and a zero difference times infinity gives NaN. Each
  // element is read before it is written, so y may be x.
  const double f = 1.0 / sd;
  for (std::int64_t i = 0; i < n; ++i) y[i] = (x[i] - mean) * f;
}

// d^order by order - 1 multiplications.  Once the running power is 0, an
// infinity, NaN or (for |d| = 1) of magnitude 1, further multiplications can
// change only its sign, so the loop stops there and applies the parity of
// the remaining steps: the value is the same, and a huge order cannot keep
// the loop running for billions of steps per element.
double IntegerPower(double d, std::int32_t order) {
  double p = d;
  for (std::int32_t k = 1; k < order; ++k) {
    const double a = std::fabs(p);
    if (a == 0.0 || std::isinf(a) || std::isnan(a) ||
        (a == 1.0 && std::fabs(d) == 1.0)) {
      // For d = -1 and order 4 the loop stops at k = 1 with 3 steps remaining; 3 is odd, so -p = 1
      // is returned.
      const std::int32_t remaining = order - k;
      if (std::isnan(a)) return p;
      return (d < 0.0 && remaining % 2 != 0) ? -p : p;
    }
    p *= d;
  }
  return p;
}

}  // namespace

StatusCode ArrayMean(const double* x, std::int32_t n, double* mean) {
  if (n < 1) return kSamplesNotPositive;
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += x[i];
  *mean = sum / static_cast<double>(n);
  return kSuccess;
}

StatusCode MeanAndVariance(const double* x, std::int32_t n, double* mean,
                           double* variance) {
  if (n < 1) return kSamplesNotPositive;
  // For 1, 2, 3, 4 the sums are 10 and 30, so the mean is 2.5 and the variance 7.5 - 6.25 = 1.25.
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    s1 += x[i];
    s2 += x[i] * x[i];
  }
  const double m = s1 / static_cast<double>(n);
  *mean = m;
  *variance = s2 / static_cast<double>(n) - m * m;
  return kSuccess;
}

StatusCode MeanAndStdDev(const double* x, std::int32_t n, double* mean,
                         double* sd) {
  if (n < 1) return kSamplesNotPositive;
  MeanAndDeviation(x, n, mean, sd);
  return kSuccess;
}

StatusCode ArrayRms(const double* x, std::int32_t n, double* rms) {
  if (n < 1) return kSamplesNotPositive;
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += x[i] * x[i];
  *rms = std::sqrt(sum / static_cast<double>(n));
  return kSuccess;
}

StatusCode ComplexArrayRms(const ComplexValue* z, std::int32_t n,
                           double* rms) {
  if (n < 1) {
    *rms = kQuietNaN;
    return kSamplesNotPositive;
  }
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    // The squared magnitude needs no square root per element: 3 + 4i adds 25.
    sum += z[i].re * z[i].re + z[i].im * z[i].im;
  }
  *rms = std::sqrt(sum / static_cast<double>(n));
  return kSuccess;
}

StatusCode ArrayMoment(const double* x, std::int32_t n, std::int32_t order,
                       double* moment) {
  if (n < 1) return kSamplesNotPositive;
  if (order < 1) return kOrderNotPositive;
  double mean = 0.0;
  // The status can be dropped because n < 1, the one failure of ArrayMean, was ruled out above.
  ArrayMean(x, n, &mean);
  double sum = 0.0;
  // For 1, 2, 6 and order 3 the mean is 3, and the terms -8, -1 and 27 give 18 / 3 = 6.
  for (std::int32_t i = 0; i < n; ++i) sum += IntegerPower(x[i] - mean, order);
  *moment = sum / static_cast<double>(n);
  return kSuccess;
}

StatusCode SortArray(double* x, std::int32_t n, std::int32_t descending,
                     double* y) {
  if (n < 1) return kSamplesNotPositive;
  double* s = x;
  if (y != nullptr) {
    // memmove allows x and y to overlap partly; the copy is skipped when they are the same array.
    if (y != x) std::memmove(y, x, static_cast<std::size_t>(n) * sizeof(double));
    s = y;
  }
  // This exit comes after the copy, so y is filled even for a single value.
  if (n == 1) return kSuccess;
  // Gather the NaNs at the front: positions k .. i-1 hold no NaN, so each
  // later NaN trades places with the first of them.
  std::int32_t k = 0;
  while (k < n && std::isnan(s[k])) ++k;
  // Traced on 3, NaN, 1, NaN: i = 1 gives NaN, 3, 1, NaN and i = 3 gives NaN, NaN, 1, 3, with k
  // ending at 2.
  for (std::int32_t i = k + 1; i < n; ++i) {
    if (std::isnan(s[i])) {
      s[i] = s[k];
      s[k] = kQuietNaN;
      ++k;
    }
  }
  // NaN breaks the strict weak ordering that std::sort requires, so only the values from k on are
  // sorted. If all are NaN the range is empty.
  if (descending != 0) {
    std::sort(s + k, s + n, std::greater<double>());
  } else {
    std::sort(s + k, s + n);
  }
  return kSuccess;
}

StatusCode ArrayMedian(const double* x, std::int32_t n, double* median) {
  if (n < 1) return kSamplesNotPositive;
  ScratchArray<double> copy;
  if (copy.Allocate(n) != kSuccess) return kNoMemory;
  double* s = copy.get();
  std::memcpy(s, x, static_cast<std::size_t>(n) * sizeof(double));
  if (n > 1) SortArray(s, n, 0, nullptr);
  // The sort puts NaNs first, so testing s[0] alone finds a NaN anywhere in the input.
  if (std::isnan(s[0])) {
    *median = kQuietNaN;
    return kNaNInput;
  }
  if (n % 2 != 0) {
    *median = s[n / 2];
  } else {
    *median = (s[n / 2 - 1] + s[n / 2]) * 0.5;
  }
  return kSuccess;
}

StatusCode Histogram(const double* x, std::int32_t n, double base, double top,
                     std::int32_t* counts, double* centers,
                     std::int32_t nbins) {
  if (top <= base) return kTopNotAboveBase;
  if (n < 1 || nbins < 1) return kSamplesNotPositive;
  // With base 0, top 10 and 5 bins, w is 2 and the centres are 1, 3, 5, 7, 9; the value 3.5 lands
  // in bin floor(1.75) = 1.
  const double w = (top - base) / static_cast<double>(nbins);
  double c = base + 0.5 * w;
  // The counts must be cleared here because the counting loop only increments them.
  for (std::int32_t j = 0; j < nbins; ++j) {
    centers[j] = c;
    c = c + w;
    counts[j] = 0;
  }
  const double scale = 1.0 / w;
  const double bins = static_cast<double>(nbins);
  for (std::int32_t i = 0; i < n; ++i) {
    // The bin is tested as a double: NaN, huge and negative positions never
    // become an integer index.
    const double k = std::floor((x[i] - base) * scale);
    if (k >= 0.0 && k < bins) {
      ++counts[static_cast<std::int32_t>(k)];
    } else if (x[i] == top) {
      // A value equal to top normally gives k = nbins, one past the end; in the example above 10
      // gives 5 and is counted in bin 4.
      ++counts[nbins - 1];
    }
  }
  return kSuccess;
}

StatusCode ArrayMode(const double* x, std::int32_t n, double base, double top,
                     std::int32_t nbins, double* mode) {
  if (nbins < 1) return kSamplesNotPositive;
  HistogramScratch h;
  const StatusCode status = h.Fill(x, n, base, top, nbins);
  if (status != kSuccess) return status;
  // This default stands when every count is 0, since the loop then never finds a bin above best.
  double result = h.centers.get()[0];
  std::int32_t best = 0;
  for (std::int32_t j = 0; j < nbins; ++j) {
    // The strict comparison keeps the earliest bin on a tie: counts 2, 5, 5 select bin 1.
    if (h.counts.get()[j] > best) {
      best = h.counts.get()[j];
      result = h.centers.get()[j];
    }
  }
  *mode = result;
  return kSuccess;
}

namespace {

// The one mode of a nearly constant array.
StatusCode SingleMode(double value, double** modes, std::int32_t* count) {
  ScratchArray<double> list;
  if (list.Allocate(1) != kSuccess) return kNoMemory;
  list.get()[0] = value;
  *modes = list.release();
  *count = 1;
  return kSuccess;
}

// Moves the first `count` values of a scratch list into a block of exactly
// that size.
StatusCode HandOverModes(const double* found, std::int32_t count,
                         double** modes, std::int32_t* out) {
  // Nothing is written for an empty list; the null pointer and zero count set by ArrayModes remain
  // the result.
  if (count == 0) return kSuccess;
  ScratchArray<double> list;
  // The outputs are assigned only after this succeeds, so a failed allocation also leaves them
  // null and 0.
  if (list.Allocate(count) != kSuccess) return kNoMemory;
  std::memcpy(list.get(), found, static_cast<std::size_t>(count) * sizeof(double));
  *modes = list.release();
  *out = count;
  return kSuccess;
}

StatusCode HistogramModes(const double* x, std::int32_t n, std::int32_t nbins,
                          double** modes, std::int32_t* count) {
  double max = 0.0;
  double min = 0.0;
  std::int32_t maxIndex = 0;
  std::int32_t minIndex = 0;
  ArrayMaxMin(x, n, &max, &maxIndex, &min, &minIndex);
  // Equal extremes must be caught before the histogram, which rejects a range whose top is not
  // above its base.
  if (std::fabs(max - min) <= std::fabs(max) * kEpsilon) {
    return SingleMode(max, modes, count);
  }
  HistogramScratch h;
  const StatusCode status = h.Fill(x, n, min, max, nbins);
  if (status != kSuccess) return status;
  const ScratchArray<std::int32_t>& counts = h.counts;
  const ScratchArray<double>& centers = h.centers;
  // The fullest bins in ascending order, collected over the centres array
  // (the write position never passes the read position).
  double* found = centers.get();
  std::int32_t found_count = 0;
  std::int32_t best = 0;
  for (std::int32_t j = 0; j < nbins; ++j) {
    const std::int32_t c = counts.get()[j];
    // A higher count discards the list so far: counts 1, 3, 2, 3 first store centre 0, restart
    // with centre 1, then append centre 3. Empty leading bins are collected too, but vanish at the
    // first nonzero count.
    if (c > best) {
      best = c;
      found_count = 0;
    }
    if (c == best) found[found_count++] = centers.get()[j];
  }
  // A top count of 1 means no two values share a bin, so there is no mode and the call still
  // succeeds.
  if (best <= 1) return kSuccess;
  return HandOverModes(found, found_count, modes, count);
}

StatusCode SortedModes(const double* x, std::int32_t n, double** modes,
                       std::int32_t* count) {
  ScratchArray<double> sorted;
  if (sorted.Allocate(n) != kSuccess) return kNoMemory;
  double* s = sorted.get();
  // The cast is sound because SortArray only reads x when y is a separate array, as the scratch
  // block is here.
  SortArray(const_cast<double*>(x), n, 0, s);
  // After sorting, the first and last values are the extremes. A leading NaN fails this test, and
  // in the loop below each NaN forms a run of length one.
  if (std::fabs(s[0] - s[n - 1]) <= std::fabs(s[0]) * kEpsilon) {
    return SingleMode(s[0], modes, count);
  }
  // Run starts are written over the sorted values already passed.
  std::int32_t found_count = 0;
  // Starting at 1 means only a run of two or more can enter the list. Sorted values 1, 2, 2, 3, 3
  // store 2 on reaching length 2, then append 3 as a tie.
  std::int32_t best = 1;
  std::int32_t i = 0;
  while (i < n) {
    const double first = s[i];
    // The tolerance is measured from the first value of the run, not the previous one, so a slowly
    // rising sequence cannot chain into one long run.
    const double tolerance = std::fabs(first) * kEpsilon;
    std::int32_t j = i + 1;
    while (j < n && std::fabs(first - s[j]) <= tolerance) ++j;
    const std::int32_t length = j - i;
    if (length > best) {
      best = length;
      found_count = 0;
      s[found_count++] = first;
    } else if (length == best && length >= 2) {
      s[found_count++] = first;
    }
    // The next run starts where this one ended, so the scan stays linear after the sort.
    i = j;
  }
  if (best == 1) return kSuccess;
  return HandOverModes(s, found_count, modes, count);
}

}  // namespace

StatusCode ArrayModes(const double* x, std::int32_t n, std::int32_t nbins,
                      double** modes, std::int32_t* count) {
  *modes = nullptr;
  *count = 0;
  if (n < 1) return kSamplesNotPositive;
  // A single value cannot repeat, so it yields an empty list rather than a mode.
  if (n == 1) return kSuccess;
  return nbins > 0 ? HistogramModes(x, n, nbins, modes, count)
                   : SortedModes(x, n, modes, count);
}

StatusCode NormalizeArray(double* x, std::int32_t n, double* y, double* mean,
                          double* sd) {
  if (n < 1) return kSamplesNotPositive;
  double m = 0.0;
  double s = 0.0;
  // Both statistics must be complete before Standardize runs, because a null y makes it overwrite
  // x. For 1, 3 they are 2 and 1, giving -1, 1.
  MeanAndDeviation(x, n, &m, &s);
  Standardize(x, n, y != nullptr ? y : x, m, s);
  *mean = m;
  *sd = s;
  return kSuccess;
}

StatusCode NormalizeMatrix(double* x, std::int32_t rows, std::int32_t cols,
                           double* y, double* mean, double* sd) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  std::int64_t count = 0;
  // The product is formed in 64 bits before the limit is applied: 50000 by 50000 is 2.5e9, above
  // 2147483647, and is refused before any value is read.
  if (!CheckedMultiply(rows, cols, &count) ||
      count > std::numeric_limits<std::int32_t>::max()) {
    return kNoMemory;
  }
  double m = 0.0;
  double s = 0.0;
  // The matrix is treated as one contiguous run of values, so a single mean and deviation apply to
  // all rows and columns.
  MeanAndDeviation(x, count, &m, &s);
  Standardize(x, count, y != nullptr ? y : x, m, s);
  *mean = m;
  *sd = s;
  return kSuccess;
}

StatusCode MeanSquaredError(const double* x, std::int32_t nx, const double* y,
                            std::int32_t ny, double* mse) {
  if (nx < 1 || ny < 1) return kSamplesNotPositive;
  // Only the common leading part is compared: 1, 2, 3 against 1, 4 gives (0 + 4) / 2 = 2, along
  // with the size warning.
  const std::int32_t m = std::min(nx, ny);
  double acc = 0.0;
  for (std::int32_t i = 0; i < m; ++i) {
    const double d = x[i] - y[i];
    acc += d * d;
  }
  *mse = acc / static_cast<double>(m);
  return nx != ny ? kWarnSizesDiffer : kSuccess;
}

}  // namespace qen
