/*
 * Gives each thread its own generator and peak-detector state through one map from thread id to
 * heap block. GetThreadContext looks the caller up and, on a miss, allocates, fills and stores a
 * block; DropThreadContext and the clearing functions remove blocks and pass them through the
 * release hook before freeing. InitThreadContextRegistry must run first, since a null map makes
 * lookups return null. One mutex guards the map pointer and its contents.
 */
#include "frame/thread_context.h"

#include <atomic>
#include <map>
#include <mutex>
#include <new>

#include "frame/memory.h"
#include "platform/platform.h"

namespace qen {
namespace {

using ContextMap = std::map<std::uint32_t, ThreadContext*>;

// The registry's own lock: a plain in-process lock, held only while the map
// is read or changed.  It is constant-initialised, so it is usable before
// and after the registry exists.
constinit std::mutex g_registryLock;
constinit ContextMap* g_registry = nullptr;

constinit std::atomic<ContextReleaseHook> g_releaseHook{nullptr};

#ifdef QEN_TEST_SEAMS
void (*g_freeObserver)(std::uint32_t) = nullptr;
#endif

constexpr GaussianNoiseState kInitialGaussian{1234, 2345, 3456, 0, 1, 0.0};
constexpr UniformRandomState kInitialUniform{1234, 2345, 3456, 1};

void ReleaseContext(ThreadContext* context) {
  // Loaded once, so the null test and the call use the same hook even if another thread replaces
  // it in between.
  const ContextReleaseHook hook = g_releaseHook.load();
  if (hook != nullptr && context != nullptr) hook(context);
  FreeBlock(context);
}

void FreeContext(std::uint32_t id, ThreadContext* context) {
#ifdef QEN_TEST_SEAMS
  if (g_freeObserver != nullptr) g_freeObserver(id);
#else
  (void)id;
#endif
  ReleaseContext(context);
}

}  // namespace

void SetContextReleaseHook(ContextReleaseHook hook) { g_releaseHook.store(hook); }

void InitThreadContextRegistry() {
  std::lock_guard<std::mutex> lock(g_registryLock);
  // A repeated call keeps the existing map; a failed allocation leaves the pointer null.
  if (g_registry == nullptr) g_registry = new (std::nothrow) ContextMap();
}

ThreadContext* GetThreadContext() {
  Platform& platform = CurrentPlatform();
  std::uint32_t id = platform.CurrentThreadId();
  {
    std::lock_guard<std::mutex> lock(g_registryLock);
    if (g_registry == nullptr) return nullptr;
    auto found = g_registry->find(id);
    if (found != g_registry->end() && found->second != nullptr) {
      return found->second;
    }
  }

  ThreadContext* context = nullptr;
  if (AllocateArray(&context, 1) != kSuccess) return nullptr;
  context->gaussian = kInitialGaussian;
  context->uniform = kInitialUniform;
  context->uniformNoise = kInitialUniform;
  context->peakState = nullptr;
  context->peakBuffer = nullptr;

  {
    // The lock was released during allocation, so the registry may have been destroyed meanwhile
    // and is tested again.
    std::lock_guard<std::mutex> lock(g_registryLock);
    bool stored = false;
    if (g_registry != nullptr) {
#ifdef QEN_TEST_SEAMS
      if (testing::AllocationMayProceed())
#endif
      {
        try {
          (*g_registry)[id] = context;
          stored = true;
        } catch (const std::bad_alloc&) {
        }
      }
    }
    if (!stored) {
      // The hook is not needed here: both peak pointers are still null.
      FreeBlock(context);
      return nullptr;
    }
  }
  platform.WatchThreadExit();
  return context;
}

void DropThreadContext() {
  std::uint32_t id = CurrentPlatform().CurrentThreadId();
  ThreadContext* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_registryLock);
    if (g_registry == nullptr) return;
    auto found = g_registry->find(id);
    if (found == g_registry->end()) return;
    context = found->second;
    // Unlinked under the lock but released after it, so the hook runs without the mutex held.
    g_registry->erase(found);
  }
  ReleaseContext(context);
}

namespace {
// With the registry lock held.
void ClearLocked() {
  if (g_registry == nullptr) return;
  // The map iterates by ascending key: ids 7, 3, 12 are freed as 3, 7, 12. The hook runs with the
  // lock held here, so it must not call back into the registry: the mutex is not recursive.
  for (auto& [id, context] : *g_registry) FreeContext(id, context);
  g_registry->clear();
}
}  // namespace

void ClearThreadContexts() {
  std::lock_guard<std::mutex> lock(g_registryLock);
  ClearLocked();
}

void DestroyThreadContextRegistry() {
  // One locked section, so that no context can be stored between the
  // clearing and the release of the map.
  std::lock_guard<std::mutex> lock(g_registryLock);
  ClearLocked();
  delete g_registry;
  // Null makes later lookups return null and lets InitThreadContextRegistry build a new map.
  g_registry = nullptr;
}

#ifdef QEN_TEST_SEAMS
namespace testing {
std::int64_t ThreadContextCount() {
  std::lock_guard<std::mutex> lock(g_registryLock);
  return g_registry == nullptr ? 0 : static_cast<std::int64_t>(g_registry->size());
}
bool HasThreadContext(std::uint32_t threadId) {
  std::lock_guard<std::mutex> lock(g_registryLock);
  return g_registry != nullptr && g_registry->count(threadId) != 0;
}
void SetContextFreeObserver(void (*observer)(std::uint32_t)) {
  g_freeObserver = observer;
}
}  // namespace testing
#endif

}  // namespace qen
