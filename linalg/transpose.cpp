// Transposes by strided BLAS copies (one column of A into one row of the
// result) and the conjugate transpose by a plain walk over A.
#include "linalg/transpose.h"

#include "linalg/lapack_kernels.h"

namespace qen {

namespace {

void TransposeInto(const double* A, std::int32_t rows, std::int32_t cols,
                   double* out) {
  for (std::int32_t j = 0; j < cols; ++j) {
    cblas_dcopy(rows, A + j, cols, out + std::int64_t{j} * rows, 1);
  }
}

void ComplexTransposeInto(const ComplexValue* A, std::int32_t rows,
                          std::int32_t cols, ComplexValue* out) {
  for (std::int32_t j = 0; j < cols; ++j) {
    cblas_zcopy(rows, A + j, cols, out + std::int64_t{j} * rows, 1);
  }
}

void ConjugateTransposeInto(const ComplexValue* A, std::int32_t rows,
                            std::int32_t cols, ComplexValue* out) {
  for (std::int64_t i = 0; i < rows; ++i) {
    const ComplexValue* row = A + i * cols;
    for (std::int64_t j = 0; j < cols; ++j) {
      out[j * rows + i] = {row[j].re, -row[j].im};
    }
  }
}

// Runs `into` on A, into out, or through scratch back over A when out is null.
template <typename T, typename Into>
StatusCode TransposeWith(const T* A, std::int32_t rows, std::int32_t cols,
                         T* out, Into into) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  if (out != nullptr) {
    into(A, rows, cols, out);
    return kSuccess;
  }
  ScratchArray<T> scratch;
  const StatusCode status = scratch.Allocate(ElementCount(rows, cols));
  if (status != kSuccess) return status;
  into(A, rows, cols, scratch.get());
  // An in-place transpose writes over the caller's (writable) A.
  T* target = const_cast<T*>(A);
  const std::int64_t count = ElementCount(rows, cols);
  for (std::int64_t i = 0; i < count; ++i) target[i] = scratch.get()[i];
  return kSuccess;
}

}  // namespace

StatusCode TransposeMatrix(const double* A, std::int32_t rows,
                           std::int32_t cols, double* out) {
  return TransposeWith(A, rows, cols, out, TransposeInto);
}

StatusCode ComplexTransposeMatrix(const ComplexValue* A, std::int32_t rows,
                                  std::int32_t cols, ComplexValue* out) {
  return TransposeWith(A, rows, cols, out, ComplexTransposeInto);
}

StatusCode ConjugateTransposeMatrix(const ComplexValue* A, std::int32_t rows,
                                    std::int32_t cols, ComplexValue* out) {
  return TransposeWith(A, rows, cols, out, ConjugateTransposeInto);
}

}  // namespace qen
