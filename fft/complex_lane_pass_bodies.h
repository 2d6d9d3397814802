// The complex first and twiddle passes written once as templates on their
// value type V: `double` (one column at a time), or a small vector of doubles
// with one lane per column.  The scalar table entries of radix 2, 3, 4 and 5
// are the V = double forms; complex_lane_passes.cpp instantiates the vector
// forms.  The butterflies are the codelet bodies of codelet_bodies.h, so each
// lane performs exactly the scalar operations in the scalar order.
//
// The vector forms read and write the columns in one of two layouts, chosen
// per call from the arrays given:
//   Split:  separate re and im arrays; columns `stride` apart are loaded with
//           one vector load when the stride is 1, element by element
//           otherwise.
//   Pairs:  interleaved complex values (im == re + 1, stride >= 2): each
//           column's (re, im) pair is loaded whole and the pairs are
//           deinterleaved in registers.  For four lanes this leaves the
//           columns in lane order 0, 2, 1, 3; twiddles and stores use the
//           same order, so every column still meets its own twiddles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fft/codelets/codelet_bodies.h"

// The lane types pass through inlined functions only; their argument ABI
// never matters.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen::lane_pass {

#define QEN_LANE_INLINE inline __attribute__((always_inline))
#define QEN_LANE_INLINE_LAMBDA __attribute__((always_inline))

typedef double Lane2 __attribute__((vector_size(16)));
typedef double Lane4 __attribute__((vector_size(32)));

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);

enum class Layout { Split, Pairs };

// The column held by lane l.
template <typename V, Layout L>
constexpr int ColumnOfLane(int l) {
  return (kLanes<V> == 4 && L == Layout::Pairs && (l == 1 || l == 2)) ? 3 - l
                                                                       : l;
}

template <typename V>
QEN_LANE_INLINE V LoadU(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename V>
QEN_LANE_INLINE void StoreU(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// Lanes (a0, b0, a2, b2) and (a1, b1, a3, b3); for two lanes (a0, b0) and
// (a1, b1).
template <typename V>
QEN_LANE_INLINE V UnpackLo(const V& a, const V& b) {
  if constexpr (kLanes<V> == 4) {
    return __builtin_shufflevector(a, b, 0, 4, 2, 6);
  } else {
    return __builtin_shufflevector(a, b, 0, 2);
  }
}

template <typename V>
QEN_LANE_INLINE V UnpackHi(const V& a, const V& b) {
  if constexpr (kLanes<V> == 4) {
    return __builtin_shufflevector(a, b, 1, 5, 3, 7);
  } else {
    return __builtin_shufflevector(a, b, 1, 3);
  }
}

// The low halves of a and b, and the high halves (four lanes).
QEN_LANE_INLINE Lane4 LowHalves(const Lane4& a, const Lane4& b) {
  return __builtin_shufflevector(a, b, 0, 1, 4, 5);
}
QEN_LANE_INLINE Lane4 HighHalves(const Lane4& a, const Lane4& b) {
  return __builtin_shufflevector(a, b, 2, 3, 6, 7);
}
QEN_LANE_INLINE Lane2 LowHalf(const Lane4& a) {
  return __builtin_shufflevector(a, a, 0, 1);
}
QEN_LANE_INLINE Lane2 HighHalf(const Lane4& a) {
  return __builtin_shufflevector(a, a, 2, 3);
}
QEN_LANE_INLINE Lane4 Concat(const Lane2& a, const Lane2& b) {
  return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}

// Transposes the 4 x 4 (or 2 x 2) block of rows t[0..W-1] in place.
template <typename V>
QEN_LANE_INLINE void Transpose(V* t) {
  if constexpr (kLanes<V> == 4) {
    const Lane4 a = UnpackLo(t[0], t[1]), b = UnpackHi(t[0], t[1]);
    const Lane4 c = UnpackLo(t[2], t[3]), d = UnpackHi(t[2], t[3]);
    t[0] = LowHalves(a, c);
    t[1] = LowHalves(b, d);
    t[2] = HighHalves(a, c);
    t[3] = HighHalves(b, d);
  } else {
    const Lane2 a = UnpackLo(t[0], t[1]), b = UnpackHi(t[0], t[1]);
    t[0] = a;
    t[1] = b;
  }
}

// The lanes of a vector v loaded from W consecutive doubles, put in the
// lane order of the layout.
template <typename V, Layout L>
QEN_LANE_INLINE V ToLaneOrder(const V& v) {
  if constexpr (kLanes<V> == 4 && L == Layout::Pairs) {
    return __builtin_shufflevector(v, v, 0, 2, 1, 3);
  } else {
    return v;
  }
}

// W values p[c step], c = 0 .. W-1, in the lane order of the layout.
template <typename V, Layout L>
QEN_LANE_INLINE V Gather(const double* p, std::ptrdiff_t step) {
  if constexpr (kLanes<V> == 1) {
    return p[0];
  } else if constexpr (kLanes<V> == 2) {
    return V{p[ColumnOfLane<V, L>(0) * step], p[ColumnOfLane<V, L>(1) * step]};
  } else {
    static_assert(kLanes<V> == 4);
    return V{p[ColumnOfLane<V, L>(0) * step], p[ColumnOfLane<V, L>(1) * step],
             p[ColumnOfLane<V, L>(2) * step], p[ColumnOfLane<V, L>(3) * step]};
  }
}

template <typename V, Layout L>
QEN_LANE_INLINE void Scatter(double* p, std::ptrdiff_t step, const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[0] = v;
  } else {
    for (int l = 0; l < kLanes<V>; ++l) p[ColumnOfLane<V, L>(l) * step] = v[l];
  }
}

// The values of W columns `step` doubles apart, starting at (re, im).
template <typename V, Layout L>
QEN_LANE_INLINE void LoadColumns(const double* re, const double* im,
                                 std::ptrdiff_t step, V* xr, V* xi) {
  if constexpr (kLanes<V> == 1) {
    *xr = re[0];
    *xi = im[0];
  } else if constexpr (L == Layout::Pairs) {
    V a, b;
    if constexpr (kLanes<V> == 4) {
      if (step == 2) {
        a = LoadU<Lane4>(re);
        b = LoadU<Lane4>(re + 4);
      } else {
        a = Concat(LoadU<Lane2>(re), LoadU<Lane2>(re + step));
        b = Concat(LoadU<Lane2>(re + 2 * step), LoadU<Lane2>(re + 3 * step));
      }
    } else {
      a = LoadU<Lane2>(re);
      b = LoadU<Lane2>(re + step);
    }
    *xr = UnpackLo(a, b);
    *xi = UnpackHi(a, b);
  } else {
    if (step == 1) {
      *xr = LoadU<V>(re);
      *xi = LoadU<V>(im);
    } else {
      *xr = Gather<V, L>(re, step);
      *xi = Gather<V, L>(im, step);
    }
  }
}

template <typename V, Layout L>
QEN_LANE_INLINE void StoreColumns(double* re, double* im, std::ptrdiff_t step,
                                  const V& yr, const V& yi) {
  if constexpr (kLanes<V> == 1) {
    re[0] = yr;
    im[0] = yi;
  } else if constexpr (L == Layout::Pairs) {
    // Columns (0, 1) in lo, (2, 3) in hi; for two lanes column 0 and 1.
    const V lo = UnpackLo(yr, yi);
    const V hi = UnpackHi(yr, yi);
    if constexpr (kLanes<V> == 4) {
      if (step == 2) {
        StoreU(re, lo);
        StoreU(re + 4, hi);
      } else {
        StoreU(re, LowHalf(lo));
        StoreU(re + step, HighHalf(lo));
        StoreU(re + 2 * step, LowHalf(hi));
        StoreU(re + 3 * step, HighHalf(hi));
      }
    } else {
      StoreU(re, lo);
      StoreU(re + step, hi);
    }
  } else {
    if (step == 1) {
      StoreU(re, yr);
      StoreU(im, yi);
    } else {
      Scatter<V, L>(re, step, yr);
      Scatter<V, L>(im, step, yi);
    }
  }
}

// The values of W columns at re + at[c], im + at[c] (c the column).
template <typename V, Layout L>
QEN_LANE_INLINE void StoreColumnsAt(double* re, double* im,
                                    const std::ptrdiff_t* at, const V& yr,
                                    const V& yi) {
  if constexpr (kLanes<V> == 1) {
    re[at[0]] = yr;
    im[at[0]] = yi;
  } else if constexpr (L == Layout::Pairs) {
    const V lo = UnpackLo(yr, yi);
    const V hi = UnpackHi(yr, yi);
    if constexpr (kLanes<V> == 4) {
      StoreU(re + at[0], LowHalf(lo));
      StoreU(re + at[1], HighHalf(lo));
      StoreU(re + at[2], LowHalf(hi));
      StoreU(re + at[3], HighHalf(hi));
    } else {
      StoreU(re + at[0], lo);
      StoreU(re + at[1], hi);
    }
  } else {
    for (int l = 0; l < kLanes<V>; ++l) {
      re[at[ColumnOfLane<V, L>(l)]] = yr[l];
      im[at[ColumnOfLane<V, L>(l)]] = yi[l];
    }
  }
}

// ---- First pass -------------------------------------------------------------

// Bins 0 .. R-1 of W transforms, transform c's bin k at at[c] + k os.
template <int R, typename V, Layout L>
QEN_LANE_INLINE void StoreTransforms(double* re, double* im, std::ptrdiff_t os,
                                     const std::ptrdiff_t* at, const V* yr,
                                     const V* yi) {
  constexpr int W = kLanes<V>;
  int k = 0;
  if constexpr (W == 4 && L == Layout::Pairs) {
    if (os == 2) {
      // Bins k, k+1 of one transform are four consecutive doubles.
      for (; k + 2 <= R; k += 2) {
        const Lane4 lo0 = UnpackLo(yr[k], yi[k]);  // transforms 0, 1
        const Lane4 hi0 = UnpackHi(yr[k], yi[k]);  // transforms 2, 3
        const Lane4 lo1 = UnpackLo(yr[k + 1], yi[k + 1]);
        const Lane4 hi1 = UnpackHi(yr[k + 1], yi[k + 1]);
        StoreU(re + at[0] + 2 * k, LowHalves(lo0, lo1));
        StoreU(re + at[1] + 2 * k, HighHalves(lo0, lo1));
        StoreU(re + at[2] + 2 * k, LowHalves(hi0, hi1));
        StoreU(re + at[3] + 2 * k, HighHalves(hi0, hi1));
      }
    }
  }
  if constexpr (W > 1 && L == Layout::Split && R % W == 0) {
    if (os == 1) {
      // W bins of one transform are W consecutive doubles.
      for (; k + W <= R; k += W) {
        V tr[W], ti[W];
        for (int l = 0; l < W; ++l) {
          tr[l] = yr[k + l];
          ti[l] = yi[k + l];
        }
        Transpose(tr);
        Transpose(ti);
        for (int l = 0; l < W; ++l) {
          StoreU(re + at[l] + k, tr[l]);
          StoreU(im + at[l] + k, ti[l]);
        }
      }
    }
  }
  for (; k < R; ++k) {
    StoreColumnsAt<V, L>(re + k * os, im + k * os, at, yr[k], yi[k]);
  }
}

// W transforms of radix R: transform c reads item j at c inLane + j inRow
// and writes bin k to at[c] + k os.
template <int R, typename V, Layout L, bool kStream = false>
QEN_LANE_INLINE void FirstPassBlock(const double* in_re, const double* in_im,
                                    double* out_re, double* out_im,
                                    std::ptrdiff_t inRow, std::ptrdiff_t inLane,
                                    std::ptrdiff_t os,
                                    const std::ptrdiff_t* at) {
  if constexpr (kStream && R == 32 &&
                (L == Layout::Pairs || kLanes<V> == 1)) {
    // Items loaded where the body uses them, each bin straight to its
    // place (the W transforms' outputs are neighbours here; the grouped
    // passes, whose outputs lie far apart, store pairs of bins instead).
    codelet_body::Dft32From<V>(
        [&](int j, V* r, V* i) QEN_LANE_INLINE_LAMBDA {
          LoadColumns<V, L>(in_re + j * inRow, in_im + j * inRow, inLane, r,
                            i);
        },
        [&](int k, const V& r, const V& i) QEN_LANE_INLINE_LAMBDA {
          StoreColumnsAt<V, L>(out_re + k * os, out_im + k * os, at, r, i);
        });
    return;
  }
  V xr[R], xi[R], yr[R], yi[R];
  for (int j = 0; j < R; ++j) {
    LoadColumns<V, L>(in_re + j * inRow, in_im + j * inRow, inLane, &xr[j],
                      &xi[j]);
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  StoreTransforms<R, V, L>(out_re, out_im, os, at, yr, yi);
}

// Two transforms of two groups in four lanes (interleaved data only): the
// columns are group g's and group g+1's values of transform t, then the same
// of transform t+1; group g+1 reads `group` doubles after group g, transform
// t+1 `next` doubles after transform t.  Transform c (the column) reads item
// j at j inRow from its start and writes bin k to at[c] + k os.
template <int R, Layout L>
QEN_LANE_INLINE void FirstPassPairBlock(const double* in_re, double* out_re,
                                        double* out_im, std::ptrdiff_t inRow,
                                        std::ptrdiff_t group,
                                        std::ptrdiff_t next, std::ptrdiff_t os,
                                        const std::ptrdiff_t* at) {
  static_assert(L == Layout::Pairs);
  Lane4 xr[R], xi[R], yr[R], yi[R];
  for (int j = 0; j < R; ++j) {
    const double* p = in_re + j * inRow;
    Lane4 a, b;
    if (group == 2) {
      a = LoadU<Lane4>(p);
      b = LoadU<Lane4>(p + next);
    } else {
      a = Concat(LoadU<Lane2>(p), LoadU<Lane2>(p + group));
      b = Concat(LoadU<Lane2>(p + next), LoadU<Lane2>(p + next + group));
    }
    xr[j] = UnpackLo(a, b);
    xi[j] = UnpackHi(a, b);
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  StoreTransforms<R, Lane4, L>(out_re, out_im, os, at, yr, yi);
}

// Transforms t0 .. t0+W-1 of a first pass (see ComplexFirstPass in
// passes.h).
template <int R, typename V, Layout L>
QEN_LANE_INLINE void FirstPassTransforms(const double* in_re,
                                         const double* in_im, double* out_re,
                                         double* out_im, std::ptrdiff_t is,
                                         std::ptrdiff_t os, std::ptrdiff_t h,
                                         std::ptrdiff_t t0) {
  const std::ptrdiff_t a = t0 * is;
  const std::ptrdiff_t o = t0 * R * os;
  std::ptrdiff_t at[kLanes<V>];
  for (int c = 0; c < kLanes<V>; ++c) at[c] = c * R * os;
  FirstPassBlock<R, V, L, true>(in_re + a, in_im + a, out_re + o, out_im + o,
                                h * is, is, os, at);
}

// The transforms from t on, W at a time, then two at a time when W is 4,
// then one at a time.
template <int R, typename V, Layout L>
QEN_LANE_INLINE void FirstPassColumns(const double* in_re, const double* in_im,
                                      double* out_re, double* out_im,
                                      std::ptrdiff_t is, std::ptrdiff_t os,
                                      std::ptrdiff_t h) {
  std::ptrdiff_t t = 0;
  if constexpr (kLanes<V> > 1) {
    for (; t + kLanes<V> <= h; t += kLanes<V>) {
      FirstPassTransforms<R, V, L>(in_re, in_im, out_re, out_im, is, os, h, t);
    }
  }
  if constexpr (kLanes<V> == 4) {
    if (t + 2 <= h) {
      FirstPassTransforms<R, Lane2, L>(in_re, in_im, out_re, out_im, is, os, h,
                                       t);
      t += 2;
    }
  }
  for (; t < h; ++t) {
    FirstPassTransforms<R, double, Layout::Split>(in_re, in_im, out_re, out_im,
                                                  is, os, h, t);
  }
}

// Interleaved input and output take the Pairs layout, anything else Split.
template <int R, typename V>
QEN_LANE_INLINE void LaneFirstPass(const double* in_re, const double* in_im,
                                   double* out_re, double* out_im,
                                   std::int32_t in_stride,
                                   std::int32_t out_stride,
                                   std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t h = howmany;
  if constexpr (kLanes<V> > 1) {
    if (in_im == in_re + 1 && out_im == out_re + 1 && is >= 2 && os >= 2) {
      if constexpr (R == 32 && kLanes<V> == 4) {
        if (is == 2 && os == 2 && h == 32) {
          // The first pass of 1024 on adjacent values: its steps as
          // constants, so that the rows are fixed offsets from one pointer.
          FirstPassColumns<R, V, Layout::Pairs>(in_re, in_im, out_re, out_im,
                                                2, 2, 32);
          return;
        }
      }
      FirstPassColumns<R, V, Layout::Pairs>(in_re, in_im, out_re, out_im, is,
                                            os, h);
      return;
    }
  }
  FirstPassColumns<R, V, Layout::Split>(in_re, in_im, out_re, out_im, is, os,
                                        h);
}

// The first passes of `groups` sub-transforms at once (see
// ComplexFirstPassGroups in passes.h): for each transform t, the groups W at
// a time, one lane per group, then two at a time when W is 4, then one at a
// time.
template <int R, typename V, Layout L>
QEN_LANE_INLINE void GroupFirstPassColumns(
    const double* in_re, const double* in_im, double* out_re, double* out_im,
    std::ptrdiff_t is, std::ptrdiff_t os, std::ptrdiff_t h, std::ptrdiff_t G,
    std::ptrdiff_t gis, const std::ptrdiff_t* gout) {
  // Four lanes with two groups left over (interleaved data): those two
  // groups take two transforms at a time in FirstPassPairBlock.
  const std::ptrdiff_t whole = G - G % kLanes<V>;
  const bool pairRest =
      kLanes<V> == 4 && L == Layout::Pairs && G - whole >= 2 && h >= 2;
  for (std::ptrdiff_t t = 0; t < h; ++t) {
    const double* ir = in_re + t * is;
    const double* ii = in_im + t * is;
    double* orr = out_re + t * R * os;
    double* oi = out_im + t * R * os;
    std::ptrdiff_t g = 0;
    if constexpr (kLanes<V> > 1) {
      for (; g + kLanes<V> <= G; g += kLanes<V>) {
        FirstPassBlock<R, V, L>(ir + g * gis, ii + g * gis, orr, oi, h * is,
                                gis, os, gout + g);
      }
    }
    if constexpr (kLanes<V> == 4 && L == Layout::Pairs) {
      if (pairRest) {
        if (t % 2 == 0 && t + 1 < h) {
          const std::ptrdiff_t at[4] = {gout[g], gout[g + 1],
                                        gout[g] + R * os,
                                        gout[g + 1] + R * os};
          FirstPassPairBlock<R, L>(ir + g * gis, orr, oi, h * is, gis, is,
                                   os, at);
          g += 2;
        } else if (t % 2 == 1) {
          g += 2;
        }
      }
    }
    if constexpr (kLanes<V> == 4) {
      if (g + 2 <= G) {
        FirstPassBlock<R, Lane2, L>(ir + g * gis, ii + g * gis, orr, oi,
                                    h * is, gis, os, gout + g);
        g += 2;
      }
    }
    for (; g < G; ++g) {
      FirstPassBlock<R, double, Layout::Split>(ir + g * gis, ii + g * gis, orr,
                                               oi, h * is, gis, os, gout + g);
    }
  }
}

template <int R, typename V>
QEN_LANE_INLINE void LaneGroupFirstPass(
    const double* in_re, const double* in_im, double* out_re, double* out_im,
    std::int32_t in_stride, std::int32_t out_stride, std::int32_t howmany,
    std::int32_t groups, std::ptrdiff_t group_in_step,
    const std::ptrdiff_t* group_out) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const bool pairs = in_im == in_re + 1 && out_im == out_re + 1 && is >= 2 &&
                     os >= 2 && group_in_step >= 2;
  if constexpr (kLanes<V> == 4 && (R == 10 || R == 32)) {
    if (pairs && os == 2 && group_in_step == 2) {
      // Adjacent groups and output values (the four-lane passes of the
      // radices that run the long transforms): the steps constants in the
      // inlined body (the stride between a group's inputs stays a
      // variable).
      GroupFirstPassColumns<R, V, Layout::Pairs>(in_re, in_im, out_re,
                                                 out_im, is, 2, howmany,
                                                 groups, 2, group_out);
      return;
    }
  }
  if (pairs) {
    GroupFirstPassColumns<R, V, Layout::Pairs>(in_re, in_im, out_re, out_im,
                                               is, os, howmany, groups,
                                               group_in_step, group_out);
    return;
  }
  GroupFirstPassColumns<R, V, Layout::Split>(in_re, in_im, out_re, out_im, is,
                                             os, howmany, groups,
                                             group_in_step, group_out);
}

// ---- Twiddle pass -----------------------------------------------------------

// Calls row(k, c, s) for k = 1 .. R-1 with the twiddles c + i s of row k
// of columns j0 .. j0+W-1.  The twiddles of column j are the R-1
// consecutive values from (j-1)(R-1), read W at a time and transposed in
// registers; the last W of a column end the column (rows already done are
// skipped).  With fewer than W twiddles per column the loads of a `wide`
// block may read up to W-1 values past its last column (the caller checks
// they are inside the table); otherwise they are gathered.  Column 0 has no
// twiddles: in a block from column 0 (kFirst) its lane gets zeros, and the
// caller keeps its untwiddled values.
template <int R, typename V, Layout L, bool kFirst, typename Row>
QEN_LANE_INLINE void ForEachTwiddleRow(const double* twiddleCos,
                                       const double* twiddleSin,
                                       std::ptrdiff_t j0, bool wide,
                                       const Row& row) {
  constexpr int W = kLanes<V>;
  const std::ptrdiff_t w = (j0 - 1) * (R - 1);
  if constexpr (W > 1 && R - 1 >= W) {
    for (int g = 0; g < R - 1; g += W) {
      const int from = g + W <= R - 1 ? g : R - 1 - W;
      V tc[W], ts[W];
      for (int l = 0; l < W; ++l) {
        const int col = ColumnOfLane<V, L>(l);
        if (kFirst && col == 0) {
          tc[l] = V{};
          ts[l] = V{};
        } else {
          const std::ptrdiff_t a = w + col * (R - 1) + from;
          tc[l] = LoadU<V>(twiddleCos + a);
          ts[l] = LoadU<V>(twiddleSin + a);
        }
      }
      Transpose(tc);
      Transpose(ts);
      for (int i = 0; i < W; ++i) {
        if (from + i >= g) row(1 + from + i, tc[i], ts[i]);
      }
    }
    return;
  }
  if constexpr (kFirst) {
    for (int k = 1; k < R; ++k) {
      V c, s;
      for (int l = 0; l < W; ++l) {
        const int col = ColumnOfLane<V, L>(l);
        const std::ptrdiff_t a = (col - 1) * (R - 1) + (k - 1);
        c[l] = col == 0 ? 0.0 : twiddleCos[a];
        s[l] = col == 0 ? 0.0 : twiddleSin[a];
      }
      row(k, c, s);
    }
    return;
  }
  if constexpr (W > 1 && R == 2) {
    // Consecutive columns have consecutive twiddles.
    row(1, ToLaneOrder<V, L>(LoadU<V>(twiddleCos + w)),
        ToLaneOrder<V, L>(LoadU<V>(twiddleSin + w)));
    return;
  }
  if constexpr (W > 1) {
    if (wide) {
      V tc[W], ts[W];
      for (int l = 0; l < W; ++l) {
        const std::ptrdiff_t a = w + ColumnOfLane<V, L>(l) * (R - 1);
        tc[l] = LoadU<V>(twiddleCos + a);
        ts[l] = LoadU<V>(twiddleSin + a);
      }
      Transpose(tc);
      Transpose(ts);
      for (int i = 0; i < R - 1; ++i) row(1 + i, tc[i], ts[i]);
      return;
    }
  }
  for (int k = 1; k < R; ++k) {
    row(k, Gather<V, L>(twiddleCos + w + (k - 1), R - 1),
        Gather<V, L>(twiddleSin + w + (k - 1), R - 1));
  }
}

// Whether the wide twiddle loads of the block of W columns from j0 (W
// values from the start of each column of fewer than W twiddles) stay
// inside the table of (m-1)(R-1) values.
template <int R, int W>
QEN_LANE_INLINE bool WideTwiddlesFit(std::ptrdiff_t j0, std::ptrdiff_t m) {
  return (j0 + W - 2) * (R - 1) + W <= (m - 1) * (R - 1);
}

// Lane 0 of a, the other lanes of b (lane 0 holds column 0 in every
// layout).
template <typename V>
QEN_LANE_INLINE V KeepLane0(const V& a, const V& b) {
  if constexpr (kLanes<V> == 4) {
    return __builtin_shufflevector(a, b, 0, 5, 6, 7);
  } else {
    return __builtin_shufflevector(a, b, 0, 3);
  }
}

// A row's values (ar, ai) times their twiddles c + i sn into (xr, xi); in
// the block with column 0 (kFirst) lane 0 keeps its value, which has no
// twiddle.
template <bool kFirst, typename V>
QEN_LANE_INLINE void Twiddled(const V& c, const V& sn, const V& ar,
                              const V& ai, V* xr, V* xi) {
  *xr = c * ar - sn * ai;
  *xi = sn * ar + c * ai;
  if constexpr (kFirst) {
    *xr = KeepLane0(ar, *xr);
    *xi = KeepLane0(ai, *xi);
  }
}

// Columns j0 .. j0+W-1 of a twiddle pass (see ComplexTwiddlePass in
// passes.h): x_k times its twiddle, c x_re - s x_im + i (s x_re + c x_im),
// for k >= 1 and every column but column 0 (in a block from j0 = 0,
// kFirst), then the body of radix R across the rows.
template <int R, typename V, Layout L, bool kFirst = false>
QEN_LANE_INLINE void TwiddleBlock(double* re, double* im,
                                  const double* twiddleCos,
                                  const double* twiddleSin, std::ptrdiff_t s,
                                  std::ptrdiff_t d, std::ptrdiff_t m,
                                  std::ptrdiff_t j0) {
  V xr[R], xi[R];
  double* r = re + j0 * s;
  double* i = im + j0 * s;
  bool wide = false;
  if constexpr (kLanes<V> > 1) wide = WideTwiddlesFit<R, kLanes<V>>(j0, m);
  LoadColumns<V, L>(r, i, s, &xr[0], &xi[0]);
  ForEachTwiddleRow<R, V, L, kFirst>(
      twiddleCos, twiddleSin, j0, wide,
      [&](int k, const V& c, const V& sn) QEN_LANE_INLINE_LAMBDA {
        V ar, ai;
        LoadColumns<V, L>(r + k * d, i + k * d, s, &ar, &ai);
        Twiddled<kFirst>(c, sn, ar, ai, &xr[k], &xi[k]);
      });
  V yr[R], yi[R];
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    StoreColumns<V, L>(r + k * d, i + k * d, s, yr[k], yi[k]);
  }
}

// The same from the lane-layout twiddles (FillLaneTwiddles in passes.h),
// whose lanes are those of V and L: row k's twiddles are one load each, with
// no transposes.
template <int R, typename V, Layout L, bool kFirst = false>
QEN_LANE_INLINE void TableTwiddleBlock(double* re, double* im,
                                       const double* laneCos,
                                       const double* laneSin, std::ptrdiff_t s,
                                       std::ptrdiff_t d, std::ptrdiff_t j0) {
  constexpr int W = kLanes<V>;
  double* r = re + j0 * s;
  double* i = im + j0 * s;
  const double* tc = laneCos + j0 * (R - 1);
  const double* ts = laneSin + j0 * (R - 1);
  if constexpr (R == 10 || R == 32) {
    // Each row loaded and twiddled where the body takes it, each bin stored
    // as it is formed (every row is read before the first is written).
    const auto from = [](const auto& in, const auto& out)
                          QEN_LANE_INLINE_LAMBDA {
                            if constexpr (R == 10) {
                              codelet_body::Dft10From<V>(in, out);
                            } else {
                              codelet_body::Dft32From<V>(in, out);
                            }
                          };
    from(
        [&](int k, V* xr, V* xi) QEN_LANE_INLINE_LAMBDA {
          V ar, ai;
          LoadColumns<V, L>(r + k * d, i + k * d, s, &ar, &ai);
          if (k == 0) {
            *xr = ar;
            *xi = ai;
            return;
          }
          const V c = LoadU<V>(tc + (k - 1) * W);
          const V sn = LoadU<V>(ts + (k - 1) * W);
          Twiddled<kFirst>(c, sn, ar, ai, xr, xi);
        },
        [&](int k, const V& yr, const V& yi) QEN_LANE_INLINE_LAMBDA {
          StoreColumns<V, L>(r + k * d, i + k * d, s, yr, yi);
        });
    return;
  }
  V xr[R], xi[R], yr[R], yi[R];
  LoadColumns<V, L>(r, i, s, &xr[0], &xi[0]);
  for (int k = 1; k < R; ++k) {
    V ar, ai;
    LoadColumns<V, L>(r + k * d, i + k * d, s, &ar, &ai);
    const V c = LoadU<V>(tc + (k - 1) * W);
    const V sn = LoadU<V>(ts + (k - 1) * W);
    Twiddled<kFirst>(c, sn, ar, ai, &xr[k], &xi[k]);
  }
  codelet_body::Dft<R>(xr, xi, yr, yi);
  for (int k = 0; k < R; ++k) {
    StoreColumns<V, L>(r + k * d, i + k * d, s, yr[k], yi[k]);
  }
}

// The columns W at a time (the first block with column 0 in it), then two
// at a time when W is 4, then one at a time.  With lane-layout twiddles
// (kTable: laneCos and laneSin) the blocks of W take theirs from there.
//
// With skipPair (four lanes, m >= 4) the two columns after the blocks of
// four are left alone: TwiddlePairBlock does them together with those of
// another sub-transform.
template <int R, typename V, Layout L, bool kTable = false>
QEN_LANE_INLINE void TwiddleColumns(double* re, double* im,
                                    const double* twiddleCos,
                                    const double* twiddleSin, std::ptrdiff_t s,
                                    std::ptrdiff_t m,
                                    const double* laneCos = nullptr,
                                    const double* laneSin = nullptr,
                                    bool skipPair = false) {
  constexpr int W = kLanes<V>;
  const std::ptrdiff_t d = s * m;
  std::ptrdiff_t j = 0;
  if constexpr (W > 1 && kTable) {
    if (m >= W) {
      TableTwiddleBlock<R, V, L, true>(re, im, laneCos, laneSin, s, d, 0);
      for (j = W; j + W <= m; j += W) {
        TableTwiddleBlock<R, V, L>(re, im, laneCos, laneSin, s, d, j);
      }
    }
  } else if constexpr (W > 1) {
    if (m >= W) {
      TwiddleBlock<R, V, L, true>(re, im, twiddleCos, twiddleSin, s, d, m, 0);
      for (j = W; j + W <= m; j += W) {
        TwiddleBlock<R, V, L>(re, im, twiddleCos, twiddleSin, s, d, m, j);
      }
    }
  }
  if constexpr (W == 4) {
    if (j == 0 && m >= 2) {
      TwiddleBlock<R, Lane2, L, true>(re, im, twiddleCos, twiddleSin, s, d, m,
                                      0);
      j = 2;
    } else if (j > 0 && j + 2 <= m) {
      if (!skipPair) {
        TwiddleBlock<R, Lane2, L>(re, im, twiddleCos, twiddleSin, s, d, m, j);
      }
      j += 2;
    }
  }
  if (j == 0) {
    // Column 0 alone: no twiddles.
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
    j = 1;
  }
  for (; j < m; ++j) {
    TwiddleBlock<R, double, Layout::Split>(re, im, twiddleCos, twiddleSin, s,
                                           d, m, j);
  }
}

template <int R, typename V>
QEN_LANE_INLINE void LaneTwiddlePass(double* re, double* im,
                                     const double* twiddleCos,
                                     const double* twiddleSin,
                                     std::int32_t stride, std::int32_t m) {
  const std::ptrdiff_t s = stride;
  if constexpr (kLanes<V> > 1) {
    if (im == re + 1 && s >= 2) {
      TwiddleColumns<R, V, Layout::Pairs>(re, im, twiddleCos, twiddleSin, s,
                                          m);
      return;
    }
  }
  TwiddleColumns<R, V, Layout::Split>(re, im, twiddleCos, twiddleSin, s, m);
}

// The radix-32 twiddle pass over 1024 columns of adjacent interleaved
// values from lane-layout twiddles, through a buffer, for arrays that do not
// start on a cache line.  Its 32 rows lie 16 KB apart, so that a block's
// values all fall in one set of the first-level cache, more of them than the
// set has ways; a block of four columns not aligned to a line spans two
// lines of each row, and read in place every line is then fetched once for
// each of the two blocks it serves (aligned, each block reads whole lines
// once, and the pass runs as fast in place).  Here 32 columns of the 32 rows
// at a time are copied row by row into a buffer whose rows lie in different
// sets, the blocks of four columns run there exactly as they run in place
// (each with the twiddles of its own columns), and the results are copied
// back.
template <typename V>
QEN_LANE_INLINE void BufferedTableTwiddleColumns(double* re,
                                                 const double* laneCos,
                                                 const double* laneSin) {
  static_assert(kLanes<V> == 4);
  constexpr int R = 32;
  constexpr std::ptrdiff_t kColumns = 1024;
  constexpr std::ptrdiff_t kRowStep = 2 * kColumns;
  constexpr std::ptrdiff_t kChunk = 32;
  // A buffer row: the chunk's values and one cache line more, so that
  // consecutive rows start in different sets.
  constexpr std::ptrdiff_t kBufferRow = 2 * kChunk + 8;
  alignas(64) double buffer[R * kBufferRow];
  for (std::ptrdiff_t j0 = 0; j0 < kColumns; j0 += kChunk) {
    for (int k = 0; k < R; ++k) {
      const double* from = re + k * kRowStep + 2 * j0;
      double* to = buffer + k * kBufferRow;
      for (std::ptrdiff_t q = 0; q < 2 * kChunk; q += 4) {
        StoreU(to + q, LoadU<Lane4>(from + q));
      }
    }
    // The blocks' twiddles from the chunk's first column on.
    const double* tc = laneCos + j0 * (R - 1);
    const double* ts = laneSin + j0 * (R - 1);
    std::ptrdiff_t j = 0;
    if (j0 == 0) {
      TableTwiddleBlock<R, V, Layout::Pairs, true>(buffer, buffer + 1, tc, ts,
                                                   2, kBufferRow, 0);
      j = 4;
    }
    for (; j < kChunk; j += 4) {
      TableTwiddleBlock<R, V, Layout::Pairs>(buffer, buffer + 1, tc, ts, 2,
                                             kBufferRow, j);
    }
    for (int k = 0; k < R; ++k) {
      const double* from = buffer + k * kBufferRow;
      double* to = re + k * kRowStep + 2 * j0;
      for (std::ptrdiff_t q = 0; q < 2 * kChunk; q += 4) {
        StoreU(to + q, LoadU<Lane4>(from + q));
      }
    }
  }
}

// The twiddle pass with lane-layout twiddles, laid out for four lanes of
// interleaved data, where V has four lanes, the data are interleaved and
// the tables are there; false (nothing done) otherwise, for the caller to
// run the pass above.
// With skipPair the two columns after the blocks of four are left alone
// (see TwiddleColumns).
template <int R, typename V>
QEN_LANE_INLINE bool LaneTableTwiddlePass(
    double* re, double* im, const double* twiddleCos, const double* twiddleSin,
    const double* laneCos, const double* laneSin, std::int32_t stride,
    std::int32_t m, bool skipPair = false) {
  const std::ptrdiff_t s = stride;
  if constexpr (kLanes<V> == 4) {
    if (laneCos == nullptr || im != re + 1 || s < 2) return false;
    if constexpr (R != 8) {
      if (s == 2) {
        if constexpr (R == 32) {
          // The column counts of the radix-32 stages of 1024, 4096, 65536
          // and 2^20 as constants too: the rows are then fixed offsets from
          // one pointer, where the compiler otherwise keeps a pointer per
          // row, more than there are registers.
          if (m == 32) {
            TwiddleColumns<R, V, Layout::Pairs, true>(
                re, im, twiddleCos, twiddleSin, 2, 32, laneCos, laneSin,
                skipPair);
            return true;
          }
          if (m == 1024) {
            if (reinterpret_cast<std::uintptr_t>(re) % 64 != 0) {
              BufferedTableTwiddleColumns<V>(re, laneCos, laneSin);
            } else {
              TwiddleColumns<R, V, Layout::Pairs, true>(
                  re, im, twiddleCos, twiddleSin, 2, 1024, laneCos, laneSin,
                  skipPair);
            }
            return true;
          }
        }
        // Adjacent complex values: the stride a constant in the inlined
        // body, so that its loads and stores take no branches.
        TwiddleColumns<R, V, Layout::Pairs, true>(re, im, twiddleCos,
                                                  twiddleSin, 2, m, laneCos,
                                                  laneSin, skipPair);
        return true;
      }
    }
    TwiddleColumns<R, V, Layout::Pairs, true>(re, im, twiddleCos, twiddleSin,
                                              s, m, laneCos, laneSin,
                                              skipPair);
    return true;
  }
  return false;
}

// Whether the twiddle passes of `groups` sub-transforms (interleaved data,
// lane-layout twiddles, four lanes) leave the two columns after their
// blocks of four to TwiddlePairBlock: m from 4 up with two or three columns
// over.
template <typename V>
QEN_LANE_INLINE bool PairsTwiddleTails(const double* re, const double* im,
                                       const double* laneCos,
                                       std::int32_t stride, std::int32_t m,
                                       std::int32_t groups) {
  return kLanes<V> == 4 && laneCos != nullptr && im == re + 1 &&
         stride >= 2 && m >= 4 && m % 4 >= 2 && groups >= 2;
}

// Columns j and j+1 (j >= 1) of the twiddle pass of two sub-transforms, at a
// and at b (interleaved data, stride s, row step d), in four lanes: a's
// column j, b's column j, a's column j+1, b's column j+1.  Each lane does
// what TwiddleBlock does for its column.
template <int R>
QEN_LANE_INLINE void TwiddlePairBlock(double* a, double* b,
                                      const double* twiddleCos,
                                      const double* twiddleSin,
                                      std::ptrdiff_t s, std::ptrdiff_t d,
                                      std::ptrdiff_t j) {
  double* pa = a + j * s;
  double* pb = b + j * s;
  const double* c0 = twiddleCos + (j - 1) * (R - 1);
  const double* s0 = twiddleSin + (j - 1) * (R - 1);
  const auto in = [&](int k, Lane4* xr, Lane4* xi) QEN_LANE_INLINE_LAMBDA {
    Lane4 va, vb;
    if (s == 2) {
      va = LoadU<Lane4>(pa + k * d);
      vb = LoadU<Lane4>(pb + k * d);
    } else {
      va = Concat(LoadU<Lane2>(pa + k * d), LoadU<Lane2>(pa + k * d + s));
      vb = Concat(LoadU<Lane2>(pb + k * d), LoadU<Lane2>(pb + k * d + s));
    }
    const Lane4 ar = UnpackLo(va, vb);
    const Lane4 ai = UnpackHi(va, vb);
    if (k == 0) {
      *xr = ar;
      *xi = ai;
      return;
    }
    const double cj = c0[k - 1], cn = c0[(R - 1) + k - 1];
    const double sj = s0[k - 1], sn = s0[(R - 1) + k - 1];
    const Lane4 c = {cj, cj, cn, cn};
    const Lane4 sv = {sj, sj, sn, sn};
    *xr = c * ar - sv * ai;
    *xi = sv * ar + c * ai;
  };
  const auto out = [&](int k, const Lane4& yr,
                       const Lane4& yi) QEN_LANE_INLINE_LAMBDA {
    const Lane4 lo = UnpackLo(yr, yi);  // a's columns j, j+1
    const Lane4 hi = UnpackHi(yr, yi);  // b's
    if (s == 2) {
      StoreU(pa + k * d, lo);
      StoreU(pb + k * d, hi);
    } else {
      StoreU(pa + k * d, LowHalf(lo));
      StoreU(pa + k * d + s, HighHalf(lo));
      StoreU(pb + k * d, LowHalf(hi));
      StoreU(pb + k * d + s, HighHalf(hi));
    }
  };
  if constexpr (R == 10) {
    codelet_body::Dft10From<Lane4>(in, out);
  } else if constexpr (R == 32) {
    codelet_body::Dft32From<Lane4>(in, out);
  } else {
    Lane4 xr[R], xi[R], yr[R], yi[R];
    for (int k = 0; k < R; ++k) in(k, &xr[k], &xi[k]);
    codelet_body::Dft<R>(xr, xi, yr, yi);
    for (int k = 0; k < R; ++k) out(k, yr[k], yi[k]);
  }
}

// The paired columns of the sub-transforms at re + at[g] (g = 0 .. groups-1,
// two at a time; an odd last one is left), after their passes skipped them.
template <int R>
QEN_LANE_INLINE void TwiddlePairTails(double* re, const double* twiddleCos,
                                      const double* twiddleSin,
                                      std::int32_t stride, std::int32_t m,
                                      std::int32_t groups,
                                      const std::ptrdiff_t* at) {
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t j = m - m % 4;
  for (std::int32_t g = 0; g + 1 < groups; g += 2) {
    if (s == 2) {
      TwiddlePairBlock<R>(re + at[g], re + at[g + 1], twiddleCos, twiddleSin,
                          2, 2 * static_cast<std::ptrdiff_t>(m), j);
    } else {
      TwiddlePairBlock<R>(re + at[g], re + at[g + 1], twiddleCos, twiddleSin,
                          s, s * m, j);
    }
  }
}

#undef QEN_LANE_INLINE
#undef QEN_LANE_INLINE_LAMBDA

}  // namespace qen::lane_pass

// The first- and twiddle-pass entry points of radix R on lane type V, named
// FirstPass<R><suffix> and TwiddlePass<R><suffix>, with the function
// attributes attr (the instruction set).  Expanded inside the namespace of
// the file that instantiates them.
#define QEN_LANE_ENTRY_POINTS(suffix, attr, V, R)                            \
  attr void FirstPass##R##suffix(const double* in_re, const double* in_im,   \
                                 double* out_re, double* out_im,             \
                                 std::int32_t in_stride,                     \
                                 std::int32_t out_stride,                    \
                                 std::int32_t howmany) {                     \
    ::qen::lane_pass::LaneFirstPass<R, V>(in_re, in_im, out_re, out_im,      \
                                          in_stride, out_stride, howmany);   \
  }                                                                          \
  attr void TwiddlePass##R##suffix(double* re, double* im,                   \
                                   const double* twiddleCos,                 \
                                   const double* twiddleSin,                 \
                                   std::int32_t stride, std::int32_t m) {    \
    ::qen::lane_pass::LaneTwiddlePass<R, V>(re, im, twiddleCos, twiddleSin,  \
                                            stride, m);                      \
  }

#pragma GCC diagnostic pop
