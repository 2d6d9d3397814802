// Split-array FFTs and two-sided power spectra.
#include "fft/split_fft.h"

#include <cstddef>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "fft/real_fft.h"
#include "frame/memory.h"

namespace qen {
namespace {

// The complex transforms run out of place from an interleaved copy of the
// input (re, im pairs in a scratch block of 2n doubles) into the caller's
// arrays: read interleaved, the transform runs far faster at large n than
// from two arrays a power of two apart, whose elements compete for the same
// cache sets.  Should it fail, the copy puts the caller's arrays back as
// they were.
//
// A plan of one large Rader factor works in half of its factor's scratch
// of 4n doubles, and the copy goes into the other half: the call then takes
// no block of its own beside the plan (where a block of 2n doubles more,
// freed again, can push the heap over the point where it is given back to
// the system, and every call faults it in anew).
StatusCode ComplexFftOnPlan(const FftPlan* plan, double* re, double* im,
                            std::int32_t n, bool inverse) {
  // Above 2^30 values the pairs cannot be addressed, and the input is
  // copied as two halves instead.
  const bool pairs = InterleavedPairsFit(n);
  const bool rader = pairs && IsSingleLargeRaderPlan(plan);
  const std::int64_t twoN = 2 * static_cast<std::int64_t>(n);
  // A scratch held by another transform on the plan: RaderWork allocates
  // the 4n doubles instead.  It gives the scratch back on return, while the
  // caller still holds the plan.
  const RaderWork work(rader ? plan->factorData[0] : nullptr,
                       rader ? 2 * twoN : twoN);
  if (work.status() != kSuccess) return kNoMemory;
  double* scratch = rader ? work.get() + twoN : work.get();
  const std::ptrdiff_t step = pairs ? 2 : 1;
  double* copyRe = scratch;
  double* copyIm = pairs ? scratch + 1 : scratch + n;
  for (std::int64_t k = 0; k < n; ++k) {
    copyRe[k * step] = re[k];
    copyIm[k * step] = im[k];
  }
  const std::int32_t s = static_cast<std::int32_t>(step);
  const StatusCode status =
      rader ? SingleRaderComplexFft(plan, copyRe, copyIm, re, im, s, 1,
                                    work.get())
            : ExecuteComplexFft(plan, copyRe, copyIm, re, im, s, 1, n);
  if (status != kSuccess) {
    for (std::int64_t k = 0; k < n; ++k) {
      re[k] = copyRe[k * step];
      im[k] = copyIm[k * step];
    }
    return status;
  }
  if (inverse) ForwardToInverseSpectrum(re, im, 1, n);
  return status;
}

StatusCode ComplexFftInPlace(double* re, double* im, std::int32_t n,
                             bool inverse) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) return kNoMemory;
  const StatusCode status = ComplexFftOnPlan(plan, re, im, n, inverse);
  ReleaseFftPlan(plan);
  return status;
}

}  // namespace

StatusCode RealFftFull(double* x, double* im, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) {
    im[0] = 0.0;
    return kSuccess;
  }
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) return kNoMemory;
  const StatusCode status = ExecuteRealFft(plan, x, im, 1, 1, n);
  ReleaseFftPlan(plan);
  if (status != kSuccess) return status;
  // Unpack the half-complex spectrum h (in im) into the full spectrum; the
  // upper bins are the conjugates of the lower ones.
  x[0] = im[0];
  im[0] = 0.0;
  for (std::int64_t k = 1; k <= (n - 1) / 2; ++k) {
    const double re = im[k];
    const double imag = im[n - k];
    x[k] = re;
    x[n - k] = re;
    im[k] = imag;
    im[n - k] = -imag;
  }
  if (n % 2 == 0) {
    x[n / 2] = im[n / 2];
    im[n / 2] = 0.0;
  }
  return kSuccess;
}

StatusCode InverseRealFftFull(double* re, double* im, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) return kNoMemory;
  // Pack the half-complex spectrum into im: Re X[0 .. n/2] from re, and
  // Im X[k] = -Im X[n-k] for the positions above n/2.
  const std::int64_t half = n / 2;
  for (std::int64_t k = 0; k <= half; ++k) im[k] = re[k];
  for (std::int64_t k = half + 1; k < n; ++k) im[k] = -im[k];
  const StatusCode status = ExecuteInverseRealFft(plan, im, re, 1, 1, n);
  ReleaseFftPlan(plan);
  return status;
}

StatusCode ComplexFft(double* re, double* im, std::int32_t n) {
  return ComplexFftInPlace(re, im, n, false);
}

StatusCode InverseComplexFft(double* re, double* im, std::int32_t n) {
  return ComplexFftInPlace(re, im, n, true);
}

StatusCode AutoPowerSpectrum(double* x, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) {
    x[0] = x[0] * x[0];
    return kSuccess;
  }
  double* h = nullptr;
  if (AllocateArray(&h, n) < 0) return kNoMemory;
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) {
    FreeBlock(h);
    return kNoMemory;
  }
  const StatusCode status = ExecuteRealFft(plan, x, h, 1, 1, n);
  ReleaseFftPlan(plan);
  if (status == kSuccess) {
    const double nn = static_cast<double>(n);
    const double s = 1.0 / (nn * nn);
    x[0] = h[0] * h[0] * s;
    for (std::int64_t k = 1; k <= (n - 1) / 2; ++k) {
      const double p = (h[n - k] * h[n - k] + h[k] * h[k]) * s;
      x[k] = p;
      x[n - k] = p;
    }
    if (n % 2 == 0) x[n / 2] = s * (h[n / 2] * h[n / 2]);
  }
  FreeBlock(h);
  return status;
}

StatusCode CrossPowerSpectrum(const double* x, const double* y, std::int32_t n,
                              double* re, double* im) {
  return CrossPowerSpectrumStrided(x, y, 1, n, re, im, 1);
}

StatusCode CrossPowerSpectrumStrided(const double* x, const double* y,
                                     std::int32_t in_stride, std::int32_t n,
                                     double* re, double* im,
                                     std::int32_t out_stride) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) {
    re[0] = x[0] * y[0];
    im[0] = 0.0;
    return kSuccess;
  }
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) return kNoMemory;
  StatusCode status = ExecuteRealFft(plan, x, re, in_stride, out_stride, n);
  if (status == kSuccess) {
    status = ExecuteRealFft(plan, y, im, in_stride, out_stride, n);
  }
  ReleaseFftPlan(plan);
  if (status != kSuccess) return status;
  // re holds the half-complex spectrum a of x, im the spectrum b of y.
  const std::ptrdiff_t os = out_stride;
  const double nn = static_cast<double>(n);
  const double s = 1.0 / (nn * nn);
  re[0] = re[0] * im[0] * s;
  im[0] = 0.0;
  for (std::int64_t k = 1; k <= (n - 1) / 2; ++k) {
    const std::ptrdiff_t lower = k * os;
    const std::ptrdiff_t upper = (n - k) * os;
    const double xr = re[lower];
    const double xi = re[upper];
    const double yr = im[lower];
    const double yi = im[upper];
    const double sr = (xr * yr + yi * xi) * s;
    const double si = (xr * yi - xi * yr) * s;
    re[lower] = sr;
    im[lower] = si;
    re[upper] = sr;
    im[upper] = -si;
  }
  if (n % 2 == 0) {
    const std::ptrdiff_t middle = (n / 2) * os;
    re[middle] = s * (re[middle] * im[middle]);
    im[middle] = 0.0;
  }
  return kSuccess;
}

}  // namespace qen
