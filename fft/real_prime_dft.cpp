// Real prime-length DFTs into half-complex order and their passes.
#include "fft/real_prime_dft.h"

#include <cstddef>

#include "fft/complex_fft.h"
#include "fft/complex_lane_pass_bodies.h"
#include "fft/prime_dft.h"
#include "fft/prime_lane_dft.h"
#include "fft/real_fft.h"
#include "frame/memory.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace {

// Multiplies rows 1 .. p-1 of the column pair by the column's stage
// twiddles: (a, b) becomes (c a - s b, a s + c b).  Row 0 keeps its value.
void TwiddleColumnPair(std::int32_t p, double* columnJ, double* columnMinusJ,
                       const double* cosColumn, const double* sinColumn,
                       std::ptrdiff_t rowDistance) {
  for (std::ptrdiff_t k = 1; k < p; ++k) {
    const double c = cosColumn[k - 1];
    const double s = sinColumn[k - 1];
    const double a = columnJ[k * rowDistance];
    const double b = columnMinusJ[k * rowDistance];
    columnJ[k * rowDistance] = c * a - s * b;
    columnMinusJ[k * rowDistance] = a * s + c * b;
  }
}

// After the complex DFT of the column pair, (x(j, q), x(m-j, q)) is bin
// j + q m of the level.  The bins of the upper half (q > h) are stored as
// the conjugates of their mirrors (m-j) + (p-1-q) m; this moves every value
// to its half-complex place.
void PairColumnWriteBack(std::int32_t p, double* columnJ, double* columnMinusJ,
                         std::ptrdiff_t rowDistance) {
  const std::int32_t h = (p - 1) / 2;
  for (std::ptrdiff_t i = 0; i < h; ++i) {
    const std::ptrdiff_t upper = (p - 1 - i) * rowDistance;
    const std::ptrdiff_t lower = i * rowDistance;
    const double v = columnJ[upper];
    columnJ[upper] = -columnMinusJ[upper];
    columnMinusJ[upper] = columnMinusJ[lower];
    columnMinusJ[lower] = v;
  }
}

// Loads column m/2 into the complex buffer (bufferRe, bufferIm): row 0
// unchanged, row k times its stage twiddle exp(-pi i k / p).
void LoadMiddleColumn(std::int32_t p, const double* column,
                      const double* cosColumn, const double* sinColumn,
                      std::ptrdiff_t rowDistance, double* bufferRe,
                      double* bufferIm) {
  bufferRe[0] = column[0];
  bufferIm[0] = 0.0;
  for (std::ptrdiff_t k = 1; k < p; ++k) {
    const double c = column[k * rowDistance];
    bufferRe[k] = cosColumn[k - 1] * c;
    bufferIm[k] = sinColumn[k - 1] * c;
  }
}

// Stores bins m/2 + q m of the level from the transformed buffer: those
// below n/2 with both parts, bin n/2 (q = h) with its real part only.
void StoreMiddleColumn(std::int32_t p, double* column,
                       std::ptrdiff_t rowDistance, const double* bufferRe,
                       const double* bufferIm) {
  const std::int32_t h = (p - 1) / 2;
  for (std::ptrdiff_t q = 0; q < h; ++q) {
    column[q * rowDistance] = bufferRe[q];
    column[(p - 1 - q) * rowDistance] = bufferIm[q];
  }
  column[h * rowDistance] = bufferRe[h];
}

// Column m/2 of a Rader twiddle pass.  The real FFT never meets it (every
// factor after a Rader prime is an odd prime), but the pass stays correct
// for any m.
StatusCode RaderMiddleColumn(std::int32_t p, double* column,
                             const FftFactorData* factor,
                             const double* cosColumn, const double* sinColumn,
                             std::ptrdiff_t rowDistance, double* workA,
                             double* workB) {
  LoadMiddleColumn(p, column, cosColumn, sinColumn, rowDistance, workA, workB);
  const StatusCode status = RaderComplexDft(p, workA, workB, workA, workB,
                                            factor, 1, 1, workA + p, workB + p);
  if (status < 0) return status;
  StoreMiddleColumn(p, column, rowDistance, workA, workB);
  return kSuccess;
}

// The middle of RaderRealDft: from the gathered sequence a (workA[0 ..
// p-2]) to w = conj(FFT(conj(K Y))) in (workB, workB + p), Y the spectrum
// of a.  With a[q] = x[g^-q] and b[t] = exp(-2 pi i g^t / p),
// X[g^k] = x[0] + (a (*) b)[k], a cyclic convolution of length N = p-1;
// K, the kernel spectrum, carries the factor 1/N.  workA and workB hold 2p
// doubles each.
StatusCode RaderRealConvolution(std::int32_t p, const FftFactorData* factor,
                                double* workA, double* workB);

// Its first half: from the gathered sequence a (p-1 values, which may be
// workA) the products conj(K Y)[q] to pRe[q step], pIm[q step]; H, the real
// spectrum, goes to workA + p and Y to workB.
StatusCode RaderRealProducts(std::int32_t p, const FftFactorData* factor,
                             const double* a, double* workA, double* workB,
                             double* pRe, double* pIm, std::ptrdiff_t step) {
  const std::int32_t N = p - 1;
  const std::int32_t h = N / 2;
  const FftPlan* sub = factor->raderPlan;

  // The gathered sequence is real: its spectrum H comes from the real FFT.
  double* H = workA + p;
  StatusCode status = ExecuteRealFft(sub, a, H, 1, 1, N);
  if (status < 0) return status;

  // Full complex spectrum Y of the gathered sequence.
  double* yRe = workB;
  double* yIm = workB + p;
  yRe[0] = H[0];
  yIm[0] = 0.0;
  yRe[h] = H[h];
  yIm[h] = 0.0;
  for (std::ptrdiff_t k = 1; k < h; ++k) {
    yRe[k] = H[k];
    yIm[k] = H[N - k];
    yRe[N - k] = H[k];
    yIm[N - k] = -H[N - k];
  }

  // conj(K Y).
  const double* kernelRe = factor->raderKernelRe;
  const double* kernelIm = factor->raderKernelIm;
  for (std::ptrdiff_t q = 0; q < N; ++q) {
    const double kr = kernelRe[q];
    const double ki = kernelIm[q];
    pRe[q * step] = kr * yRe[q] - ki * yIm[q];
    pIm[q * step] = -(ki * yRe[q]) - kr * yIm[q];
  }
  return kSuccess;
}

// RaderRealProducts for one sequence a (p-1 values) with the products
// taken straight from its real spectrum, which goes to H (p-1 doubles apart
// from a and the products; Y is never stored), and *sum += a[q] for
// q = 0 .. p-2 in turn: the serial additions run beside the products.
StatusCode RaderRealProductsAndSum(std::int32_t p, const FftFactorData* factor,
                                   const double* a, double* H, double* pRe,
                                   double* pIm, std::ptrdiff_t step,
                                   double* sum) {
  const std::int32_t N = p - 1;
  const std::int32_t h = N / 2;
  StatusCode status = ExecuteRealFft(factor->raderPlan, a, H, 1, 1, N);
  if (status < 0) return status;

  // Y[0] = H[0], Y[h] = H[h] (both real), Y[q] = H[q] + i H[N-q] and
  // Y[N-q] = H[q] - i H[N-q] for 0 < q < h; the operations of conj(K Y) as
  // in RaderRealProducts.
  const double* kernelRe = factor->raderKernelRe;
  const double* kernelIm = factor->raderKernelIm;
  double total = *sum;
  const auto product = [&](std::ptrdiff_t q, double yRe, double yIm) {
    total += a[q];
    const double kr = kernelRe[q];
    const double ki = kernelIm[q];
    pRe[q * step] = kr * yRe - ki * yIm;
    pIm[q * step] = -(ki * yRe) - kr * yIm;
  };
  product(0, H[0], 0.0);
  for (std::ptrdiff_t q = 1; q < h; ++q) product(q, H[q], H[N - q]);
  product(h, H[h], 0.0);
  for (std::ptrdiff_t q = h + 1; q < N; ++q) product(q, H[N - q], -H[q]);
  *sum = total;
  return kSuccess;
}

StatusCode RaderRealConvolution(std::int32_t p, const FftFactorData* factor,
                                double* workA, double* workB) {
  // The products over the real part of the work (H is no longer needed).
  double* pRe = workA;
  double* pIm = workA + p;
  StatusCode status =
      RaderRealProducts(p, factor, workA, workA, workB, pRe, pIm, 1);
  if (status < 0) return status;
  status = ExecuteComplexFft(factor->raderPlan, pRe, pIm, workB, workB + p, 1,
                             1, p - 1);
  return status < 0 ? status : kSuccess;
}

using lane_pass::Gather;
using lane_pass::kLanes;
using lane_pass::Lane2;
using lane_pass::Lane4;
using lane_pass::Scatter;
// Lane l of a vector is column l.
constexpr lane_pass::Layout kSplit = lane_pass::Layout::Split;

#define QEN_PRIME_INLINE inline __attribute__((always_inline))

// The bins a Rader real DFT stores, those of the lower half: bin
// t_k = powers[k] = g^(k-1) gets the convolution's value k, and as
// g^((p-1)/2) = -1, t_(k+h) = p - t_k; so of k and k + h exactly one has
// its bin at most h.  Calls store(k, t) for that one, k = 1 .. h, with the
// choice made without a branch (the bins follow no pattern a branch could
// predict).  Every bin of the lower half is stored once, as by a pass over
// k = 1 .. p-1 that skips the upper bins.
template <typename Store>
QEN_PRIME_INLINE void ForEachLowerBin(std::int32_t p,
                                      const std::int32_t* powers,
                                      Store store) {
  const std::int32_t h = (p - 1) / 2;
  for (std::int32_t k = 1; k <= h; ++k) {
    const std::int32_t t = powers[k];
    const std::int32_t upper = -static_cast<std::int32_t>(t > h);  // 0 or ~0
    store(k + (h & upper), t ^ ((t ^ (p - t)) & upper));
  }
}

// The gather of RaderRealDft for W columns, one per lane of V (see
// RaderRealColumns): lane l's sequence to dst[l step + k], k = 0 .. p-2;
// bin 0, the sum, written at once.
template <typename V>
QEN_PRIME_INLINE void GatherRealLanes(std::int32_t p, const double* in,
                                      double* out,
                                      const FftFactorData* factor,
                                      std::ptrdiff_t laneIn, std::ptrdiff_t is,
                                      std::ptrdiff_t laneOut, double* dst,
                                      std::ptrdiff_t step, const V& x0) {
  const std::int32_t* inversePowers = factor->raderInversePowers;
  V sum = x0;
  for (std::ptrdiff_t k = 1; k < p; ++k) {
    const V v = Gather<V, kSplit>(in + inversePowers[k] * is, laneIn);
    Scatter<V, kSplit>(dst + (k - 1), step, v);
    sum += v;
  }
  Scatter<V, kSplit>(out, laneOut, sum);
}

// RaderRealColumns (below) when the sub-plan fits LaneFft: each lane's
// products go to its lane of vectors, and one transform of the W lanes
// replaces the lanes' complex transforms.  work holds 4p (W+1) doubles:
// workA and workB of RaderRealDft (2p each, shared by the lanes), the
// products and the convolution (2 (p-1) W each; the gathered sequences,
// lane after lane, wait in the latter).
template <typename V>
QEN_PRIME_INLINE StatusCode RaderRealLaneColumns(
    std::int32_t p, const double* in, double* out, const FftFactorData* factor,
    std::ptrdiff_t laneIn, std::ptrdiff_t is, std::ptrdiff_t laneOut,
    std::ptrdiff_t os, double* work, const V& x0) {
  constexpr int W = kLanes<V>;
  static_assert(W == 2 || W == 4);
  const std::int32_t N = p - 1;
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(N) * W;
  double* workA = work;
  double* workB = work + 2 * static_cast<std::ptrdiff_t>(p);
  double* pRe = work + 4 * static_cast<std::ptrdiff_t>(p);
  double* pIm = pRe + block;
  double* wRe = pIm + block;
  double* wIm = wRe + block;
  GatherRealLanes<V>(p, in, out, factor, laneIn, is, laneOut, wRe, N, x0);
  for (int l = 0; l < W; ++l) {
    const StatusCode status = RaderRealProducts(
        p, factor, wRe + l * N, workA, workB, pRe + l, pIm + l, W);
    if (status < 0) return status;
  }
  (W == 4 ? &RaderLaneFftAvx2 : &RaderLaneFftSse2)(factor->raderPlan, pRe,
                                                    pIm, wRe, wIm);
  ForEachLowerBin(p, factor->raderPowers, [&](std::ptrdiff_t k,
                                               std::ptrdiff_t t) {
    const V a = lane_pass::LoadU<V>(wRe + (k - 1) * W);
    const V b = lane_pass::LoadU<V>(wIm + (k - 1) * W);
    Scatter<V, kSplit>(out + t * os, laneOut, a + x0);
    Scatter<V, kSplit>(out + (p - t) * os, laneOut, -b);
  });
  return kSuccess;
}

// RaderRealDft over W columns at once, one per lane of V: lane l reads
// sample j at in[l laneIn + j in_stride] and writes its half-complex bin k
// to out[l laneOut + k out_stride].  work holds 2p (W+1) doubles (4p (W+1)
// for RaderRealLaneColumns): the workA of RaderRealDft, shared by the
// lanes, then the workB of every lane; every lane performs the operations
// of RaderRealDft in its order.
template <typename V>
QEN_PRIME_INLINE StatusCode RaderRealColumns(
    std::int32_t p, const double* in, double* out, const FftFactorData* factor,
    std::ptrdiff_t laneIn, std::ptrdiff_t is, std::ptrdiff_t laneOut,
    std::ptrdiff_t os, double* work) {
  constexpr int W = kLanes<V>;
  const std::ptrdiff_t lane = 2 * static_cast<std::ptrdiff_t>(p);
  double* workA = work;
  double* workB = work + lane;
  const V x0 = Gather<V, kSplit>(in, laneIn);
  if constexpr (W > 1) {
    if (prime_lane::LaneFftFits(factor->raderPlan)) {
      return RaderRealLaneColumns<V>(p, in, out, factor, laneIn, is, laneOut,
                                     os, work, x0);
    }
  }
  GatherRealLanes<V>(p, in, out, factor, laneIn, is, laneOut, workB, lane, x0);
  // Lane after lane: its sequence into workA, the convolution into its
  // workB.
  for (int l = 0; l < W; ++l) {
    double* laneB = workB + l * lane;
    for (std::int32_t k = 0; k + 1 < p; ++k) workA[k] = laneB[k];
    const StatusCode status = RaderRealConvolution(p, factor, workA, laneB);
    if (status < 0) return status;
  }
  const double* wRe = workB;
  const double* wIm = workB + p;
  ForEachLowerBin(p, factor->raderPowers, [&](std::ptrdiff_t k,
                                               std::ptrdiff_t t) {
    const V a = Gather<V, kSplit>(wRe + (k - 1), lane);
    const V b = Gather<V, kSplit>(wIm + (k - 1), lane);
    Scatter<V, kSplit>(out + t * os, laneOut, a + x0);
    Scatter<V, kSplit>(out + (p - t) * os, laneOut, -b);
  });
  return kSuccess;
}

// The columns of a Rader real first pass (see RaderRealFirstPass) by lanes
// of P, then two at a time when P has four lanes, then one at a time.
template <typename P>
QEN_PRIME_INLINE StatusCode RaderRealFirstBlocks(
    std::int32_t q, const double* in, double* out, const FftFactorData* factor,
    std::ptrdiff_t is, std::ptrdiff_t os, std::int32_t howmany,
    double* work) {
  const std::ptrdiff_t columnStride = is * howmany;
  const std::ptrdiff_t laneOut = static_cast<std::ptrdiff_t>(q) * os;
  std::int32_t t = 0;
  StatusCode status = kSuccess;
  for (; t + kLanes<P> <= howmany && status == kSuccess; t += kLanes<P>) {
    status = RaderRealColumns<P>(q, in + t * is, out + t * laneOut, factor, is,
                                 columnStride, laneOut, os, work);
  }
  if constexpr (kLanes<P> == 4) {
    if (t + 2 <= howmany && status == kSuccess) {
      status = RaderRealColumns<Lane2>(q, in + t * is, out + t * laneOut,
                                       factor, is, columnStride, laneOut, os,
                                       work);
      t += 2;
    }
  }
  for (; t < howmany && status == kSuccess; ++t) {
    status = RaderRealDft(q, in + t * is, out + t * laneOut, factor,
                          static_cast<std::int32_t>(columnStride),
                          static_cast<std::int32_t>(os), work, work + 2 * q);
  }
  return status;
}

StatusCode RaderRealFirstBlocksSse2(std::int32_t q, const double* in,
                                    double* out, const FftFactorData* factor,
                                    std::ptrdiff_t is, std::ptrdiff_t os,
                                    std::int32_t howmany, double* work) {
  return RaderRealFirstBlocks<Lane2>(q, in, out, factor, is, os, howmany,
                                     work);
}

__attribute__((target("avx2"))) StatusCode RaderRealFirstBlocksAvx2(
    std::int32_t q, const double* in, double* out, const FftFactorData* factor,
    std::ptrdiff_t is, std::ptrdiff_t os, std::int32_t howmany, double* work) {
  return RaderRealFirstBlocks<Lane4>(q, in, out, factor, is, os, howmany,
                                     work);
}

// Column pairs (j, m-j), j = j0 .. j0+W-1, of a direct real twiddle pass,
// one pair per lane of V, rows d apart: DirectPairColumnButterfly with the
// operations of TwiddleColumnPair and DirectComplexDft in their order.
template <typename V>
QEN_PRIME_INLINE void DirectPairLanes(std::int32_t p, double* data,
                                      const FftFactorData* factor,
                                      std::ptrdiff_t s, std::ptrdiff_t d,
                                      std::int32_t m, std::int32_t j0) {
  double* columnJ = data + j0 * s;
  double* columnMinusJ = data + (m - j0) * s;
  const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(j0 - 1) * (p - 1);
  const double* cosColumn = factor->twiddleCos + w;
  const double* sinColumn = factor->twiddleSin + w;
  V xr[prime_lane::kLargestDirectPrime], xi[prime_lane::kLargestDirectPrime];
  xr[0] = Gather<V, kSplit>(columnJ, s);
  xi[0] = Gather<V, kSplit>(columnMinusJ, -s);
  for (std::int32_t k = 1; k < p; ++k) {
    const V c = Gather<V, kSplit>(cosColumn + (k - 1), p - 1);
    const V sn = Gather<V, kSplit>(sinColumn + (k - 1), p - 1);
    const V a = Gather<V, kSplit>(columnJ + k * d, s);
    const V b = Gather<V, kSplit>(columnMinusJ + k * d, -s);
    xr[k] = c * a - sn * b;
    xi[k] = a * sn + c * b;
  }
  prime_lane::DirectLanes<V>(p, xr, xi, columnJ, columnMinusJ, s, -s, d,
                             factor->rootCos, factor->rootSin);
  for (int l = 0; l < kLanes<V>; ++l) {
    PairColumnWriteBack(p, columnJ + l * s, columnMinusJ - l * s, d);
  }
}

// The column pairs j = 1 .. (m-1)/2 of a direct real twiddle pass by lanes
// of P, then two at a time when P has four lanes, then one at a time.
template <typename P>
QEN_PRIME_INLINE void DirectPairBlocks(std::int32_t p, double* data,
                                       const FftFactorData* factor,
                                       std::ptrdiff_t s, std::int32_t m) {
  const std::ptrdiff_t d = s * m;
  const std::int32_t end = (m - 1) / 2 + 1;
  std::int32_t j = 1;
  for (; j + kLanes<P> <= end; j += kLanes<P>) {
    DirectPairLanes<P>(p, data, factor, s, d, m, j);
  }
  if constexpr (kLanes<P> == 4) {
    if (j + 2 <= end) {
      DirectPairLanes<Lane2>(p, data, factor, s, d, m, j);
      j += 2;
    }
  }
  for (; j < end; ++j) DirectPairLanes<double>(p, data, factor, s, d, m, j);
}

void DirectPairBlocksSse2(std::int32_t p, double* data,
                          const FftFactorData* factor, std::ptrdiff_t s,
                          std::int32_t m) {
  DirectPairBlocks<Lane2>(p, data, factor, s, m);
}

__attribute__((target("avx2"))) void DirectPairBlocksAvx2(
    std::int32_t p, double* data, const FftFactorData* factor,
    std::ptrdiff_t s, std::int32_t m) {
  DirectPairBlocks<Lane4>(p, data, factor, s, m);
}

}  // namespace

void DirectRealDft(std::int32_t p, const double* in, double* out,
                   const double* rootCos, const double* rootSin,
                   std::int32_t in_stride, std::int32_t out_stride,
                   double* workA, double* workB) {
  const std::int32_t h = (p - 1) / 2;
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const double x0 = in[0];
  for (std::ptrdiff_t j = 0; j < h; ++j) {
    const double a = in[(j + 1) * is];
    const double b = in[(p - 1 - j) * is];
    workA[j] = a + b;
    workB[j] = a - b;
  }
  for (std::int32_t k = 1; k <= h; ++k) {
    double* re = out + k * os;
    double* im = out + (p - k) * os;
    *re = x0;
    *im = 0.0;
    // t runs through (j+1) k mod p by addition.
    std::int32_t t = k;
    for (std::ptrdiff_t j = 0; j < h; ++j) {
      *re += rootCos[t] * workA[j];
      *im = rootSin[t] * workB[j] + *im;
      t += k;
      if (t >= p) t -= p;
    }
  }
  // X[0] last: every other sample has been read, so the DFT may run in place.
  double sum = x0;
  for (std::ptrdiff_t j = 0; j < h; ++j) sum += workA[j];
  out[0] = sum;
}

StatusCode RaderRealDft(std::int32_t p, const double* in, double* out,
                        const FftFactorData* factor, std::int32_t in_stride,
                        std::int32_t out_stride, double* workA, double* workB) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::int32_t* inversePowers = factor->raderInversePowers;
  const std::int32_t* powers = factor->raderPowers;

  const double x0 = in[0];
  // The convolution of RaderRealConvolution with the work laid out for this
  // one sequence: a in workB, its real spectrum H in workB + p, the
  // products in workA and their transform w in workB, as interleaved pairs
  // where they can be addressed (each value the scatter reads then meets
  // one cache line, and the transform runs on pairs; below 64 values the
  // separate halves measured faster).
  const std::int32_t N = p - 1;
  const bool pairs = N >= 64 && InterleavedPairsFit(N);
  const std::ptrdiff_t step = pairs ? 2 : 1;
  const std::ptrdiff_t imOffset = pairs ? 1 : p;
  double* a = workB;
  for (std::ptrdiff_t k = 1; k < p; ++k) a[k - 1] = in[inversePowers[k] * is];
  // x[0] plus the gathered values in turn, added beside the products (a
  // chain of additions that would otherwise hold the gather up).
  double sum = x0;
  StatusCode status = RaderRealProductsAndSum(
      p, factor, a, workB + p, workA, workA + imOffset, step, &sum);
  if (status < 0) return status;
  status = ExecuteComplexFft(factor->raderPlan, workA, workA + imOffset,
                             workB, workB + imOffset,
                             static_cast<std::int32_t>(step),
                             static_cast<std::int32_t>(step), N);
  if (status < 0) return status;
  out[0] = sum;
  const double* wRe = workB;
  const double* wIm = workB + imOffset;

  // Scatter: only the bins of the lower half are stored.
  ForEachLowerBin(p, powers, [&](std::ptrdiff_t k, std::ptrdiff_t t) {
    out[t * os] = wRe[(k - 1) * step] + x0;
    out[(p - t) * os] = -wIm[(k - 1) * step];
  });
  return kSuccess;
}

void DirectPairColumnButterfly(std::int32_t p, double* columnJ,
                               double* columnMinusJ, const double* rootCos,
                               const double* rootSin, const double* cosColumn,
                               const double* sinColumn,
                               std::int32_t rowDistance, double* workA,
                               double* workB) {
  TwiddleColumnPair(p, columnJ, columnMinusJ, cosColumn, sinColumn,
                    rowDistance);
  DirectComplexDft(p, columnJ, columnMinusJ, columnJ, columnMinusJ, rootCos,
                   rootSin, rowDistance, rowDistance, workA, workB);
  PairColumnWriteBack(p, columnJ, columnMinusJ, rowDistance);
}

StatusCode RaderPairColumnButterfly(std::int32_t p, double* columnJ,
                                    double* columnMinusJ,
                                    const FftFactorData* factor,
                                    const double* cosColumn,
                                    const double* sinColumn,
                                    std::int32_t rowDistance, double* workA,
                                    double* workB) {
  TwiddleColumnPair(p, columnJ, columnMinusJ, cosColumn, sinColumn,
                    rowDistance);
  const StatusCode status =
      RaderComplexDft(p, columnJ, columnMinusJ, columnJ, columnMinusJ, factor,
                      rowDistance, rowDistance, workA, workB);
  if (status < 0) return status;
  PairColumnWriteBack(p, columnJ, columnMinusJ, rowDistance);
  return kSuccess;
}

void DirectMiddleColumn(std::int32_t p, double* column, const double* rootCos,
                        const double* rootSin, const double* cosColumn,
                        const double* sinColumn, std::int32_t rowDistance,
                        double* workA, double* workB) {
  LoadMiddleColumn(p, column, cosColumn, sinColumn, rowDistance, workA, workB);
  DirectComplexDft(p, workA, workB, workA, workB, rootCos, rootSin, 1, 1,
                   workA + p, workB + p);
  StoreMiddleColumn(p, column, rowDistance, workA, workB);
}

StatusCode DirectRealFirstPass(std::int32_t q, const double* in, double* out,
                               const FftFactorData* factor,
                               std::int32_t in_stride, std::int32_t out_stride,
                               std::int32_t howmany) {
  double* block = nullptr;
  StatusCode status = AllocateArray(&block, q);
  if (status < 0) return status;
  const std::int32_t h = (q - 1) / 2;
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::int32_t columnStride = in_stride * howmany;
  for (std::ptrdiff_t t = 0; t < howmany; ++t) {
    DirectRealDft(q, in + t * is, out + t * q * os, factor->rootCos,
                  factor->rootSin, columnStride, out_stride, block, block + h);
  }
  return FreeBlock(block);
}

StatusCode RaderRealFirstPass(std::int32_t q, const double* in, double* out,
                              const FftFactorData* factor,
                              std::int32_t in_stride, std::int32_t out_stride,
                              std::int32_t howmany) {
  // Columns by lanes at the vector levels: 2q (W+1) doubles.
  const FftCpuLevel level = q <= prime_lane::kLargestLaneRaderPrime
                                ? PrimePassLevel()
                                : FftCpuLevel::Scalar;
  const std::int64_t lanes = level == FftCpuLevel::Scalar ? 1
                             : level == FftCpuLevel::Avx2 && howmany >= 4
                                 ? 4
                             : howmany >= 2 ? 2
                                            : 1;
  // RaderRealLaneColumns needs 4q (W+1).
  double* block = nullptr;
  StatusCode status =
      AllocateArray(&block, 4 * static_cast<std::int64_t>(q) * (lanes + 1));
  if (status < 0) return status;
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  if (level == FftCpuLevel::Avx2) {
    status = RaderRealFirstBlocksAvx2(q, in, out, factor, is, os, howmany,
                                      block);
  } else if (level == FftCpuLevel::Sse2) {
    status = RaderRealFirstBlocksSse2(q, in, out, factor, is, os, howmany,
                                      block);
  } else {
    const std::int32_t columnStride = in_stride * howmany;
    for (std::ptrdiff_t t = 0; t < howmany && status == kSuccess; ++t) {
      status = RaderRealDft(q, in + t * is, out + t * q * os, factor,
                            columnStride, out_stride, block, block + 2 * q);
    }
  }
  FreeBlock(block);
  return status;
}

StatusCode DirectRealTwiddlePass(std::int32_t p, double* data,
                                 const FftFactorData* factor,
                                 std::int32_t stride, std::int32_t m) {
  double* block = nullptr;
  StatusCode status = AllocateArray(&block, 4 * static_cast<std::int64_t>(p));
  if (status < 0) return status;
  double* workA = block;
  double* workB = block + 2 * p;
  const std::ptrdiff_t s = stride;
  const std::int32_t d = stride * m;
  DirectRealDft(p, data, data, factor->rootCos, factor->rootSin, d, d, workA,
                workB);
  const double* cosColumn = factor->twiddleCos;
  const double* sinColumn = factor->twiddleSin;
  // The column pairs by lanes at the vector levels.
  const FftCpuLevel level = PrimePassLevel();
  if (level != FftCpuLevel::Scalar && p <= prime_lane::kLargestDirectPrime) {
    if (level == FftCpuLevel::Avx2) {
      DirectPairBlocksAvx2(p, data, factor, s, m);
    } else {
      DirectPairBlocksSse2(p, data, factor, s, m);
    }
    const std::ptrdiff_t pairs = (m - 1) / 2;
    cosColumn += pairs * (p - 1);
    sinColumn += pairs * (p - 1);
  } else {
    for (std::ptrdiff_t j = 1; j <= (m - 1) / 2; ++j) {
      DirectPairColumnButterfly(p, data + j * s, data + (m - j) * s,
                                factor->rootCos, factor->rootSin, cosColumn,
                                sinColumn, d, workA, workB);
      cosColumn += p - 1;
      sinColumn += p - 1;
    }
  }
  if (m % 2 == 0) {
    DirectMiddleColumn(p, data + (m / 2) * s, factor->rootCos, factor->rootSin,
                       cosColumn, sinColumn, d, workA, workB);
  }
  return FreeBlock(block);
}

StatusCode RaderRealTwiddlePass(std::int32_t p, double* data,
                                const FftFactorData* factor,
                                std::int32_t stride, std::int32_t m) {
  double* block = nullptr;
  StatusCode status = AllocateArray(&block, 4 * static_cast<std::int64_t>(p));
  if (status < 0) return status;
  double* workA = block;
  double* workB = block + 2 * p;
  const std::ptrdiff_t s = stride;
  const std::int32_t d = stride * m;
  status = RaderRealDft(p, data, data, factor, d, d, workA, workB);
  const double* cosColumn = factor->twiddleCos;
  const double* sinColumn = factor->twiddleSin;
  for (std::ptrdiff_t j = 1; j <= (m - 1) / 2 && status == kSuccess; ++j) {
    status = RaderPairColumnButterfly(p, data + j * s, data + (m - j) * s,
                                      factor, cosColumn, sinColumn, d, workA,
                                      workB);
    cosColumn += p - 1;
    sinColumn += p - 1;
  }
  if (status == kSuccess && m % 2 == 0) {
    status = RaderMiddleColumn(p, data + (m / 2) * s, factor, cosColumn,
                               sinColumn, d, workA, workB);
  }
  FreeBlock(block);
  return status;
}

}  // namespace qen
