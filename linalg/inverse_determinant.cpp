// Inverses and determinants on the raw row-major buffer: LAPACK reads it as
// A^T, which has A's determinant and definiteness, and the inverse of A^T
// read back row by row is the inverse of A.  A row-major upper triangle is
// the column-major lower one ("L"), a row-major lower triangle "U".
#include "linalg/inverse_determinant.h"

#include "linalg/factor_kernels.h"

namespace qen {

namespace {

// Computes inverses and determinants of square matrices with templates instantiated for real and
// complex kernels. The inverters work on scratch and write the destination after LAPACK has
// succeeded, so a failed call leaves A and the output as they were. A null output means that the
// result replaces A, which must then be writable despite its const type. The by-type functions
// check the order and type, then forward to the matching inverter. Determinants are preset to NaN
// and then formed from a diagonal, either A's own or that of a factored copy.
template <typename Kernels>
StatusCode General(const typename Kernels::Element* A, std::int32_t n,
                   typename Kernels::Element* inv) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  ScratchArray<T> copy;
  bool singular = false;
  const StatusCode status = InvertOnScratch<Kernels>(A, n, &copy, &singular);
  if (status != kSuccess) return status;
  if (singular) return kMatrixSingular;
  Kernels::Copy(copy.get(), ElementCount(n, n), inv != nullptr ? inv : const_cast<T*>(A));
  return kSuccess;
}

// Uses only the upper triangle of A, diagonal included; the elements below it are neither read nor
// compared for symmetry. Potri needs the factor that Potrf leaves in the same triangle, so the two
// calls must agree on it.
template <typename Kernels>
StatusCode PositiveDefinite(const typename Kernels::Element* A, std::int32_t n,
                            typename Kernels::Element* inv) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  ScratchArray<T> copy;
  if (copy.Allocate(ElementCount(n, n)) != kSuccess) return kNoMemory;
  T* a = copy.get();
  // Row i contributes its n - i elements from the diagonal on: 3, 2 and 1 for n = 3. The rest of
  // the scratch stays unset, which is fine because the LAPACK calls below do not reference it.
  for (std::int64_t i = 0; i < n; ++i) Kernels::Copy(A + i * n + i, n - i, a + i * n + i);

  lapack_int info = 0;
  Kernels::Potrf(kLapackLower, n, a, &info);
  if (info > 0) return kNotPositiveDefinite;
  Kernels::Potri(kLapackLower, n, a, &info);
  if (info > 0) return kMatrixSingular;

  // The upper triangle holds the inverse; the lower one is its mirror
  // (conjugated for complex data).
  T* out = inv != nullptr ? inv : const_cast<T*>(A);
  // Reading from scratch lets out be A itself. For n = 2, a[1] goes to out[1] and, conjugated, to
  // out[2]; the diagonal is copied once, unconjugated.
  for (std::int64_t i = 0; i < n; ++i) {
    for (std::int64_t j = i; j < n; ++j) {
      out[i * n + j] = a[i * n + j];
      if (j > i) out[j * n + i] = Kernels::Conjugate(a[i * n + j]);
    }
  }
  return kSuccess;
}

template <typename Kernels>
StatusCode Triangular(const typename Kernels::Element* A, std::int32_t n,
                      std::int32_t triangle, typename Kernels::Element* out) {
  using T = typename Kernels::Element;
  // The triangle is tested before the order, the reverse of ByType, so a direct call with both
  // wrong reports the selection.
  if (triangle != 0 && triangle != 1) return kInvalidSelection;
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t count = ElementCount(n, n);
  ScratchArray<T> copy;
  if (copy.Allocate(count) != kSuccess) return kNoMemory;
  // The full square is copied because Trtri touches one triangle only; the opposite one reaches
  // out with A's elements, not zeros.
  Kernels::Copy(A, count, copy.get());
  lapack_int info = 0;
  Kernels::Trtri(RawBufferTriangle(triangle == 0), n, copy.get(), &info);
  // A positive info means an exactly zero diagonal element.
  if (info > 0) return kMatrixSingular;
  Kernels::Copy(copy.get(), count, out != nullptr ? out : const_cast<T*>(A));
  return kSuccess;
}

// Runs routine after both checks have passed. The range test relies on the type codes being
// consecutive from kMatrixGeneral to kMatrixUpper.
template <typename Routine>
StatusCode ByType(std::int32_t n, std::int32_t matrixType, Routine routine) {
  if (n < 1) return kSamplesNotPositive;
  if (matrixType < kMatrixGeneral || matrixType > kMatrixUpper) return kInvalidSelection;
  return routine();
}

template <typename Kernels>
StatusCode Det(const typename Kernels::Element* A, std::int32_t n,
               std::int32_t matrixType, typename Kernels::Element* det) {
  using T = typename Kernels::Element;
  if (n < 1) return kSamplesNotPositive;
  if (matrixType < kMatrixGeneral || matrixType > kMatrixUpper) return kInvalidSelection;
  T product = Kernels::kOne;
  if (matrixType == kMatrixLower || matrixType == kMatrixUpper) {
    // A triangular determinant needs no factorization or scratch, and elements off the diagonal
    // are not looked at: 2, 3, 4 gives 24.
    for (std::int64_t i = 0; i < n; ++i) product = Kernels::Multiply(product, A[i * n + i]);
    *det = product;
    return kSuccess;
  }

  const std::int64_t count = ElementCount(n, n);
  ScratchArray<lapack_int> pivots;
  ScratchArray<T> copy;
  // Pivots are allocated for the general type alone, since Cholesky exchanges no rows.
  if ((matrixType == kMatrixGeneral && pivots.Allocate(n) != kSuccess) ||
      copy.Allocate(count) != kSuccess) {
    return kNoMemory;
  }
  T* a = copy.get();
  Kernels::Copy(A, count, a);
  lapack_int info = 0;
  if (matrixType == kMatrixGeneral) {
    Kernels::Getrf(n, a, n, pivots.get(), &info);
    // An exactly zero pivot makes the determinant zero, which is a valid result, whereas the
    // general inverse reports an error for it.
    if (info > 0) {
      *det = T{};
      return kSuccess;
    }
    bool odd = false;
    for (std::int64_t i = 0; i < n; ++i) {
      product = Kernels::Multiply(product, a[i * n + i]);
      // An entry differing from its own 1-based position is a real exchange and flips the sign.
      // For rows (0, 2) and (3, 4), LAPACK exchanges once and leaves diagonal 2 and 3, so the
      // product 6 becomes -6.
      if (pivots.get()[i] != i + 1) odd = !odd;
    }
    *det = odd ? Kernels::Negate(product) : product;
    return kSuccess;
  }
  Kernels::Potrf(kLapackLower, n, a, &info);
  // Here *det becomes zero although an error is returned, replacing the NaN preset.
  if (info > 0) {
    *det = T{};
    return kNotPositiveDefinite;
  }
  // The product covers one of the two Cholesky factors, hence the square. For rows (4, 2) and (2,
  // 5) the factor's diagonal is 2 and 2, giving 4 and then 16.
  for (std::int64_t i = 0; i < n; ++i) product = Kernels::Multiply(product, a[i * n + i]);
  *det = Kernels::Square(product);
  return kSuccess;
}

}  // namespace

StatusCode InvertGeneral(const double* A, std::int32_t n, double* inv) {
  return General<RealFactorKernels>(A, n, inv);
}

StatusCode ComplexInvertGeneral(const ComplexValue* A, std::int32_t n,
                                ComplexValue* inv) {
  return General<ComplexFactorKernels>(A, n, inv);
}

StatusCode InvertPositiveDefinite(const double* A, std::int32_t n, double* inv) {
  return PositiveDefinite<RealFactorKernels>(A, n, inv);
}

StatusCode ComplexInvertPositiveDefinite(const ComplexValue* A, std::int32_t n,
                                         ComplexValue* inv) {
  return PositiveDefinite<ComplexFactorKernels>(A, n, inv);
}

StatusCode InvertTriangular(const double* A, std::int32_t n,
                            std::int32_t triangle, double* out) {
  return Triangular<RealFactorKernels>(A, n, triangle, out);
}

StatusCode ComplexInvertTriangular(const ComplexValue* A, std::int32_t n,
                                   std::int32_t triangle, ComplexValue* out) {
  return Triangular<ComplexFactorKernels>(A, n, triangle, out);
}

StatusCode InvertByType(const double* A, std::int32_t n, std::int32_t matrixType,
                        double* inv) {
  return ByType(n, matrixType, [&] {
    if (matrixType == kMatrixGeneral) return InvertGeneral(A, n, inv);
    if (matrixType == kMatrixPositiveDefinite) return InvertPositiveDefinite(A, n, inv);
    // The subtraction turns the type code into the 0 for lower or 1 for upper that
    // InvertTriangular expects.
    return InvertTriangular(A, n, matrixType - kMatrixLower, inv);
  });
}

StatusCode ComplexInvertByType(const ComplexValue* A, std::int32_t n,
                               std::int32_t matrixType, ComplexValue* inv) {
  return ByType(n, matrixType, [&] {
    if (matrixType == kMatrixGeneral) return ComplexInvertGeneral(A, n, inv);
    if (matrixType == kMatrixPositiveDefinite) {
      return ComplexInvertPositiveDefinite(A, n, inv);
    }
    return ComplexInvertTriangular(A, n, matrixType - kMatrixLower, inv);
  });
}

StatusCode Determinant(const double* A, std::int32_t n, std::int32_t matrixType,
                       double* det) {
  // Preset before any check, so a bad order or type, or failed scratch, leaves NaN in *det.
  PresetNaN(det);
  return Det<RealFactorKernels>(A, n, matrixType, det);
}

StatusCode ComplexDeterminant(const ComplexValue* A, std::int32_t n,
                              std::int32_t matrixType, ComplexValue* det) {
  PresetComplexNaN(det);
  return Det<ComplexFactorKernels>(A, n, matrixType, det);
}

}  // namespace qen
