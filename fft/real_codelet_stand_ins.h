// Temporary stand-ins for the real codelets and real first passes not
// merged yet: plain O(r^2) real DFTs in half-complex order with the
// codelets' signature (real_stand_in::Dft<r>, real_stand_in::FirstPass<r>).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace qen {
namespace real_stand_in {

template <std::int32_t R>
struct Roots {
  double c[R];
  double s[R];
  Roots() {
    for (std::int32_t k = 0; k < R; ++k) {
      const long double a =
          2.0L * 3.14159265358979323846264338327950288L * k / R;
      c[k] = static_cast<double>(std::cos(a));
      s[k] = static_cast<double>(-std::sin(a));
    }
  }
};

template <std::int32_t R>
void Dft(const double* in, double* out, std::int32_t in_stride,
         std::int32_t out_stride) {
  static const Roots<R> roots;
  double x[R];
  for (std::ptrdiff_t j = 0; j < R; ++j) x[j] = in[j * in_stride];
  for (std::ptrdiff_t k = 0; k <= R / 2; ++k) {
    double sr = 0.0;
    double si = 0.0;
    for (std::ptrdiff_t j = 0; j < R; ++j) {
      const std::ptrdiff_t t = (j * k) % R;
      sr += x[j] * roots.c[t];
      si += x[j] * roots.s[t];
    }
    out[k * out_stride] = sr;
    if (k > 0 && 2 * k < R) out[(R - k) * out_stride] = si;
  }
}

template <std::int32_t R>
void FirstPass(const double* in, double* out, std::int32_t in_stride,
               std::int32_t out_stride, std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  for (std::ptrdiff_t t = 0; t < howmany; ++t) {
    Dft<R>(in + t * is, out + t * R * os, in_stride * howmany, out_stride);
  }
}

}  // namespace real_stand_in

}  // namespace qen
