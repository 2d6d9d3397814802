// Exports of the FFT plan cache: a host holds a plan of one length so that
// its tables are built once for many transforms.
#include "fft/plan.h"
#include "quenmath.h"

extern "C" QEN_API FftPlan* QenFunc260(int32_t n) {
  return qen::AcquireFftPlan(n);
}

extern "C" QEN_API int32_t QenFunc261(FftPlan* plan) {
  return qen::ReleaseFftPlan(plan);
}
