// A plan acquired from the cache and held for the life of a test, as a host
// holds one.
#pragma once

#include <cstdint>

#include "fft/plan.h"

namespace qen::fft_test {

class HeldPlan {
 public:
  explicit HeldPlan(std::int32_t n) : plan_(AcquireFftPlan(n)) {}
  ~HeldPlan() { ReleaseFftPlan(plan_); }
  HeldPlan(const HeldPlan&) = delete;
  HeldPlan& operator=(const HeldPlan&) = delete;
  FftPlan* get() const { return plan_; }

 private:
  FftPlan* plan_;
};

}  // namespace qen::fft_test
