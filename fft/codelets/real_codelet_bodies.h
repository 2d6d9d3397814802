// The bodies of the real codelets of radix 2, 3, 4, 5, 8, 10, 16 and 32,
// written once as templates on their value type V: `double` for the scalar
// codelets and passes, or a vector of doubles with element-wise + - * (a
// lane per column) for the passes that run several columns at once.  A lane
// performs exactly the operations of the scalar code in the same order, so
// every lane gives the bits of the scalar codelet.
//
// RealDft<R>(x, y) reads the R real samples x[0 .. R-1] and writes their
// R-point spectrum to y[0 .. R-1] in half-complex order (position 0 X_0,
// position k, 1 <= k <= R/2, Re X_k, position R-k, 1 <= k < R/2, Im X_k).
// x is a pointer to values or an object whose operator[] loads them (a
// sample may be read more than once, and reads come where the body needs
// them); x and y must not overlap.
#pragma once

#include "fft/codelets/codelet_constants.h"

namespace qen::real_body {

#define QEN_REAL_BODY_INLINE inline __attribute__((always_inline))

// Samples offset + j stride of x, j = 0, 1, ..., as an accessor: the
// bodies hand their sub-sequences to the smaller bodies this way, so that
// each sample is still read where it is used.
template <typename X>
struct SampleSubsequence {
  X x;
  int offset;
  int stride;
  QEN_REAL_BODY_INLINE auto operator[](int j) const {
    return x[offset + j * stride];
  }
};

template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft2(X x, V* y) {
  const V x0 = x[0], x1 = x[1];
  y[0] = x0 + x1;
  y[1] = x0 - x1;
}

template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft3(X x, V* y) {
  const double k1 = kRadix3Constants[0];  // -1.5
  const double k2 = kRadix3Constants[1];  // sqrt(3)/2
  const V x1 = x[1], x2 = x[2];
  const V t = x1 + x2;
  const V y0 = x[0] + t;
  y[0] = y0;
  y[1] = y0 + k1 * t;
  y[2] = (x2 - x1) * k2;
}

template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft4(X x, V* y) {
  const V x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
  const V p = x0 + x2, q = x1 + x3;
  y[0] = p + q;
  y[1] = x0 - x2;
  y[2] = p - q;
  y[3] = x3 - x1;
}

// Five points with the radix-5 constants c (the radix-10 codelet passes its
// own copy of them).
template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft5(X x, V* y, const double (&c)[5]) {
  const V x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4];
  const V a1 = x1 + x4, a2 = x2 + x3;
  const V b1 = x1 - x4, b2 = x3 - x2;
  const V s = a1 + a2;
  const V y0 = x[0] + s;
  const V t = y0 + c[0] * s;
  const V u = c[1] * (a1 - a2);
  const V v = c[2] * (b1 + b2);
  y[0] = y0;
  y[1] = t + u;
  y[2] = t - u;
  y[3] = c[4] * b1 + v;  // Im X_2
  y[4] = v - c[3] * b2;  // Im X_1
}

// Eight points by radix-2 butterflies; two multiplications by
// h = sqrt(1/2).
template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft8(X x, V* y, double h) {
  // Each sample is read once, where its sum and difference are formed.
  V s0, s1, s2, s3, d0, d1, d2, d3;
  {
    const V a = x[0], b = x[4];
    s0 = a + b;
    d0 = a - b;
  }
  {
    const V a = x[1], b = x[5];
    s1 = a + b;
    d1 = a - b;
  }
  {
    const V a = x[2], b = x[6];
    s2 = a + b;
    d2 = a - b;
  }
  {
    const V a = x[3], b = x[7];
    s3 = a + b;
    d3 = a - b;
  }
  const V p = s0 + s2, q = s1 + s3;
  const V m = h * (d1 - d3), n = h * (d1 + d3);
  y[0] = p + q;
  y[4] = p - q;
  y[2] = s0 - s2;
  y[6] = s3 - s1;  // Im X_2
  y[1] = d0 + m;
  y[3] = d0 - m;
  y[7] = -(d2 + n);  // Im X_1
  y[5] = d2 - n;     // Im X_3
}

// Ten points by Good-Thomas 2 x 5: E from x_0, x_2, .., x_8, O from x_5,
// x_7, x_9, x_1, x_3; X_k = E_(k mod 5) + (-1)^k O_(k mod 5),
// E_(5-k) = conj E_k.
template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft10(X x, V* y) {
  V e[5], o[5];
  // x_(5 + 2t mod 10) is x_(5 + 2t) for t < 3 and x_(2t - 5) after: as a
  // subsequence of stride 2 from 5, reduced below 10.
  struct OddHalf {
    X x;
    QEN_REAL_BODY_INLINE auto operator[](int t) const {
      return x[(5 + 2 * t) % 10];
    }
  };
  RealDft5(SampleSubsequence<X>{x, 0, 2}, e, kRadix10Constants);
  RealDft5(OddHalf{x}, o, kRadix10Constants);
  // e, o: [Re 0, Re 1, Re 2, Im 2, Im 1].
  y[0] = e[0] + o[0];
  y[5] = e[0] - o[0];
  y[1] = e[1] - o[1];
  y[2] = e[2] + o[2];
  y[3] = e[2] - o[2];
  y[4] = e[1] + o[1];
  y[9] = e[4] - o[4];     // Im X_1
  y[8] = e[3] + o[3];     // Im X_2
  y[7] = o[3] - e[3];     // Im X_3 = -Im E_2 + Im O_2
  y[6] = -(e[4] + o[4]);  // Im X_4 = -Im E_1 - Im O_1
}

// Sixteen points by decimation in frequency: the even bins are the 8-point
// transform of s_j = x_j + x_(j+8); the odd bins X_(2q+1) are
// D(z) = sum d_j z^j at z = W^(2q+1), d_j = x_j - x_(j+8),
// W = exp(-2 pi i/16).
template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft16(X x, V* y) {
  const auto& k = kRadix16Constants;
  const double h = k[0], c = k[1], c_plus_s = k[3], c_minus_s = k[4];
  // Each sample is read once, where its sum and difference are formed.
  V s[8], d[8], e[8];
  for (int j = 0; j < 8; ++j) {
    const V a = x[j], b = x[j + 8];
    s[j] = a + b;
    d[j] = a - b;
  }
  RealDft8(s, e, h);
  // z^8 = -1 gives D = d0 + d4 z^4 + (d2 z^2 - d6 conj z^2)
  //   + (d1 z - d7 conj z) + (d3 z^3 - d5 conj z^3).
  const V g = h * (d[2] - d[6]), hh = h * (d[2] + d[6]);
  const V alpha = d[1] - d[7], beta = d[1] + d[7];
  const V gamma = d[3] - d[5], delta = d[3] + d[5];
  // P1 + i P2 = exp(i pi/8) (alpha - i gamma) and
  // Q2 + i Q1 = exp(i pi/8) (beta + i delta), three products each.
  const V t = c * (alpha - gamma);
  const V p1 = t + c_plus_s * gamma;
  const V p2 = t - c_minus_s * alpha;
  const V u = c * (beta + delta);
  const V q2 = u - c_plus_s * delta;
  const V q1 = u - c_minus_s * beta;
  y[0] = e[0];
  y[2] = e[1];
  y[4] = e[2];
  y[6] = e[3];
  y[8] = e[4];
  y[10] = e[5];  // Im X_6 = Im Y_3
  y[12] = e[6];  // Im X_4 = Im Y_2
  y[14] = e[7];  // Im X_2 = Im Y_1
  y[1] = d[0] + g + p1;
  y[15] = -(d[4] + hh + q1);
  y[3] = d[0] - g + p2;
  y[13] = d[4] - hh - q2;
  y[5] = d[0] - g - p2;
  y[11] = hh - d[4] - q2;
  y[7] = d[0] + g - p1;
  y[9] = d[4] + hh - q1;
}

// Thirty-two points: E and O, the 16-point spectra of the even and the odd
// samples (Re E_k = e[k], Im E_k = e[16 - k], likewise for O), then
// X_k = E_k + exp(-2 pi i k/32) O_k.
template <typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft32(X x, V* y) {
  const auto& c = kRealRadix32Cos;  // cos(2 pi k/32), k = 1 .. 7
  V e[16], o[16];
  RealDft16(SampleSubsequence<X>{x, 0, 2}, e);
  RealDft16(SampleSubsequence<X>{x, 1, 2}, o);
  for (int k = 1; k < 8; ++k) {
    // p + iq = exp(-2 pi i k/32) O_k; sin(2 pi k/32) = cos(2 pi (8-k)/32).
    V p, q;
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
}

// Whether radix R has a body here.
template <int R>
inline constexpr bool kHasRealBody = R == 2 || R == 3 || R == 4 || R == 5 ||
                                     R == 8 || R == 10 || R == 16 || R == 32;

// The body of radix R.
template <int R, typename X, typename V>
QEN_REAL_BODY_INLINE void RealDft(X x, V* y) {
  static_assert(kHasRealBody<R>);
  if constexpr (R == 2) {
    RealDft2(x, y);
  } else if constexpr (R == 3) {
    RealDft3(x, y);
  } else if constexpr (R == 4) {
    RealDft4(x, y);
  } else if constexpr (R == 5) {
    RealDft5(x, y, kRadix5Constants);
  } else if constexpr (R == 8) {
    RealDft8(x, y, kRadix8Constants[0]);
  } else if constexpr (R == 10) {
    RealDft10(x, y);
  } else if constexpr (R == 16) {
    RealDft16(x, y);
  } else {
    RealDft32(x, y);
  }
}

#undef QEN_REAL_BODY_INLINE

}  // namespace qen::real_body
