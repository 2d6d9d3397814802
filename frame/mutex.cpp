#include "frame/mutex.h"

#include <atomic>
#include <mutex>

namespace qen {
namespace {

constinit MutexHandle g_globalMutex = nullptr;

// The mutex the plan cache locks: the one created at load.  It stays set when
// the terminator closes the handle, because threads still inside an export
// while the process exits must stay mutually excluded with those that took
// it before; on Linux closing the process-wide mutex destroys nothing.
constinit std::atomic<MutexHandle> g_cacheMutex{nullptr};

// Used only when the process-wide mutex could not be created.
std::recursive_mutex& FallbackMutex() {
  static std::recursive_mutex fallback;
  return fallback;
}

}  // namespace

StatusCode MutexCreate(MutexHandle* out, const char* name) {
  MutexHandle created = nullptr;
  if (name != nullptr || !CurrentPlatform().CreateMutex(&created)) {
    return kAlgorithmFailure;
  }
  *out = created;
  return kSuccess;
}

std::int32_t MutexClose(MutexHandle mutex) {
  return CurrentPlatform().CloseMutex(mutex) ? 1 : 0;
}

void MutexLock(MutexHandle mutex) { CurrentPlatform().LockMutex(mutex); }

std::int32_t MutexUnlock(MutexHandle mutex) {
  return CurrentPlatform().UnlockMutex(mutex) ? 1 : 0;
}

void InitGlobalMutex() {
  MutexHandle created = nullptr;
  if (MutexCreate(&created, nullptr) == kSuccess) g_globalMutex = created;
  g_cacheMutex.store(g_globalMutex, std::memory_order_release);
}

void DestroyGlobalMutex() {
  if (g_globalMutex != nullptr) MutexClose(g_globalMutex);
  g_globalMutex = nullptr;
}

MutexHandle GlobalMutexHandle() { return g_globalMutex; }

GlobalMutexGuard::GlobalMutexGuard()
    : held_(g_cacheMutex.load(std::memory_order_acquire)) {
  if (held_ != nullptr) {
    MutexLock(held_);
  } else {
    FallbackMutex().lock();
  }
}

GlobalMutexGuard::~GlobalMutexGuard() {
  if (held_ != nullptr) {
    MutexUnlock(held_);
  } else {
    FallbackMutex().unlock();
  }
}

}  // namespace qen
