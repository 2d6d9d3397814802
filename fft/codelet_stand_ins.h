// Temporary stand-ins for the complex codelets not merged yet: plain O(r^2)
// DFTs with the codelets' signature (stand_in::Dft<r>).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace qen {
namespace stand_in {

// Tabulates the roots exp(-2 pi i k/R) once per radix, on the first call, and sums each output bin
// directly from them, unscaled and in natural order.
template <std::int32_t R>
struct Roots {
  double c[R];
  double s[R];
  Roots() {
    for (std::int32_t k = 0; k < R; ++k) {
      const long double a = 2.0L * 3.14159265358979323846264338327950288L * k / R;
      c[k] = static_cast<double>(std::cos(a));
      s[k] = static_cast<double>(-std::sin(a));
    }
  }
};

template <std::int32_t R>
void Dft(const double* in_re, const double* in_im, double* out_re,
         double* out_im, std::int32_t in_stride, std::int32_t out_stride) {
  static const Roots<R> roots;
  double xr[R];
  double xi[R];
  // Every input is copied before the first output is written, so the output may overlap the input.
  for (std::ptrdiff_t j = 0; j < R; ++j) {
    xr[j] = in_re[j * in_stride];
    xi[j] = in_im[j * in_stride];
  }
  for (std::ptrdiff_t k = 0; k < R; ++k) {
    double sr = 0.0;
    double si = 0.0;
    for (std::ptrdiff_t j = 0; j < R; ++j) {
      // The roots repeat with period R, so the exponent is reduced to stay inside the table: R =
      // 5, j = 3, k = 4 gives 12 mod 5 = 2.
      const std::ptrdiff_t t = (j * k) % R;
      sr += xr[j] * roots.c[t] - xi[j] * roots.s[t];
      si += xr[j] * roots.s[t] + xi[j] * roots.c[t];
    }
    out_re[k * out_stride] = sr;
    out_im[k * out_stride] = si;
  }
}

}  // namespace stand_in

}  // namespace qen
