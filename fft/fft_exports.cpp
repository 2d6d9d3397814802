/*
 * Wraps the 1-D FFT routines for callers that may bring their own plan, pad or truncate the
 * samples, ask for centred spectra, or pass overlapping input and output. The exported functions
 * check lengths and the supplied plan, then call the matching WithPlan routine, which copies the
 * input where needed, obtains a plan, runs the transform and fixes the bin order. Real transforms
 * go through half-complex order, and the two conversion routines for it also serve the
 * two-dimensional code.
 */
#include "fft/fft_exports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/real_fft.h"
#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {

namespace {

constexpr std::int64_t kComplexBytes = sizeof(ComplexValue);


// The plan of a call: the host's, or one acquired here and released by the
// destructor.
class CallPlan {
 public:
  // A supplied plan stays the caller's: acquired_ remains false for it, so it is not released
  // here.
  explicit CallPlan(FftPlan* supplied) : plan_(supplied) {}
  ~CallPlan() {
    if (acquired_) ReleaseFftPlan(plan_);
  }
  CallPlan(const CallPlan&) = delete;
  CallPlan& operator=(const CallPlan&) = delete;

  // Acquires the plan of length n when none was supplied; false when that
  // fails.
  bool Obtain(std::int32_t n) {
    // A supplied plan is taken without looking at n, so its length must have been matched
    // beforehand, as the exported functions do.
    if (plan_ != nullptr) return true;
    plan_ = AcquireFftPlan(n);
    // Stays false when the acquire fails, so the destructor has nothing to release.
    acquired_ = plan_ != nullptr;
    return acquired_;
  }
  FftPlan* get() const { return plan_; }

 private:
  FftPlan* plan_;
  bool acquired_ = false;
};

}  // namespace

// On entry the real parts of y hold the half-complex values: the real part of bin k at k and its
// imaginary part at N - k. The imaginary parts of y are not read before they are set.
void UnpackHalfComplex(ComplexValue* y, std::int32_t N, std::int32_t shift) {
  if (N < 1) return;
  // Natural order first: bin k and its conjugate at N-k use only the two
  // half-complex values at k and N-k, so each pair is converted on its own.
  y[0].im = 0.0;
  // Stops short of the middle: N = 5 converts the pairs (1, 4) and (2, 3), N = 4 only (1, 3). Both
  // values are read first because y[N - k].re is overwritten.
  for (std::int64_t k = 1; 2 * k < N; ++k) {
    const double re = y[k].re;
    const double im = y[N - k].re;
    y[k].im = im;
    y[N - k].re = re;
    y[N - k].im = -im;
  }
  // For even N the middle bin is its own conjugate, so it is real and its value is already in
  // place.
  if (N % 2 == 0) y[N / 2].im = 0.0;
  // Shifted order is the natural order rotated right by floor(N/2).
  if (shift != 0) std::rotate(y, y + (N - N / 2), y + N);
}

// Reads only the bins of non-negative frequency plus, for even n, the Nyquist bin. The imaginary
// parts of the zero and Nyquist bins are dropped. pitch is the distance between bins in elements,
// so a matrix column can be packed directly.
void PackHalfComplex(const ComplexValue* X, std::int32_t n, std::int32_t shift,
                     double* h, std::int64_t pitch) {
  if (n < 1) return;
  // Index of frequency zero. b + k stays below n throughout the loop, so no wraparound is needed:
  // with n = 6, b is 3 and bins 4 and 5 are read.
  const std::int64_t b = shift != 0 ? n / 2 : 0;
  h[0] = X[b * pitch].re;
  for (std::int64_t k = 1; 2 * k < n; ++k) {
    const ComplexValue& bin = X[(b + k) * pitch];
    h[k] = bin.re;
    h[n - k] = bin.im;
  }
  // In centred order the Nyquist bin of an even length comes first, at index 0.
  if (n % 2 == 0) h[n / 2] = shift != 0 ? X[0].re : X[(n / 2) * pitch].re;
}

StatusCode RealFftWithPlan(const double* x, std::int32_t n, std::int32_t N,
                           FftPlan* plan, std::int32_t shift,
                           ComplexValue* y) {
  // When N is smaller than n the input is just cut short, which by itself needs no copy.
  const std::int32_t used = std::min(n, N);
  // Zero padding needs a copy; so does an output that shares memory with
  // the samples, since the transform writes y while it reads them.
  const double* samples = x;
  double* copy = nullptr;
  constexpr std::int64_t kRealBytes = sizeof(double);
  if (N > n || BlocksOverlap(x, std::int64_t{used} * kRealBytes, y,
                             std::int64_t{N} * kComplexBytes)) {
    if (AllocateArray(&copy, N) != kSuccess) return kNoMemory;
    std::memcpy(copy, x, static_cast<std::size_t>(used) * sizeof(double));
    // Empty when the copy was made only because of overlap and used equals N.
    std::fill(copy + used, copy + N, 0.0);
    samples = copy;
  }
  CallPlan callPlan(plan);
  if (!callPlan.Obtain(N)) {
    FreeBlock(copy);
    return kNoMemory;
  }
  const StatusCode status =
      ExecuteRealFft(callPlan.get(), samples, RealParts(y), 1, 2, N);
  // A non-negative status still leaves a spectrum to convert. After a negative one y is left as
  // the FFT left it.
  if (status >= 0) UnpackHalfComplex(y, N, shift);
  FreeBlock(copy);
  return status;
}

StatusCode ComplexFftWithPlan(const ComplexValue* x, std::int32_t n,
                              std::int32_t N, FftPlan* plan,
                              std::int32_t shift, ComplexValue* y) {
  const std::int32_t used = std::min(n, N);
  const ComplexValue* samples = x;
  ComplexValue* copy = nullptr;
  if (N > n || BlocksOverlap(x, std::int64_t{used} * kComplexBytes, y,
                             std::int64_t{N} * kComplexBytes)) {
    if (AllocateArray(&copy, N) != kSuccess) return kNoMemory;
    std::memcpy(copy, x, static_cast<std::size_t>(used) * sizeof(ComplexValue));
    std::fill(copy + used, copy + N, ComplexValue{0.0, 0.0});
    samples = copy;
  }
  StatusCode status;
  {
    // The inner scope releases an acquired plan before the rotation allocates its temporary.
    CallPlan callPlan(plan);
    if (!callPlan.Obtain(N)) {
      FreeBlock(copy);
      return kNoMemory;
    }
    status = ExecuteComplexFft(callPlan.get(), RealParts(samples),
                               ImagParts(samples), RealParts(y), ImagParts(y),
                               2, 2, N);
  }
  FreeBlock(copy);
  if (shift != 0) {
    // Rotate right by floor(N/2) through a temporary of the first
    // N - floor(N/2) bins; without it y stays in natural order.
    const std::int32_t tail = N / 2;
    const std::int32_t head = N - tail;
    ComplexValue* saved = nullptr;
    if (AllocateArray(&saved, head) != kSuccess) {
      // The transform already has a status of its own here, so both are handed to MergeStatus
      // rather than returning the memory failure alone.
      return MergeStatus(status, kNoMemory);
    }
    // With N = 5, head is 3: bins 0 to 2 are saved, bins 3 and 4 move to the front, and the saved
    // ones follow. The middle move may overlap, the two copies through saved do not.
    std::memcpy(saved, y, static_cast<std::size_t>(head) * sizeof(ComplexValue));
    std::memmove(y, y + head, static_cast<std::size_t>(tail) * sizeof(ComplexValue));
    std::memcpy(y + tail, saved, static_cast<std::size_t>(head) * sizeof(ComplexValue));
    FreeBlock(saved);
  }
  return status;
}

StatusCode InverseRealFftWithPlan(const ComplexValue* X, std::int32_t n,
                                  FftPlan* plan, std::int32_t shift,
                                  double* y) {
  // The spectrum is read completely into the buffer before y is written, so
  // y may be X itself.
  double* h = nullptr;
  if (AllocateArray(&h, n) != kSuccess) return kNoMemory;
  // Packing also undoes the centring, so the inverse FFT needs no shift and y comes out in plain
  // sample order.
  PackHalfComplex(X, n, shift, h, 1);
  CallPlan callPlan(plan);
  if (!callPlan.Obtain(n)) {
    FreeBlock(h);
    return kNoMemory;
  }
  const StatusCode status = ExecuteInverseRealFft(callPlan.get(), h, y, 1, 1, n);
  FreeBlock(h);
  return status;
}

StatusCode InverseComplexFftWithPlan(const ComplexValue* X, std::int32_t n,
                                     FftPlan* plan, std::int32_t shift,
                                     ComplexValue* y) {
  const ComplexValue* source = X;
  ComplexValue* buffer = nullptr;
  // A separate, natural-order spectrum is used in place. shift describes only the order of X; the
  // output is not rotated.
  if (shift != 0 || BlocksOverlap(X, std::int64_t{n} * kComplexBytes, y,
                                  std::int64_t{n} * kComplexBytes)) {
    if (AllocateArray(&buffer, n) != kSuccess) return kNoMemory;
    // Natural order: buffer[t] = X[(t + floor(n/2)) mod n] when shifted.
    const std::int32_t start = shift != 0 ? n / 2 : 0;
    const std::int32_t first = n - start;
    // With n = 5 and shift set, start is 2 and the buffer takes X elements 2, 3, 4, then 0, 1. For
    // a plain overlap copy start is 0 and the second copy moves nothing.
    std::memcpy(buffer, X + start, static_cast<std::size_t>(first) * sizeof(ComplexValue));
    std::memcpy(buffer + first, X, static_cast<std::size_t>(start) * sizeof(ComplexValue));
    source = buffer;
  }
  CallPlan callPlan(plan);
  if (!callPlan.Obtain(n)) {
    FreeBlock(buffer);
    return kNoMemory;
  }
  const StatusCode status = ExecuteInverseComplexFft(
      callPlan.get(), RealParts(source), ImagParts(source), RealParts(y),
      ImagParts(y), 2, 2, n);
  FreeBlock(buffer);
  return status;
}

}  // namespace qen

extern "C" StatusCode QenFunc262(const double* x, std::int32_t n,
                                 std::int32_t fftSize, FftPlan* plan,
                                 std::int32_t shift, ComplexValue* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  // An fftSize below 1 means the sample count itself. y must have room for N bins, not n.
  const std::int32_t N = fftSize >= 1 ? fftSize : n;
  // Checked against the resolved N, because the transform is run with length N on whatever plan
  // was supplied.
  if (plan != nullptr && plan->length != N) return qen::kSizesDiffer;
  return qen::RealFftWithPlan(x, n, N, plan, shift, y);
}

extern "C" StatusCode QenFunc263(const ComplexValue* x, std::int32_t n,
                                 std::int32_t fftSize, FftPlan* plan,
                                 std::int32_t shift, ComplexValue* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  const std::int32_t N = fftSize >= 1 ? fftSize : n;
  if (plan != nullptr && plan->length != N) return qen::kSizesDiffer;
  return qen::ComplexFftWithPlan(x, n, N, plan, shift, y);
}

extern "C" StatusCode QenFunc264(const ComplexValue* X, std::int32_t n,
                                 FftPlan* plan, std::int32_t shift, double* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  if (plan != nullptr && plan->length != n) return qen::kSizesDiffer;
  return qen::InverseRealFftWithPlan(X, n, plan, shift, y);
}

extern "C" StatusCode QenFunc265(const ComplexValue* X, std::int32_t n,
                                 FftPlan* plan, std::int32_t shift,
                                 ComplexValue* y) {
  if (n < 1) return qen::kSamplesNotPositive;
  if (plan != nullptr && plan->length != n) return qen::kSizesDiffer;
  return qen::InverseComplexFftWithPlan(X, n, plan, shift, y);
}
