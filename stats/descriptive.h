// Descriptive statistics of real (and, for the RMS, complex) sample arrays.
//
// Every statistic is the population form (divisor n).  Each routine returns
// -20003 when n < 1 with its outputs untouched (ComplexArrayRms writes NaN),
// before any other check.  NaN in the input propagates through the
// arithmetic, except in the median (NaN and -20104), the sort (NaNs first)
// and the histogram (NaN values are ignored).
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quenmath.h"

namespace qen {

// Sum in index order, divided by n.
StatusCode ArrayMean(const double* x, std::int32_t n, double* mean);

// One pass: variance = sum x^2 / n - mean^2, not clamped at 0 (rounding can
// make it slightly negative for nearly constant data).
StatusCode MeanAndVariance(const double* x, std::int32_t n, double* mean,
                           double* variance);

// Two passes: the mean, then sqrt(sum (x - mean)^2 / n).
StatusCode MeanAndStdDev(const double* x, std::int32_t n, double* mean,
                         double* sd);

// sqrt(sum x^2 / n).
StatusCode ArrayRms(const double* x, std::int32_t n, double* rms);
// sqrt(sum (re^2 + im^2) / n); n < 1 writes NaN.
StatusCode ComplexArrayRms(const ComplexValue* z, std::int32_t n, double* rms);

// sum (x - mean)^order / n with the power formed by repeated
// multiplication; -20021 when order < 1.
StatusCode ArrayMoment(const double* x, std::int32_t n, std::int32_t order,
                       double* moment);

// NaNs first (as the default quiet NaN, except a leading run that stays as
// it is), then the other values ascending, or descending when the flag is
// nonzero.  A null y sorts x in place; otherwise x is copied into y first
// and only read.
StatusCode SortArray(double* x, std::int32_t n, std::int32_t descending,
                     double* y);

// Median of a sorted scratch copy: the middle element, or the mean of the
// two middle ones; any NaN gives NaN and -20104; -20001 without scratch.
StatusCode ArrayMedian(const double* x, std::int32_t n, double* median);

// Equal-width histogram of nbins bins over [base, top]: -20101 when
// top <= base (NaN bounds pass), -20003 when n < 1 or nbins < 1.  A value
// whose bin falls outside 0 .. nbins-1 counts in the last bin when it
// equals top and is ignored otherwise, as are NaN values.
StatusCode Histogram(const double* x, std::int32_t n, double base, double top,
                     std::int32_t* counts, double* centers,
                     std::int32_t nbins);

// Centre of the first fullest bin of the histogram (centers[0] when all are
// empty).  nbins < 1 is checked first, then scratch, then the histogram.
StatusCode ArrayMode(const double* x, std::int32_t n, double base, double top,
                     std::int32_t nbins, double* mode);

// All modes.  nbins > 0: the centres of the fullest bins of an nbins
// histogram over [min, max] (none when the top count is 1 or less);
// nbins <= 0: the values that start the longest runs of equal values (within
// a relative eps of the run's first value) in sorted order, runs of length
// one never counting.  A nearly constant array has the one mode max (or
// s[0]).  On success *modes is a block of *count values from AllocateArray
// (null when *count is 0) that the caller frees; on an error *modes is null
// and *count 0.
StatusCode ArrayModes(const double* x, std::int32_t n, std::int32_t nbins,
                      double** modes, std::int32_t* count);

// y = (x - mean) / sd with the population sd; mean and sd are returned.  A
// constant array gives sd = 0 and NaN in every element.  Null y: in place.
StatusCode NormalizeArray(double* x, std::int32_t n, double* y, double* mean,
                          double* sd);
// The same over the rows * cols values of a matrix; -20003 when rows < 1 or
// cols < 1, -20001 when the product exceeds INT32_MAX.
StatusCode NormalizeMatrix(double* x, std::int32_t rows, std::int32_t cols,
                           double* y, double* mean, double* sd);

// Mean of (x[i] - y[i])^2 over i < min(nx, ny); -20003 when nx < 1 or
// ny < 1; the warning 20004 when nx != ny (mse written), else 0.
StatusCode MeanSquaredError(const double* x, std::int32_t nx, const double* y,
                            std::int32_t ny, double* mse);

}  // namespace qen
