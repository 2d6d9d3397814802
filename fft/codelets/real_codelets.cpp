// Hand-written real codelets (half-complex output): the radices 4 to 10 and
// the composite ones.  The prime radices from 11 up are generated
// (real_prime_codelets.cpp).
#include <cstddef>
#include <cstdint>

#include "fft/codelets/codelet_constants.h"
#include "fft/codelets/real_codelets.h"

namespace qen {
namespace {

inline std::ptrdiff_t At(int j, std::int32_t stride) {
  return static_cast<std::ptrdiff_t>(j) * stride;
}

// Five-point real transform of x[0..4] into y[0..4] (half-complex), the
// steps and constants of RealCodelet5.
inline void RealDft5(const double* x, double* y, const double (&c)[5]) {
  const double a1 = x[1] + x[4], a2 = x[2] + x[3];
  const double b1 = x[1] - x[4], b2 = x[3] - x[2];
  const double s = a1 + a2;
  const double y0 = x[0] + s;
  const double t = y0 + c[0] * s;
  const double u = c[1] * (a1 - a2);
  const double v = c[2] * (b1 + b2);
  y[0] = y0;
  y[1] = t + u;
  y[2] = t - u;
  y[3] = c[4] * b1 + v;  // Im X_2
  y[4] = v - c[3] * b2;  // Im X_1
}

// Eight-point real transform of x[0..7] into y[0..7] (half-complex) by
// radix-2 butterflies; two multiplications by h = sqrt(1/2).
inline void RealDft8(const double* x, double* y, double h) {
  const double s0 = x[0] + x[4], s1 = x[1] + x[5];
  const double s2 = x[2] + x[6], s3 = x[3] + x[7];
  const double d0 = x[0] - x[4], d1 = x[1] - x[5];
  const double d2 = x[2] - x[6], d3 = x[3] - x[7];
  const double p = s0 + s2, q = s1 + s3;
  const double m = h * (d1 - d3), n = h * (d1 + d3);
  y[0] = p + q;
  y[4] = p - q;
  y[2] = s0 - s2;
  y[6] = s3 - s1;     // Im X_2
  y[1] = d0 + m;
  y[3] = d0 - m;
  y[7] = -(d2 + n);   // Im X_1
  y[5] = d2 - n;      // Im X_3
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
  const double x0 = in[0], x1 = in[At(1, in_stride)];
  const double x2 = in[At(2, in_stride)], x3 = in[At(3, in_stride)];
  const double p = x0 + x2, q = x1 + x3;
  out[0] = p + q;
  out[At(1, out_stride)] = x0 - x2;
  out[At(2, out_stride)] = p - q;
  out[At(3, out_stride)] = x3 - x1;
}

void RealCodelet5(const double* in, double* out, std::int32_t in_stride,
                  std::int32_t out_stride) {
  double x[5], y[5];
  for (int j = 0; j < 5; ++j) x[j] = in[At(j, in_stride)];
  RealDft5(x, y, kRadix5Constants);
  for (int k = 0; k < 5; ++k) out[At(k, out_stride)] = y[k];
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
  double x[8], y[8];
  for (int j = 0; j < 8; ++j) x[j] = in[At(j, in_stride)];
  RealDft8(x, y, kRadix8Constants[0]);
  for (int k = 0; k < 8; ++k) out[At(k, out_stride)] = y[k];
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
  // Good-Thomas 2 x 5: E from x_0, x_2, .., x_8, O from x_5, x_7, x_9, x_1,
  // x_3; X_k = E_(k mod 5) + (-1)^k O_(k mod 5), E_(5-k) = conj E_k.
  double x[10], e[5], o[5];
  for (int t = 0; t < 5; ++t) {
    x[t] = in[At(2 * t, in_stride)];
    x[5 + t] = in[At((5 + 2 * t) % 10, in_stride)];
  }
  RealDft5(x, e, kRadix10Constants);
  RealDft5(x + 5, o, kRadix10Constants);
  // e, o: [Re 0, Re 1, Re 2, Im 2, Im 1].
  out[0] = e[0] + o[0];
  out[At(5, out_stride)] = e[0] - o[0];
  out[At(1, out_stride)] = e[1] - o[1];
  out[At(2, out_stride)] = e[2] + o[2];
  out[At(3, out_stride)] = e[2] - o[2];
  out[At(4, out_stride)] = e[1] + o[1];
  out[At(9, out_stride)] = e[4] - o[4];     // Im X_1
  out[At(8, out_stride)] = e[3] + o[3];     // Im X_2
  out[At(7, out_stride)] = o[3] - e[3];     // Im X_3 = -Im E_2 + Im O_2
  out[At(6, out_stride)] = -(e[4] + o[4]);  // Im X_4 = -Im E_1 - Im O_1
}

void RealCodelet14(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  RealPrimeFactorTwo<7>(in, out, in_stride, out_stride, RealCodelet7);
}

void RealCodelet16(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  const auto& k = kRadix16Constants;
  const double h = k[0], c = k[1], c_plus_s = k[3], c_minus_s = k[4];
  double x[16];
  for (int j = 0; j < 16; ++j) x[j] = in[At(j, in_stride)];
  // Decimation in frequency: the even bins are the 8-point transform of
  // s_j = x_j + x_(j+8); the odd bins X_(2q+1) are D(z) = sum d_j z^j at
  // z = W^(2q+1), d_j = x_j - x_(j+8), W = exp(-2 pi i/16).
  double s[8], y[8];
  for (int j = 0; j < 8; ++j) s[j] = x[j] + x[j + 8];
  RealDft8(s, y, h);
  double d[8];
  for (int j = 0; j < 8; ++j) d[j] = x[j] - x[j + 8];
  // z^8 = -1 gives D = d0 + d4 z^4 + (d2 z^2 - d6 conj z^2)
  //   + (d1 z - d7 conj z) + (d3 z^3 - d5 conj z^3).
  const double g = h * (d[2] - d[6]), hh = h * (d[2] + d[6]);
  const double alpha = d[1] - d[7], beta = d[1] + d[7];
  const double gamma = d[3] - d[5], delta = d[3] + d[5];
  // P1 + i P2 = exp(i pi/8) (alpha - i gamma) and
  // Q2 + i Q1 = exp(i pi/8) (beta + i delta), three products each.
  const double t = c * (alpha - gamma);
  const double p1 = t + c_plus_s * gamma;
  const double p2 = t - c_minus_s * alpha;
  const double u = c * (beta + delta);
  const double q2 = u - c_plus_s * delta;
  const double q1 = u - c_minus_s * beta;
  out[0] = y[0];
  out[At(2, out_stride)] = y[1];
  out[At(4, out_stride)] = y[2];
  out[At(6, out_stride)] = y[3];
  out[At(8, out_stride)] = y[4];
  out[At(10, out_stride)] = y[5];  // Im X_6 = Im Y_3
  out[At(12, out_stride)] = y[6];  // Im X_4 = Im Y_2
  out[At(14, out_stride)] = y[7];  // Im X_2 = Im Y_1
  out[At(1, out_stride)] = d[0] + g + p1;
  out[At(15, out_stride)] = -(d[4] + hh + q1);
  out[At(3, out_stride)] = d[0] - g + p2;
  out[At(13, out_stride)] = d[4] - hh - q2;
  out[At(5, out_stride)] = d[0] - g - p2;
  out[At(11, out_stride)] = hh - d[4] - q2;
  out[At(7, out_stride)] = d[0] + g - p1;
  out[At(9, out_stride)] = d[4] + hh - q1;
}

void RealCodelet18(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  RealPrimeFactorTwo<9>(in, out, in_stride, out_stride, RealCodelet9);
}

void RealCodelet32(const double* in, double* out, std::int32_t in_stride,
                   std::int32_t out_stride) {
  const auto& c = kRealRadix32Cos;  // cos(2 pi k/32), k = 1 .. 7
  // E and O, the 16-point spectra of the even and the odd samples:
  // Re E_k = e[k], Im E_k = e[16 - k], likewise for O.
  double w[32];
  RealCodelet16(in, w, 2 * in_stride, 1);
  RealCodelet16(in + in_stride, w + 16, 2 * in_stride, 1);
  const double* e = w;
  const double* o = w + 16;
  double y[32];
  for (int k = 1; k < 8; ++k) {
    // p + iq = exp(-2 pi i k/32) O_k; sin(2 pi k/32) = cos(2 pi (8-k)/32).
    double p, q;
    if (k == 4) {
      p = c[3] * (o[4] + o[12]);
      q = c[3] * (o[12] - o[4]);
    } else {
      const double ck = c[k - 1], sk = c[7 - k];
      p = ck * o[k] + sk * o[16 - k];
      q = ck * o[16 - k] - sk * o[k];
    }
    y[k] = e[k] + p;
    y[16 - k] = e[k] - p;
    y[32 - k] = e[16 - k] + q;
    y[16 + k] = q - e[16 - k];
  }
  y[0] = e[0] + o[0];
  y[16] = e[0] - o[0];
  y[8] = e[8];
  y[24] = -o[8];
  for (int k = 0; k < 32; ++k) out[At(k, out_stride)] = y[k];
}

}  // namespace qen
