// A thin layer over the platform's recursive mutex, and the process-wide
// mutex that guards the FFT plan cache.
#pragma once

#include <cstdint>

#include "frame/status.h"
#include "platform/platform.h"

namespace qen {

// Creates a mutex that no thread owns; -20999 when the platform refuses.
// *out is set only on success.  Only unnamed mutexes are supported, so
// `name` must be null.
StatusCode MutexCreate(MutexHandle* out, const char* name);
// Nonzero on success.
std::int32_t MutexClose(MutexHandle mutex);
// Waits without time-out; the owner may lock again and must unlock as often.
void MutexLock(MutexHandle mutex);
// Nonzero on success.
std::int32_t MutexUnlock(MutexHandle mutex);

// Static initialiser and terminator of the process-wide mutex.  A failed
// creation is not reported and leaves the handle null.
void InitGlobalMutex();
void DestroyGlobalMutex();
MutexHandle GlobalMutexHandle();

// Locks the process-wide mutex for the plan cache.  When it could not be
// created, an in-process recursive lock stands in for it, so the cache never
// runs unguarded.
class GlobalMutexGuard {
 public:
  GlobalMutexGuard();
  ~GlobalMutexGuard();
  GlobalMutexGuard(const GlobalMutexGuard&) = delete;
  GlobalMutexGuard& operator=(const GlobalMutexGuard&) = delete;

 private:
  MutexHandle held_;
};

}  // namespace qen
