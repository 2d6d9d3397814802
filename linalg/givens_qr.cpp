// Givens and fast Givens QR with rank.  Column by column, the entries below
// the next pivot row r are annihilated from the bottom up; a pair whose
// lower entry is below the column's tolerance is skipped, and a column that
// uses no pivot row leaves r where it is.  The tolerance grows with the
// column index, so that column 0 always gives a pivot when it is not zero.
#include "linalg/givens_qr.h"

#include <algorithm>
#include <cmath>

#include "linalg/lapack_kernels.h"
#include "linalg/special_matrices.h"
#include "linalg/transpose.h"

namespace qen {

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;

// |x| >= tol, written so that a NaN x counts as at or above the tolerance.
bool AtOrAboveTolerance(double x, double tol) { return x <= -tol || x >= tol || std::isnan(x); }

bool RowInside(std::int32_t row, std::int32_t rows) { return row >= 0 && row < rows; }

// The elimination of the two algorithms; `eliminate(i, j)` annihilates the
// working matrix's element (i, j) against (i - 1, j), both rows of the
// working matrix and of the accumulated transformation.
template <typename Eliminate>
std::int32_t EliminateColumns(double* W, std::int32_t m, std::int32_t n,
                              double* column, Eliminate eliminate) {
  std::int32_t r = 0;
  std::int32_t rowsLeft = m;
  for (std::int32_t j = 0; j < n && r < m; ++j) {
    MatrixColumn(W, m, n, j, column);
    double norm = 0.0;
    VectorNorm(column, m, &norm);
    if (norm == 0.0) continue;
    const double tol = norm * kEpsilon * static_cast<double>(j) /
                       std::sqrt(static_cast<double>(rowsLeft));
    bool used = AtOrAboveTolerance(column[r], tol);
    for (std::int32_t i = m - 1; i > r; --i) {
      const double a = W[std::int64_t{i - 1} * n + j];
      const double b = W[std::int64_t{i} * n + j];
      if (!AtOrAboveTolerance(b, tol)) continue;
      used = true;
      eliminate(i, j, a, b);
    }
    if (used) {
      ++r;
      --rowsLeft;
    }
    for (std::int64_t i = r; i < m; ++i) W[i * n + j] = 0.0;
  }
  return r;
}

// The scratch (column buffer; the transformation G = identity when Q is
// wanted; the scale factors d = 1 when d is given), then the working matrix:
// R holding a copy of A, or A itself.  Nothing is written before all
// scratch is had.
StatusCode Prepare(const double* A, std::int32_t m, std::int32_t n, double* Q,
                   double* R, ScratchArray<double>* column,
                   ScratchArray<double>* G, ScratchArray<double>* d, double** W) {
  if (m < 1 || n < 1) return kSamplesNotPositive;
  if (column->Allocate(m) != kSuccess) return kNoMemory;
  if (Q != nullptr && G->Allocate(ElementCount(m, m)) != kSuccess) return kNoMemory;
  if (d != nullptr && d->Allocate(m) != kSuccess) return kNoMemory;
  if (Q != nullptr) IdentityMatrix(m, G->get());
  if (d != nullptr) std::fill(d->get(), d->get() + m, 1.0);
  if (R != nullptr) {
    CopyElements(A, ElementCount(m, n), R);
    *W = R;
  } else {
    *W = const_cast<double*>(A);
  }
  return kSuccess;
}

// M[i][c] *= factor(i, c) over the rows x cols matrix.
template <typename Factor>
void ScaleEach(double* M, std::int32_t rows, std::int32_t cols, Factor factor) {
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t c = 0; c < cols; ++c) M[i * cols + c] *= factor(i, c);
  }
}

}  // namespace

void GivensRotation(double a, double b, double* c, double* s) {
  if (b == 0.0) {
    *c = 1.0;
    *s = 0.0;
  } else if (std::fabs(b) > std::fabs(a)) {
    const double t = a / b;
    *s = 1.0 / std::sqrt(1.0 + t * t);
    *c = t * *s;
  } else {
    const double t = b / a;
    *c = 1.0 / std::sqrt(1.0 + t * t);
    *s = t * *c;
  }
}

StatusCode ApplyGivensRows(std::int32_t rows, std::int32_t cols, double c,
                           double s, std::int32_t upper, std::int32_t lower,
                           double* M) {
  if (!RowInside(upper, rows) || !RowInside(lower, rows)) return kIndexRange;
  double* u = M + std::int64_t{upper} * cols;
  double* l = M + std::int64_t{lower} * cols;
  for (std::int32_t k = 0; k < cols; ++k) {
    const double up = u[k];
    const double low = l[k];
    u[k] = c * up + s * low;
    l[k] = c * low - s * up;
  }
  return kSuccess;
}

void FastGivensParameters(double x1, double x2, std::int32_t* type,
                          double* alpha, double* beta, double* d1, double* d2) {
  if (x2 == 0.0) {
    *type = 2;
    *alpha = 0.0;
    *beta = 0.0;
    return;
  }
  double a = -x1 / x2;
  double b = -a * *d2 / *d1;
  double gamma = -a * b;
  if (gamma <= 1.0) {
    *type = 1;
    const double tau = *d1;
    *d1 = (1.0 + gamma) * *d2;
    *d2 = (1.0 + gamma) * tau;
  } else {
    *type = 2;
    a = 1.0 / a;
    b = 1.0 / b;
    gamma = 1.0 / gamma;
    *d1 = (1.0 + gamma) * *d1;
    *d2 = (1.0 + gamma) * *d2;
  }
  *alpha = a;
  *beta = b;
}

StatusCode ApplyFastGivensRows(std::int32_t cols, std::int32_t firstColumn,
                               std::int32_t rows, double alpha, double beta,
                               std::int32_t type, std::int32_t upper,
                               std::int32_t lower, double* M) {
  if (!RowInside(upper, rows) || !RowInside(lower, rows)) return kIndexRange;
  double* u = M + std::int64_t{upper} * cols;
  double* l = M + std::int64_t{lower} * cols;
  for (std::int32_t k = std::max(firstColumn, 0); k < cols; ++k) {
    const double up = u[k];
    const double low = l[k];
    if (type == 1) {
      u[k] = beta * up + low;
      l[k] = up + alpha * low;
    } else {
      u[k] = up + beta * low;
      l[k] = alpha * up + low;
    }
  }
  return kSuccess;
}

StatusCode ScaleColumns(double* M, std::int32_t rows, std::int32_t cols,
                        const double* d, std::int32_t dLen) {
  if (dLen != cols) return kWrongValueCount;
  ScaleEach(M, rows, cols, [d](std::int64_t, std::int64_t c) { return d[c]; });
  return kSuccess;
}

StatusCode ScaleRows(double* M, std::int32_t rows, std::int32_t cols,
                     const double* d, std::int32_t dLen) {
  if (dLen != rows) return kWrongValueCount;
  ScaleEach(M, rows, cols, [d](std::int64_t i, std::int64_t) { return d[i]; });
  return kSuccess;
}

StatusCode VectorNorm(const double* x, std::int32_t n, double* norm) {
  if (n < 1) return kSamplesNotPositive;
  *norm = cblas_dnrm2(n, x, 1);
  return kSuccess;
}

StatusCode MatrixColumn(const double* M, std::int32_t rows, std::int32_t cols,
                        std::int32_t j, double* out) {
  if (rows < 1 || cols < 1) return kSamplesNotPositive;
  if (j < 0 || j >= cols) return kIndexRange;
  cblas_dcopy(rows, M + j, cols, out, 1);
  return kSuccess;
}

StatusCode QrGivens(const double* A, std::int32_t m, std::int32_t n, double* Q,
                    double* R, std::int32_t* rank) {
  ScratchArray<double> column;
  ScratchArray<double> G;
  double* W = nullptr;
  StatusCode status = Prepare(A, m, n, Q, R, &column, &G, nullptr, &W);
  if (status != kSuccess) return status;

  const std::int32_t r =
      EliminateColumns(W, m, n, column.get(), [&](std::int32_t i, std::int32_t, double a, double b) {
        double c = 0.0;
        double s = 0.0;
        GivensRotation(a, b, &c, &s);
        ApplyGivensRows(m, n, c, s, i - 1, i, W);
        if (Q != nullptr) ApplyGivensRows(m, m, c, s, i - 1, i, G.get());
      });
  if (Q != nullptr) TransposeMatrix(G.get(), m, m, Q);
  if (rank != nullptr) *rank = r;
  return kSuccess;
}

StatusCode QrFastGivens(const double* A, std::int32_t m, std::int32_t n,
                        double* Q, double* R, std::int32_t* rank) {
  ScratchArray<double> column;
  ScratchArray<double> G;
  ScratchArray<double> d;
  double* W = nullptr;
  StatusCode status = Prepare(A, m, n, Q, R, &column, &G, &d, &W);
  if (status != kSuccess) return status;

  const std::int32_t r =
      EliminateColumns(W, m, n, column.get(), [&](std::int32_t i, std::int32_t j, double a, double b) {
        std::int32_t type = 0;
        double alpha = 0.0;
        double beta = 0.0;
        FastGivensParameters(a, b, &type, &alpha, &beta, &d.get()[i - 1], &d.get()[i]);
        ApplyFastGivensRows(n, j, m, alpha, beta, type, i - 1, i, W);
        if (Q != nullptr) ApplyFastGivensRows(m, 0, m, alpha, beta, type, i - 1, i, G.get());
      });
  for (std::int32_t i = 0; i < m; ++i) d.get()[i] = 1.0 / std::sqrt(d.get()[i]);
  if (Q != nullptr) {
    TransposeMatrix(G.get(), m, m, Q);
    ScaleColumns(Q, m, m, d.get(), m);
  }
  ScaleRows(W, m, n, d.get(), m);
  if (rank != nullptr) *rank = r;
  return kSuccess;
}

}  // namespace qen
