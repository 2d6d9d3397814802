// Single-sided amplitude/phase and power spectra (QenFunc5, QenFunc10) beside
// FFTW's r2c transform followed by the same single-sided loop, on the same
// samples, one thread.  Both sides include the plan: the library takes its
// plan from the cache per call (held here by one extra reference, so the
// tables are built once), FFTW keeps one built with FFTW_MEASURE.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fft/plan.h"
#include "quenmath.h"

namespace {

void Lengths(benchmark::internal::Benchmark* b) {
  // All lengths are even, so the n / 2 outputs are bins 0 to n / 2 - 1 and the Nyquist bin is left
  // out on both sides.
  for (std::int64_t n : {1024, 65536, 1000000}) b->Arg(n);
}

std::vector<double> Samples(std::int32_t n) {
  // Seeding with the length gives the library and FFTW benchmarks identical samples for the same
  // n.
  std::mt19937_64 engine(n);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> x(n);
  for (double& v : x) v = uniform(engine);
  return x;
}

void QenAmplitudePhase(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> x = Samples(n);
  std::vector<double> amplitude(n / 2), phase(n / 2);
  FftPlan* held = qen::AcquireFftPlan(n);
  double df;
  for (auto _ : state) {
    QenFunc5(x.data(), n, 0, 1e-3, amplitude.data(), phase.data(), &df);
    // Makes the compiler treat the output arrays as read, so their writes stay inside the timed
    // loop.
    benchmark::ClobberMemory();
  }
  // The extra reference must outlast the loop; releasing it earlier could make the calls rebuild
  // the tables.
  qen::ReleaseFftPlan(held);
  state.SetItemsProcessed(state.iterations() * n);
}

void QenPowerSpectrum(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> x = Samples(n);
  std::vector<double> power(n / 2);
  FftPlan* held = qen::AcquireFftPlan(n);
  double df;
  for (auto _ : state) {
    QenFunc10(x.data(), n, 1e-3, power.data(), &df);
    benchmark::ClobberMemory();
  }
  qen::ReleaseFftPlan(held);
  state.SetItemsProcessed(state.iterations() * n);
}

// Owns both arrays and a plan bound to their addresses, so an instance is meant to stay in one
// place and not be copied.
struct FftwReal {
  double* in;
  fftw_complex* out;
  fftw_plan plan;
  explicit FftwReal(std::int32_t n)
      : in(fftw_alloc_real(n)), out(fftw_alloc_complex(n / 2 + 1)) {
    // FFTW_MEASURE overwrites the arrays while planning, so the samples may only be stored in them
    // after construction.
    plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
  }
  ~FftwReal() {
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
  }
};

void FftwAmplitudePhase(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> x = Samples(n);
  std::vector<double> amplitude(n / 2), phase(n / 2);
  FftwReal f(n);
  for (auto _ : state) {
    // The copy is inside the timed loop, so the FFTW time includes one pass over the input.
    for (std::int32_t i = 0; i < n; ++i) f.in[i] = x[i];
    fftw_execute(f.plan);
    // Bin 0 has no mirror bin and is real for real input, so it gets no factor of sqrt(2): a
    // constant 3 sums to 3n and yields 3.
    amplitude[0] = std::fabs(f.out[0][0]) / n;
    // A real value has only two phases, 0 or pi, chosen by its sign.
    phase[0] = f.out[0][0] >= 0.0 ? 0.0 : 3.141592653589793;
    for (std::int32_t k = 1; k < n / 2; ++k) {
      // This gives RMS amplitude. A sine of amplitude 1 centred on a bin has modulus n / 2, so the
      // result is sqrt(2) / 2, about 0.707.
      amplitude[k] = std::sqrt(2.0) * std::hypot(f.out[k][0], f.out[k][1]) / n;
      phase[k] = std::atan2(f.out[k][1], f.out[k][0]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void FftwPowerSpectrum(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> x = Samples(n);
  std::vector<double> power(n / 2);
  FftwReal f(n);
  // The cast comes before the product because n * n in 32 bits would overflow already at 65536,
  // whose square is 2^32.
  const double scale = 1.0 / (static_cast<double>(n) * n);
  for (auto _ : state) {
    for (std::int32_t i = 0; i < n; ++i) f.in[i] = x[i];
    fftw_execute(f.plan);
    for (std::int32_t k = 0; k < n / 2; ++k) {
      const double p = (f.out[k][0] * f.out[k][0] + f.out[k][1] * f.out[k][1]) * scale;
      // Doubling adds the power of the mirrored negative frequency, which bin 0 lacks. A sine of
      // amplitude 1 on a bin gives 2 * 1/4 = 0.5, the square of its RMS value.
      power[k] = k == 0 ? p : 2.0 * p;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Each library benchmark is followed by its FFTW counterpart over the same lengths, so their
// result rows can be compared directly.
BENCHMARK(QenAmplitudePhase)->Apply(Lengths);
BENCHMARK(FftwAmplitudePhase)->Apply(Lengths);
BENCHMARK(QenPowerSpectrum)->Apply(Lengths);
BENCHMARK(FftwPowerSpectrum)->Apply(Lengths);

}  // namespace
