// The process-wide cache of FFT plans: one plan per length, newest first,
// shared through reference counts under the process-wide mutex.
#include <cstring>
#include <limits>

#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "frame/memory.h"
#include "frame/mutex.h"

namespace qen {
namespace {

// Newest plan of the cache; guarded by the process-wide mutex.
FftPlan* g_newestPlan = nullptr;

FftPlan* FindPlanRecord(std::int32_t n) {
  for (FftPlan* plan = g_newestPlan; plan != nullptr; plan = plan->next) {
    if (plan->length == n) return plan;
  }
  return nullptr;
}

// Adds one reference; false when the count cannot be raised any further, so
// that no more references can be handed out.
bool TakeReference(FftPlan* plan) {
  if (plan->refCount == std::numeric_limits<std::int32_t>::max()) return false;
  ++plan->refCount;
  return true;
}

}  // namespace

FftPlan* FindCachedFftPlan(std::int32_t n) {
  FftPlan* plan = FindPlanRecord(n);
  return plan != nullptr && TakeReference(plan) ? plan : nullptr;
}

void InsertCachedFftPlan(FftPlan* plan) {
  plan->refCount = 1;
  plan->prev = nullptr;
  plan->next = g_newestPlan;
  if (g_newestPlan != nullptr) g_newestPlan->prev = plan;
  g_newestPlan = plan;
}

void DestroyFftPlanTables(FftPlan* plan) {
  // The Rader data (which gives back the nested plans), then the one block
  // of the records and the other tables.  A plan whose construction was
  // abandoned has null in every slot not yet built.
  FreeRaderFactors(plan);
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    plan->factorData[i] = nullptr;
  }
  FreeBlock(plan->tableBlock);
  plan->tableBlock = nullptr;
}

FftPlan* AcquireFftPlanLocked(std::int32_t n) {
  if (n < 1) return nullptr;
  if (FftPlan* cached = FindPlanRecord(n)) {
    return TakeReference(cached) ? cached : nullptr;
  }
  FftPlan* plan = nullptr;
  if (AllocateArray(&plan, 1) != kSuccess) return nullptr;
  // Every slot starts cleared, so that abandoning a part-built plan frees
  // only what was really allocated.
  std::memset(static_cast<void*>(plan), 0, sizeof(FftPlan));
  plan->length = n;
  FactoriseLength(n, plan, FftRadixList);
  AssignPassEntries(plan);
  if (BuildFactorData(plan) != kSuccess) {
    // Every build under way fails with this one, so none of the chains
    // handed over may run.
    DiscardDeferredRootChains();
    DestroyFftPlanTables(plan);
    FreeBlock(plan);
    return nullptr;
  }
  // A cached plan is complete.
  RunDeferredRootChains();
  InsertCachedFftPlan(plan);
  return plan;
}

void ReleaseFftPlanLocked(FftPlan* plan) {
  if (plan == nullptr) return;
  if (--plan->refCount > 0) return;
  if (plan == g_newestPlan) {
    g_newestPlan = plan->next;
    if (g_newestPlan != nullptr) g_newestPlan->prev = nullptr;
  } else {
    plan->prev->next = plan->next;
    if (plan->next != nullptr) plan->next->prev = plan->prev;
  }
  DestroyFftPlanTables(plan);
  FreeBlock(plan);
}

FftPlan* AcquireFftPlan(std::int32_t n) {
  GlobalMutexGuard lock;
  return AcquireFftPlanLocked(n);
}

std::int32_t ReleaseFftPlan(FftPlan* plan) {
  MutexHandle mutex = GlobalMutexHandle();
  if (mutex == nullptr) {
    // No process-wide mutex could be created at load: the guard's stand-in
    // lock serialises the cache instead.
    GlobalMutexGuard lock;
    ReleaseFftPlanLocked(plan);
    return 1;
  }
  MutexLock(mutex);
  ReleaseFftPlanLocked(plan);
  return MutexUnlock(mutex);
}

#ifdef QEN_TEST_SEAMS
namespace testing {
FftPlan* NewestCachedFftPlan() { return g_newestPlan; }
}  // namespace testing
#endif

}  // namespace qen
