// What a one-shot FFT spends beside the transform itself.
//
//   PlanBuild/...:      acquiring a plan that is not cached (every table
//                       built, nested Rader plans included) and releasing it.
//   SplitOneShot/...:   the split-array export QenFunc77 (plan, transform
//                       into scratch, copy back, release) against FFTW's
//                       one-shot with FFTW_ESTIMATE on split arrays.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fft/plan.h"
#include "quenmath.h"

namespace {

void Lengths(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {64, 1000, 1024, 2491, 4096, 10007, 65231, 65536,
                         65537, 1 << 20, 1000000}) {
    b->Arg(n);
  }
}

void QenPlanBuild(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    FftPlan* plan = qen::AcquireFftPlan(n);
    benchmark::DoNotOptimize(plan);
    qen::ReleaseFftPlan(plan);
  }
}

struct SplitData {
  std::vector<double> re, im, re0, im0;
  explicit SplitData(std::int32_t n) : re(n), im(n) {
    std::mt19937_64 engine(n);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (std::int32_t j = 0; j < n; ++j) {
      re[j] = uniform(engine);
      im[j] = uniform(engine);
    }
    re0 = re;
    im0 = im;
  }
};

// The export transforms in place, so the input grows with every call; the
// speed does not depend on the values.
void QenSplitOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  SplitData d(n);
  for (auto _ : state) {
    QenFunc77(d.re.data(), d.im.data(), n);
    benchmark::ClobberMemory();
    state.PauseTiming();
    d.re = d.re0;
    d.im = d.im0;
    state.ResumeTiming();
  }
}

void FftwSplitOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  SplitData d(n);
  fftw_iodim dim{n, 1, 1};
  for (auto _ : state) {
    fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, d.re.data(),
                                              d.im.data(), d.re.data(),
                                              d.im.data(), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    benchmark::ClobberMemory();
    state.PauseTiming();
    d.re = d.re0;
    d.im = d.im0;
    state.ResumeTiming();
  }
}

BENCHMARK(QenPlanBuild)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(QenSplitOneShot)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwSplitOneShot)->Apply(Lengths)->Unit(benchmark::kMicrosecond);

}  // namespace
