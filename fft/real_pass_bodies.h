// The real first passes and the pair columns of the real twiddle passes,
// written once as templates on the lane type V (fft/real_lanes.h): the
// scalar table entries are the instantiations on double, the multi-column
// passes those on Lane2 and Lane4.  Each lane performs the scalar operations
// in the scalar order, so every form gives the bits of the scalar passes.
//
// Notation of the twiddle passes as in fft/real_twiddle_passes.cpp: r is
// the radix, m the length of the sub-spectra, value (j, k) (column j, row k)
// at data[(j + k m) stride], rows d = stride m apart, and the stage twiddle
// w(j, k) = twiddleCos[(j-1)(r-1) + k-1] + i twiddleSin[...].
#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/codelets/codelet_bodies.h"
#include "fft/codelets/codelet_constants.h"
#include "fft/codelets/real_codelet_bodies.h"
#include "fft/real_lanes.h"

namespace qen::real_pass {

#define QEN_REAL_PASS_INLINE inline __attribute__((always_inline))

using real_lanes::kLanes;

// Radices whose pair columns have a body here: 2 and 3 written out, the
// others through the complex body of the radix.
template <int R>
inline constexpr bool kHasPairBody = R == 2 || R == 3 || R == 4 || R == 5 ||
                                     R == 8 || R == 10 || R == 16 || R == 32;

// One pair column (j, m-j): xJ[k] and xM[k] are the values of row k in
// columns j and m-j (the real and imaginary parts of bin j of sub-spectrum
// k), c[k-1] and s[k-1] the twiddle w(j, k).  Row 0 is taken as it is, rows
// 1 .. r-1 times their twiddles, (c x_re - s x_im, s x_re + c x_im); the
// complex DFT across the rows gives bins j + q m in y_q, stored in
// half-complex order: a bin below n/2 (2q < r) goes to yJ[q] with its
// imaginary part in yM[r-1-q]; a bin above n/2 is stored as its conjugate,
// bin (m-j) + (r-1-q) m.
template <int R, typename V>
QEN_REAL_PASS_INLINE void PairColumn(const V* xJ, const V* xM, const V* c,
                                     const V* s, V* yJ, V* yM) {
  static_assert(kHasPairBody<R>);
  if constexpr (R == 2) {
    const V tr = c[0] * xJ[1] - s[0] * xM[1];
    const V ti = s[0] * xJ[1] + c[0] * xM[1];
    yJ[0] = xJ[0] + tr;
    yM[0] = xJ[0] - tr;
    yJ[1] = ti - xM[0];
    yM[1] = xM[0] + ti;
  } else if constexpr (R == 3) {
    const double kHalf3 = kRadix3Constants[0];  // -1.5
    const double kSqrt3 = kRadix3Constants[1];  // sqrt(3)/2
    const double kMinusSqrt3 = -kRadix3Constants[1];
    const V t1r = c[0] * xJ[1] - s[0] * xM[1];
    const V t1i = s[0] * xJ[1] + c[0] * xM[1];
    const V t2r = c[1] * xJ[2] - s[1] * xM[2];
    const V t2i = s[1] * xJ[2] + c[1] * xM[2];
    const V sr = t1r + t2r;
    const V si = t1i + t2i;
    const V dr = t1r - t2r;
    const V di = t1i - t2i;
    const V y0r = xJ[0] + sr;
    const V y0i = xM[0] + si;
    const V pr = y0r + kHalf3 * sr;
    const V pi = y0i + kHalf3 * si;
    yJ[0] = y0r;
    yM[2] = y0i;
    yJ[1] = pr + kSqrt3 * di;
    yM[1] = pi + kMinusSqrt3 * dr;
    yM[0] = pr + kMinusSqrt3 * di;
    yJ[2] = -(pi + kSqrt3 * dr);
  } else {
    V br[R], bi[R], yr[R], yi[R];
    br[0] = xJ[0];
    bi[0] = xM[0];
    for (int k = 1; k < R; ++k) {
      br[k] = c[k - 1] * xJ[k] - s[k - 1] * xM[k];
      bi[k] = s[k - 1] * xJ[k] + c[k - 1] * xM[k];
    }
    codelet_body::Dft<R>(br, bi, yr, yi);
    for (int q = 0; q < R; ++q) {
      if (2 * q < R) {
        yJ[q] = yr[q];
        yM[R - 1 - q] = yi[q];
      } else {
        yM[R - 1 - q] = yr[q];
        yJ[q] = -yi[q];
      }
    }
  }
}

// Pair columns j0 .. j0+W-1 with m-j0 .. m-j0-W+1 (W = kLanes<V>, all of
// them pairs: j0 + W - 1 <= (m-1)/2, so the two groups are disjoint).
// Every value is read before the block is written back.
template <int R, typename V, bool kUnit>
QEN_REAL_PASS_INLINE void PairBlock(double* data, const double* twiddleCos,
                                    const double* twiddleSin, std::ptrdiff_t s,
                                    std::ptrdiff_t d, std::ptrdiff_t m,
                                    std::ptrdiff_t j0) {
  using real_lanes::Load;
  using real_lanes::LoadDown;
  double* columnJ = data + j0 * s;
  double* columnM = data + (m - j0) * s;
  V xJ[R], xM[R], c[R - 1], sn[R - 1], yJ[R], yM[R];
  for (int k = 0; k < R; ++k) {
    xJ[k] = Load<V, kUnit>(columnJ + k * d, s);
    xM[k] = LoadDown<V, kUnit>(columnM + k * d, s);
  }
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  real_lanes::LoadAcrossRows<V, R - 1>(twiddleCos + w, R - 1, c);
  real_lanes::LoadAcrossRows<V, R - 1>(twiddleSin + w, R - 1, sn);
  PairColumn<R, V>(xJ, xM, c, sn, yJ, yM);
  for (int q = 0; q < R; ++q) {
    real_lanes::Store<V, kUnit>(columnJ + q * d, s, yJ[q]);
    real_lanes::StoreDown<V, kUnit>(columnM + q * d, s, yM[q]);
  }
}

// The last `count` pairs (0 < count < W) from j0 on in one block: lanes
// count-1 .. W-1 all take pair j0 + count - 1, so they read and write the
// same values and no column beyond the pairs is touched.
template <int R, typename V>
QEN_REAL_PASS_INLINE void PairTailBlock(double* data, const double* twiddleCos,
                                        const double* twiddleSin,
                                        std::ptrdiff_t s, std::ptrdiff_t d,
                                        std::ptrdiff_t m, std::ptrdiff_t j0,
                                        std::ptrdiff_t count) {
  using real_lanes::LoadAt;
  using real_lanes::StoreAt;
  constexpr int W = kLanes<V>;
  std::ptrdiff_t offsetJ[W], offsetM[W], offsetW[W];
  for (int l = 0; l < W; ++l) {
    const std::ptrdiff_t e = l < count ? l : count - 1;
    offsetJ[l] = e * s;
    offsetM[l] = -e * s;
    offsetW[l] = e * (R - 1);
  }
  double* columnJ = data + j0 * s;
  double* columnM = data + (m - j0) * s;
  V xJ[R], xM[R], c[R - 1], sn[R - 1], yJ[R], yM[R];
  for (int k = 0; k < R; ++k) {
    xJ[k] = LoadAt<V>(columnJ + k * d, offsetJ);
    xM[k] = LoadAt<V>(columnM + k * d, offsetM);
  }
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  for (int i = 0; i < R - 1; ++i) {
    c[i] = LoadAt<V>(twiddleCos + w + i, offsetW);
    sn[i] = LoadAt<V>(twiddleSin + w + i, offsetW);
  }
  PairColumn<R, V>(xJ, xM, c, sn, yJ, yM);
  for (int q = 0; q < R; ++q) {
    StoreAt<V>(columnJ + q * d, offsetJ, yJ[q]);
    StoreAt<V>(columnM + q * d, offsetM, yM[q]);
  }
}

// All pair columns (j, m-j), j = 1 .. (m-1)/2, of a real twiddle pass of
// radix R: blocks of W pairs, then the rest in one block (or one at a time
// for W = 1).  Columns 0 and m/2 are left alone.
template <int R, typename V>
QEN_REAL_PASS_INLINE void PairColumns(double* data, const double* twiddleCos,
                                      const double* twiddleSin,
                                      std::int32_t stride, std::int32_t m) {
  constexpr int W = kLanes<V>;
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;
  const std::ptrdiff_t pairs = (static_cast<std::ptrdiff_t>(m) - 1) / 2;
  std::ptrdiff_t j = 1;
  if constexpr (W > 1) {
    if (s == 1) {
      for (; j + W - 1 <= pairs; j += W) {
        PairBlock<R, V, true>(data, twiddleCos, twiddleSin, s, d, m, j);
      }
    } else {
      for (; j + W - 1 <= pairs; j += W) {
        PairBlock<R, V, false>(data, twiddleCos, twiddleSin, s, d, m, j);
      }
    }
    if (j <= pairs) {
      PairTailBlock<R, V>(data, twiddleCos, twiddleSin, s, d, m, j,
                          pairs - j + 1);
    }
    return;
  }
  for (; j <= pairs; ++j) {
    PairBlock<R, double, true>(data, twiddleCos, twiddleSin, s, d, m, j);
  }
}

// Columns u0 .. u0+W-1 of a real first pass, `in` at column u0: column u
// reads in[(u - u0) is + j step], j = 0 .. r-1, and writes its half-complex
// block to out[rows[u - u0] + k os].
template <int R, typename V, bool kUnitIn, bool kUnitOut>
QEN_REAL_PASS_INLINE void ColumnBlock(const double* in, std::ptrdiff_t is,
                                      std::ptrdiff_t step, double* out,
                                      std::ptrdiff_t os,
                                      const std::ptrdiff_t* rows) {
  V x[R], y[R];
  for (int j = 0; j < R; ++j) {
    x[j] = real_lanes::Load<V, kUnitIn>(in + j * step, is);
  }
  real_body::RealDft<R>(x, y);
  if constexpr (kUnitOut) {
    // Each block is a row of R consecutive doubles.
    real_lanes::StoreAcrossRowsAt<V, R>(out, rows, y);
  } else {
    for (int k = 0; k < R; ++k) {
      real_lanes::StoreAt<V>(out + k * os, rows, y[k]);
    }
  }
}

// The last `count` columns (0 < count < W) in one block: lanes
// count-1 .. W-1 all take column u0 + count - 1.
template <int R, typename V>
QEN_REAL_PASS_INLINE void ColumnTailBlock(const double* in, std::ptrdiff_t is,
                                          std::ptrdiff_t step, double* out,
                                          std::ptrdiff_t os,
                                          const std::ptrdiff_t* rows,
                                          std::ptrdiff_t count) {
  constexpr int W = kLanes<V>;
  std::ptrdiff_t offsetIn[W], rowsOut[W];
  for (int l = 0; l < W; ++l) {
    const std::ptrdiff_t e = l < count ? l : count - 1;
    offsetIn[l] = e * is;
    rowsOut[l] = rows[e];
  }
  V x[R], y[R];
  for (int j = 0; j < R; ++j) {
    x[j] = real_lanes::LoadAt<V>(in + j * step, offsetIn);
  }
  real_body::RealDft<R>(x, y);
  for (int k = 0; k < R; ++k) {
    real_lanes::StoreAt<V>(out + k * os, rowsOut, y[k]);
  }
}

// Columns 0 .. count-1 (see ColumnBlock), the block of column u at
// out[block(u)]: W columns at a time, then the rest in one block (or one at
// a time for W = 1).
template <int R, typename V, typename BlockOf>
QEN_REAL_PASS_INLINE void Columns(const double* in, std::ptrdiff_t is,
                                  std::ptrdiff_t step, double* out,
                                  std::ptrdiff_t os, std::ptrdiff_t count,
                                  BlockOf block) {
  constexpr int W = kLanes<V>;
  std::ptrdiff_t u = 0;
  std::ptrdiff_t rows[W];
  if constexpr (W > 1) {
#define QEN_COLUMN_LOOP(unitIn, unitOut)                                \
  for (; u + W <= count; u += W) {                                      \
    for (int l = 0; l < W; ++l) rows[l] = block(u + l);                 \
    ColumnBlock<R, V, unitIn, unitOut>(in + u * is, is, step, out, os,  \
                                       rows);                           \
  }
    if (is == 1 && os == 1) {
      QEN_COLUMN_LOOP(true, true)
    } else if (is == 1) {
      QEN_COLUMN_LOOP(true, false)
    } else if (os == 1) {
      QEN_COLUMN_LOOP(false, true)
    } else {
      QEN_COLUMN_LOOP(false, false)
    }
#undef QEN_COLUMN_LOOP
    if (u < count) {
      for (int l = 0; l < W; ++l) rows[l] = block(u + l < count ? u + l : u);
      ColumnTailBlock<R, V>(in + u * is, is, step, out, os, rows, count - u);
    }
    return;
  }
  for (; u < count; ++u) {
    rows[0] = block(u);
    ColumnBlock<R, double, true, false>(in + u * is, is, step, out, os, rows);
  }
}

// The real first pass of fft/passes.h: column t reads in[(t + j h) is] and
// writes its block to out[(t r + k) os].
template <int R, typename V>
QEN_REAL_PASS_INLINE void FirstPass(const double* in, double* out,
                                    std::int32_t in_stride,
                                    std::int32_t out_stride,
                                    std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t h = howmany;
  Columns<R, V>(in, is, h * is, out, os, h,
                [os](std::ptrdiff_t t) { return t * R * os; });
}

// The scatter form (RealScatterFirstPass in fft/passes.h): column u reads
// in[u is + j step], its block goes to out[blocks[u] + k os].
template <int R, typename V>
QEN_REAL_PASS_INLINE void ScatterFirstPass(const double* in, double* out,
                                           std::ptrdiff_t in_stride,
                                           std::ptrdiff_t sample_step,
                                           std::ptrdiff_t out_stride,
                                           const std::ptrdiff_t* blocks,
                                           std::int32_t count) {
  Columns<R, V>(in, in_stride, sample_step, out, out_stride, count,
                [blocks](std::ptrdiff_t u) { return blocks[u]; });
}

#undef QEN_REAL_PASS_INLINE

}  // namespace qen::real_pass
