// Real first and twiddle passes that run several columns at once, one column
// (first passes) or one column pair (twiddle passes) per lane of a small
// vector of doubles: SSE2 two lanes, AVX2 four lanes, with a scalar tail.
// They are the instantiations on the lane types of the templates whose
// instantiations on double are the scalar table entries, so every result
// keeps the bits of the scalar passes.
// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cstddef>
#include <cstdint>

#include "fft/passes.h"
#include "fft/real_lanes.h"
#include "fft/real_pass_bodies.h"
#include "fft/real_prime_lane_passes.h"
#include "fft/real_twiddle_passes.h"

namespace qen {
namespace {

using real_lanes::Lane2;
using real_lanes::Lane4;

// The entry points of each radix and instruction set.  The twiddle pass
// leaves column 0 to the scalar code, and column m/2 too unless the last
// block of pairs had a spare lane for it.
#define QEN_REAL_LANE_PASSES(suffix, attr, V, R)                              \
  attr void RealFirstPass##R##suffix(const double* in, double* out,           \
                                     std::int32_t in_stride,                  \
                                     std::int32_t out_stride,                 \
                                     std::int32_t howmany) {                  \
    real_pass::FirstPass<R, V>(in, out, in_stride, out_stride, howmany);      \
  }                                                                           \
  attr void RealScatterPass##R##suffix(                                       \
      const double* in, double* out, std::ptrdiff_t in_stride,                \
      std::ptrdiff_t sample_step, std::ptrdiff_t out_stride,                  \
      const std::ptrdiff_t* blocks, std::int32_t count) {                     \
    real_pass::ScatterFirstPass<R, V>(in, out, in_stride, sample_step,        \
                                      out_stride, blocks, count);             \
  }                                                                           \
  attr bool RealPairColumns##R##suffix(double* data, const double* twCos,     \
                                       const double* twSin,                   \
                                       std::int32_t stride, std::int32_t m) { \
    return real_pass::PairColumns<R, V>(data, twCos, twSin, stride, m);       \
  }                                                                           \
  void RealTwiddlePass##R##suffix(double* data, const double* twCos,          \
                                  const double* twSin, std::int32_t stride,   \
                                  std::int32_t m) {                           \
    RealTwiddleColumnZero<R>(data, stride, m);                                \
    if (!RealPairColumns##R##suffix(data, twCos, twSin, stride, m)) {         \
      RealTwiddleMiddleColumn<R>(data, twCos, twSin, stride, m);              \
    }                                                                         \
  }

#define QEN_SSE2
#define QEN_AVX2 __attribute__((target("avx2")))
#define QEN_REAL_LANE_RADIX(R)                                                \
  QEN_REAL_LANE_PASSES(Sse2, QEN_SSE2, Lane2, R)                              \
  QEN_REAL_LANE_PASSES(Avx2, QEN_AVX2, Lane4, R)                              \
  void RealScatterPass##R##Scalar(                                            \
      const double* in, double* out, std::ptrdiff_t in_stride,                \
      std::ptrdiff_t sample_step, std::ptrdiff_t out_stride,                  \
      const std::ptrdiff_t* blocks, std::int32_t count) {                     \
    real_pass::ScatterFirstPass<R, double>(in, out, in_stride, sample_step,   \
                                           out_stride, blocks, count);        \
  }
QEN_REAL_LANE_RADIX(2)
QEN_REAL_LANE_RADIX(3)
QEN_REAL_LANE_RADIX(4)
QEN_REAL_LANE_RADIX(5)
QEN_REAL_LANE_RADIX(8)
QEN_REAL_LANE_RADIX(10)
QEN_REAL_LANE_RADIX(16)
QEN_REAL_LANE_RADIX(32)
#undef QEN_REAL_LANE_RADIX
#undef QEN_REAL_LANE_PASSES

}  // namespace

#define QEN_REAL_LANE_CASE(R, kind) \
  case R:                           \
    return avx2 ? &Real##kind##R##Avx2 : &Real##kind##R##Sse2;

RealFirstPass SelectRealFirstPass(std::int32_t r, FftCpuLevel level) {
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level != FftCpuLevel::Scalar) {
    switch (r) {
      QEN_REAL_LANE_CASE(2, FirstPass)
      QEN_REAL_LANE_CASE(3, FirstPass)
      QEN_REAL_LANE_CASE(4, FirstPass)
      QEN_REAL_LANE_CASE(5, FirstPass)
      QEN_REAL_LANE_CASE(8, FirstPass)
      QEN_REAL_LANE_CASE(10, FirstPass)
      QEN_REAL_LANE_CASE(16, FirstPass)
      QEN_REAL_LANE_CASE(32, FirstPass)
      default: break;
    }
  }
  if (const RealFirstPass prime = SelectPrimeRealFirstPass(r, level)) {
    return prime;
  }
  return RealFirstPassTable[r];
}

RealTwiddlePass SelectRealTwiddlePass(std::int32_t r, FftCpuLevel level) {
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level != FftCpuLevel::Scalar) {
    switch (r) {
      QEN_REAL_LANE_CASE(2, TwiddlePass)
      QEN_REAL_LANE_CASE(3, TwiddlePass)
      QEN_REAL_LANE_CASE(4, TwiddlePass)
      QEN_REAL_LANE_CASE(5, TwiddlePass)
      QEN_REAL_LANE_CASE(8, TwiddlePass)
      QEN_REAL_LANE_CASE(10, TwiddlePass)
      QEN_REAL_LANE_CASE(16, TwiddlePass)
      QEN_REAL_LANE_CASE(32, TwiddlePass)
      default: break;
    }
  }
  if (const RealTwiddlePass prime = SelectPrimeRealTwiddlePass(r, level)) {
    return prime;
  }
  return RealTwiddlePassTable[r];
}

#undef QEN_REAL_LANE_CASE

#define QEN_REAL_SCATTER_CASE(R)                                   \
  case R:                                                          \
    return level == FftCpuLevel::Avx2   ? &RealScatterPass##R##Avx2 \
           : level == FftCpuLevel::Sse2 ? &RealScatterPass##R##Sse2 \
                                        : &RealScatterPass##R##Scalar;

RealScatterFirstPass SelectRealScatterFirstPass(std::int32_t r,
                                                FftCpuLevel level) {
  switch (r) {
    QEN_REAL_SCATTER_CASE(2)
    QEN_REAL_SCATTER_CASE(3)
    QEN_REAL_SCATTER_CASE(4)
    QEN_REAL_SCATTER_CASE(5)
    QEN_REAL_SCATTER_CASE(8)
    QEN_REAL_SCATTER_CASE(10)
    QEN_REAL_SCATTER_CASE(16)
    QEN_REAL_SCATTER_CASE(32)
    default: break;
  }
  return nullptr;
}

#undef QEN_REAL_SCATTER_CASE

}  // namespace qen
