// Cascade filtering through the IIR record (QenFunc91) against a plain loop
// that runs the same sections in transposed direct form II, sample by
// sample and section by section as scipy's sosfilt does.  Blocks of n
// samples, the state carried from block to block; items are samples.
//
//   IIRRecord/<filter>/n:  QenFunc91 on a designed record
//   PlainTdf2/<filter>/n:  the reference loop on the same coefficients
//
// <filter> is Lowpass8 (8th-order Butterworth lowpass: 4 second-order
// sections) or Bandpass8 (8th-order Butterworth bandpass: 4 fourth-order
// sections).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "quenmath.h"

namespace {

struct Setup {
  IIRFilter* filter;
  std::vector<double> x;
  std::vector<double> y;
  Setup(std::int32_t type, std::int32_t n) : filter(QenFunc233(type, 8)), x(n), y(n) {
    QenFunc18(48000.0, 2000.0, 6000.0, filter);
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (double& v : x) v = uniform(engine);
  }
  ~Setup() { QenFunc234(filter); }
};

void IIRRecord(benchmark::State& state, std::int32_t type) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Setup s(type, n);
  for (auto _ : state) {
    QenFunc91(s.x.data(), n, s.filter, s.y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Transposed direct form II of sections of degree k with leading
// denominator 1: y = b0 x + z1; z_j = b_j x - a_j y + z_(j+1); z_k = b_k x - a_k y.
void PlainTdf2Block(const double* x, double* y, std::int64_t n, std::int32_t sections,
                    std::int32_t k, const double* a, const double* b, double* z) {
  for (std::int64_t i = 0; i < n; ++i) {
    double v = x[i];
    for (std::int32_t s = 0; s < sections; ++s) {
      const double* as = a + s * k;
      const double* bs = b + s * (k + 1);
      double* zs = z + s * k;
      const double out = bs[0] * v + zs[0];
      for (std::int32_t j = 1; j < k; ++j) zs[j - 1] = bs[j] * v - as[j - 1] * out + zs[j];
      zs[k - 1] = bs[k] * v - as[k - 1] * out;
      v = out;
    }
    y[i] = v;
  }
}

void PlainTdf2(benchmark::State& state, std::int32_t type) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  Setup s(type, n);
  const std::int32_t sections = (s.filter->order + 1) / 2;
  const std::int32_t k = s.filter->aCount / sections;
  std::vector<double> z(static_cast<std::size_t>(s.filter->aCount), 0.0);
  for (auto _ : state) {
    PlainTdf2Block(s.x.data(), s.y.data(), n, sections, k, s.filter->a, s.filter->b,
                   z.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(IIRRecord, Lowpass8, 0)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(PlainTdf2, Lowpass8, 0)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(IIRRecord, Bandpass8, 2)->Arg(64)->Arg(4096);
BENCHMARK_CAPTURE(PlainTdf2, Bandpass8, 2)->Arg(64)->Arg(4096);

}  // namespace
