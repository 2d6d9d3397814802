// The four kinds of FFT pass and the constant tables through which a plan
// finds the pass of each codelet radix.
//
// A first pass computes `howmany` short DFTs of one radix straight from the
// strided input into consecutive output blocks; a twiddle pass combines, in
// place, the sub-transforms of one level of the decimation in time: it
// multiplies them by the level's stage twiddles and applies a DFT of the
// level's radix across them.  Strides count doubles, never bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qen {

// Each table has 44 entries, indexed by the radix value 0 .. 43.  Exactly
// the codelet radices 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19,
// 29, 31, 32, 37, 41 and 43 have an entry; every other entry is null.
inline constexpr std::int32_t kFftPassTableSize = 44;

// Real first pass: howmany real DFTs of the radix, output in half-complex
// order, one block of r values per column.
using RealFirstPass = void (*)(const double* in, double* out,
                               std::int32_t in_stride, std::int32_t out_stride,
                               std::int32_t howmany);

// Real first pass over columns whose blocks lie anywhere: column u
// (u = 0 .. count-1) holds the samples in[u in_stride + j sample_step],
// j = 0 .. r-1, and its half-complex spectrum goes to
// out[blocks[u] + k out_stride].  Input and output must not overlap.  The
// transform driver runs the first passes of all sub-transforms of a length
// as one such pass.
using RealScatterFirstPass = void (*)(const double* in, double* out,
                                      std::ptrdiff_t in_stride,
                                      std::ptrdiff_t sample_step,
                                      std::ptrdiff_t out_stride,
                                      const std::ptrdiff_t* blocks,
                                      std::int32_t count);

// Real twiddle pass: combines r half-complex sub-spectra of length m, in
// place, into the half-complex spectrum of length r m.
using RealTwiddlePass = void (*)(double* data, const double* twiddleCos,
                                 const double* twiddleSin, std::int32_t stride,
                                 std::int32_t m);

// Real twiddle pass that reads the twiddles of its blocks of column pairs
// from a second copy in the lane layout of FillRealLaneTwiddles (laneCos,
// laneSin); the other arguments as for RealTwiddlePass.
using RealLaneTwiddlePass = void (*)(double* data, const double* twiddleCos,
                                     const double* twiddleSin,
                                     const double* laneCos,
                                     const double* laneSin,
                                     std::int32_t stride, std::int32_t m);

// The real twiddle pass of a stage on `count` sub-spectra of m columns at
// data + t step (t = 0 .. count-1), each as RealLaneTwiddlePass (laneCos
// set) or RealTwiddlePass (laneCos null) would transform it.
using RealTwiddleBatchPass = void (*)(double* data, const double* twiddleCos,
                                      const double* twiddleSin,
                                      const double* laneCos,
                                      const double* laneSin,
                                      std::int32_t stride, std::int32_t m,
                                      std::int32_t count, std::ptrdiff_t step);

// The real first passes of the last factor r of a length together with the
// real twiddle pass of the factor p before it, on `count` transforms of
// length p r: transform t (t = 0 .. count-1) takes sample j of its
// sub-transform k from in[t in_stride + k row_step + j sample_step]
// (j = 0 .. r-1, k = 0 .. p-1) and leaves at out[blocks[t] + i out_stride],
// i = 0 .. p r - 1, what the first passes and then the twiddle pass of p on
// m = r columns (twiddleCos, twiddleSin) leave there.  Input and output must
// not overlap.
using RealFusedFirstPass = void (*)(const double* in, double* out,
                                    std::ptrdiff_t in_stride,
                                    std::ptrdiff_t row_step,
                                    std::ptrdiff_t sample_step,
                                    std::ptrdiff_t out_stride,
                                    const double* twiddleCos,
                                    const double* twiddleSin,
                                    const std::ptrdiff_t* blocks,
                                    std::int32_t count);

// Complex first pass: transform t (t = 0 .. howmany-1) reads input values
// j = 0 .. r-1 at element (t + j howmany) in_stride and writes bin k to
// element (t r + k) out_stride.  Input and output must not overlap.
using ComplexFirstPass = void (*)(const double* in_re, const double* in_im,
                                  double* out_re, double* out_im,
                                  std::int32_t in_stride,
                                  std::int32_t out_stride,
                                  std::int32_t howmany);

// The first passes of `groups` sub-transforms at once: for g = 0 ..
// groups-1 the first pass above from in + g group_in_step into
// out + group_out[g].  The multi-column form runs one group per lane, so
// that groups whose inputs are adjacent are loaded together.
using ComplexFirstPassGroups = void (*)(
    const double* in_re, const double* in_im, double* out_re, double* out_im,
    std::int32_t in_stride, std::int32_t out_stride, std::int32_t howmany,
    std::int32_t groups, std::ptrdiff_t group_in_step,
    const std::ptrdiff_t* group_out);

// Complex twiddle pass: r rows of m columns, value (column j, row k) at
// element (j + k m) stride; in place.  The twiddle of (j, k), j, k >= 1, is
// twiddleCos[(j-1)(r-1) + k-1] + i twiddleSin[(j-1)(r-1) + k-1].
using ComplexTwiddlePass = void (*)(double* re, double* im,
                                    const double* twiddleCos,
                                    const double* twiddleSin,
                                    std::int32_t stride, std::int32_t m);

// Complex twiddle pass that reads the stage twiddles from a second copy in
// the lane layout of FillLaneTwiddles (laneCos, laneSin) where its lanes
// match it; the other arguments as for ComplexTwiddlePass.
using ComplexLaneTwiddlePass = void (*)(double* re, double* im,
                                        const double* twiddleCos,
                                        const double* twiddleSin,
                                        const double* laneCos,
                                        const double* laneSin,
                                        std::int32_t stride, std::int32_t m);

// Complex twiddle pass of the stage of length r m that computes its stage
// twiddles as it walks the columns, with the recurrence of the plan tables
// (stage_twiddles.h), instead of reading them: the same bits without the
// table's memory traffic.  False (nothing done) where the layout or m does
// not suit it; the caller then runs the table pass.
using ComplexRecurrenceTwiddlePass = bool (*)(double* re, double* im,
                                              std::int32_t stride,
                                              std::int32_t m);
// The twiddle passes of one stage on `groups` sub-transforms of m columns
// at once: for g = 0 .. groups-1 the pass above (from laneCos and laneSin
// where they are not null) on re + group_at[g], im + group_at[g].  The
// multi-column form takes the columns left over after the blocks of four
// lanes of two sub-transforms together.
using ComplexTwiddlePassGroups = void (*)(double* re, double* im,
                                          const double* twiddleCos,
                                          const double* twiddleSin,
                                          const double* laneCos,
                                          const double* laneSin,
                                          std::int32_t stride, std::int32_t m,
                                          std::int32_t groups,
                                          const std::ptrdiff_t* group_at);

extern const RealFirstPass RealFirstPassTable[kFftPassTableSize];
extern const RealTwiddlePass RealTwiddlePassTable[kFftPassTableSize];
extern const ComplexFirstPass ComplexFirstPassTable[kFftPassTableSize];
extern const ComplexTwiddlePass ComplexTwiddlePassTable[kFftPassTableSize];

// The instruction sets the complex passes of radix 8, 10, 16 and 32 have a
// form for; every form gives the bits of the scalar passes of the tables
// above.
enum class FftCpuLevel : std::int32_t { Scalar = 0, Sse2 = 1, Avx2 = 2 };

// The level plans use, chosen once per process: the best the CPU supports,
// capped by the environment variable QEN_CPU_FEATURES ("scalar", "sse2",
// "avx2").
FftCpuLevel SelectedFftCpuLevel();
// Whether this CPU can run the passes of the level.
bool FftCpuLevelAvailable(FftCpuLevel level);
// The complex passes of codelet radix r at a level the CPU supports: the
// multi-column form where there is one, else the table entry.
ComplexFirstPass SelectComplexFirstPass(std::int32_t r, FftCpuLevel level);
ComplexTwiddlePass SelectComplexTwiddlePass(std::int32_t r, FftCpuLevel level);
// The grouped first pass of radix r at a vector level; null at the scalar
// level and for radices without a multi-column form.
ComplexFirstPassGroups SelectComplexFirstPassGroups(std::int32_t r,
                                                    FftCpuLevel level);
// The lane-layout form of the twiddle pass of radix r at the level; null
// where there is none.
ComplexLaneTwiddlePass SelectComplexLaneTwiddlePass(std::int32_t r,
                                                    FftCpuLevel level);
// The twiddle pass of radix r that computes its twiddles; null where there
// is none (radix 32 at the AVX2 level).
ComplexRecurrenceTwiddlePass SelectComplexRecurrenceTwiddlePass(
    std::int32_t r, FftCpuLevel level);
// The grouped form of the twiddle pass of radix r at the level; null where
// there is none (the sub-transforms then take the pass one at a time).
ComplexTwiddlePassGroups SelectComplexTwiddlePassGroups(std::int32_t r,
                                                        FftCpuLevel level);
// The number of values of one lane-layout copy of the stage twiddles of
// radix p over m columns; 0 where the stage keeps none.
std::int64_t LaneTwiddleCount(std::int32_t p, std::int64_t m);
// The lane-layout copy of one stage twiddle table (cos or sin, (m-1)(p-1)
// values): for each block of four columns 4b .. 4b+3, the p-1 rows in turn,
// each as the four values of the block's columns in the lane order of
// interleaved data; column 0 takes 0.
void FillLaneTwiddles(const double* twiddles, std::int32_t p, std::int64_t m,
                      double* lane);
// The real passes of codelet radix r likewise (multi-column forms for the
// radices 2, 3, 4, 5, 8, 10, 16 and 32).
RealFirstPass SelectRealFirstPass(std::int32_t r, FftCpuLevel level);
RealTwiddlePass SelectRealTwiddlePass(std::int32_t r, FftCpuLevel level);
// The lane-layout form of the real twiddle pass of radix r at the level;
// null where there is none.
RealLaneTwiddlePass SelectRealLaneTwiddlePass(std::int32_t r,
                                              FftCpuLevel level);
// The batch form of the real twiddle pass of radix r at the level; null
// where there is none.
RealTwiddleBatchPass SelectRealTwiddleBatchPass(std::int32_t r,
                                                FftCpuLevel level);
// The form of the real twiddle pass of radix r at the level that computes
// its twiddles from the stage's recurrences (fft/stage_twiddles.h) where it
// can, for the stages that keep no real lane-layout copy: the twiddle
// arguments must be the plan's stage table of a stage of length r m, whose
// bits it reproduces.  Null where there is none.
RealTwiddlePass SelectRealRecurrenceTwiddlePass(std::int32_t r,
                                                FftCpuLevel level);
// The number of values of one real lane-layout copy of the stage twiddles
// of radix p over m columns; 0 where the stage keeps none.
std::int64_t RealLaneTwiddleCount(std::int32_t p, std::int64_t m);
// The real lane-layout copy of one stage twiddle table (cos or sin,
// (m-1)(p-1) values): for each block of four columns 4b+1 .. 4b+4 up to
// column m/2, the p-1 rows in turn, each as the four values of the block's
// columns.
void FillRealLaneTwiddles(const double* twiddles, std::int32_t p,
                          std::int64_t m, double* lane);
// The fused first pass of the last two factors p and r at the level; null
// where there is none.
RealFusedFirstPass SelectRealFusedFirstPass(std::int32_t p, std::int32_t r,
                                            FftCpuLevel level);
// The scatter first pass of radix r at the level (every level, scalar
// included, for the radices above); null for the other radices.
RealScatterFirstPass SelectRealScatterFirstPass(std::int32_t r,
                                                FftCpuLevel level);

}  // namespace qen
