/*
 * Solves the generalized eigenproblem A x = lambda B x for square pairs: QR of B, reduction to
 * Hessenberg-triangular form, QZ iteration, then optional reordering and eigenvectors. The real
 * and complex drivers take the same steps on four column-major work matrices: W0 goes from A to S,
 * W1 from B to T, while W2 gathers Q and W3 gathers Z. Eigenvalues stay as pairs alpha, beta, so
 * beta = 0 can express an infinite one. Step order matters, because each LAPACK call continues
 * from what the previous one left in these matrices. The outer functions preset the mode and turn
 * packed real vectors into complex ones.
 */
#include "linalg/qz_decomposition.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "frame/complex_ops.h"
#include "linalg/block_ordering.h"
#include "linalg/qr_decomposition.h"
#include "linalg/transpose.h"

namespace qen {
namespace {

// dlapy2 computes sqrt(re^2 + im^2) with scaling, so large parts do not overflow when squared; (3,
// -4) gives 5.
double Modulus(double re, double im) { return LAPACK_dlapy2(&re, &im); }

// LAPACK reports a bad argument as a negative info and an iteration that did not converge as a
// positive one; the two get different codes.
StatusCode IterationStatus(lapack_int info) {
  if (info < 0) return kAlgorithmFailure;
  return info > 0 ? kMaxIterations : kSuccess;
}

// Which of the transformations the QZ iteration accumulates: Q for Q itself
// (Schur form) or for left vectors, Z for Z or for right vectors.
struct QzJobs {
  // Members are initialized in the order of their declaration below, and wantQ reads schurForm
  // while compq reads wantQ, so those declarations must keep their order. Example: mode 0 with
  // only left vectors gives wantQ true and wantZ false, so Q is accumulated although the caller
  // gets no Schur form.
  QzJobs(std::int32_t mode, bool q, bool z, bool right, bool left)
      : schurForm(mode == 1),
        wantRight(right),
        wantLeft(left),
        wantQ((schurForm && q) || left),
        wantZ((schurForm && z) || right),
        compq(wantQ ? kLapackVectors : kLapackNo),
        compz(wantZ ? kLapackVectors : kLapackNo) {}
  bool schurForm, wantRight, wantLeft, wantQ, wantZ;
  const char* compq;
  const char* compz;
};

// A column-major n x n work matrix into a caller's output (when not null):
// transposed into row-major form, or copied as it is.
StatusCode DeliverMatrix(const double* from, std::int32_t n, std::int32_t rowMajorOut,
                         double* to) {
  if (to == nullptr) return kSuccess;
  if (rowMajorOut) return TransposeMatrix(from, n, n, to);
  CopyElements(from, ElementCount(n, n), to);
  return kSuccess;
}

StatusCode DeliverMatrix(const ComplexValue* from, std::int32_t n, std::int32_t rowMajorOut,
                         ComplexValue* to) {
  if (to == nullptr) return kSuccess;
  if (rowMajorOut) return ComplexTransposeMatrix(from, n, n, to);
  ComplexCopyElements(from, ElementCount(n, n), to);
  return kSuccess;
}

// Call it only when at least one side is wanted: with both flags false it would still answer "L".
const char* VectorSide(bool right, bool left) {
  if (right && left) return kLapackBoth;
  return right ? "R" : "L";
}

// LAPACK reads logicals through a pointer to lapack_logical, so a bool has to be widened into a
// variable of that type first.
lapack_logical Logical(bool value) { return value ? 1 : 0; }

}  // namespace

// Compares k1 / b1 with k2 / b2 without dividing, so a zero beta does no harm. Multiplying both
// sides by D = b1 * b2 keeps the order when D > 0 and reverses it when D < 0. Ascending with 3/1
// and 4/2: P = 6, R = 4, D = 2, so R < P and the pair is out of order. Equal values give false and
// are left alone.
bool QzEigenvalueOutOfOrder(std::int32_t sort, double k1, double k2, double b1, double b2) {
  if (sort == kSortModulusAscending || sort == kSortModulusDescending) {
    // A modulus key is never negative, so a negative beta would give the quotient a wrong sign;
    // only its size counts here.
    b1 = std::fabs(b1);
    b2 = std::fabs(b2);
  }
  const double P = k1 * b2, R = k2 * b1, D = b1 * b2;
  switch (sort) {
    case kSortRealAscending:
    case kSortModulusAscending:
      // The last term handles b1 = 0: an infinite first value goes behind a finite second one,
      // whatever the sign of k1.
      return (R < P && D > 0.0) || (R > P && D < 0.0) || (b1 == 0.0 && P != 0.0);
    case kSortRealDescending:
    case kSortModulusDescending:
      // Mirror case: an infinite second value moves ahead of a finite first one. When both betas
      // are zero, P, R and D are all 0 and nothing moves.
      return (R > P && D > 0.0) || (R < P && D < 0.0) || (b2 == 0.0 && R != 0.0);
    default:
      return false;
  }
}

bool ComplexQzEigenvalueOutOfOrder(std::int32_t sort, ComplexValue alpha1, ComplexValue alpha2,
                                   ComplexValue beta1, ComplexValue beta2, double m1,
                                   double m2) {
  // m Re(lambda) = Re(alpha conj(beta)) / m, or the modulus of alpha.
  auto value = [sort](ComplexValue a, ComplexValue b, double m) {
    if (sort == kSortModulusAscending || sort == kSortModulusDescending) {
      return Modulus(a.re, a.im);
    }
    return m == 0.0 ? a.re : (a.re * b.re + a.im * b.im) / m;
  };
  const double c1 = value(alpha1, beta1, m1), c2 = value(alpha2, beta2, m2);
  // Both products carry the factor m1 * m2, which is not negative, so unlike the real version no
  // sign of D has to be considered.
  const double P = c1 * m2, R = c2 * m1;
  switch (sort) {
    case kSortRealAscending:
    case kSortModulusAscending:
      return R < P || (m1 == 0.0 && P != 0.0) || (c1 == 0.0 && m1 == 0.0);
    case kSortRealDescending:
    case kSortModulusDescending:
      return P < R || (m2 == 0.0 && R != 0.0) || (c1 == 0.0 && m1 == 0.0);
    default:
      return false;
  }
}

// LAPACK packs a complex conjugate pair of real-matrix eigenvectors into two real columns, the
// real part in column j and the imaginary part in j + 1. A row holding 2 and 3 there becomes 2 +
// 3i and 2 - 3i. V must be row-major, and alpha must be in the same order as its columns.
void RealToComplexEigenvectors(const ComplexValue* alpha, const double* V, std::int32_t n,
                               ComplexValue* out) {
  for (std::int32_t j = 0; j < n;) {
    // The second test keeps the pair branch from reading a column past the end when the last alpha
    // has an imaginary part.
    if (alpha[j].im == 0.0 || j + 1 == n) {
      for (std::int64_t i = 0; i < n; ++i) out[i * n + j] = {V[i * n + j], 0.0};
      j += 1;
    } else {
      for (std::int64_t i = 0; i < n; ++i) {
        const double re = V[i * n + j], im = V[i * n + j + 1];
        out[i * n + j] = {re, im};
        out[i * n + j + 1] = {re, -im};
      }
      j += 2;
    }
  }
}

StatusCode QzDecompose(const double* A, const double* B, std::int32_t n,
                       std::int32_t rowMajorOut, std::int32_t mode, std::int32_t sort,
                       double* S, double* T, double* Q, double* Z, ComplexValue* alpha,
                       double* beta, double* right, double* left) {
  if (SortSelectorInvalid(sort)) return kInvalidSelection;
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  if (MatrixHasNonFinite(A, nn) || MatrixHasNonFinite(B, nn)) return kNonFiniteInput;
  ScratchArray<double> block;
  // One allocation holds the four n x n matrices followed by alphar and alphai. beta has no
  // scratch of its own: LAPACK writes it straight into the caller's array, so it may already be
  // changed when a later step fails.
  StatusCode status = block.Allocate(4 * nn + 2 * std::int64_t{n});
  if (status != kSuccess) return status;
  double* W0 = block.get();
  double* W1 = W0 + nn;
  double* W2 = W1 + nn;
  double* W3 = W2 + nn;
  double* alphar = W3 + nn;
  double* alphai = alphar + n;

  // B = Q1 R; read column by column, the transposed row-major results are
  // Q1 and R.
  status = QrHouseholder(B, n, n, 0, W2, W1);
  if (status == kSuccess) status = TransposeMatrix(W2, n, n, nullptr);
  if (status == kSuccess) status = TransposeMatrix(W1, n, n, nullptr);
  if (status != kSuccess) return status;
  // W0 = Q1^T A, column-major; A's buffer read column by column is A^T.
  cblas_dgemm(CblasColMajor, CblasTrans, CblasTrans, n, n, n, 1.0, W2, n, A, n, 0.0, W0, n);

  const lapack_int ilo = 1, ihi = n;
  lapack_int info = 0;
  // W2 enters holding Q1 and is multiplied further, while W3 is started from the identity. ilo = 1
  // and ihi = n declare the whole matrix active, as no balancing has been done.
  LAPACK_dgghrd(kLapackVectors, kLapackIdentity, &n, &ilo, &ihi, W0, &n, W1, &n, W2, &n, W3, &n,
                &info);
  if (info < 0) return kAlgorithmFailure;

  const QzJobs jobs(mode, Q != nullptr, Z != nullptr, right != nullptr, left != nullptr);
  // Job "S" is used in both modes because dtgevc below needs W0 and W1 in Schur form. The lambda
  // serves for the workspace query, the first run and the run after reordering.
  auto iterate = [&](double* w, lapack_int lwork) {
    LAPACK_dhgeqz("S", jobs.compq, jobs.compz, &n, &ilo, &ihi, W0, &n, W1, &n, alphar, alphai,
                  beta, W2, &n, W3, &n, w, &lwork, &info);
  };
  lapack_int lwork = 0;
  ScratchArray<double> work;
  status = AllocateSharedWorkspace(&work, &lwork, &info, iterate);
  if (status != kSuccess) return status;
  // This info belongs to the workspace query, so anything but zero means rejected arguments;
  // convergence is judged only after the real run.
  if (info != 0) return kAlgorithmFailure;
  iterate(work.get(), lwork);
  status = IterationStatus(info);
  if (status != kSuccess) return status;

  bool gaveUp = false;
  if (jobs.schurForm && sort != kSortNone) {
    ScratchArray<double> keys;
    ScratchArray<std::int32_t> kinds;
    status = keys.Allocate(n);
    if (status == kSuccess) status = kinds.Allocate(n);
    if (status != kSuccess) return status;
    // alpha = beta = 0 marks a singular pair whose eigenvalue 0/0 has no place in any order.
    // Sorting is then skipped, and the unsorted results are still delivered with a warning status.
    for (std::int32_t j = 0; j < n; ++j) {
      if (alphar[j] == 0.0 && alphai[j] == 0.0 && beta[j] == 0.0) gaveUp = true;
    }
    if (!gaveUp) {
      double* key = keys.get();
      // The keys are numerators only, the real part or modulus of alpha. beta is left out because
      // QzEigenvalueOutOfOrder multiplies across instead of dividing.
      ClassifyBlocks(n, alphai,
                     [&](std::int32_t j) {
                       return (sort == kSortRealAscending || sort == kSortRealDescending)
                                  ? alphar[j]
                                  : Modulus(alphar[j], alphai[j]);
                     },
                     kinds.get(), key);
      const lapack_logical wq = Logical(jobs.wantQ), wz = Logical(jobs.wantZ);
      lapack_int swapWork = 0;
      // dtgexc may change both positions, so they are taken by value and the callers' numbers stay
      // as they were. It swaps whole diagonal blocks, keeping a 2 x 2 block of a complex pair
      // together, and updates W2 and W3 as wq and wz ask.
      auto exchange = [&](double* w, lapack_int length, lapack_int ifst, lapack_int ilst) {
        LAPACK_dtgexc(&wq, &wz, &n, W0, &n, W1, &n, W2, &n, W3, &n, &ifst, &ilst, w, &length,
                      &info);
      };
      ScratchArray<double> exchangeWork;
      status = AllocateSharedWorkspace(
          &exchangeWork, &swapWork, &info,
          [&](double* w, lapack_int length) { exchange(w, length, 1, n); });
      if (status != kSuccess) return status;
      if (info != 0) return kAlgorithmFailure;
      status = OrderDiagonalBlocks(
          n, kinds.get(), key, {alphar, alphai, beta},
          [&](std::int32_t i, std::int32_t m) {
            // key and beta are read by block position, so they have to move along with the blocks
            // for later comparisons to be right.
            return QzEigenvalueOutOfOrder(sort, key[i], key[m], beta[i], beta[m]);
          },
          [&](lapack_int ifst, lapack_int ilst) {
            exchange(exchangeWork.get(), swapWork, ifst, ilst);
            return BlockSwapStatus(info);
          });
      if (status != kSuccess) return status;
      // The iteration again on the reordered pair gives alpha and beta in the
      // new order.
      iterate(work.get(), lwork);
      status = IterationStatus(info);
      if (status != kSuccess) return status;
    }
  }

  auto deliver = [&](const auto* from, auto* to) {
    return DeliverMatrix(from, n, rowMajorOut, to);
  };
  if (jobs.schurForm) {
    // Q and Z must leave before dtgevc runs, since it replaces the contents of W2 and W3 with
    // eigenvectors. Null outputs are passed over by DeliverMatrix.
    const std::pair<const double*, double*> outputs[] = {{W2, Q}, {W3, Z}, {W0, S}, {W1, T}};
    for (const auto& [from, to] : outputs) {
      status = deliver(from, to);
      if (status != kSuccess) return status;
    }
  }
  // Filled in both modes; GeneralizedEigen later reads the imaginary parts to find the conjugate
  // pairs.
  for (std::int32_t j = 0; j < n; ++j) alpha[j] = {alphar[j], alphai[j]};

  if (jobs.wantRight || jobs.wantLeft) {
    status = work.Allocate(6 * std::int64_t{n});
    if (status != kSuccess) return status;
    lapack_int found = 0;
    // The second option asks for all vectors, multiplied by the transformations already in W2 and
    // W3, so they belong to the original A and B and not to the Schur pair. With it the select
    // array is not read and may be null. dtgevc takes 6n values of workspace.
    LAPACK_dtgevc(VectorSide(jobs.wantRight, jobs.wantLeft), kLapackBoth, nullptr, &n, W0, &n,
                  W1, &n, W2, &n, W3, &n, &n, &found, work.get(), &info);
    if (info != 0) return kAlgorithmFailure;
    status = deliver(W3, right);
    if (status == kSuccess) status = deliver(W2, left);
    if (status != kSuccess) return status;
  }
  return gaveUp ? kWarnReorderingNotPerformed : kSuccess;
}

StatusCode ComplexQzDecompose(const ComplexValue* A, const ComplexValue* B, std::int32_t n,
                              std::int32_t rowMajorOut, std::int32_t mode, std::int32_t sort,
                              ComplexValue* S, ComplexValue* T, ComplexValue* Q,
                              ComplexValue* Z, ComplexValue* alpha, ComplexValue* beta,
                              ComplexValue* right, ComplexValue* left) {
  if (SortSelectorInvalid(sort)) return kInvalidSelection;
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  if (ComplexMatrixHasNonFinite(A, nn) || ComplexMatrixHasNonFinite(B, nn)) {
    return kNonFiniteInput;
  }
  ScratchArray<ComplexValue> block;
  ScratchArray<double> rwork;
  StatusCode status = block.Allocate(4 * nn);
  // zhgeqz takes n real values of workspace, ztgevc 2n.
  if (status == kSuccess) status = rwork.Allocate(2 * std::int64_t{n});
  if (status != kSuccess) return status;
  ComplexValue* W0 = block.get();
  ComplexValue* W1 = W0 + nn;
  ComplexValue* W2 = W1 + nn;
  ComplexValue* W3 = W2 + nn;

  status = ComplexQrHouseholder(B, n, n, 0, W2, W1);
  if (status == kSuccess) status = ComplexTransposeMatrix(W2, n, n, nullptr);
  if (status == kSuccess) status = ComplexTransposeMatrix(W1, n, n, nullptr);
  if (status != kSuccess) return status;
  const ComplexValue one{1.0, 0.0}, zero{0.0, 0.0};
  // W0 = Q1^H A. Q1 is unitary, so its inverse needs the conjugate transpose, while A is only
  // transposed to undo its row-major storage.
  cblas_zgemm(CblasColMajor, CblasConjTrans, CblasTrans, n, n, n, &one, W2, n, A, n, &zero, W0,
              n);

  const lapack_int ilo = 1, ihi = n;
  lapack_int info = 0;
  LAPACK_zgghrd(kLapackVectors, kLapackIdentity, &n, &ilo, &ihi, W0, &n, W1, &n, W2, &n, W3, &n,
                &info);
  if (info < 0) return kAlgorithmFailure;

  const QzJobs jobs(mode, Q != nullptr, Z != nullptr, right != nullptr, left != nullptr);
  auto iterate = [&](ComplexValue* w, lapack_int lwork) {
    // alpha and beta are the caller's arrays and serve as working storage through the sort below,
    // so both are required.
    LAPACK_zhgeqz("S", jobs.compq, jobs.compz, &n, &ilo, &ihi, W0, &n, W1, &n, alpha, beta, W2,
                  &n, W3, &n, w, &lwork, rwork.get(), &info);
  };
  lapack_int lwork = 0;
  ScratchArray<ComplexValue> work;
  status = AllocateSharedWorkspace(&work, &lwork, &info, iterate);
  if (status != kSuccess) return status;
  if (info != 0) return kAlgorithmFailure;
  iterate(work.get(), lwork);
  status = IterationStatus(info);
  if (status != kSuccess) return status;

  bool gaveUp = false;
  if (jobs.schurForm && sort != kSortNone) {
    ScratchArray<double> keys;
    status = keys.Allocate(n);
    if (status != kSuccess) return status;
    double* key = keys.get();
    for (std::int32_t j = 0; j < n; ++j) {
      // The key is the modulus of beta here, not a numerator as in the real version; the
      // comparison takes it as m1 and m2.
      key[j] = Modulus(beta[j].re, beta[j].im);
      if (alpha[j].re == 0.0 && alpha[j].im == 0.0 && key[j] == 0.0) gaveUp = true;
    }
    if (!gaveUp) {
      const lapack_logical wq = Logical(jobs.wantQ), wz = Logical(jobs.wantZ);
      // A bubble sort by neighbour exchanges, possible because a complex Schur form has only 1 x 1
      // blocks. Entries past the last exchange are already in place, so the next pass stops there:
      // with n = 4 and the last exchange at i = 1, last = 2 and p becomes 1, leaving one
      // comparison. A pass without exchange shortens the range by one.
      for (std::int32_t p = n - 1; p > 0;) {
        std::int32_t last = p;
        for (std::int32_t i = 0; i < p; ++i) {
          if (!ComplexQzEigenvalueOutOfOrder(sort, alpha[i], alpha[i + 1], beta[i], beta[i + 1],
                                             key[i], key[i + 1])) {
            continue;
          }
          last = i + 1;
          // LAPACK positions count from 1. ilst is not const because ztgexc writes the final
          // position back into it.
          const lapack_int ifst = i + 1;
          lapack_int ilst = i + 2;
          LAPACK_ztgexc(&wq, &wz, &n, W0, &n, W1, &n, W2, &n, W3, &n, &ifst, &ilst, &info);
          status = BlockSwapStatus(info);
          if (status != kSuccess) return status;
          // key, alpha and beta follow the exchange so that the next comparison sees the values
          // now at i + 1 and i + 2.
          SwapDoubles(&key[i], &key[i + 1]);
          const ComplexValue a = alpha[i], b = beta[i];
          alpha[i] = alpha[i + 1];
          beta[i] = beta[i + 1];
          alpha[i + 1] = a;
          beta[i + 1] = b;
        }
        p = last - 1;
      }
      // Replaces the hand-swapped alpha and beta with values computed from the reordered matrices,
      // since the exchanges change the diagonals by rounding.
      iterate(work.get(), lwork);
      status = IterationStatus(info);
      if (status != kSuccess) return status;
    }
  }

  auto deliver = [&](const auto* from, auto* to) {
    return DeliverMatrix(from, n, rowMajorOut, to);
  };
  if (jobs.schurForm) {
    const std::pair<const ComplexValue*, ComplexValue*> outputs[] = {
        {W2, Q}, {W3, Z}, {W0, S}, {W1, T}};
    for (const auto& [from, to] : outputs) {
      status = deliver(from, to);
      if (status != kSuccess) return status;
    }
  }
  if (jobs.wantRight || jobs.wantLeft) {
    status = work.Allocate(2 * std::int64_t{n});
    if (status != kSuccess) return status;
    lapack_int found = 0;
    // Each complex vector fills one column by itself, so no expansion is needed afterwards, unlike
    // in the real driver.
    LAPACK_ztgevc(VectorSide(jobs.wantRight, jobs.wantLeft), kLapackBoth, nullptr, &n, W0, &n,
                  W1, &n, W2, &n, W3, &n, &n, &found, work.get(), rwork.get(), &info);
    if (info != 0) return kAlgorithmFailure;
    status = deliver(W3, right);
    if (status == kSuccess) status = deliver(W2, left);
    if (status != kSuccess) return status;
  }
  return gaveUp ? kWarnReorderingNotPerformed : kSuccess;
}

StatusCode GeneralizedEigen(const double* A, const double* B, std::int32_t n, std::int32_t mode,
                            std::int32_t sort, double* S, double* T, double* Q, double* Z,
                            ComplexValue* alpha, double* beta, ComplexValue* right,
                            ComplexValue* left) {
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  // QzDecompose tells a wanted side by a non-null pointer, so an array left unallocated here has
  // to hand out null.
  ScratchArray<double> realRight, realLeft;
  StatusCode status = kSuccess;
  if (right != nullptr) status = realRight.Allocate(nn);
  if (status == kSuccess && left != nullptr) status = realLeft.Allocate(nn);
  if (status != kSuccess) return status;
  status = QzDecompose(A, B, n, 1, mode, sort, S, T, Q, Z, alpha, beta, realRight.get(),
                       realLeft.get());
  // Only negative codes stop here; a positive one still lets the vectors be expanded and is
  // returned at the end.
  if (status < kSuccess) return status;
  if (right != nullptr) RealToComplexEigenvectors(alpha, realRight.get(), n, right);
  if (left != nullptr) RealToComplexEigenvectors(alpha, realLeft.get(), n, left);
  return status;
}

StatusCode ComplexGeneralizedEigen(const ComplexValue* A, const ComplexValue* B,
                                   std::int32_t n, std::int32_t mode, std::int32_t sort,
                                   ComplexValue* S, ComplexValue* T, ComplexValue* Q,
                                   ComplexValue* Z, ComplexValue* alpha, ComplexValue* beta,
                                   ComplexValue* right, ComplexValue* left) {
  // The size check is left to ComplexQzDecompose, which looks at sort first, so a bad sort
  // together with n < 1 gives kInvalidSelection here but kSamplesNotPositive in GeneralizedEigen.
  return ComplexQzDecompose(A, B, n, 1, mode, sort, S, T, Q, Z, alpha, beta, right, left);
}

StatusCode GeneralizedEigenvalues(const double* A, const double* B, std::int32_t n,
                                  ComplexValue* alpha, double* beta, ComplexValue* left,
                                  ComplexValue* right) {
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  // Checked ahead of GeneralizedEigen so that bad input is reported before any vector scratch is
  // allocated.
  if (MatrixHasNonFinite(A, nn) || MatrixHasNonFinite(B, nn)) return kNonFiniteInput;
  // This function takes left before right, the callee right before left, so the two change places
  // in the call. Mode 0 with null Schur outputs asks for eigenvalues and any wanted vectors only.
  return GeneralizedEigen(A, B, n, 0, kSortNone, nullptr, nullptr, nullptr, nullptr, alpha, beta,
                          right, left);
}

StatusCode ComplexGeneralizedEigenvalues(const ComplexValue* A, const ComplexValue* B,
                                         std::int32_t n, ComplexValue* alpha,
                                         ComplexValue* beta, ComplexValue* left,
                                         ComplexValue* right) {
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  if (ComplexMatrixHasNonFinite(A, nn) || ComplexMatrixHasNonFinite(B, nn)) {
    return kNonFiniteInput;
  }
  // The vector arguments change places here as well.
  return ComplexGeneralizedEigen(A, B, n, 0, kSortNone, nullptr, nullptr, nullptr, nullptr,
                                 alpha, beta, right, left);
}

}  // namespace qen
