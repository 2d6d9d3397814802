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
#include "fft/stage_twiddles.h"

namespace qen::real_pass {

#define QEN_REAL_PASS_INLINE inline __attribute__((always_inline))
#define QEN_REAL_PASS_INLINE_LAMBDA __attribute__((always_inline))

using real_lanes::kLanes;

// Radices whose pair columns have a body here: 2 and 3 written out, the
// others through the complex body of the radix.
template <int R>
inline constexpr bool kHasPairBody = R == 2 || R == 3 || R == 4 || R == 5 ||
                                     R == 8 || R == 10 || R == 16 || R == 32;
// The prime codelet radices 11 to 43 too, through their complex bodies,
// where fft/codelets/prime_codelet_bodies.h is included before this file.
template <int R>
inline constexpr bool kHasPrimePairBody = R == 11 || R == 13 || R == 17 ||
                                          R == 19 || R == 29 || R == 31 ||
                                          R == 37 || R == 41 || R == 43;

// Row k of a pair column (j, m-j): xJ and xM are the values of the row in
// columns j and m-j (the real and imaginary parts of bin j of sub-spectrum
// k), (c, s) its twiddle w(j, k); the twiddled value is
// (c xJ - s xM, s xJ + c xM).
template <typename V>
QEN_REAL_PASS_INLINE void TwiddleRow(const V& xJ, const V& xM, const V& c,
                                     const V& s, V* re, V* im) {
  *re = c * xJ - s * xM;
  *im = s * xJ + c * xM;
}

// The butterfly of a pair column: br[k] + i bi[k] is row k (row 0 as it
// is, rows 1 .. r-1 twiddled).  The complex DFT across the rows gives bins
// j + q m in y_q, stored in half-complex order: a bin below n/2 (2q < r)
// goes to yJ[q] (row q of column j) with its imaginary part in yM[r-1-q]
// (row r-1-q of column m-j); a bin above n/2 is stored as its conjugate,
// bin (m-j) + (r-1-q) m.
template <int R, typename V>
QEN_REAL_PASS_INLINE void PairButterfly(const V* br, const V* bi, V* yJ,
                                        V* yM) {
  static_assert(kHasPairBody<R> || kHasPrimePairBody<R>);
  if constexpr (R == 2) {
    yJ[0] = br[0] + br[1];
    yM[0] = br[0] - br[1];
    yJ[1] = bi[1] - bi[0];
    yM[1] = bi[0] + bi[1];
  } else if constexpr (R == 3) {
    const double kHalf3 = kRadix3Constants[0];  // -1.5
    const double kSqrt3 = kRadix3Constants[1];  // sqrt(3)/2
    const double kMinusSqrt3 = -kRadix3Constants[1];
    const V sr = br[1] + br[2];
    const V si = bi[1] + bi[2];
    const V dr = br[1] - br[2];
    const V di = bi[1] - bi[2];
    const V y0r = br[0] + sr;
    const V y0i = bi[0] + si;
    const V pr = y0r + kHalf3 * sr;
    const V pi = y0i + kHalf3 * si;
    yJ[0] = y0r;
    yM[2] = y0i;
    yJ[1] = pr + kSqrt3 * di;
    yM[1] = pi + kMinusSqrt3 * dr;
    yM[0] = pr + kMinusSqrt3 * di;
    yJ[2] = -(pi + kSqrt3 * dr);
  } else {
    V yr[R], yi[R];
    codelet_body::Dft<R>(br, bi, yr, yi);
#pragma GCC unroll 32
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

// The rows of the W pair columns of a block, straight in the pass's data:
// column j0 + l in lane l of J(k), column m - j0 - l in lane l of M(k)
// (reversed loads and stores for kUnit).
// A nonzero kD fixes the row distance d at compile time, so that every row
// is a constant offset from the two column pointers (a distance held in a
// register leaves the compiler 2R row addresses to keep).
template <typename V, bool kUnit, std::ptrdiff_t kD = 0>
struct DataRows {
  double* columnJ;  // column j0
  double* columnM;  // column m - j0
  std::ptrdiff_t s;
  std::ptrdiff_t d;
  QEN_REAL_PASS_INLINE std::ptrdiff_t Row(int k) const {
    return k * (kD != 0 ? kD : d);
  }
  QEN_REAL_PASS_INLINE V J(int k) const {
    return real_lanes::Load<V, kUnit>(columnJ + Row(k), s);
  }
  QEN_REAL_PASS_INLINE V M(int k) const {
    return real_lanes::LoadDown<V, kUnit>(columnM + Row(k), s);
  }
  QEN_REAL_PASS_INLINE void SetJ(int k, const V& v) const {
    real_lanes::Store<V, kUnit>(columnJ + Row(k), s, v);
  }
  QEN_REAL_PASS_INLINE void SetM(int k, const V& v) const {
    real_lanes::StoreDown<V, kUnit>(columnM + Row(k), s, v);
  }
};

// The same rows in a local copy (see BufferedPairColumns): row k of the J
// columns at j[k c], of the M columns, in the lane order of J, at m[k c].
template <typename V>
struct BufferRows {
  double* j;
  double* m;
  std::ptrdiff_t c;
  QEN_REAL_PASS_INLINE V J(int k) const {
    return real_lanes::Load<V, true>(j + k * c, 1);
  }
  QEN_REAL_PASS_INLINE V M(int k) const {
    return real_lanes::Load<V, true>(m + k * c, 1);
  }
  QEN_REAL_PASS_INLINE void SetJ(int k, const V& v) const {
    real_lanes::Store<V, true>(j + k * c, 1, v);
  }
  QEN_REAL_PASS_INLINE void SetM(int k, const V& v) const {
    real_lanes::Store<V, true>(m + k * c, 1, v);
  }
};

// Pair columns j0 .. j0+W-1 with m-j0 .. m-j0-W+1 (W = kLanes<V>, all of
// them pairs: j0 + W - 1 <= (m-1)/2, so the two groups are disjoint), their
// rows in `rows`, the twiddles of column j0 at twiddleCos[w], twiddleSin[w].
// Every value is read before the block is written back.  Each row is
// twiddled as soon as it is loaded, its twiddles taken W rows at a time
// through a transpose.
// The twiddles of rows 1 .. R-1 of W pair columns in lane order, row k's
// at c[k-1], sn[k-1]: W rows at a time through a transpose, the last W
// ending the column (rows done already are loaded again).
template <int R, typename V>
QEN_REAL_PASS_INLINE void LaneTwiddles(const double* twiddleCos,
                                       const double* twiddleSin,
                                       std::ptrdiff_t w, V* c, V* sn) {
  constexpr int W = kLanes<V>;
  static_assert(W > 1 && R - 1 >= W);
  for (int g = 0; g < R - 1; g += W) {
    const int from = g + W <= R - 1 ? g : R - 1 - W;
    real_lanes::LoadAcrossRows<V, W>(twiddleCos + w + from, R - 1, c + from);
    real_lanes::LoadAcrossRows<V, W>(twiddleSin + w + from, R - 1, sn + from);
  }
}

// The twiddles of rows 1 .. R-1 of a block of W pair columns in lane
// order, row k's as Cos(k), Sin(k): from arrays filled by LaneTwiddles
// (ArrayTwiddles, row k at k-1) or from the block's part of the lane-layout
// copy of the stage twiddles (TableTwiddles, row k at (k-1) W; see
// FillRealLaneTwiddles in fft/passes.h).
template <typename V>
struct ArrayTwiddles {
  const V* c;
  const V* sn;
  QEN_REAL_PASS_INLINE V Cos(int k) const { return c[k - 1]; }
  QEN_REAL_PASS_INLINE V Sin(int k) const { return sn[k - 1]; }
};

template <typename V>
struct TableTwiddles {
  const double* c;
  const double* sn;
  QEN_REAL_PASS_INLINE V Cos(int k) const {
    return real_lanes::Load<V, true>(c + (k - 1) * kLanes<V>, 1);
  }
  QEN_REAL_PASS_INLINE V Sin(int k) const {
    return real_lanes::Load<V, true>(sn + (k - 1) * kLanes<V>, 1);
  }
};

// The lane-layout twiddles of the block of pair columns from j0
// (j0 = 1 mod W) in a copy of FillRealLaneTwiddles.
template <int R, typename V>
QEN_REAL_PASS_INLINE TableTwiddles<V> TableTwiddlesAt(const double* laneCos,
                                                      const double* laneSin,
                                                      std::ptrdiff_t j0) {
  const std::ptrdiff_t at = (j0 - 1) * (R - 1);
  return {laneCos + at, laneSin + at};
}

// Radices whose pair blocks run the body with rows loaded and twiddled
// where it reads them and bins stored as it forms them.
template <int R, typename V>
inline constexpr bool kStreamedPairs = R == 32 && kLanes<V> > 1;

// The streamed pair block (kStreamedPairs): the body reads every row before
// it forms the first bin, so the block runs in place.  Bin q goes where
// PairButterfly puts it.
template <int R, typename V, typename Rows, typename Twiddles>
QEN_REAL_PASS_INLINE void StreamedPairBlock(const Rows& rows,
                                            const Twiddles& tw) {
  static_assert(R == 32);
  codelet_body::Dft32From<V>(
      [&](int k, V* re, V* im) QEN_REAL_PASS_INLINE_LAMBDA {
        if (k == 0) {
          *re = rows.J(0);
          *im = rows.M(0);
        } else {
          TwiddleRow(rows.J(k), rows.M(k), tw.Cos(k), tw.Sin(k), re, im);
        }
      },
      [&](int q, const V& re, const V& im) QEN_REAL_PASS_INLINE_LAMBDA {
        if (2 * q < R) {
          rows.SetJ(q, re);
          rows.SetM(R - 1 - q, im);
        } else {
          rows.SetM(R - 1 - q, re);
          rows.SetJ(q, -im);
        }
      });
}

template <int R, typename V, typename Rows>
QEN_REAL_PASS_INLINE void PairBlock(const Rows& rows, const double* twiddleCos,
                                    const double* twiddleSin,
                                    std::ptrdiff_t w) {
  using real_lanes::Load;
  constexpr int W = kLanes<V>;
  if constexpr (kStreamedPairs<R, V>) {
    V c[R - 1], sn[R - 1];
    LaneTwiddles<R, V>(twiddleCos, twiddleSin, w, c, sn);
    StreamedPairBlock<R, V>(rows, ArrayTwiddles<V>{c, sn});
    return;
  }
  V br[R], bi[R], yJ[R], yM[R];
  br[0] = rows.J(0);
  bi[0] = rows.M(0);
  int k = 1;
  if constexpr (W == 4 && R - 1 < W) {
    // The twiddles of the block's columns are 4 consecutive values.
    V c[R - 1], sn[R - 1];
    real_lanes::LoadShortGroups<V, R - 1>(twiddleCos + w, c);
    real_lanes::LoadShortGroups<V, R - 1>(twiddleSin + w, sn);
    for (; k < R; ++k) {
      TwiddleRow(rows.J(k), rows.M(k), c[k - 1], sn[k - 1], &br[k], &bi[k]);
    }
  }
  if constexpr (W > 1) {
    for (; k + W <= R; k += W) {
      V c[W], sn[W];
      real_lanes::LoadAcrossRows<V, W>(twiddleCos + w + (k - 1), R - 1, c);
      real_lanes::LoadAcrossRows<V, W>(twiddleSin + w + (k - 1), R - 1, sn);
      for (int i = 0; i < W; ++i) {
        TwiddleRow(rows.J(k + i), rows.M(k + i), c[i], sn[i], &br[k + i],
                   &bi[k + i]);
      }
    }
  }
  for (; k < R; ++k) {
    TwiddleRow(rows.J(k), rows.M(k),
               Load<V, false>(twiddleCos + w + (k - 1), R - 1),
               Load<V, false>(twiddleSin + w + (k - 1), R - 1), &br[k],
               &bi[k]);
  }
  PairButterfly<R, V>(br, bi, yJ, yM);
#pragma GCC unroll 32
  for (int q = 0; q < R; ++q) {
    rows.SetJ(q, yJ[q]);
    rows.SetM(q, yM[q]);
  }
}

// The same with the twiddles from the lane-layout copy (TableTwiddles) or
// any other source of whole lane vectors of them (Cos(k), Sin(k)).
template <int R, typename V, typename Rows, typename Twiddles>
QEN_REAL_PASS_INLINE void TablePairBlock(const Rows& rows,
                                         const Twiddles& tw) {
  if constexpr (kStreamedPairs<R, V>) {
    StreamedPairBlock<R, V>(rows, tw);
  } else {
    V br[R], bi[R], yJ[R], yM[R];
    br[0] = rows.J(0);
    bi[0] = rows.M(0);
    for (int k = 1; k < R; ++k) {
      TwiddleRow(rows.J(k), rows.M(k), tw.Cos(k), tw.Sin(k), &br[k], &bi[k]);
    }
    PairButterfly<R, V>(br, bi, yJ, yM);
#pragma GCC unroll 32
    for (int q = 0; q < R; ++q) {
      rows.SetJ(q, yJ[q]);
      rows.SetM(q, yM[q]);
    }
  }
}

// Pair columns j0 .. j0+W-2 and, in lane W-1, the middle column m/2 =
// j0+W-1 (even m), which is also column m - j0 - (W-1): the last lane of
// the M rows reads the same column.  That lane computes what the scalar
// middle-column codelet computes (see PairTailBlock): row 0 as (c_0, 0),
// row k twiddled to (w_re c_k, w_im c_k).  Both sides store all lanes; of
// the two stores to column m/2 the one of the side the middle column keeps
// (J for rows below r/2, M from r/2 on) comes last.
// With laneCos set the twiddles come from the lane-layout copy (the block
// from j0 is one of its blocks).
template <int R, typename V, typename Rows>
QEN_REAL_PASS_INLINE void PairMiddleBlock(const Rows& rows,
                                          const double* twiddleCos,
                                          const double* twiddleSin,
                                          std::ptrdiff_t w,
                                          const double* laneCos,
                                          const double* laneSin,
                                          std::ptrdiff_t j0) {
  using real_lanes::Load;
  constexpr int W = kLanes<V>;
  static_assert(W > 1);
  V isMiddle = {};
  isMiddle[W - 1] = 1.0;
  const auto mask = isMiddle != 0.0;
  V br[R], bi[R], yJ[R], yM[R];
  br[0] = rows.J(0);
  bi[0] = mask ? V{} : rows.M(0);
  const auto row = [&](int k, const V& c, const V& sn) {
    const V xJ = rows.J(k);
    const V xM = rows.M(k);
    const V cxJ = c * xJ;
    const V sxJ = sn * xJ;
    const V re = cxJ - sn * xM;
    const V im = sxJ + c * xM;
    br[k] = mask ? cxJ : re;
    bi[k] = mask ? sxJ : im;
  };
  if (laneCos != nullptr) {
    const TableTwiddles<V> tw = TableTwiddlesAt<R, V>(laneCos, laneSin, j0);
    for (int k = 1; k < R; ++k) row(k, tw.Cos(k), tw.Sin(k));
  } else {
    int k = 1;
    for (; k + W <= R; k += W) {
      V c[W], sn[W];
      real_lanes::LoadAcrossRows<V, W>(twiddleCos + w + (k - 1), R - 1, c);
      real_lanes::LoadAcrossRows<V, W>(twiddleSin + w + (k - 1), R - 1, sn);
      for (int i = 0; i < W; ++i) row(k + i, c[i], sn[i]);
    }
    for (; k < R; ++k) {
      row(k, Load<V, false>(twiddleCos + w + (k - 1), R - 1),
          Load<V, false>(twiddleSin + w + (k - 1), R - 1));
    }
  }
  PairButterfly<R, V>(br, bi, yJ, yM);
#pragma GCC unroll 32
  for (int q = 0; q < R; ++q) {
    if (2 * q < R) {
      rows.SetM(q, yM[q]);
      rows.SetJ(q, yJ[q]);
    } else {
      rows.SetJ(q, yJ[q]);
      rows.SetM(q, yM[q]);
    }
  }
}

template <int R, typename V, bool kUnit, std::ptrdiff_t kD = 0>
QEN_REAL_PASS_INLINE void PairBlock(double* data, const double* twiddleCos,
                                    const double* twiddleSin, std::ptrdiff_t s,
                                    std::ptrdiff_t d, std::ptrdiff_t m,
                                    std::ptrdiff_t j0) {
  const DataRows<V, kUnit, kD> rows{data + j0 * s, data + (m - j0) * s, s, d};
  PairBlock<R, V>(rows, twiddleCos, twiddleSin, (j0 - 1) * (R - 1));
}

template <int R, typename V, bool kUnit, std::ptrdiff_t kD = 0>
QEN_REAL_PASS_INLINE void TablePairBlock(double* data, const double* laneCos,
                                         const double* laneSin,
                                         std::ptrdiff_t s, std::ptrdiff_t d,
                                         std::ptrdiff_t m, std::ptrdiff_t j0) {
  const DataRows<V, kUnit, kD> rows{data + j0 * s, data + (m - j0) * s, s, d};
  TablePairBlock<R, V>(rows, TableTwiddlesAt<R, V>(laneCos, laneSin, j0));
}

// Pairs in chunks of C = kBufferedPairs through a local copy: the rows of
// columns j0 .. j0+C-1 and m-j0-C+1 .. m-j0 are copied out whole (the M
// columns reversed, into the lane order of the J columns), the blocks run
// on the copy, and the copy goes back.  For long rows (d large) this reads
// every cache line of the data once, where blocks straight in the data
// would come back to lines that rows far apart in the same cache set have
// pushed out.  Returns the first pair not done.
inline constexpr int kBufferedPairs = 32;

// The stage twiddles of consecutive blocks of W = kLanes<V> pair columns
// from column 1 on, computed by the recurrences that fill the stage table
// (fft/stage_twiddles.h), with the bits of the table: each row r = 1 ..
// R-1 steps from column to column exactly as the plan build does, W rows
// per vector, and W columns of a group of rows are transposed into the
// lanes of the block's columns.  Stages of many columns read as many bytes
// of twiddles as of data from a table; the recurrence reads none.
// The last group of rows is moved back to end at row R-1 (a row in two
// groups gets the same values from both).  Each group starts at column 0,
// (1, +0), whose step gives exactly the values the table starts column 1
// with: 1 - (alpha 1 + beta 0) = 1 - alpha and 0 - (alpha 0 - beta 1) =
// beta.
template <int R, typename V>
struct RecurrenceTwiddles {
  static constexpr int W = kLanes<V>;
  static_assert(W > 1 && R - 1 >= W);
  static constexpr int kGroups = (R - 1 + W - 1) / W;
  static constexpr int First(int g) {
    return g + 1 < kGroups ? W * g : R - 1 - W;
  }
  V alpha[kGroups];
  V beta[kGroups];
  V c[kGroups];
  V s[kGroups];

  // The recurrences of a stage of length R m.
  QEN_REAL_PASS_INLINE explicit RecurrenceTwiddles(std::int64_t length) {
    const double step = stage_twiddles::AngleStep(length);
    for (int g = 0; g < kGroups; ++g) {
      double a[W], b[W];
      for (int l = 0; l < W; ++l) {
        stage_twiddles::RowCoefficients(First(g) + l, step, &a[l], &b[l]);
      }
      alpha[g] = real_lanes::Load<V, true>(a, 1);
      beta[g] = real_lanes::Load<V, true>(b, 1);
      c[g] = real_lanes::Splat<V>(1.0);
      s[g] = V{};
    }
  }

  // The twiddles of the next block, row k's at cosOut[k-1], sinOut[k-1].
  QEN_REAL_PASS_INLINE void Next(V* cosOut, V* sinOut) {
#pragma GCC unroll 16
    for (int g = 0; g < kGroups; ++g) {
      V cc[W], ss[W];
      for (int q = 0; q < W; ++q) {
        stage_twiddles::RecurrenceStep(c[g], s[g], alpha[g], beta[g]);
        cc[q] = c[g];
        ss[q] = s[g];
      }
      real_lanes::Transpose(cc, cosOut + First(g));
      real_lanes::Transpose(ss, sinOut + First(g));
    }
  }
};

template <int R, typename V, bool kRecurrence = false>
QEN_REAL_PASS_INLINE std::ptrdiff_t BufferedPairColumnsBody(
    double* data, const double* twiddleCos, const double* twiddleSin,
    const double* laneCos, const double* laneSin, std::ptrdiff_t d,
    std::ptrdiff_t m, std::ptrdiff_t pairs,
    RecurrenceTwiddles<R, V>* recurrence = nullptr) {
  using real_lanes::Load;
  using real_lanes::LoadDown;
  using real_lanes::Store;
  using real_lanes::StoreDown;
  constexpr int W = kLanes<V>;
  constexpr int C = kBufferedPairs;
  static_assert(C % W == 0);
  alignas(32) double bufJ[R * C];
  alignas(32) double bufM[R * C];
  std::ptrdiff_t j0 = 1;
  // The twiddles of a chunk, in either layout: C consecutive values
  // of each table.
  const double* chunkCos = laneCos != nullptr ? laneCos : twiddleCos;
  const double* chunkSin = laneCos != nullptr ? laneSin : twiddleSin;
  constexpr int kTwiddleLines = (C * (R - 1) + 7) / 8;
  for (; j0 + C - 1 <= pairs; j0 += C) {
    double* columnJ = data + j0;
    double* columnM = data + (m - j0);
    // The next chunk's rows (many streams, two of them per row, half of
    // them downwards: more than the hardware prefetchers follow) and
    // twiddles are asked for while this chunk is copied out.
    const bool next = j0 + 2 * C - 1 <= pairs;
    const std::ptrdiff_t nextTwiddles = (j0 + C - 1) * (R - 1);
    for (int k = 0; k < R; ++k) {
      if (next) {
        for (int i = 0; i < C; i += 8) {
          __builtin_prefetch(columnJ + C + k * d + i, 1, 3);
          __builtin_prefetch(columnM - C - i + k * d, 1, 3);
        }
        if constexpr (!kRecurrence) {
          for (int l = k; l < kTwiddleLines; l += R) {
            __builtin_prefetch(chunkCos + nextTwiddles + 8 * l, 0, 3);
            __builtin_prefetch(chunkSin + nextTwiddles + 8 * l, 0, 3);
          }
        }
      }
      for (int i = 0; i < C; i += W) {
        Store<V, true>(bufJ + k * C + i, 1,
                       Load<V, true>(columnJ + k * d + i, 1));
        Store<V, true>(bufM + k * C + i, 1,
                       LoadDown<V, true>(columnM + k * d - i, 1));
      }
    }
    for (int i = 0; i < C; i += W) {
      const BufferRows<V> rows{bufJ + i, bufM + i, C};
      if constexpr (kRecurrence) {
        V c[R - 1], sn[R - 1];
        recurrence->Next(c, sn);
        TablePairBlock<R, V>(rows, ArrayTwiddles<V>{c, sn});
      } else if (laneCos != nullptr) {
        TablePairBlock<R, V>(
            rows, TableTwiddlesAt<R, V>(laneCos, laneSin, j0 + i));
      } else {
        PairBlock<R, V>(rows, twiddleCos, twiddleSin, (j0 + i - 1) * (R - 1));
      }
    }
    for (int k = 0; k < R; ++k) {
      for (int i = 0; i < C; i += W) {
        Store<V, true>(columnJ + k * d + i, 1,
                       Load<V, true>(bufJ + k * C + i, 1));
        StoreDown<V, true>(columnM + k * d - i, 1,
                           Load<V, true>(bufM + k * C + i, 1));
      }
    }
  }
  return j0;
}

// Not inlined, so that the copy's frame stays out of the passes that do not
// use it; the four-lane form is compiled for AVX2 like its callers.
template <int R, typename V>
  requires(kLanes<V> == 4)
__attribute__((noinline, target("avx2"))) std::ptrdiff_t BufferedPairColumns(
    double* data, const double* twiddleCos, const double* twiddleSin,
    const double* laneCos, const double* laneSin, std::ptrdiff_t d,
    std::ptrdiff_t m, std::ptrdiff_t pairs) {
  return BufferedPairColumnsBody<R, V>(data, twiddleCos, twiddleSin, laneCos,
                                       laneSin, d, m, pairs);
}

template <int R, typename V>
  requires(kLanes<V> != 4)
__attribute__((noinline)) std::ptrdiff_t BufferedPairColumns(
    double* data, const double* twiddleCos, const double* twiddleSin,
    const double* laneCos, const double* laneSin, std::ptrdiff_t d,
    std::ptrdiff_t m, std::ptrdiff_t pairs) {
  return BufferedPairColumnsBody<R, V>(data, twiddleCos, twiddleSin, laneCos,
                                       laneSin, d, m, pairs);
}

// The chunks of BufferedPairColumns with the twiddles of the blocks from
// their recurrences (RecurrenceTwiddles) at a stage of length R m: the
// chunks from column 1 on take consecutive blocks.  Four lanes only.
template <int R, typename V>
  requires(kLanes<V> == 4)
__attribute__((noinline, target("avx2"))) std::ptrdiff_t
BufferedRecurrencePairColumns(double* data, std::ptrdiff_t m,
                              std::ptrdiff_t pairs) {
  RecurrenceTwiddles<R, V> recurrence(static_cast<std::int64_t>(R) * m);
  return BufferedPairColumnsBody<R, V, true>(data, nullptr, nullptr, nullptr,
                                             nullptr, m, m, pairs,
                                             &recurrence);
}

// Whether rows `distance` doubles apart crowd into a few sets of the data
// caches (a distance of a multiple of 1 KiB, from 2 KiB on): then the passes
// go through a local copy.
QEN_REAL_PASS_INLINE bool LinesShareCacheSets(std::ptrdiff_t distance) {
  return distance >= 256 && distance % 128 == 0;
}

// Radices whose middle column (m/2 for even m) a spare lane of the last
// block of pairs can take: those whose scalar middle-column codelet is the
// complex body on the twiddled column.
template <int R>
inline constexpr bool kMiddleInLane = R == 8 || R == 10 || R == 16 || R == 32;

// The last `count` pairs (0 < count < W) from j0 on in one block.  With
// `middle` (even m, R with kMiddleInLane, j0 + count = m/2), lanes
// count .. W-1 take column m/2 as the pair (m/2, m/2) whose imaginary parts
// are zero: row 0 as (c_0, 0), row k twiddled to (c w_re c_k, w_im c_k), and
// of the outputs only the bins below n/2, rows 0 .. r/2-1 from the J side
// and r/2 .. r-1 from the M side, the scalar middle-column codelet's
// operations and stores.  Without it lanes count-1 .. W-1 all take pair
// j0 + count - 1, so they read and write the same values and no column
// beyond the pairs is touched.
template <int R, typename V>
QEN_REAL_PASS_INLINE void PairTailBlock(double* data, const double* twiddleCos,
                                        const double* twiddleSin,
                                        std::ptrdiff_t s, std::ptrdiff_t d,
                                        std::ptrdiff_t m, std::ptrdiff_t j0,
                                        std::ptrdiff_t count, bool middle) {
  using real_lanes::LoadAt;
  using real_lanes::StoreAt;
  constexpr int W = kLanes<V>;
  std::ptrdiff_t offsetJ[W], offsetM[W], offsetW[W];
  V isMiddle;
  for (int l = 0; l < W; ++l) {
    const std::ptrdiff_t e = l < count ? l : (middle ? count : count - 1);
    offsetJ[l] = e * s;
    offsetM[l] = -e * s;
    offsetW[l] = e * (R - 1);
    isMiddle[l] = middle && l >= count ? 1.0 : 0.0;
  }
  const auto mask = isMiddle != 0.0;
  double* columnJ = data + j0 * s;
  double* columnM = data + (m - j0) * s;
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  V br[R], bi[R], yJ[R], yM[R];
  br[0] = LoadAt<V>(columnJ, offsetJ);
  bi[0] = LoadAt<V>(columnM, offsetM);
  if (middle) bi[0] = mask ? V{} : bi[0];
  for (int k = 1; k < R; ++k) {
    const V xJ = LoadAt<V>(columnJ + k * d, offsetJ);
    const V xM = LoadAt<V>(columnM + k * d, offsetM);
    const V c = LoadAt<V>(twiddleCos + w + (k - 1), offsetW);
    const V sn = LoadAt<V>(twiddleSin + w + (k - 1), offsetW);
    const V cxJ = c * xJ;
    const V sxJ = sn * xJ;
    br[k] = cxJ - sn * xM;
    bi[k] = sxJ + c * xM;
    if (middle) {
      br[k] = mask ? cxJ : br[k];
      bi[k] = mask ? sxJ : bi[k];
    }
  }
  PairButterfly<R, V>(br, bi, yJ, yM);
  // The stores a middle lane skips: rows r/2 .. r-1 of J, 0 .. r/2-1 of M.
  const std::ptrdiff_t lanes = middle ? count : W;
  for (int q = 0; q < R; ++q) {
    if (2 * q < R) {
      StoreAt<V>(columnJ + q * d, offsetJ, yJ[q]);
      for (std::ptrdiff_t l = 0; l < lanes; ++l) {
        columnM[q * d + offsetM[l]] = yM[q][l];
      }
    } else {
      for (std::ptrdiff_t l = 0; l < lanes; ++l) {
        columnJ[q * d + offsetJ[l]] = yJ[q][l];
      }
      StoreAt<V>(columnM + q * d, offsetM, yM[q]);
    }
  }
}

// The stages with unit stride whose m is fixed at compile time
// (DataRows): m = 32 of radix 32 (every power of two from 1024 on ends in
// that stage), m = 10 and 100 of radix 10.
template <int R>
QEN_REAL_PASS_INLINE bool FixedPairRows(std::ptrdiff_t m) {
  if constexpr (R == 32) return m == 32;
  if constexpr (R == 10) return m == 10 || m == 100;
  return false;
}

// The blocks of PairColumns after the buffered chunks, from pair j on:
// blocks of W pairs, then the rest in one block.  kM nonzero fixes m (unit
// stride).
template <int R, typename V, bool kUnit, std::ptrdiff_t kM>
QEN_REAL_PASS_INLINE bool PairBlocksFrom(double* data, const double* twiddleCos,
                                         const double* twiddleSin,
                                         const double* laneCos,
                                         const double* laneSin,
                                         std::ptrdiff_t s, std::ptrdiff_t m,
                                         std::ptrdiff_t j) {
  constexpr int W = kLanes<V>;
  if constexpr (kM != 0) m = kM;
  const std::ptrdiff_t d = kM != 0 ? kM : s * m;
  const std::ptrdiff_t pairs = (m - 1) / 2;
  if (laneCos != nullptr) {
    for (; j + W - 1 <= pairs; j += W) {
      TablePairBlock<R, V, kUnit, kM>(data, laneCos, laneSin, s, d, m, j);
    }
  } else {
    for (; j + W - 1 <= pairs; j += W) {
      PairBlock<R, V, kUnit, kM>(data, twiddleCos, twiddleSin, s, d, m, j);
    }
  }
  if (j > pairs) return false;
  const bool middle = kMiddleInLane<R> && m % 2 == 0;
  if (middle && pairs - j + 1 == W - 1) {
    // The last pairs and the middle column fill one block.
    const DataRows<V, kUnit, kM> rows{data + j * s, data + (m - j) * s, s, d};
    PairMiddleBlock<R, V>(rows, twiddleCos, twiddleSin, (j - 1) * (R - 1),
                          laneCos, laneSin, j);
    return true;
  }
  if constexpr (W == 4) {
    if (middle && j == pairs) {
      // One pair and the middle column: the same block on two lanes (its
      // twiddles from the stage table).
      using real_lanes::Lane2;
      const DataRows<Lane2, kUnit, kM> rows{data + j * s, data + (m - j) * s,
                                            s, d};
      PairMiddleBlock<R, Lane2>(rows, twiddleCos, twiddleSin,
                                (j - 1) * (R - 1), nullptr, nullptr, j);
      return true;
    }
  }
  PairTailBlock<R, V>(data, twiddleCos, twiddleSin, s, d, m, j, pairs - j + 1,
                      middle);
  return middle;
}

// All pair columns (j, m-j), j = 1 .. (m-1)/2, of a real twiddle pass of
// radix R: blocks of W pairs, then the rest in one block (or one at a time
// for W = 1).  Column 0 is left alone, and so is column m/2 unless a spare
// lane of that last block can take it (see PairTailBlock); returns whether
// it did.  With laneCos set (four lanes only) the blocks of W pairs and
// that last block, where it has the middle column, take their twiddles from
// the lane-layout copy (FillRealLaneTwiddles).
template <int R, typename V>
QEN_REAL_PASS_INLINE bool PairColumns(double* data, const double* twiddleCos,
                                      const double* twiddleSin,
                                      const double* laneCos,
                                      const double* laneSin,
                                      std::int32_t stride, std::int32_t m) {
  constexpr int W = kLanes<V>;
  if constexpr (W != 4) {
    laneCos = nullptr;
    laneSin = nullptr;
  }
  const std::ptrdiff_t s = stride;
  std::ptrdiff_t j = 1;
  if constexpr (W > 1) {
    if (s == 1 && FixedPairRows<R>(m)) {
      if constexpr (R == 32) {
        return PairBlocksFrom<R, V, true, 32>(data, twiddleCos, twiddleSin,
                                              laneCos, laneSin, 1, m, j);
      } else if constexpr (R == 10) {
        return m == 10 ? PairBlocksFrom<R, V, true, 10>(
                             data, twiddleCos, twiddleSin, laneCos, laneSin,
                             1, m, j)
                       : PairBlocksFrom<R, V, true, 100>(
                             data, twiddleCos, twiddleSin, laneCos, laneSin,
                             1, m, j);
      }
    }
    const std::ptrdiff_t d = s * m;
    if (s == 1) {
      if (R >= 8 && LinesShareCacheSets(d)) {
        j = BufferedPairColumns<R, V>(data, twiddleCos, twiddleSin, laneCos,
                                      laneSin, d, m, (m - 1) / 2);
      }
      return PairBlocksFrom<R, V, true, 0>(data, twiddleCos, twiddleSin,
                                           laneCos, laneSin, 1, m, j);
    }
    return PairBlocksFrom<R, V, false, 0>(data, twiddleCos, twiddleSin,
                                          laneCos, laneSin, s, m, j);
  }
  const std::ptrdiff_t d = s * m;
  const std::ptrdiff_t pairs = (static_cast<std::ptrdiff_t>(m) - 1) / 2;
  for (; j <= pairs; ++j) {
    PairBlock<R, double, true>(data, twiddleCos, twiddleSin, s, d, m, j);
  }
  return false;
}

// The same without a lane-layout copy.
template <int R, typename V>
QEN_REAL_PASS_INLINE bool PairColumns(double* data, const double* twiddleCos,
                                      const double* twiddleSin,
                                      std::int32_t stride, std::int32_t m) {
  return PairColumns<R, V>(data, twiddleCos, twiddleSin, nullptr, nullptr,
                           stride, m);
}

// The samples of W columns as the real bodies read them: sample j of lane l
// at p[l lane + j step] (ColumnSamples) or p[offset[l] + j step]
// (ColumnSamplesAt), loaded where the body uses it.
// A nonzero kStep fixes the step at compile time (see DataRows).
template <typename V, bool kUnit, std::ptrdiff_t kStep = 0>
struct ColumnSamples {
  const double* p;
  std::ptrdiff_t lane;
  std::ptrdiff_t step;
  QEN_REAL_PASS_INLINE V operator[](std::ptrdiff_t j) const {
    return real_lanes::Load<V, kUnit>(p + j * (kStep != 0 ? kStep : step),
                                      lane);
  }
};

template <typename V>
struct ColumnSamplesAt {
  const double* p;
  const std::ptrdiff_t* offset;
  std::ptrdiff_t step;
  QEN_REAL_PASS_INLINE V operator[](std::ptrdiff_t j) const {
    return real_lanes::LoadAt<V>(p + j * step, offset);
  }
};

// Columns u0 .. u0+W-1 of a real first pass, `in` at column u0: column u
// reads in[(u - u0) is + j step], j = 0 .. r-1, and writes its half-complex
// block to out[rows[u - u0] + k os].
template <int R, typename V, bool kUnitIn, bool kUnitOut,
          std::ptrdiff_t kStep = 0>
QEN_REAL_PASS_INLINE void ColumnBlock(const double* in, std::ptrdiff_t is,
                                      std::ptrdiff_t step, double* out,
                                      std::ptrdiff_t os,
                                      const std::ptrdiff_t* rows) {
  V y[R];
  real_body::RealDft<R>(ColumnSamples<V, kUnitIn, kStep>{in, is, step}, y);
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
  V y[R];
  real_body::RealDft<R>(ColumnSamplesAt<V>{in, offsetIn, step}, y);
  for (int k = 0; k < R; ++k) {
    real_lanes::StoreAt<V>(out + k * os, rowsOut, y[k]);
  }
}

// Where the samples of a first-pass column crowd into a few cache sets
// (LinesShareCacheSets), chunks of kBufferedColumns columns are copied out
// before they are transformed.
inline constexpr int kBufferedColumns = 64;

// Chunks of C columns (in_stride and out_stride 1) through a local copy,
// each input line read once (see BufferedPairColumns).  Returns the first
// column not done.
template <int R, typename V, typename BlockOf>
QEN_REAL_PASS_INLINE std::ptrdiff_t BufferedColumnsBody(
    const double* in, std::ptrdiff_t step, double* out, std::ptrdiff_t count,
    BlockOf block) {
  constexpr int W = kLanes<V>;
  constexpr int C = kBufferedColumns;
  static_assert(C % W == 0);
  alignas(32) double buffer[R * C];
  std::ptrdiff_t rows[W];
  std::ptrdiff_t u = 0;
  for (; u + C <= count; u += C) {
    // The next chunk's sample rows and blocks (scattered) are asked for
    // while this chunk is copied out.
    const bool next = u + 2 * C <= count;
    for (int j = 0; j < R; ++j) {
      if (next) {
        for (int i = 0; i < C; i += 8) {
          __builtin_prefetch(in + u + C + i + j * step, 0, 3);
        }
        for (int c = j; c < C; c += R) {
          double* b = out + block(u + C + c);
          for (int k = 0; k < R; k += 8) __builtin_prefetch(b + k, 1, 3);
        }
      }
      for (int i = 0; i < C; i += W) {
        real_lanes::Store<V, true>(
            buffer + j * C + i, 1,
            real_lanes::Load<V, true>(in + u + i + j * step, 1));
      }
    }
    for (int i = 0; i < C; i += W) {
      for (int l = 0; l < W; ++l) rows[l] = block(u + i + l);
      ColumnBlock<R, V, true, true>(buffer + i, 1, C, out, 1, rows);
    }
  }
  return u;
}

template <int R, typename V, typename BlockOf>
  requires(kLanes<V> == 4)
__attribute__((noinline, target("avx2"))) std::ptrdiff_t BufferedColumns(
    const double* in, std::ptrdiff_t step, double* out, std::ptrdiff_t count,
    BlockOf block) {
  return BufferedColumnsBody<R, V>(in, step, out, count, block);
}

template <int R, typename V, typename BlockOf>
  requires(kLanes<V> != 4)
__attribute__((noinline)) std::ptrdiff_t BufferedColumns(
    const double* in, std::ptrdiff_t step, double* out, std::ptrdiff_t count,
    BlockOf block) {
  return BufferedColumnsBody<R, V>(in, step, out, count, block);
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
#define QEN_COLUMN_LOOP_STEP(unitIn, unitOut, fixed)                        \
  for (; u + W <= count; u += W) {                                          \
    for (int l = 0; l < W; ++l) rows[l] = block(u + l);                     \
    ColumnBlock<R, V, unitIn, unitOut, fixed>(in + u * is, is, step, out,   \
                                              os, rows);                    \
  }
#define QEN_COLUMN_LOOP(unitIn, unitOut) QEN_COLUMN_LOOP_STEP(unitIn, unitOut, 0)
    if (is == 1 && os == 1) {
      // The steps of the first passes of 1024 and 4096 (radix 32) and of
      // 1000 (radix 10) are fixed at compile time.
      if (R == 32 && step == 32) {
        QEN_COLUMN_LOOP_STEP(true, true, 32)
      } else if (R == 32 && step == 128) {
        QEN_COLUMN_LOOP_STEP(true, true, 128)
      } else if (R == 10 && step == 100) {
        QEN_COLUMN_LOOP_STEP(true, true, 100)
      }
      if (R >= 8 && LinesShareCacheSets(step)) {
        u = BufferedColumns<R, V>(in, step, out, count, block);
      }
      QEN_COLUMN_LOOP(true, true)
    } else if (is == 1) {
      QEN_COLUMN_LOOP(true, false)
    } else if (os == 1) {
      QEN_COLUMN_LOOP(false, true)
    } else {
      QEN_COLUMN_LOOP(false, false)
    }
#undef QEN_COLUMN_LOOP
#undef QEN_COLUMN_LOOP_STEP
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

// ---- Batches of sub-spectra -------------------------------------------------
//
// The twiddle passes of `count` sub-spectra of m columns `step` apart run
// together: column 0 and the middle column, one column per sub-spectrum,
// with a sub-spectrum per lane; the pairs one sub-spectrum after the other.

// The lane offsets of the sub-spectra t .. t+W-1 (those past the last one
// repeat it).
template <typename V>
QEN_REAL_PASS_INLINE void SubSpectrumOffsets(std::ptrdiff_t t,
                                             std::ptrdiff_t count,
                                             std::ptrdiff_t step,
                                             std::ptrdiff_t* offset) {
  for (int l = 0; l < kLanes<V>; ++l) {
    offset[l] = (t + l < count ? l : count - 1 - t) * step;
  }
}

// Column 0 of the sub-spectra (rows d apart): the real body of radix R on
// each, as RealTwiddleColumnZero computes it.
template <int R, typename V>
QEN_REAL_PASS_INLINE void ColumnZeroLanes(double* data, std::ptrdiff_t d,
                                          std::ptrdiff_t count,
                                          std::ptrdiff_t step) {
  constexpr int W = kLanes<V>;
  std::ptrdiff_t t = 0;
  for (; t + W <= count; t += W) {
    double* p = data + t * step;
    V y[R];
    real_body::RealDft<R>(ColumnSamples<V, false>{p, step, d}, y);
    for (int k = 0; k < R; ++k) {
      real_lanes::Store<V, false>(p + k * d, step, y[k]);
    }
  }
  if constexpr (W == 4) {
    // One or two left: two lanes.
    if (t < count && count - t <= 2) {
      ColumnZeroLanes<R, real_lanes::Lane2>(data + t * step, d, count - t,
                                            step);
      return;
    }
  }
  if (t < count) {
    std::ptrdiff_t offset[W];
    SubSpectrumOffsets<V>(t, count, step, offset);
    double* p = data + t * step;
    V y[R];
    real_body::RealDft<R>(ColumnSamplesAt<V>{p, offset, d}, y);
    for (int k = 0; k < R; ++k) real_lanes::StoreAt<V>(p + k * d, offset, y[k]);
  }
}

// The middle column m/2 (even m) of the sub-spectra, `column` that of the
// first, its twiddles cosColumn[k-1] + i sinColumn[k-1] (the same in every
// sub-spectrum): as the scalar middle-column codelet of the radices with
// kMiddleInLane computes it, row 0 as (c_0, 0), row k twiddled to
// (w_re c_k, w_im c_k), the complex body, then the bins below n/2.
template <int R, typename V>
QEN_REAL_PASS_INLINE void MiddleColumnLanes(double* column, std::ptrdiff_t d,
                                            const double* cosColumn,
                                            const double* sinColumn,
                                            std::ptrdiff_t count,
                                            std::ptrdiff_t step) {
  static_assert(kMiddleInLane<R>);
  using real_lanes::LoadAt;
  using real_lanes::StoreAt;
  constexpr int W = kLanes<V>;
  for (std::ptrdiff_t t = 0; t < count; t += W) {
    if constexpr (W == 4) {
      // One or two left: two lanes.
      if (count - t <= 2) {
        MiddleColumnLanes<R, real_lanes::Lane2>(column + t * step, d,
                                                cosColumn, sinColumn,
                                                count - t, step);
        return;
      }
    }
    std::ptrdiff_t offset[W];
    SubSpectrumOffsets<V>(t, count, step, offset);
    double* p = column + t * step;
    V br[R], bi[R], yr[R], yi[R];
    br[0] = LoadAt<V>(p, offset);
    bi[0] = V{};
    for (int k = 1; k < R; ++k) {
      const V c = LoadAt<V>(p + k * d, offset);
      br[k] = cosColumn[k - 1] * c;
      bi[k] = sinColumn[k - 1] * c;
    }
    codelet_body::Dft<R>(br, bi, yr, yi);
    for (int q = 0; 2 * q + 1 < R; ++q) {
      StoreAt<V>(p + q * d, offset, yr[q]);
      StoreAt<V>(p + (R - 1 - q) * d, offset, yi[q]);
    }
  }
}

// ---- First passes together with the last twiddle stage ---------------------
//
// Where the last two factors of a length are p and r, the scatter first
// pass computes the p sub-transforms of each transform of length p r that
// the last twiddle stage (radix p on m = r columns) then combines.  The
// fused form takes W such transforms at once, one per lane: the first
// passes of their p r columns go to a local copy as vectors over the
// transforms, the twiddle pass runs on the copy (its twiddles, the same in
// every lane, broadcast), and each transform's values go to its place.
// A lane performs the scalar first passes and then the scalar twiddle pass
// of its transform, so it keeps their bits; the loads are whole vectors
// (consecutive transforms read consecutive columns) and no row is reversed.

// Value (column i, row k) of the transforms of the copy at buf[k R + i]:
// the rows of the pair column (j, R-j).
template <int R, typename V>
struct LaneCopyRows {
  V* buf;
  int j;
  QEN_REAL_PASS_INLINE V J(int k) const { return buf[k * R + j]; }
  QEN_REAL_PASS_INLINE V M(int k) const { return buf[k * R + R - j]; }
  QEN_REAL_PASS_INLINE void SetJ(int k, const V& v) const {
    buf[k * R + j] = v;
  }
  QEN_REAL_PASS_INLINE void SetM(int k, const V& v) const {
    buf[k * R + R - j] = v;
  }
};

// Column i of the copy as the samples of a real body.
template <int R, typename V>
struct LaneCopyColumn {
  const V* p;  // row 0 of the column
  QEN_REAL_PASS_INLINE V operator[](int k) const { return p[k * R]; }
};

// The twiddles of one pair column, row k's at c[k-1], sn[k-1], in every
// lane.
template <typename V>
struct SplatTwiddles {
  const double* c;
  const double* sn;
  QEN_REAL_PASS_INLINE V Cos(int k) const {
    return real_lanes::Splat<V>(c[k - 1]);
  }
  QEN_REAL_PASS_INLINE V Sin(int k) const {
    return real_lanes::Splat<V>(sn[k - 1]);
  }
};

// The real twiddle pass of radix P on m = R columns, on the copy: column
// 0 as RealTwiddleColumnZero, the pairs as PairColumns, the middle column
// (even R) as the scalar middle-column codelet of the radices with
// kMiddleInLane.
template <int P, int R, typename V>
QEN_REAL_PASS_INLINE void LaneCopyTwiddlePass(V* buf, const double* twiddleCos,
                                              const double* twiddleSin) {
  static_assert(kMiddleInLane<P>);
  {
    V y[P];
    real_body::RealDft<P>(LaneCopyColumn<R, V>{buf}, y);
    for (int k = 0; k < P; ++k) buf[k * R] = y[k];
  }
  for (int j = 1; 2 * j < R; ++j) {
    const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(j - 1) * (P - 1);
    TablePairBlock<P, V>(LaneCopyRows<R, V>{buf, j},
                         SplatTwiddles<V>{twiddleCos + w, twiddleSin + w});
  }
  if constexpr (R % 2 == 0) {
    constexpr int h = R / 2;
    const double* cosColumn = twiddleCos + (h - 1) * (P - 1);
    const double* sinColumn = twiddleSin + (h - 1) * (P - 1);
    V br[P], bi[P], yr[P], yi[P];
    br[0] = buf[h];
    bi[0] = V{};
    for (int k = 1; k < P; ++k) {
      const V c = buf[k * R + h];
      br[k] = cosColumn[k - 1] * c;
      bi[k] = sinColumn[k - 1] * c;
    }
    codelet_body::Dft<P>(br, bi, yr, yi);
    for (int q = 0; 2 * q + 1 < P; ++q) {
      buf[q * R + h] = yr[q];
      buf[(P - 1 - q) * R + h] = yi[q];
    }
  }
}

// The fused pass (RealFusedFirstPass in fft/passes.h): transform t reads
// row k, sample j at in[t is + k rowStep + j step] and its spectrum goes to
// out[blocks[t] + (k R + i) os].  W transforms at a time; the last group
// repeats its last transform in the lanes past the count (those lanes
// write the same values to the same places).
template <int P, int R, typename V>
QEN_REAL_PASS_INLINE void FusedFirstPass(
    const double* in, double* out, std::ptrdiff_t is, std::ptrdiff_t rowStep,
    std::ptrdiff_t step, std::ptrdiff_t os, const double* twiddleCos,
    const double* twiddleSin, const std::ptrdiff_t* blocks,
    std::int32_t count) {
  constexpr int W = kLanes<V>;
  V buf[P * R];
  std::ptrdiff_t offset[W], rows[W];
  for (std::ptrdiff_t t = 0; t < count; t += W) {
    const double* p = in + t * is;
    if (is == 1 && t + W <= count) {
      for (int k = 0; k < P; ++k) {
        real_body::RealDft<R>(ColumnSamples<V, true>{p + k * rowStep, 1, step},
                              buf + k * R);
      }
    } else {
      for (int l = 0; l < W; ++l) {
        offset[l] = (t + l < count ? l : count - 1 - t) * is;
      }
      for (int k = 0; k < P; ++k) {
        real_body::RealDft<R>(ColumnSamplesAt<V>{p + k * rowStep, offset, step},
                              buf + k * R);
      }
    }
    for (int l = 0; l < W; ++l) {
      rows[l] = blocks[t + l < count ? t + l : count - 1];
    }
    LaneCopyTwiddlePass<P, R, V>(buf, twiddleCos, twiddleSin);
    if (os == 1) {
      for (int k = 0; k < P; ++k) {
        real_lanes::StoreAcrossRowsAt<V, R>(out + k * R, rows, buf + k * R);
      }
    } else {
      for (int k = 0; k < P * R; ++k) {
        real_lanes::StoreAt<V>(out + k * os, rows, buf[k]);
      }
    }
  }
}

// The fused pass at unit in_stride where the sample rows crowd into a few
// cache sets (LinesShareCacheSets of the sample step): groups of
// kBufferedTransforms transforms, a cache line of every sample (k, j), are
// copied out first, sample (k, j) of the group's transform t at
// copy[(k R + j) G + t], and the fused pass runs on the copy.  Every input
// line is read once, where the lanes straight in the data would read each
// line for two groups of four and the lines of a group (a few sets, many
// ways) push each other out between them.  The transforms before the
// first line boundary and after the last whole group run straight in the
// data.
inline constexpr int kBufferedTransforms = 8;

template <int P, int R, typename V>
QEN_REAL_PASS_INLINE void BufferedFusedFirstPass(
    const double* in, double* out, std::ptrdiff_t rowStep, std::ptrdiff_t step,
    std::ptrdiff_t os, const double* twiddleCos, const double* twiddleSin,
    const std::ptrdiff_t* blocks, std::int32_t count) {
  using real_lanes::Load;
  using real_lanes::Store;
  constexpr int G = kBufferedTransforms;
  constexpr int W = kLanes<V>;
  static_assert(G % W == 0);
  alignas(64) double copy[P * R * G];
  // The transforms up to the first line boundary of the input.
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(in);
  std::int32_t t = address % 8 == 0
                       ? static_cast<std::int32_t>((64 - address % 64) % 64 / 8)
                       : 0;
  if (t > count) t = count;
  if (t > 0) {
    FusedFirstPass<P, R, V>(in, out, 1, rowStep, step, os, twiddleCos,
                            twiddleSin, blocks, t);
  }
  for (; t + G <= count; t += G) {
    const double* p = in + t;
    // The next group's lines (the next line of each sample) are asked for
    // while this group's are copied.
    const bool next = t + 2 * G <= count;
    for (int k = 0; k < P; ++k) {
      for (int j = 0; j < R; ++j) {
        const double* line = p + k * rowStep + j * step;
        if (next) __builtin_prefetch(line + G, 0, 3);
        double* to = copy + (k * R + j) * G;
        for (int l = 0; l < G; l += W) {
          Store<V, true>(to + l, 1, Load<V, true>(line + l, 1));
        }
      }
    }
    FusedFirstPass<P, R, V>(copy, out, 1, R * G, G, os, twiddleCos,
                            twiddleSin, blocks + t, G);
  }
  if (t < count) {
    FusedFirstPass<P, R, V>(in + t, out, 1, rowStep, step, os, twiddleCos,
                            twiddleSin, blocks + t, count - t);
  }
}

#undef QEN_REAL_PASS_INLINE
#undef QEN_REAL_PASS_INLINE_LAMBDA

}  // namespace qen::real_pass
