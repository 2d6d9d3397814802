// Curve fitting: the smoothing spline (linear in n: one five-band solve),
// cubic spline set-up and evaluation, and a Levenberg-Marquardt fit of an
// exponential decay.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fitting/cubic_spline.h"
#include "fitting/levenberg_marquardt.h"
#include "fitting/smoothing_spline.h"

namespace {

// Samples of 1.7 exp(-0.9 x) with normal noise of standard deviation 0.05. The x values rise
// evenly from 0 and stop one step short of 3 (for n = 1000 the step is 0.003 and the last x is
// 2.997). The fixed seed gives the same data for a given n in every run.
struct NoisyData {
  std::vector<double> x, y;
  explicit NoisyData(std::int64_t n) : x(n), y(n) {
    std::mt19937_64 rng(42);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (std::int64_t i = 0; i < n; ++i) {
      x[i] = 3.0 * static_cast<double>(i) / static_cast<double>(n);
      y[i] = 1.7 * std::exp(-0.9 * x[i]) + noise(rng);
    }
  }
};

void SmoothingSplineFit(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const NoisyData d(n);
  // The spline is given a copy of the ordinates, so d stays const.
  std::vector<double> y = d.y, fitted(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        qen::SmoothingSpline(y.data(), n, d.x.data(), nullptr, nullptr, 0.9, fitted.data()));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SmoothingSplineFit)->Arg(1000)->Arg(100000);

void CubicSplineSetupAndEvaluate(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const NoisyData d(n);
  std::vector<double> y2(n);
  for (auto _ : state) {
    qen::SplineSecondDerivatives(d.x.data(), d.y.data(), n, 1e30, 1e30, y2.data());
    double value = 0.0;
    // One evaluation at a point inside the data range; the items counted below are the n knots of
    // the set-up.
    qen::SplineEvaluate(d.x.data(), d.y.data(), y2.data(), n, 1.2345, &value);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CubicSplineSetupAndEvaluate)->Arg(1000)->Arg(100000);

// The model handed to the fit: c[0] is the amplitude and c[1] the rate. The last parameter is
// there for the callback's signature and is not used.
double Decay(double x, const double* c, std::int32_t) { return c[0] * std::exp(c[1] * x); }

void LevenbergMarquardtDecay(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const NoisyData d(n);
  for (auto _ : state) {
    // Declared inside the loop so that each iteration starts from the same guess, near the 1.7 and
    // -0.9 behind the data, and not from what the previous fit left here.
    double coef[] = {1.0, -1.0};
    double mse = 0.0;
    benchmark::DoNotOptimize(qen::LevenbergMarquardtFit(d.x.data(), d.y.data(), nullptr, n,
                                                        -1, Decay, coef, 2, &mse));
  }
}
BENCHMARK(LevenbergMarquardtDecay)->Arg(100)->Arg(10000);

}  // namespace
