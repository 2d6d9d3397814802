// Complex first and twiddle passes of the prime codelet radices that run
// several columns at once, one column per lane, with the generated codelet
// body inlined into the pass loop.  The bodies are the templates the scalar
// codelets are instances of, and the twiddle products are the scalar
// pass's, so every lane gives the bits of the scalar pass; the columns left
// over go through the scalar codelets themselves.
#include "fft/prime_lane_passes.h"

#include <cstddef>
#include <cstdint>

#include "fft/codelets/codelet_bodies.h"
#include "fft/codelets/complex_codelets.h"
#include "fft/codelets/prime_codelet_bodies.h"
#include "fft/prime_lanes.h"

namespace qen {
namespace {

using namespace prime_lanes;

#define QEN_LANE_INLINE inline __attribute__((always_inline))

// The scalar codelet of the prime radix R.
template <int R>
constexpr ComplexCodeletFunction kScalarCodelet =
    R == 11   ? &ComplexCodelet11
    : R == 13 ? &ComplexCodelet13
    : R == 17 ? &ComplexCodelet17
    : R == 19 ? &ComplexCodelet19
    : R == 29 ? &ComplexCodelet29
    : R == 31 ? &ComplexCodelet31
    : R == 37 ? &ComplexCodelet37
    : R == 41 ? &ComplexCodelet41
              : &ComplexCodelet43;

// Transforms t0 .. t0+W-1 of a first pass (see ComplexFirstPass).
template <int R, typename V>
QEN_LANE_INLINE void FirstPassBlock(const double* in_re, const double* in_im,
                                    double* out_re, double* out_im,
                                    std::ptrdiff_t is, std::ptrdiff_t os,
                                    std::ptrdiff_t h, std::ptrdiff_t t0) {
  V xr[R], xi[R], yr[R], yi[R];
  for (int j = 0; j < R; ++j) {
    const std::ptrdiff_t a = (t0 + j * h) * is;
    xr[j] = Load<V>(in_re + a, is);
    xi[j] = Load<V>(in_im + a, is);
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    const std::ptrdiff_t o = (t0 * R + k) * os;
    Store<V>(out_re + o, R * os, yr[k]);
    Store<V>(out_im + o, R * os, yi[k]);
  }
}

template <int R, typename V>
QEN_LANE_INLINE void LaneFirstPass(const double* in_re, const double* in_im,
                                   double* out_re, double* out_im,
                                   std::int32_t in_stride,
                                   std::int32_t out_stride,
                                   std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t h = howmany;
  std::ptrdiff_t t = 0;
  for (; t + kLanes<V> <= h; t += kLanes<V>) {
    FirstPassBlock<R, V>(in_re, in_im, out_re, out_im, is, os, h, t);
  }
  // The tail as the scalar pass does it: in_stride howmany lies
  // within the extent the driver checked.
  const std::int32_t columnStride = static_cast<std::int32_t>(is * h);
  for (; t < h; ++t) {
    kScalarCodelet<R>(in_re + t * is, in_im + t * is, out_re + t * R * os,
                      out_im + t * R * os, columnStride, out_stride);
  }
}

// The values of W columns s apart; kUnit: the columns are adjacent.
template <typename V, bool kUnit>
QEN_LANE_INLINE V LoadColumns(const double* p, std::ptrdiff_t s) {
  if constexpr (kUnit) {
    return LoadContiguous<V>(p);
  } else {
    return Load<V>(p, s);
  }
}

template <typename V, bool kUnit>
QEN_LANE_INLINE void StoreColumns(double* p, std::ptrdiff_t s, const V& v) {
  if constexpr (kUnit) {
    StoreContiguous<V>(p, v);
  } else {
    Store<V>(p, s, v);
  }
}

// Columns j0 .. j0+W-1 (j0 >= 1) of a twiddle pass (see ComplexTwiddlePass):
// x_k times its twiddle, c x_re - s x_im + i (s x_re + c x_im), for k >= 1,
// then the body across the rows.  kUnit: the columns are adjacent (s = 1).
template <int R, typename V, bool kUnit>
QEN_LANE_INLINE void TwiddleBlock(double* re, double* im,
                                  const double* twiddleCos,
                                  const double* twiddleSin, std::ptrdiff_t s,
                                  std::ptrdiff_t d, std::ptrdiff_t j0) {
  V xr[R], xi[R], yr[R], yi[R];
  double* r = re + j0 * s;
  double* i = im + j0 * s;
  xr[0] = LoadColumns<V, kUnit>(r, s);
  xi[0] = LoadColumns<V, kUnit>(i, s);
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  for (int k = 1; k < R; ++k) {
    const V c = Load<V>(twiddleCos + w + (k - 1), R - 1);
    const V sn = Load<V>(twiddleSin + w + (k - 1), R - 1);
    const V ar = LoadColumns<V, kUnit>(r + k * d, s);
    const V ai = LoadColumns<V, kUnit>(i + k * d, s);
    xr[k] = c * ar - sn * ai;
    xi[k] = sn * ar + c * ai;
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    StoreColumns<V, kUnit>(r + k * d, s, yr[k]);
    StoreColumns<V, kUnit>(i + k * d, s, yi[k]);
  }
}

template <int R, typename V, bool kUnit>
QEN_LANE_INLINE std::ptrdiff_t TwiddleBlocks(double* re, double* im,
                                             const double* twiddleCos,
                                             const double* twiddleSin,
                                             std::ptrdiff_t s,
                                             std::ptrdiff_t m) {
  const std::ptrdiff_t d = s * m;
  std::ptrdiff_t j = 1;
  for (; j + kLanes<V> <= m; j += kLanes<V>) {
    TwiddleBlock<R, V, kUnit>(re, im, twiddleCos, twiddleSin, s, d, j);
  }
  return j;
}

template <int R, typename V>
QEN_LANE_INLINE void LaneTwiddlePass(double* re, double* im,
                                     const double* twiddleCos,
                                     const double* twiddleSin,
                                     std::int32_t stride, std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  // R-1 rows of m columns: m stride lies within the checked extent.
  const std::int32_t rowStride = static_cast<std::int32_t>(d);
  // Column 0 has no twiddles.
  kScalarCodelet<R>(re, im, re, im, rowStride, rowStride);
  const std::ptrdiff_t j =
      s == 1 ? TwiddleBlocks<R, V, true>(re, im, twiddleCos, twiddleSin, s, m)
             : TwiddleBlocks<R, V, false>(re, im, twiddleCos, twiddleSin, s,
                                          m);
  // The tail as the scalar pass does it.
  const double* twCos = twiddleCos + (j - 1) * (R - 1);
  const double* twSin = twiddleSin + (j - 1) * (R - 1);
  double bufRe[R], bufIm[R];
  for (std::ptrdiff_t c = j; c < m; ++c) {
    double* r = re + c * s;
    double* i = im + c * s;
    bufRe[0] = r[0];
    bufIm[0] = i[0];
    for (std::ptrdiff_t k = 1; k < R; ++k) {
      const double cs = *twCos++, sn = *twSin++;
      const double ar = r[k * d], ai = i[k * d];
      bufRe[k] = cs * ar - sn * ai;
      bufIm[k] = sn * ar + cs * ai;
    }
    kScalarCodelet<R>(bufRe, bufIm, r, i, 1, rowStride);
  }
}

// One pair of entry points per radix and instruction set.
#define QEN_PRIME_LANE_PASSES(suffix, attr, V, R)                            \
  attr void FirstPass##R##suffix(const double* in_re, const double* in_im,   \
                                 double* out_re, double* out_im,             \
                                 std::int32_t in_stride,                     \
                                 std::int32_t out_stride,                    \
                                 std::int32_t howmany) {                     \
    LaneFirstPass<R, V>(in_re, in_im, out_re, out_im, in_stride, out_stride, \
                        howmany);                                            \
  }                                                                          \
  attr void TwiddlePass##R##suffix(double* re, double* im,                   \
                                   const double* twiddleCos,                 \
                                   const double* twiddleSin,                 \
                                   std::int32_t stride, std::int32_t m) {    \
    LaneTwiddlePass<R, V>(re, im, twiddleCos, twiddleSin, stride, m);        \
  }

#define QEN_SSE2
#define QEN_AVX2 __attribute__((target("avx2")))
#define QEN_BOTH_LEVELS(R)                        \
  QEN_PRIME_LANE_PASSES(Sse2, QEN_SSE2, Lane2, R) \
  QEN_PRIME_LANE_PASSES(Avx2, QEN_AVX2, Lane4, R)
QEN_BOTH_LEVELS(11)
QEN_BOTH_LEVELS(13)
QEN_BOTH_LEVELS(17)
QEN_BOTH_LEVELS(19)
QEN_BOTH_LEVELS(29)
QEN_BOTH_LEVELS(31)
QEN_BOTH_LEVELS(37)
QEN_BOTH_LEVELS(41)
QEN_BOTH_LEVELS(43)
#undef QEN_BOTH_LEVELS
#undef QEN_PRIME_LANE_PASSES

}  // namespace

#define QEN_PRIME_CASE(kind, R)                                   \
  case R:                                                         \
    return level == FftCpuLevel::Avx2 ? &kind##Pass##R##Avx2 : &kind##Pass##R##Sse2;
#define QEN_PRIME_CASES(kind)                                     \
  QEN_PRIME_CASE(kind, 11) QEN_PRIME_CASE(kind, 13)               \
  QEN_PRIME_CASE(kind, 17) QEN_PRIME_CASE(kind, 19)               \
  QEN_PRIME_CASE(kind, 29) QEN_PRIME_CASE(kind, 31)               \
  QEN_PRIME_CASE(kind, 37) QEN_PRIME_CASE(kind, 41)               \
  QEN_PRIME_CASE(kind, 43)

ComplexFirstPass SelectPrimeComplexFirstPass(std::int32_t r,
                                             FftCpuLevel level) {
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) {
    QEN_PRIME_CASES(First)
    default:
      return nullptr;
  }
}

ComplexTwiddlePass SelectPrimeComplexTwiddlePass(std::int32_t r,
                                                 FftCpuLevel level) {
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) {
    QEN_PRIME_CASES(Twiddle)
    default:
      return nullptr;
  }
}

#undef QEN_PRIME_CASES
#undef QEN_PRIME_CASE

}  // namespace qen
