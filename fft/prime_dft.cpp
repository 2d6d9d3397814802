// Prime-length DFTs for the factors without a codelet, their Rader setup and
// the complex passes that run them.
#include "fft/prime_dft.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fft/complex_fft.h"
#include "fft/complex_lane_pass_bodies.h"
#include "fft/prime_lane_dft.h"
#include "frame/memory.h"

// The lane types pass through inlined templates only; their argument ABI
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace qen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::int64_t MulMod(std::int64_t a, std::int64_t b, std::int64_t p) {
  // a, b < p < 2^31: the product stays below 2^62.
  return a * b % p;
}

std::int64_t PowMod(std::int64_t base, std::int64_t e, std::int64_t p) {
  std::int64_t result = 1 % p;
  base %= p;
  while (e > 0) {
    if (e & 1) result = MulMod(result, base, p);
    base = MulMod(base, base, p);
    e >>= 1;
  }
  return result;
}

}  // namespace

std::int32_t PrimitiveRoot(std::int32_t p) {
  if (p <= 2) return 1;
  // g is a primitive root exactly when g^((p-1)/q) != 1 for every prime q
  // dividing p-1: the same smallest root as counting the order of each
  // candidate, without O(p) work per candidate.
  std::int64_t primes[32];
  std::int32_t primeCount = 0;
  std::int64_t rest = static_cast<std::int64_t>(p) - 1;
  for (std::int64_t q = 2; q * q <= rest; ++q) {
    if (rest % q != 0) continue;
    primes[primeCount++] = q;
    while (rest % q == 0) rest /= q;
  }
  if (rest > 1) primes[primeCount++] = rest;
  for (std::int64_t g = 2; g < p; ++g) {
    bool primitive = true;
    for (std::int32_t i = 0; i < primeCount && primitive; ++i) {
      primitive = PowMod(g, (p - 1) / primes[i], p) != 1;
    }
    if (primitive) return static_cast<std::int32_t>(g);
  }
  return 1;
}

void RaderPermutations(std::int32_t* raderPowers,
                       std::int32_t* raderInversePowers, std::int32_t p) {
  raderPowers[0] = raderInversePowers[0] = 0;
  raderPowers[1] = raderInversePowers[1] = 1;
  if (p < 3) return;
  // Element i + 2 holds g^(i+1) mod p, i = 0 .. p-3.  One chain of
  // multiply-mods waits for each product in turn; four chains, each
  // stepping by g^4 from g^1 .. g^4, give the same integers with four
  // independent reductions in flight.  a b mod p by a reciprocal: with
  // m = floor((2^64 - 1) / p) the estimate floor(x m / 2^64) of the
  // quotient of x = a b < 2^62 is exact or one less, so one conditional
  // subtraction leaves exactly x mod p.
  const std::uint64_t modulus = static_cast<std::uint64_t>(p);
  const std::uint64_t reciprocal = ~std::uint64_t{0} / modulus;
  const auto mulMod = [modulus, reciprocal](std::uint64_t a, std::uint64_t b) {
    const std::uint64_t x = a * b;
    const std::uint64_t quotient = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(x) * reciprocal) >> 64);
    const std::uint64_t r = x - quotient * modulus;
    return r >= modulus ? r - modulus : r;
  };
  const auto put = [raderPowers, raderInversePowers, p](std::int32_t i,
                                                         std::uint64_t a) {
    raderPowers[i + 2] = static_cast<std::int32_t>(a);
    raderInversePowers[p - 1 - i] = static_cast<std::int32_t>(a);
  };
  const std::uint64_t g = static_cast<std::uint64_t>(PrimitiveRoot(p));
  const std::int32_t count = p - 2;
  std::uint64_t chain[4];
  std::uint64_t a = 1;
  for (int j = 0; j < 4; ++j) {
    a = mulMod(a, g);
    chain[j] = a;
  }
  const std::uint64_t step = chain[3];  // g^4 mod p
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    for (int j = 0; j < 4; ++j) {
      put(i + j, chain[j]);
      chain[j] = mulMod(chain[j], step);
    }
  }
  for (int j = 0; i < count; ++i, ++j) put(i, chain[j]);
}

namespace {

StatusCode RaderKernelIn(const FftPlan* raderPlan,
                         const std::int32_t* raderPowers, double* kernelRe,
                         double* kernelIm, double* temporary) {
  const std::int32_t N = raderPlan->length;
  const double scale = 1.0 / static_cast<double>(N);
  // The sequence goes in as interleaved pairs where they can be addressed:
  // the transform reads them faster than two arrays N apart.
  const bool pairs = InterleavedPairsFit(N);
  const std::ptrdiff_t step = pairs ? 2 : 1;
  double* tempRe = temporary;
  double* tempIm = pairs ? temporary + 1 : temporary + N;
  for (std::int32_t q = 0; q < N; ++q) {
    const std::int32_t t = raderPowers[q + 1];
    tempRe[q * step] = kernelRe[t - 1] * scale;
    tempIm[q * step] = kernelIm[t - 1] * scale;
  }
  const StatusCode status =
      ExecuteComplexFft(raderPlan, tempRe, tempIm, kernelRe, kernelIm,
                        static_cast<std::int32_t>(step), 1, N);
  return status == kSuccess ? kSuccess : kNoMemory;
}

}  // namespace

StatusCode RaderKernel(const FftPlan* raderPlan,
                       const std::int32_t* raderPowers, double* kernelRe,
                       double* kernelIm) {
  double* temporary = nullptr;
  if (AllocateArray(&temporary, 2 * static_cast<std::int64_t>(raderPlan->length)) !=
      kSuccess) {
    return kNoMemory;
  }
  const StatusCode status =
      RaderKernelIn(raderPlan, raderPowers, kernelRe, kernelIm, temporary);
  FreeBlock(temporary);
  return status;
}

bool RaderBlockLayout(std::int32_t p, RaderBlockOffsets* offsets) {
  // Each part starts on a cache line.
  constexpr std::int64_t kLine = 64;
  const auto roundUp = [](std::int64_t bytes, std::int64_t* out) {
    if (!CheckedAdd(bytes, kLine - 1, out)) return false;
    *out &= ~(kLine - 1);
    return true;
  };
  std::int64_t ints = 0, doubles = 0, scratch = 0, at = 0;
  if (p < 2 || !CheckedMultiply(p, sizeof(std::int32_t), &ints) ||
      !roundUp(ints, &ints) ||
      !CheckedMultiply(p - 1, sizeof(double), &doubles) ||
      !roundUp(doubles, &doubles) ||
      !CheckedMultiply(4 * static_cast<std::int64_t>(sizeof(double)), p,
                       &scratch)) {
    return false;
  }
  offsets->inversePowers = 0;
  offsets->powers = ints;
  if (!CheckedAdd(ints, ints, &at)) return false;
  offsets->kernelRe = at;
  if (!CheckedAdd(at, doubles, &at)) return false;
  offsets->kernelIm = at;
  if (!CheckedAdd(at, doubles, &at)) return false;
  offsets->scratch = at;
  offsets->scratchDoubles = 4 * static_cast<std::int64_t>(p);
  if (!CheckedAdd(at, scratch, &at)) return false;
  offsets->bytes = at;
  return true;
}

RaderWork::RaderWork(const FftFactorData* factor, std::int64_t doubles) {
  if (factor != nullptr && factor->raderScratch != nullptr &&
      doubles <= factor->raderScratchDoubles) {
    std::atomic_ref<std::int32_t> busy(
        const_cast<FftFactorData*>(factor)->raderScratchBusy);
    if (busy.exchange(1, std::memory_order_acquire) == 0) {
      busy_ = &const_cast<FftFactorData*>(factor)->raderScratchBusy;
      data_ = factor->raderScratch;
      return;
    }
  }
  status_ = AllocateArray(&data_, doubles);
}

RaderWork::~RaderWork() {
  if (busy_ != nullptr) {
    std::atomic_ref<std::int32_t>(*busy_).store(0, std::memory_order_release);
  } else {
    FreeBlock(data_);
  }
}

StatusCode SetupRaderFactors(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::RaderPrime) continue;
    const std::int32_t p = plan->factors[i];
    FftFactorData* data = plan->factorData[i];
    // A second factor of the same prime takes the first one's tables: they
    // depend on p alone (and on the one cached plan of length p-1).
    const bool repeated = i > 0 && plan->kinds[i - 1] == FftFactorKind::RaderPrime &&
                          plan->factors[i - 1] == p;
    // One block per factor holds its permutations, its kernel and a
    // scratch area: the temporary of the kernel's transform here, then the
    // work of a transform on the plan (RaderWork).  A transform of a plan
    // just built then allocates nothing at this factor, and the few large
    // blocks stay on the heap from one plan to the next where many smaller
    // ones went back to the system and faulted in again.
    RaderBlockOffsets at;
    void* block = nullptr;
    if (!RaderBlockLayout(p, &at) ||
        AllocateBlock(&block, at.bytes) != kSuccess) {
      return kNoMemory;
    }
    char* base = static_cast<char*>(block);
    data->raderBlock = block;
    data->raderInversePowers =
        reinterpret_cast<std::int32_t*>(base + at.inversePowers);
    data->raderPowers = reinterpret_cast<std::int32_t*>(base + at.powers);
    data->raderKernelRe = reinterpret_cast<double*>(base + at.kernelRe);
    data->raderKernelIm = reinterpret_cast<double*>(base + at.kernelIm);
    data->raderScratch = reinterpret_cast<double*>(base + at.scratch);
    data->raderScratchDoubles = at.scratchDoubles;
    data->raderScratchBusy = 0;
    if (!repeated) {
      // The roots exp(-2 pi i k / p), k = 1 .. p-1, by the two-term
      // recurrence, held in the kernel arrays until the transform
      // overwrites them; they run beside the chains of the nested plan.
      const double d = kTwoPi / static_cast<double>(p);
      const double s = std::sin(d * 0.5);
      DeferRootChain(RootChain{s * (s + s), -std::sin(d), data->raderKernelRe,
                               data->raderKernelIm, 1, p - 1});
    }
    // The mutex is held: the nested plan is found in, or built into, the
    // same cache without locking again.
    data->raderPlan = AcquireFftPlanLocked(p - 1);
    if (data->raderPlan == nullptr) return kNoMemory;
    if (repeated) {
      const FftFactorData* first = plan->factorData[i - 1];
      const std::size_t ints = static_cast<std::size_t>(p) * sizeof(std::int32_t);
      const std::size_t doubles = static_cast<std::size_t>(p - 1) * sizeof(double);
      std::memcpy(data->raderInversePowers, first->raderInversePowers, ints);
      std::memcpy(data->raderPowers, first->raderPowers, ints);
      std::memcpy(data->raderKernelRe, first->raderKernelRe, doubles);
      std::memcpy(data->raderKernelIm, first->raderKernelIm, doubles);
      continue;
    }
    RaderPermutations(data->raderPowers, data->raderInversePowers, p);
    RunDeferredRootChains();
    // A plan whose kernel could not be computed must not be cached.
    if (RaderKernelIn(data->raderPlan, data->raderPowers, data->raderKernelRe,
                      data->raderKernelIm,
                      data->raderScratch) !=
        kSuccess) {
      return kNoMemory;
    }
  }
  return kSuccess;
}

void FreeRaderFactors(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    FftFactorData* data = plan->factorData[i];
    if (data == nullptr || plan->kinds[i] != FftFactorKind::RaderPrime) {
      continue;
    }
    ReleaseFftPlanLocked(data->raderPlan);
    data->raderPlan = nullptr;
    FreeBlock(data->raderBlock);
    data->raderBlock = nullptr;
    data->raderScratch = nullptr;
    data->raderScratchDoubles = 0;
    data->raderInversePowers = nullptr;
    data->raderPowers = nullptr;
    data->raderKernelRe = nullptr;
    data->raderKernelIm = nullptr;
  }
}

void DirectComplexDft(std::int32_t p, const double* in_re, const double* in_im,
                      double* out_re, double* out_im, const double* rootCos,
                      const double* rootSin, std::int32_t in_stride,
                      std::int32_t out_stride, double* workA, double* workB) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::int32_t h = (p - 1) / 2;
  const double x0re = in_re[0];
  const double x0im = in_im[0];
  double* sr = workA;
  double* dr = workA + h;
  double* di = workB;
  double* si = workB + h;
  for (std::int32_t j = 0; j < h; ++j) {
    const std::ptrdiff_t a = (j + 1) * is;
    const std::ptrdiff_t b = (p - 1 - j) * is;
    sr[j] = in_re[a] + in_re[b];
    dr[j] = in_re[a] - in_re[b];
    di[j] = in_im[a] - in_im[b];
    si[j] = in_im[a] + in_im[b];
  }
  for (std::int32_t k = 1; k <= h; ++k) {
    double* reLow = out_re + k * os;
    double* imLow = out_im + k * os;
    double* reHigh = out_re + (p - k) * os;
    double* imHigh = out_im + (p - k) * os;
    *reLow = *reHigh = x0re;
    *imLow = *imHigh = x0im;
    std::int32_t t = k;
    for (std::int32_t j = 0; j < h; ++j) {
      const double c = rootCos[t];
      const double s = rootSin[t];
      *reLow += sr[j] * c - di[j] * s;
      *imLow += si[j] * c + dr[j] * s;
      *reHigh += sr[j] * c + di[j] * s;
      *imHigh += si[j] * c - dr[j] * s;
      t += k;
      if (t >= p) t -= p;
    }
  }
  double sumRe = x0re;
  double sumIm = x0im;
  for (std::int32_t j = 0; j < h; ++j) {
    sumRe += sr[j];
    sumIm += si[j];
  }
  out_re[0] = sumRe;
  out_im[0] = sumIm;
}

namespace {

// The pointwise products of a Rader convolution: y[q] <- the conjugate of
// K[q] y[q], q = 0 .. N-1, y[q] at re[q s] + i im[q s].  The conjugate's
// second forward transform, conjugated, is the inverse transform the
// convolution needs.
void RaderProducts(std::int32_t N, double* re, double* im, std::ptrdiff_t s,
                   const double* kRe, const double* kIm) {
  for (std::int32_t q = 0; q < N; ++q) {
    double* yRe = re + q * s;
    double* yIm = im + q * s;
    const double r = *yRe;
    const double i = *yIm;
    *yRe = kRe[q] * r - kIm[q] * i;
    *yIm = -(r * kIm[q]) - kRe[q] * i;
  }
}

// RaderProducts with the products of W = 2 or 4 consecutive q in vectors
// V where the values lie as interleaved pairs (im = re + 1, s = 2) or in
// unit steps; every lane performs the operations of RaderProducts.  Two
// vectors of pairs (r0 i0 r1 i1) (r2 i2 r3 i3) unpack within their halves
// into (r0 r2 r1 r3) (i0 i2 i1 i3), the kernel takes the same order, and
// the results pack back by the same unpacks.
template <typename V>
inline __attribute__((always_inline)) void RaderProductsBy(
    std::int32_t N, double* re, double* im, std::ptrdiff_t s,
    const double* kRe, const double* kIm) {
  using lane_pass::LoadU;
  using lane_pass::StoreU;
  constexpr int W = sizeof(V) / sizeof(double);
  std::int32_t q = 0;
  if (im == re + 1 && s == 2) {
    for (; q + W <= N; q += W) {
      double* y = re + 2 * static_cast<std::ptrdiff_t>(q);
      const V v0 = LoadU<V>(y);
      const V v1 = LoadU<V>(y + W);
      V r, i, kr, ki;
      if constexpr (W == 4) {
        r = __builtin_shufflevector(v0, v1, 0, 4, 2, 6);
        i = __builtin_shufflevector(v0, v1, 1, 5, 3, 7);
        const V k0 = LoadU<V>(kRe + q);
        const V k1 = LoadU<V>(kIm + q);
        kr = __builtin_shufflevector(k0, k0, 0, 2, 1, 3);
        ki = __builtin_shufflevector(k1, k1, 0, 2, 1, 3);
      } else {
        r = __builtin_shufflevector(v0, v1, 0, 2);
        i = __builtin_shufflevector(v0, v1, 1, 3);
        kr = LoadU<V>(kRe + q);
        ki = LoadU<V>(kIm + q);
      }
      const V nr = kr * r - ki * i;
      const V ni = -(r * ki) - kr * i;
      if constexpr (W == 4) {
        StoreU<V>(y, __builtin_shufflevector(nr, ni, 0, 4, 2, 6));
        StoreU<V>(y + W, __builtin_shufflevector(nr, ni, 1, 5, 3, 7));
      } else {
        StoreU<V>(y, __builtin_shufflevector(nr, ni, 0, 2));
        StoreU<V>(y + W, __builtin_shufflevector(nr, ni, 1, 3));
      }
    }
  } else if (s == 1) {
    for (; q + W <= N; q += W) {
      const V r = LoadU<V>(re + q);
      const V i = LoadU<V>(im + q);
      const V kr = LoadU<V>(kRe + q);
      const V ki = LoadU<V>(kIm + q);
      StoreU<V>(re + q, kr * r - ki * i);
      StoreU<V>(im + q, -(r * ki) - kr * i);
    }
  }
  RaderProducts(N - q, re + q * s, im + q * s, s, kRe + q, kIm + q);
}

void RaderProductsSse2(std::int32_t N, double* re, double* im,
                       std::ptrdiff_t s, const double* kRe, const double* kIm) {
  RaderProductsBy<lane_pass::Lane2>(N, re, im, s, kRe, kIm);
}

__attribute__((target("avx2"))) void RaderProductsAvx2(
    std::int32_t N, double* re, double* im, std::ptrdiff_t s,
    const double* kRe, const double* kIm) {
  RaderProductsBy<lane_pass::Lane4>(N, re, im, s, kRe, kIm);
}

// Element k-1 of the gathered sequence (aRe, aIm; as apart) from input
// g^-k (k = 1 .. p-1), and its sum with x0 (bin 0) into out[0].  Every
// input but x0 is read before any output but X0 is written, so the DFT may
// run in place.
void GatherRader(std::int32_t p, const double* in_re, const double* in_im,
                 double* out_re, double* out_im, std::ptrdiff_t is,
                 const std::int32_t* inversePowers, double* aRe, double* aIm,
                 std::ptrdiff_t as) {
  if (in_im == in_re + 1 && aIm == aRe + 1 &&
      PrimePassLevel() != FftCpuLevel::Scalar) {
    // Interleaved pairs in and out: each value one load and one store of
    // 16 bytes, both sums in the lanes of one vector.
    using lane_pass::Lane2;
    Lane2 sum = lane_pass::LoadU<Lane2>(in_re);
    for (std::int32_t k = 1; k < p; ++k) {
      const Lane2 v =
          lane_pass::LoadU<Lane2>(in_re + inversePowers[k] * is);
      lane_pass::StoreU<Lane2>(aRe + (k - 1) * as, v);
      sum += v;
    }
    out_re[0] = sum[0];
    out_im[0] = sum[1];
    return;
  }
  double sumRe = in_re[0];
  double sumIm = in_im[0];
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t u = inversePowers[k] * is;
    const double a = in_re[u];
    const double b = in_im[u];
    aRe[(k - 1) * as] = a;
    aIm[(k - 1) * as] = b;
    sumRe += a;
    sumIm += b;
  }
  out_re[0] = sumRe;
  out_im[0] = sumIm;
}

// ---- Rader sub-plans that end with a twiddle pass of radix 2 ------------
//
// A Rader prime's sub-plan of length N = p-1 (even) mostly has the first
// factor 2, whose twiddle pass over m = N/2 columns is the last pass of its
// transform.  RaderComplexDftTwo runs that pass itself, after the rest of
// the transform (ExecuteComplexFftSubTransforms), fused with the next step:
// the pointwise products after the first transform, the scatter of the
// convolution with its + x0 after the second, so those values pass through
// the cache once instead of twice.  Column j of the pass is rows j and j+m,
// row j+m times the stage twiddle of column j (none for column 0), then the
// body of radix 2, with the operations of the scalar pass (TwiddleColumns in
// complex_lane_pass_bodies.h).

#define QEN_RADER_INLINE inline __attribute__((always_inline))

// Column j of the pass from row j (ar, ai) and row j+m (br, bi), the
// twiddle (c, sn) applied when `twiddled`; T is V, or double for one
// twiddle in every lane.
template <typename V, typename T = V>
QEN_RADER_INLINE void RadixTwoColumn(const V& ar, const V& ai, const V& br,
                                     const V& bi, const T& c, const T& sn,
                                     bool twiddled, V* y0r, V* y0i, V* y1r,
                                     V* y1i) {
  V xr = br;
  V xi = bi;
  if (twiddled) {
    xr = c * br - sn * bi;
    xi = sn * br + c * bi;
  }
  *y0r = ar + xr;
  *y0i = ai + xi;
  *y1r = ar - xr;
  *y1i = ai - xi;
}

// (r, i) <- the conjugate of K (r + i i), K = kr + i ki (RaderProducts);
// T as in RadixTwoColumn.
template <typename V, typename T = V>
QEN_RADER_INLINE void RaderProduct(const T& kr, const T& ki, V* r, V* i) {
  const V a = *r;
  const V b = *i;
  *r = kr * a - ki * b;
  *i = -(a * ki) - kr * b;
}

// Elements j .. j+W-1 of complex values as interleaved pairs (kPairs:
// re[2e], re[2e+1]) or split in unit steps (re[e], im[e]), one per lane of
// V.  Pairs of four lanes unpack within halves, so the lanes hold elements
// j, j+2, j+1, j+3 (RunLane), and runs of a table load in that order too.
template <typename V>
constexpr int kRunLanes = static_cast<int>(sizeof(V) / sizeof(double));

template <typename V, bool kPairs>
constexpr int RunLane(int l) {
  return kPairs && kRunLanes<V> == 4 ? (l == 1 ? 2 : l == 2 ? 1 : l) : l;
}

template <typename V, bool kPairs>
QEN_RADER_INLINE void LoadRun(const double* re, const double* im,
                              std::ptrdiff_t j, V* r, V* i) {
  using lane_pass::LoadU;
  constexpr int W = kRunLanes<V>;
  if constexpr (kPairs) {
    const V v0 = LoadU<V>(re + 2 * j);
    const V v1 = LoadU<V>(re + 2 * j + W);
    if constexpr (W == 4) {
      *r = __builtin_shufflevector(v0, v1, 0, 4, 2, 6);
      *i = __builtin_shufflevector(v0, v1, 1, 5, 3, 7);
    } else {
      *r = __builtin_shufflevector(v0, v1, 0, 2);
      *i = __builtin_shufflevector(v0, v1, 1, 3);
    }
  } else {
    *r = LoadU<V>(re + j);
    *i = LoadU<V>(im + j);
  }
}

template <typename V, bool kPairs>
QEN_RADER_INLINE void StoreRun(double* re, double* im, std::ptrdiff_t j,
                               const V& r, const V& i) {
  using lane_pass::StoreU;
  constexpr int W = kRunLanes<V>;
  if constexpr (kPairs) {
    if constexpr (W == 4) {
      StoreU<V>(re + 2 * j, __builtin_shufflevector(r, i, 0, 4, 2, 6));
      StoreU<V>(re + 2 * j + W, __builtin_shufflevector(r, i, 1, 5, 3, 7));
    } else {
      StoreU<V>(re + 2 * j, __builtin_shufflevector(r, i, 0, 2));
      StoreU<V>(re + 2 * j + W, __builtin_shufflevector(r, i, 1, 3));
    }
  } else {
    StoreU<V>(re + j, r);
    StoreU<V>(im + j, i);
  }
}

template <typename V, bool kPairs>
QEN_RADER_INLINE V LoadRunTable(const double* t) {
  const V v = lane_pass::LoadU<V>(t);
  if constexpr (kPairs && kRunLanes<V> == 4) {
    return __builtin_shufflevector(v, v, 0, 2, 1, 3);
  } else {
    return v;
  }
}

// What the two fused loops work on: m, the pass's data (element e at
// re[e s], im[e s]) and its twiddles.
struct RadixTwoStep {
  std::int32_t m;
  double* re;
  double* im;
  std::ptrdiff_t s;
  const double* twCos;
  const double* twSin;
};

// Where the scatter writes: bin t of the DFT at out_re[t os], and x0.
struct RaderScatterTo {
  double* re;
  double* im;
  std::ptrdiff_t os;
  const std::int32_t* powers;
  double x0re, x0im;
};

// Columns j0 .. j1-1 of the pass, one at a time, each row then times the
// conjugate kernel (first) or scattered with + x0 (second, to `to`).
template <bool kScatter>
void RadixTwoColumns(const RadixTwoStep* st, std::int32_t j0,
                     std::int32_t j1, const double* kRe, const double* kIm,
                     const RaderScatterTo* to) {
  const std::int32_t m = st->m;
  const std::ptrdiff_t s = st->s;
  for (std::int32_t j = j0; j < j1; ++j) {
    double* r0 = st->re + j * s;
    double* i0 = st->im + j * s;
    double* r1 = st->re + (j + m) * s;
    double* i1 = st->im + (j + m) * s;
    const bool twiddled = j > 0;
    double y0r, y0i, y1r, y1i;
    RadixTwoColumn<double>(*r0, *i0, *r1, *i1, twiddled ? st->twCos[j - 1] : 0,
                           twiddled ? st->twSin[j - 1] : 0, twiddled, &y0r,
                           &y0i, &y1r, &y1i);
    if constexpr (kScatter) {
      const std::ptrdiff_t t0 = to->powers[j + 1] * to->os;
      const std::ptrdiff_t t1 = to->powers[j + m + 1] * to->os;
      to->re[t0] = y0r + to->x0re;
      to->im[t0] = to->x0im - y0i;
      to->re[t1] = y1r + to->x0re;
      to->im[t1] = to->x0im - y1i;
    } else {
      RaderProduct<double>(kRe[j], kIm[j], &y0r, &y0i);
      RaderProduct<double>(kRe[j + m], kIm[j + m], &y1r, &y1i);
      *r0 = y0r;
      *i0 = y0i;
      *r1 = y1r;
      *i1 = y1i;
    }
  }
}

// RadixTwoColumns over all columns with W = 2 or 4 of them at a time in
// vectors V from column 1 on (the data as pairs or in unit steps), the
// others one at a time; every lane performs the operations of the scalar
// form.
// The bins (or, kPairsOut, im = re + 1) of lanes l = 0 .. W-1 of (r, i),
// lane RunLane(l) of the vectors, at re[at[l]] and im[at[l]]: by pairs two
// unpacks and a store of 16 bytes per bin.
template <typename V, bool kPairs, bool kPairsOut>
QEN_RADER_INLINE void ScatterRun(double* re, double* im,
                                 const std::ptrdiff_t* at, const V& r,
                                 const V& i) {
  constexpr int W = kRunLanes<V>;
  if constexpr (kPairsOut && W == 4) {
    // Lanes RunLane(0 .. 3) = 0, 2, 1, 3 (kPairs) or 0, 1, 2, 3.
    const V lo = __builtin_shufflevector(r, i, 0, 4, 2, 6);
    const V hi = __builtin_shufflevector(r, i, 1, 5, 3, 7);
    if constexpr (kPairs) {
      lane_pass::StoreU<lane_pass::Lane2>(re + at[0], lane_pass::LowHalf(lo));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[1], lane_pass::HighHalf(lo));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[2], lane_pass::LowHalf(hi));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[3], lane_pass::HighHalf(hi));
    } else {
      lane_pass::StoreU<lane_pass::Lane2>(re + at[0], lane_pass::LowHalf(lo));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[1], lane_pass::LowHalf(hi));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[2], lane_pass::HighHalf(lo));
      lane_pass::StoreU<lane_pass::Lane2>(re + at[3], lane_pass::HighHalf(hi));
    }
  } else if constexpr (kPairsOut && W == 2) {
    lane_pass::StoreU<V>(re + at[0], __builtin_shufflevector(r, i, 0, 2));
    lane_pass::StoreU<V>(re + at[1], __builtin_shufflevector(r, i, 1, 3));
  } else {
    for (int l = 0; l < W; ++l) {
      const int lane = RunLane<V, kPairs>(l);
      re[at[l]] = r[lane];
      im[at[l]] = i[lane];
    }
  }
}

// kOs: the scatter's stride when it is known (adjacent pairs: 2), else 0.
template <bool kScatter, typename V, bool kPairs, bool kPairsOut = false,
          int kOs = 0>
QEN_RADER_INLINE void RadixTwoRuns(const RadixTwoStep* st, const double* kRe,
                                   const double* kIm,
                                   const RaderScatterTo* to) {
  constexpr int W = kRunLanes<V>;
  const std::int32_t m = st->m;
  RadixTwoColumns<kScatter>(st, 0, 1, kRe, kIm, to);
  double* const re = st->re;
  double* const im = st->im;
  const double* const twCos = st->twCos;
  const double* const twSin = st->twSin;
  // The scatter's fields in locals: the stores through the lane types may
  // alias anything, so the loop would load them again after each store.
  double* const toRe = kScatter ? to->re : nullptr;
  double* const toIm = kScatter ? to->im : nullptr;
  const std::int32_t* const powers = kScatter ? to->powers : nullptr;
  const double x0re = kScatter ? to->x0re : 0;
  const double x0im = kScatter ? to->x0im : 0;
  // (A known stride spares the multiplications of the indices.)
  const std::ptrdiff_t os = kOs != 0 ? kOs : kScatter ? to->os : 0;
  std::int32_t j = 1;
  for (; j + W <= m; j += W) {
    V ar, ai, br, bi;
    LoadRun<V, kPairs>(re, im, j, &ar, &ai);
    LoadRun<V, kPairs>(re, im, j + m, &br, &bi);
    V y0r, y0i, y1r, y1i;
    RadixTwoColumn<V>(ar, ai, br, bi, LoadRunTable<V, kPairs>(twCos + j - 1),
                      LoadRunTable<V, kPairs>(twSin + j - 1), true, &y0r,
                      &y0i, &y1r, &y1i);
    if constexpr (kScatter) {
      const V o0r = y0r + x0re;
      const V o0i = x0im - y0i;
      const V o1r = y1r + x0re;
      const V o1i = x0im - y1i;
      std::ptrdiff_t t0[W], t1[W];
      for (int l = 0; l < W; ++l) {
        t0[l] = powers[j + l + 1] * os;
        t1[l] = powers[j + l + m + 1] * os;
      }
      ScatterRun<V, kPairs, kPairsOut>(toRe, toIm, t0, o0r, o0i);
      ScatterRun<V, kPairs, kPairsOut>(toRe, toIm, t1, o1r, o1i);
    } else {
      RaderProduct<V>(LoadRunTable<V, kPairs>(kRe + j),
                      LoadRunTable<V, kPairs>(kIm + j), &y0r, &y0i);
      RaderProduct<V>(LoadRunTable<V, kPairs>(kRe + j + m),
                      LoadRunTable<V, kPairs>(kIm + j + m), &y1r, &y1i);
      StoreRun<V, kPairs>(re, im, j, y0r, y0i);
      StoreRun<V, kPairs>(re, im, j + m, y1r, y1i);
    }
  }
  RadixTwoColumns<kScatter>(st, j, m, kRe, kIm, to);
}

template <bool kScatter, typename V>
QEN_RADER_INLINE void RadixTwoBy(const RadixTwoStep* st, const double* kRe,
                                 const double* kIm, const RaderScatterTo* to) {
  // The scatter's bins as interleaved pairs: one store per bin.
  const bool pairsOut = kScatter && to->im == to->re + 1;
  if (st->im == st->re + 1 && st->s == 2) {
    if (pairsOut && to->os == 2) {
      RadixTwoRuns<kScatter, V, true, true, 2>(st, kRe, kIm, to);
    } else if (pairsOut) {
      RadixTwoRuns<kScatter, V, true, true>(st, kRe, kIm, to);
    } else {
      RadixTwoRuns<kScatter, V, true>(st, kRe, kIm, to);
    }
  } else if (st->s == 1) {
    if (pairsOut) {
      RadixTwoRuns<kScatter, V, false, true>(st, kRe, kIm, to);
    } else {
      RadixTwoRuns<kScatter, V, false>(st, kRe, kIm, to);
    }
  } else {
    RadixTwoColumns<kScatter>(st, 0, st->m, kRe, kIm, to);
  }
}

// The fused pass at each level: the products (to null) or the scatter.
void RadixTwoScalar(const RadixTwoStep* st, const double* kRe, const double* kIm,
                    const RaderScatterTo* to) {
  if (to == nullptr) {
    RadixTwoColumns<false>(st, 0, st->m, kRe, kIm, to);
  } else {
    RadixTwoColumns<true>(st, 0, st->m, kRe, kIm, to);
  }
}

void RadixTwoSse2(const RadixTwoStep* st, const double* kRe, const double* kIm,
                  const RaderScatterTo* to) {
  if (to == nullptr) {
    RadixTwoBy<false, lane_pass::Lane2>(st, kRe, kIm, to);
  } else {
    RadixTwoBy<true, lane_pass::Lane2>(st, kRe, kIm, to);
  }
}

__attribute__((target("avx2"))) void RadixTwoAvx2(const RadixTwoStep* st,
                                                  const double* kRe,
                                                  const double* kIm,
                                                  const RaderScatterTo* to) {
  if (to == nullptr) {
    RadixTwoBy<false, lane_pass::Lane4>(st, kRe, kIm, to);
  } else {
    RadixTwoBy<true, lane_pass::Lane4>(st, kRe, kIm, to);
  }
}

#undef QEN_RADER_INLINE

// Whether the transform on a Rader factor's sub-plan ends with a twiddle
// pass of radix 2 that RaderComplexDftTwo can run.
bool EndsWithRadixTwo(const FftPlan* sub) {
  return sub->factorCount >= 2 && sub->factors[0] == 2 &&
         sub->kinds[0] == FftFactorKind::CodeletRadix;
}

// RaderComplexDftTwo after its gather: the gathered sequence at aRe[e
// step] + i aIm[e step], bin 0 written, x0 the input's element 0.
StatusCode RaderTwoGathered(std::int32_t p, double x0re, double x0im,
                            double* out_re, double* out_im,
                            const FftFactorData* factor,
                            std::int32_t out_stride, double* aRe, double* aIm,
                            std::int32_t step) {
  const std::ptrdiff_t os = out_stride;
  const std::int32_t N = p - 1;
  const FftPlan* sub = factor->raderPlan;
  const FftFactorData* two = sub->factorData[0];
  const FftCpuLevel level = PrimePassLevel();
  const auto fused = level == FftCpuLevel::Avx2   ? &RadixTwoAvx2
                     : level == FftCpuLevel::Sse2 ? &RadixTwoSse2
                                                  : &RadixTwoScalar;
  if (ExecuteComplexFftSubTransforms(sub, aRe, aIm, out_re + os, out_im + os,
                                     step, out_stride, N) != kSuccess) {
    return kNoMemory;
  }
  const RadixTwoStep y{N / 2, out_re + os, out_im + os, os, two->twiddleCos,
                       two->twiddleSin};
  fused(&y, factor->raderKernelRe, factor->raderKernelIm, nullptr);
  if (ExecuteComplexFftSubTransforms(sub, out_re + os, out_im + os, aRe, aIm,
                                     out_stride, step, N) != kSuccess) {
    return kNoMemory;
  }
  const RadixTwoStep c{N / 2, aRe, aIm, step, two->twiddleCos,
                       two->twiddleSin};
  const RaderScatterTo to{out_re, out_im, os, factor->raderPowers, x0re, x0im};
  fused(&c, nullptr, nullptr, &to);
  return kSuccess;
}

// RaderComplexDftOn for a sub-plan that EndsWithRadixTwo.
StatusCode RaderComplexDftTwo(std::int32_t p, const double* in_re,
                              const double* in_im, double* out_re,
                              double* out_im, const FftFactorData* factor,
                              std::int32_t in_stride, std::int32_t out_stride,
                              double* aRe, double* aIm, std::int32_t step) {
  const double x0re = in_re[0];
  const double x0im = in_im[0];
  GatherRader(p, in_re, in_im, out_re, out_im, in_stride,
              factor->raderInversePowers, aRe, aIm, step);
  return RaderTwoGathered(p, x0re, x0im, out_re, out_im, factor, out_stride,
                          aRe, aIm, step);
}

// Whether two columns of a first pass at the factor run as one by
// RaderComplexDftTwoColumns: a sub-plan that EndsWithRadixTwo, the input
// as interleaved pairs, a vector level.
bool RaderTwoColumnsFit(std::int32_t p, const double* in_re,
                        const double* in_im, const FftFactorData* factor,
                        FftCpuLevel level) {
  return level != FftCpuLevel::Scalar && in_im == in_re + 1 &&
         InterleavedPairsFit(p - 1) && EndsWithRadixTwo(factor->raderPlan);
}

// Two columns of a first pass by RaderComplexDftTwo (RaderTwoColumnsFit):
// column t reads element j at in_re[t is + j columnStride] and writes bin
// k to out_re[t laneOut + k os].  The two gathers run as one, so each cache
// line of the input that holds values of both columns is fetched once;
// work holds 4 (p-1) doubles, the two gathered sequences as pairs.
StatusCode RaderComplexDftTwoColumns(std::int32_t p, const double* in_re,
                                     double* out_re, double* out_im,
                                     const FftFactorData* factor,
                                     std::ptrdiff_t is,
                                     std::ptrdiff_t columnStride,
                                     std::ptrdiff_t laneOut,
                                     std::int32_t out_stride, double* work) {
  using lane_pass::Lane2;
  using lane_pass::LoadU;
  using lane_pass::StoreU;
  const std::int32_t N = p - 1;
  double* a0 = work;
  double* a1 = work + 2 * static_cast<std::ptrdiff_t>(N);
  const Lane2 x0 = LoadU<Lane2>(in_re);
  const Lane2 x1 = LoadU<Lane2>(in_re + is);
  Lane2 sum0 = x0;
  Lane2 sum1 = x1;
  const std::int32_t* inversePowers = factor->raderInversePowers;
  for (std::int32_t k = 1; k < p; ++k) {
    const double* at = in_re + inversePowers[k] * columnStride;
    const Lane2 v0 = LoadU<Lane2>(at);
    const Lane2 v1 = LoadU<Lane2>(at + is);
    StoreU<Lane2>(a0 + 2 * static_cast<std::ptrdiff_t>(k - 1), v0);
    StoreU<Lane2>(a1 + 2 * static_cast<std::ptrdiff_t>(k - 1), v1);
    sum0 += v0;
    sum1 += v1;
  }
  out_re[0] = sum0[0];
  out_im[0] = sum0[1];
  out_re[laneOut] = sum1[0];
  out_im[laneOut] = sum1[1];
  const StatusCode status = RaderTwoGathered(p, x0[0], x0[1], out_re, out_im,
                                             factor, out_stride, a0, a0 + 1, 2);
  if (status != kSuccess) return status;
  return RaderTwoGathered(p, x1[0], x1[1], out_re + laneOut, out_im + laneOut,
                          factor, out_stride, a1, a1 + 1, 2);
}

// RaderComplexDft with the gathered sequence, and later the convolution,
// at aRe[e step] + i aIm[e step], e = 0 .. p-2; the pointwise products in
// vectors at the prime passes' level.
StatusCode RaderComplexDftOn(std::int32_t p, const double* in_re,
                             const double* in_im, double* out_re,
                             double* out_im, const FftFactorData* factor,
                             std::int32_t in_stride, std::int32_t out_stride,
                             double* aRe, double* aIm, std::int32_t step) {
  const std::ptrdiff_t os = out_stride;
  const std::ptrdiff_t as = step;
  const std::int32_t N = p - 1;
  const double x0re = in_re[0];
  const double x0im = in_im[0];
  GatherRader(p, in_re, in_im, out_re, out_im, in_stride,
              factor->raderInversePowers, aRe, aIm, as);
  const FftPlan* sub = factor->raderPlan;
  StatusCode status = ExecuteComplexFft(sub, aRe, aIm, out_re + os,
                                        out_im + os, step, out_stride, N);
  if (status != kSuccess) return kNoMemory;
  const FftCpuLevel level = PrimePassLevel();
  const auto products = level == FftCpuLevel::Avx2   ? &RaderProductsAvx2
                        : level == FftCpuLevel::Sse2 ? &RaderProductsSse2
                                                     : &RaderProducts;
  products(N, out_re + os, out_im + os, os, factor->raderKernelRe,
           factor->raderKernelIm);
  status = ExecuteComplexFft(sub, out_re + os, out_im + os, aRe, aIm,
                             out_stride, step, N);
  if (status != kSuccess) return kNoMemory;
  const std::int32_t* powers = factor->raderPowers;
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t t = powers[k] * os;
    out_re[t] = aRe[(k - 1) * as] + x0re;
    out_im[t] = x0im - aIm[(k - 1) * as];
  }
  return kSuccess;
}

// RaderComplexDft with a work block of 2 p doubles (workA and workB of it
// one after the other): the sequence goes in as interleaved pairs where
// they can be addressed, so each value the gather reads at random and each
// the scatter writes meets one cache line, not two.
StatusCode RaderComplexDftBlock(std::int32_t p, const double* in_re,
                                const double* in_im, double* out_re,
                                double* out_im, const FftFactorData* factor,
                                std::int32_t in_stride,
                                std::int32_t out_stride, double* work) {
  const auto run = EndsWithRadixTwo(factor->raderPlan) ? &RaderComplexDftTwo
                                                       : &RaderComplexDftOn;
  if (InterleavedPairsFit(p - 1)) {
    return run(p, in_re, in_im, out_re, out_im, factor, in_stride,
               out_stride, work, work + 1, 2);
  }
  return run(p, in_re, in_im, out_re, out_im, factor, in_stride, out_stride,
             work, work + p, 1);
}

}  // namespace

StatusCode RaderComplexDft(std::int32_t p, const double* in_re,
                           const double* in_im, double* out_re, double* out_im,
                           const FftFactorData* factor, std::int32_t in_stride,
                           std::int32_t out_stride, double* workA,
                           double* workB) {
  return RaderComplexDftOn(p, in_re, in_im, out_re, out_im, factor, in_stride,
                           out_stride, workA, workB, 1);
}

bool IsSingleLargeRaderPlan(const FftPlan* plan) {
  return plan->factorCount == 1 &&
         plan->kinds[0] == FftFactorKind::RaderPrime &&
         plan->factors[0] > prime_lane::kLargestLaneRaderPrime;
}

// The first pass of one column that ExecuteComplexFft runs on this plan at
// every level (PrimeFirstPass without lanes).
StatusCode SingleRaderComplexFft(const FftPlan* plan, const double* in_re,
                                 const double* in_im, double* out_re,
                                 double* out_im, std::int32_t in_stride,
                                 std::int32_t out_stride, double* work) {
  return RaderComplexDftBlock(plan->factors[0], in_re, in_im, out_re, out_im,
                              plan->factorData[0], in_stride, out_stride,
                              work);
}

namespace {

using lane_pass::Lane2;
using lane_pass::Lane4;
using lane_pass::Gather;
using lane_pass::kLanes;
using lane_pass::LoadU;
using lane_pass::Scatter;
using lane_pass::StoreU;
// Lane l of a vector is column l: the values W columns apart load and
// store element by element.
constexpr lane_pass::Layout kSplit = lane_pass::Layout::Split;
using prime_lane::DirectLanes;
using prime_lane::kLargestDirectPrime;

#define QEN_PRIME_INLINE inline __attribute__((always_inline))

// The first and last steps of RaderComplexDft for W columns, one per lane
// of V: lane l reads element j at in_re[l laneIn + j in_stride] and writes
// bin k to out_re[l laneOut + k out_stride].  The gathered sequences
// (aRe, aIm) hold element e of lane l at e W + l (kByLanes: each lane's
// sequence a vector's lane) or at l (p-1) + e (lane after lane).  Bin 0,
// the sum, is written at once.
// How the W lanes' values lie: `laneIn` (or `laneOut`) doubles apart in
// separate re and im arrays (Split), so two apart in four lanes (Step2:
// two vector loads and a shuffle), or as interleaved (re, im) pairs
// (Pairs: one pair per lane).
// PairsByHalves: pairs in and out with four lanes, the lanes of a vector
// holding lanes 0, 2, 1, 3 (the unpacks within 128-bit halves, no shuffles
// across them); as the loads and the stores agree, each lane still goes
// back where it came from.
enum class RaderLayout { Split, Step2, Pairs, PairsByHalves };

template <typename V, RaderLayout kLayout>
QEN_PRIME_INLINE void LoadRaderLanes(const double* re, const double* im,
                                     std::ptrdiff_t laneIn, V* a, V* b) {
  if constexpr (kLanes<V> == 4 && kLayout == RaderLayout::Step2) {
    // Lanes at 0, 2, 4, 6: the loads end at the last lane's value.
    const Lane4 r0 = LoadU<Lane4>(re), r1 = LoadU<Lane4>(re + 3);
    const Lane4 i0 = LoadU<Lane4>(im), i1 = LoadU<Lane4>(im + 3);
    *a = __builtin_shufflevector(r0, r1, 0, 2, 5, 7);
    *b = __builtin_shufflevector(i0, i1, 0, 2, 5, 7);
  } else if constexpr (kLanes<V> == 4 && (kLayout == RaderLayout::Pairs ||
                                           kLayout == RaderLayout::PairsByHalves)) {
    const Lane4 p01 = lane_pass::Concat(LoadU<Lane2>(re),
                                        LoadU<Lane2>(re + laneIn));
    const Lane4 p23 = lane_pass::Concat(LoadU<Lane2>(re + 2 * laneIn),
                                        LoadU<Lane2>(re + 3 * laneIn));
    if constexpr (kLayout == RaderLayout::PairsByHalves) {
      *a = __builtin_shufflevector(p01, p23, 0, 4, 2, 6);
      *b = __builtin_shufflevector(p01, p23, 1, 5, 3, 7);
    } else {
      *a = __builtin_shufflevector(p01, p23, 0, 2, 4, 6);
      *b = __builtin_shufflevector(p01, p23, 1, 3, 5, 7);
    }
  } else if constexpr (kLanes<V> == 2 && kLayout == RaderLayout::Pairs) {
    const Lane2 p0 = LoadU<Lane2>(re), p1 = LoadU<Lane2>(re + laneIn);
    *a = __builtin_shufflevector(p0, p1, 0, 2);
    *b = __builtin_shufflevector(p0, p1, 1, 3);
  } else {
    *a = Gather<V, kSplit>(re, laneIn);
    *b = Gather<V, kSplit>(im, laneIn);
  }
}

template <typename V, RaderLayout kLayout>
QEN_PRIME_INLINE void StoreRaderLanes(double* re, double* im,
                                      std::ptrdiff_t laneOut, const V& a,
                                      const V& b) {
  if constexpr (kLanes<V> == 4 && (kLayout == RaderLayout::Pairs ||
                                    kLayout == RaderLayout::PairsByHalves)) {
    // The pairs of lanes 0 and 1 (p01) and of 2 and 3 (p23); by halves a
    // and b hold lanes 0, 2, 1, 3, so the unpacks within halves form them.
    constexpr bool kByHalves = kLayout == RaderLayout::PairsByHalves;
    const Lane4 p01 = kByHalves ? __builtin_shufflevector(a, b, 0, 4, 2, 6)
                                : __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Lane4 p23 = kByHalves ? __builtin_shufflevector(a, b, 1, 5, 3, 7)
                                : __builtin_shufflevector(a, b, 2, 6, 3, 7);
    StoreU<Lane2>(re, lane_pass::LowHalf(p01));
    StoreU<Lane2>(re + laneOut, lane_pass::HighHalf(p01));
    StoreU<Lane2>(re + 2 * laneOut, lane_pass::LowHalf(p23));
    StoreU<Lane2>(re + 3 * laneOut, lane_pass::HighHalf(p23));
  } else if constexpr (kLanes<V> == 2 && kLayout == RaderLayout::Pairs) {
    StoreU<Lane2>(re, __builtin_shufflevector(a, b, 0, 2));
    StoreU<Lane2>(re + laneOut, __builtin_shufflevector(a, b, 1, 3));
  } else {
    Scatter<V, kSplit>(re, laneOut, a);
    Scatter<V, kSplit>(im, laneOut, b);
  }
}

// The layout of W lanes laneStep doubles apart, values step apart within a
// lane.
template <int W>
RaderLayout RaderLanesLayout(const double* re, const double* im,
                             std::ptrdiff_t laneStep, std::ptrdiff_t step) {
  // (A lane step of 0 puts one column into every lane: the loads repeat,
  // the stores write the same values to the same place.)
  if (im == re + 1 && (laneStep >= 2 || laneStep == 0) && step >= 2) {
    return RaderLayout::Pairs;
  }
  return W == 4 && laneStep == 2 ? RaderLayout::Step2 : RaderLayout::Split;
}

template <typename V, bool kByLanes, RaderLayout kIn = RaderLayout::Split,
          RaderLayout kOut = RaderLayout::Split>
QEN_PRIME_INLINE void GatherRaderLanes(std::int32_t p, const double* in_re,
                                       const double* in_im, double* out_re,
                                       double* out_im,
                                       const FftFactorData* factor,
                                       std::ptrdiff_t laneIn,
                                       std::ptrdiff_t is,
                                       std::ptrdiff_t laneOut, double* aRe,
                                       double* aIm, V* x0re, V* x0im) {
  constexpr int W = kLanes<V>;
  const std::int32_t N = p - 1;
  LoadRaderLanes<V, kIn>(in_re, in_im, laneIn, x0re, x0im);
  V sumRe = *x0re;
  V sumIm = *x0im;
  const std::int32_t* inversePowers = factor->raderInversePowers;
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t u = inversePowers[k] * is;
    V a, b;
    LoadRaderLanes<V, kIn>(in_re + u, in_im + u, laneIn, &a, &b);
    if constexpr (kByLanes) {
      StoreU<V>(aRe + (k - 1) * W, a);
      StoreU<V>(aIm + (k - 1) * W, b);
    } else {
      Scatter<V, kSplit>(aRe + (k - 1), N, a);
      Scatter<V, kSplit>(aIm + (k - 1), N, b);
    }
    sumRe += a;
    sumIm += b;
  }
  StoreRaderLanes<V, kOut>(out_re, out_im, laneOut, sumRe, sumIm);
}

// Bin g^k of every lane from element k-1 of its convolution (aRe, aIm),
// in the layout of GatherRaderLanes.
template <typename V, bool kByLanes, RaderLayout kOut = RaderLayout::Split>
QEN_PRIME_INLINE void ScatterRaderLanes(std::int32_t p, double* out_re,
                                        double* out_im,
                                        const FftFactorData* factor,
                                        std::ptrdiff_t laneOut,
                                        std::ptrdiff_t os, const double* aRe,
                                        const double* aIm, const V& x0re,
                                        const V& x0im) {
  constexpr int W = kLanes<V>;
  const std::int32_t N = p - 1;
  const std::int32_t* powers = factor->raderPowers;
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t t = powers[k] * os;
    V a, b;
    if constexpr (kByLanes) {
      a = LoadU<V>(aRe + (k - 1) * W);
      b = LoadU<V>(aIm + (k - 1) * W);
    } else {
      a = Gather<V, kSplit>(aRe + (k - 1), N);
      b = Gather<V, kSplit>(aIm + (k - 1), N);
    }
    StoreRaderLanes<V, kOut>(out_re + t, out_im + t, laneOut, a + x0re,
                             x0im - b);
  }
}

// The lane transform on a sub-plan that EndsWithRadixTwo but for that
// last pass (LaneFft with lastFactor 1), 2 or 4 lanes.
void RaderLaneSubFftSse2(const FftPlan* plan, const double* inRe,
                         const double* inIm, double* outRe, double* outIm) {
  prime_lane::LaneFft<Lane2>(plan, inRe, inIm, outRe, outIm, 2, 2, 1);
}

__attribute__((target("avx2"))) void RaderLaneSubFftAvx2(
    const FftPlan* plan, const double* inRe, const double* inIm,
    double* outRe, double* outIm) {
  prime_lane::LaneFft<Lane4>(plan, inRe, inIm, outRe, outIm, 4, 4, 1);
}

// Column j of the lane transform's last pass (radix 2 over m columns, rows
// j and j+m, element e of the lanes at re + e W), the twiddle of column j
// applied from j = 1 on: the operations of LaneFftTwiddle<2>.
template <typename V>
QEN_PRIME_INLINE void LaneRadixTwoColumn(const double* re, const double* im,
                                         const double* twCos,
                                         const double* twSin, std::int32_t m,
                                         std::int32_t j, V* y0r, V* y0i,
                                         V* y1r, V* y1i) {
  constexpr int W = kLanes<V>;
  const std::ptrdiff_t a = static_cast<std::ptrdiff_t>(j) * W;
  const std::ptrdiff_t b = static_cast<std::ptrdiff_t>(j + m) * W;
  const bool twiddled = j > 0;
  RadixTwoColumn<V, double>(LoadU<V>(re + a), LoadU<V>(im + a),
                            LoadU<V>(re + b), LoadU<V>(im + b),
                            twiddled ? twCos[j - 1] : 0,
                            twiddled ? twSin[j - 1] : 0, twiddled, y0r, y0i,
                            y1r, y1i);
}

// That pass fused with the pointwise products that follow it (the
// conjugate of K[q] Y[q] into Y in place): each value is loaded and stored
// once instead of twice.
template <typename V>
QEN_PRIME_INLINE void LaneRadixTwoProducts(std::int32_t m, double* re,
                                           double* im, const double* twCos,
                                           const double* twSin,
                                           const double* kRe,
                                           const double* kIm) {
  constexpr int W = kLanes<V>;
  for (std::int32_t j = 0; j < m; ++j) {
    V y0r, y0i, y1r, y1i;
    LaneRadixTwoColumn<V>(re, im, twCos, twSin, m, j, &y0r, &y0i, &y1r, &y1i);
    RaderProduct<V, double>(kRe[j], kIm[j], &y0r, &y0i);
    RaderProduct<V, double>(kRe[j + m], kIm[j + m], &y1r, &y1i);
    const std::ptrdiff_t a = static_cast<std::ptrdiff_t>(j) * W;
    const std::ptrdiff_t b = static_cast<std::ptrdiff_t>(j + m) * W;
    StoreU<V>(re + a, y0r);
    StoreU<V>(im + a, y0i);
    StoreU<V>(re + b, y1r);
    StoreU<V>(im + b, y1i);
  }
}

// The pass fused with the scatter of ScatterRaderLanes (bin g^(q+1) of
// every lane from element q, + x0).
template <typename V, RaderLayout kOut>
QEN_PRIME_INLINE void LaneRadixTwoScatter(
    std::int32_t m, const double* re, const double* im, const double* twCos,
    const double* twSin, double* out_re, double* out_im,
    const std::int32_t* powers, std::ptrdiff_t laneOut, std::ptrdiff_t os,
    const V& x0re, const V& x0im) {
  for (std::int32_t j = 0; j < m; ++j) {
    V y0r, y0i, y1r, y1i;
    LaneRadixTwoColumn<V>(re, im, twCos, twSin, m, j, &y0r, &y0i, &y1r, &y1i);
    const std::ptrdiff_t t0 = powers[j + 1] * os;
    const std::ptrdiff_t t1 = powers[j + m + 1] * os;
    StoreRaderLanes<V, kOut>(out_re + t0, out_im + t0, laneOut, y0r + x0re,
                             x0im - y0i);
    StoreRaderLanes<V, kOut>(out_re + t1, out_im + t1, laneOut, y1r + x0re,
                             x0im - y1i);
  }
}

// RaderComplexDft over W columns at once when the sub-plan fits LaneFft:
// the gathered sequences of the W lanes go as vectors through both
// transforms and the pointwise products, so no lane's sequence is copied
// out or back.  work holds 4 (p-1) W doubles.  Every lane performs the
// operations of RaderComplexDft in its order.
template <typename V, RaderLayout kIn, RaderLayout kOut>
QEN_PRIME_INLINE StatusCode RaderLaneColumnsIn(
    std::int32_t p, const double* in_re, const double* in_im, double* out_re,
    double* out_im, const FftFactorData* factor, std::ptrdiff_t laneIn,
    std::ptrdiff_t is, std::ptrdiff_t laneOut, std::ptrdiff_t os,
    double* work) {
  constexpr int W = kLanes<V>;
  static_assert(W == 2 || W == 4);
  const std::int32_t N = p - 1;
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(N) * W;
  double* aRe = work;
  double* aIm = work + block;
  double* yRe = work + 2 * block;
  double* yIm = work + 3 * block;
  V x0re, x0im;
  GatherRaderLanes<V, true, kIn, kOut>(p, in_re, in_im, out_re, out_im,
                                       factor, laneIn, is, laneOut, aRe, aIm,
                                       &x0re, &x0im);
  const FftPlan* sub = factor->raderPlan;
  const double* kRe = factor->raderKernelRe;
  const double* kIm = factor->raderKernelIm;
  if (EndsWithRadixTwo(sub)) {
    // The last pass of each transform runs fused with the next step.
    const auto subTransform =
        W == 4 ? &RaderLaneSubFftAvx2 : &RaderLaneSubFftSse2;
    const FftFactorData* two = sub->factorData[0];
    const std::int32_t m = N / 2;
    subTransform(sub, aRe, aIm, yRe, yIm);
    LaneRadixTwoProducts<V>(m, yRe, yIm, two->twiddleCos, two->twiddleSin,
                            kRe, kIm);
    subTransform(sub, yRe, yIm, aRe, aIm);
    LaneRadixTwoScatter<V, kOut>(m, aRe, aIm, two->twiddleCos,
                                 two->twiddleSin, out_re, out_im,
                                 factor->raderPowers, laneOut, os, x0re, x0im);
    return kSuccess;
  }
  const auto transform = W == 4 ? &RaderLaneFftAvx2 : &RaderLaneFftSse2;
  transform(sub, aRe, aIm, yRe, yIm);
  for (std::int32_t q = 0; q < N; ++q) {
    const V r = LoadU<V>(yRe + q * W);
    const V i = LoadU<V>(yIm + q * W);
    StoreU<V>(yRe + q * W, kRe[q] * r - kIm[q] * i);
    StoreU<V>(yIm + q * W, -(r * kIm[q]) - kRe[q] * i);
  }
  transform(sub, yRe, yIm, aRe, aIm);
  ScatterRaderLanes<V, true, kOut>(p, out_re, out_im, factor, laneOut, os,
                                   aRe, aIm, x0re, x0im);
  return kSuccess;
}

// RaderLaneColumnsIn with the layouts of the input and the output (whose
// stores have no Step2 form).
template <typename V>
QEN_PRIME_INLINE StatusCode RaderLaneColumns(
    std::int32_t p, const double* in_re, const double* in_im, double* out_re,
    double* out_im, const FftFactorData* factor, std::ptrdiff_t laneIn,
    std::ptrdiff_t is, std::ptrdiff_t laneOut, std::ptrdiff_t os,
    double* work) {
  constexpr int W = kLanes<V>;
  const RaderLayout in = RaderLanesLayout<W>(in_re, in_im, laneIn, is);
  const bool pairsOut = RaderLanesLayout<W>(out_re, out_im, laneOut, os) ==
                        RaderLayout::Pairs;
  const auto run = [&](auto kIn) __attribute__((always_inline)) {
    constexpr RaderLayout kInLayout = decltype(kIn)::value;
    if (pairsOut) {
      if constexpr (W == 4 && kInLayout == RaderLayout::Pairs) {
        return RaderLaneColumnsIn<V, RaderLayout::PairsByHalves,
                                  RaderLayout::PairsByHalves>(
            p, in_re, in_im, out_re, out_im, factor, laneIn, is, laneOut, os,
            work);
      }
      return RaderLaneColumnsIn<V, kInLayout, RaderLayout::Pairs>(
          p, in_re, in_im, out_re, out_im, factor, laneIn, is, laneOut, os,
          work);
    }
    return RaderLaneColumnsIn<V, kInLayout, RaderLayout::Split>(
        p, in_re, in_im, out_re, out_im, factor, laneIn, is, laneOut, os,
        work);
  };
  using std::integral_constant;
  switch (in) {
    case RaderLayout::Pairs:
      return run(integral_constant<RaderLayout, RaderLayout::Pairs>{});
    case RaderLayout::Step2:
      return run(integral_constant<RaderLayout, RaderLayout::Step2>{});
    case RaderLayout::Split:
    case RaderLayout::PairsByHalves:
      break;
  }
  return run(integral_constant<RaderLayout, RaderLayout::Split>{});
}

// RaderComplexDft over W columns at once, one per lane of V (see
// GatherRaderLanes), by RaderLaneColumns where the sub-plan fits LaneFft.
// Otherwise work holds 2 (p-1) (W+1) doubles: the gathered sequence of
// every lane, lane after lane, and one spectrum, so each transform on the
// sub-plan runs on contiguous arrays.  Every lane performs the operations
// of RaderComplexDft in its order; the pointwise products run along q in
// vectors P.
template <typename V, typename P>
QEN_PRIME_INLINE StatusCode RaderColumns(
    std::int32_t p, const double* in_re, const double* in_im, double* out_re,
    double* out_im, const FftFactorData* factor, std::ptrdiff_t laneIn,
    std::ptrdiff_t is, std::ptrdiff_t laneOut, std::ptrdiff_t os,
    double* work) {
  constexpr int W = kLanes<V>;
  if constexpr (W > 1) {
    if (prime_lane::LaneFftFits(factor->raderPlan)) {
      return RaderLaneColumns<V>(p, in_re, in_im, out_re, out_im, factor,
                                 laneIn, is, laneOut, os, work);
    }
  }
  const std::int32_t N = p - 1;
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(N) * W;
  double* aRe = work;
  double* aIm = work + block;
  V x0re, x0im;
  GatherRaderLanes<V, false>(p, in_re, in_im, out_re, out_im, factor, laneIn,
                             is, laneOut, aRe, aIm, &x0re, &x0im);
  // Lane after lane: the spectrum Y, the conjugate of K[q] Y[q] (vectors
  // along q), its transform back into the lane's sequence.
  double* yRe = work + 2 * block;
  double* yIm = yRe + N;
  const FftPlan* sub = factor->raderPlan;
  const double* kRe = factor->raderKernelRe;
  const double* kIm = factor->raderKernelIm;
  for (int l = 0; l < W; ++l) {
    const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(l) * N;
    if (ExecuteComplexFft(sub, aRe + o, aIm + o, yRe, yIm, 1, 1, N) !=
        kSuccess) {
      return kNoMemory;
    }
    RaderProductsBy<P>(N, yRe, yIm, 1, kRe, kIm);
    if (ExecuteComplexFft(sub, yRe, yIm, aRe + o, aIm + o, 1, 1, N) !=
        kSuccess) {
      return kNoMemory;
    }
  }
  ScatterRaderLanes<V, false>(p, out_re, out_im, factor, laneOut, os, aRe, aIm,
                              x0re, x0im);
  return kSuccess;
}

// Row k >= 1 of columns j0 .. j0+W-1 (j0 >= 1) of a prime twiddle pass,
// rows d apart, times the column's stage twiddle with the operations of
// PrimeTwiddlePass; twCos points at column j0's twiddles, the next
// column's twStep (p-1) further on.
template <typename V>
QEN_PRIME_INLINE void TwiddledLane(std::ptrdiff_t twStep, const double* re,
                                   const double* im, std::ptrdiff_t s,
                                   std::ptrdiff_t d, const double* twCos,
                                   const double* twSin, std::int32_t k,
                                   V* xr, V* xi) {
  const V x = Gather<V, kSplit>(re + k * d, s);
  const V y = Gather<V, kSplit>(im + k * d, s);
  const V c = Gather<V, kSplit>(twCos + (k - 1), twStep);
  const V sn = Gather<V, kSplit>(twSin + (k - 1), twStep);
  *xr = c * x - sn * y;
  *xi = x * sn + c * y;
}

// The work of a prime pass over `columns` columns with the blocks of
// `level`: Rader blocks (raderBlocks) of W columns take 4 (p-1) W doubles
// (RaderLaneColumns; RaderColumns needs 2 (p-1) (W+1)), and 2 p W more in a
// twiddle pass (twiddle = true); single columns 2p (the two work arrays of
// the DFT), and 2p more in a twiddle pass (the twiddled column).  A last
// column alone runs as a block of two where the sub-plan fits the lane
// transform (laneSingle), else as a single column.
std::int64_t PrimeWork(bool raderBlocks, bool twiddle, std::int32_t p,
                       std::int32_t columns, FftCpuLevel level,
                       bool laneSingle) {
  const std::int64_t single = (twiddle ? 4 : 2) * static_cast<std::int64_t>(p);
  if (!raderBlocks || level == FftCpuLevel::Scalar || columns < 1 ||
      (columns < 2 && !laneSingle)) {
    return single;
  }
  const std::int64_t lanes =
      level == FftCpuLevel::Avx2 && columns >= 4 ? 4 : 2;
  const std::int64_t blocks =
      4 * static_cast<std::int64_t>(p - 1) * lanes +
      (twiddle ? 2 * static_cast<std::int64_t>(p) * lanes : 0);
  return blocks > single ? blocks : single;
}

// Columns t .. t+W-1 of a prime first pass (see PrimeFirstPass), W the
// lanes of V, the Rader products in vectors P.
// With `alone`, column t in every lane (a Rader prime whose sub-plan fits
// the lane transform): each lane gives the bits of the column.
template <typename V, typename P>
QEN_PRIME_INLINE StatusCode FirstBlock(
    bool rader, std::int32_t q, const double* in_re, const double* in_im,
    double* out_re, double* out_im, const FftFactorData* factor,
    std::ptrdiff_t is, std::ptrdiff_t os, std::int32_t howmany, double* work,
    std::int32_t t, bool alone = false) {
  const std::ptrdiff_t columnStride = is * howmany;
  const std::ptrdiff_t laneOut = static_cast<std::ptrdiff_t>(q) * os;
  const double* xRe = in_re + t * is;
  const double* xIm = in_im + t * is;
  double* yRe = out_re + t * laneOut;
  double* yIm = out_im + t * laneOut;
  if (rader) {
    // One column: the scalar form, whose transforms write the strided
    // output directly (faster than the contiguous spectrum here).
    if constexpr (kLanes<V> == 1) {
      return RaderComplexDftBlock(q, xRe, xIm, yRe, yIm, factor,
                                  static_cast<std::int32_t>(columnStride),
                                  static_cast<std::int32_t>(os), work);
    }
    return RaderColumns<V, P>(q, xRe, xIm, yRe, yIm, factor, alone ? 0 : is,
                              columnStride, alone ? 0 : laneOut, os, work);
  }
  V xr[kLargestDirectPrime], xi[kLargestDirectPrime];
  xr[0] = Gather<V, kSplit>(xRe, is);
  xi[0] = Gather<V, kSplit>(xIm, is);
  for (std::int32_t j = 1; j < q; ++j) {
    xr[j] = Gather<V, kSplit>(xRe + j * columnStride, is);
    xi[j] = Gather<V, kSplit>(xIm + j * columnStride, is);
  }
  DirectLanes<V>(q, xr, xi, yRe, yIm, laneOut, laneOut, os, factor->rootCos,
                 factor->rootSin);
  return kSuccess;
}

// Columns j .. j+W-1 (j >= 1) of a prime twiddle pass (see
// PrimeTwiddlePass), rows d apart.
// With `alone`, column j in every lane (as in FirstBlock).
template <typename V, typename P>
QEN_PRIME_INLINE StatusCode TwiddleBlock(bool rader, std::int32_t p,
                                         double* re, double* im,
                                         const FftFactorData* factor,
                                         std::ptrdiff_t s, std::ptrdiff_t d,
                                         double* work, std::int32_t j,
                                         bool alone = false) {
  constexpr int W = kLanes<V>;
  double* colRe = re + j * s;
  double* colIm = im + j * s;
  // The distance of the lanes' columns and of their twiddles.
  const std::ptrdiff_t laneS = alone ? 0 : s;
  const std::ptrdiff_t laneTw = alone ? 0 : p - 1;
  const std::ptrdiff_t w = static_cast<std::ptrdiff_t>(j - 1) * (p - 1);
  const double* twCos = factor->twiddleCos + w;
  const double* twSin = factor->twiddleSin + w;
  if (rader) {
    // The twiddled columns, lane after lane, then RaderColumns' work.
    double* bufRe = work;
    double* bufIm = work + static_cast<std::ptrdiff_t>(p) * W;
    double* raderWork = work + 2 * static_cast<std::ptrdiff_t>(p) * W;
    Scatter<V, kSplit>(bufRe, p, Gather<V, kSplit>(colRe, laneS));
    Scatter<V, kSplit>(bufIm, p, Gather<V, kSplit>(colIm, laneS));
    for (std::int32_t k = 1; k < p; ++k) {
      V xr, xi;
      TwiddledLane<V>(laneTw, colRe, colIm, laneS, d, twCos, twSin, k, &xr,
                      &xi);
      Scatter<V, kSplit>(bufRe + k, p, xr);
      Scatter<V, kSplit>(bufIm + k, p, xi);
    }
    return RaderColumns<V, P>(p, bufRe, bufIm, colRe, colIm, factor, p, 1,
                              laneS, d, raderWork);
  }
  V xr[kLargestDirectPrime], xi[kLargestDirectPrime];
  xr[0] = Gather<V, kSplit>(colRe, s);
  xi[0] = Gather<V, kSplit>(colIm, s);
  for (std::int32_t k = 1; k < p; ++k) {
    TwiddledLane<V>(p - 1, colRe, colIm, s, d, twCos, twSin, k, &xr[k],
                    &xi[k]);
  }
  DirectLanes<V>(p, xr, xi, colRe, colIm, s, s, d, factor->rootCos,
                 factor->rootSin);
  return kSuccess;
}

// The columns of a prime pass by lanes of P, then two at a time when P has
// four lanes, then one at a time (the lane form with double values, the
// Rader products still in vectors P).
template <typename P>
QEN_PRIME_INLINE StatusCode PrimeFirstBlocks(
    bool rader, std::int32_t q, const double* in_re, const double* in_im,
    double* out_re, double* out_im, const FftFactorData* factor,
    std::ptrdiff_t is, std::ptrdiff_t os, std::int32_t howmany,
    double* work) {
  std::int32_t t = 0;
  StatusCode status = kSuccess;
  for (; t + kLanes<P> <= howmany && status == kSuccess; t += kLanes<P>) {
    status = FirstBlock<P, P>(rader, q, in_re, in_im, out_re, out_im, factor,
                              is, os, howmany, work, t);
  }
  if constexpr (kLanes<P> == 4) {
    if (t + 2 <= howmany && status == kSuccess) {
      status = FirstBlock<Lane2, P>(rader, q, in_re, in_im, out_re, out_im,
                                    factor, is, os, howmany, work, t);
      t += 2;
    }
  }
  if (rader && t < howmany && status == kSuccess &&
      prime_lane::LaneFftFits(factor->raderPlan)) {
    // The last column in both lanes of a block of two: the lane form is
    // faster than the column's own transforms.
    status = FirstBlock<Lane2, P>(rader, q, in_re, in_im, out_re, out_im,
                                  factor, is, os, howmany, work, t, true);
    ++t;
  }
  for (; t < howmany && status == kSuccess; ++t) {
    status = FirstBlock<double, P>(rader, q, in_re, in_im, out_re, out_im,
                                   factor, is, os, howmany, work, t);
  }
  return status;
}

template <typename P>
QEN_PRIME_INLINE StatusCode PrimeTwiddleBlocks(bool rader, std::int32_t p,
                                               double* re, double* im,
                                               const FftFactorData* factor,
                                               std::ptrdiff_t s,
                                               std::int32_t m, double* work) {
  const std::ptrdiff_t d = s * m;
  std::int32_t j = 1;
  StatusCode status = kSuccess;
  for (; j + kLanes<P> <= m && status == kSuccess; j += kLanes<P>) {
    status = TwiddleBlock<P, P>(rader, p, re, im, factor, s, d, work, j);
  }
  if constexpr (kLanes<P> == 4) {
    if (j + 2 <= m && status == kSuccess) {
      status = TwiddleBlock<Lane2, P>(rader, p, re, im, factor, s, d, work, j);
      j += 2;
    }
  }
  if (rader && j < m && status == kSuccess &&
      prime_lane::LaneFftFits(factor->raderPlan)) {
    status = TwiddleBlock<Lane2, P>(rader, p, re, im, factor, s, d, work, j,
                                    true);
    ++j;
  }
  for (; j < m && status == kSuccess; ++j) {
    status = TwiddleBlock<double, P>(rader, p, re, im, factor, s, d, work, j);
  }
  return status;
}

#define QEN_PRIME_BLOCKS(suffix, attr, V)                                     \
  attr StatusCode PrimeFirstBlocks##suffix(                                   \
      bool rader, std::int32_t q, const double* in_re, const double* in_im,   \
      double* out_re, double* out_im, const FftFactorData* factor,            \
      std::ptrdiff_t is, std::ptrdiff_t os, std::int32_t howmany,             \
      double* work) {                                                         \
    return PrimeFirstBlocks<V>(rader, q, in_re, in_im, out_re, out_im, factor, \
                               is, os, howmany, work);                        \
  }                                                                           \
  attr StatusCode PrimeTwiddleBlocks##suffix(                                 \
      bool rader, std::int32_t p, double* re, double* im,                     \
      const FftFactorData* factor, std::ptrdiff_t s, std::int32_t m,          \
      double* work) {                                                         \
    return PrimeTwiddleBlocks<V>(rader, p, re, im, factor, s, m, work);       \
  }
QEN_PRIME_BLOCKS(Sse2, , Lane2)
QEN_PRIME_BLOCKS(Avx2, __attribute__((target("avx2"))), Lane4)
#undef QEN_PRIME_BLOCKS

// The level set by a test, or -1.
std::atomic<int> primePassLevelOverride{-1};

// One prime DFT of either kind; the direct one cannot fail.
template <bool kRader>
StatusCode PrimeDft(std::int32_t p, const double* in_re, const double* in_im,
                    double* out_re, double* out_im, const FftFactorData* factor,
                    std::int32_t in_stride, std::int32_t out_stride,
                    double* workA, double* workB) {
  if constexpr (kRader) {
    // workB follows the p doubles of workA in every caller.
    return RaderComplexDftBlock(p, in_re, in_im, out_re, out_im, factor,
                                in_stride, out_stride, workA);
  } else {
    DirectComplexDft(p, in_re, in_im, out_re, out_im, factor->rootCos,
                     factor->rootSin, in_stride, out_stride, workA, workB);
    return kSuccess;
  }
}

// The columns by lanes where the level has them (direct primes up to
// kLargestDirectPrime), else one at a time with the scalar DFTs.
template <bool kRader>
StatusCode PrimeFirstPass(std::int32_t q, const double* in_re,
                          const double* in_im, double* out_re, double* out_im,
                          const FftFactorData* factor, std::int32_t in_stride,
                          std::int32_t out_stride, std::int32_t howmany) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const FftCpuLevel level = PrimePassLevel();
  const bool byLanes =
      level != FftCpuLevel::Scalar &&
      q <= (kRader ? prime_lane::kLargestLaneRaderPrime : kLargestDirectPrime);
  // Long Rader primes take their columns two at a time where they can.
  const bool twoColumns = kRader && !byLanes && howmany >= 2 &&
                          RaderTwoColumnsFit(q, in_re, in_im, factor, level);
  std::int64_t size =
      PrimeWork(byLanes && kRader, false, q, howmany, level,
                kRader && prime_lane::LaneFftFits(factor->raderPlan));
  if (twoColumns && size < 4 * static_cast<std::int64_t>(q - 1)) {
    size = 4 * static_cast<std::int64_t>(q - 1);
  }
  const RaderWork work(factor, size);
  if (work.status() != kSuccess) return kNoMemory;
  double* block = work.get();
  StatusCode status = kSuccess;
  if (byLanes) {
    status = level == FftCpuLevel::Avx2
                 ? PrimeFirstBlocksAvx2(kRader, q, in_re, in_im, out_re,
                                        out_im, factor, is, os, howmany, block)
                 : PrimeFirstBlocksSse2(kRader, q, in_re, in_im, out_re,
                                        out_im, factor, is, os, howmany, block);
  } else {
    // (q-1) in_stride howmany stays within the 32-bit extent that the FFT
    // driver has checked.
    const std::int32_t columnStride =
        static_cast<std::int32_t>(is * static_cast<std::ptrdiff_t>(howmany));
    std::int32_t t = 0;
    if constexpr (kRader) {
      for (; twoColumns && t + 2 <= howmany && status == kSuccess; t += 2) {
        const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(t) * q * os;
        status = RaderComplexDftTwoColumns(
            q, in_re + t * is, out_re + o, out_im + o, factor, is,
            columnStride, static_cast<std::ptrdiff_t>(q) * os, out_stride,
            block);
      }
    }
    for (; t < howmany && status == kSuccess; ++t) {
      const std::ptrdiff_t o = static_cast<std::ptrdiff_t>(t) * q * os;
      status = PrimeDft<kRader>(q, in_re + t * is, in_im + t * is, out_re + o,
                                out_im + o, factor, columnStride, out_stride,
                                block, block + q);
    }
  }
  return status;
}

template <bool kRader>
StatusCode PrimeTwiddlePass(std::int32_t p, double* re, double* im,
                            const FftFactorData* factor, std::int32_t stride,
                            std::int32_t m) {
  const FftCpuLevel level = PrimePassLevel();
  const bool byLanes =
      level != FftCpuLevel::Scalar &&
      p <= (kRader ? prime_lane::kLargestLaneRaderPrime : kLargestDirectPrime);
  const std::int64_t size =
      PrimeWork(byLanes && kRader, true, p, m - 1, level,
                kRader && prime_lane::LaneFftFits(factor->raderPlan));
  const RaderWork work(factor, size);
  if (work.status() != kSuccess) return kNoMemory;
  double* block = work.get();
  double* workA = block;
  double* workB = block + p;
  double* bufRe = block + 2 * static_cast<std::ptrdiff_t>(p);
  double* bufIm = block + 3 * static_cast<std::ptrdiff_t>(p);
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;  // distance between rows
  const std::int32_t rowStride = static_cast<std::int32_t>(d);
  // Column 0 has no twiddles.
  StatusCode status = PrimeDft<kRader>(p, re, im, re, im, factor, rowStride,
                                       rowStride, workA, workB);
  if (byLanes) {
    if (status == kSuccess) {
      status = level == FftCpuLevel::Avx2
                   ? PrimeTwiddleBlocksAvx2(kRader, p, re, im, factor, s, m,
                                            block)
                   : PrimeTwiddleBlocksSse2(kRader, p, re, im, factor, s, m,
                                            block);
    }
    return status;
  }
  const double* twCos = factor->twiddleCos;
  const double* twSin = factor->twiddleSin;
  for (std::int32_t j = 1; j < m && status == kSuccess; ++j) {
    double* colRe = re + j * s;
    double* colIm = im + j * s;
    bufRe[0] = colRe[0];
    bufIm[0] = colIm[0];
    for (std::int32_t k = 1; k < p; ++k) {
      const double xr = colRe[k * d];
      const double xi = colIm[k * d];
      const double c = *twCos++;
      const double sn = *twSin++;
      bufRe[k] = c * xr - sn * xi;
      bufIm[k] = xr * sn + c * xi;
    }
    status = PrimeDft<kRader>(p, bufRe, bufIm, colRe, colIm, factor, 1,
                              rowStride, workA, workB);
  }
  return status;
}

}  // namespace

void RaderLaneFftSse2(const FftPlan* plan, const double* inRe,
                      const double* inIm, double* outRe, double* outIm) {
  prime_lane::LaneFft<Lane2>(plan, inRe, inIm, outRe, outIm, 2, 2);
}

__attribute__((target("avx2"))) void RaderLaneFftAvx2(const FftPlan* plan,
                                                      const double* inRe,
                                                      const double* inIm,
                                                      double* outRe,
                                                      double* outIm) {
  prime_lane::LaneFft<Lane4>(plan, inRe, inIm, outRe, outIm, 4, 4);
}

FftCpuLevel PrimePassLevel() {
  const int level = primePassLevelOverride.load(std::memory_order_relaxed);
  return level < 0 ? SelectedFftCpuLevel() : static_cast<FftCpuLevel>(level);
}

#ifdef QEN_TEST_SEAMS
namespace testing {
void SetPrimePassLevel(FftCpuLevel level) {
  primePassLevelOverride.store(static_cast<int>(level),
                               std::memory_order_relaxed);
}
void ResetPrimePassLevel() {
  primePassLevelOverride.store(-1, std::memory_order_relaxed);
}
}  // namespace testing
#endif

StatusCode DirectComplexFirstPass(std::int32_t q, const double* in_re,
                                  const double* in_im, double* out_re,
                                  double* out_im, const FftFactorData* factor,
                                  std::int32_t in_stride,
                                  std::int32_t out_stride,
                                  std::int32_t howmany) {
  return PrimeFirstPass<false>(q, in_re, in_im, out_re, out_im, factor,
                               in_stride, out_stride, howmany);
}

StatusCode RaderComplexFirstPass(std::int32_t q, const double* in_re,
                                 const double* in_im, double* out_re,
                                 double* out_im, const FftFactorData* factor,
                                 std::int32_t in_stride,
                                 std::int32_t out_stride,
                                 std::int32_t howmany) {
  return PrimeFirstPass<true>(q, in_re, in_im, out_re, out_im, factor,
                              in_stride, out_stride, howmany);
}

StatusCode DirectComplexTwiddlePass(std::int32_t p, double* re, double* im,
                                    const FftFactorData* factor,
                                    std::int32_t stride, std::int32_t m) {
  return PrimeTwiddlePass<false>(p, re, im, factor, stride, m);
}

StatusCode RaderComplexTwiddlePass(std::int32_t p, double* re, double* im,
                                   const FftFactorData* factor,
                                   std::int32_t stride, std::int32_t m) {
  return PrimeTwiddlePass<true>(p, re, im, factor, stride, m);
}

}  // namespace qen
