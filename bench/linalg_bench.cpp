// Linear-algebra exports against the same CBLAS/LAPACK routine called
// directly as a C caller would (a column-major copy of the input, since
// LAPACK overwrites it, and a queried workspace), one BLAS thread, at
// n = 100, 500 and 1000.  Goal: each export within 1.1 times its direct call.
//
//   LinalgMultiply:      QenFunc119 against cblas_dgemm (row-major).
//   LinalgSolveLu:       QenFunc114 against dgesv.
//   LinalgLeastSquares:  QenFunc197 type 0 against dgelsd.
//   LinalgPosDef:        QenFunc197 type 1 against dposv.
//   LinalgSvd:           QenFunc193 (economy) against dgesdd job "S".
// Each name ends in Export or Direct.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "linalg/lapack_kernels.h"
#include "quenmath.h"

namespace {

// Shared by every benchmark of the file, so an export and its direct call run at the same sizes
// and report in the same unit.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
}

// The BLAS thread count is the host's choice; this host takes one.
void OneThread() {
  // The initialiser of a function-local static runs once, on the first call, however many Problems
  // are built later.
  static const bool once = [] {
    openblas_set_num_threads(1);
    return true;
  }();
  (void)once;
}

// The input of one benchmark, built before its timed loop. The generator is seeded with the size,
// so the Export and Direct variants of a pair work on identical numbers. Exports read A, while the
// direct LAPACK calls start from columns; x receives the solution.
struct Problem {
  int n;
  std::vector<double> A;        // row-major n x n
  std::vector<double> columns;  // the same matrix column-major
  std::vector<double> B;        // second factor of the product
  std::vector<double> b;        // right-hand side
  std::vector<double> x;

  // The products size * size are computed in int, which holds for sizes up to 46340; the largest
  // used here is 1000.
  Problem(int size, bool positiveDefinite) : n(size), A(size * size), B(size * size), b(size), x(size) {
    OneThread();
    std::mt19937_64 engine(size);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (double& v : A) v = uniform(engine);
    for (double& v : B) v = uniform(engine);
    for (double& v : b) v = uniform(engine);
    // A A^T is symmetric with no negative eigenvalue, and adding n to the diagonal raises each
    // eigenvalue by n. The matrix is thus well away from singular, as a Cholesky factorization
    // needs.
    if (positiveDefinite) {
      // A A^T + n I.
      std::vector<double> S(size * size);
      cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasTrans, size, size, size, 1.0, A.data(),
                  size, A.data(), size, 0.0, S.data(), size);
      for (int i = 0; i < size; ++i) S[i * size + i] += size;
      A = S;
    }
    // Filled last, after A may have been replaced by S, so that both layouts hold the same matrix.
    // For n = 100 the element in row 2, column 5 is A[205] and columns[502].
    columns.resize(A.size());
    for (int i = 0; i < size; ++i)
      for (int j = 0; j < size; ++j) columns[j * size + i] = A[i * size + j];
  }
};

void LinalgMultiplyExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> C(p.A.size());
  for (auto _ : state) {
    QenFunc119(p.A.data(), p.B.data(), p.n, p.n, p.n, C.data());
    benchmark::ClobberMemory();
  }
}

void LinalgMultiplyDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> C(p.A.size());
  for (auto _ : state) {
    // With beta = 0 the product overwrites C, so nothing accumulates from one iteration to the
    // next.
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, p.n, p.n, p.n, 1.0, p.A.data(),
                p.n, p.B.data(), p.n, 0.0, C.data(), p.n);
    benchmark::ClobberMemory();
  }
}

// The matrix and right-hand side are not refreshed between iterations, so the benchmark counts on
// the call leaving both unchanged.
void LinalgSolveLuExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    QenFunc114(p.A.data(), p.b.data(), p.n, p.x.data());
    benchmark::ClobberMemory();
  }
}

void LinalgSolveLuDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> work(p.columns.size());
  std::vector<lapack_int> pivots(p.n);
  // The number of right-hand sides. LAPACK's Fortran interface takes scalars by address, so the
  // constant needs a variable.
  const lapack_int one = 1;
  for (auto _ : state) {
    // dgesv replaces the matrix by its LU factors and the right-hand side by the solution. Both
    // are therefore restored in every iteration, within the timed part; without that the second
    // iteration would factor the factors of the first.
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    std::copy(p.b.begin(), p.b.end(), p.x.begin());
    lapack_int info = 0;
    LAPACK_dgesv(&p.n, &one, work.data(), &p.n, pivots.data(), p.x.data(), &p.n, &info);
    benchmark::ClobberMemory();
  }
}

void LinalgLeastSquaresExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    QenFunc197(p.A.data(), p.n, p.n, p.b.data(), 0, p.x.data());
    benchmark::ClobberMemory();
  }
}

void LinalgLeastSquaresDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> work(p.columns.size());
  std::vector<double> s(p.n);
  const lapack_int one = 1;
  // Singular values at or below rcond times the largest count as zero in the rank. The factor is
  // the double-precision epsilon times n, about 2.2e-13 for n = 1000.
  const double rcond = 2.220446049250313e-16 * p.n;
  // dgelsd needs 3 n L + 11 n integers, where L is the depth of its divide and conquer, at most
  // log2(n) rounded down plus 1. That bound gives the 3 nlvl + 14 per column below: for n = 1000,
  // nlvl is 9 and iwork has 41000 entries.
  const std::int64_t nlvl = static_cast<std::int64_t>(std::log2(p.n));
  std::vector<lapack_int> iwork((3 * nlvl + 14) * p.n);
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    std::copy(p.b.begin(), p.b.end(), p.x.begin());
    lapack_int rank = 0;
    lapack_int info = 0;
    double optimum = 0;
    // An lwork of -1 makes the first call a query: it only writes the best workspace size to
    // optimum, and the copies made above stay intact for the second call, which solves. The query
    // and the allocation are timed too, as part of the cost of a direct call.
    lapack_int lwork = -1;
    LAPACK_dgelsd(&p.n, &p.n, &one, work.data(), &p.n, p.x.data(), &p.n, s.data(), &rcond,
                  &rank, &optimum, &lwork, iwork.data(), &info);
    lwork = static_cast<lapack_int>(optimum);
    std::vector<double> space(lwork);
    LAPACK_dgelsd(&p.n, &p.n, &one, work.data(), &p.n, p.x.data(), &p.n, s.data(), &rcond,
                  &rank, space.data(), &lwork, iwork.data(), &info);
    benchmark::ClobberMemory();
  }
}

void LinalgPosDefExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    QenFunc197(p.A.data(), p.n, p.n, p.b.data(), 1, p.x.data());
    benchmark::ClobberMemory();
  }
}

// The problem must be built positive definite, since dposv stops with a positive info when the
// Cholesky factorization breaks down. "L" makes it read and overwrite the lower triangle only.
void LinalgPosDefDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), true);
  std::vector<double> work(p.columns.size());
  const lapack_int one = 1;
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    std::copy(p.b.begin(), p.b.end(), p.x.begin());
    lapack_int info = 0;
    LAPACK_dposv("L", &p.n, &one, work.data(), &p.n, p.x.data(), &p.n, &info);
    benchmark::ClobberMemory();
  }
}

void LinalgSvdExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  // For a square matrix the economy factors are full size: U and V take n x n values each and S
  // takes n.
  std::vector<double> U(p.A.size()), S(p.n), V(p.A.size());
  for (auto _ : state) {
    QenFunc193(p.A.data(), p.n, p.n, U.data(), S.data(), V.data());
    benchmark::ClobberMemory();
  }
}

void LinalgSvdDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  // dgesdd returns the transpose of V, hence the name VT, and destroys its input, hence the copy
  // into work in each iteration.
  std::vector<double> work(p.columns.size()), U(p.A.size()), S(p.n), VT(p.A.size());
  // dgesdd wants 8 min(m, n) integers; unlike lwork, this size is fixed and not queried.
  std::vector<lapack_int> iwork(8 * p.n);
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    lapack_int info = 0;
    double optimum = 0;
    lapack_int lwork = -1;
    LAPACK_dgesdd("S", &p.n, &p.n, work.data(), &p.n, S.data(), U.data(), &p.n, VT.data(),
                  &p.n, &optimum, &lwork, iwork.data(), &info);
    lwork = static_cast<lapack_int>(optimum);
    std::vector<double> space(lwork);
    LAPACK_dgesdd("S", &p.n, &p.n, work.data(), &p.n, S.data(), U.data(), &p.n, VT.data(),
                  &p.n, space.data(), &lwork, iwork.data(), &info);
    benchmark::ClobberMemory();
  }
}


// ---- Eigenproblems and the inverse -------------------------------------------
//
//   LinalgEigen:      QenFunc201 with vectors against dgeev (right vectors).
//   LinalgSymEigen:   QenFunc202 with vectors against dsyevd.
//   LinalgInverse:    QenFunc105 against dgetrf + dgetri.

void LinalgEigenExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  // Eigenvalues and vectors are complex because a real matrix without symmetry can have conjugate
  // pairs of them.
  std::vector<ComplexValue> w(p.n), V(p.A.size());
  for (auto _ : state) {
    QenFunc201(p.A.data(), p.n, 1, w.data(), V.data());
    benchmark::ClobberMemory();
  }
}

void LinalgEigenDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  // dgeev keeps everything real: the eigenvalues are split into wr and wi, and a conjugate pair
  // shares two neighbouring columns of VR, one for the real part and one for the imaginary part.
  // So n x n doubles are enough here.
  std::vector<double> work(p.columns.size()), wr(p.n), wi(p.n), VR(p.A.size());
  // Stands in for the left eigenvectors, which "N" turns off; their leading dimension must still
  // be at least 1, hence one.
  double unused = 0;
  const lapack_int one = 1;
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    lapack_int info = 0;
    double optimum = 0;
    lapack_int lwork = -1;
    LAPACK_dgeev("N", "V", &p.n, work.data(), &p.n, wr.data(), wi.data(), &unused, &one,
                 VR.data(), &p.n, &optimum, &lwork, &info);
    lwork = static_cast<lapack_int>(optimum);
    std::vector<double> space(lwork);
    LAPACK_dgeev("N", "V", &p.n, work.data(), &p.n, wr.data(), wi.data(), &unused, &one,
                 VR.data(), &p.n, space.data(), &lwork, &info);
    benchmark::ClobberMemory();
  }
}

void LinalgSymEigenExport(benchmark::State& state) {
  // Built with true because the routine needs a symmetric matrix; the random one is not symmetric.
  Problem p(static_cast<int>(state.range(0)), true);
  std::vector<double> w(p.n), V(p.A.size());
  for (auto _ : state) {
    QenFunc202(p.A.data(), p.n, 1, w.data(), V.data());
    benchmark::ClobberMemory();
  }
}

void LinalgSymEigenDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), true);
  // There is no separate array for the vectors: with "V" dsyevd writes them over the matrix in
  // work, which is why it is copied afresh each time.
  std::vector<double> work(p.columns.size()), w(p.n);
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    lapack_int info = 0;
    double optimum = 0;
    lapack_int ioptimum = 0;
    lapack_int lwork = -1;
    // dsyevd has two workspaces, so the query asks for both sizes at once and returns the integer
    // one through ioptimum.
    lapack_int liwork = -1;
    LAPACK_dsyevd("V", "L", &p.n, work.data(), &p.n, w.data(), &optimum, &lwork, &ioptimum,
                  &liwork, &info);
    lwork = static_cast<lapack_int>(optimum);
    liwork = ioptimum;
    std::vector<double> space(lwork);
    std::vector<lapack_int> ispace(liwork);
    LAPACK_dsyevd("V", "L", &p.n, work.data(), &p.n, w.data(), space.data(), &lwork,
                  ispace.data(), &liwork, &info);
    benchmark::ClobberMemory();
  }
}

void LinalgInverseExport(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> inv(p.A.size());
  for (auto _ : state) {
    QenFunc105(p.A.data(), p.n, inv.data());
    benchmark::ClobberMemory();
  }
}

void LinalgInverseDirect(benchmark::State& state) {
  Problem p(static_cast<int>(state.range(0)), false);
  std::vector<double> work(p.columns.size());
  std::vector<lapack_int> pivots(p.n);
  for (auto _ : state) {
    std::copy(p.columns.begin(), p.columns.end(), work.begin());
    lapack_int info = 0;
    // dgetri inverts from the LU factors and pivots that dgetrf leaves in work and pivots, so this
    // call must come first. The size query in between leaves the factors alone, and the inverse
    // ends up in work.
    LAPACK_dgetrf(&p.n, &p.n, work.data(), &p.n, pivots.data(), &info);
    double optimum = 0;
    lapack_int lwork = -1;
    LAPACK_dgetri(&p.n, work.data(), &p.n, pivots.data(), &optimum, &lwork, &info);
    lwork = static_cast<lapack_int>(optimum);
    std::vector<double> space(lwork);
    LAPACK_dgetri(&p.n, work.data(), &p.n, pivots.data(), space.data(), &lwork, &info);
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Benchmarks run in the order they are registered, so each export's results stand directly above
// those of its direct call.
BENCHMARK(LinalgMultiplyExport)->Apply(Sizes);
BENCHMARK(LinalgMultiplyDirect)->Apply(Sizes);
BENCHMARK(LinalgSolveLuExport)->Apply(Sizes);
BENCHMARK(LinalgSolveLuDirect)->Apply(Sizes);
BENCHMARK(LinalgLeastSquaresExport)->Apply(Sizes);
BENCHMARK(LinalgLeastSquaresDirect)->Apply(Sizes);
BENCHMARK(LinalgPosDefExport)->Apply(Sizes);
BENCHMARK(LinalgPosDefDirect)->Apply(Sizes);
BENCHMARK(LinalgSvdExport)->Apply(Sizes);
BENCHMARK(LinalgSvdDirect)->Apply(Sizes);
BENCHMARK(LinalgEigenExport)->Apply(Sizes);
BENCHMARK(LinalgEigenDirect)->Apply(Sizes);
BENCHMARK(LinalgSymEigenExport)->Apply(Sizes);
BENCHMARK(LinalgSymEigenDirect)->Apply(Sizes);
BENCHMARK(LinalgInverseExport)->Apply(Sizes);
BENCHMARK(LinalgInverseDirect)->Apply(Sizes);
