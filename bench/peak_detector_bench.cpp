// The block-wise peak detector (QenFunc194) over one stream of 10^6 samples
// (noisy sines), in one block and in blocks of 1000.  The fit filter is
// built once per stream, so the time per sample is set by the width alone
// and the block size does not change it.
//
//   PeakStream/<width>/<block>: items are samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/thread_context.h"
#include "quenmath.h"

namespace {

constexpr std::int32_t kSamples = 1000000;

const std::vector<double>& Samples() {
  static const std::vector<double> x = [] {
    std::vector<double> v(kSamples);
    std::mt19937_64 engine(11);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (std::int32_t i = 0; i < kSamples; ++i) {
      v[i] = std::sin(i * 0.01) + 0.5 * std::sin(i * 0.0013) + noise(engine);
    }
    return v;
  }();
  return x;
}

void PeakStream(benchmark::State& state) {
  // The benchmark links the library code without its load step, which
  // builds the registry of thread contexts that holds the stream.
  qen::InitThreadContextRegistry();
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto block = static_cast<std::int32_t>(state.range(1));
  const std::vector<double>& x = Samples();
  std::int64_t found = 0;
  for (auto _ : state) {
    for (std::int32_t at = 0; at < kSamples; at += block) {
      const std::int32_t len = std::min(block, kSamples - at);
      std::int32_t count = 0;
      double *loc = nullptr, *amp = nullptr, *d2 = nullptr;
      const StatusCode status = QenFunc194(x.data() + at, len, 0.0, width, 0, at == 0, at + len == kSamples, &count,
                 &loc, &amp, &d2);
      if (status != 0) {
        state.SkipWithError("peak detector failed");
        return;
      }
      found += count;
      QenFunc238(loc);
      QenFunc238(amp);
      QenFunc238(d2);
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * kSamples);
}

BENCHMARK(PeakStream)
    ->ArgsProduct({{7, 101}, {kSamples, 1000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
