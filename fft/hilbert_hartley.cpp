/*
 * Both transforms run one real FFT from the caller's array into a scratch half-complex spectrum,
 * where h[k] holds the real part of bin k and h[n-k] its imaginary part. Hilbert edits that
 * spectrum and transforms it back into x; Hartley combines each pair straight into x. The inverses
 * rerun the forward routine and then negate or scale.
 */
#include "fft/hilbert_hartley.h"

#include <cstdint>

#include "fft/plan.h"
#include "fft/real_fft.h"
#include "frame/memory.h"
#include "frame/status.h"

namespace qen {

namespace {

// The spectrum array and the plan of a transform of length n, both given
// back by the destructor.
class SpectrumWork {
 public:
  explicit SpectrumWork(std::int32_t n) {
    // A failed allocation leaves plan_ null, so ok() covers both failures.
    if (AllocateArray(&h_, n) != kSuccess) return;
    plan_ = AcquireFftPlan(n);
  }
  ~SpectrumWork() {
    ReleaseFftPlan(plan_);
    FreeBlock(h_);
  }
  SpectrumWork(const SpectrumWork&) = delete;
  SpectrumWork& operator=(const SpectrumWork&) = delete;
  bool ok() const { return plan_ != nullptr; }
  double* h() const { return h_; }
  FftPlan* plan() const { return plan_; }

 private:
  double* h_ = nullptr;
  FftPlan* plan_ = nullptr;
};

}  // namespace

StatusCode HilbertTransform(double* x, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) {
    x[0] = 0.0;
    return kSuccess;
  }
  SpectrumWork work(n);
  if (!work.ok()) return kNoMemory;
  double* h = work.h();
  const StatusCode forward = ExecuteRealFft(work.plan(), x, h, 1, 1, n);
  if (forward != kSuccess) return forward;
  h[0] = 0.0;
  // For even n the Nyquist bin has no imaginary slot, and the loop below stops short of it: n = 4
  // visits k = 1 alone.
  if (n % 2 == 0) h[n / 2] = 0.0;
  // Bin k times -i: (a + ib)(-i) = b - ia.
  for (std::int32_t k = 1; k <= (n - 1) / 2; ++k) {
    const double re = h[k];
    h[k] = h[n - k];
    h[n - k] = -re;
  }
  return ExecuteInverseRealFft(work.plan(), h, x, 1, 1, n);
}

StatusCode InverseHilbertTransform(double* x, std::int32_t n) {
  const StatusCode status = HilbertTransform(x, n);
  if (status != kSuccess) return status;
  // Bin 0 and the Nyquist bin stay lost, so a round trip drops the mean.
  for (std::int32_t i = 0; i < n; ++i) x[i] = -x[i];
  return kSuccess;
}

StatusCode HartleyTransform(double* x, std::int32_t n) {
  if (n < 1) return kSamplesNotPositive;
  if (n == 1) return kSuccess;
  SpectrumWork work(n);
  if (!work.ok()) return kNoMemory;
  double* h = work.h();
  const StatusCode status = ExecuteRealFft(work.plan(), x, h, 1, 1, n);
  if (status != kSuccess) return status;
  x[0] = h[0];
  for (std::int32_t k = 1; k <= (n - 1) / 2; ++k) {
    // Bin n-k is the conjugate of bin k, hence the plus sign below. For x = {1, 2, 3, 4}, h = {10,
    // -2, -2, 2} gives {10, -4, -2, 0}.
    x[k] = h[k] - h[n - k];
    x[n - k] = h[k] + h[n - k];
  }
  if (n % 2 == 0) x[n / 2] = h[n / 2];
  return kSuccess;
}

StatusCode InverseHartleyTransform(double* x, std::int32_t n) {
  const StatusCode status = HartleyTransform(x, n);
  if (status != kSuccess) return status;
  const double scale = 1.0 / static_cast<double>(n);
  for (std::int32_t i = 0; i < n; ++i) x[i] *= scale;
  return kSuccess;
}

}  // namespace qen

extern "C" StatusCode QenFunc75(double* x, std::int32_t n) {
  return qen::HilbertTransform(x, n);
}

extern "C" StatusCode QenFunc76(double* x, std::int32_t n) {
  return qen::InverseHilbertTransform(x, n);
}

extern "C" StatusCode QenFunc78(double* x, std::int32_t n) {
  return qen::HartleyTransform(x, n);
}

extern "C" StatusCode QenFunc103(double* x, std::int32_t n) {
  return qen::InverseHartleyTransform(x, n);
}
