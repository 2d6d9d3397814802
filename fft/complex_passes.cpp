// Complex first and twiddle passes of the codelet radices, and the two
// constant tables through which a plan finds them.
#include <cstddef>

#include "fft/codelets/codelet_bodies.h"
#include "fft/codelets/complex_codelets.h"
#include "fft/passes.h"

namespace qen {
namespace {

using Codelet = void (*)(const double* in_re, const double* in_im,
                         double* out_re, double* out_im, std::int32_t in_stride,
                         std::int32_t out_stride);

// ---- First passes -----------------------------------------------------------

template <std::int32_t R, Codelet kCodelet>
void CodeletFirstPass(const double* in_re, const double* in_im, double* out_re,
                      double* out_im, std::int32_t in_stride,
                      std::int32_t out_stride, std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  // in_stride howmany lies within the extent the driver checked.
  const std::int32_t columnStride =
      static_cast<std::int32_t>(is * static_cast<std::ptrdiff_t>(howmany));
  for (std::ptrdiff_t t = 0; t < howmany; ++t) {
    kCodelet(in_re + t * is, in_im + t * is, out_re + t * R * os,
             out_im + t * R * os, columnStride, out_stride);
  }
}

void ComplexFirstPass2(const double* in_re, const double* in_im,
                       double* out_re, double* out_im, std::int32_t in_stride,
                       std::int32_t out_stride, std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t h = howmany;
  for (std::ptrdiff_t t = 0; t < h; ++t) {
    const std::ptrdiff_t a = t * is;
    const std::ptrdiff_t b = (t + h) * is;
    const std::ptrdiff_t o = 2 * t * os;
    const double ar = in_re[a];
    const double ai = in_im[a];
    const double br = in_re[b];
    const double bi = in_im[b];
    out_re[o] = ar + br;
    out_im[o] = ai + bi;
    out_re[o + os] = ar - br;
    out_im[o + os] = ai - bi;
  }
}

// The radix-4 butterfly on (a0 .. a3), in place in the arrays given.
inline void Butterfly4(double* re, double* im) {
  codelet_body::Dft4(re, im, re, im);
}

void ComplexFirstPass4(const double* in_re, const double* in_im,
                       double* out_re, double* out_im, std::int32_t in_stride,
                       std::int32_t out_stride, std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t h = howmany;
  for (std::ptrdiff_t t = 0; t < h; ++t) {
    double re[4];
    double im[4];
    for (std::ptrdiff_t j = 0; j < 4; ++j) {
      re[j] = in_re[(t + j * h) * is];
      im[j] = in_im[(t + j * h) * is];
    }
    Butterfly4(re, im);
    for (std::ptrdiff_t k = 0; k < 4; ++k) {
      out_re[(4 * t + k) * os] = re[k];
      out_im[(4 * t + k) * os] = im[k];
    }
  }
}

// ---- Twiddle passes ---------------------------------------------------------

// Multiplies x by w = (c, s).
inline void Twiddle(double c, double s, double xr, double xi, double* outRe,
                    double* outIm) {
  *outRe = c * xr - s * xi;
  *outIm = s * xr + c * xi;
}

void ComplexTwiddlePass2(double* re, double* im, const double* twiddleCos,
                         const double* twiddleSin, std::int32_t stride,
                         std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  for (std::ptrdiff_t j = 0; j < m; ++j) {
    double* r0 = re + j * s;
    double* i0 = im + j * s;
    double tr = r0[d];
    double ti = i0[d];
    if (j > 0) Twiddle(twiddleCos[j - 1], twiddleSin[j - 1], r0[d], i0[d], &tr, &ti);
    const double ar = r0[0];
    const double ai = i0[0];
    r0[0] = ar + tr;
    i0[0] = ai + ti;
    r0[d] = ar - tr;
    i0[d] = ai - ti;
  }
}

// The two constants of the radix-3 butterfly.
constexpr double kRadix3Constants[2] = {-1.5, 0.8660254037844386};

void ComplexTwiddlePass3(double* re, double* im, const double* twiddleCos,
                         const double* twiddleSin, std::int32_t stride,
                         std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  const double half = kRadix3Constants[0];
  const double root = kRadix3Constants[1];
  for (std::ptrdiff_t j = 0; j < m; ++j) {
    double* r = re + j * s;
    double* i = im + j * s;
    double a1r = r[d], a1i = i[d], a2r = r[2 * d], a2i = i[2 * d];
    if (j > 0) {
      const std::ptrdiff_t w = 2 * (j - 1);
      Twiddle(twiddleCos[w], twiddleSin[w], r[d], i[d], &a1r, &a1i);
      Twiddle(twiddleCos[w + 1], twiddleSin[w + 1], r[2 * d], i[2 * d], &a2r,
              &a2i);
    }
    const double sr = a1r + a2r;
    const double si = a1i + a2i;
    const double dr = a1r - a2r;
    const double di = a1i - a2i;
    const double x0r = r[0] + sr;
    const double x0i = i[0] + si;
    r[0] = x0r;
    i[0] = x0i;
    r[d] = x0r + half * sr + root * di;
    i[d] = x0i + half * si - root * dr;
    r[2 * d] = x0r + half * sr - root * di;
    i[2 * d] = x0i + half * si + root * dr;
  }
}

void ComplexTwiddlePass4(double* re, double* im, const double* twiddleCos,
                         const double* twiddleSin, std::int32_t stride,
                         std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  for (std::ptrdiff_t j = 0; j < m; ++j) {
    double* r = re + j * s;
    double* i = im + j * s;
    double ar[4];
    double ai[4];
    ar[0] = r[0];
    ai[0] = i[0];
    for (std::ptrdiff_t k = 1; k < 4; ++k) {
      ar[k] = r[k * d];
      ai[k] = i[k * d];
      if (j > 0) {
        const std::ptrdiff_t w = 3 * (j - 1) + (k - 1);
        Twiddle(twiddleCos[w], twiddleSin[w], r[k * d], i[k * d], &ar[k], &ai[k]);
      }
    }
    Butterfly4(ar, ai);
    for (std::ptrdiff_t k = 0; k < 4; ++k) {
      r[k * d] = ar[k];
      i[k * d] = ai[k];
    }
  }
}

template <std::int32_t R, Codelet kCodelet>
void CodeletTwiddlePass(double* re, double* im, const double* twiddleCos,
                        const double* twiddleSin, std::int32_t stride,
                        std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  // R-1 rows of m columns: m stride lies within the checked extent.
  const std::int32_t rowStride = static_cast<std::int32_t>(d);
  kCodelet(re, im, re, im, rowStride, rowStride);
  double bufRe[R];
  double bufIm[R];
  for (std::ptrdiff_t j = 1; j < m; ++j) {
    double* r = re + j * s;
    double* i = im + j * s;
    bufRe[0] = r[0];
    bufIm[0] = i[0];
    for (std::ptrdiff_t k = 1; k < R; ++k) {
      Twiddle(*twiddleCos++, *twiddleSin++, r[k * d], i[k * d], &bufRe[k],
              &bufIm[k]);
    }
    kCodelet(bufRe, bufIm, r, i, 1, rowStride);
  }
}

}  // namespace

#define QEN_CODELET_FIRST(r) &CodeletFirstPass<r, &ComplexCodelet##r>
#define QEN_CODELET_TWIDDLE(r) &CodeletTwiddlePass<r, &ComplexCodelet##r>

const ComplexFirstPass ComplexFirstPassTable[kFftPassTableSize] = {
    nullptr,               nullptr,               &ComplexFirstPass2,    // 0-2
    QEN_CODELET_FIRST(3),  &ComplexFirstPass4,    QEN_CODELET_FIRST(5),  // 3-5
    nullptr,               QEN_CODELET_FIRST(7),  QEN_CODELET_FIRST(8),  // 6-8
    QEN_CODELET_FIRST(9),  QEN_CODELET_FIRST(10), QEN_CODELET_FIRST(11), // 9-11
    nullptr,               QEN_CODELET_FIRST(13), QEN_CODELET_FIRST(14), // 12-14
    nullptr,               QEN_CODELET_FIRST(16), QEN_CODELET_FIRST(17), // 15-17
    QEN_CODELET_FIRST(18), QEN_CODELET_FIRST(19), nullptr,               // 18-20
    nullptr,               nullptr,               nullptr,               // 21-23
    nullptr,               nullptr,               nullptr,               // 24-26
    nullptr,               nullptr,               QEN_CODELET_FIRST(29), // 27-29
    nullptr,               QEN_CODELET_FIRST(31), QEN_CODELET_FIRST(32), // 30-32
    nullptr,               nullptr,               nullptr,               // 33-35
    nullptr,               QEN_CODELET_FIRST(37), nullptr,               // 36-38
    nullptr,               nullptr,               QEN_CODELET_FIRST(41), // 39-41
    nullptr,               QEN_CODELET_FIRST(43),                        // 42-43
};

const ComplexTwiddlePass ComplexTwiddlePassTable[kFftPassTableSize] = {
    nullptr,                 nullptr,                 &ComplexTwiddlePass2,    // 0-2
    &ComplexTwiddlePass3,    &ComplexTwiddlePass4,    QEN_CODELET_TWIDDLE(5),  // 3-5
    nullptr,                 QEN_CODELET_TWIDDLE(7),  QEN_CODELET_TWIDDLE(8),  // 6-8
    QEN_CODELET_TWIDDLE(9),  QEN_CODELET_TWIDDLE(10), QEN_CODELET_TWIDDLE(11), // 9-11
    nullptr,                 QEN_CODELET_TWIDDLE(13), QEN_CODELET_TWIDDLE(14), // 12-14
    nullptr,                 QEN_CODELET_TWIDDLE(16), QEN_CODELET_TWIDDLE(17), // 15-17
    QEN_CODELET_TWIDDLE(18), QEN_CODELET_TWIDDLE(19), nullptr,                 // 18-20
    nullptr,                 nullptr,                 nullptr,                 // 21-23
    nullptr,                 nullptr,                 nullptr,                 // 24-26
    nullptr,                 nullptr,                 QEN_CODELET_TWIDDLE(29), // 27-29
    nullptr,                 QEN_CODELET_TWIDDLE(31), QEN_CODELET_TWIDDLE(32), // 30-32
    nullptr,                 nullptr,                 nullptr,                 // 33-35
    nullptr,                 QEN_CODELET_TWIDDLE(37), nullptr,                 // 36-38
    nullptr,                 nullptr,                 QEN_CODELET_TWIDDLE(41), // 39-41
    nullptr,                 QEN_CODELET_TWIDDLE(43),                          // 42-43
};

#undef QEN_CODELET_FIRST
#undef QEN_CODELET_TWIDDLE

}  // namespace qen
