// Weighted linear least squares: QenFunc86 with algorithm 0 (SVD), 3
// (Householder QR) and 4 (normal equations by LU) beside direct LAPACKE
// calls on the same problems: dgelsd and dgels on the rows scaled by
// sqrt(w), and dposv on the normal equations formed by dsyrk and dgemv.
// One BLAS thread.  The direct side includes its weighting and column-major copy, as a caller
// of LAPACK would.  Arguments: n points, k basis functions.
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <lapacke.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "quenmath.h"

namespace {

void Shapes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {1000, 10000, 100000}) {
    for (std::int64_t k : {4, 16, 64}) b->Args({n, k});
  }
  b->Unit(benchmark::kMicrosecond);
}

struct Problem {
  std::int32_t n, k;
  std::vector<double> H, y, sd, w;  // H row-major; w = 1 / sd^2
};

Problem MakeProblem(const benchmark::State& state) {
  // One BLAS thread on both sides (the host's choice, made here).
  openblas_set_num_threads(1);
  Problem p;
  p.n = static_cast<std::int32_t>(state.range(0));
  p.k = static_cast<std::int32_t>(state.range(1));
  std::mt19937_64 engine(static_cast<std::uint64_t>(p.n) * 131 + p.k);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::uniform_real_distribution<double> spread(0.5, 2.0);
  p.H.resize(static_cast<std::size_t>(p.n) * p.k);
  for (double& v : p.H) v = uniform(engine);
  p.y.resize(p.n);
  p.sd.resize(p.n);
  p.w.resize(p.n);
  for (std::int32_t i = 0; i < p.n; ++i) {
    p.y[i] = uniform(engine);
    p.sd[i] = spread(engine);
    p.w[i] = 1.0 / (p.sd[i] * p.sd[i]);
  }
  return p;
}

void SetCounters(benchmark::State& state, const Problem& p) {
  state.SetItemsProcessed(state.iterations() * p.n);
}

void QenLeastSquares(benchmark::State& state, std::int32_t algorithm) {
  const Problem p = MakeProblem(state);
  std::vector<double> coef(p.k);
  for (auto _ : state) {
    QenFunc86(p.H.data(), p.n, p.k, p.y.data(), p.sd.data(), algorithm, nullptr,
              coef.data(), nullptr, nullptr);
    benchmark::DoNotOptimize(coef.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

void LinearFitQenSvd(benchmark::State& state) { QenLeastSquares(state, 0); }
void LinearFitQenQr(benchmark::State& state) { QenLeastSquares(state, 3); }
void LinearFitQenNormalLu(benchmark::State& state) { QenLeastSquares(state, 4); }

// Column-major copy of the rows scaled by sqrt(w), and the scaled y.
void WeightedColumnMajor(const Problem& p, double* A, double* b) {
  for (std::int32_t i = 0; i < p.n; ++i) {
    const double s = std::sqrt(p.w[i]);
    for (std::int32_t j = 0; j < p.k; ++j) {
      A[static_cast<std::size_t>(j) * p.n + i] = p.H[static_cast<std::size_t>(i) * p.k + j] * s;
    }
    b[i] = p.y[i] * s;
  }
}

void LinearFitLapackeDgelsd(benchmark::State& state) {
  const Problem p = MakeProblem(state);
  std::vector<double> A(p.H.size()), b(p.n), s(p.k);
  lapack_int rank = 0;
  for (auto _ : state) {
    WeightedColumnMajor(p, A.data(), b.data());
    LAPACKE_dgelsd(LAPACK_COL_MAJOR, p.n, p.k, 1, A.data(), p.n, b.data(), p.n, s.data(),
                   -1.0, &rank);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

void LinearFitLapackeDgels(benchmark::State& state) {
  const Problem p = MakeProblem(state);
  std::vector<double> A(p.H.size()), b(p.n);
  for (auto _ : state) {
    WeightedColumnMajor(p, A.data(), b.data());
    LAPACKE_dgels(LAPACK_COL_MAJOR, 'N', p.n, p.k, 1, A.data(), p.n, b.data(), p.n);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

void LinearFitLapackeDposv(benchmark::State& state) {
  const Problem p = MakeProblem(state);
  std::vector<double> A(p.H.size()), b(p.n), normal(static_cast<std::size_t>(p.k) * p.k),
      rhs(p.k);
  for (auto _ : state) {
    WeightedColumnMajor(p, A.data(), b.data());
    // Lower triangle of Aw^T Aw and Aw^T bw.
    cblas_dsyrk(CblasColMajor, CblasLower, CblasTrans, p.k, p.n, 1.0, A.data(), p.n, 0.0,
                normal.data(), p.k);
    cblas_dgemv(CblasColMajor, CblasTrans, p.n, p.k, 1.0, A.data(), p.n, b.data(), 1, 0.0,
                rhs.data(), 1);
    LAPACKE_dposv(LAPACK_COL_MAJOR, 'L', p.k, 1, normal.data(), p.k, rhs.data(), p.k);
    benchmark::DoNotOptimize(rhs.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, p);
}

}  // namespace

BENCHMARK(LinearFitQenSvd)->Apply(Shapes);
BENCHMARK(LinearFitLapackeDgelsd)->Apply(Shapes);
BENCHMARK(LinearFitQenQr)->Apply(Shapes);
BENCHMARK(LinearFitLapackeDgels)->Apply(Shapes);
BENCHMARK(LinearFitQenNormalLu)->Apply(Shapes);
BENCHMARK(LinearFitLapackeDposv)->Apply(Shapes);
