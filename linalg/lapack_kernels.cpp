// Workspace lengths, column-major copies and element tests of the kernel
// layer.
#include "linalg/lapack_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qen {

StatusCode WorkspaceLength(double optimum, lapack_int* lwork) {
  // Written so that NaN fails the test as well.
  if (!(optimum < 2147483648.0)) return kNoMemory;
  // Truncating before the cast lets 2147483647.9, which passes the test above, become the largest
  // 32-bit value. Anything below 1, negative infinity included, becomes 1.
  const double whole = std::trunc(optimum);
  *lwork = whole < 1.0 ? 1 : static_cast<lapack_int>(whole);
  return kSuccess;
}

void CopyRowsToColumns(const double* B, std::int32_t rows, std::int32_t cols,
                       std::int32_t ld, double* block) {
  for (std::int32_t j = 0; j < cols; ++j) {
    // Column j of a row-major matrix starts at B + j and advances by cols. The offset j * ld is
    // formed in 64 bits, since j = 50000 with ld = 50000 already passes the 32-bit range.
    cblas_dcopy(rows, B + j, cols, block + std::int64_t{j} * ld, 1);
  }
}

void ComplexCopyRowsToColumns(const ComplexValue* B, std::int32_t rows,
                              std::int32_t cols, std::int32_t ld,
                              ComplexValue* block) {
  for (std::int32_t j = 0; j < cols; ++j) {
    cblas_zcopy(rows, B + j, cols, block + std::int64_t{j} * ld, 1);
  }
}

void CopyColumnsToRows(const double* block, std::int32_t ld, std::int32_t rows,
                       std::int32_t cols, double* X) {
  for (std::int32_t j = 0; j < cols; ++j) {
    // Only the first rows entries of a column are read, so a block with ld > rows, as
    // SolveLeastSquares uses when m > n, loses just its tail.
    cblas_dcopy(rows, block + std::int64_t{j} * ld, 1, X + j, cols);
  }
}

void ComplexCopyColumnsToRows(const ComplexValue* block, std::int32_t ld,
                              std::int32_t rows, std::int32_t cols,
                              ComplexValue* X) {
  for (std::int32_t j = 0; j < cols; ++j) {
    cblas_zcopy(rows, block + std::int64_t{j} * ld, 1, X + j, cols);
  }
}

void CopyElements(const double* src, std::int64_t count, double* dst) {
  // The test keeps a negative count from turning into a huge size_t. memmove allows src and dst to
  // overlap.
  if (count > 0) std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(double));
}

void ComplexCopyElements(const ComplexValue* src, std::int64_t count,
                         ComplexValue* dst) {
  if (count > 0) {
    std::memmove(dst, src, static_cast<std::size_t>(count) * sizeof(ComplexValue));
  }
}

namespace {

// The frame's tests take 32-bit counts: a larger matrix is tested in pieces.
constexpr std::int64_t kTestPiece = std::int64_t{1} << 30;

}  // namespace

bool MatrixHasNonFinite(const double* A, std::int64_t count) {
  for (std::int64_t start = 0; start < count; start += kTestPiece) {
    // For count = 2.5 * 2^30 the pieces are 2^30, 2^30 and 2^29, each within 32 bits.
    const auto piece = static_cast<std::int32_t>(std::min(kTestPiece, count - start));
    if (RealArrayHasNonFinite(A + start, piece) != 0) return true;
  }
  return false;
}

bool ComplexMatrixHasNonFinite(const ComplexValue* A, std::int64_t count) {
  for (std::int64_t start = 0; start < count; start += kTestPiece) {
    const auto piece = static_cast<std::int32_t>(std::min(kTestPiece, count - start));
    // The offset is taken in complex elements before the cast, and piece counts complex values,
    // not doubles.
    if (ComplexArrayHasNonFinite(reinterpret_cast<const double*>(A + start), piece) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace qen
