// The direct prime DFT (23 and 47) over several columns at once, one
// column per lane of a vector of doubles, for the complex and the real
// prime passes: every lane performs the operations of DirectComplexDft
// (prime_dft.h) in its order, so it gives the bits of the scalar DFT.
// Included by the files of those passes only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fft/complex_lane_pass_bodies.h"
#include "fft/plan.h"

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

// ---- Transforms of W sequences at once ----------------------------------

// The sub-transforms of a Rader prime's convolution for W columns at once,
// one sequence per lane: element e of the W sequences is one vector V at
// re + e step, im + e step (step counts doubles, a multiple of W).  The
// stages are those of ExecuteComplexFft on the plan (factors ascending, the
// last one a first pass, a twiddle pass per other factor, the same stage
// twiddles) with the codelet bodies the scalar passes are instances of, so
// every lane gives the bits of the plan's transform of its sequence.  Plans
// whose factors are all radices of IsLaneFftRadix only (LaneFftFits).
// (Radix 16 and 32 are left out: their bodies would double the time this
// file takes to compile, and the sub-plans of the Rader primes that run by
// lanes seldom have them.)
inline constexpr bool IsLaneFftRadix(std::int32_t r) {
  return r == 2 || r == 3 || r == 4 || r == 5 || r == 8 || r == 10;
}

inline bool LaneFftFits(const FftPlan* plan) {
  if (plan->factorCount < 1) return false;
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::CodeletRadix ||
        !IsLaneFftRadix(plan->factors[i])) {
      return false;
    }
  }
  return true;
}

// howmany transforms of radix R: transform t reads item j at
// (t + j howmany) is and writes bin k to (t R + k) os.
template <int R, typename V>
QEN_PRIME_LANE_INLINE void LaneFftFirst(const double* inRe,
                                        const double* inIm, double* outRe,
                                        double* outIm, std::ptrdiff_t is,
                                        std::ptrdiff_t os,
                                        std::ptrdiff_t howmany) {
  for (std::ptrdiff_t t = 0; t < howmany; ++t) {
    V xr[R], xi[R], yr[R], yi[R];
#pragma GCC unroll 16
    for (int j = 0; j < R; ++j) {
      xr[j] = lane_pass::LoadU<V>(inRe + (t + j * howmany) * is);
      xi[j] = lane_pass::LoadU<V>(inIm + (t + j * howmany) * is);
    }
    codelet_body::Dft<R>(xr, xi, yr, yi);
#pragma GCC unroll 16
    for (int k = 0; k < R; ++k) {
      lane_pass::StoreU<V>(outRe + (t * R + k) * os, yr[k]);
      lane_pass::StoreU<V>(outIm + (t * R + k) * os, yi[k]);
    }
  }
}

// The twiddle pass of radix R over m columns, value (j, k) at (j + k m) s:
// column j >= 1, row k >= 1 times the twiddle (j, k) of passes.h,
// c x_re - s x_im + i (s x_re + c x_im), then the body across the rows.
template <int R, typename V>
QEN_PRIME_LANE_INLINE void LaneFftTwiddle(double* re, double* im,
                                          const double* twiddleCos,
                                          const double* twiddleSin,
                                          std::ptrdiff_t s, std::ptrdiff_t m) {
  const std::ptrdiff_t d = s * m;
  for (std::ptrdiff_t j = 0; j < m; ++j) {
    double* r = re + j * s;
    double* i = im + j * s;
    V xr[R], xi[R], yr[R], yi[R];
    xr[0] = lane_pass::LoadU<V>(r);
    xi[0] = lane_pass::LoadU<V>(i);
    if (j == 0) {
#pragma GCC unroll 16
      for (int k = 1; k < R; ++k) {
        xr[k] = lane_pass::LoadU<V>(r + k * d);
        xi[k] = lane_pass::LoadU<V>(i + k * d);
      }
    } else {
      const double* c = twiddleCos + (j - 1) * (R - 1);
      const double* sn = twiddleSin + (j - 1) * (R - 1);
#pragma GCC unroll 16
      for (int k = 1; k < R; ++k) {
        const V ar = lane_pass::LoadU<V>(r + k * d);
        const V ai = lane_pass::LoadU<V>(i + k * d);
        xr[k] = c[k - 1] * ar - sn[k - 1] * ai;
        xi[k] = sn[k - 1] * ar + c[k - 1] * ai;
      }
    }
    codelet_body::Dft<R>(xr, xi, yr, yi);
#pragma GCC unroll 16
    for (int k = 0; k < R; ++k) {
      lane_pass::StoreU<V>(r + k * d, yr[k]);
      lane_pass::StoreU<V>(i + k * d, yi[k]);
    }
  }
}

#define QEN_LANE_FFT_RADICES(X) X(2) X(3) X(4) X(5) X(8) X(10)

template <typename V>
QEN_PRIME_LANE_INLINE void LaneFftFirstPass(std::int32_t r,
                                            const double* inRe,
                                            const double* inIm, double* outRe,
                                            double* outIm, std::ptrdiff_t is,
                                            std::ptrdiff_t os,
                                            std::ptrdiff_t howmany) {
#define QEN_LANE_FFT_CASE(R)                                            \
  case R:                                                               \
    LaneFftFirst<R, V>(inRe, inIm, outRe, outIm, is, os, howmany);      \
    return;
  switch (r) { QEN_LANE_FFT_RADICES(QEN_LANE_FFT_CASE) default: return; }
#undef QEN_LANE_FFT_CASE
}

template <typename V>
QEN_PRIME_LANE_INLINE void LaneFftTwiddlePass(std::int32_t r, double* re,
                                              double* im,
                                              const FftFactorData* data,
                                              std::ptrdiff_t s,
                                              std::ptrdiff_t m) {
#define QEN_LANE_FFT_CASE(R)                                              \
  case R:                                                                 \
    LaneFftTwiddle<R, V>(re, im, data->twiddleCos, data->twiddleSin, s, m); \
    return;
  switch (r) { QEN_LANE_FFT_RADICES(QEN_LANE_FFT_CASE) default: return; }
#undef QEN_LANE_FFT_CASE
}

#undef QEN_LANE_FFT_RADICES

// The forward transform on the plan (LaneFftFits) of the W sequences at
// (inRe, inIm) into (outRe, outIm), elements is and os doubles apart; the
// output must not overlap the input.  The stages of ExecuteComplexFft
// breadth first: the first passes of every sub-transform of the last two
// factors, then the twiddle passes from the last but one factor to the
// first, each over every block of its stage length.  Each value meets the
// operations of the depth-first order.  With lastFactor 1 (a plan of two
// or more factors) the twiddle pass of the first factor is left out, for a
// caller that runs it fused with its own next step.
template <typename V>
QEN_PRIME_LANE_INLINE void LaneFft(const FftPlan* plan, const double* inRe,
                                   const double* inIm, double* outRe,
                                   double* outIm, std::ptrdiff_t is,
                                   std::ptrdiff_t os,
                                   std::int32_t lastFactor = 0) {
  const std::int32_t count = plan->factorCount;
  const std::int32_t* f = plan->factors;
  if (count == 1) {
    LaneFftFirstPass<V>(f[0], inRe, inIm, outRe, outIm, is, os, 1);
    return;
  }
  // Sub-transform b of length f[count-2] f[count-1] has the digits r_i
  // (base f[i], i = 0 .. count-3, r_0 the most significant) of b; it reads
  // from (sum r_i f[0] .. f[i-1]) is with the stride f[0] .. f[count-3] is
  // and writes the block b of the output.
  const std::int64_t leaf = static_cast<std::int64_t>(f[count - 2]) *
                            f[count - 1];
  const std::int64_t blocks = plan->length / leaf;
  std::ptrdiff_t leafStride = is;
  for (std::int32_t i = 0; i + 2 < count; ++i) leafStride *= f[i];
  for (std::int64_t b = 0; b < blocks; ++b) {
    std::ptrdiff_t offset = 0;
    std::int64_t rest = b;
    std::ptrdiff_t weight = leafStride;
    for (std::int32_t i = count - 3; i >= 0; --i) {
      weight /= f[i];
      offset += (rest % f[i]) * weight;
      rest /= f[i];
    }
    LaneFftFirstPass<V>(f[count - 1], inRe + offset, inIm + offset,
                        outRe + b * leaf * os, outIm + b * leaf * os,
                        leafStride, os, f[count - 2]);
  }
  std::int64_t L = leaf;
  for (std::int32_t index = count - 2; index >= lastFactor; --index) {
    const std::int64_t m = L / f[index];
    for (std::int64_t b = 0; b < plan->length / L; ++b) {
      LaneFftTwiddlePass<V>(f[index], outRe + b * L * os, outIm + b * L * os,
                            plan->factorData[index], os, m);
    }
    if (index > 0) L *= f[index - 1];
  }
}

#undef QEN_PRIME_LANE_INLINE

}  // namespace qen::prime_lane
