// Complex first and twiddle passes of radix 8, 10, 16 and 32 that run several
// columns at once, one column per lane of a small vector of doubles, with
// the codelet body inlined into the pass loop and a scalar tail for the
// columns left over.  The bodies are the templates the scalar codelets are
// built from, so each lane performs the scalar operations in the scalar
// order and every result keeps the bits of the scalar passes.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "fft/codelets/codelet_bodies.h"
#include "fft/passes.h"
#include "fft/prime_lane_passes.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace {

#define QEN_LANE_INLINE inline __attribute__((always_inline))

typedef double Lane2 __attribute__((vector_size(16)));
typedef double Lane4 __attribute__((vector_size(32)));

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);

// W values p[0], p[step], ... p[(W-1) step] as one lane vector.
template <typename V>
QEN_LANE_INLINE V Gather(const double* p, std::ptrdiff_t step) {
  if constexpr (kLanes<V> == 1) {
    return p[0];
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = p[l * step];
    return v;
  }
}

template <typename V>
QEN_LANE_INLINE void Scatter(double* p, std::ptrdiff_t step, const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[0] = v;
  } else {
    for (int l = 0; l < kLanes<V>; ++l) p[l * step] = v[l];
  }
}

// Transforms t0 .. t0+W-1 of a first pass (see ComplexFirstPass).
template <int R, typename V>
QEN_LANE_INLINE void FirstPassBlock(const double* in_re, const double* in_im,
                                    double* out_re, double* out_im,
                                    std::ptrdiff_t is, std::ptrdiff_t os,
                                    std::ptrdiff_t h, std::ptrdiff_t t0) {
  V xr[R], xi[R], yr[R], yi[R];
  for (int j = 0; j < R; ++j) {
    const std::ptrdiff_t a = (t0 + j * h) * is;
    xr[j] = Gather<V>(in_re + a, is);
    xi[j] = Gather<V>(in_im + a, is);
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    const std::ptrdiff_t o = (t0 * R + k) * os;
    Scatter<V>(out_re + o, R * os, yr[k]);
    Scatter<V>(out_im + o, R * os, yi[k]);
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
  for (; t < h; ++t) {
    FirstPassBlock<R, double>(in_re, in_im, out_re, out_im, is, os, h, t);
  }
}

// Columns j0 .. j0+W-1 (j0 >= 1) of a twiddle pass (see ComplexTwiddlePass):
// x_k times its twiddle, c x_re - s x_im + i (s x_re + c x_im), for k >= 1,
// then the body of radix R across the rows.
template <int R, typename V>
QEN_LANE_INLINE void TwiddleBlock(double* re, double* im,
                                  const double* twiddleCos,
                                  const double* twiddleSin, std::ptrdiff_t s,
                                  std::ptrdiff_t d, std::ptrdiff_t j0) {
  V xr[R], xi[R], yr[R], yi[R];
  double* r = re + j0 * s;
  double* i = im + j0 * s;
  xr[0] = Gather<V>(r, s);
  xi[0] = Gather<V>(i, s);
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  for (int k = 1; k < R; ++k) {
    const V c = Gather<V>(twiddleCos + w + (k - 1), R - 1);
    const V sn = Gather<V>(twiddleSin + w + (k - 1), R - 1);
    const V ar = Gather<V>(r + k * d, s);
    const V ai = Gather<V>(i + k * d, s);
    xr[k] = c * ar - sn * ai;
    xi[k] = sn * ar + c * ai;
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    Scatter<V>(r + k * d, s, yr[k]);
    Scatter<V>(i + k * d, s, yi[k]);
  }
}

template <int R, typename V>
QEN_LANE_INLINE void LaneTwiddlePass(double* re, double* im,
                                     const double* twiddleCos,
                                     const double* twiddleSin,
                                     std::int32_t stride, std::int32_t m) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  // Column 0 has no twiddles.
  {
    double xr[R], xi[R], yr[R], yi[R];
    for (int k = 0; k < R; ++k) {
      xr[k] = re[k * d];
      xi[k] = im[k * d];
    }
    codelet_body::Dft<R>(xr, xi, yr, yi);
    for (int k = 0; k < R; ++k) {
      re[k * d] = yr[k];
      im[k * d] = yi[k];
    }
  }
  std::ptrdiff_t j = 1;
  for (; j + kLanes<V> <= m; j += kLanes<V>) {
    TwiddleBlock<R, V>(re, im, twiddleCos, twiddleSin, s, d, j);
  }
  for (; j < m; ++j) {
    TwiddleBlock<R, double>(re, im, twiddleCos, twiddleSin, s, d, j);
  }
}

// One pair of entry points per radix and instruction set.
#define QEN_LANE_PASSES(suffix, attr, V, R)                                  \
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
QEN_LANE_PASSES(Sse2, QEN_SSE2, Lane2, 8)
QEN_LANE_PASSES(Sse2, QEN_SSE2, Lane2, 10)
QEN_LANE_PASSES(Sse2, QEN_SSE2, Lane2, 16)
QEN_LANE_PASSES(Sse2, QEN_SSE2, Lane2, 32)
QEN_LANE_PASSES(Avx2, QEN_AVX2, Lane4, 8)
QEN_LANE_PASSES(Avx2, QEN_AVX2, Lane4, 10)
QEN_LANE_PASSES(Avx2, QEN_AVX2, Lane4, 16)
QEN_LANE_PASSES(Avx2, QEN_AVX2, Lane4, 32)
#undef QEN_LANE_PASSES

// The best level the CPU has, capped by QEN_CPU_FEATURES: "scalar", "sse2"
// or "avx2" (an unknown value caps nothing).
FftCpuLevel DetectFftCpuLevel() {
  FftCpuLevel level = FftCpuLevel::Sse2;
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) level = FftCpuLevel::Avx2;
  const char* cap = std::getenv("QEN_CPU_FEATURES");
  if (cap != nullptr) {
    FftCpuLevel limit = level;
    if (std::strcmp(cap, "scalar") == 0) limit = FftCpuLevel::Scalar;
    if (std::strcmp(cap, "sse2") == 0) limit = FftCpuLevel::Sse2;
    if (limit < level) level = limit;
  }
  return level;
}

}  // namespace

FftCpuLevel SelectedFftCpuLevel() {
  static const FftCpuLevel level = DetectFftCpuLevel();
  return level;
}

bool FftCpuLevelAvailable(FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return true;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

ComplexFirstPass SelectComplexFirstPass(std::int32_t r, FftCpuLevel level) {
  ComplexFirstPass prime = SelectPrimeComplexFirstPass(r, level);
  if (prime != nullptr) return prime;
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level != FftCpuLevel::Scalar) {
    switch (r) {
      case 8: return avx2 ? &FirstPass8Avx2 : &FirstPass8Sse2;
      case 10: return avx2 ? &FirstPass10Avx2 : &FirstPass10Sse2;
      case 16: return avx2 ? &FirstPass16Avx2 : &FirstPass16Sse2;
      case 32: return avx2 ? &FirstPass32Avx2 : &FirstPass32Sse2;
      default: break;
    }
  }
  return ComplexFirstPassTable[r];
}

ComplexTwiddlePass SelectComplexTwiddlePass(std::int32_t r,
                                            FftCpuLevel level) {
  ComplexTwiddlePass prime = SelectPrimeComplexTwiddlePass(r, level);
  if (prime != nullptr) return prime;
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level != FftCpuLevel::Scalar) {
    switch (r) {
      case 8: return avx2 ? &TwiddlePass8Avx2 : &TwiddlePass8Sse2;
      case 10: return avx2 ? &TwiddlePass10Avx2 : &TwiddlePass10Sse2;
      case 16: return avx2 ? &TwiddlePass16Avx2 : &TwiddlePass16Sse2;
      case 32: return avx2 ? &TwiddlePass32Avx2 : &TwiddlePass32Sse2;
      default: break;
    }
  }
  return ComplexTwiddlePassTable[r];
}

}  // namespace qen
