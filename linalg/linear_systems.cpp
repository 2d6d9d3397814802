// Substitution, LU, positive-definite, packed-triangular and banded solves,
// and the solve by matrix type.
#include "linalg/linear_systems.h"

#include <algorithm>
#include <cmath>

#include "linalg/lapack_kernels.h"
#include "linalg/least_squares.h"
#include "linalg/matrix_products.h"
#include "linalg/transpose.h"

namespace qen {

namespace {

// The array a solve works in: x, or b itself when x is null (b is copied
// into x first).
template <typename T>
T* SolutionArray(const T* b, std::int64_t count, T* x) {
  // A null x means the solve overwrites b, so b must then be writable even where the caller takes
  // it as const, as SolveLu does. Passing x equal to b has the same effect and skips the copy.
  if (x == nullptr) return const_cast<T*>(b);
  if (x != b) std::copy(b, b + count, x);
  return x;
}

// No square root is taken, so results must be compared with squared thresholds such as
// kMatrixEpsilonSquared.
double SquaredMagnitude(const ComplexValue& z) { return z.re * z.re + z.im * z.im; }

// n(n+1)/2, the values of a packed triangle of order n.
std::int64_t PackedCount(std::int32_t n) {
  // The product needs 64 bits: n = 100000 gives 5000050000 values.
  return std::int64_t{n} * (std::int64_t{n} + 1) / 2;
}

}  // namespace

// Solves U x = b from the last row upwards, reading only the diagonal of U and what lies right of
// it. For U = [2 1; 0 4] and b = (4, 8), the last unknown is 8 / 4 = 2 and the first (4 - 1 * 2) /
// 2 = 1. A zero diagonal is noticed only when its row is reached, so on kMatrixSingular the
// solution array may already hold results for later rows.
StatusCode BackSubstitution(const double* U, double* b, std::int32_t n,
                            double* x) {
  if (n < 1) return kSamplesNotPositive;
  double* y = SolutionArray(b, n, x);
  // Index i * (n + 1) equals i * n + i, the diagonal element of row i.
  const std::int64_t stride = std::int64_t{n} + 1;
  const std::int64_t last = std::int64_t{n} - 1;
  if (U[last * stride] == 0.0) return kMatrixSingular;
  y[last] = y[last] / U[last * stride];
  for (std::int64_t i = last - 1; i >= 0; --i) {
    const double diagonal = U[i * stride];
    if (diagonal == 0.0) return kMatrixSingular;
    double dot = 0.0;
    // The dot product pairs the last - i elements right of the diagonal with the unknowns already
    // solved, which is why the loop must run downwards.
    DotProduct(U + i * stride + 1, y + i + 1, static_cast<std::int32_t>(last - i), &dot);
    y[i] = (y[i] - dot) / diagonal;
  }
  return kSuccess;
}

// Applies the row interchanges to b, then solves with L taken as unit lower triangular: its
// diagonal is not read and no division happens. Together with BackSubstitution on the U factor
// this completes a solve from an LU factorization with zero-based pivots.
StatusCode ForwardSubstitution(const double* L, double* b, std::int32_t n,
                               double* x, const std::int32_t* pivots) {
  if (n < 1) return kSamplesNotPositive;
  // Every pivot is checked before the solution array is touched, so a bad index leaves both b and
  // x unchanged.
  for (std::int32_t i = 0; i < n; ++i) {
    if (pivots[i] < 0 || pivots[i] >= n) return kIndexRange;
  }
  double* y = SolutionArray(b, n, x);
  // The pivots are successive swaps, not a permutation list, and must be applied in increasing
  // order. Pivots (2, 2, 2) turn (a, b, c) into (c, b, a) and then (c, a, b).
  for (std::int32_t i = 0; i < n; ++i) {
    if (pivots[i] != i) std::swap(y[i], y[pivots[i]]);
  }
  // Row 0 has nothing left of its diagonal, so y[0] is final after the swaps.
  for (std::int64_t i = 1; i < n; ++i) {
    double dot = 0.0;
    DotProduct(L + i * n, y, static_cast<std::int32_t>(i), &dot);
    y[i] -= dot;
  }
  return kSuccess;
}

StatusCode SolveLu(const double* A, std::int32_t n, const double* b, double* x) {
  if (n < 1) return kSamplesNotPositive;
  ScratchArray<double> lu;
  ScratchArray<lapack_int> pivots;
  StatusCode status = lu.Allocate(ElementCount(n, n));
  if (status == kSuccess) status = pivots.Allocate(n);
  if (status != kSuccess) return kNoMemory;
  // The right-hand side is placed only after both allocations succeed, so running out of memory
  // leaves x unchanged.
  double* y = SolutionArray(b, n, x);
  // dgesv overwrites the matrix with its factors, so it gets a column-major copy and A stays
  // intact. One right-hand side is a contiguous column already and is solved directly in y.
  TransposeMatrix(A, n, n, lu.get());
  const lapack_int one = 1;
  lapack_int info = 0;
  LAPACK_dgesv(&n, &one, lu.get(), &n, pivots.get(), y, &n, &info);
  // With an exactly zero pivot dgesv stops before the substitution, so y then still holds the
  // right-hand side.
  return MapLapackInfo(info, kMatrixSingular);
}

namespace {

// The frame of both positive-definite solves: checks, scratch for the
// factor and the column-major right-hand sides, then `solve`(factor,
// columns, info) on them, which copies A into the factor in the form LAPACK
// needs and makes the call; the columns go back into X (or B) on success.
template <typename T, typename HasNonFinite, typename ToColumns,
          typename FromColumns, typename Solve>
StatusCode PositiveDefiniteSolve(const T* A, std::int32_t n, const T* B,
                                 std::int32_t nrhs, T* X,
                                 HasNonFinite hasNonFinite, ToColumns toColumns,
                                 FromColumns fromColumns, Solve solve) {
  if (n < 1 || nrhs < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(n, n);
  // The whole square is tested, so a NaN in the triangle that the solve does not use is rejected
  // too.
  if (hasNonFinite(A, count)) return kNonFiniteInput;
  if (hasNonFinite(B, ElementCount(n, nrhs))) return kNonFiniteInput;
  ScratchArray<T> factor;
  ScratchArray<T> columns;
  StatusCode status = factor.Allocate(count);
  if (status == kSuccess) status = columns.Allocate(ElementCount(n, nrhs));
  if (status != kSuccess) return kNoMemory;
  toColumns(B, n, nrhs, n, columns.get());
  lapack_int info = 0;
  solve(factor.get(), columns.get(), &info);
  // A positive info from the Cholesky routine is the order of a leading minor that is not positive
  // definite. The return below then leaves X and B as they were.
  status = MapLapackInfo(info, kNotPositiveDefinite);
  if (status != kSuccess) return status;
  fromColumns(columns.get(), n, n, nrhs, X != nullptr ? X : const_cast<T*>(B));
  return kSuccess;
}

}  // namespace

StatusCode SolvePositiveDefinite(const double* A, std::int32_t n,
                                 std::int32_t triangle, const double* B,
                                 std::int32_t nrhs, double* X) {
  return PositiveDefiniteSolve(
      A, n, B, nrhs, X, MatrixHasNonFinite, CopyRowsToColumns, CopyColumnsToRows,
      [&](double* factor, double* columns, lapack_int* info) {
        // The raw row-major buffer is A^T to LAPACK (the same matrix, as A is
        // symmetric): its row-major lower triangle is the column-major upper.
        CopyElements(A, ElementCount(n, n), factor);
        // For n = 2 the lower element sits at index 2 of the row-major buffer, which LAPACK reads
        // as row 0, column 1, hence "U". Any nonzero triangle counts as upper.
        const char* uplo = RawBufferTriangle(triangle == 0);
        LAPACK_dposv(uplo, &n, &nrhs, factor, &n, columns, &n, info);
      });
}

StatusCode SolvePositiveDefiniteVector(const double* A, std::int32_t n,
                                       std::int32_t triangle, const double* b,
                                       double* x) {
  return SolvePositiveDefinite(A, n, triangle, b, 1, x);
}

StatusCode ComplexSolvePositiveDefinite(const ComplexValue* A, std::int32_t n,
                                        std::int32_t triangle,
                                        const ComplexValue* B, std::int32_t nrhs,
                                        ComplexValue* X) {
  return PositiveDefiniteSolve(
      A, n, B, nrhs, X, ComplexMatrixHasNonFinite, ComplexCopyRowsToColumns,
      ComplexCopyColumnsToRows,
      [&](ComplexValue* factor, ComplexValue* columns, lapack_int* info) {
        // A transposed (not conjugated) is A itself to LAPACK, so its
        // triangles keep their names.
        ComplexTransposeMatrix(A, n, n, factor);
        // Sent raw, the buffer would be the transpose, which for a Hermitian matrix is its
        // conjugate and so a different system. That is why the complex solve pays for a real
        // transpose where the real one copies.
        const char* uplo = triangle != 0 ? kLapackUpper : kLapackLower;
        LAPACK_zposv(uplo, &n, &nrhs, factor, &n, columns, &n, info);
      });
}

namespace {

// Writes the triangle column by column, as LAPACK's packed format expects. For n = 3 the upper
// triangle takes the elements of A at 0, 1, 4, 2, 5, 8 and the lower one those at 0, 3, 6, 4, 7,
// 8. The other triangle is not read.
template <typename T>
StatusCode Pack(const T* A, std::int32_t n, std::int32_t which, T* packed) {
  if (n < 1) return kSamplesNotPositive;
  if (which < 0 || which > 2) return kInvalidSelection;
  std::int64_t next = 0;
  for (std::int64_t j = 0; j < n; ++j) {
    const std::int64_t first = which == kTriangleUpper ? 0 : j;
    const std::int64_t end = which == kTriangleUpper ? j + 1 : n;
    for (std::int64_t i = first; i < end; ++i) packed[next++] = A[i * n + j];
  }
  return kSuccess;
}

// Position of diagonal element j in a packed triangle of order n.
std::int64_t PackedDiagonal(std::int64_t j, std::int64_t n, std::int32_t which) {
  // These positions must match the order written by Pack. For n = 3 the diagonal lies at 0, 2, 5
  // in the upper form and at 0, 3, 5 in the lower.
  if (which == kTriangleUpper) return j * (j + 3) / 2;
  return j * n - j * (j - 1) / 2;
}

// The shared frame of both packed solves.  `size` gives the magnitude (or
// squared magnitude) compared, `scale` the factor of the threshold, and
// `solve` runs the LAPACK routine on the column-major right-hand sides.
template <typename T, typename HasNonFinite, typename Size, typename ToColumns,
          typename FromColumns, typename Solve>
StatusCode PackedSolve(const T* packed, std::int32_t n, const T* B,
                       std::int32_t nrhs, std::int32_t which, T* X,
                       HasNonFinite hasNonFinite, Size size, double scale,
                       ToColumns toColumns, FromColumns fromColumns, Solve solve) {
  if (which != kTriangleLower && which != kTriangleUpper) return kInvalidSelection;
  if (n < 1 || nrhs < 1) return kSamplesNotPositive;
  const std::int64_t count = PackedCount(n);
  if (hasNonFinite(packed, count)) return kNonFiniteInput;
  if (hasNonFinite(B, ElementCount(n, nrhs))) return kNonFiniteInput;
  // Singularity is judged relative to the largest element of the whole triangle, not just of the
  // diagonal. With a largest magnitude of 1e6 the real threshold is about 2.2e-10, so a diagonal
  // element of 1e-10 counts as zero.
  double largest = 0.0;
  for (std::int64_t i = 0; i < count; ++i) largest = std::max(largest, size(packed[i]));
  const double threshold = scale * largest;
  for (std::int64_t j = 0; j < n; ++j) {
    // The comparison includes equality so that an all-zero triangle, whose threshold is 0, is
    // reported as singular.
    if (size(packed[PackedDiagonal(j, n, which)]) <= threshold) return kMatrixSingular;
  }
  ScratchArray<T> columns;
  const StatusCode status = columns.Allocate(ElementCount(n, nrhs));
  if (status != kSuccess) return status;
  toColumns(B, n, nrhs, n, columns.get());
  // No swap of triangle names is needed, unlike with a raw row-major buffer, because Pack already
  // wrote the elements in column order.
  const char* uplo = which == kTriangleLower ? kLapackLower : kLapackUpper;
  lapack_int info = 0;
  solve(uplo, columns.get(), &info);
  if (info != 0) return MapLapackInfo(info, kMatrixSingular);
  // B is overwritten only here, after the solve has succeeded, and only when X is null.
  fromColumns(columns.get(), n, n, nrhs, X != nullptr ? X : const_cast<T*>(B));
  return kSuccess;
}

}  // namespace

StatusCode PackTriangle(const double* A, std::int32_t n, std::int32_t which,
                        double* packed) {
  return Pack(A, n, which, packed);
}

StatusCode ComplexPackTriangle(const ComplexValue* A, std::int32_t n,
                               std::int32_t which, ComplexValue* packed) {
  return Pack(A, n, which, packed);
}

StatusCode SolveTriangularPacked(const double* packed, std::int32_t n,
                                 const double* B, std::int32_t nrhs,
                                 std::int32_t which, double* X) {
  return PackedSolve(
      packed, n, B, nrhs, which, X, MatrixHasNonFinite,
      [](double v) { return std::fabs(v); }, kMatrixEpsilon, CopyRowsToColumns,
      CopyColumnsToRows, [&](const char* uplo, double* columns, lapack_int* info) {
        // dtptrs only reads the packed triangle, so it is passed without a copy; just the
        // right-hand sides need scratch space.
        LAPACK_dtptrs(uplo, kLapackNo, kLapackNo, &n, &nrhs, packed, columns, &n, info);
      });
}

StatusCode ComplexSolveTriangularPacked(const ComplexValue* packed,
                                        std::int32_t n, const ComplexValue* B,
                                        std::int32_t nrhs, std::int32_t which,
                                        ComplexValue* X) {
  // Sizes here are squared magnitudes, so the factor is epsilon squared: |z| <= eps * max holds
  // exactly when |z|^2 <= eps^2 * max^2.
  return PackedSolve(
      packed, n, B, nrhs, which, X, ComplexMatrixHasNonFinite, SquaredMagnitude,
      kMatrixEpsilonSquared, ComplexCopyRowsToColumns, ComplexCopyColumnsToRows,
      [&](const char* uplo, ComplexValue* columns, lapack_int* info) {
        LAPACK_ztptrs(uplo, kLapackNo, kLapackNo, &n, &nrhs, packed, columns, &n, info);
      });
}

StatusCode SolveBanded(const double* band, std::int32_t n, std::int32_t kl,
                       std::int32_t ku, double* b, std::int32_t nrhs) {
  if (n < 1 || nrhs < 1) return kSamplesNotPositive;
  // The sum is formed in 64 bits, and the band may have at most n diagonals. A tridiagonal matrix
  // (kl = ku = 1) therefore needs n >= 3.
  if (kl < 0 || ku < 0 || std::int64_t{kl} + ku + 1 > n) return kWrongValueCount;
  // Column-major band with kl extra rows on top for dgbsv's fill-in.
  const std::int64_t ldab = 2 * std::int64_t{kl} + ku + 1;
  // LAPACK takes the leading dimension as a 32-bit value, and 2 * kl can exceed that even though
  // kl itself is below n.
  if (ldab > INT32_MAX) return kNoMemory;
  const std::int64_t rows = std::int64_t{kl} + ku + 1;
  ScratchArray<double> ab;
  ScratchArray<lapack_int> pivots;
  ScratchArray<double> columns;
  StatusCode status = ab.Allocate(ldab * n);
  if (status == kSuccess) status = pivots.Allocate(n);
  // With one right-hand side the n x 1 matrix b is already a contiguous column, so dgbsv works in
  // it directly and no scratch is needed.
  if (status == kSuccess && nrhs >= 2) status = columns.Allocate(ElementCount(n, nrhs));
  if (status != kSuccess) return kNoMemory;
  std::fill(ab.get(), ab.get() + ldab * n, 0.0);
  for (std::int64_t j = 0; j < n; ++j) {
    // Row r of band holds one diagonal: r = 0 is the outermost superdiagonal, r = ku the main one,
    // and element (i, j) sits in row ku + i - j at column j. It moves down by kl rows in ab. For
    // kl = ku = 1 the main diagonal goes from row 1 of band to row 2 of the four rows of ab.
    for (std::int64_t r = 0; r < rows; ++r) ab.get()[j * ldab + kl + r] = band[r * n + j];
  }
  double* rhs = b;
  if (nrhs >= 2) {
    CopyRowsToColumns(b, n, nrhs, n, columns.get());
    rhs = columns.get();
  }
  const auto ld = static_cast<lapack_int>(ldab);
  lapack_int info = 0;
  LAPACK_dgbsv(&n, &kl, &ku, &nrhs, ab.get(), &ld, pivots.get(), rhs, &n, &info);
  status = MapLapackInfo(info, kMatrixSingular);
  // A singular matrix leaves b unchanged in both cases: several columns are not copied back, and
  // dgbsv does not start its substitution for a single one.
  if (status != kSuccess) return status;
  if (nrhs >= 2) CopyColumnsToRows(columns.get(), n, n, nrhs, b);
  return kSuccess;
}

namespace {

// The type rules shared by the real and the complex solve.
template <typename T, typename LeastSquares, typename PositiveDefinite,
          typename PackFn, typename TriangularSolve>
StatusCode SolveWithType(const T* A, std::int32_t m, std::int32_t n,
                         std::int32_t matrixType, T* B, std::int32_t nrhs, T* X,
                         LeastSquares leastSquares, PositiveDefinite positiveDefinite,
                         PackFn pack, TriangularSolve triangularSolve) {
  switch (matrixType) {
    case kMatrixGeneral:
      // The n-row solution needs a place of its own.
      if (X == nullptr) return kWrongValueCount;
      // A general matrix, square or not, is solved by least squares, so a rank-deficient one gives
      // a solution with the warning kWarnRankDeficient instead of kMatrixSingular. The -1.0
      // selects the default tolerance in both the real and the complex routine.
      return leastSquares(A, m, n, B, nrhs, X, -1.0);
    case kMatrixPositiveDefinite:
      if (m != n) return kMatrixNotSquare;
      // Triangle 0 means that the factorization uses the lower triangle of A.
      return positiveDefinite(A, m, 0, B, nrhs, X);
    case kMatrixLower:
    case kMatrixUpper: {
      if (m != n) return kMatrixNotSquare;
      // This must precede the size computation. Since which is also valid in these two cases, pack
      // has no error left to report and its status is not examined.
      if (m < 1) return kSamplesNotPositive;
      // Relies on the lower and upper matrix types being consecutive, in the same order as the
      // triangle selectors.
      const std::int32_t which = matrixType - kMatrixLower;
      ScratchArray<T> packed;
      const StatusCode status = packed.Allocate(PackedCount(n));
      if (status != kSuccess) return status;
      pack(A, n, which, packed.get());
      // Only the packed triangle reaches the solver, so values in the other triangle, even NaN,
      // have no effect. B and nrhs are checked there, after the packing.
      return triangularSolve(packed.get(), n, B, nrhs, which, X);
    }
    default:
      return kInvalidSelection;
  }
}

}  // namespace

StatusCode SolveByType(const double* A, std::int32_t m, std::int32_t n,
                       std::int32_t matrixType, double* B, std::int32_t nrhs,
                       double* X) {
  return SolveWithType(A, m, n, matrixType, B, nrhs, X, SolveLeastSquares,
                       SolvePositiveDefinite, PackTriangle, SolveTriangularPacked);
}

StatusCode ComplexSolveByType(const ComplexValue* A, std::int32_t m,
                              std::int32_t n, std::int32_t matrixType,
                              ComplexValue* B, std::int32_t nrhs,
                              ComplexValue* X) {
  // The general case goes to SolveComplexSvd, which does not reject nrhs = 0 at its start as
  // SolveLeastSquares does for real matrices.
  return SolveWithType(A, m, n, matrixType, B, nrhs, X, SolveComplexSvd,
                       ComplexSolvePositiveDefinite, ComplexPackTriangle,
                       ComplexSolveTriangularPacked);
}

}  // namespace qen
