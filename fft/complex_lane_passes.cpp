// Complex first and twiddle passes of radix 2, 3, 4, 5, 8, 10, 16 and 32
// that run several columns at once, one column per lane of a small vector of
// doubles (two for SSE2, four for AVX2, then two and one for the columns
// left over), with the codelet body inlined into the pass loop.  The passes
// are the templates of complex_lane_pass_bodies.h, from which the scalar
// passes come too, so each lane performs the scalar operations in the scalar
// order and every result keeps the bits of the scalar passes.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "fft/complex_lane_pass_bodies.h"
#include "fft/passes.h"
#include "fft/prime_lane_passes.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace {

using lane_pass::Lane2;
using lane_pass::Lane4;
using lane_pass::LaneGroupFirstPass;

// The entry points of each radix and instruction set: first, twiddle and
// grouped first pass.
#define QEN_LANE_PASSES(suffix, attr, V, R)                                  \
  QEN_LANE_ENTRY_POINTS(suffix, attr, V, R)                                  \
  attr void GroupFirstPass##R##suffix(                                       \
      const double* in_re, const double* in_im, double* out_re,              \
      double* out_im, std::int32_t in_stride, std::int32_t out_stride,       \
      std::int32_t howmany, std::int32_t groups, std::ptrdiff_t in_step,     \
      const std::ptrdiff_t* out_at) {                                        \
    LaneGroupFirstPass<R, V>(in_re, in_im, out_re, out_im, in_stride,        \
                             out_stride, howmany, groups, in_step, out_at);  \
  }

// The twiddle passes with lane-layout twiddles (four lanes only), the
// plain pass where the tables do not fit the data (skipPair: see
// TwiddleColumns; only where the tables fit), and the grouped pass, which
// runs them over the sub-transforms and then the pairs of their columns
// left over.
#define QEN_LANE_TABLE_PASS(suffix, attr, V, R)                             \
  attr __attribute__((noinline)) void TableTwiddleColumns##R##suffix(       \
      double* re, double* im, const double* twiddleCos,                     \
      const double* twiddleSin, const double* laneCos,                      \
      const double* laneSin, std::int32_t stride, std::int32_t m,           \
      bool skipPair) {                                                      \
    if (!lane_pass::LaneTableTwiddlePass<R, V>(re, im, twiddleCos,          \
                                               twiddleSin, laneCos, laneSin, \
                                               stride, m, skipPair)) {      \
      TwiddlePass##R##suffix(re, im, twiddleCos, twiddleSin, stride, m);    \
    }                                                                       \
  }                                                                         \
  attr void TableTwiddlePass##R##suffix(                                    \
      double* re, double* im, const double* twiddleCos,                     \
      const double* twiddleSin, const double* laneCos,                      \
      const double* laneSin, std::int32_t stride, std::int32_t m) {         \
    TableTwiddleColumns##R##suffix(re, im, twiddleCos, twiddleSin, laneCos, \
                                   laneSin, stride, m, false);              \
  }                                                                         \
  attr void GroupTwiddlePass##R##suffix(                                    \
      double* re, double* im, const double* twiddleCos,                     \
      const double* twiddleSin, const double* laneCos,                      \
      const double* laneSin, std::int32_t stride, std::int32_t m,           \
      std::int32_t groups, const std::ptrdiff_t* at) {                      \
    const bool pair = lane_pass::PairsTwiddleTails<V>(re, im, laneCos,      \
                                                      stride, m, groups);   \
    for (std::int32_t g = 0; g < groups; ++g) {                             \
      TableTwiddleColumns##R##suffix(re + at[g], im + at[g], twiddleCos,    \
                                     twiddleSin, laneCos, laneSin, stride,  \
                                     m, pair && (g | 1) < groups);          \
    }                                                                       \
    if (pair) {                                                             \
      lane_pass::TwiddlePairTails<R>(re, twiddleCos, twiddleSin, stride, m, \
                                     groups, at);                           \
    }                                                                       \
  }

#define QEN_SSE2
#define QEN_AVX2 __attribute__((target("avx2")))
#define QEN_LANE_RADICES(suffix, attr, V) \
  QEN_LANE_PASSES(suffix, attr, V, 2)     \
  QEN_LANE_PASSES(suffix, attr, V, 3)     \
  QEN_LANE_PASSES(suffix, attr, V, 4)     \
  QEN_LANE_PASSES(suffix, attr, V, 5)     \
  QEN_LANE_PASSES(suffix, attr, V, 8)     \
  QEN_LANE_PASSES(suffix, attr, V, 10)    \
  QEN_LANE_PASSES(suffix, attr, V, 16)    \
  QEN_LANE_PASSES(suffix, attr, V, 32)
QEN_LANE_RADICES(Sse2, QEN_SSE2, Lane2)
QEN_LANE_RADICES(Avx2, QEN_AVX2, Lane4)
QEN_LANE_TABLE_PASS(Avx2, QEN_AVX2, Lane4, 4)
QEN_LANE_TABLE_PASS(Avx2, QEN_AVX2, Lane4, 8)
QEN_LANE_TABLE_PASS(Avx2, QEN_AVX2, Lane4, 10)
QEN_LANE_TABLE_PASS(Avx2, QEN_AVX2, Lane4, 16)
QEN_LANE_TABLE_PASS(Avx2, QEN_AVX2, Lane4, 32)
#undef QEN_LANE_TABLE_PASS
#undef QEN_LANE_RADICES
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
      case 2: return avx2 ? &FirstPass2Avx2 : &FirstPass2Sse2;
      case 3: return avx2 ? &FirstPass3Avx2 : &FirstPass3Sse2;
      case 4: return avx2 ? &FirstPass4Avx2 : &FirstPass4Sse2;
      case 5: return avx2 ? &FirstPass5Avx2 : &FirstPass5Sse2;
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
      case 2: return avx2 ? &TwiddlePass2Avx2 : &TwiddlePass2Sse2;
      case 3: return avx2 ? &TwiddlePass3Avx2 : &TwiddlePass3Sse2;
      case 4: return avx2 ? &TwiddlePass4Avx2 : &TwiddlePass4Sse2;
      case 5: return avx2 ? &TwiddlePass5Avx2 : &TwiddlePass5Sse2;
      case 8: return avx2 ? &TwiddlePass8Avx2 : &TwiddlePass8Sse2;
      case 10: return avx2 ? &TwiddlePass10Avx2 : &TwiddlePass10Sse2;
      case 16: return avx2 ? &TwiddlePass16Avx2 : &TwiddlePass16Sse2;
      case 32: return avx2 ? &TwiddlePass32Avx2 : &TwiddlePass32Sse2;
      default: break;
    }
  }
  return ComplexTwiddlePassTable[r];
}

ComplexLaneTwiddlePass SelectComplexLaneTwiddlePass(std::int32_t r,
                                                    FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  switch (r) {
    case 4: return &TableTwiddlePass4Avx2;
    case 8: return &TableTwiddlePass8Avx2;
    case 10: return &TableTwiddlePass10Avx2;
    case 16: return &TableTwiddlePass16Avx2;
    case 32: return &TableTwiddlePass32Avx2;
    default: return nullptr;
  }
}

// Stages of more columns keep no lane-layout copy: their twiddles stream
// from memory, and the copy would cost plan time and memory.
constexpr std::int64_t kLaneTwiddleMaxColumns = 8192;

std::int64_t LaneTwiddleCount(std::int32_t p, std::int64_t m) {
  if (m < 4 || m > kLaneTwiddleMaxColumns) return 0;
  return (m / 4) * 4 * (p - 1);
}

namespace {

// The lane-layout copy of FillLaneTwiddles with `rows` twiddles per column
// (a constant where kRows > 0): column by column, each column's values
// read in order and written four apart.
template <std::int64_t kRows>
void FillLaneBlocks(const double* twiddles, std::int64_t rowCount,
                    std::int64_t m, double* lane) {
  using lane_pass::ColumnOfLane;
  using lane_pass::Layout;
  constexpr int kOrder[4] = {
      ColumnOfLane<Lane4, Layout::Pairs>(0),
      ColumnOfLane<Lane4, Layout::Pairs>(1),
      ColumnOfLane<Lane4, Layout::Pairs>(2),
      ColumnOfLane<Lane4, Layout::Pairs>(3)};
  const std::int64_t rows = kRows > 0 ? kRows : rowCount;
  for (std::int64_t j0 = 0; j0 + 4 <= m; j0 += 4) {
    for (int l = 0; l < 4; ++l) {
      const std::int64_t j = j0 + kOrder[l];
      double* to = lane + l;
      if (j == 0) {
        for (std::int64_t k = 0; k < rows; ++k) to[4 * k] = 0.0;
      } else {
        const double* from = twiddles + (j - 1) * rows;
        for (std::int64_t k = 0; k < rows; ++k) to[4 * k] = from[k];
      }
    }
    lane += 4 * rows;
  }
}

}  // namespace

void FillLaneTwiddles(const double* twiddles, std::int32_t p, std::int64_t m,
                      double* lane) {
  // Radix 4 (three rows), whose stages have the most columns, with the
  // rows a constant.
  if (p == 4) {
    FillLaneBlocks<3>(twiddles, 3, m, lane);
  } else {
    FillLaneBlocks<0>(twiddles, p - 1, m, lane);
  }
}

ComplexTwiddlePassGroups SelectComplexTwiddlePassGroups(std::int32_t r,
                                                        FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  switch (r) {
    case 4: return &GroupTwiddlePass4Avx2;
    case 8: return &GroupTwiddlePass8Avx2;
    case 10: return &GroupTwiddlePass10Avx2;
    case 16: return &GroupTwiddlePass16Avx2;
    case 32: return &GroupTwiddlePass32Avx2;
    default: return nullptr;
  }
}

ComplexFirstPassGroups SelectComplexFirstPassGroups(std::int32_t r,
                                                    FftCpuLevel level) {
  const bool avx2 = level == FftCpuLevel::Avx2;
  if (level == FftCpuLevel::Scalar) return nullptr;
  switch (r) {
    case 2: return avx2 ? &GroupFirstPass2Avx2 : &GroupFirstPass2Sse2;
    case 3: return avx2 ? &GroupFirstPass3Avx2 : &GroupFirstPass3Sse2;
    case 4: return avx2 ? &GroupFirstPass4Avx2 : &GroupFirstPass4Sse2;
    case 5: return avx2 ? &GroupFirstPass5Avx2 : &GroupFirstPass5Sse2;
    case 8: return avx2 ? &GroupFirstPass8Avx2 : &GroupFirstPass8Sse2;
    case 10: return avx2 ? &GroupFirstPass10Avx2 : &GroupFirstPass10Sse2;
    case 16: return avx2 ? &GroupFirstPass16Avx2 : &GroupFirstPass16Sse2;
    case 32: return avx2 ? &GroupFirstPass32Avx2 : &GroupFirstPass32Sse2;
    default: return nullptr;
  }
}

}  // namespace qen
