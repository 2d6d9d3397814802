// Descriptive statistics, the incomplete beta and gamma functions and the
// bisecting inverse distributions.
//
//   Median/n, Sort/n:     n uniform values (the median sorts a copy).
//   IncompleteBeta/a:     I_x(a, a) over x in (0, 1).
//   IncompleteGamma/a:    P(a, x) over x in (0, 3a), both sides of the split.
//   InverseStudentT/dof, InverseChiSquare/dof: one quantile, p = 0.975.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "stats/beta.h"
#include "stats/descriptive.h"
#include "stats/distributions.h"
#include "stats/incomplete_gamma.h"

namespace {

std::vector<double> Uniform(std::int32_t n) {
  // The seed depends only on n, so the median and sort benchmarks work on the same values at equal
  // sizes and runs are repeatable.
  std::mt19937_64 engine(n);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> x(n);
  for (double& v : x) v = uniform(engine);
  return x;
}

void BM_Median(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> x = Uniform(n);
  double median = 0;
  for (auto _ : state) {
    qen::ArrayMedian(x.data(), n, &median);
    benchmark::DoNotOptimize(median);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Median)->Arg(100)->Arg(10000)->Arg(1000000);

void BM_Sort(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<double> x = Uniform(n);
  std::vector<double> y(n);
  for (auto _ : state) {
    // The result goes to a second array. If x were also the output, every iteration after the
    // first would time input that is already sorted.
    qen::SortArray(x.data(), n, 0, y.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Sort)->Arg(100)->Arg(10000)->Arg(1000000);

void BM_IncompleteBeta(benchmark::State& state) {
  const double a = static_cast<double>(state.range(0));
  double sum = 0;
  for (auto _ : state) {
    // x runs from 1/64 to 63/64, leaving out the trivial ends. With equal parameters the values at
    // x and 1 - x add up to 1, so one pass adds 31 pairs plus the middle 0.5, or 31.5, for any a.
    for (int i = 1; i < 64; ++i) sum += qen::RegularizedIncompleteBeta(a, a, i / 64.0);
    benchmark::DoNotOptimize(sum);
  }
  // 63 is the number of calls in the inner loop and must change together with its bounds.
  state.SetItemsProcessed(state.iterations() * 63);
}
BENCHMARK(BM_IncompleteBeta)->Arg(2)->Arg(20)->Arg(200);

void BM_IncompleteGamma(benchmark::State& state) {
  const double a = static_cast<double>(state.range(0));
  double sum = 0;
  for (auto _ : state) {
    // x passes a between i = 21 (0.984a) and i = 22 (1.031a), so about a third of the calls lie
    // below a. For a = 2, x runs from 0.094 to 5.906.
    for (int i = 1; i < 64; ++i) sum += qen::RegularizedLowerGamma(a, 3.0 * a * i / 64.0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 63);
}
BENCHMARK(BM_IncompleteGamma)->Arg(2)->Arg(200)->Arg(20000);

// No item count is set, because one iteration computes one quantile and its time is already the
// time per call.
void BM_InverseStudentT(benchmark::State& state) {
  const auto dof = static_cast<std::int32_t>(state.range(0));
  double t = 0;
  for (auto _ : state) {
    qen::InverseStudentT(0.975, dof, &t);
    benchmark::DoNotOptimize(t);
  }
}
// One degree of freedom is the heavy-tailed Cauchy case, with a quantile near 12.71; at 1000 it is
// near 1.96, almost the normal value.
BENCHMARK(BM_InverseStudentT)->Arg(1)->Arg(30)->Arg(1000);

void BM_InverseChiSquare(benchmark::State& state) {
  const auto dof = static_cast<std::int32_t>(state.range(0));
  double x = 0;
  for (auto _ : state) {
    qen::InverseChiSquare(0.975, dof, &x);
    benchmark::DoNotOptimize(x);
  }
}
// The quantile grows with the degrees of freedom, from about 5.02 at 1 to a little over 100800 at
// 100000, so the search has to cover very different scales.
BENCHMARK(BM_InverseChiSquare)->Arg(1)->Arg(100)->Arg(100000);

}  // namespace
