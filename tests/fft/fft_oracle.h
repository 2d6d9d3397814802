// Reference transforms for the FFT tests: a DFT summed in long double for
// short lengths, FFTW's long-double build for long ones, and the relative
// RMS distance between two spectra.
#pragma once

#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace qen::fft_test {

struct SplitSignal {
  std::vector<double> re;
  std::vector<double> im;
  explicit SplitSignal(std::int64_t n = 0) : re(n), im(n) {}
  std::int64_t size() const { return static_cast<std::int64_t>(re.size()); }
};

// Real and imaginary parts uniform in [-1, 1].
inline SplitSignal RandomSignal(std::int64_t n, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  SplitSignal x(n);
  for (std::int64_t j = 0; j < n; ++j) {
    x.re[j] = uniform(engine);
    x.im[j] = uniform(engine);
  }
  return x;
}

struct LongSpectrum {
  std::vector<long double> re;
  std::vector<long double> im;
};

// X[k] = sum_j x[j] exp(-+2 pi i j k / n), in long double.  The naive sum
// serves lengths up to a few thousand; FFTW's long-double transform the
// rest.  The inverse is scaled by 1/n.
inline LongSpectrum ReferenceDft(const SplitSignal& x, bool inverse = false) {
  const std::int64_t n = x.size();
  LongSpectrum out{std::vector<long double>(n), std::vector<long double>(n)};
  const long double sign = inverse ? 1.0L : -1.0L;
  if (n <= 3000) {
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<long double> c(n), s(n);
    for (std::int64_t t = 0; t < n; ++t) {
      c[t] = std::cos(2.0L * pi * t / n);
      s[t] = sign * std::sin(2.0L * pi * t / n);
    }
    for (std::int64_t k = 0; k < n; ++k) {
      long double sr = 0.0L, si = 0.0L;
      std::int64_t t = 0;
      for (std::int64_t j = 0; j < n; ++j) {
        sr += x.re[j] * c[t] - x.im[j] * s[t];
        si += x.re[j] * s[t] + x.im[j] * c[t];
        t += k;
        if (t >= n) t -= n;
      }
      out.re[k] = sr;
      out.im[k] = si;
    }
  } else {
    fftwl_complex* buf = fftwl_alloc_complex(n);
    fftwl_plan plan = fftwl_plan_dft_1d(static_cast<int>(n), buf, buf,
                                        inverse ? FFTW_BACKWARD : FFTW_FORWARD,
                                        FFTW_ESTIMATE);
    for (std::int64_t j = 0; j < n; ++j) {
      buf[j][0] = x.re[j];
      buf[j][1] = x.im[j];
    }
    fftwl_execute(plan);
    for (std::int64_t k = 0; k < n; ++k) {
      out.re[k] = buf[k][0];
      out.im[k] = buf[k][1];
    }
    fftwl_destroy_plan(plan);
    fftwl_free(buf);
  }
  if (inverse) {
    for (std::int64_t k = 0; k < n; ++k) {
      out.re[k] /= n;
      out.im[k] /= n;
    }
  }
  return out;
}

// sqrt(sum |got - want|^2 / sum |want|^2).
inline double RelativeRmsError(const std::vector<double>& gotRe,
                               const std::vector<double>& gotIm,
                               const LongSpectrum& want) {
  long double err = 0.0L, norm = 0.0L;
  for (std::size_t k = 0; k < want.re.size(); ++k) {
    const long double dr = gotRe[k] - want.re[k];
    const long double di = gotIm[k] - want.im[k];
    err += dr * dr + di * di;
    norm += want.re[k] * want.re[k] + want.im[k] * want.im[k];
  }
  return static_cast<double>(std::sqrt(err / norm));
}

}  // namespace qen::fft_test
