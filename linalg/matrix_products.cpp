// Matrix, vector, outer and Kronecker products.
#include "linalg/matrix_products.h"

#include "frame/complex_ops.h"
#include "linalg/lapack_kernels.h"

namespace qen {

namespace {

// The checks and special cases shared by both matrix products: true when
// the BLAS product must run, else false with the status to return.
template <typename FillNaN>
bool ProductNeedsKernel(std::int32_t m, std::int32_t k, std::int32_t n,
                        FillNaN fill, StatusCode* status) {
  *status = kSuccess;
  // Zero is let through here, since an empty product is a valid request handled below.
  if (m < 0 || k < 0 || n < 0) {
    *status = kSamplesNotPositive;
    return false;
  }
  // Tested before k, so a result without elements is never filled, even when k is 0 too.
  if (m == 0 || n == 0) return false;
  if (k == 0) {
    // With no inner dimension there is nothing to sum; the m * n results become NaN, and the
    // status stays at the success set on entry.
    fill(ElementCount(m, n));
    return false;
  }
  return true;
}

// Turns ComplexMultiply's two output pointers into a returned value, the form that Kronecker and
// Outer expect of their product argument.
ComplexValue Times(const ComplexValue& a, const ComplexValue& b) {
  ComplexValue z;
  ComplexMultiply(a.re, a.im, b.re, b.im, &z.re, &z.im);
  return z;
}

// K[i*rowsB + p][j*colsB + q] = A[i][j] * B[p][q] with the product `times`.
template <typename T, typename Times>
StatusCode Kronecker(const T* A, const T* B, std::int32_t rowsA,
                     std::int32_t colsA, std::int32_t rowsB, std::int32_t colsB,
                     T* K, Times times) {
  if (rowsA < 1 || colsA < 1 || rowsB < 1 || colsB < 1) return kSamplesNotPositive;
  // Row length of K, held in 64 bits so that the offsets built from it below are 64-bit too.
  const std::int64_t kCols = ElementCount(colsA, colsB);
  for (std::int64_t i = 0; i < rowsA; ++i) {
    for (std::int64_t j = 0; j < colsA; ++j) {
      const T a = A[i * colsA + j];
      for (std::int64_t p = 0; p < rowsB; ++p) {
        // Start of row p of the block that belongs to A[i][j]. With colsA = 2 and a 2 x 3 matrix
        // B, kCols is 6, and i = 1, j = 1, p = 0 gives 2 * 6 + 3 = 15.
        T* out = K + (i * rowsB + p) * kCols + j * colsB;
        const T* b = B + p * colsB;
        for (std::int64_t q = 0; q < colsB; ++q) out[q] = times(a, b[q]);
      }
    }
  }
  return kSuccess;
}

// Row i of P is y scaled by x[i]: x = (2, 3) and y = (1, 4, 5) give the rows (2, 8, 10) and (3,
// 12, 15).
template <typename T, typename Times>
StatusCode Outer(const T* x, std::int32_t n, const T* y, std::int32_t m, T* P,
                 Times times) {
  if (n < 1 || m < 1) return kSamplesNotPositive;
  for (std::int64_t i = 0; i < n; ++i) {
    T* row = P + i * m;
    for (std::int64_t j = 0; j < m; ++j) row[j] = times(x[i], y[j]);
  }
  return kSuccess;
}

// Wraps the built-in product as a function so that real matrices can use the same templates as
// complex ones.
double RealTimes(double a, double b) { return a * b; }

}  // namespace

StatusCode MatrixMultiply(const double* A, const double* B, std::int32_t m,
                          std::int32_t k, std::int32_t n, double* C) {
  StatusCode status;
  // Runs only for k = 0, when dgemm is skipped; the count is 64-bit because m * n may exceed 32
  // bits.
  const auto fill = [C](std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) C[i] = kQuietNaN;
  };
  if (!ProductNeedsKernel(m, k, n, fill, &status)) return status;
  // BLAS takes the sizes as m, n, k, not in this function's order. In row-major storage the
  // leading dimensions are row lengths: k for A, n for B and C. With beta 0 the old contents of C
  // don't enter the result, so C may be uninitialized.
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.0, A, k, B,
              n, 0.0, C, n);
  return kSuccess;
}

StatusCode ComplexMatrixMultiply(const ComplexValue* A, const ComplexValue* B,
                                 std::int32_t m, std::int32_t k, std::int32_t n,
                                 ComplexValue* C) {
  StatusCode status;
  const auto fill = [C](std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) PresetComplexNaN(&C[i]);
  };
  if (!ProductNeedsKernel(m, k, n, fill, &status)) return status;
  // The CBLAS complex routines take alpha and beta by address, hence the named constants.
  const ComplexValue one{1.0, 0.0};
  const ComplexValue zero{0.0, 0.0};
  cblas_zgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, &one, A, k, B,
              n, &zero, C, n);
  return kSuccess;
}

StatusCode MatrixVectorProduct(const double* A, std::int32_t m, std::int32_t n,
                               const double* x, double* y) {
  if (m < 0 || n < 0) return kSamplesNotPositive;
  // For n = 0 and m > 0 y keeps its old contents, whereas MatrixMultiply with k = 0 fills its
  // result with NaN.
  if (m == 0 || n == 0) return kSuccess;
  cblas_dgemv(CblasRowMajor, CblasNoTrans, m, n, 1.0, A, n, x, 1, 0.0, y, 1);
  return kSuccess;
}

StatusCode ComplexMatrixVectorProduct(const ComplexValue* A, std::int32_t m,
                                      std::int32_t n, const ComplexValue* x,
                                      ComplexValue* y) {
  if (m < 0 || n < 0) return kSamplesNotPositive;
  if (m == 0 || n == 0) return kSuccess;
  const ComplexValue one{1.0, 0.0};
  const ComplexValue zero{0.0, 0.0};
  // The leading dimension is n, the row length of A, and both vectors are contiguous.
  cblas_zgemv(CblasRowMajor, CblasNoTrans, m, n, &one, A, n, x, 1, &zero, y, 1);
  return kSuccess;
}

StatusCode DotProduct(const double* x, const double* y, std::int32_t n,
                      double* result) {
  // An empty vector is refused rather than given the empty sum 0.
  if (n < 1) return kSamplesNotPositive;
  *result = cblas_ddot(n, x, 1, y, 1);
  return kSuccess;
}

StatusCode ComplexDotProduct(const ComplexValue* x, const ComplexValue* y,
                             std::int32_t n, ComplexValue* result) {
  if (n < 1) return kSamplesNotPositive;
  // The complex result comes back through the pointer, not as a return value. For one element x =
  // y = i it is conj(i) * i = 1, where a product without conjugation would give -1.
  cblas_zdotc_sub(n, x, 1, y, 1, result);
  return kSuccess;
}

// The norm is real: for x = (3 + 4i, 12i) it is sqrt(9 + 16 + 144) = 13.
StatusCode ComplexVectorNorm(const ComplexValue* x, std::int32_t n, double* norm) {
  if (n < 1) return kSamplesNotPositive;
  *norm = cblas_dznrm2(n, x, 1);
  return kSuccess;
}

StatusCode OuterProduct(const double* x, std::int32_t n, const double* y,
                        std::int32_t m, double* P) {
  return Outer(x, n, y, m, P, RealTimes);
}

StatusCode ComplexOuterProduct(const ComplexValue* x, std::int32_t n,
                               const ComplexValue* y, std::int32_t m,
                               ComplexValue* P) {
  // Times here is the complex product function above; inside Outer the same name is the template
  // parameter for the callable's type.
  return Outer(x, n, y, m, P, Times);
}

StatusCode KroneckerProduct(const double* A, const double* B,
                            std::int32_t rowsA, std::int32_t colsA,
                            std::int32_t rowsB, std::int32_t colsB, double* K) {
  // The order of the factors matters: exchanging A and B gives the same values at other positions
  // of K.
  return Kronecker(A, B, rowsA, colsA, rowsB, colsB, K, RealTimes);
}

StatusCode ComplexKroneckerProduct(const ComplexValue* A, const ComplexValue* B,
                                   std::int32_t rowsA, std::int32_t colsA,
                                   std::int32_t rowsB, std::int32_t colsB,
                                   ComplexValue* K) {
  // Times multiplies without conjugating, so K holds plain products of the elements.
  return Kronecker(A, B, rowsA, colsA, rowsB, colsB, K, Times);
}

}  // namespace qen
