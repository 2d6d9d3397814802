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

// Item j of arrays read S apart, for the bodies that take their items
// through an accessor in(j, &re, &im).
template <int S, typename V>
struct StridedItems {
  const V* re;
  const V* im;
  QEN_BODY_INLINE void operator()(int j, V* r, V* i) const {
    *r = re[j * S];
    *i = im[j * S];
  }
};

// Items a and b of in(j, &re, &im): s = x_a + x_b, d = x_a - x_b.
template <typename V, typename In>
QEN_BODY_INLINE void SumAndDifference(const In& in, int a, int b, V* sr, V* si,
                                      V* dr, V* di) {
  V ar, ai, br, bi;
  in(a, &ar, &ai);
  in(b, &br, &bi);
  *sr = ar + br;
  *si = ai + bi;
  *dr = ar - br;
  *di = ai - bi;
}

// Four-point transform: P = p0 + p2, Q = p0 - p2, U = p1 + p3, V = p1 - p3;
// Y0 = P + U, Y2 = P - U, Y1 = Q - iV, Y3 = Q + iV.  Every input is read
// before the first output is written, so y may be x.  Item j comes from
// in(j, &re, &im).
template <typename V, typename In>
QEN_BODY_INLINE void Dft4From(const In& in, V* yr, V* yi) {
  V pr, pi, qr, qi, ur, ui, vr, vi;
  SumAndDifference(in, 0, 2, &pr, &pi, &qr, &qi);
  SumAndDifference(in, 1, 3, &ur, &ui, &vr, &vi);
  yr[0] = pr + ur;
  yi[0] = pi + ui;
  yr[2] = pr - ur;
  yi[2] = pi - ui;
  yr[1] = qr + vi;
  yi[1] = qi - vr;
  yr[3] = qr - vi;
  yi[3] = qi + vr;
}

// The bodies of radix 4 to 32 read input item j at x[j S], so that a larger
// body can hand them its even or odd items without copying.
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft4(const V* xr, const V* xi, V* yr, V* yi) {
  Dft4From<V>(StridedItems<S, V>{xr, xi}, yr, yi);
}

// Eight-point transform by radix-2 butterflies (decimation in frequency);
// 4 multiplications by h = sqrt(1/2).  Item j comes from in(j, &re, &im);
// items j and j+4 are read together, where their sum and difference are
// formed.
template <typename V, typename In>
QEN_BODY_INLINE void Dft8From(const In& in, V* yr, V* yi, double h) {
  // s_j = x_j + x_(j+4) feed the even bins, d_j = (x_j - x_(j+4)) w^j
  // (w = exp(-i pi/4)) the odd bins.
  V s0r, s0i, d0r, d0i, s1r, s1i, e1r, e1i;
  V s2r, s2i, e2r, e2i, s3r, s3i, e3r, e3i;
  SumAndDifference(in, 0, 4, &s0r, &s0i, &d0r, &d0i);
  SumAndDifference(in, 2, 6, &s2r, &s2i, &e2r, &e2i);
  SumAndDifference(in, 1, 5, &s1r, &s1i, &e1r, &e1i);
  SumAndDifference(in, 3, 7, &s3r, &s3i, &e3r, &e3i);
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

template <int S = 1, typename V>
QEN_BODY_INLINE void Dft8(const V* xr, const V* xi, V* yr, V* yi, double h) {
  Dft8From<V>(StridedItems<S, V>{xr, xi}, yr, yi, h);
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

#define QEN_BODY_LAMBDA __attribute__((always_inline))

// The parts of the sixteen-point transform by split radix,
// X_k = E_k + W^k O1_k + W^3k O3_k with W = exp(-2 pi i/16): E, the 8-point
// transform of the even samples, U_m = W^m O1_m and V_m = W^3m O3_m
// (m = 0 .. 3) from the 4-point transforms O1 and O3 of x_(4m+1) and
// x_(4m+3); for m = 3 the parts hold -V_3 (W^9 = -W^1).
template <typename V>
struct Dft16Parts {
  V er[8], ei[8];
  V ur[4], ui[4];
  V vr[4], vi[4];
};

// The parts of the sixteen-point transform of the items in(j, &re, &im).
template <typename V, typename In>
QEN_BODY_INLINE void Dft16PartsFrom(const In& in, Dft16Parts<V>* p) {
  const auto& k = kRadix16Constants;
  Dft8From<V>([&](int j, V* r, V* i) QEN_BODY_LAMBDA { in(2 * j, r, i); },
              p->er, p->ei, k[0]);
  V Or[8], Oi[8];
  Dft4From<V>([&](int j, V* r, V* i) QEN_BODY_LAMBDA { in(4 * j + 1, r, i); },
              Or, Oi);
  Dft4From<V>([&](int j, V* r, V* i) QEN_BODY_LAMBDA { in(4 * j + 3, r, i); },
              Or + 4, Oi + 4);
  p->ur[0] = Or[0];
  p->ui[0] = Oi[0];
  p->vr[0] = Or[4];
  p->vi[0] = Oi[4];
  // W^1: theta = pi/8; W^3: theta = 3 pi/8, cos = sin(pi/8),
  // cos - sin = -(cos(pi/8) - sin(pi/8)).
  Rotate3(Or[1], Oi[1], k[1], k[3], k[4], &p->ur[1], &p->ui[1]);
  Rotate3(Or[5], Oi[5], k[2], k[3], k[5], &p->vr[1], &p->vi[1]);
  // W^2 = sqrt(1/2) (1 - i), W^6 = sqrt(1/2) (-1 - i).
  p->ur[2] = k[0] * (Or[2] + Oi[2]);
  p->ui[2] = k[0] * (Oi[2] - Or[2]);
  p->vr[2] = k[0] * (Oi[6] - Or[6]);
  p->vi[2] = -(k[0] * (Or[6] + Oi[6]));
  // W^3 for O1_3; W^9 = -W^1 for O3_3 (the sign is taken in the sums).
  Rotate3(Or[3], Oi[3], k[2], k[3], k[5], &p->ur[3], &p->ui[3]);
  Rotate3(Or[7], Oi[7], k[1], k[3], k[4], &p->vr[3], &p->vi[3]);
}

// U_m + V_m and U_m - V_m of the parts (m = 0 .. 3).
template <typename V>
struct Dft16Sums {
  V sr, si, dr, di;
};
template <typename V>
QEN_BODY_INLINE Dft16Sums<V> Dft16SumsOf(const Dft16Parts<V>& p, int m) {
  if (m == 3) {
    return {p.ur[3] - p.vr[3], p.ui[3] - p.vi[3], p.ur[3] + p.vr[3],
            p.ui[3] + p.vi[3]};
  }
  return {p.ur[m] + p.vr[m], p.ui[m] + p.vi[m], p.ur[m] - p.vr[m],
          p.ui[m] - p.vi[m]};
}

// Bin m + 4q (q = 0 .. 3) of the sixteen-point transform from its parts and
// the sums of m: X_m = E_m + S, X_(m+8) = E_m - S, X_(m+4) = E_(m+4) - iD,
// X_(m+12) = E_(m+4) + iD.
template <typename V>
QEN_BODY_INLINE void Dft16Bin(const Dft16Parts<V>& p, const Dft16Sums<V>& t,
                              int m, int q, V* re, V* im) {
  if (q == 0) {
    *re = p.er[m] + t.sr;
    *im = p.ei[m] + t.si;
  } else if (q == 2) {
    *re = p.er[m] - t.sr;
    *im = p.ei[m] - t.si;
  } else if (q == 1) {
    *re = p.er[m + 4] + t.di;
    *im = p.ei[m + 4] - t.dr;
  } else {
    *re = p.er[m + 4] - t.di;
    *im = p.ei[m + 4] + t.dr;
  }
}

// Sixteen-point transform by split radix (see Dft16Parts).
template <int S = 1, typename V>
QEN_BODY_INLINE void Dft16(const V* xr, const V* xi, V* yr, V* yi) {
  Dft16Parts<V> p;
  Dft16PartsFrom<V>(StridedItems<S, V>{xr, xi}, &p);
#pragma GCC unroll 4
  for (int m = 0; m < 4; ++m) {
    const Dft16Sums<V> t = Dft16SumsOf(p, m);
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      Dft16Bin(p, t, m, q, &yr[m + 4 * q], &yi[m + 4 * q]);
    }
  }
}

// Bins k and k+16 of the thirty-two-point transform from bin k of the
// 16-point transforms of the even samples, E_k, and of the odd samples,
// O_k: X_k = E_k + t, X_(k+16) = E_k - t with t = exp(-2 pi i k/32) O_k
// (t = O_0 for k = 0); handed to out(k, re, im).
template <typename V, typename Out>
QEN_BODY_INLINE void Dft32Pair(int k, const V& er, const V& ei,
                               const V& o_re, const V& o_im, const Out& out) {
  if (k == 0) {
    out(0, er + o_re, ei + o_im);
    out(16, er - o_re, ei - o_im);
    return;
  }
  const double c = kRadix32Cos[k - 1], s = kRadix32MinusSin[k - 1];
  const V t_re = c * o_re - s * o_im;
  const V t_im = s * o_re + c * o_im;
  out(k, er + t_re, ei + t_im);
  out(k + 16, er - t_re, ei - t_im);
}

// Thirty-two-point transform of the items in(j, &re, &im), bin k handed to
// out(k, re, im) (see Dft32Pair).  The parts of both 16-point halves come
// first; then the bins of both halves are formed four at a time
// (k = m, m+4, m+8, m+12) and combined at once, so that no half's bins
// wait in memory.
template <typename V, typename In, typename Out>
QEN_BODY_INLINE void Dft32From(const In& in, const Out& out) {
  Dft16Parts<V> e, o;
  Dft16PartsFrom<V>([&](int j, V* r, V* i) QEN_BODY_LAMBDA { in(2 * j, r, i); },
                    &e);
  Dft16PartsFrom<V>(
      [&](int j, V* r, V* i) QEN_BODY_LAMBDA { in(2 * j + 1, r, i); }, &o);
#pragma GCC unroll 4
  for (int m = 0; m < 4; ++m) {
    const Dft16Sums<V> te = Dft16SumsOf(e, m);
    const Dft16Sums<V> to = Dft16SumsOf(o, m);
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      V er, ei, o_re, o_im;
      Dft16Bin(e, te, m, q, &er, &ei);
      Dft16Bin(o, to, m, q, &o_re, &o_im);
      Dft32Pair(m + 4 * q, er, ei, o_re, o_im, out);
    }
  }
}

template <int S = 1, typename V>
QEN_BODY_INLINE void Dft32(const V* xr, const V* xi, V* yr, V* yi) {
  Dft32From<V>(StridedItems<S, V>{xr, xi},
               [&](int k, const V& re, const V& im) QEN_BODY_LAMBDA {
                 yr[k] = re;
                 yi[k] = im;
               });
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
// Item j comes from in(j, &re, &im); every item is read before the first
// bin is handed to out(k, re, im), the two bins of E_b and O_b together.
template <typename V, typename In, typename Out>
QEN_BODY_INLINE void Dft10From(const In& in, const Out& out) {
  V ar[5], ai[5], er[5], ei[5];
  for (int t = 0; t < 5; ++t) in(2 * t, &ar[t], &ai[t]);
  Dft5(ar, ai, er, ei, kRadix10Constants);
  V br[5], bi[5], or_[5], oi[5];
  for (int t = 0; t < 5; ++t) in((5 + 2 * t) % 10, &br[t], &bi[t]);
  Dft5(br, bi, or_, oi, kRadix10Constants);
  for (int b = 0; b < 5; ++b) {
    // Of bins b and b+5 the even one takes the sum.
    const int sum = b % 2 == 0 ? b : b + 5;
    const int difference = b % 2 == 0 ? b + 5 : b;
    out(sum, er[b] + or_[b], ei[b] + oi[b]);
    out(difference, er[b] - or_[b], ei[b] - oi[b]);
  }
}

template <typename V>
QEN_BODY_INLINE void Dft10(const V* xr, const V* xi, V* yr, V* yi) {
  Dft10From<V>(
      [&](int j, V* r, V* i) QEN_BODY_LAMBDA {
        *r = xr[j];
        *i = xi[j];
      },
      [&](int k, const V& re, const V& im) QEN_BODY_LAMBDA {
        yr[k] = re;
        yi[k] = im;
      });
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
#undef QEN_BODY_LAMBDA

}  // namespace qen::codelet_body
