// Balancing, back-transformation and Hessenberg reduction on column-major
// copies made by transposing the row-major matrices.
#include "linalg/balance_hessenberg.h"

#include <algorithm>

#include "frame/numeric.h"
#include "linalg/lapack_kernels.h"
#include "linalg/transpose.h"

namespace qen {

namespace {

// Indexed directly by the integer job, so the order is part of the interface: 0 does nothing, 1
// permutes, 2 scales and 3 does both. BackTransform relies on positions 1 and 3 being the
// permuting jobs.
const char* const kJobCharacters[] = {kLapackNo, "P", kLapackSome, kLapackBoth};

// The unsigned cast folds both bounds into one comparison: -1 becomes 4294967295 and fails along
// with 4 and above. This must pass before kJobCharacters is indexed.
bool JobInRange(std::int32_t job) { return static_cast<std::uint32_t>(job) <= 3u; }

// Compile-time policy that lets the templates below serve real matrices. The Fortran interface
// takes its arguments by address, so the wrappers accept sizes by value and pass pointers to those
// local copies. The order n doubles as the leading dimension, which means the buffers must be
// packed with no gap between columns.
struct RealBalanceKernels {
  using Element = double;
  static StatusCode Transpose(const double* A, std::int32_t rows,
                              std::int32_t cols, double* out) {
    return TransposeMatrix(A, rows, cols, out);
  }
  static bool HasNonFinite(const double* A, std::int64_t count) {
    return MatrixHasNonFinite(A, count);
  }
  static void Gebal(const char* job, lapack_int n, double* a, lapack_int* ilo,
                    lapack_int* ihi, double* scale, lapack_int* info) {
    LAPACK_dgebal(job, &n, a, &n, ilo, ihi, scale, info);
  }
  static void Gebak(const char* job, const char* side, lapack_int n,
                    lapack_int ilo, lapack_int ihi, const double* scale,
                    lapack_int m, double* v, lapack_int* info) {
    LAPACK_dgebak(job, side, &n, &ilo, &ihi, scale, &m, v, &n, info);
  }
  static void Gehrd(lapack_int n, lapack_int ilo, lapack_int ihi, double* a,
                    double* tau, double* work, lapack_int lwork, lapack_int* info) {
    LAPACK_dgehrd(&n, &ilo, &ihi, a, &n, tau, work, &lwork, info);
  }
  static void Unghr(lapack_int n, lapack_int ilo, lapack_int ihi, double* a,
                    const double* tau, double* work, lapack_int lwork,
                    lapack_int* info) {
    LAPACK_dorghr(&n, &ilo, &ihi, a, &n, tau, work, &lwork, info);
  }
};

// Complex counterpart with the same member names and argument order, which the templates depend
// on. Balancing factors stay real, so scale remains a double array here too, and Q comes from the
// unitary routine instead of the orthogonal one.
struct ComplexBalanceKernels {
  using Element = ComplexValue;
  static StatusCode Transpose(const ComplexValue* A, std::int32_t rows,
                              std::int32_t cols, ComplexValue* out) {
    return ComplexTransposeMatrix(A, rows, cols, out);
  }
  static bool HasNonFinite(const ComplexValue* A, std::int64_t count) {
    return ComplexMatrixHasNonFinite(A, count);
  }
  static void Gebal(const char* job, lapack_int n, ComplexValue* a,
                    lapack_int* ilo, lapack_int* ihi, double* scale,
                    lapack_int* info) {
    LAPACK_zgebal(job, &n, a, &n, ilo, ihi, scale, info);
  }
  static void Gebak(const char* job, const char* side, lapack_int n,
                    lapack_int ilo, lapack_int ihi, const double* scale,
                    lapack_int m, ComplexValue* v, lapack_int* info) {
    LAPACK_zgebak(job, side, &n, &ilo, &ihi, scale, &m, v, &n, info);
  }
  static void Gehrd(lapack_int n, lapack_int ilo, lapack_int ihi,
                    ComplexValue* a, ComplexValue* tau, ComplexValue* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_zgehrd(&n, &ilo, &ihi, a, &n, tau, work, &lwork, info);
  }
  static void Unghr(lapack_int n, lapack_int ilo, lapack_int ihi,
                    ComplexValue* a, const ComplexValue* tau, ComplexValue* work,
                    lapack_int lwork, lapack_int* info) {
    LAPACK_zunghr(&n, &ilo, &ihi, a, &n, tau, work, &lwork, info);
  }
};

// Balances a transposed copy and writes it back in row-major order. When B is null the result
// replaces A, so A must then refer to writable storage. Until Gebal has succeeded, A, B, ilo and
// ihi are untouched, though scale may already have been written.
template <typename Kernels>
StatusCode Balance(std::int32_t job, const typename Kernels::Element* A,
                   std::int32_t n, std::int32_t* ilo, std::int32_t* ihi,
                   double* scale, typename Kernels::Element* B) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  if (!JobInRange(job)) return kInvalidSelection;
  ScratchArray<T> copy;
  if (copy.Allocate(ElementCount(n, n)) != kSuccess) return kNoMemory;
  Kernels::Transpose(A, n, n, copy.get());

  lapack_int low = 0;
  lapack_int high = 0;
  lapack_int info = 0;
  Kernels::Gebal(kJobCharacters[job], n, copy.get(), &low, &high, scale, &info);
  if (info != 0) return kAlgorithmFailure;
  // Transposing out of the private copy means the destination may be A itself without overwriting
  // values still to be read.
  const StatusCode status =
      Kernels::Transpose(copy.get(), n, n, B != nullptr ? B : const_cast<T*>(A));
  *ilo = low - 1;
  *ihi = high - 1;
  return status;
}

// The exchanges that LAPACK will make from scale: for j outside ilo..ihi the
// entry, truncated as LAPACK truncates it, names a row 1..n.
bool ExchangesInRange(const double* scale, std::int32_t n, std::int32_t ilo,
                      std::int32_t ihi) {
  // With n = 4, ilo = 1 and ihi = 2, only scale[0] and scale[3] are tested, and each must truncate
  // to 1..4. The entries in between are scaling factors and may hold other values.
  for (std::int32_t j = 0; j < n; ++j) {
    if (j >= ilo && j <= ihi) continue;
    const std::int32_t row = TruncateToInt32(scale[j]);
    if (row < 1 || row > n) return false;
  }
  return true;
}

// Turns eigenvectors of the balanced matrix into those of the original one. V is n by m in
// row-major order with one vector per column; job, ilo, ihi and scale should be the values used in
// and produced by Balance.
template <typename Kernels>
StatusCode BackTransform(std::int32_t job, std::int32_t side, std::int32_t n,
                         std::int32_t ilo, std::int32_t ihi, const double* scale,
                         std::int32_t m, const typename Kernels::Element* V,
                         typename Kernels::Element* W) {
  using T = typename Kernels::Element;
  if (n < 1 || m < 1) return kSamplesNotPositive;
  if (!JobInRange(job)) return kInvalidSelection;
  if (ilo < 0 || ilo > ihi || ihi > n - 1) return kIndexRange;
  // Only the permuting jobs use scale entries as row numbers. Gebak swaps rows by them without a
  // bounds check, so a bad entry has to be rejected before the call.
  const bool permutes = job == 1 || job == 3;
  if (permutes && !ExchangesInRange(scale, n, ilo, ihi)) return kIndexRange;

  ScratchArray<T> copy;
  if (copy.Allocate(ElementCount(n, m)) != kSuccess) return kNoMemory;
  Kernels::Transpose(V, n, m, copy.get());
  lapack_int info = 0;
  // Side 0 selects right eigenvectors and any other value left ones; the lower-triangle constant
  // is reused for its letter L. Adding 1 restores LAPACK's counting.
  Kernels::Gebak(kJobCharacters[job], side == 0 ? "R" : kLapackLower, n, ilo + 1,
                 ihi + 1, scale, m, copy.get(), &info);
  if (info != 0) return kAlgorithmFailure;
  // The column-major n by m copy reads as a row-major m by n matrix, hence the swapped dimensions
  // on the way back.
  return Kernels::Transpose(copy.get(), m, n, W != nullptr ? W : const_cast<T*>(V));
}

// Reduces A to upper Hessenberg form H with A = Q H Q^H. A null H puts the result in A, which must
// then be writable, and a null Q skips forming the transformation.
template <typename Kernels>
StatusCode Hessenberg(const typename Kernels::Element* A, std::int32_t n,
                      std::int32_t ilo, std::int32_t ihi,
                      typename Kernels::Element* H, typename Kernels::Element* Q) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  // The reduction works only inside ilo..ihi and assumes A is already upper triangular outside it,
  // as after balancing. For a matrix that was not balanced, pass 0 and n - 1.
  if (ilo < 0 || ihi >= n || ilo > ihi) return kIndexRange;
  const std::int64_t count = ElementCount(n, n);
  if (Kernels::HasNonFinite(A, count)) return kNonFiniteInput;

  ScratchArray<T> copy;
  ScratchArray<T> tau;
  // There are n - 1 reflector scalars; the lower limit of 1 keeps the request nonzero when n is 1.
  if (copy.Allocate(count) != kSuccess || tau.Allocate(std::max(n - 1, 1)) != kSuccess) {
    return kNoMemory;
  }
  Kernels::Transpose(A, n, n, copy.get());
  lapack_int info = 0;
  lapack_int lwork = 0;
  ScratchArray<T> work;
  // Both lambdas capture by reference, so they act on the same copy, tau and info, and take the
  // buffer and its length as arguments to serve for sizing as well as for the real run.
  auto reduce = [&](T* w, lapack_int length) {
    Kernels::Gehrd(n, ilo + 1, ihi + 1, copy.get(), tau.get(), w, length, &info);
  };
  auto formQ = [&](T* w, lapack_int length) {
    Kernels::Unghr(n, ilo + 1, ihi + 1, copy.get(), tau.get(), w, length, &info);
  };
  // One buffer serves both steps, so formQ takes part in the sizing only when Q is wanted.
  const StatusCode status =
      Q != nullptr ? AllocateSharedWorkspace(&work, &lwork, &info, reduce, formQ)
                   : AllocateSharedWorkspace(&work, &lwork, &info, reduce);
  if (status != kSuccess) return status;
  // Afterwards copy holds H in its upper triangle and first subdiagonal, with the reflector
  // vectors below; formQ needs those vectors together with tau.
  reduce(work.get(), lwork);

  // Rows 0 .. k+1 of each column k; the reflectors below are left behind.
  T* out = H != nullptr ? H : const_cast<T*>(A);
  std::fill(out, out + count, T{});
  // For n = 4, column 0 copies rows 0 and 1, column 2 copies all four, and column 3 is capped at 4
  // instead of 5. The 64-bit counters keep i * n from overflowing for large n.
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int64_t rows = std::min<std::int64_t>(k + 2, n);
    for (std::int64_t i = 0; i < rows; ++i) out[i * n + k] = copy.get()[k * n + i];
  }
  if (Q == nullptr) return kSuccess;
  // This overwrites copy with Q, so it has to come after H has been copied out.
  formQ(work.get(), lwork);
  return Kernels::Transpose(copy.get(), n, n, Q);
}

}  // namespace

// The ilo, ihi and scale returned here can be handed unchanged to BalanceBackTransform with the
// same job.
StatusCode BalanceMatrix(std::int32_t job, const double* A, std::int32_t n,
                         std::int32_t* ilo, std::int32_t* ihi, double* scale,
                         double* B) {
  return Balance<RealBalanceKernels>(job, A, n, ilo, ihi, scale, B);
}

StatusCode ComplexBalanceMatrix(std::int32_t job, const ComplexValue* A,
                                std::int32_t n, std::int32_t* ilo,
                                std::int32_t* ihi, double* scale,
                                ComplexValue* B) {
  return Balance<ComplexBalanceKernels>(job, A, n, ilo, ihi, scale, B);
}

// A null W overwrites V with the result.
StatusCode BalanceBackTransform(std::int32_t job, std::int32_t side,
                                std::int32_t n, std::int32_t ilo,
                                std::int32_t ihi, const double* scale,
                                std::int32_t m, const double* V, double* W) {
  return BackTransform<RealBalanceKernels>(job, side, n, ilo, ihi, scale, m, V, W);
}

StatusCode ComplexBalanceBackTransform(std::int32_t job, std::int32_t side,
                                       std::int32_t n, std::int32_t ilo,
                                       std::int32_t ihi, const double* scale,
                                       std::int32_t m, const ComplexValue* V,
                                       ComplexValue* W) {
  return BackTransform<ComplexBalanceKernels>(job, side, n, ilo, ihi, scale, m, V, W);
}

// Takes ilo and ihi counted from 0, as BalanceMatrix returns them.
StatusCode HessenbergDecompose(const double* A, std::int32_t n,
                               std::int32_t ilo, std::int32_t ihi, double* H,
                               double* Q) {
  return Hessenberg<RealBalanceKernels>(A, n, ilo, ihi, H, Q);
}

StatusCode ComplexHessenbergDecompose(const ComplexValue* A, std::int32_t n,
                                      std::int32_t ilo, std::int32_t ihi,
                                      ComplexValue* H, ComplexValue* Q) {
  return Hessenberg<ComplexBalanceKernels>(A, n, ilo, ihi, H, Q);
}

}  // namespace qen
