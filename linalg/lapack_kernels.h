// The kernel layer of the linear-algebra code: how the row-major matrices of
// the library meet the column-major BLAS and LAPACK of OpenBLAS.
//
// What every linear-algebra routine shares lives here:
//  - the CBLAS and LAPACK declarations (cblas.h of OpenBLAS; lapack.h for the
//    Fortran LAPACK symbols, whose LAPACK_xxx macros append the hidden string
//    lengths).  Complex LAPACK arguments are ComplexValue, which has the
//    layout of Fortran's COMPLEX*16.  Only the Fortran routines are called,
//    never the high-level LAPACKE ones (they test for NaN, allocate their own
//    workspace and transpose row-major input behind the caller's back);
//  - LAPACK's integers: lapack_int and blasint are 32-bit (LP64).  Element
//    counts, offsets and workspace sizes are computed in 64 bits; only
//    dimensions, leading dimensions and lwork cross as 32-bit values, after
//    the checks;
//  - the workspace query (call with lwork = -1, truncate the optimum in
//    work[0], allocate, call again), RunWithQueriedWorkspace;
//  - the meaning of LAPACK's info, MapLapackInfo;
//  - the presets of scalar outputs (NaN, rank -1);
//  - ScratchArray, a heap block that is freed on every path;
//  - the column-major images of row-major right-hand sides;
//  - the element tests over 64-bit counts.
// The transposes that make column-major copies of whole matrices are in
// linalg/transpose.h.
//
// LAPACK's error handler.  An argument that LAPACK rejects (info < 0) makes
// it call the process's first xerbla_: OpenBLAS's prints a line and returns,
// other providers may end the process.  The library therefore validates
// every value before it reaches LAPACK (dimensions, selectors, pivots,
// indices, queried lwork) and links only libopenblas.so.0 as its kernel
// library, so that OpenBLAS's returning handler is the one it resolves.  The
// library defines no xerbla_ of its own and never sets the BLAS thread count
// (that is the host's choice).
#pragma once

#include <cstdint>
#include <limits>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

// LAPACK's complex arguments as the library's complex type, so that complex
// matrices are passed without casts.
struct LapackComplexFloat {
  float re;
  float im;
};
#define lapack_complex_float LapackComplexFloat
#define lapack_complex_double ComplexValue

#include <cblas.h>
#include <lapack.h>

static_assert(sizeof(lapack_int) == 4, "LAPACK must use 32-bit integers (LP64)");
static_assert(sizeof(blasint) == 4, "BLAS must use 32-bit integers (LP64)");
static_assert(sizeof(ComplexValue) == 2 * sizeof(double),
              "ComplexValue must have the layout of COMPLEX*16");

namespace qen {

// ---- Scalar constants ---------------------------------------------------

// DBL_EPSILON, and its square for comparisons of squared magnitudes.
inline constexpr double kMatrixEpsilon = 2.220446049250313e-16;
inline constexpr double kMatrixEpsilonSquared = 4.930380657631324e-32;

// The default quiet NaN (sign clear, exponent all ones, top fraction bit).
inline constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Presets of scalar outputs --------------------------------------------
// A scalar output that a failure would leave undefined is preset: norms,
// determinants and condition numbers to NaN, a rank to -1.  Each keeps that
// value when the operation fails.

inline void PresetNaN(double* value) { *value = kQuietNaN; }
inline void PresetComplexNaN(ComplexValue* value) { *value = {kQuietNaN, kQuietNaN}; }
inline void PresetRank(std::int32_t* rank) { *rank = -1; }

// ---- Character arguments --------------------------------------------------
// One-character strings for triangle, transposition, diagonal kind and job.
inline constexpr char kLapackLower[] = "L";
inline constexpr char kLapackUpper[] = "U";
inline constexpr char kLapackNo[] = "N";           // no transposition / non-unit
inline constexpr char kLapackTranspose[] = "T";
inline constexpr char kLapackConjugate[] = "C";
inline constexpr char kLapackAll[] = "A";          // SVD: full U and V
inline constexpr char kLapackSome[] = "S";         // SVD: economy U and V
inline constexpr char kLapackVectors[] = "V";
inline constexpr char kLapackBoth[] = "B";
inline constexpr char kLapackIdentity[] = "I";

// The triangle character LAPACK must see for a triangle of a row-major
// matrix handed over as its raw buffer (which LAPACK reads as the
// transpose): a row-major lower triangle is a column-major upper one.
inline const char* RawBufferTriangle(bool rowMajorLower) {
  return rowMajorLower ? kLapackUpper : kLapackLower;
}

// ---- The meaning of info ----------------------------------------------------

// 0 stays 0; info > 0 becomes the operation's own code (singular, not
// positive definite, no convergence, or a warning such as 20003); info < 0,
// an argument that LAPACK rejected, becomes -20999.  Validation before every
// call keeps the last case from happening.
constexpr StatusCode MapLapackInfo(lapack_int info, StatusCode positiveCode) {
  if (info == 0) return kSuccess;
  return info > 0 ? positiveCode : kAlgorithmFailure;
}

// ---- Sizes ------------------------------------------------------------------

// rows * cols for non-negative 32-bit dimensions (cannot overflow in 64 bits).
constexpr std::int64_t ElementCount(std::int32_t rows, std::int32_t cols) {
  return std::int64_t{rows} * std::int64_t{cols};
}

// The LAPACK work length for the optimum LAPACK wrote into work[0]:
// truncated toward zero, at least 1.  -20001 when it is not a number or does
// not fit a 32-bit lwork.
StatusCode WorkspaceLength(double optimum, lapack_int* lwork);

// ---- Workspace query ----------------------------------------------------------

// The workspace query alone: call(&query, -1), then the truncated optimum
// in work[0] as *lwork.  -20001 when it does not fit a 32-bit lwork, else 0;
// *info holds the query's info (and *lwork is 1 when that is not 0).
// Routines that run two LAPACK routines in turn query both first and take
// one work array of the larger length, so that no allocation can fail after
// an output has been written.
template <typename Element, typename Call>
StatusCode QueryWorkspaceLength(Call&& call, const lapack_int* info,
                                lapack_int* lwork) {
  Element query{};
  call(&query, lapack_int{-1});
  *lwork = 1;
  if (*info != 0) return kSuccess;
  double optimum;
  if constexpr (sizeof(Element) == sizeof(double)) {
    optimum = query;
  } else {
    optimum = query.re;
  }
  return WorkspaceLength(optimum, lwork);
}

// Runs a LAPACK routine with a work array of caller-chosen length: first
// call(&query, -1), then a work array of the truncated optimum, then
// call(work, lwork).  `call` makes the LAPACK call and sets *info.  Element
// is double or ComplexValue (the optimum is the real part of work[0] then).
// Returns -20001 when the work array cannot be had, else 0; *info holds the
// info of the last call made (the query's, when the query itself failed).
template <typename Element, typename Call>
StatusCode RunWithQueriedWorkspace(Call&& call, const lapack_int* info) {
  lapack_int lwork = 0;
  StatusCode status = QueryWorkspaceLength<Element>(call, info, &lwork);
  if (status != kSuccess || *info != 0) return status;
  ScratchArray<Element> work;
  status = work.Allocate(lwork);
  if (status != kSuccess) return status;
  call(work.get(), lwork);
  return kSuccess;
}

// One work array for several LAPACK routines run in turn: each call is
// queried (call(&query, -1)) and *work gets the largest optimum, *lwork.
// -20001 when a length does not fit or the array cannot be had.  The calls
// run afterwards with (work->get(), *lwork).
template <typename Element, typename... Calls>
StatusCode AllocateSharedWorkspace(ScratchArray<Element>* work, lapack_int* lwork,
                                   lapack_int* info, Calls&&... calls) {
  *lwork = 1;
  StatusCode status = kSuccess;
  auto query = [&](auto& call) {
    lapack_int length = 1;
    if (status == kSuccess) status = QueryWorkspaceLength<Element>(call, info, &length);
    if (length > *lwork) *lwork = length;
  };
  (query(calls), ...);
  if (status != kSuccess) return status;
  return work->Allocate(*lwork);
}

// ---- Column-major images of row-major matrices --------------------------------

// Copies the row-major rows x cols matrix B column by column into a
// column-major block with leading dimension ld >= rows (rows ld - rows .. of
// each column are left alone).
void CopyRowsToColumns(const double* B, std::int32_t rows, std::int32_t cols,
                       std::int32_t ld, double* block);
void ComplexCopyRowsToColumns(const ComplexValue* B, std::int32_t rows,
                              std::int32_t cols, std::int32_t ld,
                              ComplexValue* block);

// The reverse: the first `rows` entries of each column of the column-major
// block (leading dimension ld) into the row-major rows x cols matrix X.
void CopyColumnsToRows(const double* block, std::int32_t ld, std::int32_t rows,
                       std::int32_t cols, double* X);
void ComplexCopyColumnsToRows(const ComplexValue* block, std::int32_t ld,
                              std::int32_t rows, std::int32_t cols,
                              ComplexValue* X);

// Copies count values (64-bit count) as one block move.
void CopyElements(const double* src, std::int64_t count, double* dst);
void ComplexCopyElements(const ComplexValue* src, std::int64_t count,
                         ComplexValue* dst);

// ---- Element tests --------------------------------------------------------------

// RealArrayHasNonFinite and ComplexArrayHasNonFinite over a 64-bit count of
// values (the whole of an m x n matrix): true when some element is infinite,
// NaN or at the limit of the double range.
bool MatrixHasNonFinite(const double* A, std::int64_t count);
bool ComplexMatrixHasNonFinite(const ComplexValue* A, std::int64_t count);

}  // namespace qen
