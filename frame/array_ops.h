// Element-wise arithmetic on real arrays of doubles, and the block moves,
// reductions and extremum search that the rest of the library builds on.
//
// Every routine returns -20003 when n < 1, before any other check and
// without writing anything.  Inputs are only read, except where a null
// output pointer asks for the result to replace the input (the input must be
// writable then).  Each element is read before the element at the same
// position is written, so an output equal to an input always works; outputs
// that overlap an input at another offset are supported only by the block
// moves (CopyArray, ShiftArray, ArraySubset), which behave like memmove.
// Nothing here allocates or keeps state.
#pragma once

#include <cstdint>

#include "frame/status.h"

namespace qen {

// Element count of a rows x cols array, formed as a 32-bit product that
// wraps modulo 2^32 (so rows = -2, cols = -3 gives 6).  Computed in unsigned
// arithmetic, so the wrap is defined behaviour.  For rows, cols >= 1 the
// result never exceeds the true product; a product that wraps to zero or a
// negative value is rejected by the routines' n < 1 test.
constexpr std::int32_t WrappedProduct32(std::int32_t rows, std::int32_t cols) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(rows) *
                                   static_cast<std::uint32_t>(cols));
}

// y[i] = |x[i]|; a null y writes over x.
StatusCode AbsArray(const double* x, std::int32_t n, double* y);

// z[i] = x[i] + y[i]; z may be x or y.
StatusCode AddArrays(const double* x, const double* y, std::int32_t n,
                     double* z);
// z[i] = x[i] - y[i]; z may be x or y.
StatusCode SubtractArrays(const double* x, const double* y, std::int32_t n,
                          double* z);
// z[i] = x[i] * y[i]; z may be x or y.
StatusCode MultiplyArrays(const double* x, const double* y, std::int32_t n,
                          double* z);
// z[i] = x[i] / y[i] in index order; at the first divisor equal to zero
// (either sign) returns -20060 with z[0 .. i-1] written and the rest of z
// untouched.  NaN and infinite divisors divide normally.
StatusCode DivideArrays(const double* x, const double* y, std::int32_t n,
                        double* z);

// Clips to [lower, upper]: -20019 when upper < lower (an ordered test, so a
// NaN bound passes and clips nothing on its side).  NaN elements pass
// through.  A null y writes over x.
StatusCode ClipArray(const double* x, std::int32_t n, double upper,
                     double lower, double* y);

// y[i] = x[i] * a + b, the product rounded before the addition; a null y
// writes over x.
StatusCode LinearEvalArray(const double* x, std::int32_t n, double a, double b,
                           double* y);

// y[i] = -x[i] (the sign bit flipped: -0.0 for +0.0, NaN stays NaN); a null
// y writes over x.
StatusCode NegateArray(const double* x, std::int32_t n, double* y);

// Largest and smallest element and their first positions, NaN elements
// skipped; +0.0 and -0.0 count as equal.  When every element is NaN, max and
// min are NaN and both indices -1 (status 0).
StatusCode ArrayMaxMin(const double* x, std::int32_t n, double* max,
                       std::int32_t* maxIndex, double* min,
                       std::int32_t* minIndex);

// ArrayMaxMin over a rows x cols array stored row by row, with row and
// column of each extremum (-1 when every element is NaN).  -20003 when
// rows < 1, cols < 1 or the wrapped product is below 1; outputs untouched
// then.
StatusCode ArrayMaxMin2D(const double* x, std::int32_t rows, std::int32_t cols,
                         double* max, std::int32_t* maxRow,
                         std::int32_t* maxCol, double* min,
                         std::int32_t* minRow, std::int32_t* minCol);

// Product of all elements from 1.0, and sum from 0.0, in index order with
// each step rounded; NaN and infinities are not skipped.
StatusCode ArrayProduct(const double* x, std::int32_t n, double* product);
StatusCode SumArray(const double* x, std::int32_t n, double* sum);

// y[n-1-i] = x[i]; a null y, or y equal to x, reverses in place.
StatusCode ReverseArray(const double* x, std::int32_t n, double* y);

// Sets the n elements to the bit pattern of value, or to +0.0.
StatusCode FillArray(double* x, std::int32_t n, double value);
StatusCode ZeroArray(double* x, std::int32_t n);

// Copies n doubles as one block move.
StatusCode CopyArray(const double* src, std::int32_t n, double* dst);

// Shifts by `shifts` places with zero fill: positive towards higher indices,
// negative towards lower.  -20102 when |shifts| > n; |shifts| = n gives all
// zeros.  A null y writes over x.
StatusCode ShiftArray(const double* x, std::int32_t n, std::int32_t shifts,
                      double* y);

// y[j] = x[index + j] for j < length.  Checks in order: n < 1 (-20003),
// index outside [0, n) (-20017), length < 1 (-20003), index + length > n
// (-20018).
StatusCode ArraySubset(const double* x, std::int32_t n, std::int32_t index,
                       std::int32_t length, double* y);

}  // namespace qen
