// Temporary stand-ins for the complex codelets: plain O(r^2) DFTs with the
// codelets' signature, used only until the generated codelets are merged.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace qen {
namespace stand_in {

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
  for (std::ptrdiff_t j = 0; j < R; ++j) {
    xr[j] = in_re[j * in_stride];
    xi[j] = in_im[j * in_stride];
  }
  for (std::ptrdiff_t k = 0; k < R; ++k) {
    double sr = 0.0;
    double si = 0.0;
    for (std::ptrdiff_t j = 0; j < R; ++j) {
      const std::ptrdiff_t t = (j * k) % R;
      sr += xr[j] * roots.c[t] - xi[j] * roots.s[t];
      si += xr[j] * roots.s[t] + xi[j] * roots.c[t];
    }
    out_re[k * out_stride] = sr;
    out_im[k * out_stride] = si;
  }
}

}  // namespace stand_in

#define QEN_STAND_IN_CODELET(r)                                             \
  inline void ComplexCodelet##r(const double* in_re, const double* in_im,   \
                                double* out_re, double* out_im,             \
                                std::int32_t in_stride,                     \
                                std::int32_t out_stride) {                  \
    stand_in::Dft<r>(in_re, in_im, out_re, out_im, in_stride, out_stride); \
  }
QEN_STAND_IN_CODELET(3)
QEN_STAND_IN_CODELET(5)
QEN_STAND_IN_CODELET(7)
QEN_STAND_IN_CODELET(8)
QEN_STAND_IN_CODELET(9)
QEN_STAND_IN_CODELET(10)
QEN_STAND_IN_CODELET(11)
QEN_STAND_IN_CODELET(13)
QEN_STAND_IN_CODELET(14)
QEN_STAND_IN_CODELET(16)
QEN_STAND_IN_CODELET(17)
QEN_STAND_IN_CODELET(18)
QEN_STAND_IN_CODELET(19)
QEN_STAND_IN_CODELET(29)
QEN_STAND_IN_CODELET(31)
QEN_STAND_IN_CODELET(32)
QEN_STAND_IN_CODELET(37)
QEN_STAND_IN_CODELET(41)
QEN_STAND_IN_CODELET(43)
#undef QEN_STAND_IN_CODELET

}  // namespace qen
