// Per-thread state of the stateful exports (noise generators, peak detector),
// kept in a process-wide registry keyed by the platform's thread id.
#pragma once

#include <cstdint>

namespace qen {

struct GaussianNoiseState {
  std::uint32_t seed1;
  std::uint32_t seed2;
  std::uint32_t seed3;
  std::int32_t spareValid;  // spare holds the second deviate of the last pair
  std::int32_t firstCall;   // nonzero until the thread's first call
  double spare;             // not yet scaled by the standard deviation
};

struct UniformRandomState {
  std::uint32_t seed1;
  std::uint32_t seed2;
  std::uint32_t seed3;
  std::int32_t firstCall;
};

struct PeakDetectorState;

struct ThreadContext {
  GaussianNoiseState gaussian;      // Gaussian white noise
  UniformRandomState uniform;       // uniform random numbers
  UniformRandomState uniformNoise;  // uniform white noise
  PeakDetectorState* peakState;     // owned by the peak detector
  double* peakBuffer;               // owned by the peak detector
};

// The calling thread's context, made with its initial values on the
// thread's first call; null when memory runs out (nothing is stored then).
ThreadContext* GetThreadContext();

// Called with a context just before the frame frees it (thread end, clear,
// unload), so that the state another part of the library keeps through the
// context's pointers (the peak detector's) is freed with it.  One hook for
// the process; null removes it.
using ContextReleaseHook = void (*)(ThreadContext* context);
void SetContextReleaseHook(ContextReleaseHook hook);

// Frees the calling thread's context and removes its entry; nothing when it
// has none.  Run at thread end.
void DropThreadContext();

// Frees every context in thread-id order and empties the registry.
void ClearThreadContexts();

// Builds the empty registry / clears it and releases it (load and unload).
// After destruction GetThreadContext returns null.
void InitThreadContextRegistry();
void DestroyThreadContextRegistry();

#ifdef QEN_TEST_SEAMS
namespace testing {
// Number of entries, and whether one exists for a thread id.
std::int64_t ThreadContextCount();
bool HasThreadContext(std::uint32_t threadId);
// Called with each context's thread id as ClearThreadContexts frees it.
void SetContextFreeObserver(void (*observer)(std::uint32_t threadId));
}  // namespace testing
#endif

}  // namespace qen
