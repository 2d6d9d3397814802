// The complex FFT against FFTW (double precision, one thread), on
// interleaved complex arrays of the same lengths.
//
//   Held/...:    transform on a plan built once (for FFTW with FFTW_MEASURE).
//   OneShot/...: plan, transform and release on every call.  FFTW plans with
//                FFTW_MEASURE here too; its wisdom from the held runs makes
//                that re-planning cheap, so FFTW_ESTIMATE is shown as well.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

#include "fft/complex_fft.h"
#include "fft/plan.h"

namespace {

// Codelet radices, direct and Rader primes, mixed and large lengths.
void Lengths(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {64, 1000, 1024, 2491, 4096, 10007, 65231, 65536,
                         65537, 1 << 20, 1000000}) {
    b->Arg(n);
  }
}

struct Buffers {
  fftw_complex* in;
  fftw_complex* out;
  explicit Buffers(std::int32_t n)
      : in(fftw_alloc_complex(n)), out(fftw_alloc_complex(n)) {
    // The output is written once here, so that no library's first timed
    // call pays the page faults of touching it (FFTW's measuring planner
    // would have touched it already).
    std::memset(out, 0, sizeof(fftw_complex) * static_cast<std::size_t>(n));
    Fill(n);
  }
  ~Buffers() {
    fftw_free(in);
    fftw_free(out);
  }
  void Fill(std::int32_t n) {
    std::mt19937_64 engine(n);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (std::int32_t j = 0; j < n; ++j) {
      in[j][0] = uniform(engine);
      in[j][1] = uniform(engine);
    }
  }
};

void QenHeld(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Buffers b(n);
  FftPlan* plan = qen::AcquireFftPlan(n);
  for (auto _ : state) {
    qen::ExecuteComplexFft(plan, &b.in[0][0], &b.in[0][1], &b.out[0][0],
                           &b.out[0][1], 2, 2, n);
    benchmark::ClobberMemory();
  }
  qen::ReleaseFftPlan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void FftwHeld(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Buffers b(n);
  fftw_plan plan = fftw_plan_dft_1d(n, b.in, b.out, FFTW_FORWARD, FFTW_MEASURE);
  b.Fill(n);  // measuring overwrote the arrays
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void QenOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Buffers b(n);
  for (auto _ : state) {
    FftPlan* plan = qen::AcquireFftPlan(n);
    qen::ExecuteComplexFft(plan, &b.in[0][0], &b.in[0][1], &b.out[0][0],
                           &b.out[0][1], 2, 2, n);
    qen::ReleaseFftPlan(plan);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

template <unsigned kFlags>
void FftwOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Buffers b(n);
  // Planning into scratch arrays keeps the input intact.
  Buffers scratch(n);
  for (auto _ : state) {
    fftw_plan plan =
        fftw_plan_dft_1d(n, scratch.in, scratch.out, FFTW_FORWARD, kFlags);
    fftw_execute_dft(plan, b.in, b.out);
    fftw_destroy_plan(plan);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(QenHeld)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwHeld)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(QenOneShot)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwOneShot<FFTW_MEASURE>)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwOneShot<FFTW_ESTIMATE>)->Apply(Lengths)->Unit(benchmark::kMicrosecond);

}  // namespace
