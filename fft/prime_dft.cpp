// Prime-length DFTs for the factors without a codelet, their Rader setup and
// the complex passes that run them.
#include "fft/prime_dft.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "fft/complex_fft.h"
#include "frame/memory.h"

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
  const std::int64_t g = PrimitiveRoot(p);
  raderPowers[0] = raderInversePowers[0] = 0;
  raderPowers[1] = raderInversePowers[1] = 1;
  std::int64_t a = 1;
  for (std::int32_t i = 0; i + 3 <= p; ++i) {
    a = MulMod(a, g, p);
    raderPowers[i + 2] = static_cast<std::int32_t>(a);
    raderInversePowers[p - 1 - i] = static_cast<std::int32_t>(a);
  }
}

StatusCode RaderKernel(const FftPlan* raderPlan,
                       const std::int32_t* raderPowers, double* kernelRe,
                       double* kernelIm) {
  const std::int32_t N = raderPlan->length;
  const double scale = 1.0 / static_cast<double>(N);
  double* temporary = nullptr;
  if (AllocateArray(&temporary, 2 * static_cast<std::int64_t>(N)) != kSuccess) {
    return kNoMemory;
  }
  double* tempRe = temporary;
  double* tempIm = temporary + N;
  for (std::int32_t q = 0; q < N; ++q) {
    const std::int32_t t = raderPowers[q + 1];
    tempRe[q] = kernelRe[t - 1] * scale;
    tempIm[q] = kernelIm[t - 1] * scale;
  }
  StatusCode status = ExecuteComplexFft(raderPlan, tempRe, tempIm, kernelRe,
                                        kernelIm, 1, 1, N);
  FreeBlock(temporary);
  return status == kSuccess ? kSuccess : kNoMemory;
}

StatusCode SetupRaderFactors(FftPlan* plan) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::RaderPrime) continue;
    const std::int32_t p = plan->factors[i];
    FftFactorData* data = plan->factorData[i];
    if (AllocateArray(&data->raderInversePowers, p) != kSuccess ||
        AllocateArray(&data->raderPowers, p) != kSuccess ||
        AllocateArray(&data->raderKernelRe, p - 1) != kSuccess ||
        AllocateArray(&data->raderKernelIm, p - 1) != kSuccess) {
      return kNoMemory;
    }
    // A second factor of the same prime takes the first one's tables: they
    // depend on p alone (and on the one cached plan of length p-1).
    const bool repeated = i > 0 && plan->kinds[i - 1] == FftFactorKind::RaderPrime &&
                          plan->factors[i - 1] == p;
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
    if (RaderKernel(data->raderPlan, data->raderPowers, data->raderKernelRe,
                    data->raderKernelIm) != kSuccess) {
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
    FreeBlock(data->raderInversePowers);
    FreeBlock(data->raderPowers);
    FreeBlock(data->raderKernelRe);
    FreeBlock(data->raderKernelIm);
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

StatusCode RaderComplexDft(std::int32_t p, const double* in_re,
                           const double* in_im, double* out_re, double* out_im,
                           const FftFactorData* factor, std::int32_t in_stride,
                           std::int32_t out_stride, double* workA,
                           double* workB) {
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::int32_t N = p - 1;
  const double x0re = in_re[0];
  const double x0im = in_im[0];
  double sumRe = x0re;
  double sumIm = x0im;
  // Gather in the order g^-q; every input but x0 is read before any output
  // but X0 is written, so the DFT may run in place.
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t u = factor->raderInversePowers[k];
    workA[k - 1] = in_re[u * is];
    workB[k - 1] = in_im[u * is];
    sumRe += workA[k - 1];
    sumIm += workB[k - 1];
  }
  out_re[0] = sumRe;
  out_im[0] = sumIm;
  const FftPlan* sub = factor->raderPlan;
  StatusCode status = ExecuteComplexFft(sub, workA, workB, out_re + os,
                                        out_im + os, 1, out_stride, N);
  if (status != kSuccess) return kNoMemory;
  const double* kRe = factor->raderKernelRe;
  const double* kIm = factor->raderKernelIm;
  for (std::int32_t q = 0; q < N; ++q) {
    double* yRe = out_re + (q + 1) * os;
    double* yIm = out_im + (q + 1) * os;
    const double re = *yRe;
    const double im = *yIm;
    // The conjugate of K[q] Y[q]: the second forward transform of it,
    // conjugated, is the inverse transform the convolution needs.
    *yRe = kRe[q] * re - kIm[q] * im;
    *yIm = -(re * kIm[q]) - kRe[q] * im;
  }
  status = ExecuteComplexFft(sub, out_re + os, out_im + os, workA, workB,
                             out_stride, 1, N);
  if (status != kSuccess) return kNoMemory;
  for (std::int32_t k = 1; k < p; ++k) {
    const std::ptrdiff_t t = factor->raderPowers[k];
    out_re[t * os] = workA[k - 1] + x0re;
    out_im[t * os] = x0im - workB[k - 1];
  }
  return kSuccess;
}

namespace {

// One prime DFT of either kind; the direct one cannot fail.
template <bool kRader>
StatusCode PrimeDft(std::int32_t p, const double* in_re, const double* in_im,
                    double* out_re, double* out_im, const FftFactorData* factor,
                    std::int32_t in_stride, std::int32_t out_stride,
                    double* workA, double* workB) {
  if constexpr (kRader) {
    return RaderComplexDft(p, in_re, in_im, out_re, out_im, factor, in_stride,
                           out_stride, workA, workB);
  } else {
    DirectComplexDft(p, in_re, in_im, out_re, out_im, factor->rootCos,
                     factor->rootSin, in_stride, out_stride, workA, workB);
    return kSuccess;
  }
}

template <bool kRader>
StatusCode PrimeFirstPass(std::int32_t q, const double* in_re,
                          const double* in_im, double* out_re, double* out_im,
                          const FftFactorData* factor, std::int32_t in_stride,
                          std::int32_t out_stride, std::int32_t howmany) {
  double* block = nullptr;
  if (AllocateArray(&block, 2 * static_cast<std::int64_t>(q)) != kSuccess) {
    return kNoMemory;
  }
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  // (q-1) in_stride howmany stays within the 32-bit extent that the FFT
  // driver has checked.
  const std::int32_t columnStride =
      static_cast<std::int32_t>(is * static_cast<std::ptrdiff_t>(howmany));
  StatusCode status = kSuccess;
  for (std::int32_t t = 0; t < howmany && status == kSuccess; ++t) {
    status = PrimeDft<kRader>(q, in_re + t * is, in_im + t * is,
                              out_re + static_cast<std::ptrdiff_t>(t) * q * os,
                              out_im + static_cast<std::ptrdiff_t>(t) * q * os,
                              factor, columnStride, out_stride, block,
                              block + q);
  }
  FreeBlock(block);
  return status;
}

template <bool kRader>
StatusCode PrimeTwiddlePass(std::int32_t p, double* re, double* im,
                            const FftFactorData* factor, std::int32_t stride,
                            std::int32_t m) {
  double* block = nullptr;
  if (AllocateArray(&block, 4 * static_cast<std::int64_t>(p)) != kSuccess) {
    return kNoMemory;
  }
  double* workA = block;
  double* workB = block + p;
  double* bufRe = block + 2 * static_cast<std::ptrdiff_t>(p);
  double* bufIm = block + 3 * static_cast<std::ptrdiff_t>(p);
  const std::ptrdiff_t s = stride;
  const std::ptrdiff_t d = s * m;  // distance between rows
  const std::int32_t rowStride = static_cast<std::int32_t>(d);
  StatusCode status = PrimeDft<kRader>(p, re, im, re, im, factor, rowStride,
                                       rowStride, workA, workB);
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
  FreeBlock(block);
  return status;
}

}  // namespace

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
