// Multiplicity structure by approximate GCDs, real and complex.
#include "fitting/multiplicity_structure.h"

#include <cfloat>
#include <cmath>

#include "fitting/root_scalars.h"
#include "frame/memory.h"

namespace qen {

namespace {

// count = a * b, or -1 (which no allocation accepts) when it overflows.
std::int64_t Elements(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  return CheckedMultiply(a, b, &out) ? out : -1;
}

// Weight of a coefficient in the residual: 1 for |c| <= 1, else 1 / |c|.
template <typename T>
double DefaultWeight(const T& c) {
  const double a = RootScalar<T>::Abs(c);
  // The two branches meet at |c| = 1, so small coefficients are judged by absolute error and large
  // ones by relative error: a coefficient of 200 weighs 0.005.
  return a <= 1.0 ? 1.0 : 1.0 / a;
}

// The larger of two values, where a NaN in either wins, so that a NaN
// residual is seen as such.
double MaxKeepingNaN(double held, double x) {
  // A plain comparison with NaN is false and would drop it from the maximum. Once the result is
  // NaN it stays NaN for the rest of the scan.
  if (std::isnan(x) || std::isnan(held)) return std::nan("");
  return x > held ? x : held;
}

// Sum of a[j] b[j] (no conjugation), j < n; the real case by DotProduct.
double RowDot(const double* a, const double* b, std::int64_t n) {
  double sum = 0.0;
  // An empty range is a normal case: the first row solved in either triangular solve has no known
  // terms, and the sum stays 0.
  if (n > 0) DotProduct(a, b, static_cast<std::int32_t>(n), &sum);
  return sum;
}
ComplexValue RowDot(const ComplexValue* a, const ComplexValue* b,
                    std::int64_t n) {
  // Since nothing is conjugated here, the least-squares code forms explicit adjoints before it
  // multiplies.
  ComplexValue sum{0.0, 0.0};
  if (n > 0) ComplexSumOfProducts(a, static_cast<std::int32_t>(n), b, &sum);
  return sum;
}

// The replacement of a pivot that is exactly zero: max_i |R_ii| DBL_EPSILON.
template <typename T>
double PivotFloor(const T* R, std::int64_t n) {
  double big = 0.0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double a = RootScalar<T>::Abs(R[i * n + i]);
    if (a > big) big = a;
  }
  // The replacement is relative to the largest pivot: a diagonal of 4, 0, 2 gives 4 * DBL_EPSILON
  // in place of the 0.
  return big * DBL_EPSILON;
}

// R x = b for upper triangular R (n x n) by back substitution; x may be b.
template <typename T>
void UpperTriangularSolve(const T* R, std::int64_t n, const T* b, T* x) {
  using S = RootScalar<T>;
  const double floor = PivotFloor(R, n);
  // Row i needs x[i+1..], so the rows run upward from the last. b[i] is read before x[i] is
  // written, and no later step reads b[i] again, which is what lets x and b be the same array.
  for (std::int64_t i = n - 1; i >= 0; --i) {
    const T* row = R + i * n;
    const T sum = S::Sub(b[i], RowDot(row + i + 1, x + i + 1, n - 1 - i));
    // Only an exactly zero pivot is replaced; a tiny nonzero one is used as it is.
    const T pivot = S::IsZero(row[i]) ? S::Real(floor) : row[i];
    x[i] = S::Div(sum, pivot);
  }
}

// L x = b for lower triangular L (n x n) by forward substitution; x may be b.
template <typename T>
void LowerTriangularSolve(const T* L, std::int64_t n, const T* b, T* x) {
  using S = RootScalar<T>;
  const double floor = PivotFloor(L, n);
  for (std::int64_t i = 0; i < n; ++i) {
    const T* row = L + i * n;
    // Row i uses only x[0..i-1], already solved, so in-place use works here as in the upper solve.
    const T sum = S::Sub(b[i], RowDot(row, x, i));
    const T pivot = S::IsZero(row[i]) ? S::Real(floor) : row[i];
    x[i] = S::Div(sum, pivot);
  }
}

// C_c(f), (lenF - 1 + c) x c: column j holds f from row j on.
template <typename T>
void ConvolutionMatrix(const T* f, std::int64_t lenF, std::int64_t c, T* out) {
  const std::int64_t rows = lenF - 1 + c;
  for (std::int64_t i = 0; i < rows * c; ++i) out[i] = RootScalar<T>::Zero();
  for (std::int64_t j = 0; j < c; ++j) {
    // The matrix times a vector g of length c gives the coefficients of f g. For f = (1, 2) and c
    // = 2 the rows are (1, 0), (2, 1), (0, 2).
    for (std::int64_t i = 0; i < lenF; ++i) out[(i + j) * c + j] = f[i];
  }
}

// S_k(q), (d + k) x (2k + 1): columns 0..k hold q' (d values) from row j
// on, columns k+1..2k hold q (d + 1 values) from row j on.
template <typename T>
void SylvesterMatrix(const T* q, const T* qd, std::int64_t d, std::int64_t k,
                     T* out) {
  // Times a vector (a; b) with k + 1 and k entries, the matrix gives the d + k coefficients of q'
  // a + q b. If q and q' share a factor of degree d - k, a null vector has a proportional to q and
  // b to -q', each divided by that factor. For d = 3, k = 1 the size is 4 x 3.
  const std::int64_t rows = d + k;
  const std::int64_t cols = 2 * k + 1;
  for (std::int64_t i = 0; i < rows * cols; ++i) out[i] = RootScalar<T>::Zero();
  for (std::int64_t j = 0; j <= k; ++j) {
    for (std::int64_t i = 0; i < d; ++i) out[(i + j) * cols + j] = qd[i];
  }
  for (std::int64_t j = 0; j < k; ++j) {
    for (std::int64_t i = 0; i <= d; ++i) {
      out[(i + j) * cols + k + 1 + j] = q[i];
    }
  }
}

// Jacobian of (u v - p, u w - p') without the leading entries, with respect
// to the non-leading coefficients of u, v and w.
template <typename T>
void GcdJacobian(const T* u, std::int64_t lenU, const T* v, std::int64_t lenV,
                 const T* w, std::int64_t lenW, T* out) {
  // A product of lengths lenU and lenV has lenU + lenV - 1 coefficients; dropping the leading one
  // leaves top rows. The rows for u w follow below them.
  const std::int64_t top = lenU + lenV - 2;
  const std::int64_t bottom = lenU + lenW - 2;
  const std::int64_t cols = (lenU - 1) + (lenV - 1) + (lenW - 1);
  for (std::int64_t i = 0; i < (top + bottom) * cols; ++i) {
    out[i] = RootScalar<T>::Zero();
  }
  // Residual row r stands for coefficient r + 1 and column c of a block for unknown c + 1, so the
  // derivative is f[(r + 1) - (c + 1)] = f[r - c]. Both skipped leading entries cancel, and the
  // shift is simply c.
  const auto shifted = [&](std::int64_t row0, std::int64_t rows,
                           std::int64_t col, std::int64_t shift, const T* f,
                           std::int64_t lenF) {
    for (std::int64_t r = 0; r < rows; ++r) {
      const std::int64_t i = r - shift;
      if (i >= 0 && i < lenF) out[(row0 + r) * cols + col] = f[i];
    }
  };
  // u is a factor of both products, so its columns fill both row blocks. The columns of v touch
  // only the upper block and those of w only the lower one.
  for (std::int64_t c = 0; c < lenU - 1; ++c) {
    shifted(0, top, c, c, v, lenV);
    shifted(top, bottom, c, c, w, lenW);
  }
  for (std::int64_t c = 0; c < lenV - 1; ++c) {
    shifted(0, top, lenU - 1 + c, c, u, lenU);
  }
  for (std::int64_t c = 0; c < lenW - 1; ++c) {
    shifted(top, bottom, lenU - 1 + lenV - 1 + c, c, u, lenU);
  }
}

// F = ((u v - p)[1..], (u w - p')[1..]) and its weighted maximum.
template <typename T>
StatusCode GcdResidual(const T* p, std::int64_t lenP, const T* pd,
                       std::int64_t lenPd, const T* u, std::int64_t lenU,
                       const T* v, std::int64_t lenV, const T* w,
                       std::int64_t lenW, const double* weights, T* product,
                       T* F, double* rho) {
  using S = RootScalar<T>;
  // product is scratch used for both convolutions in turn, so it must hold the longer result, lenP
  // values; lengths must satisfy lenU + lenV - 1 = lenP and lenU + lenW - 1 = lenPd.
  StatusCode status =
      S::Convolve(u, static_cast<std::int32_t>(lenU), v,
                  static_cast<std::int32_t>(lenV), product);
  if (status != kSuccess) return status;
  // The leading coefficients are skipped because the factors and targets are monic, so they agree
  // already. The first part fills F[0 .. lenP-2] and the second starts at F[lenP-1].
  for (std::int64_t i = 1; i < lenP; ++i) F[i - 1] = S::Sub(product[i], p[i]);
  status = S::Convolve(u, static_cast<std::int32_t>(lenU), w,
                       static_cast<std::int32_t>(lenW), product);
  if (status != kSuccess) return status;
  for (std::int64_t i = 1; i < lenPd; ++i) {
    F[lenP - 2 + i] = S::Sub(product[i], pd[i]);
  }
  double r = 0.0;
  // F itself stays unweighted, because the least-squares solver applies the same weights to it;
  // only the reported maximum is weighted here.
  for (std::int64_t i = 0; i < lenP - 1 + lenPd - 1; ++i) {
    r = MaxKeepingNaN(r, weights[i] * S::Abs(F[i]));
  }
  *rho = r;
  return kSuccess;
}

}  // namespace

// Divides by the leading coefficient in place. A zero leading coefficient leaves the polynomial
// unchanged, so callers cannot assume a leading 1 in that case.
template <typename T>
void MakeMonicOf(T* p, std::int64_t len) {
  using S = RootScalar<T>;
  if (S::IsZero(p[0]) || S::IsOne(p[0])) return;
  // p[0] is the divisor for the whole loop and may be overwritten only afterwards.
  for (std::int64_t k = 1; k < len; ++k) p[k] = S::Div(p[k], p[0]);
  p[0] = S::One();
}

// The roots of a polynomial are the eigenvalues of its companion matrix, of order len - 1; roots
// must have room for that many values.
template <typename T>
StatusCode PolynomialRootsByEigenvaluesOf(const T* p, std::int32_t len,
                                          ComplexValue* roots) {
  using S = RootScalar<T>;
  ScratchArray<T> M;
  StatusCode status = M.Allocate(Elements(len - 1, len - 1));
  if (status != kSuccess) return status;
  status = S::Companion(p, len, M.get());
  if (status != kSuccess) return status;
  return S::Eigenvalues(M.get(), len - 1, roots);
}

// Minimizes the weighted residual of A x = b through a QR factorization, then corrects x once. A
// is overwritten with its weighted form, so a caller that needs it again must rebuild it; b is
// left alone. Null weights are derived from the entries of b.
template <typename T>
StatusCode WeightedLeastSquaresQrOf(T* A, std::int64_t rows, std::int64_t cols,
                                    const T* b, const double* weights, T* x) {
  using S = RootScalar<T>;
  const std::int32_t m = static_cast<std::int32_t>(rows);
  const std::int32_t n = static_cast<std::int32_t>(cols);
  const std::int64_t matrix = Elements(rows, cols);
  std::int64_t total = -1;
  // The sum matches the slices laid out below: two rows x cols blocks, one cols x cols block, two
  // vectors of rows and three of cols. On overflow total becomes -1, which makes the allocation
  // fail.
  if (matrix >= 0 && CheckedMultiply(matrix, 2, &total) &&
      CheckedAdd(total, Elements(cols, cols), &total) &&
      CheckedAdd(total, 2 * rows + 3 * cols, &total)) {
  } else {
    total = -1;
  }
  ScratchArray<T> scratch;
  StatusCode status = scratch.Allocate(total);
  if (status != kSuccess) return status;
  ScratchArray<double> weightScratch;
  if (weights == nullptr) {
    status = weightScratch.Allocate(rows);
    if (status != kSuccess) return status;
    for (std::int64_t i = 0; i < rows; ++i) weightScratch[i] = DefaultWeight(b[i]);
    weights = weightScratch.get();
  }
  T* Q = scratch.get();            // rows x cols, later A^H (cols x rows)
  T* R = Q + matrix;               // cols x cols, later R^H
  T* Qt = R + cols * cols;         // cols x rows
  T* bw = Qt + matrix;             // rows
  T* r = bw + rows;                // rows
  T* y = r + rows;                 // cols
  T* g = y + cols;                 // cols
  T* e = g + cols;                 // cols
  for (std::int64_t i = 0; i < rows; ++i) {
    for (std::int64_t j = 0; j < cols; ++j) {
      // The weighted matrix replaces A because both the factorization and the later residual b - A
      // x must refer to the same weighted system.
      A[i * cols + j] = S::Scale(weights[i], A[i * cols + j]);
    }
    bw[i] = S::Scale(weights[i], b[i]);
  }
  // A non-finite system (an overflowed iterate) has no meaningful solution,
  // and LAPACK is not given one.
  for (std::int64_t i = 0; i < rows; ++i) {
    if (S::HasNonFinite(A + i * cols, n)) return kNonFiniteInput;
  }
  if (S::HasNonFinite(bw, m)) return kNonFiniteInput;
  status = S::Qr(A, m, n, Q, R);
  if (status != kSuccess) return status;
  status = S::Adjoint(Q, m, n, Qt);
  if (status != kSuccess) return status;
  status = S::MatVec(Qt, n, m, bw, y);
  if (status != kSuccess) return status;
  // With A = Q R the least-squares solution satisfies R x = Q^H b, and y holds that right-hand
  // side.
  UpperTriangularSolve(R, cols, y, x);
  // One step of refinement on the normal equations R^H R e = A^H (b - A x).
  status = S::MatVec(A, m, n, x, r);
  if (status != kSuccess) return status;
  for (std::int64_t i = 0; i < rows; ++i) r[i] = S::Sub(bw[i], r[i]);
  // Q is not needed once Qt exists, and A^H has the same number of elements, so its storage is
  // reused.
  T* At = Q;
  status = S::Adjoint(A, m, n, At);
  if (status != kSuccess) return status;
  status = S::MatVec(At, n, m, r, g);
  if (status != kSuccess) return status;
  // Qt was last read to form y. R^H needs cols x cols values, which fit because both callers pass
  // at least as many rows as columns.
  T* Rh = Qt;  // R^H is lower triangular
  status = S::Adjoint(R, n, n, Rh);
  if (status != kSuccess) return status;
  // The first solve gives z from R^H z = g and the second gives e from R e = z, overwriting z in
  // place.
  LowerTriangularSolve(Rh, cols, g, e);
  UpperTriangularSolve(R, cols, e, e);
  for (std::int64_t j = 0; j < cols; ++j) x[j] = S::Add(x[j], e[j]);
  return kSuccess;
}

// Gauss-Newton refinement of u, v, w so that u v approximates p and u w approximates p'. All five
// polynomials are made monic in place, and u, v, w change further only when a step lowers the
// weighted residual. *residual receives the value for the triple that is kept.
template <typename T>
StatusCode RefineGcdTripleOf(T* p, std::int64_t lenP, T* pd, std::int64_t lenPd,
                             T* u, std::int64_t lenU, T* v, std::int64_t lenV,
                             T* w, std::int64_t lenW, double* residual) {
  using S = RootScalar<T>;
  MakeMonicOf(p, lenP);
  MakeMonicOf(pd, lenPd);
  MakeMonicOf(u, lenU);
  MakeMonicOf(v, lenV);
  MakeMonicOf(w, lenW);
  const std::int64_t rows = (lenP - 1) + (lenPd - 1);
  const std::int64_t cols = (lenU - 1) + (lenV - 1) + (lenW - 1);
  const std::int64_t lenTriple = lenU + lenV + lenW;
  ScratchArray<double> weights;
  StatusCode status = weights.Allocate(rows);
  if (status != kSuccess) return status;
  // The weights come from the fixed targets, not from the iterates, so residuals of successive
  // steps are comparable.
  for (std::int64_t i = 1; i < lenP; ++i) weights[i - 1] = DefaultWeight(p[i]);
  for (std::int64_t i = 1; i < lenPd; ++i) {
    weights[lenP - 2 + i] = DefaultWeight(pd[i]);
  }
  const std::int64_t jacobian = Elements(rows, cols);
  std::int64_t total = -1;
  if (jacobian < 0 || !CheckedAdd(jacobian, 3 * rows + cols + lenTriple + lenP,
                                  &total)) {
    total = -1;
  }
  ScratchArray<T> scratch;
  status = scratch.Allocate(total);
  if (status != kSuccess) return status;
  T* J = scratch.get();
  T* F = J + jacobian;            // rows
  T* F2 = F + rows;               // rows
  T* product = F2 + rows;         // lenP (>= lenPd)
  T* delta = product + lenP;      // cols
  T* trial = delta + cols;        // lenU + lenV + lenW
  T* u2 = trial;
  T* v2 = u2 + lenU;
  T* w2 = v2 + lenV;
  double rho = 0.0;
  status = GcdResidual(p, lenP, pd, lenPd, u, lenU, v, lenV, w, lenW,
                       weights.get(), product, F, &rho);
  if (status != kSuccess) return status;
  // There is nothing to solve when all three factors are constants, and the QR step needs at least
  // as many equations as unknowns. A residual that is not finite ends the refinement at once and
  // is returned to the caller.
  for (std::int32_t iteration = 0;
       iteration < kGcdRefineIterations && cols > 0 && rows >= cols &&
       std::isfinite(rho);
       ++iteration) {
    // The Jacobian is rebuilt in each pass, both because the factors have moved and because the
    // solver overwrites J.
    GcdJacobian(u, lenU, v, lenV, w, lenW, J);
    status = WeightedLeastSquaresQrOf(J, rows, cols, F, weights.get(), delta);
    if (status != kSuccess) return status;
    const T* du = delta;
    const T* dv = du + (lenU - 1);
    const T* dw = dv + (lenV - 1);
    // Leading coefficients are not unknowns of the system; copying them keeps the trial factors
    // monic.
    u2[0] = u[0];
    v2[0] = v[0];
    w2[0] = w[0];
    // delta solves J delta = F in the least-squares sense, so subtracting it is the step that
    // brings the linearized residual towards zero.
    for (std::int64_t i = 1; i < lenU; ++i) u2[i] = S::Sub(u[i], du[i - 1]);
    for (std::int64_t i = 1; i < lenV; ++i) v2[i] = S::Sub(v[i], dv[i - 1]);
    for (std::int64_t i = 1; i < lenW; ++i) w2[i] = S::Sub(w[i], dw[i - 1]);
    double rho2 = 0.0;
    status = GcdResidual(p, lenP, pd, lenPd, u2, lenU, v2, lenV, w2, lenW,
                         weights.get(), product, F2, &rho2);
    if (status != kSuccess) return status;
    // The negated test also rejects a NaN residual. The trial lives in separate storage, so
    // stopping here leaves the last better triple in u, v and w.
    if (!(rho2 < rho)) break;
    for (std::int64_t i = 0; i < lenU; ++i) u[i] = u2[i];
    for (std::int64_t i = 0; i < lenV; ++i) v[i] = v2[i];
    for (std::int64_t i = 0; i < lenW; ++i) w[i] = w2[i];
    for (std::int64_t i = 0; i < rows; ++i) F[i] = F2[i];
    rho = rho2;
  }
  *residual = rho;
  return kSuccess;
}

// Splits q into u, the approximate common divisor of q and q', and v = q / u, whose roots are the
// distinct roots of q, then repeats with u as the new q. A root of multiplicity m turns up in m
// passes. For (x-1)^3 (x-2) pass one finds roots 1 and 2 and leaves (x-1)^2; pass two adds the
// rest, giving multiplicities 3 and 1.
template <typename T>
StatusCode MultiplicityStructureOf(const T* p, std::int32_t len, double tol,
                                   ComplexValue* roots,
                                   std::int32_t* multiplicity,
                                   std::int32_t* count) {
  using S = RootScalar<T>;
  if (len < 2) return kSamplesNotPositive;
  const std::int64_t d0 = len - 1;
  // theta bounds the smallest singular value relative to the coefficient size, while tol bounds
  // the refined residual. Both can only grow during the run.
  double theta = 100.0 * tol;
  // Starting at 0 keeps the ratio test below from passing for the first matrix, which has no
  // predecessor to compare with.
  double sigmaPrev = 0.0;
  ScratchArray<T> polys;  // q, q', u, v, w
  StatusCode status = polys.Allocate(Elements(5, len));
  if (status != kSuccess) return status;
  ScratchArray<ComplexValue> passRoots;
  status = passRoots.Allocate(d0);
  if (status != kSuccess) return status;
  T* q = polys.get();
  T* qd = q + len;
  T* u = qd + len;
  T* v = u + len;
  T* w = v + len;
  for (std::int64_t i = 0; i < len; ++i) q[i] = p[i];
  std::int64_t d = d0;
  std::int64_t distinct = 0;
  ScratchArray<T> sylvester, U, V, C;
  ScratchArray<double> sigmas;
  for (bool first = true;; first = false) {
    MakeMonicOf(q, d + 1);
    for (std::int64_t k = 0; k < d; ++k) {
      // Coefficients run from the highest power down, so q[k] belongs to x^(d-k). For q = (1, -3,
      // 2) this gives (2, -3), then (1, -1.5) once monic; the scaling does not move the roots.
      qd[k] = S::Scale(static_cast<double>(d - k), q[k]);
    }
    MakeMonicOf(qd, d);
    double N = 0.0;
    for (std::int64_t i = 0; i <= d; ++i) N = std::fmax(N, S::Abs(q[i]));
    // k is the trial number of distinct roots of q. Trying it in rising order finds the smallest
    // v, hence the common divisor of highest degree.
    std::int64_t k = 1;
    for (;; ++k) {
      if (first && k == d0) {
        // Only simple roots: the distinct roots are those of p itself.
        status = PolynomialRootsByEigenvaluesOf(q, len, roots);
        if (status != kSuccess) return status;
        for (std::int64_t i = 0; i < d0; ++i) multiplicity[i] = 1;
        *count = static_cast<std::int32_t>(d0);
        return kSuccess;
      }
      double sigma = 0.0;
      double r = 0.0;
      // Reached only in later passes, since the first pass returns above at k == d0. It guarantees
      // that the search ends, because this k is accepted without a test.
      if (k == d) {
        // S_d has 2d rows and 2d + 1 columns: its null vector is (q; -q')
        // exactly, so v = q, w = q', u = 1 with residual 0.
        for (std::int64_t i = 0; i <= d; ++i) v[i] = q[i];
        for (std::int64_t i = 0; i < d; ++i) w[i] = qd[i];
        u[0] = S::One();
      } else {
        // k < d here, so d + k is at least 2k + 1 and the matrix has no fewer rows than columns.
        const std::int64_t rows = d + k;
        const std::int64_t cols = 2 * k + 1;
        if ((status = sylvester.Allocate(Elements(rows, cols))) != kSuccess ||
            (status = U.Allocate(Elements(rows, cols))) != kSuccess ||
            (status = V.Allocate(Elements(cols, cols))) != kSuccess ||
            (status = sigmas.Allocate(cols)) != kSuccess) {
          return status;
        }
        SylvesterMatrix(q, qd, d, k, sylvester.get());
        status = S::Svd(sylvester.get(), static_cast<std::int32_t>(rows),
                        static_cast<std::int32_t>(cols), U.get(), sigmas.get(),
                        V.get());
        if (status != kSuccess) return status;
        sigma = sigmas[cols - 1];
        // Two signs of a common divisor are accepted: a singular value small against the largest
        // coefficient, or a sharp drop from the previous matrix. Either one only nominates k; the
        // refined residual below decides.
        const bool candidate = sigma < theta * N ||
                               sigma < S::kSingularRatio * sigmaPrev;
        // Stored before the candidate test so that the next k compares with this matrix even when
        // this one is rejected.
        sigmaPrev = sigma;
        if (!candidate) continue;
        // The right singular vector of sigma: (a; b) with q' a + q b ~ 0.
        for (std::int64_t i = 0; i <= k; ++i) v[i] = V[i * cols + cols - 1];
        for (std::int64_t i = 0; i < k; ++i) {
          w[i] = V[(k + 1 + i) * cols + cols - 1];
        }
        // A singular vector has arbitrary scale and sign, and its b part is proportional to -q'.
        // Making both parts monic removes the scale and the minus sign.
        MakeMonicOf(v, k + 1);
        MakeMonicOf(w, k);
        // A cofactor that overflowed when made monic is no candidate.
        if (S::HasNonFinite(v, static_cast<std::int32_t>(k + 1)) ||
            S::HasNonFinite(w, static_cast<std::int32_t>(k))) {
          continue;
        }
        // The common divisor has degree d - k: for d = 5 and k = 2 it has 4 coefficients.
        const std::int64_t lenU = d - k + 1;
        if ((status = C.Allocate(Elements(d + 1, lenU))) != kSuccess) {
          return status;
        }
        ConvolutionMatrix(v, k + 1, lenU, C.get());
        // With v fixed, u v = q is linear in u, which gives a starting u for the refinement. The
        // null weights are derived from q.
        status = WeightedLeastSquaresQrOf(C.get(), d + 1, lenU, q, nullptr, u);
        if (status != kSuccess) return status;
        status = RefineGcdTripleOf(q, d + 1, qd, d, u, lenU, v, k + 1, w, k, &r);
        if (status != kSuccess) return status;
        // The negated comparison turns down a NaN residual as well, and the search goes on with k
        // + 1.
        if (!(r < tol)) continue;
      }
      // The next pass works on the computed u, which carries this pass's error, so the limits are
      // widened to match. With tol = 1e-8 and r = 1e-9 the new tol is 1e-7.
      if (100.0 * r > tol) tol = 100.0 * r;
      if (N > 0.0 && 100.0 * sigma / N > theta) theta = 100.0 * sigma / N;
      break;
    }
    status = PolynomialRootsByEigenvaluesOf(v, static_cast<std::int32_t>(k + 1),
                                            passRoots.get());
    if (status != kSuccess) return status;
    // Only the first pass adds roots to the output; later passes merely raise the counts, so the
    // reported positions are those found from the full polynomial.
    if (first) {
      for (std::int64_t i = 0; i < k; ++i) {
        roots[i] = passRoots[i];
        multiplicity[i] = 1;
      }
      distinct = k;
      // A single distinct root must account for the whole degree, so no further pass is needed.
      if (k == 1) {
        multiplicity[0] = static_cast<std::int32_t>(d0);
        break;
      }
    } else {
      // Declared outside the loop because the k == 1 case below needs the index found by its
      // single round.
      std::int64_t nearest = 0;
      for (std::int64_t i = 0; i < k; ++i) {
        const ComplexValue z = passRoots[i];
        double best = 0.0;
        nearest = 0;
        for (std::int64_t j = 0; j < distinct; ++j) {
          const double dre = z.re - roots[j].re;
          const double dim = z.im - roots[j].im;
          const double dist = dre * dre + dim * dim;
          // The j == 0 test seeds best, and the strict comparison gives a tie to the earlier root.
          if (j == 0 || dist < best) {
            best = dist;
            nearest = j;
          }
        }
        ++multiplicity[nearest];
      }
      if (k == 1) {
        // What remains is one root of multiplicity d. The loop above has counted it once, leaving
        // d - 1 to add: a remaining (x-1)^2 adds 1 there and 1 here.
        multiplicity[nearest] += static_cast<std::int32_t>(d - 1);
        break;
      }
    }
    // When d equals k the common divisor is constant and no repeated roots are left. Otherwise the
    // degree falls by at least 2, so the passes come to an end.
    if (k < 2 || d - k < 1) break;
    // u has d - k + 1 coefficients and must be copied before d is reduced, since the bound uses
    // the old degree.
    for (std::int64_t i = 0; i <= d - k; ++i) q[i] = u[i];
    d -= k;
  }
  *count = static_cast<std::int32_t>(distinct);
  return kSuccess;
}

#define QEN_INSTANTIATE(T)                                                     \
  template void MakeMonicOf<T>(T*, std::int64_t);                              \
  template StatusCode PolynomialRootsByEigenvaluesOf<T>(const T*,              \
                                                        std::int32_t,          \
                                                        ComplexValue*);        \
  template StatusCode WeightedLeastSquaresQrOf<T>(T*, std::int64_t,            \
                                                  std::int64_t, const T*,      \
                                                  const double*, T*);          \
  template StatusCode RefineGcdTripleOf<T>(T*, std::int64_t, T*, std::int64_t, \
                                           T*, std::int64_t, T*, std::int64_t, \
                                           T*, std::int64_t, double*);         \
  template StatusCode MultiplicityStructureOf<T>(                              \
      const T*, std::int32_t, double, ComplexValue*, std::int32_t*,            \
      std::int32_t*);
// The template bodies are in this source file, so other translation units can link only against
// the element types instantiated here.
QEN_INSTANTIATE(double)
QEN_INSTANTIATE(ComplexValue)
#undef QEN_INSTANTIATE

}  // namespace qen
