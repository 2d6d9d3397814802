// LU and Cholesky factors, definiteness tests and condition numbers.
#include "linalg/factorizations.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "linalg/eigen.h"
#include "linalg/factor_kernels.h"
#include "linalg/svd.h"

namespace qen {

namespace {

// Factors dense row-major matrices, tests them for definiteness and measures their conditioning,
// through templates that the exported functions instantiate with real or complex kernels. LU runs
// on a padded column-major copy that is then written back over A, while Cholesky works directly in
// the caller's buffer. The definiteness tests first compare mirrored elements exactly and then
// pass an eigenvalue routine to a shared threshold test. Condition numbers come from singular
// values, or from the norms of A and of an inverse built on scratch.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The LU works on a column-major copy whose leading dimension is n rounded
// up to a multiple of 16.
template <typename Kernels>
StatusCode Lu(typename Kernels::Element* A, std::int32_t n, std::int32_t* pivots,
              std::uint32_t* signFlag) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  *signFlag = 0;
  // Computed in 64 bits so that adding 15 cannot overflow: n = 16 stays 16, n = 17 becomes 32.
  const std::int64_t lda = (std::int64_t{n} + 15) / 16 * 16;
  std::int64_t count = 0;
  ScratchArray<T> copy;
  ScratchArray<lapack_int> ipiv;
  // Rounding can push lda past a 32-bit lapack_int although n fits: 2147483647 becomes 2147483648.
  // The chain needs this order, since count is set before copy is allocated with it. On failure A
  // and pivots are still untouched.
  if (lda > std::numeric_limits<lapack_int>::max() || !CheckedMultiply(lda, n, &count) ||
      copy.Allocate(count) != kSuccess || ipiv.Allocate(n) != kSuccess) {
    return kNoMemory;
  }
  const auto ld = static_cast<std::int32_t>(lda);
  Kernels::RowsToColumns(A, n, ld, copy.get());
  lapack_int info = 0;
  Kernels::Getrf(n, copy.get(), ld, ipiv.get(), &info);
  // Written back before info is looked at, so a singular A still receives its factors.
  Kernels::ColumnsToRows(copy.get(), ld, n, A);
  for (std::int32_t i = 0; i < n; ++i) {
    // LAPACK's row numbers are 1-based and describe successive exchanges, not a finished
    // permutation. For n = 3, ipiv {3, 3, 3} gives pivots {2, 2, 2}; steps 0 and 1 exchange rows,
    // step 2 does not, so the flag goes 1, then 0.
    const std::int32_t pivot = ipiv.get()[i] - 1;
    if (pivot != i) *signFlag = 1 - *signFlag;
    pivots[i] = pivot;
  }
  return info > 0 ? kWarnMatrixSingular : kSuccess;
}

template <typename Kernels>
StatusCode Cholesky(typename Kernels::Element* A, std::int32_t n,
                    std::int32_t upper) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  lapack_int info = 0;
  // LAPACK sees the row-major buffer as A^T, so the requested triangle is swapped. For the upper
  // case it finds A^T = L L^H, and L read by rows is R = L^T with A = R^H R, so no transposition
  // or conjugation follows.
  Kernels::Potrf(RawBufferTriangle(upper == 0), n, A, &info);
  for (std::int64_t i = 0; i < n; ++i) {
    T* row = A + i * n;
    // Potrf leaves the opposite triangle alone, so it still holds elements of A. In row 1 of a 3 x
    // 3 matrix, upper clears column 0 and lower clears column 2.
    if (upper != 0) {
      std::fill(row, row + i, T{});
    } else {
      std::fill(row + i + 1, row + n, T{});
    }
  }
  return info > 0 ? kNotPositiveDefinite : kSuccess;
}

template <typename Kernels>
StatusCode CholeskyCopy(typename Kernels::Element* A, std::int32_t n,
                        typename Kernels::Element* R) {
  if (n < 1) return kSamplesNotPositive;
  if (R == nullptr) R = A;
  // The whole square is copied, and Cholesky then clears the part below the diagonal; a distinct R
  // leaves A unchanged.
  if (R != A) Kernels::Copy(A, ElementCount(n, n), R);
  return Cholesky<Kernels>(R, n, 1);
}

// The eigenvalue test after the symmetry test.
template <typename Eigen>
StatusCode DefiniteByEigenvalues(std::int32_t n, std::uint32_t* result,
                                 Eigen eigen) {
  ScratchArray<double> w;
  if (w.Allocate(n) != kSuccess) return kNoMemory;
  const StatusCode status = eigen(w.get());
  if (status != kSuccess) return status;
  const double* values = w.get();
  // Taking the two ends as the extremes relies on eigen returning sorted values. For -4 and 2 the
  // threshold is 4 times kMatrixEpsilon.
  const double threshold =
      kMatrixEpsilon * std::max(std::fabs(values[0]), std::fabs(values[n - 1]));
  for (std::int32_t k = 0; k < n; ++k) {
    // The negated comparison also rejects NaN. Returning here keeps the 0 that the caller must
    // have stored in *result beforehand.
    if (!(values[k] > threshold)) return kSuccess;
  }
  *result = 1;
  return kSuccess;
}

template <typename Kernels>
StatusCode Condition(const typename Kernels::Element* A, std::int32_t m,
                     std::int32_t n, std::int32_t normType, double* cond) {
  using T = typename Kernels::Element;
  // From here on an error return leaves NaN in *cond.
  PresetNaN(cond);
  if (normType == kNormTwo) {
    const std::int32_t k = std::min(m, n);
    ScratchArray<double> s;
    if (s.Allocate(k) != kSuccess) return kNoMemory;
    const StatusCode status = Kernels::SingularValues(A, m, n, s.get());
    if (status != kSuccess) return status;
    const double sMax = s.get()[0];
    // The values are taken as descending. For a 3 x 2 matrix with values 6 and 2 the result is 3;
    // a zero matrix meets the <= test as 0 <= 0 and gives infinity instead of 0 / 0.
    const double sMin = s.get()[k - 1];
    *cond = sMin <= static_cast<double>(std::max(m, n)) * sMax * kMatrixEpsilon
                ? kInfinity
                : sMax / sMin;
    return kSuccess;
  }
  if (m != n) return kMatrixNotSquare;
  double normA = 0.0;
  Kernels::Norm(A, n, normType, &normA);
  ScratchArray<T> copy;
  bool singular = false;
  const StatusCode status = InvertOnScratch<Kernels>(A, n, &copy, &singular);
  if (status != kSuccess) return status;
  // Singularity is an answer here, not an error. Otherwise copy holds the inverse: diag(1, 4) has
  // 1-norm 4, its inverse has 1, and the result is 4.
  if (singular) {
    *cond = kInfinity;
    return kSuccess;
  }
  double normInverse = 0.0;
  Kernels::Norm(copy.get(), n, normType, &normInverse);
  *cond = normA * normInverse;
  return kSuccess;
}

bool NormTypeInRange(std::int32_t normType) {
  return normType >= kNormTwo && normType <= kNormInfinity;
}

}  // namespace

StatusCode LuFactor(double* A, std::int32_t n, std::int32_t* pivots,
                    std::uint32_t* signFlag) {
  return Lu<RealFactorKernels>(A, n, pivots, signFlag);
}

StatusCode ComplexLuFactor(ComplexValue* A, std::int32_t n,
                           std::int32_t* pivots, std::uint32_t* signFlag) {
  return Lu<ComplexFactorKernels>(A, n, pivots, signFlag);
}

StatusCode CholeskyFactor(double* A, std::int32_t n, std::int32_t upper) {
  return Cholesky<RealFactorKernels>(A, n, upper);
}

StatusCode ComplexCholeskyFactor(ComplexValue* A, std::int32_t n,
                                 std::int32_t upper) {
  return Cholesky<ComplexFactorKernels>(A, n, upper);
}

StatusCode CholeskyUpper(double* A, std::int32_t n, double* R) {
  return CholeskyCopy<RealFactorKernels>(A, n, R);
}

StatusCode ComplexCholeskyUpper(ComplexValue* A, std::int32_t n, ComplexValue* R) {
  return CholeskyCopy<ComplexFactorKernels>(A, n, R);
}

StatusCode IsPositiveDefinite(const double* A, std::int32_t n,
                              std::uint32_t* result) {
  if (n < 1) return kSamplesNotPositive;
  *result = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = i + 1; j < n; ++j) {
      // A NaN off the diagonal fails this equality too, so the answer is 0 with a success status.
      if (!(A[j * n + i] == A[i * n + j])) return kSuccess;
    }
  }
  return DefiniteByEigenvalues(n, result, [&](double* w) {
    return SymmetricEigen(A, n, 0, w, nullptr);
  });
}

StatusCode ComplexIsPositiveDefinite(const ComplexValue* A, std::int32_t n,
                                     std::uint32_t* result) {
  if (n < 1) return kSamplesNotPositive;
  *result = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    // Starting at 0 includes the diagonal, where -im == im forces a zero imaginary part. Off the
    // diagonal, 2+3i needs 2-3i opposite.
    for (std::int64_t j = 0; j < n; ++j) {
      const ComplexValue& upper = A[i * n + j];
      const ComplexValue& lower = A[j * n + i];
      if (!(lower.re == upper.re) || !(-lower.im == upper.im)) return kSuccess;
    }
  }
  return DefiniteByEigenvalues(n, result, [&](double* w) {
    return HermitianEigen(A, n, 0, w, nullptr);
  });
}

StatusCode ConditionNumber(const double* A, std::int32_t m, std::int32_t n,
                           std::int32_t normType, double* cond) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  if (!NormTypeInRange(normType)) return kInvalidSelection;
  if (MatrixHasNonFinite(A, ElementCount(m, n))) return kNonFiniteInput;
  return Condition<RealFactorKernels>(A, m, n, normType, cond);
}

StatusCode ComplexConditionNumber(const ComplexValue* A, std::int32_t m,
                                  std::int32_t n, std::int32_t normType,
                                  double* cond) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  // This order decides which code is returned when both tests would fail.
  if (ComplexMatrixHasNonFinite(A, ElementCount(m, n))) return kNonFiniteInput;
  if (!NormTypeInRange(normType)) return kInvalidSelection;
  return Condition<ComplexFactorKernels>(A, m, n, normType, cond);
}

}  // namespace qen
