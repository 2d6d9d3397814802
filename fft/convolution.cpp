#include "fft/convolution.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fft/complex_fft.h"
#include "fft/fast_length.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "frame/complex_ops.h"
#include "frame/memory.h"
#include "frame/numeric.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();

// The transform length for a linear convolution of n values: the next fast
// length, or 0 when n or that length does not fit a plan.
std::int32_t ConvolutionFftLength(std::int64_t n) {
  if (n > kMaxLength) return 0;
  return NextFastFftLength(static_cast<std::int32_t>(n));
}

// Copies n values of src into dst and clears dst[n .. length-1].
void CopyPadded(double* dst, const double* src, std::int64_t n,
                std::int64_t length) {
  std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(double));
  std::memset(dst + n, 0, static_cast<std::size_t>(length - n) * sizeof(double));
}

// The circular convolution of the zero-padded x and y on a transform of
// length L >= nx + ny - 1, which is then their linear convolution; the first
// nx + ny - 1 values go to out.  With reverseX the first sequence is x
// reversed, which turns the convolution into the cross-correlation.
StatusCode RealFftConvolve(const double* x, std::int32_t nx, const double* y,
                           std::int32_t ny, bool reverseX, double* out) {
  const std::int64_t n = static_cast<std::int64_t>(nx) + ny - 1;
  const std::int32_t length = ConvolutionFftLength(n);
  if (length < 1) return kNoMemory;
  // The correlation takes its plan before any scratch, the convolution
  // after filling its scratch.
  FftPlan* plan = nullptr;
  if (reverseX) {
    plan = AcquireFftPlan(length);
    if (plan == nullptr) return kNoMemory;
  }
  double* block = nullptr;
  if (AllocateArray(&block, 3 * static_cast<std::int64_t>(length)) != kSuccess) {
    ReleaseFftPlan(plan);
    return kNoMemory;
  }
  double* u = block;
  double* v = block + length;
  double* w = block + 2 * static_cast<std::int64_t>(length);
  if (reverseX) {
    for (std::int32_t i = 0; i < nx; ++i) u[i] = x[nx - 1 - i];
    std::memset(u + nx, 0,
                static_cast<std::size_t>(length - nx) * sizeof(double));
  } else {
    CopyPadded(u, x, nx, length);
  }
  CopyPadded(v, y, ny, length);
  if (plan == nullptr) plan = AcquireFftPlan(length);
  if (plan == nullptr) {
    FreeBlock(block);
    return kNoMemory;
  }
  StatusCode status = ExecuteRealFft(plan, u, w, 1, 1, length);
  if (status == kSuccess) status = ExecuteRealFft(plan, v, u, 1, 1, length);
  if (status == kSuccess) {
    HalfComplexMultiply(w, u, v, length);
    status = ExecuteInverseRealFft(plan, v, u, 1, 1, length);
    if (status == kSuccess) {
      std::memcpy(out, u, static_cast<std::size_t>(n) * sizeof(double));
    }
  }
  FreeBlock(block);
  ReleaseFftPlan(plan);
  return status;
}

// Autocorrelation of x: one forward transform, its power spectrum and the
// inverse, which is the circular autocorrelation r[0 .. L-1]; lags 0 .. nx-1
// are r[0 .. nx-1] and lags -(nx-1) .. -1 are r[L-nx+1 .. L-1].
StatusCode RealAutocorrelate(const double* x, std::int32_t nx, double* out) {
  const std::int64_t n = 2 * static_cast<std::int64_t>(nx) - 1;
  const std::int32_t length = ConvolutionFftLength(n);
  if (length < 1) return kNoMemory;
  FftPlan* plan = AcquireFftPlan(length);
  if (plan == nullptr) return kNoMemory;
  double* block = nullptr;
  if (AllocateArray(&block, 2 * static_cast<std::int64_t>(length)) != kSuccess) {
    ReleaseFftPlan(plan);
    return kNoMemory;
  }
  double* p = block;
  double* s = block + length;
  CopyPadded(p, x, nx, length);
  StatusCode status = ExecuteRealFft(plan, p, s, 1, 1, length);
  if (status == kSuccess) {
    HalfComplexMultiply(s, s, p, length);
    status = ExecuteInverseRealFft(plan, p, s, 1, 1, length);
  }
  if (status == kSuccess) {
    std::memcpy(out + (nx - 1), s, static_cast<std::size_t>(nx) * sizeof(double));
    std::memcpy(out, s + (length - nx + 1),
                static_cast<std::size_t>(nx - 1) * sizeof(double));
  }
  FreeBlock(block);
  ReleaseFftPlan(plan);
  return status;
}

// The larger of |re| and |im|: a size of a bin that cannot overflow.
double BinSize(double re, double im) {
  return std::max(std::fabs(re), std::fabs(im));
}

}  // namespace

StatusCode RealConvolve(const double* x, std::int32_t nx, const double* y,
                        std::int32_t ny, std::int32_t method, double* out) {
  if (nx < 1 || ny < 1) return kSamplesNotPositive;
  if (method == kConvolveFft) return RealFftConvolve(x, nx, y, ny, false, out);
  if (method != kConvolveDirect) return kInvalidSelection;
  const std::int64_t n = static_cast<std::int64_t>(nx) + ny - 1;
  for (std::int64_t k = 0; k < n; ++k) out[k] = 0.0;
  for (std::int64_t i = 0; i < nx; ++i) {
    const double xi = x[i];
    double* row = out + i;
    for (std::int64_t j = 0; j < ny; ++j) row[j] = xi * y[j] + row[j];
  }
  return kSuccess;
}

StatusCode RealCorrelate(const double* x, std::int32_t nx, const double* y,
                         std::int32_t ny, double* out) {
  if (nx < 1 || ny < 1) return kSamplesNotPositive;
  if (x == y && nx == ny) return RealAutocorrelate(x, nx, out);
  return RealFftConvolve(x, nx, y, ny, true, out);
}

void HalfComplexMultiply(const double* a, const double* b, double* out,
                         std::int32_t n) {
  out[0] = a[0] * b[0];
  const std::int32_t half = (n - 1) / 2;
  if (a == b) {
    for (std::int32_t k = 1; k <= half; ++k) {
      const double re = a[k];
      const double im = a[n - k];
      out[k] = re * re + im * im;
      out[n - k] = 0.0;
    }
  } else {
    for (std::int32_t k = 1; k <= half; ++k) {
      const double aRe = a[k];
      const double aIm = a[n - k];
      const double bRe = b[k];
      const double bIm = b[n - k];
      out[k] = aRe * bRe - aIm * bIm;
      out[n - k] = aRe * bIm + aIm * bRe;
    }
  }
  if (n % 2 == 0) out[n / 2] = a[n / 2] * b[n / 2];
}

StatusCode HalfComplexDivide(double* num, std::int32_t n, const double* den) {
  const std::int32_t half = (n - 1) / 2;
  const bool even = n % 2 == 0;
  // A bin of the divisor that is zero, or so small against the largest one
  // that it is only the rounding of the transform, has no quotient: report
  // it before anything changes, rather than letting an infinity or noise
  // blown up by the division spread over the whole inverse transform.  (A
  // NaN bin is not taken for zero; it flows into the result.)
  double largest = std::fabs(den[0]);
  for (std::int32_t k = 1; k <= half; ++k) {
    largest = std::max(largest, BinSize(den[k], den[n - k]));
  }
  if (even) largest = std::max(largest, std::fabs(den[n / 2]));
  double bound = 4.0 * (Log2Floor(n) + 1) * DBL_EPSILON * largest;
  if (!std::isfinite(bound)) bound = 0.0;
  if (std::fabs(den[0]) <= bound) return kDivideByZero;
  for (std::int32_t k = 1; k <= half; ++k) {
    if (BinSize(den[k], den[n - k]) <= bound) return kDivideByZero;
  }
  if (even && std::fabs(den[n / 2]) <= bound) return kDivideByZero;

  num[0] = num[0] / den[0];
  for (std::int32_t k = 1; k <= half; ++k) {
    const double aRe = num[k];
    const double aIm = num[n - k];
    const double bRe = den[k];
    const double bIm = den[n - k];
    const double magnitude = bRe * bRe + bIm * bIm;
    if (magnitude < DBL_MIN || magnitude > DBL_MAX) {
      // The squared magnitude of a very small or very large bin underflows
      // or overflows; Smith's division keeps the quotient finite there.
      ComplexDivide(aRe, aIm, bRe, bIm, &num[k], &num[n - k]);
      continue;
    }
    const double s = 1.0 / magnitude;
    num[k] = (aRe * bRe + aIm * bIm) * s;
    num[n - k] = (aIm * bRe - aRe * bIm) * s;
  }
  if (even) num[n / 2] = num[n / 2] / den[n / 2];
  return kSuccess;
}

StatusCode CircularDeconvolve(double* y, const double* h, std::int32_t n) {
  double* w = nullptr;
  if (AllocateArray(&w, n) != kSuccess) return kNoMemory;
  FftPlan* plan = AcquireFftPlan(n);
  if (plan == nullptr) {
    FreeBlock(w);
    return kNoMemory;
  }
  const StatusCode first = ExecuteRealFft(plan, y, w, 1, 1, n);
  const StatusCode second = ExecuteRealFft(plan, h, y, 1, 1, n);
  StatusCode status = first != kSuccess ? first : second;
  if (status == kSuccess) status = HalfComplexDivide(w, n, y);
  if (status == kSuccess) status = ExecuteInverseRealFft(plan, w, y, 1, 1, n);
  FreeBlock(w);
  ReleaseFftPlan(plan);
  return status;
}

StatusCode Deconvolve(const double* y, std::int32_t ny, const double* h,
                      std::int32_t nh, double* x) {
  if (ny < 1 || nh < 1) return kSamplesNotPositive;
  const std::int32_t m = ny - nh + 1;
  if (m < 1) return kWrongValueCount;
  std::int64_t length = std::int64_t{1} << Log2Floor(ny);
  if (length < ny) length *= 2;
  if (length > kMaxLength) return kNoMemory;
  double* kernel = nullptr;
  if (AllocateArray(&kernel, length) != kSuccess) return kNoMemory;
  double* signal = nullptr;
  if (AllocateArray(&signal, length) != kSuccess) {
    FreeBlock(kernel);
    return kNoMemory;
  }
  CopyPadded(kernel, h, nh, length);
  CopyPadded(signal, y, ny, length);
  const StatusCode status =
      CircularDeconvolve(signal, kernel, static_cast<std::int32_t>(length));
  if (status == kSuccess) {
    std::memcpy(x, signal, static_cast<std::size_t>(m) * sizeof(double));
  }
  FreeBlock(signal);
  FreeBlock(kernel);
  return status;
}

void ComplexSumOfProducts(const ComplexValue* a, std::int32_t count,
                          const ComplexValue* b, ComplexValue* out) {
  double re = 0.0;
  double im = 0.0;
  for (std::int32_t t = 0; t < count; ++t) {
    re += a[t].re * b[t].re - a[t].im * b[t].im;
    im += a[t].im * b[t].re + a[t].re * b[t].im;
  }
  out->re = re;
  out->im = im;
}

StatusCode ComplexConvolveDirect(const ComplexValue* x, std::int32_t nx,
                                 const ComplexValue* y, std::int32_t ny,
                                 ComplexValue* out) {
  // The shorter sequence is reversed once, so that every output value is
  // one forward-stepping sum of products against the longer one.
  const bool xShorter = nx <= ny;
  const ComplexValue* shorter = xShorter ? x : y;
  const ComplexValue* longer = xShorter ? y : x;
  const std::int32_t s = xShorter ? nx : ny;
  const std::int32_t g = xShorter ? ny : nx;
  const std::int64_t n = static_cast<std::int64_t>(s) + g - 1;
  ComplexValue* reversed = nullptr;
  if (AllocateArray(&reversed, s) != kSuccess) return kNoMemory;
  for (std::int32_t t = 0; t < s; ++t) reversed[t] = shorter[s - 1 - t];
  for (std::int64_t k = 0; k < s; ++k) {
    ComplexSumOfProducts(reversed + (s - 1 - k), static_cast<std::int32_t>(k + 1),
                         longer, &out[k]);
  }
  for (std::int64_t k = s; k < g; ++k) {
    ComplexSumOfProducts(reversed, s, longer + (k - s + 1), &out[k]);
  }
  for (std::int64_t k = g; k < n; ++k) {
    ComplexSumOfProducts(reversed, static_cast<std::int32_t>(n - k),
                         longer + (k - s + 1), &out[k]);
  }
  FreeBlock(reversed);
  return kSuccess;
}

StatusCode ComplexConvolveFft(const ComplexValue* x, std::int32_t nx,
                              const ComplexValue* y, std::int32_t ny,
                              ComplexValue* out) {
  const std::int64_t n = static_cast<std::int64_t>(nx) + ny - 1;
  const std::int32_t length = ConvolutionFftLength(n);
  if (length < 1) return kNoMemory;
  ComplexValue* block = nullptr;
  if (AllocateArray(&block, 3 * static_cast<std::int64_t>(length)) != kSuccess) {
    return kNoMemory;
  }
  ComplexValue* r = block;
  ComplexValue* xs = block + length;
  ComplexValue* ys = block + 2 * static_cast<std::int64_t>(length);
  std::memset(static_cast<void*>(block), 0,
              3 * static_cast<std::size_t>(length) * sizeof(ComplexValue));
  std::memcpy(static_cast<void*>(xs), x,
              static_cast<std::size_t>(nx) * sizeof(ComplexValue));
  std::memcpy(static_cast<void*>(ys), y,
              static_cast<std::size_t>(ny) * sizeof(ComplexValue));
  FftPlan* plan = AcquireFftPlan(length);
  StatusCode status = plan == nullptr ? kNoMemory : kSuccess;
  if (status == kSuccess) {
    status = ExecuteComplexFft(plan, &xs->re, &xs->im, &r->re, &r->im, 2, 2,
                               length);
  }
  if (status == kSuccess) {
    status = ExecuteComplexFft(plan, &ys->re, &ys->im, &xs->re, &xs->im, 2, 2,
                               length);
  }
  if (status == kSuccess) {
    for (std::int32_t k = 0; k < length; ++k) {
      ComplexMultiply(xs[k].re, xs[k].im, r[k].re, r[k].im, &ys[k].re,
                      &ys[k].im);
    }
    status = ExecuteInverseComplexFft(plan, &ys->re, &ys->im, &r->re, &r->im,
                                      2, 2, length);
    if (status == kSuccess) {
      std::memcpy(static_cast<void*>(out), r,
                  static_cast<std::size_t>(n) * sizeof(ComplexValue));
    }
  }
  FreeBlock(block);
  ReleaseFftPlan(plan);
  return status;
}

StatusCode ComplexConvolve(const ComplexValue* x, std::int32_t nx,
                           const ComplexValue* y, std::int32_t ny,
                           ComplexValue* out, std::int32_t method) {
  if (nx < 1 || ny < 1) return kSamplesNotPositive;
  if (method == kConvolveDirect) return ComplexConvolveDirect(x, nx, y, ny, out);
  if (method == kConvolveFft) return ComplexConvolveFft(x, nx, y, ny, out);
  return kInvalidSelection;
}

}  // namespace qen

extern "C" {

QEN_API StatusCode QenFunc32(const double* x, int32_t nx, const double* y,
                             int32_t ny, double* z) {
  return qen::RealConvolve(x, nx, y, ny, qen::kConvolveFft, z);
}

QEN_API StatusCode QenFunc33(const double* x, int32_t nx, const double* y,
                             int32_t ny, double* z) {
  return qen::RealCorrelate(x, nx, y, ny, z);
}

QEN_API StatusCode QenFunc54(const double* y, int32_t ny, const double* h,
                             int32_t nh, double* x) {
  return qen::Deconvolve(y, ny, h, nh, x);
}

}  // extern "C"
