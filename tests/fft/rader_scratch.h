// Marks the scratch of every Rader factor of a plan and of its nested plans
// as taken (busy = 1), as a concurrent transform holds it, or as free
// (busy = 0): while it is taken, the passes allocate blocks of their own.
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen::fft_test {

inline void MarkRaderScratch(const FftPlan* plan, std::int32_t busy) {
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    if (plan->kinds[i] != FftFactorKind::RaderPrime) continue;
    plan->factorData[i]->raderScratchBusy = busy;
    MarkRaderScratch(plan->factorData[i]->raderPlan, busy);
  }
}

}  // namespace qen::fft_test
