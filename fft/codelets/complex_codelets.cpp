// Hand-written complex codelets: the small radices and the composite ones.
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

void ComplexCodelet8(const double* in_re, const double* in_im,
                     double* out_re, double* out_im, std::int32_t in_stride,
                     std::int32_t out_stride) {
  const double h = kRadix8Constants[0];  // sqrt(1/2)
  double xr[8], xi[8];
  for (int j = 0; j < 8; ++j) {
    xr[j] = in_re[At(j, in_stride)];
    xi[j] = in_im[At(j, in_stride)];
  }
  // Decimation in frequency: s_j = x_j + x_(j+4) feed the even bins,
  // d_j = (x_j - x_(j+4)) w^j (w = exp(-i pi/4)) the odd bins.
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
  out_re[0] = pr + ur;
  out_im[0] = pi + ui;
  out_re[At(4, out_stride)] = pr - ur;
  out_im[At(4, out_stride)] = pi - ui;
  out_re[At(2, out_stride)] = qr + vi;
  out_im[At(2, out_stride)] = qi - vr;
  out_re[At(6, out_stride)] = qr - vi;
  out_im[At(6, out_stride)] = qi + vr;
  out_re[At(1, out_stride)] = Pr + Ur;
  out_im[At(1, out_stride)] = Pi + Ui;
  out_re[At(5, out_stride)] = Pr - Ur;
  out_im[At(5, out_stride)] = Pi - Ui;
  out_re[At(3, out_stride)] = Qr + Vi;
  out_im[At(3, out_stride)] = Qi - Vr;
  out_re[At(7, out_stride)] = Qr - Vi;
  out_im[At(7, out_stride)] = Qi + Vr;
}

}  // namespace qen
