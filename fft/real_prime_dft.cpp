// Real prime-length DFTs into half-complex order and their passes.
#include "fft/real_prime_dft.h"

#include <cstddef>

#include "fft/complex_fft.h"
#include "fft/prime_dft.h"
#include "fft/real_fft.h"
#include "frame/memory.h"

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
  // With a[q] = x[g^-q] and b[t] = exp(-2 pi i g^t / p),
  // X[g^k] = x[0] + (a (*) b)[k], a cyclic convolution of length N = p-1,
  // computed as conj(FFT(conj(K Y))) with Y the spectrum of a and K the
  // kernel spectrum, which carries the factor 1/N.
  const std::int32_t N = p - 1;
  const std::int32_t h = N / 2;
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const FftPlan* sub = factor->raderPlan;
  const std::int32_t* inversePowers = factor->raderInversePowers;
  const std::int32_t* powers = factor->raderPowers;

  const double x0 = in[0];
  double sum = x0;
  for (std::ptrdiff_t k = 1; k < p; ++k) {
    const double v = in[inversePowers[k] * is];
    workA[k - 1] = v;
    sum += v;
  }
  out[0] = sum;

  // The gathered sequence is real: its spectrum H comes from the real FFT.
  double* H = workA + p;
  StatusCode status = ExecuteRealFft(sub, workA, H, 1, 1, N);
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

  // conj(K Y), over the real part of the work (H is no longer needed).
  const double* kernelRe = factor->raderKernelRe;
  const double* kernelIm = factor->raderKernelIm;
  double* pRe = workA;
  double* pIm = workA + p;
  for (std::ptrdiff_t q = 0; q < N; ++q) {
    const double kr = kernelRe[q];
    const double ki = kernelIm[q];
    pRe[q] = kr * yRe[q] - ki * yIm[q];
    pIm[q] = -(ki * yRe[q]) - kr * yIm[q];
  }
  double* wRe = workB;
  double* wIm = workB + p;
  status = ExecuteComplexFft(sub, pRe, pIm, wRe, wIm, 1, 1, N);
  if (status < 0) return status;

  // Scatter: only the bins of the lower half are stored.
  for (std::ptrdiff_t k = 1; k < p; ++k) {
    const std::int32_t t = powers[k];
    if (t <= h) {
      out[t * os] = wRe[k - 1] + x0;
      out[(p - t) * os] = -wIm[k - 1];
    }
  }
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
  double* block = nullptr;
  StatusCode status = AllocateArray(&block, 4 * static_cast<std::int64_t>(q));
  if (status < 0) return status;
  const std::ptrdiff_t is = in_stride;
  const std::ptrdiff_t os = out_stride;
  const std::int32_t columnStride = in_stride * howmany;
  for (std::ptrdiff_t t = 0; t < howmany && status == kSuccess; ++t) {
    status = RaderRealDft(q, in + t * is, out + t * q * os, factor,
                          columnStride, out_stride, block, block + 2 * q);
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
  for (std::ptrdiff_t j = 1; j <= (m - 1) / 2; ++j) {
    DirectPairColumnButterfly(p, data + j * s, data + (m - j) * s,
                              factor->rootCos, factor->rootSin, cosColumn,
                              sinColumn, d, workA, workB);
    cosColumn += p - 1;
    sinColumn += p - 1;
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
