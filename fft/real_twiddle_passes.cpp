// Real twiddle passes, pair-column butterflies and middle-column codelets of
// the codelet radices.
//
// Notation: r is the radix, m the length of the sub-spectra, n = r m, and
// value (j, k) (column j, row k) lies at data[(j + k m) stride]; rows are
// d = stride m apart.  The stage twiddle of column j and row k is
// w(j, k) = twiddleCos[(j-1)(r-1) + k-1] + i twiddleSin[...] =
// exp(-2 pi i j k / n).  Only the entries of columns 1 .. m/2 are read.
#include "fft/real_twiddle_passes.h"

#include <cstddef>

// Before real_pass_bodies.h, whose templates run the prime bodies.
#include "fft/real_prime_pass_bodies.h"
//
#include "fft/codelets/complex_codelets.h"
#include "fft/codelets/real_codelet_bodies.h"
#include "fft/codelets/real_codelets.h"
#include "fft/real_pass_bodies.h"

namespace qen {
namespace {

using RealCodelet = void (*)(const double* in, double* out,
                             std::int32_t in_stride, std::int32_t out_stride);
using ComplexCodelet = void (*)(const double* in_re, const double* in_im,
                                double* out_re, double* out_im,
                                std::int32_t in_stride,
                                std::int32_t out_stride);

// Twiddled value w x with w = (c, s): (c x_re - s x_im, s x_re + c x_im).
struct Complex {
  double re;
  double im;
};
inline Complex Twiddle(double c, double s, double xr, double xi) {
  return {c * xr - s * xi, s * xr + c * xi};
}

// Stores the complex results y_0 .. y_(r-1) of a pair column (bin j + q m
// of the level in y_q) in half-complex order: a bin below n/2 (2q < r) goes
// to (j, q) with its imaginary part at (m-j, r-1-q); a bin above n/2 is
// stored as its conjugate, bin (m-j) + (r-1-q) m.
template <std::int32_t R>
inline void WritePairColumn(double* columnJ, double* columnMinusJ,
                            std::ptrdiff_t rd, const double* yRe,
                            const double* yIm) {
  for (std::ptrdiff_t q = 0; q < R; ++q) {
    if (2 * q < R) {
      columnJ[q * rd] = yRe[q];
      columnMinusJ[(R - 1 - q) * rd] = yIm[q];
    } else {
      columnMinusJ[(R - 1 - q) * rd] = yRe[q];
      columnJ[q * rd] = -yIm[q];
    }
  }
}

// Loads the column pair (j, m-j) into a complex buffer: row 0 as it is,
// rows 1 .. r-1 times their stage twiddles.  Every value is read before the
// pair is written back.
template <std::int32_t R>
inline void LoadPairColumn(const double* columnJ, const double* columnMinusJ,
                           const double* cosColumn, const double* sinColumn,
                           std::ptrdiff_t rd, double* bRe, double* bIm) {
  bRe[0] = columnJ[0];
  bIm[0] = columnMinusJ[0];
  for (std::ptrdiff_t k = 1; k < R; ++k) {
    const Complex t = Twiddle(cosColumn[k - 1], sinColumn[k - 1],
                              columnJ[k * rd], columnMinusJ[k * rd]);
    bRe[k] = t.re;
    bIm[k] = t.im;
  }
}

// ---- Pair-column butterflies ------------------------------------------------

template <std::int32_t R, ComplexCodelet kCodelet>
void PairColumnButterfly(double* columnJ, double* columnMinusJ,
                         const double* cosColumn, const double* sinColumn,
                         std::int32_t rowDistance) {
  const std::ptrdiff_t rd = rowDistance;
  double bRe[R];
  double bIm[R];
  LoadPairColumn<R>(columnJ, columnMinusJ, cosColumn, sinColumn, rd, bRe, bIm);
  kCodelet(bRe, bIm, bRe, bIm, 1, 1);
  WritePairColumn<R>(columnJ, columnMinusJ, rd, bRe, bIm);
}

// ---- Middle-column codelets -------------------------------------------------

// Column m/2 for even m: row k holds the real middle bin c_k of sub-spectrum
// k, and w(m/2, k) = exp(-pi i k / r).  The complex DFT of the twiddled
// column gives bins m/2 + q m; those with 2q + 1 < r are stored with both
// parts, and for odd r bin n/2 (q = (r-1)/2) with its real part.  The
// other outputs are conjugates of those and are dropped.
template <std::int32_t R, ComplexCodelet kCodelet>
void MiddleColumnCodelet(double* column, const double* cosColumn,
                         const double* sinColumn, std::int32_t rowDistance) {
  const std::ptrdiff_t rd = rowDistance;
  double bRe[R];
  double bIm[R];
  bRe[0] = column[0];
  bIm[0] = 0.0;
  for (std::ptrdiff_t k = 1; k < R; ++k) {
    const double c = column[k * rd];
    bRe[k] = cosColumn[k - 1] * c;
    bIm[k] = sinColumn[k - 1] * c;
  }
  kCodelet(bRe, bIm, bRe, bIm, 1, 1);
  for (std::ptrdiff_t q = 0; 2 * q + 1 < R; ++q) {
    column[q * rd] = bRe[q];
    column[(R - 1 - q) * rd] = bIm[q];
  }
  if (R % 2 == 1) column[((R - 1) / 2) * rd] = bRe[(R - 1) / 2];
}

void MiddleColumnCodelet4(double* column, const double* cosColumn,
                          const double* sinColumn, std::int32_t rowDistance) {
  const std::ptrdiff_t rd = rowDistance;
  const double c0 = column[0];
  const double c1 = column[rd];
  const double c2 = column[2 * rd];
  const double c3 = column[3 * rd];
  const double t1r = cosColumn[0] * c1;
  const double t1i = sinColumn[0] * c1;
  const double t2r = cosColumn[1] * c2;
  const double t2i = sinColumn[1] * c2;
  const double t3r = cosColumn[2] * c3;
  const double t3i = sinColumn[2] * c3;
  column[0] = (t3r + t1r) + (t2r + c0);
  column[rd] = (c0 - t2r) + (t1i - t3i);
  column[2 * rd] = (t3r - t1r) - t2i;
  column[3 * rd] = (t3i + t1i) + t2i;
}

// The five-point module of the middle column, with its own copy of the
// radix-5 constants: (cos u + cos 2u)/2 - 1, sqrt(5)/4, -sin u,
// -(sin u + sin 2u) and sin u - sin 2u for u = 2 pi / 5.
constexpr double kMiddle5Constants[5] = {
    -1.25, 0.5590169943749475, -0.9510565162951535, -1.5388417685876268,
    0.36327126400268045};

void MiddleColumnCodelet5(double* column, const double* cosColumn,
                          const double* sinColumn, std::int32_t rowDistance) {
  const double K1 = kMiddle5Constants[0];
  const double K2 = kMiddle5Constants[1];
  const double K3 = kMiddle5Constants[2];
  const double K4 = kMiddle5Constants[3];
  const double K5 = kMiddle5Constants[4];
  const std::ptrdiff_t rd = rowDistance;
  const double c0 = column[0];
  double tr[5];
  double ti[5];
  for (std::ptrdiff_t k = 1; k < 5; ++k) {
    const double c = column[k * rd];
    tr[k] = cosColumn[k - 1] * c;
    ti[k] = sinColumn[k - 1] * c;
  }
  const double sr = (tr[3] + tr[2]) + (tr[4] + tr[1]);
  const double si = (ti[3] + ti[2]) + (ti[4] + ti[1]);
  const double y0 = c0 + sr;
  const double p = y0 + K1 * sr;
  const double u = ((tr[1] + tr[4]) - (tr[2] + tr[3])) * K2;
  const double v = -(((ti[3] - ti[2]) + (ti[1] - ti[4])) * K3);
  column[0] = y0;
  column[rd] = v + K4 * (ti[3] - ti[2]) + (p + u);
  column[2 * rd] = v - K5 * (ti[1] - ti[4]) + (p - u);
  column[3 * rd] =
      (K1 * si + si) + K2 * ((ti[4] + ti[1]) - (ti[3] + ti[2])) +
      (K3 * ((tr[3] - tr[2]) + (tr[1] - tr[4])) - K4 * (tr[3] - tr[2]));
  column[4 * rd] = si;
}

// Radix 2: w(m/2, 1) = -i, so bin m/2 is c_0 - i c_1.
void MiddleColumnCodelet2(double* column, const double*, const double*,
                          std::int32_t rowDistance) {
  column[rowDistance] = -column[rowDistance];
}

// The radix-3 constants: -1.5 and sqrt(3)/2.
constexpr double kMiddle3Constants[2] = {-1.5, 0.8660254037844386};

void MiddleColumnCodelet3(double* column, const double* cosColumn,
                          const double* sinColumn, std::int32_t rowDistance) {
  const double kHalf3 = kMiddle3Constants[0];
  const double kSqrt3 = kMiddle3Constants[1];
  const std::ptrdiff_t d = rowDistance;
  const double c0 = column[0];
  const double c1 = column[d];
  const double c2 = column[2 * d];
  const double t1r = cosColumn[0] * c1;
  const double t1i = sinColumn[0] * c1;
  const double t2r = cosColumn[1] * c2;
  const double t2i = sinColumn[1] * c2;
  const double sr = t1r + t2r;
  const double si = t1i + t2i;
  const double y0 = c0 + sr;
  column[0] = y0;
  column[d] = y0 + kHalf3 * sr + kSqrt3 * (t1i - t2i);
  column[2 * d] = si;
}

// The middle column of each radix with a pair body.
template <std::int32_t R>
void MiddleColumn(double* column, const double* cosColumn,
                  const double* sinColumn, std::int32_t rowDistance) {
  if constexpr (R == 2) {
    MiddleColumnCodelet2(column, cosColumn, sinColumn, rowDistance);
  } else if constexpr (R == 3) {
    MiddleColumnCodelet3(column, cosColumn, sinColumn, rowDistance);
  } else if constexpr (R == 4) {
    MiddleColumnCodelet4(column, cosColumn, sinColumn, rowDistance);
  } else if constexpr (R == 5) {
    MiddleColumnCodelet5(column, cosColumn, sinColumn, rowDistance);
  } else if constexpr (R == 8) {
    MiddleColumnCodelet<8, ComplexCodelet8>(column, cosColumn, sinColumn,
                                            rowDistance);
  } else if constexpr (R == 10) {
    MiddleColumnCodelet<10, ComplexCodelet10>(column, cosColumn, sinColumn,
                                              rowDistance);
  } else if constexpr (R == 16) {
    MiddleColumnCodelet<16, ComplexCodelet16>(column, cosColumn, sinColumn,
                                              rowDistance);
  } else {
    static_assert(R == 32);
    MiddleColumnCodelet<32, ComplexCodelet32>(column, cosColumn, sinColumn,
                                              rowDistance);
  }
}

// ---- General pass -----------------------------------------------------------

using PairColumnStep = void (*)(double* columnJ, double* columnMinusJ,
                                const double* cosColumn,
                                const double* sinColumn,
                                std::int32_t rowDistance);
using MiddleColumnStep = void (*)(double* column, const double* cosColumn,
                                  const double* sinColumn,
                                  std::int32_t rowDistance);

template <std::int32_t R, RealCodelet kColumnZero, PairColumnStep kPair,
          MiddleColumnStep kMiddle>
void GeneralRealTwiddlePass(double* data, const double* twiddleCos,
                            const double* twiddleSin, std::int32_t stride,
                            std::int32_t m) {
  const std::ptrdiff_t s = stride;
  // (r-1) d lies within the extent that the driver checked.
  const std::int32_t d = static_cast<std::int32_t>(s * m);
  kColumnZero(data, data, d, d);
  const double* cosColumn = twiddleCos;
  const double* sinColumn = twiddleSin;
  for (std::ptrdiff_t j = 1; j <= (m - 1) / 2; ++j) {
    kPair(data + j * s, data + (m - j) * s, cosColumn, sinColumn, d);
    cosColumn += R - 1;
    sinColumn += R - 1;
  }
  if (m % 2 == 0) kMiddle(data + (m / 2) * s, cosColumn, sinColumn, d);
}

}  // namespace

// ---- Radices with a pair body ----------------------------------------------

template <std::int32_t R>
void RealTwiddleColumnZero(double* data, std::int32_t stride, std::int32_t m) {
  const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(stride) * m;
  double x[R], y[R];
  for (std::ptrdiff_t k = 0; k < R; ++k) x[k] = data[k * d];
  real_body::RealDft<R>(x, y);
  for (std::ptrdiff_t k = 0; k < R; ++k) data[k * d] = y[k];
}

template <std::int32_t R>
void RealTwiddleMiddleColumn(double* data, const double* twiddleCos,
                             const double* twiddleSin, std::int32_t stride,
                             std::int32_t m) {
  if (m % 2 != 0) return;
  const std::ptrdiff_t s = stride;
  // (r-1) d lies within the extent that the driver checked.
  const std::int32_t d = static_cast<std::int32_t>(s * m);
  const std::ptrdiff_t w = (static_cast<std::ptrdiff_t>(m) / 2 - 1) * (R - 1);
  MiddleColumn<R>(data + (m / 2) * s, twiddleCos + w, twiddleSin + w, d);
}

#define QEN_REAL_TWIDDLE_PASS(r)                                             \
  template void RealTwiddleColumnZero<r>(double*, std::int32_t,              \
                                         std::int32_t);                      \
  template void RealTwiddleMiddleColumn<r>(double*, const double*,           \
                                           const double*, std::int32_t,      \
                                           std::int32_t);                    \
  void RealTwiddlePass##r(double* data, const double* twiddleCos,            \
                          const double* twiddleSin, std::int32_t stride,     \
                          std::int32_t m) {                                  \
    RealTwiddleColumnZero<r>(data, stride, m);                               \
    RealTwiddleMiddleColumn<r>(data, twiddleCos, twiddleSin, stride, m);     \
    real_pass::PairColumns<r, double>(data, twiddleCos, twiddleSin, stride,  \
                                      m);                                    \
  }
QEN_REAL_TWIDDLE_PASS(2)
QEN_REAL_TWIDDLE_PASS(3)
QEN_REAL_TWIDDLE_PASS(4)
QEN_REAL_TWIDDLE_PASS(5)
QEN_REAL_TWIDDLE_PASS(8)
QEN_REAL_TWIDDLE_PASS(10)
QEN_REAL_TWIDDLE_PASS(16)
QEN_REAL_TWIDDLE_PASS(32)
#undef QEN_REAL_TWIDDLE_PASS

// ---- Radices with the general member ----------------------------------------

#define QEN_REAL_TWIDDLE_PASS(r)                                             \
  void RealTwiddlePass##r(double* data, const double* twiddleCos,            \
                          const double* twiddleSin, std::int32_t stride,     \
                          std::int32_t m) {                                  \
    GeneralRealTwiddlePass<r, RealCodelet##r,                                \
                           PairColumnButterfly<r, ComplexCodelet##r>,        \
                           MiddleColumnCodelet<r, ComplexCodelet##r>>(       \
        data, twiddleCos, twiddleSin, stride, m);                            \
  }
QEN_REAL_TWIDDLE_PASS(7)
QEN_REAL_TWIDDLE_PASS(9)
QEN_REAL_TWIDDLE_PASS(14)
QEN_REAL_TWIDDLE_PASS(18)
#undef QEN_REAL_TWIDDLE_PASS

// ---- Prime codelet radices ---------------------------------------------------

// Their pair columns are real_pass::PairColumns on the prime complex
// bodies, like those of the radices with a pair body, so that the
// multi-column passes (real_prime_lane_passes.cpp) are instances of the
// same templates; the real columns stay one codelet call each.
namespace {

constexpr RealCodelet PrimeRealCodelet(std::int32_t r) {
  switch (r) {
    case 11: return &RealCodelet11;
    case 13: return &RealCodelet13;
    case 17: return &RealCodelet17;
    case 19: return &RealCodelet19;
    case 29: return &RealCodelet29;
    case 31: return &RealCodelet31;
    case 37: return &RealCodelet37;
    case 41: return &RealCodelet41;
    default: return &RealCodelet43;
  }
}

constexpr ComplexCodelet PrimeComplexCodelet(std::int32_t r) {
  switch (r) {
    case 11: return &ComplexCodelet11;
    case 13: return &ComplexCodelet13;
    case 17: return &ComplexCodelet17;
    case 19: return &ComplexCodelet19;
    case 29: return &ComplexCodelet29;
    case 31: return &ComplexCodelet31;
    case 37: return &ComplexCodelet37;
    case 41: return &ComplexCodelet41;
    default: return &ComplexCodelet43;
  }
}

}  // namespace

template <std::int32_t R>
void RealPrimeTwiddleRealColumns(double* data, const double* twiddleCos,
                                 const double* twiddleSin, std::int32_t stride,
                                 std::int32_t m) {
  const std::ptrdiff_t s = stride;
  // (r-1) d lies within the extent that the driver checked.
  const std::int32_t d = static_cast<std::int32_t>(s * m);
  PrimeRealCodelet(R)(data, data, d, d);
  if (m % 2 == 0) {
    const std::ptrdiff_t w = (static_cast<std::ptrdiff_t>(m) / 2 - 1) * (R - 1);
    MiddleColumnCodelet<R, PrimeComplexCodelet(R)>(
        data + (m / 2) * s, twiddleCos + w, twiddleSin + w, d);
  }
}

#define QEN_REAL_TWIDDLE_PASS(r)                                             \
  template void RealPrimeTwiddleRealColumns<r>(                              \
      double*, const double*, const double*, std::int32_t, std::int32_t);    \
  void RealTwiddlePass##r(double* data, const double* twiddleCos,            \
                          const double* twiddleSin, std::int32_t stride,     \
                          std::int32_t m) {                                  \
    RealPrimeTwiddleRealColumns<r>(data, twiddleCos, twiddleSin, stride, m); \
    real_pass::PairColumns<r, double>(data, twiddleCos, twiddleSin, stride,  \
                                      m);                                    \
  }
QEN_REAL_TWIDDLE_PASS(11)
QEN_REAL_TWIDDLE_PASS(13)
QEN_REAL_TWIDDLE_PASS(17)
QEN_REAL_TWIDDLE_PASS(19)
QEN_REAL_TWIDDLE_PASS(29)
QEN_REAL_TWIDDLE_PASS(31)
QEN_REAL_TWIDDLE_PASS(37)
QEN_REAL_TWIDDLE_PASS(41)
QEN_REAL_TWIDDLE_PASS(43)
#undef QEN_REAL_TWIDDLE_PASS

}  // namespace qen
