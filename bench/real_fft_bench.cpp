// The real FFT (half-complex output) against FFTW's r2c transform (double
// precision, one thread), on the same real samples.
//
//   RealHeld/...:    transform on a plan built once (for FFTW with
//                    FFTW_MEASURE).
//   RealOneShot/...: plan, transform and release on every call; FFTW plans
//                    with FFTW_ESTIMATE, and with FFTW_MEASURE, whose wisdom
//                    from the held runs makes re-planning cheap.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

#include "fft/plan.h"
#include "fft/real_fft.h"

namespace {

// Codelet radices, direct and Rader primes, mixed and large lengths.
void Lengths(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {64, 736, 1000, 1024, 2491, 4096, 10007, 65536, 65537,
                         1 << 20, 1000000}) {
    b->Arg(n);
  }
}

struct RealBuffers {
  double* in;
  double* out;             // half-complex spectrum of the library
  fftw_complex* spectrum;  // n/2 + 1 bins of FFTW
  explicit RealBuffers(std::int32_t n)
      : in(fftw_alloc_real(n)),
        out(fftw_alloc_real(n)),
        spectrum(fftw_alloc_complex(n / 2 + 1)) {
    // The outputs are written once here, so that no library's first timed
    // call pays the page faults of touching them.
    std::memset(out, 0, sizeof(double) * static_cast<std::size_t>(n));
    std::memset(spectrum, 0,
                sizeof(fftw_complex) * (static_cast<std::size_t>(n) / 2 + 1));
    Fill(n);
  }
  ~RealBuffers() {
    fftw_free(in);
    fftw_free(out);
    fftw_free(spectrum);
  }
  void Fill(std::int32_t n) {
    std::mt19937_64 engine(n);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (std::int32_t j = 0; j < n; ++j) in[j] = uniform(engine);
  }
};

void QenRealHeld(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  RealBuffers b(n);
  FftPlan* plan = qen::AcquireFftPlan(n);
  for (auto _ : state) {
    qen::ExecuteRealFft(plan, b.in, b.out, 1, 1, n);
    benchmark::ClobberMemory();
  }
  qen::ReleaseFftPlan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void FftwRealHeld(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  RealBuffers b(n);
  fftw_plan plan = fftw_plan_dft_r2c_1d(n, b.in, b.spectrum, FFTW_MEASURE);
  b.Fill(n);  // measuring overwrote the input
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
  state.SetItemsProcessed(state.iterations() * n);
}

void QenRealOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  RealBuffers b(n);
  for (auto _ : state) {
    FftPlan* plan = qen::AcquireFftPlan(n);
    qen::ExecuteRealFft(plan, b.in, b.out, 1, 1, n);
    qen::ReleaseFftPlan(plan);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

template <unsigned kFlags>
void FftwRealOneShot(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  RealBuffers b(n);
  // Planning into scratch arrays keeps the input intact.
  RealBuffers scratch(n);
  for (auto _ : state) {
    fftw_plan plan =
        fftw_plan_dft_r2c_1d(n, scratch.in, scratch.spectrum, kFlags);
    fftw_execute_dft_r2c(plan, b.in, b.spectrum);
    fftw_destroy_plan(plan);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(QenRealHeld)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwRealHeld)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(QenRealOneShot)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwRealOneShot<FFTW_ESTIMATE>)->Apply(Lengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(FftwRealOneShot<FFTW_MEASURE>)->Apply(Lengths)->Unit(benchmark::kMicrosecond);

}  // namespace
