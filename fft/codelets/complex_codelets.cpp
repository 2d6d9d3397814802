// Hand-written complex codelets: the radices 3 to 10 and the composite ones.
// The prime radices from 11 up are generated (complex_prime_codelets.cpp).
#include "fft/codelets/complex_codelets.h"

#include <cstddef>

#include "fft/codelets/codelet_bodies.h"
#include "fft/codelets/codelet_constants.h"

namespace qen {
namespace {

// Strided element access with the index product formed in the pointer's
// width.
inline std::ptrdiff_t At(int j, std::int32_t stride) {
  return static_cast<std::ptrdiff_t>(j) * stride;
}

// Loads r strided elements into local arrays.
template <int r>
inline void Load(const double* in_re, const double* in_im,
                 std::int32_t in_stride, double* xr, double* xi) {
  for (int j = 0; j < r; ++j) {
    xr[j] = in_re[At(j, in_stride)];
    xi[j] = in_im[At(j, in_stride)];
  }
}

template <int r>
inline void Store(const double* yr, const double* yi, double* out_re,
                  double* out_im, std::int32_t out_stride) {
  for (int k = 0; k < r; ++k) {
    out_re[At(k, out_stride)] = yr[k];
    out_im[At(k, out_stride)] = yi[k];
  }
}

}  // namespace

void ComplexCodelet3(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  const double k1 = kRadix3Constants[0];  // -1.5
  const double k2 = kRadix3Constants[1];  // sqrt(3)/2
  const double x0r = in_re[0], x0i = in_im[0];
  const double x1r = in_re[At(1, in_stride)], x1i = in_im[At(1, in_stride)];
  const double x2r = in_re[At(2, in_stride)], x2i = in_im[At(2, in_stride)];
  const double sr = x1r + x2r, si = x1i + x2i;
  const double y0r = x0r + sr, y0i = x0i + si;
  const double tr = y0r + k1 * sr, ti = y0i + k1 * si;
  const double dr = k2 * (x1r - x2r), di = k2 * (x1i - x2i);
  out_re[0] = y0r;
  out_im[0] = y0i;
  // X1 = T - iD, X2 = T + iD.
  out_re[At(1, out_stride)] = tr + di;
  out_im[At(1, out_stride)] = ti - dr;
  out_re[At(2, out_stride)] = tr - di;
  out_im[At(2, out_stride)] = ti + dr;
}

void ComplexCodelet5(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  const double c1 = kRadix5Constants[0];
  const double c2 = kRadix5Constants[1];
  const double c3 = kRadix5Constants[2];
  const double c4 = kRadix5Constants[3];
  const double c5 = kRadix5Constants[4];
  const double x0r = in_re[0], x0i = in_im[0];
  const double x1r = in_re[At(1, in_stride)], x1i = in_im[At(1, in_stride)];
  const double x2r = in_re[At(2, in_stride)], x2i = in_im[At(2, in_stride)];
  const double x3r = in_re[At(3, in_stride)], x3i = in_im[At(3, in_stride)];
  const double x4r = in_re[At(4, in_stride)], x4i = in_im[At(4, in_stride)];
  const double a1r = x1r + x4r, a1i = x1i + x4i;
  const double a2r = x2r + x3r, a2i = x2i + x3i;
  const double b1r = x1r - x4r, b1i = x1i - x4i;
  const double b2r = x3r - x2r, b2i = x3i - x2i;
  const double sr = a1r + a2r, si = a1i + a2i;
  const double y0r = x0r + sr, y0i = x0i + si;
  const double tr = y0r + c1 * sr, ti = y0i + c1 * si;
  const double ur = c2 * (a1r - a2r), ui = c2 * (a1i - a2i);
  const double vr = c3 * (b1r + b2r), vi = c3 * (b1i + b2i);
  const double pr = vr - c4 * b2r, pi = vi - c4 * b2i;
  const double qr = c5 * b1r + vr, qi = c5 * b1i + vi;
  const double tpr = tr + ur, tpi = ti + ui;
  const double tmr = tr - ur, tmi = ti - ui;
  out_re[0] = y0r;
  out_im[0] = y0i;
  // X1 = T + U + iP, X4 = T + U - iP, X2 = T - U + iQ, X3 = T - U - iQ.
  out_re[At(1, out_stride)] = tpr - pi;
  out_im[At(1, out_stride)] = tpi + pr;
  out_re[At(4, out_stride)] = tpr + pi;
  out_im[At(4, out_stride)] = tpi - pr;
  out_re[At(2, out_stride)] = tmr - qi;
  out_im[At(2, out_stride)] = tmi + qr;
  out_re[At(3, out_stride)] = tmr + qi;
  out_im[At(3, out_stride)] = tmi - qr;
}

void ComplexCodelet7(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  const auto& k = kRadix7Constants;
  double xr[7], xi[7];
  for (int j = 0; j < 7; ++j) {
    xr[j] = in_re[At(j, in_stride)];
    xi[j] = in_im[At(j, in_stride)];
  }
  const double a1r = xr[1] + xr[6], a1i = xi[1] + xi[6];
  const double a2r = xr[2] + xr[5], a2i = xi[2] + xi[5];
  const double a3r = xr[3] + xr[4], a3i = xi[3] + xi[4];
  const double b1r = xr[1] - xr[6], b1i = xi[1] - xi[6];
  const double b2r = xr[2] - xr[5], b2i = xi[2] - xi[5];
  const double b3r = xr[4] - xr[3], b3i = xi[4] - xi[3];
  const double sr = a1r + a2r + a3r, si = a1i + a2i + a3i;
  const double y0r = xr[0] + sr, y0i = xi[0] + si;
  const double tr = y0r + k[0] * sr, ti = y0i + k[0] * si;
  // Cosine half: a cyclic convolution of length 3 over z^2 + z + 1.
  const double d12r = a1r - a2r, d12i = a1i - a2i;
  const double d32r = a3r - a2r, d32i = a3i - a2i;
  const double pr = k[1] * (d32r + d12r), pi = k[1] * (d32i + d12i);
  const double q1r = k[2] * d12r + pr, q1i = k[2] * d12i + pi;
  const double q3r = k[3] * d32r + pr, q3i = k[3] * d32i + pi;
  // Sine half: a negacyclic convolution of length 3.
  const double wr = k[4] * (b1r + b2r + b3r), wi = k[4] * (b1i + b2i + b3i);
  const double er = b1r - b2r, ei = b1i - b2i;
  const double fr = b3r - b2r, fi = b3i - b2i;
  const double gr = k[5] * (er + fr), gi = k[5] * (ei + fi);
  const double hr = k[6] * fr + gr, hi = k[6] * fi + gi;
  const double zr = k[7] * er + gr, zi = k[7] * ei + gi;
  // X_1,6 = T - Q1 - Q3 +- i(Z + H - W); X_2,5 = T + Q3 -+ i(H + W);
  // X_3,4 = T + Q1 +- i(Z + W).  i(p + iq) = -q + ip.
  const double c1r = tr - q1r - q3r, c1i = ti - q1i - q3i;
  const double c2r = tr + q3r, c2i = ti + q3i;
  const double c3r = tr + q1r, c3i = ti + q1i;
  const double v1r = zr + hr - wr, v1i = zi + hi - wi;
  const double v2r = hr + wr, v2i = hi + wi;
  const double v3r = zr + wr, v3i = zi + wi;
  out_re[0] = y0r;
  out_im[0] = y0i;
  out_re[At(1, out_stride)] = c1r - v1i;
  out_im[At(1, out_stride)] = c1i + v1r;
  out_re[At(6, out_stride)] = c1r + v1i;
  out_im[At(6, out_stride)] = c1i - v1r;
  out_re[At(2, out_stride)] = c2r + v2i;
  out_im[At(2, out_stride)] = c2i - v2r;
  out_re[At(5, out_stride)] = c2r - v2i;
  out_im[At(5, out_stride)] = c2i + v2r;
  out_re[At(3, out_stride)] = c3r - v3i;
  out_im[At(3, out_stride)] = c3i + v3r;
  out_re[At(4, out_stride)] = c3r + v3i;
  out_im[At(4, out_stride)] = c3i - v3r;
}

void ComplexCodelet8(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  double xr[8], xi[8], yr[8], yi[8];
  Load<8>(in_re, in_im, in_stride, xr, xi);
  codelet_body::Dft<8>(xr, xi, yr, yi);
  Store<8>(yr, yi, out_re, out_im, out_stride);
}

void ComplexCodelet9(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  const auto& k = kRadix9Constants;
  double xr[9], xi[9];
  Load<9>(in_re, in_im, in_stride, xr, xi);
  // The index-3 pair and the three-point constants.
  const double a3r = xr[3] + xr[6], a3i = xi[3] + xi[6];
  const double d3r = xr[3] - xr[6], d3i = xi[3] - xi[6];
  // The pairs of the units 1, 2, 4 (with 8, 7, 5).
  const double a1r = xr[1] + xr[8], a1i = xi[1] + xi[8];
  const double a2r = xr[2] + xr[7], a2i = xi[2] + xi[7];
  const double a4r = xr[4] + xr[5], a4i = xi[4] + xi[5];
  const double b1r = xr[1] - xr[8], b1i = xi[1] - xi[8];
  const double b2r = xr[2] - xr[7], b2i = xi[2] - xi[7];
  const double b4r = xr[4] - xr[5], b4i = xi[4] - xi[5];
  const double t0r = xr[0] + a3r, t0i = xi[0] + a3i;
  const double sr = a1r + a2r + a4r, si = a1i + a2i + a4i;
  // Bins 0, 3, 6.
  const double hr = t0r + -0.5 * sr, hi = t0i + -0.5 * si;
  const double altr = b1r - b2r + b4r, alti = b1i - b2i + b4i;
  const double r6r = k[0] * altr, r6i = k[0] * alti;
  // The other bins: x_0 - (x_3 + x_6)/2 -+ i sqrt(3)/2 (x_3 - x_6).
  const double t1r = t0r - 1.5 * a3r, t1i = t0i - 1.5 * a3i;
  const double r3r = k[0] * d3r, r3i = k[0] * d3i;
  // Cosine sums: a cyclic convolution of length 3 with a kernel of zero
  // mean, three products.
  const double er = a1r - a4r, ei = a1i - a4i;
  const double fr = a2r - a4r, fi = a2i - a4i;
  const double pr = k[1] * er, pi = k[1] * ei;
  const double qr = k[3] * fr, qi = k[3] * fi;
  const double sfr = k[2] * (er - fr), sfi = k[2] * (ei - fi);
  const double c1r = t1r + (pr - qr), c1i = t1i + (pi - qi);
  const double c2r = t1r + (sfr - pr), c2i = t1i + (sfi - pi);
  const double c4r = t1r + (qr - sfr), c4i = t1i + (qi - sfi);
  // Sine sums: a negacyclic convolution of length 3 whose kernel vanishes
  // modulo z + 1, three products.
  const double p1r = k[4] * (b1r + b2r), p1i = k[4] * (b1i + b2i);
  const double p2r = k[5] * (b1r - b4r), p2i = k[5] * (b1i - b4i);
  const double p3r = k[6] * (b2r + b4r), p3i = k[6] * (b2i + b4i);
  // v_k = R3 + B_k for k = 1, 4 and R3 - B_k for k = 2.
  const double v1r = r3r + (p1r + p3r), v1i = r3i + (p1i + p3i);
  const double v2r = r3r - (p2r + p3r), v2i = r3i - (p2i + p3i);
  const double v4r = r3r + (p2r - p1r), v4i = r3i + (p2i - p1i);
  out_re[0] = t0r + sr;
  out_im[0] = t0i + si;
  // X_3 = H - i R6, X_6 = H + i R6; -i (p + iq) = q - ip.
  out_re[At(3, out_stride)] = hr + r6i;
  out_im[At(3, out_stride)] = hi - r6r;
  out_re[At(6, out_stride)] = hr - r6i;
  out_im[At(6, out_stride)] = hi + r6r;
  // X_1 = C1 - i V1, X_8 = C1 + i V1; X_2 = C2 + i V2, X_7 = C2 - i V2;
  // X_4 = C4 - i V4, X_5 = C4 + i V4.
  out_re[At(1, out_stride)] = c1r + v1i;
  out_im[At(1, out_stride)] = c1i - v1r;
  out_re[At(8, out_stride)] = c1r - v1i;
  out_im[At(8, out_stride)] = c1i + v1r;
  out_re[At(2, out_stride)] = c2r - v2i;
  out_im[At(2, out_stride)] = c2i + v2r;
  out_re[At(7, out_stride)] = c2r + v2i;
  out_im[At(7, out_stride)] = c2i - v2r;
  out_re[At(4, out_stride)] = c4r + v4i;
  out_im[At(4, out_stride)] = c4i - v4r;
  out_re[At(5, out_stride)] = c4r - v4i;
  out_im[At(5, out_stride)] = c4i + v4r;
}

void ComplexCodelet10(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride) {
  double xr[10], xi[10], yr[10], yi[10];
  Load<10>(in_re, in_im, in_stride, xr, xi);
  codelet_body::Dft<10>(xr, xi, yr, yi);
  Store<10>(yr, yi, out_re, out_im, out_stride);
}

namespace {

// Good-Thomas 2 x h over the codelet of radix h (h odd, r = 2h): E from the
// even samples, O from x_((h + 2t) mod r) transformed in place in the local
// array; X_k = E_(k mod h) + (-1)^k O_(k mod h).
template <int h>
inline void PrimeFactorTwo(const double* in_re, const double* in_im,
                           double* out_re, double* out_im,
                           std::int32_t in_stride, std::int32_t out_stride,
                           ComplexCodeletFunction half) {
  constexpr int r = 2 * h;
  double wr[r], wi[r];
  half(in_re, in_im, wr, wi, 2 * in_stride, 1);
  for (int t = 0; t < h; ++t) {
    wr[h + t] = in_re[At((h + 2 * t) % r, in_stride)];
    wi[h + t] = in_im[At((h + 2 * t) % r, in_stride)];
  }
  half(wr + h, wi + h, wr + h, wi + h, 1, 1);
  for (int k = 0; k < r; ++k) {
    const int b = k % h;
    if (k % 2 == 0) {
      out_re[At(k, out_stride)] = wr[b] + wr[h + b];
      out_im[At(k, out_stride)] = wi[b] + wi[h + b];
    } else {
      out_re[At(k, out_stride)] = wr[b] - wr[h + b];
      out_im[At(k, out_stride)] = wi[b] - wi[h + b];
    }
  }
}

}  // namespace

void ComplexCodelet14(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride) {
  PrimeFactorTwo<7>(in_re, in_im, out_re, out_im, in_stride, out_stride,
                    ComplexCodelet7);
}

void ComplexCodelet16(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride) {
  double xr[16], xi[16], yr[16], yi[16];
  Load<16>(in_re, in_im, in_stride, xr, xi);
  codelet_body::Dft<16>(xr, xi, yr, yi);
  Store<16>(yr, yi, out_re, out_im, out_stride);
}

void ComplexCodelet18(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride) {
  PrimeFactorTwo<9>(in_re, in_im, out_re, out_im, in_stride, out_stride,
                    ComplexCodelet9);
}

void ComplexCodelet32(const double* in_re, const double* in_im,
                      double* out_re, double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride) {
  double xr[32], xi[32], yr[32], yi[32];
  Load<32>(in_re, in_im, in_stride, xr, xi);
  codelet_body::Dft<32>(xr, xi, yr, yi);
  Store<32>(yr, yi, out_re, out_im, out_stride);
}

}  // namespace qen
