// Reference values for the codelet tests: the direct DFT sum in long double
// with the roots taken from the long double library functions, and a small
// deterministic random source.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace qen::codelet_test {

struct ComplexVectorLd {
  std::vector<long double> re, im;
};

// X_k = sum_j x_j exp(-2 pi i j k / r).
inline ComplexVectorLd DirectDft(const std::vector<double>& re,
                                 const std::vector<double>& im) {
  const int r = static_cast<int>(re.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  ComplexVectorLd out{std::vector<long double>(r), std::vector<long double>(r)};
  for (int k = 0; k < r; ++k) {
    long double sr = 0, si = 0;
    for (int j = 0; j < r; ++j) {
      const long double angle = -2 * pi * ((static_cast<long>(j) * k) % r) / r;
      const long double c = std::cos(angle), s = std::sin(angle);
      sr += re[j] * c - im[j] * s;
      si += re[j] * s + im[j] * c;
    }
    out.re[k] = sr;
    out.im[k] = si;
  }
  return out;
}

// Values in [-1, 1] from a fixed linear congruential sequence, so that the
// tests are the same on every run.
class UnitRandom {
 public:
  explicit UnitRandom(std::uint64_t seed) : state_(seed * 2 + 1) {}
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) -
           1.0;
  }
  std::vector<double> Vector(int n) {
    std::vector<double> v(n);
    for (double& x : v) x = Next();
    return v;
  }

 private:
  std::uint64_t state_;
};

}  // namespace qen::codelet_test
