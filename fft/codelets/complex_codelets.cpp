// Hand-written complex codelets: the radices 3 to 10 and the composite ones.
// The prime radices from 11 up are generated (complex_prime_codelets.cpp).
#include "fft/codelets/complex_codelets.h"

#include <cstddef>

#include "fft/codelets/codelet_constants.h"

namespace qen {
namespace {

// Strided element access with the index product formed in the pointer's
// width.
inline std::ptrdiff_t At(int j, std::int32_t stride) {
  return static_cast<std::ptrdiff_t>(j) * stride;
}

// Five-point transform of items 0..4 of (xr, xi) into (yr, yi), the steps
// and constants of ComplexCodelet5.
inline void Dft5(const double* xr, const double* xi, double* yr, double* yi,
                 const double (&c)[5]) {
  const double a1r = xr[1] + xr[4], a1i = xi[1] + xi[4];
  const double a2r = xr[2] + xr[3], a2i = xi[2] + xi[3];
  const double b1r = xr[1] - xr[4], b1i = xi[1] - xi[4];
  const double b2r = xr[3] - xr[2], b2i = xi[3] - xi[2];
  const double sr = a1r + a2r, si = a1i + a2i;
  const double y0r = xr[0] + sr, y0i = xi[0] + si;
  const double tr = y0r + c[0] * sr, ti = y0i + c[0] * si;
  const double ur = c[1] * (a1r - a2r), ui = c[1] * (a1i - a2i);
  const double vr = c[2] * (b1r + b2r), vi = c[2] * (b1i + b2i);
  const double pr = vr - c[3] * b2r, pi = vi - c[3] * b2i;
  const double qr = c[4] * b1r + vr, qi = c[4] * b1i + vi;
  const double tpr = tr + ur, tpi = ti + ui;
  const double tmr = tr - ur, tmi = ti - ui;
  // X1 = T + U + iP, X4 = T + U - iP, X2 = T - U + iQ, X3 = T - U - iQ.
  yr[0] = y0r;
  yi[0] = y0i;
  yr[1] = tpr - pi;
  yi[1] = tpi + pr;
  yr[4] = tpr + pi;
  yi[4] = tpi - pr;
  yr[2] = tmr - qi;
  yi[2] = tmi + qr;
  yr[3] = tmr + qi;
  yi[3] = tmi - qr;
}

// Eight-point transform of items 0..7 of (xr, xi) into (yr, yi) by radix-2
// butterflies (decimation in frequency); 4 multiplications by sqrt(1/2).
inline void Dft8(const double* xr, const double* xi, double* yr, double* yi,
                 double h) {
  // s_j = x_j + x_(j+4) feed the even bins, d_j = (x_j - x_(j+4)) w^j
  // (w = exp(-i pi/4)) the odd bins.
  const double s0r = xr[0] + xr[4], s0i = xi[0] + xi[4];
  const double s1r = xr[1] + xr[5], s1i = xi[1] + xi[5];
  const double s2r = xr[2] + xr[6], s2i = xi[2] + xi[6];
  const double s3r = xr[3] + xr[7], s3i = xi[3] + xi[7];
  const double d0r = xr[0] - xr[4], d0i = xi[0] - xi[4];
  const double e1r = xr[1] - xr[5], e1i = xi[1] - xi[5];
  const double e2r = xr[2] - xr[6], e2i = xi[2] - xi[6];
  const double e3r = xr[3] - xr[7], e3i = xi[3] - xi[7];
  // w = sqrt(1/2) (1 - i): (a + ib) w = sqrt(1/2) ((a + b) + i (b - a)).
  const double d1r = h * (e1r + e1i), d1i = h * (e1i - e1r);
  // -i (a + ib) = b - ia.
  const double d2r = e2i, d2i = -e2r;
  // w^3 = sqrt(1/2) (-1 - i): (a + ib) w^3 = sqrt(1/2) ((b - a) - i (a + b)).
  const double d3r = h * (e3i - e3r), d3i = -(h * (e3r + e3i));
  // Two four-point transforms: P = p0 + p2, Q = p0 - p2, U = p1 + p3,
  // V = p1 - p3; Y0 = P + U, Y2 = P - U, Y1 = Q - iV, Y3 = Q + iV.
  const double pr = s0r + s2r, pi = s0i + s2i;
  const double qr = s0r - s2r, qi = s0i - s2i;
  const double ur = s1r + s3r, ui = s1i + s3i;
  const double vr = s1r - s3r, vi = s1i - s3i;
  const double Pr = d0r + d2r, Pi = d0i + d2i;
  const double Qr = d0r - d2r, Qi = d0i - d2i;
  const double Ur = d1r + d3r, Ui = d1i + d3i;
  const double Vr = d1r - d3r, Vi = d1i - d3i;
  yr[0] = pr + ur;
  yi[0] = pi + ui;
  yr[4] = pr - ur;
  yi[4] = pi - ui;
  yr[2] = qr + vi;
  yi[2] = qi - vr;
  yr[6] = qr - vi;
  yi[6] = qi + vr;
  yr[1] = Pr + Ur;
  yi[1] = Pi + Ui;
  yr[5] = Pr - Ur;
  yi[5] = Pi - Ui;
  yr[3] = Qr + Vi;
  yi[3] = Qi - Vr;
  yr[7] = Qr - Vi;
  yi[7] = Qi + Vr;
}

// Four-point transform: P = p0 + p2, Q = p0 - p2, U = p1 + p3, V = p1 - p3;
// Y0 = P + U, Y2 = P - U, Y1 = Q - iV, Y3 = Q + iV.
inline void Dft4(const double* xr, const double* xi, double* yr, double* yi) {
  const double pr = xr[0] + xr[2], pi = xi[0] + xi[2];
  const double qr = xr[0] - xr[2], qi = xi[0] - xi[2];
  const double ur = xr[1] + xr[3], ui = xi[1] + xi[3];
  const double vr = xr[1] - xr[3], vi = xi[1] - xi[3];
  yr[0] = pr + ur;
  yi[0] = pi + ui;
  yr[2] = pr - ur;
  yi[2] = pi - ui;
  yr[1] = qr + vi;
  yi[1] = qi - vr;
  yr[3] = qr - vi;
  yi[3] = qi + vr;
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
  Dft8(xr, xi, yr, yi, kRadix8Constants[0]);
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
  // Good-Thomas 2 x 5: E from x_0, x_2, x_4, x_6, x_8, O from
  // x_5, x_7, x_9, x_1, x_3; X_k = E_(k mod 5) + (-1)^k O_(k mod 5).
  double xr[10], xi[10], yr[10], yi[10];
  for (int t = 0; t < 5; ++t) {
    xr[t] = in_re[At(2 * t, in_stride)];
    xi[t] = in_im[At(2 * t, in_stride)];
    xr[5 + t] = in_re[At((5 + 2 * t) % 10, in_stride)];
    xi[5 + t] = in_im[At((5 + 2 * t) % 10, in_stride)];
  }
  Dft5(xr, xi, yr, yi, kRadix10Constants);
  Dft5(xr + 5, xi + 5, yr + 5, yi + 5, kRadix10Constants);
  for (int k = 0; k < 10; ++k) {
    const int b = k % 5;
    if (k % 2 == 0) {
      out_re[At(k, out_stride)] = yr[b] + yr[5 + b];
      out_im[At(k, out_stride)] = yi[b] + yi[5 + b];
    } else {
      out_re[At(k, out_stride)] = yr[b] - yr[5 + b];
      out_im[At(k, out_stride)] = yi[b] - yi[5 + b];
    }
  }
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

// (a + ib) exp(-i theta) with three multiplications, given c = cos theta,
// c + s and c - s (s = sin theta): t = c (a + b), real part t - (c - s) b,
// imaginary part t - (c + s) a.
inline void Rotate3(double a, double b, double c, double c_plus_s,
                    double c_minus_s, double* re, double* im) {
  const double t = c * (a + b);
  *re = t - c_minus_s * b;
  *im = t - c_plus_s * a;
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
  const auto& k = kRadix16Constants;
  // Split radix: X_k = E_k + W^k O1_k + W^3k O3_k with W = exp(-2 pi i/16),
  // E the 8-point transform of the even samples, O1 and O3 the 4-point
  // transforms of x_(4m+1) and x_(4m+3).
  double xr[16], xi[16];
  Load<16>(in_re, in_im, in_stride, xr, xi);
  double er[8], ei[8], gr[8], gi[8];
  for (int m = 0; m < 8; ++m) {
    er[m] = xr[2 * m];
    ei[m] = xi[2 * m];
  }
  double Er[8], Ei[8];
  Dft8(er, ei, Er, Ei, k[0]);
  for (int m = 0; m < 4; ++m) {
    gr[m] = xr[4 * m + 1];
    gi[m] = xi[4 * m + 1];
    gr[4 + m] = xr[4 * m + 3];
    gi[4 + m] = xi[4 * m + 3];
  }
  double Or[8], Oi[8];
  Dft4(gr, gi, Or, Oi);
  Dft4(gr + 4, gi + 4, Or + 4, Oi + 4);
  // U_k = W^k O1_k, V_k = W^3k O3_k.
  double ur[4], ui[4], vr[4], vi[4];
  ur[0] = Or[0];
  ui[0] = Oi[0];
  vr[0] = Or[4];
  vi[0] = Oi[4];
  // W^1: theta = pi/8; W^3: theta = 3 pi/8, cos = sin(pi/8),
  // cos - sin = -(cos(pi/8) - sin(pi/8)).
  Rotate3(Or[1], Oi[1], k[1], k[3], k[4], &ur[1], &ui[1]);
  Rotate3(Or[5], Oi[5], k[2], k[3], k[5], &vr[1], &vi[1]);
  // W^2 = sqrt(1/2) (1 - i), W^6 = sqrt(1/2) (-1 - i).
  ur[2] = k[0] * (Or[2] + Oi[2]);
  ui[2] = k[0] * (Oi[2] - Or[2]);
  vr[2] = k[0] * (Oi[6] - Or[6]);
  vi[2] = -(k[0] * (Or[6] + Oi[6]));
  // W^3 for O1_3; W^9 = -W^1 for O3_3 (the sign is taken below).
  Rotate3(Or[3], Oi[3], k[2], k[3], k[5], &ur[3], &ui[3]);
  double nr3, ni3;
  Rotate3(Or[7], Oi[7], k[1], k[3], k[4], &nr3, &ni3);
  double yr[16], yi[16];
  for (int m = 0; m < 4; ++m) {
    double sr, si, dr, di;  // U + V and U - V
    if (m == 3) {
      sr = ur[3] - nr3;
      si = ui[3] - ni3;
      dr = ur[3] + nr3;
      di = ui[3] + ni3;
    } else {
      sr = ur[m] + vr[m];
      si = ui[m] + vi[m];
      dr = ur[m] - vr[m];
      di = ui[m] - vi[m];
    }
    // X_k = E_k + S, X_(k+8) = E_k - S, X_(k+4) = E_(k+4) - iD,
    // X_(k+12) = E_(k+4) + iD.
    yr[m] = Er[m] + sr;
    yi[m] = Ei[m] + si;
    yr[m + 8] = Er[m] - sr;
    yi[m + 8] = Ei[m] - si;
    yr[m + 4] = Er[m + 4] + di;
    yi[m + 4] = Ei[m + 4] - dr;
    yr[m + 12] = Er[m + 4] - di;
    yi[m + 12] = Ei[m + 4] + dr;
  }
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
  // E and O, the 16-point transforms of the even and the odd samples; then
  // X_k = E_k + t, X_(k+16) = E_k - t with t = exp(-2 pi i k/32) O_k.
  double wr[32], wi[32];
  ComplexCodelet16(in_re, in_im, wr, wi, 2 * in_stride, 1);
  ComplexCodelet16(in_re + in_stride, in_im + in_stride, wr + 16, wi + 16,
                   2 * in_stride, 1);
  out_re[0] = wr[0] + wr[16];
  out_im[0] = wi[0] + wi[16];
  out_re[At(16, out_stride)] = wr[0] - wr[16];
  out_im[At(16, out_stride)] = wi[0] - wi[16];
  for (int k = 1; k < 16; ++k) {
    const double c = kRadix32Cos[k - 1], s = kRadix32MinusSin[k - 1];
    const double o_re = wr[16 + k], o_im = wi[16 + k];
    const double t_re = c * o_re - s * o_im;
    const double t_im = s * o_re + c * o_im;
    out_re[At(k, out_stride)] = wr[k] + t_re;
    out_im[At(k, out_stride)] = wi[k] + t_im;
    out_re[At(k + 16, out_stride)] = wr[k] - t_re;
    out_im[At(k + 16, out_stride)] = wi[k] - t_im;
  }
}

}  // namespace qen
