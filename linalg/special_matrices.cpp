// Builders of the structured matrices: single passes over the output, clear
// and then place values.
#include "linalg/special_matrices.h"

#include <algorithm>

namespace qen {

namespace {

constexpr ComplexValue kComplexZero{0.0, 0.0};

// Arguments come by value, so the result may be stored over either operand. (1 + 2i)(3 + 4i) gives
// -5 + 10i.
ComplexValue Multiply(ComplexValue a, ComplexValue b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

template <typename T>
void FillSquare(T* M, std::int32_t n, T value) {
  // The product is formed in 64 bits: n = 50000 means 2.5e9 elements, beyond the 32-bit range.
  std::fill(M, M + std::int64_t{n} * n, value);
}

// The shared shape of the real and complex builders; T is double or
// ComplexValue, `zero` and `one` its constants.
template <typename T>
StatusCode Identity(std::int32_t n, T* M, T zero, T one) {
  if (n < 1) return kSamplesNotPositive;
  FillSquare(M, n, zero);
  for (std::int64_t i = 0; i < n; ++i) M[i * n + i] = one;
  return kSuccess;
}

// M is cleared before x is read, so x must not overlap M.
template <typename T>
StatusCode Diagonal(const T* x, std::int32_t n, T* M, T zero) {
  if (n < 1) return kSamplesNotPositive;
  FillSquare(M, n, zero);
  for (std::int64_t i = 0; i < n; ++i) M[i * n + i] = x[i];
  return kSuccess;
}

template <typename T>
StatusCode Toeplitz(const T* x, std::int32_t rows, const T* y,
                    std::int32_t cols, T* M) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  for (std::int64_t i = 0; i < rows; ++i) {
    T* row = M + i * cols;
    // Each element is written directly, so no clearing is needed. With x = {1, 2} and y = {9, 5,
    // 6} the rows are 1, 5, 6 and 2, 1, 5; the corner comes from x and the 9 is unused.
    for (std::int64_t j = 0; j < cols; ++j) row[j] = j <= i ? x[i - j] : y[j - i];
  }
  return kSuccess;
}

template <typename T, typename Product>
StatusCode Vandermonde(const T* x, std::int32_t n, T* M, T one, Product times) {
  if (n < 1) return kSamplesNotPositive;
  for (std::int64_t i = 0; i < n; ++i) {
    T* row = M + i * n;
    row[n - 1] = one;
    // Must run from right to left, because each power is built from its right neighbour. For x[i]
    // = 3 and n = 3 the row fills as 1, then 3, then 9. With n = 1 the loop is skipped and the row
    // is just the one.
    for (std::int64_t j = n - 1; j > 0; --j) row[j - 1] = times(row[j], x[i]);
  }
  return kSuccess;
}

// First row c[k+1] * r with the reciprocal r formed once by the caller.
template <typename T, typename Product>
StatusCode Companion(const T* c, std::int32_t n, T* M, T zero, T one, T r,
                     Product times) {
  // No size check here: both callers have already rejected n < 2, so order is at least 1.
  const std::int32_t order = n - 1;
  FillSquare(M, order, zero);
  for (std::int64_t i = 1; i < order; ++i) M[i * order + i - 1] = one;
  // For x^2 - 3x + 2, c = {1, -3, 2} and r = -1 give the first row 3, -2 above the row 1, 0, whose
  // eigenvalues are the roots 1 and 2.
  for (std::int64_t k = 0; k < order; ++k) M[k] = times(c[k + 1], r);
  return kSuccess;
}

// Plain product in function form, so the real builders can share the templates that take Multiply
// for complex data.
double MultiplyReal(double a, double b) { return a * b; }

}  // namespace

StatusCode IdentityMatrix(std::int32_t n, double* M) {
  return Identity(n, M, 0.0, 1.0);
}

StatusCode ComplexIdentityMatrix(std::int32_t n, ComplexValue* M) {
  return Identity(n, M, kComplexZero, ComplexValue{1.0, 0.0});
}

StatusCode DiagonalMatrix(const double* x, std::int32_t n, double* M) {
  return Diagonal(x, n, M, 0.0);
}

StatusCode ComplexDiagonalMatrix(const ComplexValue* x, std::int32_t n,
                                 ComplexValue* M) {
  return Diagonal(x, n, M, kComplexZero);
}

StatusCode ToeplitzMatrix(const double* x, std::int32_t rows, const double* y,
                          std::int32_t cols, double* M) {
  return Toeplitz(x, rows, y, cols, M);
}

StatusCode ComplexToeplitzMatrix(const ComplexValue* x, std::int32_t rows,
                                 const ComplexValue* y, std::int32_t cols,
                                 ComplexValue* M) {
  return Toeplitz(x, rows, y, cols, M);
}

StatusCode VandermondeMatrix(const double* x, std::int32_t n, double* M) {
  return Vandermonde(x, n, M, 1.0, MultiplyReal);
}

StatusCode ComplexVandermondeMatrix(const ComplexValue* x, std::int32_t n,
                                    ComplexValue* M) {
  return Vandermonde(x, n, M, ComplexValue{1.0, 0.0}, Multiply);
}

StatusCode CompanionMatrix(const double* c, std::int32_t n, double* M) {
  // Has to come first, since the call below reads c[0] while preparing its arguments.
  if (n < 2) return kSamplesBelowTwo;
  return Companion(c, n, M, 0.0, 1.0, -1.0 / c[0], MultiplyReal);
}

StatusCode ComplexCompanionMatrix(const ComplexValue* c, std::int32_t n,
                                  ComplexValue* M) {
  if (n < 2) return kSamplesBelowTwo;
  // -1 / c0 = -conj(c0) / |c0|^2.
  const double magnitude2 = c[0].re * c[0].re + c[0].im * c[0].im;
  // The two signs differ because conjugation and negation cancel in the imaginary part: c[0] = 3 +
  // 4i has magnitude2 = 25 and gives r = -0.12 + 0.16i.
  const ComplexValue r{-c[0].re / magnitude2, c[0].im / magnitude2};
  return Companion(c, n, M, kComplexZero, ComplexValue{1.0, 0.0}, r, Multiply);
}

// n matters to the identity alone; the other builders take their size from xLen, and Toeplitz uses
// xLen as rows and yLen as columns. An unknown type returns before M is touched.
StatusCode SpecialMatrix(std::int32_t matrixType, std::int32_t n,
                         const double* x, std::int32_t xLen, const double* y,
                         std::int32_t yLen, double* M) {
  switch (matrixType) {
    case kSpecialIdentity: return IdentityMatrix(n, M);
    case kSpecialDiagonal: return DiagonalMatrix(x, xLen, M);
    case kSpecialToeplitz: return ToeplitzMatrix(x, xLen, y, yLen, M);
    case kSpecialVandermonde: return VandermondeMatrix(x, xLen, M);
    case kSpecialCompanion: return CompanionMatrix(x, xLen, M);
    default: return kInvalidSelection;
  }
}

// Same selectors and size rules as SpecialMatrix; a new type has to be added to both switches to
// be available for real and complex data.
StatusCode ComplexSpecialMatrix(std::int32_t matrixType, std::int32_t n,
                                const ComplexValue* x, std::int32_t xLen,
                                const ComplexValue* y, std::int32_t yLen,
                                ComplexValue* M) {
  switch (matrixType) {
    case kSpecialIdentity: return ComplexIdentityMatrix(n, M);
    case kSpecialDiagonal: return ComplexDiagonalMatrix(x, xLen, M);
    case kSpecialToeplitz: return ComplexToeplitzMatrix(x, xLen, y, yLen, M);
    case kSpecialVandermonde: return ComplexVandermondeMatrix(x, xLen, M);
    case kSpecialCompanion: return ComplexCompanionMatrix(x, xLen, M);
    default: return kInvalidSelection;
  }
}

}  // namespace qen
