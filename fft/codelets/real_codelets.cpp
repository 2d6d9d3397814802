// Hand-written real codelets (half-complex output): the radices 4 to 10 and
// the composite ones.  The prime radices from 11 up are generated
// (real_prime_codelets.cpp).
#include <cstddef>
#include <cstdint>

#include "fft/codelets/codelet_constants.h"
#include "fft/codelets/real_codelet_bodies.h"
#include "fft/codelets/real_codelets.h"

namespace qen {
namespace {

inline std::ptrdiff_t At(int j, std::int32_t stride) {
  return static_cast<std::ptrdiff_t>(j) * stride;
}

// The codelet of a radix with a body in real_codelet_bodies.h: every sample
// is read before the first output is written, so it runs in place too.
template <int r>
inline void BodyCodelet(const double* in, double* out, std::int32_t in_stride,
                        std::int32_t out_stride) {
  double x[r], y[r];
  for (int j = 0; j < r; ++j) x[j] = in[At(j, in_stride)];
  real_body::RealDft<r>(x, y);
  for (int k = 0; k < r; ++k) out[At(k, out_stride)] = y[k];
}

// Bin b (0 <= b < h) of an h-point half-complex spectrum z (h odd).
inline void Bin(const double* z, int h, int b, double* re, double* im) {
  if (b == 0) {
    *re = z[0];
    *im = 0.0;
  } else if (2 * b < h) {
    *re = z[b];
    *im = z[h - b];
  } else {  // the conjugate of bin h - b
    *re = z[h - b];
    *im = -z[b];
  }
}

// Good-Thomas 2 x h over the real codelet of radix h (h odd, r = 2h): E
// from the even samples, O from x_((h + 2t) mod r) transformed in place in
// the local array; X_k = E_(k mod h) + (-1)^k O_(k mod h).
template <int h>
inline void RealPrimeFactorTwo(const double* in, double* out,
                               std::int32_t in_stride, std::int32_t out_stride,
                               RealCodeletFunction half) {
  constexpr int r = 2 * h;
  double w[r];
  half(in, w, 2 * in_stride, 1);
  for (int t = 0; t < h; ++t) w[h + t] = in[At((h + 2 * t) % r, in_stride)];
  half(w + h, w + h, 1, 1);
  // Bins 0 .. h; bins 1 .. h-1 also have imaginary parts.
  double yr[h + 1], yi[h + 1];
  for (int k = 0; k <= h; ++k) {
    double er, ei, orr, oi;
    Bin(w, h, k % h, &er, &ei);
    Bin(w + h, h, k % h, &orr, &oi);
    if (k % 2 == 0) {
      yr[k] = er + orr;
      yi[k] = ei + oi;
    } else {
      yr[k] = er - orr;
      yi[k] = ei - oi;
    }
  }
  for (int k = 0; k <= h; ++k) out[At(k, out_stride)] = yr[k];
  for (int k = 1; k < h; ++k) out[At(r - k, out_stride)] = yi[k];
}

}  // namespace

void RealCodelet4(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  BodyCodelet<4>(in, out, in_stride, out_stride);
}

void RealCodelet5(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  BodyCodelet<5>(in, out, in_stride, out_stride);
}

void RealCodelet7(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  const auto& k = kRadix7Constants;
  double x[7];
  for (int j = 0; j < 7; ++j) x[j] = in[At(j, in_stride)];
  const double a1 = x[1] + x[6], a2 = x[2] + x[5], a3 = x[3] + x[4];
  const double b1 = x[1] - x[6], b2 = x[2] - x[5], b3 = x[4] - x[3];
  const double s = a1 + a2 + a3;
  const double y0 = x[0] + s;
  const double t = y0 + k[0] * s;
  const double d12 = a1 - a2, d32 = a3 - a2;
  const double p = k[1] * (d32 + d12);
  const double q1 = k[2] * d12 + p;
  const double q3 = k[3] * d32 + p;
  const double w = k[4] * (b1 + b2 + b3);
  const double e = b1 - b2, f = b3 - b2;
  const double g = k[5] * (e + f);
  const double hh = k[6] * f + g;
  const double z = k[7] * e + g;
  out[0] = y0;
  out[At(1, out_stride)] = t - q1 - q3;
  out[At(2, out_stride)] = t + q3;
  out[At(3, out_stride)] = t + q1;
  out[At(4, out_stride)] = z + w;        // Im X_3
  out[At(5, out_stride)] = -(hh + w);    // Im X_2
  out[At(6, out_stride)] = z + hh - w;   // Im X_1
}

void RealCodelet8(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  BodyCodelet<8>(in, out, in_stride, out_stride);
}

void RealCodelet9(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  const auto& k = kRadix9Constants;
  double x[9];
  for (int j = 0; j < 9; ++j) x[j] = in[At(j, in_stride)];
  const double a3 = x[3] + x[6], d3 = x[3] - x[6];
  const double a1 = x[1] + x[8], a2 = x[2] + x[7], a4 = x[4] + x[5];
  const double b1 = x[1] - x[8], b2 = x[2] - x[7], b4 = x[4] - x[5];
  const double t0 = x[0] + a3;
  const double s = a1 + a2 + a4;
  const double h = t0 + -0.5 * s;
  const double r6 = k[0] * (b1 - b2 + b4);
  const double t1 = t0 - 1.5 * a3;
  const double r3 = k[0] * d3;
  const double e = a1 - a4, f = a2 - a4;
  const double p = k[1] * e, q = k[3] * f, sf = k[2] * (e - f);
  const double p1 = k[4] * (b1 + b2);
  const double p2 = k[5] * (b1 - b4);
  const double p3 = k[6] * (b2 + b4);
  out[0] = t0 + s;
  out[At(1, out_stride)] = t1 + (p - q);
  out[At(2, out_stride)] = t1 + (sf - p);
  out[At(3, out_stride)] = h;
  out[At(4, out_stride)] = t1 + (q - sf);
  out[At(5, out_stride)] = -(r3 + (p2 - p1));  // Im X_4
  out[At(6, out_stride)] = -r6;                // Im X_3
  out[At(7, out_stride)] = r3 - (p2 + p3);     // Im X_2
  out[At(8, out_stride)] = -(r3 + (p1 + p3));  // Im X_1
}

void RealCodelet10(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  BodyCodelet<10>(in, out, in_stride, out_stride);
}

void RealCodelet14(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  RealPrimeFactorTwo<7>(in, out, in_stride, out_stride, RealCodelet7);
}

void RealCodelet16(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  BodyCodelet<16>(in, out, in_stride, out_stride);
}

void RealCodelet18(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  RealPrimeFactorTwo<9>(in, out, in_stride, out_stride, RealCodelet9);
}

void RealCodelet32(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  BodyCodelet<32>(in, out, in_stride, out_stride);
}

}  // namespace qen
