// Traces, the four matrix norms and the rank by singular values.
#include "linalg/matrix_norms.h"

#include <algorithm>
#include <cmath>

#include "frame/memory.h"
#include "frame/numeric.h"
#include "linalg/lapack_kernels.h"
#include "linalg/svd.h"

namespace qen {

namespace {

// Sums traces directly and computes norms and ranks through two templates, NormOf and RankOf, that
// serve real and complex matrices alike. The public functions pass in what depends on the element
// type: the singular value routine and, for norms, the finiteness test and the BLAS 2-norm. The
// two-norm and the rank get their singular values in a scratch array and take element 0 as the
// largest. A negative status from that routine ends the call, while any other is returned together
// with the result.
double Magnitude(double x) { return std::fabs(x); }
// A complex element counts by its modulus, so 3 + 4i adds 5 to a line sum, not |3| + |4| = 7.
double Magnitude(const ComplexValue& z) { return SquareRoot(z.re * z.re + z.im * z.im); }

// The largest column sum (columns = true) or row sum of |a_ij|; the maximum
// starts at 0 and a sum replaces it only when strictly larger.
template <typename T>
double LargestAbsoluteSum(const T* A, std::int32_t m, std::int32_t n,
                          bool columns) {
  const std::int32_t lines = columns ? n : m;
  const std::int32_t length = columns ? m : n;
  const std::int64_t step = columns ? n : 1;
  const std::int64_t lineStep = columns ? 1 : n;
  double largest = 0.0;
  for (std::int64_t line = 0; line < lines; ++line) {
    double sum = 0.0;
    const T* start = A + line * lineStep;
    for (std::int64_t i = 0; i < length; ++i) sum += Magnitude(start[i * step]);
    // A NaN sum would fail this comparison and be passed over, so NormOf has to reject non-finite
    // elements before calling here.
    if (sum > largest) largest = sum;
  }
  return largest;
}

// dnrm2 or dznrm2 over all count values, in pieces of 32-bit length when the
// matrix is larger; the pieces' norms combine as sqrt of their sum of squares.
template <typename T, typename Norm2>
double FrobeniusNorm(const T* A, std::int64_t count, Norm2 norm2) {
  // 2^30 fits a signed 32-bit blasint, whereas m * n can exceed it.
  constexpr std::int64_t kPiece = std::int64_t{1} << 30;
  if (count <= kPiece) return norm2(static_cast<blasint>(count), A);
  double total = 0.0;
  for (std::int64_t start = 0; start < count; start += kPiece) {
    const double part =
        norm2(static_cast<blasint>(std::min(kPiece, count - start)), A + start);
    // hypot joins the parts without squaring them in the open: parts 3 and 4 give 5.
    total = std::hypot(total, part);
  }
  return total;
}

template <typename T, typename HasNonFinite, typename Norm2, typename Values>
StatusCode NormOf(const T* A, std::int32_t m, std::int32_t n,
                  std::int32_t normType, double* norm, HasNonFinite hasNonFinite,
                  Norm2 norm2, Values values) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  PresetNaN(norm);
  const std::int64_t count = ElementCount(m, n);
  // The scan comes before the switch, so a matrix with a NaN and an invalid normType reports the
  // non-finite input.
  if (hasNonFinite(A, count)) return kNonFiniteInput;
  switch (normType) {
    case kNormTwo: {
      ScratchArray<double> s;
      StatusCode status = s.Allocate(std::min(m, n));
      if (status != kSuccess) return status;
      status = values(A, m, n, s.get());
      // Only negative statuses count as failures; a positive one still stores the norm and reaches
      // the caller.
      if (status < 0) return status;
      *norm = s.get()[0];
      return status;
    }
    case kNormOne:
      *norm = LargestAbsoluteSum(A, m, n, true);
      return kSuccess;
    case kNormFrobenius:
      *norm = FrobeniusNorm(A, count, norm2);
      return kSuccess;
    case kNormInfinity:
      *norm = LargestAbsoluteSum(A, m, n, false);
      return kSuccess;
    default:
      return kInvalidSelection;
  }
}

// Unlike NormOf, this does not scan the elements itself; the status of `values` decides whether
// the singular values are used.
template <typename T, typename Values>
StatusCode RankOf(const T* A, std::int32_t m, std::int32_t n, double tol,
                  std::int32_t* rank, Values values) {
  // Set before the dimension check, so even a call with m < 1 leaves -1 in rank.
  PresetRank(rank);
  if (m < 1 || n < 1) return kSamplesNotPositive;
  const std::int32_t k = std::min(m, n);
  ScratchArray<double> s;
  StatusCode status = s.Allocate(k);
  if (status != kSuccess) return status;
  status = values(A, m, n, s.get());
  if (status < 0) return status;
  const double* S = s.get();
  // A 3 x 2 matrix with S[0] = 10 gets 3 * 10 * 2.2e-16, about 6.7e-15. A NaN tol is not below 0,
  // so it becomes the threshold itself, and the rank is then 0 because no comparison with it
  // holds.
  const double threshold =
      tol < 0.0 ? static_cast<double>(std::max(m, n)) * S[0] * kMatrixEpsilon : tol;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    // The strict test gives a zero matrix rank 0: its default threshold is 0 and no singular value
    // exceeds it.
    if (S[i] > threshold) ++count;
  }
  *rank = count;
  return status;
}

}  // namespace

StatusCode MatrixTrace(const double* A, std::int32_t rows, std::int32_t cols,
                       double* trace) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  double sum = 0.0;
  const std::int64_t k = std::min(rows, cols);
  // Diagonal elements lie cols + 1 apart: a 2 x 3 matrix sums elements 0 and 4. Widening cols
  // first keeps the + 1 from overflowing 32 bits.
  for (std::int64_t i = 0; i < k; ++i) sum += A[i * (std::int64_t{cols} + 1)];
  *trace = sum;
  return kSuccess;
}

StatusCode ComplexMatrixTrace(const ComplexValue* A, std::int32_t rows,
                              std::int32_t cols, ComplexValue* trace) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  // The sum is kept in a local and stored after the loop, so trace may even point into A.
  ComplexValue sum{0.0, 0.0};
  const std::int64_t k = std::min(rows, cols);
  for (std::int64_t i = 0; i < k; ++i) {
    const ComplexValue& a = A[i * (std::int64_t{cols} + 1)];
    sum.re += a.re;
    sum.im += a.im;
  }
  *trace = sum;
  return kSuccess;
}

StatusCode MatrixNorm(const double* A, std::int32_t m, std::int32_t n,
                      std::int32_t normType, double* norm) {
  // The lambda fixes the stride at 1, leaving the count and pointer form that FrobeniusNorm calls
  // for each piece.
  return NormOf(
      A, m, n, normType, norm, MatrixHasNonFinite,
      [](blasint count, const double* x) { return cblas_dnrm2(count, x, 1); },
      SingularValues);
}

StatusCode ComplexMatrixNorm(const ComplexValue* A, std::int32_t m,
                             std::int32_t n, std::int32_t normType, double* norm) {
  // dznrm2 takes complex elements but returns a real value, so both element types share NormOf's
  // double result.
  return NormOf(
      A, m, n, normType, norm, ComplexMatrixHasNonFinite,
      [](blasint count, const ComplexValue* x) { return cblas_dznrm2(count, x, 1); },
      ComplexSingularValues);
}

StatusCode MatrixRank(const double* A, std::int32_t m, std::int32_t n,
                      double tol, std::int32_t* rank) {
  return RankOf(A, m, n, tol, rank, SingularValues);
}

StatusCode ComplexMatrixRank(const ComplexValue* A, std::int32_t m,
                             std::int32_t n, double tol, std::int32_t* rank) {
  return RankOf(A, m, n, tol, rank, ComplexSingularValues);
}

}  // namespace qen
