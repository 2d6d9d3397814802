/*
 * Computes real and complex Schur forms by handing LAPACK a column-major copy of the input and
 * transposing the results back to row-major. Both routines check arguments, allocate scratch, run
 * dgees or zgees with a queried workspace, map info to a status and then optionally order the
 * diagonal. The ordering acts on the scratch matrix, vectors, eigenvalues and sort keys, which
 * must stay in step through each exchange. The caller's arrays are filled after it succeeds.
 */
#include "linalg/schur.h"

#include <cstdint>

#include "linalg/block_ordering.h"
#include "linalg/transpose.h"

namespace qen {
namespace {

// The info of dgees and zgees: < 0 an argument error, 1..n no convergence,
// n + 1 and n + 2 failures of the selection.
StatusCode SchurInfoStatus(lapack_int info, std::int32_t n) {
  if (info == 0) return kSuccess;
  if (info < 0) return kAlgorithmFailure;
  if (info <= n) return kMaxIterations;
  // For n = 4, info 3 gives kMaxIterations, 5 gives kEigenvaluesTooClose and 6 gives
  // kReorderingChangedEigenvalues.
  return info == n + 1 ? kEigenvaluesTooClose : kReorderingChangedEigenvalues;
}

// Real part for the two real-part sorts, otherwise the modulus from dlapy2, which avoids needless
// overflow in the squares. Both members of a conjugate pair get the same key: 3 + 4i and 3 - 4i
// both give 3 or 5.
double SortKey(std::int32_t sort, double re, double im) {
  if (sort == kSortRealAscending || sort == kSortRealDescending) return re;
  return LAPACK_dlapy2(&re, &im);
}

}  // namespace

// dgees overwrites its input, so it works on a scratch copy. A is last read before T is first
// written, so the two may be the same array.
StatusCode SchurDecompose(const double* A, std::int32_t n, std::int32_t sort,
                          LAPACK_D_SELECT2 select, std::int32_t* sdim, double* Z, double* T,
                          ComplexValue* eigenvalues) {
  if (SortSelectorInvalid(sort)) return kInvalidSelection;
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  if (MatrixHasNonFinite(A, nn)) return kNonFiniteInput;

  const bool vectors = Z != nullptr;
  ScratchArray<double> matrix, vs, parts, work;
  ScratchArray<lapack_logical> bwork;
  StatusCode status = matrix.Allocate(nn);
  if (status == kSuccess && vectors) status = vs.Allocate(nn);
  if (status == kSuccess) status = parts.Allocate(2 * std::int64_t{n});
  // LAPACK references bwork only when a selection is requested, so without select it stays
  // unallocated.
  if (status == kSuccess && select != nullptr) status = bwork.Allocate(n);
  if (status != kSuccess) return status;
  double* wr = parts.get();
  double* wi = wr + n;
  // The transpose read column by column is A itself.
  status = TransposeMatrix(A, n, n, matrix.get());
  if (status != kSuccess) return status;

  const char* jobvs = vectors ? kLapackVectors : kLapackNo;
  const char* sortChar = select != nullptr ? kLapackSome : kLapackNo;
  double unusedVs = 0.0;
  double* vsData = vectors ? vs.get() : &unusedVs;
  lapack_int selected = 0;
  lapack_int info = 0;
  // Runs twice: first as a workspace query, which leaves matrix intact, then with the allocated
  // buffer. The captures by reference let both runs report through info.
  auto call = [&](double* w, lapack_int lwork) {
    LAPACK_dgees(jobvs, sortChar, select, &n, matrix.get(), &n, &selected, wr, wi, vsData, &n, w,
                 &lwork, bwork.get(), &info);
  };
  lapack_int lwork = 0;
  status = QueryWorkspaceLength<double>(call, &info, &lwork);
  if (status != kSuccess) return status;
  if (info != 0) return kAlgorithmFailure;
  // The block swaps of the ordering reuse the work array: at least n.
  if (sort != kSortNone && lwork < n) lwork = n;
  status = work.Allocate(lwork);
  if (status != kSuccess) return status;
  call(work.get(), lwork);
  status = SchurInfoStatus(info, n);
  if (status != kSuccess) return status;

  if (sort != kSortNone) {
    ScratchArray<double> keys;
    ScratchArray<std::int32_t> kinds;
    status = keys.Allocate(n);
    if (status == kSuccess) status = kinds.Allocate(n);
    if (status != kSuccess) return status;
    ClassifyBlocks(n, wi, [&](std::int32_t i) { return SortKey(sort, wr[i], wi[i]); },
                   kinds.get(), keys.get());
    double* key = keys.get();
    status = OrderDiagonalBlocks(
        n, kinds.get(), key, {wr, wi},
        [&](std::int32_t i, std::int32_t m) { return EigenvalueOutOfOrder(sort, key[i], key[m]); },
        [&](lapack_int ifst, lapack_int ilst) {
          // dtrexc may adjust both positions to the first row of a block, so it gets this lambda's
          // own by-value copies. jobvs doubles as its COMPQ argument, so the vectors, when wanted,
          // receive the same transformations as the matrix.
          lapack_int swapInfo = 0;
          LAPACK_dtrexc(jobvs, &n, matrix.get(), &n, vsData, &n, &ifst, &ilst, work.get(),
                        &swapInfo);
          return BlockSwapStatus(swapInfo);
        });
    if (status != kSuccess) return status;
  }

  status = TransposeMatrix(matrix.get(), n, n, T);
  if (status != kSuccess) return status;
  for (std::int32_t k = 0; k < n; ++k) eigenvalues[k] = {wr[k], wi[k]};
  if (sdim != nullptr) *sdim = selected;
  if (vectors) status = TransposeMatrix(vs.get(), n, n, Z);
  return status;
}

// T is truly triangular here, so each eigenvalue is a 1 x 1 block and exchanging neighbours is
// enough. The transposes are plain, not conjugate, because they change the storage order and not
// the matrix.
StatusCode ComplexSchurDecompose(const ComplexValue* A, std::int32_t n, std::int32_t sort,
                                 LAPACK_Z_SELECT1 select, std::int32_t* sdim, ComplexValue* Z,
                                 ComplexValue* T, ComplexValue* eigenvalues) {
  if (SortSelectorInvalid(sort)) return kInvalidSelection;
  if (n < 1) return kSamplesNotPositive;
  const std::int64_t nn = ElementCount(n, n);
  if (ComplexMatrixHasNonFinite(A, nn)) return kNonFiniteInput;

  const bool vectors = Z != nullptr;
  ScratchArray<ComplexValue> matrix, vs, w, work;
  ScratchArray<double> rwork;
  ScratchArray<lapack_logical> bwork;
  StatusCode status = matrix.Allocate(nn);
  if (status == kSuccess && vectors) status = vs.Allocate(nn);
  if (status == kSuccess) status = w.Allocate(n);
  if (status == kSuccess) status = rwork.Allocate(n);
  if (status == kSuccess && select != nullptr) status = bwork.Allocate(n);
  if (status != kSuccess) return status;
  status = ComplexTransposeMatrix(A, n, n, matrix.get());
  if (status != kSuccess) return status;

  const char* jobvs = vectors ? kLapackVectors : kLapackNo;
  const char* sortChar = select != nullptr ? kLapackSome : kLapackNo;
  ComplexValue unusedVs{};
  ComplexValue* vsData = vectors ? vs.get() : &unusedVs;
  lapack_int selected = 0;
  lapack_int info = 0;
  auto call = [&](ComplexValue* wk, lapack_int lwork) {
    LAPACK_zgees(jobvs, sortChar, select, &n, matrix.get(), &n, &selected, w.get(), vsData, &n,
                 wk, &lwork, rwork.get(), bwork.get(), &info);
  };
  status = RunWithQueriedWorkspace<ComplexValue>(call, &info);
  if (status != kSuccess) return status;
  status = SchurInfoStatus(info, n);
  if (status != kSuccess) return status;

  if (sort != kSortNone) {
    ScratchArray<double> keys;
    status = keys.Allocate(n);
    if (status != kSuccess) return status;
    double* key = keys.get();
    ComplexValue* values = w.get();
    for (std::int32_t i = 0; i < n; ++i) key[i] = SortKey(sort, values[i].re, values[i].im);
    // Bubble sort that remembers the last exchange: everything from index last onward is in its
    // final place, so the next pass stops before it. Ascending keys 3, 1, 2, 4 become 1, 2, 3, 4
    // in the first pass with last = 2, and p drops from 3 to 1. A pass without an exchange lowers
    // p by one.
    for (std::int32_t p = n - 1; p > 0;) {
      std::int32_t last = p;
      for (std::int32_t i = 0; i < p; ++i) {
        if (!EigenvalueOutOfOrder(sort, key[i], key[i + 1])) continue;
        last = i + 1;
        // LAPACK counts positions from 1, so i = 0 exchanges positions 1 and 2.
        const lapack_int ifst = i + 1, ilst = i + 2;
        lapack_int swapInfo = 0;
        LAPACK_ztrexc(jobvs, &n, matrix.get(), &n, vsData, &n, &ifst, &ilst, &swapInfo);
        status = BlockSwapStatus(swapInfo);
        if (status != kSuccess) return status;
        // ztrexc updates the matrix and vectors but knows nothing of these arrays; without the
        // swaps later comparisons and the returned eigenvalues would no longer match the diagonal.
        SwapDoubles(&key[i], &key[i + 1]);
        const ComplexValue t = values[i];
        values[i] = values[i + 1];
        values[i + 1] = t;
      }
      p = last - 1;
    }
  }

  status = ComplexTransposeMatrix(matrix.get(), n, n, T);
  if (status != kSuccess) return status;
  for (std::int32_t k = 0; k < n; ++k) eigenvalues[k] = w.get()[k];
  if (sdim != nullptr) *sdim = selected;
  if (vectors) status = ComplexTransposeMatrix(vs.get(), n, n, Z);
  return status;
}

}  // namespace qen
