// Lane vectors of doubles for the real passes that run several columns at
// once, and the loads and stores that move columns in and out of them.
//
// V is `double` (one lane: the scalar passes and the tails), Lane2 (SSE2) or
// Lane4 (AVX2; used only inside functions compiled for AVX2).  Lane l of a
// vector belongs to the l-th column of the block.  Loads and stores with
// kUnit set take consecutive doubles (step 1) and ignore the step argument;
// the others gather and scatter with the step given.
#pragma once

#include <cstddef>

namespace qen::real_lanes {

#define QEN_LANES_INLINE inline __attribute__((always_inline))

typedef double Lane2 __attribute__((vector_size(16)));
typedef double Lane4 __attribute__((vector_size(32)));
typedef long long LaneMask2 __attribute__((vector_size(16)));
typedef long long LaneMask4 __attribute__((vector_size(32)));

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);

// A lane vector at any double-aligned address, as a register load or store
// (a memcpy between a vector held in memory and the data may be split into
// halves).
template <typename V>
struct UnalignedLanes {
  typedef V type __attribute__((aligned(alignof(double)), may_alias));
};
template <typename V>
using Unaligned = typename UnalignedLanes<V>::type;

// Lane l = p[l step].
template <typename V, bool kUnit>
QEN_LANES_INLINE V Load(const double* p, std::ptrdiff_t step) {
  if constexpr (kLanes<V> == 1) {
    return p[0];
  } else if constexpr (kUnit) {
    return *reinterpret_cast<const Unaligned<V>*>(p);
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = p[l * step];
    return v;
  }
}

template <typename V, bool kUnit>
QEN_LANES_INLINE void Store(double* p, std::ptrdiff_t step, const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[0] = v;
  } else if constexpr (kUnit) {
    *reinterpret_cast<Unaligned<V>*>(p) = v;
  } else {
    for (int l = 0; l < kLanes<V>; ++l) p[l * step] = v[l];
  }
}

// Every lane = x (a broadcast; x + V{} would turn -0 into +0).
template <typename V>
QEN_LANES_INLINE V Splat(double x) {
  if constexpr (kLanes<V> == 1) {
    return x;
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = x;
    return v;
  }
}

// Lane l = p[offset[l]], and its inverse.  Lanes may share an offset; the
// store then writes the same address once per lane, last lane last.
template <typename V>
QEN_LANES_INLINE V LoadAt(const double* p, const std::ptrdiff_t* offset) {
  if constexpr (kLanes<V> == 1) {
    return p[offset[0]];
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = p[offset[l]];
    return v;
  }
}

template <typename V>
QEN_LANES_INLINE void StoreAt(double* p, const std::ptrdiff_t* offset,
                              const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[offset[0]] = v;
  } else {
    for (int l = 0; l < kLanes<V>; ++l) p[offset[l]] = v[l];
  }
}

// The lanes in the opposite order.
template <typename V>
QEN_LANES_INLINE V Reverse(const V& v) {
  if constexpr (kLanes<V> == 1) {
    return v;
  } else if constexpr (kLanes<V> == 2) {
    return __builtin_shuffle(v, LaneMask2{1, 0});
  } else {
    return __builtin_shuffle(v, LaneMask4{3, 2, 1, 0});
  }
}

// Lane l = p[-l step]: columns that run downwards in memory.
template <typename V, bool kUnit>
QEN_LANES_INLINE V LoadDown(const double* p, std::ptrdiff_t step) {
  if constexpr (kLanes<V> == 1) {
    return p[0];
  } else if constexpr (kUnit) {
    return Reverse(Load<V, true>(p - (kLanes<V> - 1), 1));
  } else {
    return Load<V, false>(p, -step);
  }
}

template <typename V, bool kUnit>
QEN_LANES_INLINE void StoreDown(double* p, std::ptrdiff_t step, const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[0] = v;
  } else if constexpr (kUnit) {
    Store<V, true>(p - (kLanes<V> - 1), 1, Reverse(v));
  } else {
    Store<V, false>(p, -step, v);
  }
}

// Square transpose of W = kLanes<V> vectors: t[i][l] = v[l][i].
template <typename V>
QEN_LANES_INLINE void Transpose(const V* v, V* t) {
  if constexpr (kLanes<V> == 1) {
    t[0] = v[0];
  } else if constexpr (kLanes<V> == 2) {
    t[0] = __builtin_shuffle(v[0], v[1], LaneMask2{0, 2});
    t[1] = __builtin_shuffle(v[0], v[1], LaneMask2{1, 3});
  } else {
    const V a = __builtin_shuffle(v[0], v[1], LaneMask4{0, 4, 2, 6});
    const V b = __builtin_shuffle(v[0], v[1], LaneMask4{1, 5, 3, 7});
    const V c = __builtin_shuffle(v[2], v[3], LaneMask4{0, 4, 2, 6});
    const V d = __builtin_shuffle(v[2], v[3], LaneMask4{1, 5, 3, 7});
    t[0] = __builtin_shuffle(a, c, LaneMask4{0, 1, 4, 5});
    t[1] = __builtin_shuffle(b, d, LaneMask4{0, 1, 4, 5});
    t[2] = __builtin_shuffle(a, c, LaneMask4{2, 3, 6, 7});
    t[3] = __builtin_shuffle(b, d, LaneMask4{2, 3, 6, 7});
  }
}

// W groups of K < W consecutive doubles, group l at p + l K (W K
// consecutive doubles in all), as K vectors over the groups:
// out[i][l] = p[l K + i].  Whole vectors load, shuffles sort them.
template <typename V, int K>
QEN_LANES_INLINE void LoadShortGroups(const double* p, V* out) {
  static_assert(kLanes<V> == 4 && K >= 1 && K < 4);
  if constexpr (K == 1) {
    out[0] = Load<V, true>(p, 1);
  } else if constexpr (K == 2) {
    // Halves [0 1 | 4 5] and [2 3 | 6 7], then the even and odd items.
    const V a = Load<V, true>(p, 1);
    const V b = Load<V, true>(p + 4, 1);
    const V lo = __builtin_shuffle(a, b, LaneMask4{0, 1, 4, 5});
    const V hi = __builtin_shuffle(a, b, LaneMask4{2, 3, 6, 7});
    out[0] = __builtin_shuffle(lo, hi, LaneMask4{0, 4, 2, 6});
    out[1] = __builtin_shuffle(lo, hi, LaneMask4{1, 5, 3, 7});
  } else {
    // a = p[0..3], b = p[4..7], c = p[8..11]: halves [0 1 | 6 7],
    // [2 3 | 8 9] and [4 5 | 10 11], whose pairs of halves hold groups
    // 0, 1 and 2, 3; one shuffle of two of them gives each item.
    const V a = Load<V, true>(p, 1);
    const V b = Load<V, true>(p + 4, 1);
    const V c = Load<V, true>(p + 8, 1);
    const V t0 = __builtin_shuffle(a, b, LaneMask4{0, 1, 6, 7});
    const V t1 = __builtin_shuffle(a, c, LaneMask4{2, 3, 4, 5});
    const V t2 = __builtin_shuffle(b, c, LaneMask4{0, 1, 6, 7});
    out[0] = __builtin_shuffle(t0, t1, LaneMask4{0, 5, 2, 7});
    out[1] = __builtin_shuffle(t0, t2, LaneMask4{1, 4, 3, 6});
    out[2] = __builtin_shuffle(t1, t2, LaneMask4{0, 5, 2, 7});
  }
}

// Items 0 .. count-1 of W rows of consecutive doubles, row l at
// p + l row_step, as vectors over the rows: out[i][l] = p[l row_step + i].
// Whole groups of W items go through a transpose, the rest is gathered.
template <typename V, int count>
QEN_LANES_INLINE void LoadAcrossRows(const double* p, std::ptrdiff_t row_step,
                                     V* out) {
  constexpr int W = kLanes<V>;
  int i = 0;
  if constexpr (W > 1) {
    for (; i + W <= count; i += W) {
      V rows[W];
      for (int l = 0; l < W; ++l) rows[l] = Load<V, true>(p + l * row_step + i, 1);
      Transpose(rows, out + i);
    }
  }
  for (; i < count; ++i) out[i] = Load<V, false>(p + i, row_step);
}

// The inverse with rows anywhere: p[rows[l] + i] = in[i][l],
// i = 0 .. count-1.  Rows may repeat (the same values then land twice).
template <typename V, int count>
QEN_LANES_INLINE void StoreAcrossRowsAt(double* p, const std::ptrdiff_t* rows,
                                        const V* in) {
  constexpr int W = kLanes<V>;
  int i = 0;
  if constexpr (W > 1) {
    for (; i + W <= count; i += W) {
      V t[W];
      Transpose(in + i, t);
      for (int l = 0; l < W; ++l) Store<V, true>(p + rows[l] + i, 1, t[l]);
    }
  }
  for (; i < count; ++i) StoreAt<V>(p + i, rows, in[i]);
}

#undef QEN_LANES_INLINE

}  // namespace qen::real_lanes
