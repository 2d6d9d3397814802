// The direct prime DFT (23 and 47) over several columns at once, one
// column per lane of a vector of doubles, for the complex and the real
// prime passes: every lane performs the operations of DirectComplexDft
// (prime_dft.h) in its order, so it gives the bits of the scalar DFT.
// Included by the files of those passes only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/complex_lane_pass_bodies.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen::prime_lane {

#define QEN_PRIME_LANE_INLINE inline __attribute__((always_inline))

using lane_pass::Gather;
using lane_pass::Scatter;
// Lane l of a vector is column l: values W columns apart load and store
// element by element.
inline constexpr lane_pass::Layout kSplit = lane_pass::Layout::Split;

// The largest Rader prime whose passes run several columns at once: for
// longer ones the column forms, which give every column's transforms a
// contiguous spectrum, measured slower than a column at a time.
inline constexpr std::int32_t kLargestLaneRaderPrime = 1024;

// The largest direct prime (the primes below 50 without a codelet: 23, 47).
constexpr std::int32_t kLargestDirectPrime = 47;

// DirectComplexDft over W columns at once, one per lane of V, from the
// values x_j = (xr[j], xi[j]) of every lane: bin k of lane l goes to
// out_re[l laneRe + k os] + i out_im[l laneIm + k os].  Two bins' sums run
// side by side; each keeps the operations of DirectComplexDft in its order.
template <typename V>
QEN_PRIME_LANE_INLINE void DirectLanes(std::int32_t p, const V* xr,
                                       const V* xi, double* out_re,
                                       double* out_im, std::ptrdiff_t laneRe,
                                       std::ptrdiff_t laneIm,
                                       std::ptrdiff_t os,
                                       const double* rootCos,
                                       const double* rootSin) {
  const std::int32_t h = (p - 1) / 2;
  V sr[kLargestDirectPrime / 2], dr[kLargestDirectPrime / 2];
  V di[kLargestDirectPrime / 2], si[kLargestDirectPrime / 2];
  for (std::int32_t j = 0; j < h; ++j) {
    const std::int32_t a = j + 1;
    const std::int32_t b = p - 1 - j;
    sr[j] = xr[a] + xr[b];
    dr[j] = xr[a] - xr[b];
    di[j] = xi[a] - xi[b];
    si[j] = xi[a] + xi[b];
  }
  std::int32_t k = 1;
  for (; k + 1 <= h; k += 2) {
    V reLow0 = xr[0], imLow0 = xi[0], reHigh0 = xr[0], imHigh0 = xi[0];
    V reLow1 = xr[0], imLow1 = xi[0], reHigh1 = xr[0], imHigh1 = xi[0];
    std::int32_t t0 = k;
    std::int32_t t1 = k + 1;
    for (std::int32_t j = 0; j < h; ++j) {
      const double c0 = rootCos[t0], s0 = rootSin[t0];
      const double c1 = rootCos[t1], s1 = rootSin[t1];
      reLow0 += sr[j] * c0 - di[j] * s0;
      imLow0 += si[j] * c0 + dr[j] * s0;
      reHigh0 += sr[j] * c0 + di[j] * s0;
      imHigh0 += si[j] * c0 - dr[j] * s0;
      reLow1 += sr[j] * c1 - di[j] * s1;
      imLow1 += si[j] * c1 + dr[j] * s1;
      reHigh1 += sr[j] * c1 + di[j] * s1;
      imHigh1 += si[j] * c1 - dr[j] * s1;
      t0 += k;
      if (t0 >= p) t0 -= p;
      t1 += k + 1;
      if (t1 >= p) t1 -= p;
    }
    Scatter<V, kSplit>(out_re + k * os, laneRe, reLow0);
    Scatter<V, kSplit>(out_im + k * os, laneIm, imLow0);
    Scatter<V, kSplit>(out_re + (p - k) * os, laneRe, reHigh0);
    Scatter<V, kSplit>(out_im + (p - k) * os, laneIm, imHigh0);
    Scatter<V, kSplit>(out_re + (k + 1) * os, laneRe, reLow1);
    Scatter<V, kSplit>(out_im + (k + 1) * os, laneIm, imLow1);
    Scatter<V, kSplit>(out_re + (p - k - 1) * os, laneRe, reHigh1);
    Scatter<V, kSplit>(out_im + (p - k - 1) * os, laneIm, imHigh1);
  }
  for (; k <= h; ++k) {
    V reLow = xr[0], imLow = xi[0], reHigh = xr[0], imHigh = xi[0];
    std::int32_t t = k;
    for (std::int32_t j = 0; j < h; ++j) {
      const double c = rootCos[t], sn = rootSin[t];
      reLow += sr[j] * c - di[j] * sn;
      imLow += si[j] * c + dr[j] * sn;
      reHigh += sr[j] * c + di[j] * sn;
      imHigh += si[j] * c - dr[j] * sn;
      t += k;
      if (t >= p) t -= p;
    }
    Scatter<V, kSplit>(out_re + k * os, laneRe, reLow);
    Scatter<V, kSplit>(out_im + k * os, laneIm, imLow);
    Scatter<V, kSplit>(out_re + (p - k) * os, laneRe, reHigh);
    Scatter<V, kSplit>(out_im + (p - k) * os, laneIm, imHigh);
  }
  V sumRe = xr[0];
  V sumIm = xi[0];
  for (std::int32_t j = 0; j < h; ++j) {
    sumRe += sr[j];
    sumIm += si[j];
  }
  Scatter<V, kSplit>(out_re, laneRe, sumRe);
  Scatter<V, kSplit>(out_im, laneIm, sumIm);
}

#undef QEN_PRIME_LANE_INLINE

}  // namespace qen::prime_lane
