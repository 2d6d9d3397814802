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
// The target attribute lets these functions use AVX2 while the rest of the file is built for the
// baseline, so they may run only where the level says Avx2; on another CPU they would stop on an
// illegal instruction. The target names avx2 without fma: with fma enabled the compiler could
// contract a*b+c into one rounding, and the results would no longer match the scalar passes bit
// for bit.
#define QEN_AVX2 __attribute__((target("avx2")))
// Everything one radix needs: the SSE2 and AVX2 sets, plus a scalar scatter pass. The scalar first
// and twiddle passes come from the tables that the selectors below fall back on; the scatter pass
// has no such table, so its instantiation on double is made here.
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
// This list and the case lists of the selectors below must agree. A case whose radix is not
// instantiated here does not compile, while a radix instantiated here without a case is never
// chosen.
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

// The AVX2 twiddle passes whose blocks of pairs read the real lane-layout
// copy of the stage twiddles.
#define QEN_REAL_LANE_TABLE_PASS(R)                                          \
  QEN_AVX2 bool RealTablePairColumns##R##Avx2(                               \
      double* data, const double* twCos, const double* twSin,                \
      const double* laneCos, const double* laneSin, std::int32_t stride,     \
      std::int32_t m) {                                                      \
    return real_pass::PairColumns<R, Lane4>(data, twCos, twSin, laneCos,     \
                                            laneSin, stride, m);             \
  }                                                                          \
  void RealTableTwiddlePass##R##Avx2(                                        \
      double* data, const double* twCos, const double* twSin,                \
      const double* laneCos, const double* laneSin, std::int32_t stride,     \
      std::int32_t m) {                                                      \
    RealTwiddleColumnZero<R>(data, stride, m);                               \
    if (!RealTablePairColumns##R##Avx2(data, twCos, twSin, laneCos, laneSin, \
                                       stride, m)) {                         \
      RealTwiddleMiddleColumn<R>(data, twCos, twSin, stride, m);             \
    }                                                                        \
  }
// The AVX2 batch passes: column 0 and the middle column four sub-spectra
// at a time, the pairs of each through the table form where laneCos is
// set.
#define QEN_REAL_LANE_BATCH_PASS(R)                                          \
  QEN_AVX2 void RealColumnZeroLanes##R##Avx2(                                \
      double* data, std::ptrdiff_t d, std::ptrdiff_t count,                  \
      std::ptrdiff_t step) {                                                 \
    real_pass::ColumnZeroLanes<R, Lane4>(data, d, count, step);              \
  }                                                                          \
  QEN_AVX2 void RealMiddleColumnLanes##R##Avx2(                              \
      double* column, std::ptrdiff_t d, const double* cosColumn,             \
      const double* sinColumn, std::ptrdiff_t count, std::ptrdiff_t step) {  \
    real_pass::MiddleColumnLanes<R, Lane4>(column, d, cosColumn, sinColumn,  \
                                           count, step);                     \
  }                                                                          \
  void RealTwiddleBatch##R##Avx2(                                            \
      double* data, const double* twCos, const double* twSin,                \
      const double* laneCos, const double* laneSin, std::int32_t stride,     \
      std::int32_t m, std::int32_t count, std::ptrdiff_t step) {             \
    const std::ptrdiff_t s = stride;                                         \
    const std::ptrdiff_t d = s * m;                                          \
    RealColumnZeroLanes##R##Avx2(data, d, count, step);                      \
    bool middleInLane = false;                                               \
    for (std::int32_t t = 0; t < count; ++t) {                               \
      double* sub = data + t * step;                                         \
      /* The next sub-spectrum's lines are asked for ahead: its first */    \
      /* block of pairs reads a line of every row at once. */               \
      if (t + 1 < count && stride == 1) {                                    \
        for (std::ptrdiff_t i = 0; i < R * m; i += 8) {                      \
          __builtin_prefetch(sub + step + i, 1, 3);                          \
        }                                                                    \
      }                                                                      \
      middleInLane =                                                         \
          laneCos != nullptr                                                 \
              ? RealTablePairColumns##R##Avx2(sub, twCos, twSin, laneCos,    \
                                              laneSin, stride, m)            \
              : RealPairColumns##R##Avx2(sub, twCos, twSin, stride, m);      \
    }                                                                        \
    if (m % 2 == 0 && !middleInLane) {                                       \
      const std::ptrdiff_t w = (static_cast<std::ptrdiff_t>(m) / 2 - 1) *    \
                               (R - 1);                                      \
      RealMiddleColumnLanes##R##Avx2(data + (m / 2) * s, d, twCos + w,       \
                                     twSin + w, count, step);                \
    }                                                                        \
  }
#define QEN_REAL_LANE_TABLE_RADIX(R) \
  QEN_REAL_LANE_TABLE_PASS(R)        \
  QEN_REAL_LANE_BATCH_PASS(R)
QEN_REAL_LANE_TABLE_RADIX(8)
QEN_REAL_LANE_TABLE_RADIX(10)
QEN_REAL_LANE_TABLE_RADIX(16)
QEN_REAL_LANE_TABLE_RADIX(32)
#undef QEN_REAL_LANE_TABLE_RADIX
#undef QEN_REAL_LANE_BATCH_PASS
#undef QEN_REAL_LANE_TABLE_PASS

// The AVX2 twiddle pass of radix 32 that computes its twiddles where its
// rows crowd into cache sets (stride 1): the chunks of pairs copied out
// take theirs from the stage's recurrences, the blocks after them and the
// middle column from the table.  Elsewhere it is the table pass.
QEN_AVX2 bool RealRecurrencePairColumns32Avx2(double* data,
                                              const double* twCos,
                                              const double* twSin,
                                              std::int32_t stride,
                                              std::int32_t m) {
  // At stride 1 the 32 rows start m doubles apart, so m itself is the step to test for crowding.
  if (stride == 1 && real_pass::LinesShareCacheSets(m)) {
    // Columns j and m-j are handled together, which makes (m-1)/2 pairs: m = 1024 gives 511,
    // columns 1 to 511, with column 512 left over as the middle one. The value returned is the
    // column at which the block loop below has to resume; starting it anywhere else would skip
    // pairs or, as the pass works in place, transform some twice.
    const std::ptrdiff_t j =
        real_pass::BufferedRecurrencePairColumns<32, Lane4>(data, m,
                                                            (m - 1) / 2);
    // The two null pointers stand where the lane-layout tables would go, so these blocks read
    // twCos and twSin. The result has the same meaning as that of PairColumns: true when column
    // m/2 has been done as well.
    return real_pass::PairBlocksFrom<32, Lane4, true, 0>(
        data, twCos, twSin, nullptr, nullptr, 1, m, j);
  }
  // Wider strides and rows that do not crowd take the plain table form, without any copying.
  return real_pass::PairColumns<32, Lane4>(data, twCos, twSin, stride, m);
}

// RunRealTwiddlePass comes here only for a stage without a usable lane-layout pass and table,
// since it tests for those first. The wrapper carries no AVX2 attribute: only the pair columns run
// in lanes, and the columns without a partner go through the scalar code.
void RealRecurrenceTwiddlePass32Avx2(double* data, const double* twCos,
                                     const double* twSin, std::int32_t stride,
                                     std::int32_t m) {
  // Column 0 has no mirror column m-0 inside the block, and its twiddles are all 1, so it takes
  // neither twCos nor twSin.
  RealTwiddleColumnZero<32>(data, stride, m);
  // The result must not be ignored: the pass is in place, so a middle column already done in a
  // spare lane would be transformed a second time. With m = 16 and four lanes there are 7 pairs;
  // the second block holds columns 5, 6 and 7 and has one lane free for column 8.
  if (!RealRecurrencePairColumns32Avx2(data, twCos, twSin, stride, m)) {
    RealTwiddleMiddleColumn<32>(data, twCos, twSin, stride, m);
  }
}

// The AVX2 fused first passes of the last two factors p and r, one
// transform of length p r per lane.
#define QEN_REAL_FUSED_PASS(P, R)                                            \
  QEN_AVX2 void RealFusedFirstPass##P##x##R##Avx2(                           \
      const double* in, double* out, std::ptrdiff_t in_stride,               \
      std::ptrdiff_t row_step, std::ptrdiff_t sample_step,                   \
      std::ptrdiff_t out_stride, const double* twCos, const double* twSin,   \
      const std::ptrdiff_t* blocks, std::int32_t count) {                    \
    if (in_stride == 1 && real_pass::LinesShareCacheSets(sample_step)) {     \
      real_pass::BufferedFusedFirstPass<P, R, Lane4>(                        \
          in, out, row_step, sample_step, out_stride, twCos, twSin, blocks,  \
          count);                                                            \
    } else {                                                                 \
      real_pass::FusedFirstPass<P, R, Lane4>(in, out, in_stride, row_step,   \
                                             sample_step, out_stride, twCos, \
                                             twSin, blocks, count);          \
    }                                                                        \
  }
// Each pair instantiated here needs its case in SelectRealFusedFirstPass. The steps come from
// RunFusedFirstPass: for n = 1000 with last factors 10 and 10 at stride 1 there are 10 transforms,
// row_step is 10 and sample_step is 100. That caller turns crowded samples away at strides above
// 1, so from there the unbuffered form sees only steps that do not crowd.
QEN_REAL_FUSED_PASS(10, 10)
QEN_REAL_FUSED_PASS(32, 32)
#undef QEN_REAL_FUSED_PASS

// The largest m whose stages keep a real lane-layout copy (the copy adds
// half the stage's twiddles again).
constexpr std::int64_t kRealLaneTwiddleMaxColumns = 8192;

}  // namespace

// Expands inside a function that has a local named avx2. It has no scalar branch, so the switch
// around it must be entered only at levels other than Scalar.
#define QEN_REAL_LANE_CASE(R, kind) \
  case R:                           \
    return avx2 ? &Real##kind##R##Avx2 : &Real##kind##R##Sse2;

// Picks the first pass of radix r in order of preference: a lane pass from the list, then whatever
// the prime selector offers, then the scalar table. RunRealFirstPass calls the plan's entry
// without a null check, so a codelet factor needs a usable result here.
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
  // Asked at every level, Scalar included; a null answer means that the table decides.
  if (const RealFirstPass prime = SelectPrimeRealFirstPass(r, level)) {
    return prime;
  }
  // r is the index itself, with no range check, so it must be a radix the table covers.
  return RealFirstPassTable[r];
}

// The same order of choice as SelectRealFirstPass. This pass is the last resort in
// RunRealTwiddlePass, used when neither the lane-layout nor the recurrence form applies, and it
// too is called without a null check.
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

// A null result is normal here: RunRealTwiddlePass then tries the other forms. The pass alone is
// not enough either, as the stage must also hold the lane-layout table. That table groups columns
// by four, which suits only the four AVX2 lanes.
RealLaneTwiddlePass SelectRealLaneTwiddlePass(std::int32_t r,
                                              FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  switch (r) {
    case 8: return &RealTableTwiddlePass8Avx2;
    case 10: return &RealTableTwiddlePass10Avx2;
    case 16: return &RealTableTwiddlePass16Avx2;
    case 32: return &RealTableTwiddlePass32Avx2;
    default: return nullptr;
  }
}

// Where this is null, RealTwiddleStages recurses into the p sub-spectra one by one instead of
// handing them over together. Unlike the lane-layout pass, a batch pass also works without the
// table: it tests laneCos and falls back on the plain twiddles.
RealTwiddleBatchPass SelectRealTwiddleBatchPass(std::int32_t r,
                                                FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  switch (r) {
    case 8: return &RealTwiddleBatch8Avx2;
    case 10: return &RealTwiddleBatch10Avx2;
    case 16: return &RealTwiddleBatch16Avx2;
    case 32: return &RealTwiddleBatch32Avx2;
    default: return nullptr;
  }
}

// Only radix 32 has this form; for other radices RunRealTwiddlePass goes on to the ordinary
// twiddle pass.
RealTwiddlePass SelectRealRecurrenceTwiddlePass(std::int32_t r,
                                                FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2) return nullptr;
  return r == 32 ? &RealRecurrenceTwiddlePass32Avx2 : nullptr;
}

// p is the factor before the last and r the last one. A mixed pair such as 10 and 32 gets null,
// and RunFusedFirstPass then returns false, so the scatter pass and the full set of twiddle stages
// run instead.
RealFusedFirstPass SelectRealFusedFirstPass(std::int32_t p, std::int32_t r,
                                            FftCpuLevel level) {
  if (level != FftCpuLevel::Avx2 || p != r) return nullptr;
  switch (r) {
    case 10: return &RealFusedFirstPass10x10Avx2;
    case 32: return &RealFusedFirstPass32x32Avx2;
    default: return nullptr;
  }
}

// The number of doubles in one lane-layout array, cosines or sines, for a stage of factor p with m
// columns; 0 means that the stage keeps no copy. It must stay equal to what FillRealLaneTwiddles
// writes, or the fill would run past its buffer.
std::int64_t RealLaneTwiddleCount(std::int32_t p, std::int64_t m) {
  // No radix below 8 has a pass that reads the copy.
  if (p < 8 || m > kRealLaneTwiddleMaxColumns) return 0;
  // Integer division rounds down to whole groups of four columns. For p = 8 and m = 20, m/2 = 10
  // gives 8 columns of 7 twiddles, 56 doubles; for m = 6 there is no full group and the count is
  // 0.
  return (m / 2) / 4 * 4 * (p - 1);
}

// Reorders one twiddle array, stored column by column, so that the four lanes of each twiddle lie
// side by side and load as one vector. It does not apply the limits of RealLaneTwiddleCount: for p
// = 5 and m = 16 the count is 0, yet a call would write 32 doubles. Call it only when the count is
// positive, with room for that many.
void FillRealLaneTwiddles(const double* twiddles, std::int32_t p,
                          std::int64_t m, double* lane) {
  // The first row of a stage has twiddle 1 in every column and is not stored, which leaves p-1
  // values per column.
  const std::int64_t rows = p - 1;
  // Columns count from 1, as column 0 needs no twiddles, and stop at m/2 because the others are
  // mirrors. For m = 16 the groups are 1 to 4 and 5 to 8, the last lane holding the middle column;
  // for m = 20 columns 9 and 10 fill no group and are not copied.
  for (std::int64_t j0 = 1; j0 + 3 <= m / 2; j0 += 4) {
    for (std::int64_t k = 0; k < rows; ++k) {
      // For p = 8 the first four values written are twiddles[0], [7], [14] and [21], the next four
      // [1], [8], [15] and [22]; one group takes 28 doubles.
      for (std::int64_t l = 0; l < 4; ++l) {
        *lane++ = twiddles[(j0 + l - 1) * rows + k];
      }
    }
  }
}

// Three-way, unlike QEN_REAL_LANE_CASE, because the scalar scatter pass is also an instantiation
// in this file.
#define QEN_REAL_SCATTER_CASE(R)                                   \
  case R:                                                          \
    return level == FftCpuLevel::Avx2   ? &RealScatterPass##R##Avx2 \
           : level == FftCpuLevel::Sse2 ? &RealScatterPass##R##Sse2 \
                                        : &RealScatterPass##R##Scalar;

// For the listed radices the result is non-null at every level, so scalar plans use the scatter
// path too.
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
  // Without a scatter pass for the last factor, ExecuteRealFft takes the recursive RealFftStage.
  // The fused pass is then not tried either, since it is reached only behind the same test.
  return nullptr;
}

#undef QEN_REAL_SCATTER_CASE

}  // namespace qen
