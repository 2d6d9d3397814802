// Error functions and integrals, elliptic integrals and Jacobi functions:
// the time per call over arguments spread across every branch of each
// routine (rational forms, series, continued fractions, Landen steps).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "stats/dilogarithm.h"
#include "stats/elliptic_integrals.h"
#include "stats/error_functions.h"
#include "stats/exponential_integrals.h"
#include "stats/riemann_zeta.h"

namespace {

// n points from lo to hi, evenly spaced.
std::vector<double> Spread(double lo, double hi, int n) {
  // Both ends are included, so n must be at least 2: with n = 1 the division by n - 1 gives NaN.
  // Spread(0.05, 20, 64) steps by 19.95 / 63, about 0.317.
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = lo + (hi - lo) * i / (n - 1);
  return x;
}

// One benchmark iteration is a full pass over xs, so the raw time covers 64 calls here. The item
// count multiplies that back out, which makes the item rate a rate of single calls. Each caller
// builds xs before the timed loop starts.
template <class F>
void TimeOver(benchmark::State& state, const std::vector<double>& xs, F f) {
  for (auto _ : state) {
    // Nothing else reads the result, so without this the compiler could drop a call it can see
    // through.
    for (double x : xs) benchmark::DoNotOptimize(f(x));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

void BM_Erf(benchmark::State& s) { TimeOver(s, Spread(-10, 10, 64), qen::ErrorFunction); }
void BM_Erfc(benchmark::State& s) {
  TimeOver(s, Spread(-10, 26, 64), qen::ComplementaryErrorFunction);
}
void BM_Dawson(benchmark::State& s) { TimeOver(s, Spread(0.1, 20, 64), qen::DawsonIntegral); }
void BM_Fresnel(benchmark::State& s) {
  // Adding the two outputs gives TimeOver the single value it expects and keeps both of them in
  // use.
  TimeOver(s, Spread(0.1, 100, 64), [](double x) {
    double sf;
    double cf;
    qen::FresnelIntegrals(x, &sf, &cf);
    return sf + cf;
  });
}
// E_n with the series (x <= 1) and the continued fraction (x > 1).
void BM_ExponentialIntegral(benchmark::State& s) {
  auto n = static_cast<std::int32_t>(s.range(0));
  // The points start at 0.05, 0.367, 0.683 and about 1.0, so at most four of the 64 take the
  // series and the figure is mainly that of the continued fraction.
  TimeOver(s, Spread(0.05, 20, 64), [n](double x) { return qen::ExponentialIntegralEn(n, x); });
}
void BM_SineIntegral(benchmark::State& s) { TimeOver(s, Spread(0.1, 50, 64), qen::SineIntegral); }
void BM_CosineIntegral(benchmark::State& s) {
  // The range starts above zero because the cosine integral tends to minus infinity there.
  TimeOver(s, Spread(0.1, 50, 64), qen::CosineIntegral);
}
void BM_HyperbolicSineIntegral(benchmark::State& s) {
  TimeOver(s, Spread(0.1, 100, 64), qen::HyperbolicSineIntegral);
}
void BM_Dilogarithm(benchmark::State& s) { TimeOver(s, Spread(0.01, 5, 64), qen::Dilogarithm); }
void BM_RiemannZeta(benchmark::State& s) {
  // The step is 100.5 / 63, about 1.595, so the points pass the pole at 1 without hitting it: the
  // neighbours are 0.488 and 2.083.
  TimeOver(s, Spread(-20.25, 80.25, 64), qen::RiemannZeta);
}
// The range stops short of 1, where K diverges.
void BM_EllipticK(benchmark::State& s) { TimeOver(s, Spread(0, 0.999, 64), qen::EllipticK); }
void BM_EllipticF(benchmark::State& s) {
  // Benchmark arguments are integers, so the parameter is passed in thousandths: 300 becomes 0.3
  // and 999 becomes 0.999.
  double m = s.range(0) / 1000.0;
  // Angles up to 10 run past six multiples of pi/2, so arguments beyond the first quarter period
  // are timed too.
  TimeOver(s, Spread(0.1, 10, 64), [m](double phi) { return qen::EllipticF(phi, m); });
}
void BM_EllipticEIncomplete(benchmark::State& s) {
  double m = s.range(0) / 1000.0;
  TimeOver(s, Spread(0.1, 10, 64), [m](double phi) { return qen::EllipticEIncomplete(phi, m); });
}
void BM_JacobiElliptic(benchmark::State& s) {
  double m = s.range(0) / 1000.0;
  TimeOver(s, Spread(0.1, 10, 64), [m](double u) {
    double cn;
    double sn;
    double dn;
    return qen::JacobiElliptic(u, m, &cn, &sn, &dn) + cn + sn + dn;
  });
}

BENCHMARK(BM_Erf);
BENCHMARK(BM_Erfc);
BENCHMARK(BM_Dawson);
BENCHMARK(BM_Fresnel);
BENCHMARK(BM_ExponentialIntegral)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_SineIntegral);
BENCHMARK(BM_CosineIntegral);
BENCHMARK(BM_HyperbolicSineIntegral);
BENCHMARK(BM_Dilogarithm);
BENCHMARK(BM_RiemannZeta);
BENCHMARK(BM_EllipticK);
BENCHMARK(BM_EllipticF)->Arg(300)->Arg(999);
BENCHMARK(BM_EllipticEIncomplete)->Arg(300)->Arg(999);
BENCHMARK(BM_JacobiElliptic)->Arg(300)->Arg(999);

}  // namespace
