// Process attach and detach of the shared object: the loader runs the
// constructor when libquenmath.so is mapped and the destructor when it is
// unloaded or the process exits.  Thread detach comes from the platform's
// thread-exit hook.  Only the shared library contains this file.
#include "frame/library_entry.h"
#include "frame/mutex.h"
#include "frame/thread_context.h"
#include "platform/platform.h"

namespace qen {
namespace {

void OnThreadExit() { DllMain(nullptr, kThreadDetach, nullptr); }

__attribute__((constructor)) void LoadLibraryProcess() {
  InitThreadContextRegistry();
  InitGlobalMutex();
  StartThreadExitHook(OnThreadExit);
  if (DllMain(nullptr, kProcessAttach, nullptr) == 0) {
    // A shared object cannot refuse to load from its constructor.  The BLAS
    // and LAPACK it needs are linked dependencies, so without them the
    // dynamic linker has already refused; here only the detach step runs,
    // as it does after a failed attach.
    DllMain(nullptr, kProcessDetach, nullptr);
  }
}

__attribute__((destructor)) void UnloadLibraryProcess() {
  StopThreadExitHook();
  DllMain(nullptr, kProcessDetach, nullptr);
  DestroyGlobalMutex();
  DestroyThreadContextRegistry();
}

}  // namespace
}  // namespace qen
