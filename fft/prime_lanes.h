// Lane vectors of doubles for the prime passes and prime DFTs that run
// several columns at once, one column per lane: element-wise + - * like
// double, so a template on the value type computes the scalar operations
// in every lane.  Included by the files of those passes only.
#pragma once

#include <cstddef>
#include <cstring>

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {

namespace prime_lanes {

#define QEN_PRIME_LANE_INLINE inline __attribute__((always_inline))

// Lane vectors: one column per lane, element-wise + - * like double.
typedef double Lane2 __attribute__((vector_size(16)));
typedef double Lane4 __attribute__((vector_size(32)));

template <typename V>
inline constexpr int kLanes = sizeof(V) / sizeof(double);

// W values p[0], p[step], ... p[(W-1) step] as one lane vector.
template <typename V>
QEN_PRIME_LANE_INLINE V Load(const double* p, std::ptrdiff_t step) {
  if constexpr (kLanes<V> == 1) {
    return p[0];
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = p[l * step];
    return v;
  }
}

template <typename V>
QEN_PRIME_LANE_INLINE void Store(double* p, std::ptrdiff_t step, const V& v) {
  if constexpr (kLanes<V> == 1) {
    p[0] = v;
  } else {
    for (int l = 0; l < kLanes<V>; ++l) p[l * step] = v[l];
  }
}

// W consecutive values p[0 .. W-1]: one unaligned vector load or store.
template <typename V>
QEN_PRIME_LANE_INLINE V LoadContiguous(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

template <typename V>
QEN_PRIME_LANE_INLINE void StoreContiguous(double* p, const V& v) {
  std::memcpy(p, &v, sizeof(V));
}

// The same value in every lane.
template <typename V>
QEN_PRIME_LANE_INLINE V Broadcast(double x) {
  if constexpr (kLanes<V> == 1) {
    return x;
  } else {
    V v;
    for (int l = 0; l < kLanes<V>; ++l) v[l] = x;
    return v;
  }
}

#undef QEN_PRIME_LANE_INLINE

}  // namespace prime_lanes
}  // namespace qen
