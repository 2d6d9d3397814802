// Entry points of the real array arithmetic.  Each passes its arguments on
// to one routine; the two-dimensional ones pass rows x cols as a wrapped
// 32-bit element count, and QenFunc58 and QenFunc121 first reject
// rows < 1 or cols < 1.
#include "frame/array_ops.h"
#include "quenmath.h"

using qen::WrappedProduct32;

extern "C" {

// A null y makes AbsArray write its results back into x, which is why x is not const here.
StatusCode QenFunc1(double* x, int32_t n, double* y) {
  return qen::AbsArray(x, n, y);
}

StatusCode QenFunc3(const double* x, const double* y, int32_t n, double* z) {
  return qen::AddArrays(x, y, n, z);
}

// AddArrays sees only the product, so its n < 1 test applies to rows x cols after wrapping: 65536
// x 65536 wraps to 0 and returns -20003 with z untouched.
StatusCode QenFunc4(const double* x, const double* y, int32_t rows,
                    int32_t cols, double* z) {
  return qen::AddArrays(x, y, WrappedProduct32(rows, cols), z);
}

StatusCode QenFunc29(double* x, int32_t n) { return qen::ZeroArray(x, n); }

// The upper bound comes before the lower one: passing 0 and then 10 returns -20019. A null y clips
// x in place.
StatusCode QenFunc30(double* x, int32_t n, double upper, double lower,
                     double* y) {
  return qen::ClipArray(x, n, upper, lower, y);
}

StatusCode QenFunc34(const double* src, int32_t n, double* dst) {
  return qen::CopyArray(src, n, dst);
}

StatusCode QenFunc57(const double* x, const double* y, int32_t n, double* z) {
  return qen::DivideArrays(x, y, n, z);
}

StatusCode QenFunc58(const double* x, const double* y, int32_t rows,
                     int32_t cols, double* z) {
  // Two negative dimensions multiply to a positive count: without this test, -2 x -3 would reach
  // DivideArrays as 6 and pass its n < 1 check.
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  return qen::DivideArrays(x, y, WrappedProduct32(rows, cols), z);
}

StatusCode QenFunc115(double* x, int32_t n, double a, double b, double* y) {
  return qen::LinearEvalArray(x, n, a, b, y);
}

StatusCode QenFunc116(double* x, int32_t rows, int32_t cols, double a,
                      double b, double* y) {
  return qen::LinearEvalArray(x, WrappedProduct32(rows, cols), a, b, y);
}

// The indexes are zero-based. On success all four outputs are written without a null test, so the
// caller must supply every pointer.
StatusCode QenFunc120(const double* x, int32_t n, double* max,
                      int32_t* maxIndex, double* min, int32_t* minIndex) {
  return qen::ArrayMaxMin(x, n, max, maxIndex, min, minIndex);
}

StatusCode QenFunc121(const double* x, int32_t rows, int32_t cols,
                      double* max, int32_t* maxRow, int32_t* maxCol,
                      double* min, int32_t* minRow, int32_t* minCol) {
  // ArrayMaxMin2D opens with the same test, which keeps cols = 0 away from the division that turns
  // an index into a row.
  if (rows < 1 || cols < 1) return qen::kSamplesNotPositive;
  return qen::ArrayMaxMin2D(x, rows, cols, max, maxRow, maxCol, min, minRow,
                            minCol);
}

StatusCode QenFunc126(const double* x, const double* y, int32_t n,
                      double* z) {
  return qen::MultiplyArrays(x, y, n, z);
}

StatusCode QenFunc127(const double* x, const double* y, int32_t rows,
                      int32_t cols, double* z) {
  return qen::MultiplyArrays(x, y, WrappedProduct32(rows, cols), z);
}

StatusCode QenFunc128(double* x, int32_t n, double* y) {
  return qen::NegateArray(x, n, y);
}

StatusCode QenFunc140(const double* x, int32_t n, double* product) {
  return qen::ArrayProduct(x, n, product);
}

StatusCode QenFunc149(double* x, int32_t n, double* y) {
  return qen::ReverseArray(x, n, y);
}

StatusCode QenFunc155(double* x, int32_t n, double value) {
  return qen::FillArray(x, n, value);
}

// Positive shifts move the data towards higher indexes and negative ones towards lower. A null y
// shifts x in place.
StatusCode QenFunc156(double* x, int32_t n, int32_t shifts, double* y) {
  return qen::ShiftArray(x, n, shifts, y);
}

StatusCode QenFunc167(const double* x, const double* y, int32_t n,
                      double* z) {
  return qen::SubtractArrays(x, y, n, z);
}

StatusCode QenFunc168(const double* x, const double* y, int32_t rows,
                      int32_t cols, double* z) {
  return qen::SubtractArrays(x, y, WrappedProduct32(rows, cols), z);
}

// y needs room for length elements, not n, and receives x[index] to x[index + length - 1].
StatusCode QenFunc169(const double* x, int32_t n, int32_t index,
                      int32_t length, double* y) {
  return qen::ArraySubset(x, n, index, length, y);
}

StatusCode QenFunc170(const double* x, int32_t n, double* sum) {
  return qen::SumArray(x, n, sum);
}

StatusCode QenFunc171(const double* x, int32_t rows, int32_t cols,
                      double* sum) {
  return qen::SumArray(x, WrappedProduct32(rows, cols), sum);
}

}  // extern "C"
