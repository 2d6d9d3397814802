// The bodies of the complex codelets of radix 2, 3, 4, 5, 8, 10, 16 and 32,
// written once as templates on their value type V: `double` for the scalar
// codelets, or a vector of doubles with element-wise + - * (a lane per
// column) for the passes that run several columns at once.  A lane performs
// exactly the operations of the scalar code in the same order, so every lane
// gives the bits of the scalar codelet.
//
// Each body reads items 0 .. r-1 of (xr, xi) and writes the r bins, in
// natural order, to (yr, yi); apart from Dft4 the arrays must not overlap.
#pragma once

#include "fft/codelets/codelet_constants.h"

namespace qen::codelet_body {

#define QEN_BODY_INLINE inline __attribute__((always_inline))

// Two-point transform: Y0 = x0 + x1, Y1 = x0 - x1.
template <typename V>
QEN_BODY_INLINE void Dft2(const V* xr, const V* xi, V* yr, V* yi) {
  const V ar = xr[0], ai = xi[0], br = xr[1], bi = xi[1];
  yr[0] = ar + br;
  yi[0] = ai + bi;
  yr[1] = ar - br;
  yi[1] = ai - bi;
}

// Three-point transform: S = x1 + x2, Y0 = x0 + S, T = Y0 - 1.5 S,
// D = sqrt(3)/2 (x1 - x2); Y1 = T - iD, Y2 = T + iD.
template <typename V>
QEN_BODY_INLINE void Dft3(const V* xr, const V* xi, V* yr, V* yi) {
  const double k1 = kRadix3Constants[0];
  const double k2 = kRadix3Constants[1];
  const V sr = xr[1] + xr[2], si = xi[1] + xi[2];
  const V y0r = xr[0] + sr, y0i = xi[0] + si;
  const V tr = y0r + k1 * sr, ti = y0i + k1 * si;
  const V dr = k2 * (xr[1] - xr[2]), di = k2 * (xi[1] - xi[2]);
  yr[0] = y0r;
  yi[0] = y0i;
  yr[1] = tr + di;
  yi[1] = ti - dr;
  yr[2] = tr - di;
  yi[2] = ti + dr;
}

// Four-point transform: P = p0 + p2, Q = p0 - p2, U = p1 + p3, V = p1 - p3;
// Y0 = P + U, Y2 = P - U, Y1 = Q - iV, Y3 = Q + iV.  Every input is read
// before the first output is written, so y may be x.  The bodies of radix
// 4 to 32 read input item j at x[j S], so that a larger body can hand them
// its even or odd items without copying.
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft4(const V* xr, const V* xi, V* yr, V* yi) {
  const V pr = xr[0] + xr[2 * S], pi = xi[0] + xi[2 * S];
  const V qr = xr[0] - xr[2 * S], qi = xi[0] - xi[2 * S];
  const V ur = xr[S] + xr[3 * S], ui = xi[S] + xi[3 * S];
  const V vr = xr[S] - xr[3 * S], vi = xi[S] - xi[3 * S];
  yr[0] = pr + ur;
  yi[0] = pi + ui;
  yr[2] = pr - ur;
  yi[2] = pi - ui;
  yr[1] = qr + vi;
  yi[1] = qi - vr;
  yr[3] = qr - vi;
  yi[3] = qi + vr;
}

// Eight-point transform by radix-2 butterflies (decimation in frequency);
// 4 multiplications by h = sqrt(1/2).
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft8(const V* xr, const V* xi, V* yr, V* yi, double h) {
  // s_j = x_j + x_(j+4) feed the even bins, d_j = (x_j - x_(j+4)) w^j
  // (w = exp(-i pi/4)) the odd bins.
  const V s0r = xr[0] + xr[4 * S], s0i = xi[0] + xi[4 * S];
  const V s1r = xr[1 * S] + xr[5 * S], s1i = xi[1 * S] + xi[5 * S];
  const V s2r = xr[2 * S] + xr[6 * S], s2i = xi[2 * S] + xi[6 * S];
  const V s3r = xr[3 * S] + xr[7 * S], s3i = xi[3 * S] + xi[7 * S];
  const V d0r = xr[0] - xr[4 * S], d0i = xi[0] - xi[4 * S];
  const V e1r = xr[1 * S] - xr[5 * S], e1i = xi[1 * S] - xi[5 * S];
  const V e2r = xr[2 * S] - xr[6 * S], e2i = xi[2 * S] - xi[6 * S];
  const V e3r = xr[3 * S] - xr[7 * S], e3i = xi[3 * S] - xi[7 * S];
  // w = sqrt(1/2) (1 - i): (a + ib) w = sqrt(1/2) ((a + b) + i (b - a)).
  const V d1r = h * (e1r + e1i), d1i = h * (e1i - e1r);
  // -i (a + ib) = b - ia.
  const V d2r = e2i, d2i = -e2r;
  // w^3 = sqrt(1/2) (-1 - i): (a + ib) w^3 = sqrt(1/2) ((b - a) - i (a + b)).
  const V d3r = h * (e3i - e3r), d3i = -(h * (e3r + e3i));
  const V pr = s0r + s2r, pi = s0i + s2i;
  const V qr = s0r - s2r, qi = s0i - s2i;
  const V ur = s1r + s3r, ui = s1i + s3i;
  const V vr = s1r - s3r, vi = s1i - s3i;
  const V Pr = d0r + d2r, Pi = d0i + d2i;
  const V Qr = d0r - d2r, Qi = d0i - d2i;
  const V Ur = d1r + d3r, Ui = d1i + d3i;
  const V Vr = d1r - d3r, Vi = d1i - d3i;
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

// (a + ib) exp(-i theta) with three multiplications, given c = cos theta,
// c + s and c - s (s = sin theta): t = c (a + b), real part t - (c - s) b,
// imaginary part t - (c + s) a.
template <typename V>
QEN_BODY_INLINE void Rotate3(const V& a, const V& b, double c,
                             double c_plus_s, double c_minus_s, V* re,
                             V* im) {
  const V t = c * (a + b);
  *re = t - c_minus_s * b;
  *im = t - c_plus_s * a;
}

// Sixteen-point transform by split radix: X_k = E_k + W^k O1_k + W^3k O3_k
// with W = exp(-2 pi i/16), E the 8-point transform of the even samples,
// O1 and O3 the 4-point transforms of x_(4m+1) and x_(4m+3).
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft16(const V* xr, const V* xi, V* yr, V* yi) {
  const auto& k = kRadix16Constants;
  V Er[8], Ei[8];
  Dft8<2 * S>(xr, xi, Er, Ei, k[0]);
  V Or[8], Oi[8];
  Dft4<4 * S>(xr + S, xi + S, Or, Oi);
  Dft4<4 * S>(xr + 3 * S, xi + 3 * S, Or + 4, Oi + 4);
  // U_k = W^k O1_k, V_k = W^3k O3_k.
  V ur[4], ui[4], vr[4], vi[4];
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
  V nr3, ni3;
  Rotate3(Or[7], Oi[7], k[1], k[3], k[4], &nr3, &ni3);
  for (int m = 0; m < 4; ++m) {
    V sr, si, dr, di;  // U + V and U - V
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
}

// Thirty-two-point transform: E and O, the 16-point transforms of the even
// and the odd samples; then X_k = E_k + t, X_(k+16) = E_k - t with
// t = exp(-2 pi i k/32) O_k.
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft32(const V* xr, const V* xi, V* yr, V* yi) {
  V wr[32], wi[32];
  Dft16<2 * S>(xr, xi, wr, wi);
  Dft16<2 * S>(xr + S, xi + S, wr + 16, wi + 16);
  yr[0] = wr[0] + wr[16];
  yi[0] = wi[0] + wi[16];
  yr[16] = wr[0] - wr[16];
  yi[16] = wi[0] - wi[16];
  for (int k = 1; k < 16; ++k) {
    const double c = kRadix32Cos[k - 1], s = kRadix32MinusSin[k - 1];
    const V o_re = wr[16 + k], o_im = wi[16 + k];
    const V t_re = c * o_re - s * o_im;
    const V t_im = s * o_re + c * o_im;
    yr[k] = wr[k] + t_re;
    yi[k] = wi[k] + t_im;
    yr[k + 16] = wr[k] - t_re;
    yi[k + 16] = wi[k] - t_im;
  }
}

// Five-point transform of items 0..4 of (xr, xi) into (yr, yi), the steps
// of the radix-5 codelet, with the constants c.
template <typename V>
QEN_BODY_INLINE void Dft5(const V* xr, const V* xi, V* yr, V* yi,
                          const double (&c)[5]) {
  const V a1r = xr[1] + xr[4], a1i = xi[1] + xi[4];
  const V a2r = xr[2] + xr[3], a2i = xi[2] + xi[3];
  const V b1r = xr[1] - xr[4], b1i = xi[1] - xi[4];
  const V b2r = xr[3] - xr[2], b2i = xi[3] - xi[2];
  const V sr = a1r + a2r, si = a1i + a2i;
  const V y0r = xr[0] + sr, y0i = xi[0] + si;
  const V tr = y0r + c[0] * sr, ti = y0i + c[0] * si;
  const V ur = c[1] * (a1r - a2r), ui = c[1] * (a1i - a2i);
  const V vr = c[2] * (b1r + b2r), vi = c[2] * (b1i + b2i);
  const V pr = vr - c[3] * b2r, pi = vi - c[3] * b2i;
  const V qr = c[4] * b1r + vr, qi = c[4] * b1i + vi;
  const V tpr = tr + ur, tpi = ti + ui;
  const V tmr = tr - ur, tmi = ti - ui;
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

// Ten-point transform by Good-Thomas 2 x 5: E from x_0, x_2, x_4, x_6, x_8,
// O from x_5, x_7, x_9, x_1, x_3; X_k = E_(k mod 5) + (-1)^k O_(k mod 5).
template <typename V>
QEN_BODY_INLINE void Dft10(const V* xr, const V* xi, V* yr, V* yi) {
  V ar[10], ai[10], br[10], bi[10];
  for (int t = 0; t < 5; ++t) {
    ar[t] = xr[2 * t];
    ai[t] = xi[2 * t];
    ar[5 + t] = xr[(5 + 2 * t) % 10];
    ai[5 + t] = xi[(5 + 2 * t) % 10];
  }
  Dft5(ar, ai, br, bi, kRadix10Constants);
  Dft5(ar + 5, ai + 5, br + 5, bi + 5, kRadix10Constants);
  for (int k = 0; k < 10; ++k) {
    const int b = k % 5;
    if (k % 2 == 0) {
      yr[k] = br[b] + br[5 + b];
      yi[k] = bi[b] + bi[5 + b];
    } else {
      yr[k] = br[b] - br[5 + b];
      yi[k] = bi[b] - bi[5 + b];
    }
  }
}

// The body of radix R (2, 3, 4, 5, 8, 10, 16 or 32).
template <int R, typename V>
QEN_BODY_INLINE void Dft(const V* xr, const V* xi, V* yr, V* yi) {
  static_assert(R == 2 || R == 3 || R == 4 || R == 5 || R == 8 || R == 10 ||
                R == 16 || R == 32);
  if constexpr (R == 2) {
    Dft2(xr, xi, yr, yi);
  } else if constexpr (R == 3) {
    Dft3(xr, xi, yr, yi);
  } else if constexpr (R == 5) {
    Dft5(xr, xi, yr, yi, kRadix5Constants);
  } else if constexpr (R == 4) {
    Dft4(xr, xi, yr, yi);
  } else if constexpr (R == 8) {
    Dft8(xr, xi, yr, yi, kRadix8Constants[0]);
  } else if constexpr (R == 10) {
    Dft10(xr, xi, yr, yi);
  } else if constexpr (R == 16) {
    Dft16(xr, xi, yr, yi);
  } else {
    Dft32(xr, xi, yr, yi);
  }
}

#undef QEN_BODY_INLINE

}  // namespace qen::codelet_body
