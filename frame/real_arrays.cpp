// Element-wise arithmetic, block moves, reductions and extremum search on
// real arrays.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "frame/array_ops.h"

namespace qen {
namespace {

// Byte count of n doubles; n >= 1 and n < 2^31, so this cannot overflow.
std::size_t ByteCount(std::int32_t n) {
  return static_cast<std::size_t>(n) * sizeof(double);
}

// The output of a routine whose null output means "over the input".  The
// input is then the caller's writable array.
double* OutputOrInput(const double* x, double* y) {
  // Writing through the cast is defined only when the array itself is not const; the exports that
  // can pass a null y here take x as double*.
  return y != nullptr ? y : const_cast<double*>(x);
}

}  // namespace

StatusCode AbsArray(const double* x, std::int32_t n, double* y) {
  if (n < 1) return kSamplesNotPositive;
  double* out = OutputOrInput(x, y);
  for (std::int32_t i = 0; i < n; ++i) out[i] = std::fabs(x[i]);
  return kSuccess;
}

StatusCode AddArrays(const double* x, const double* y, std::int32_t n,
                     double* z) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) z[i] = x[i] + y[i];
  return kSuccess;
}

StatusCode SubtractArrays(const double* x, const double* y, std::int32_t n,
                          double* z) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) z[i] = x[i] - y[i];
  return kSuccess;
}

StatusCode MultiplyArrays(const double* x, const double* y, std::int32_t n,
                          double* z) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) z[i] = x[i] * y[i];
  return kSuccess;
}

// Divisors are tested as the loop reaches them. With y = {2, 0, 4}, z[0] is written, then the call
// returns -20060 and z[1] and z[2] keep their old values.
StatusCode DivideArrays(const double* x, const double* y, std::int32_t n,
                        double* z) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int32_t i = 0; i < n; ++i) {
    // Negative zero equals 0.0 and is refused too; a NaN divisor is not, and gives a NaN quotient.
    if (y[i] == 0.0) return kDivideByZero;
    z[i] = x[i] / y[i];
  }
  return kSuccess;
}

StatusCode ClipArray(const double* x, std::int32_t n, double upper,
                     double lower, double* y) {
  if (n < 1) return kSamplesNotPositive;
  // A NaN bound passes this ordered comparison and then clips nothing on its side. Equal bounds
  // are accepted.
  if (upper < lower) return kUpperBelowLower;
  double* out = OutputOrInput(x, y);
  for (std::int32_t i = 0; i < n; ++i) {
    double v = x[i];
    if (v > upper) {
      out[i] = upper;
    } else if (v < lower) {
      out[i] = lower;
    } else {
      // A NaN sample fails both comparisons and is copied through here.
      out[i] = v;
    }
  }
  return kSuccess;
}

StatusCode LinearEvalArray(const double* x, std::int32_t n, double a, double b,
                           double* y) {
  if (n < 1) return kSamplesNotPositive;
  double* out = OutputOrInput(x, y);
  for (std::int32_t i = 0; i < n; ++i) {
    double product = x[i] * a;
    out[i] = product + b;
  }
  return kSuccess;
}

StatusCode NegateArray(const double* x, std::int32_t n, double* y) {
  if (n < 1) return kSamplesNotPositive;
  double* out = OutputOrInput(x, y);
  // Unary minus turns 0.0 into -0.0, which 0.0 - x[i] would not do.
  for (std::int32_t i = 0; i < n; ++i) out[i] = -x[i];
  return kSuccess;
}

// NaN samples are skipped, and strict comparisons keep the first of equal values: {NaN, 2, 5, 2,
// 5} gives max 5 at index 2 and min 2 at index 1. An array of NaNs alone still succeeds, with NaN
// for both values and -1 for both indexes.
StatusCode ArrayMaxMin(const double* x, std::int32_t n, double* max,
                       std::int32_t* maxIndex, double* min,
                       std::int32_t* minIndex) {
  if (n < 1) return kSamplesNotPositive;
  double largest = std::numeric_limits<double>::quiet_NaN();
  double smallest = largest;
  std::int32_t largestAt = -1;
  std::int32_t smallestAt = -1;
  std::int32_t i = 0;
  while (i < n && std::isnan(x[i])) ++i;
  if (i < n) {
    // Both extremes start from the first number found, because no comparison with the initial NaN
    // would ever be true.
    largest = smallest = x[i];
    largestAt = smallestAt = i;
    for (++i; i < n; ++i) {
      double v = x[i];
      if (std::isnan(v)) continue;
      // smallest <= largest holds throughout, so a new maximum cannot also be a new minimum.
      if (v > largest) {
        largest = v;
        largestAt = i;
      } else if (v < smallest) {
        smallest = v;
        smallestAt = i;
      }
    }
  }
  *max = largest;
  *maxIndex = largestAt;
  *min = smallest;
  *minIndex = smallestAt;
  return kSuccess;
}

StatusCode ArrayMaxMin2D(const double* x, std::int32_t rows, std::int32_t cols,
                         double* max, std::int32_t* maxRow,
                         std::int32_t* maxCol, double* min,
                         std::int32_t* minRow, std::int32_t* minCol) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  std::int32_t maxIndex = -1;
  std::int32_t minIndex = -1;
  StatusCode status = ArrayMaxMin(x, WrappedProduct32(rows, cols), max,
                                  &maxIndex, min, &minIndex);
  // A product that wraps below 1 is an argument error like any other: the
  // outputs stay untouched.
  if (status != kSuccess) return status;
  *maxRow = *maxCol = *minRow = *minCol = -1;
  // Here every element was NaN, and dividing would mislead: -1 / 3 is row 0. Otherwise the flat
  // index is row-major: with cols = 3, index 5 is row 1, column 2.
  if (maxIndex < 0) return kSuccess;
  *maxRow = maxIndex / cols;
  *maxCol = maxIndex % cols;
  *minRow = minIndex / cols;
  *minCol = minIndex % cols;
  return kSuccess;
}

StatusCode ArrayProduct(const double* x, std::int32_t n, double* product) {
  if (n < 1) return kSamplesNotPositive;
  double p = 1.0;
  // A zero does not end the loop, so a later infinity or NaN still turns the product into NaN.
  for (std::int32_t i = 0; i < n; ++i) p *= x[i];
  *product = p;
  return kSuccess;
}

StatusCode SumArray(const double* x, std::int32_t n, double* sum) {
  if (n < 1) return kSamplesNotPositive;
  double s = 0.0;
  for (std::int32_t i = 0; i < n; ++i) s += x[i];
  *sum = s;
  return kSuccess;
}

StatusCode ReverseArray(const double* x, std::int32_t n, double* y) {
  if (n < 1) return kSamplesNotPositive;
  double* out = OutputOrInput(x, y);
  // Copying straight into the same array would overwrite samples not yet read, so pairs are
  // swapped from the ends: n = 5 swaps 0 with 4 and 1 with 3. Only identical pointers are
  // detected, so a separate y must not partly overlap x.
  if (out == x) {
    for (std::int32_t i = 0, j = n - 1; i < j; ++i, --j) {
      double t = out[i];
      out[i] = out[j];
      out[j] = t;
    }
  } else {
    for (std::int32_t i = 0; i < n; ++i) out[n - 1 - i] = x[i];
  }
  return kSuccess;
}

StatusCode FillArray(double* x, std::int32_t n, double value) {
  if (n < 1) return kSamplesNotPositive;
  // Stored as bits so that every NaN payload, signalling ones included,
  // arrives unchanged.
  for (std::int32_t i = 0; i < n; ++i) {
    std::memcpy(&x[i], &value, sizeof value);
  }
  return kSuccess;
}

StatusCode ZeroArray(double* x, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  std::memset(x, 0, ByteCount(n));
  return kSuccess;
}

StatusCode CopyArray(const double* src, std::int32_t n, double* dst) {
  if (n < 1) return kSamplesNotPositive;
  // memmove, unlike memcpy, allows src and dst to overlap.
  std::memmove(dst, src, ByteCount(n));
  return kSuccess;
}

StatusCode ShiftArray(const double* x, std::int32_t n, std::int32_t shifts,
                      double* y) {
  if (n < 1) return kSamplesNotPositive;
  // |shifts| in 64 bits: -INT32_MIN does not fit in 32.
  std::int64_t magnitude = shifts < 0 ? -static_cast<std::int64_t>(shifts)
                                      : static_cast<std::int64_t>(shifts);
  // A magnitude equal to n is accepted: kept becomes 0 and the whole output is zeros.
  if (magnitude > n) return kShiftsRange;
  double* out = OutputOrInput(x, y);
  std::int32_t m = static_cast<std::int32_t>(magnitude);
  std::int32_t kept = n - m;
  // The data first, by a move that is correct for overlapping ranges, then
  // the zeros.
  if (shifts >= 0) {
    // {1, 2, 3, 4} shifted by 1 gives {0, 1, 2, 3}. In place, clearing the front first would
    // destroy x[0] before it moved.
    if (kept > 0) std::memmove(out + m, x, ByteCount(kept));
    if (m > 0) std::memset(out, 0, ByteCount(m));
  } else {
    if (kept > 0) std::memmove(out, x + m, ByteCount(kept));
    // A negative shift makes m at least 1, so no guard is needed. Shifting {1, 2, 3, 4} by -1
    // gives {2, 3, 4, 0}.
    std::memset(out + kept, 0, ByteCount(m));
  }
  return kSuccess;
}

StatusCode ArraySubset(const double* x, std::int32_t n, std::int32_t index,
                       std::int32_t length, double* y) {
  if (n < 1) return kSamplesNotPositive;
  if (index < 0 || index >= n) return kIndexRange;
  if (length < 1) return kSamplesNotPositive;
  // n - index is at least 1 here; index + length could wrap in 32 bits.
  if (length > n - index) return kIndexLengthRange;
  // With n = 10 and index = 7, a length up to 3 gets here. y may lie inside x.
  std::memmove(y, x + index, ByteCount(length));
  return kSuccess;
}

}  // namespace qen
