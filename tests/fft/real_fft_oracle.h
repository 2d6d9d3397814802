// Reference spectra for the real FFT tests: the half-complex order of the
// long-double DFT of real samples (a direct sum for short lengths, FFTW's
// long-double r2c transform for long ones), and relative RMS distances.
#pragma once

#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "fft/plan.h"
#include "tests/fft/held_plan.h"

namespace qen::real_fft_test {

// Uniform in [-1, 1].
inline std::vector<double> RandomSamples(std::int64_t n, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> x(n);
  for (double& v : x) v = uniform(engine);
  return x;
}

// Bins 0 .. n/2 of X[k] = sum_j x[j] exp(-2 pi i j k / n), in long double.
struct HalfSpectrum {
  std::vector<long double> re;
  std::vector<long double> im;
};

inline HalfSpectrum ReferenceRealDft(const std::vector<double>& x) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  const std::int64_t bins = n / 2 + 1;
  HalfSpectrum out{std::vector<long double>(bins),
                   std::vector<long double>(bins)};
  if (n <= 2000) {
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<long double> c(n), s(n);
    for (std::int64_t t = 0; t < n; ++t) {
      c[t] = std::cos(2.0L * pi * t / n);
      s[t] = -std::sin(2.0L * pi * t / n);
    }
    for (std::int64_t k = 0; k < bins; ++k) {
      long double sr = 0.0L, si = 0.0L;
      std::int64_t t = 0;
      for (std::int64_t j = 0; j < n; ++j) {
        sr += x[j] * c[t];
        si += x[j] * s[t];
        t += k;
        if (t >= n) t -= n;
      }
      out.re[k] = sr;
      out.im[k] = si;
    }
    return out;
  }
  long double* in = fftwl_alloc_real(n);
  fftwl_complex* spectrum = fftwl_alloc_complex(bins);
  fftwl_plan plan = fftwl_plan_dft_r2c_1d(static_cast<int>(n), in, spectrum,
                                          FFTW_ESTIMATE);
  for (std::int64_t j = 0; j < n; ++j) in[j] = x[j];
  fftwl_execute(plan);
  for (std::int64_t k = 0; k < bins; ++k) {
    out.re[k] = spectrum[k][0];
    out.im[k] = spectrum[k][1];
  }
  fftwl_destroy_plan(plan);
  fftwl_free(spectrum);
  fftwl_free(in);
  return out;
}

// The reference in half-complex order: Re X[k] at k (k <= n/2), Im X[k] at
// n-k (1 <= k < n/2).
inline std::vector<long double> ReferenceHalfComplex(
    const std::vector<double>& x) {
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  const HalfSpectrum s = ReferenceRealDft(x);
  std::vector<long double> h(n);
  for (std::int64_t k = 0; k <= n / 2; ++k) h[k] = s.re[k];
  for (std::int64_t k = 1; 2 * k < n; ++k) h[n - k] = s.im[k];
  return h;
}

// sqrt(sum (got - want)^2 / sum want^2).
template <typename Want>
double RelativeRms(const std::vector<double>& got,
                   const std::vector<Want>& want) {
  long double err = 0.0L, norm = 0.0L;
  for (std::size_t k = 0; k < want.size(); ++k) {
    const long double d = got[k] - static_cast<long double>(want[k]);
    err += d * d;
    norm += static_cast<long double>(want[k]) * want[k];
  }
  return static_cast<double>(std::sqrt(err / norm));
}

}  // namespace qen::real_fft_test
