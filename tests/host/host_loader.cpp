// A host program as a real one would be: it loads the built shared object at
// run time, finds exports by name, uses the library from several threads and
// unloads it again.  Exit code 0 when everything behaved.
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using MessageFunction = const char* (*)(std::int32_t);
using FreeFunction = void (*)(void*);
using GaussianNoiseFunction = std::int32_t (*)(std::int32_t, double, std::int32_t, double*);
using UniformRandomFunction = std::int32_t (*)(std::int32_t, std::int32_t, double*);

int failures = 0;

void Expect(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s path/to/libquenmath.so\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  auto message = reinterpret_cast<MessageFunction>(dlsym(library, "QenFunc240"));
  auto release = reinterpret_cast<FreeFunction>(dlsym(library, "QenFunc238"));
  Expect(message != nullptr && release != nullptr, "exports found by name");
  Expect(dlsym(library, "_ZN3qen17StatusMessageTextEi") == nullptr,
         "internal routines are not visible");
  if (message != nullptr) {
    Expect(std::strcmp(message(0), "The call was successful.") == 0, "code 0");
    Expect(std::strcmp(message(-20001),
                       "There is not enough memory to perform the specified "
                       "routine.") == 0,
           "code -20001");
    // A thread that uses the library and ends while it is loaded.
    std::thread worker([&] {
      Expect(std::strcmp(message(7), "Unknown error number") == 0,
             "unknown code from a thread");
    });
    worker.join();
  }
  if (release != nullptr) release(nullptr);

  auto gaussian = reinterpret_cast<GaussianNoiseFunction>(dlsym(library, "QenFunc84"));
  auto uniform = reinterpret_cast<UniformRandomFunction>(dlsym(library, "QenFunc182"));
  Expect(gaussian != nullptr && uniform != nullptr, "noise exports found by name");
  if (gaussian != nullptr && uniform != nullptr) {
    // Threads that use the noise generators (and so get a context of their
    // own) and end while the library is loaded: the thread-exit hook drops
    // their contexts.  Each starts from the default seeds.
    for (int round = 0; round < 4; ++round) {
      std::thread worker([&] {
        double y[3] = {0.0, 0.0, 0.0};
        Expect(uniform(3, 0, y) == 0, "uniform noise from a thread");
        Expect(std::fabs(y[0] - 0.6551589660) < 1e-9 &&
                   std::fabs(y[1] - 0.9652681611) < 1e-9 &&
                   std::fabs(y[2] - 0.3022540702) < 1e-9,
               "a new thread starts from the default seeds");
        double g[5];
        Expect(gaussian(5, 1.0, 0, g) == 0, "Gaussian noise from a thread");
      });
      worker.join();
    }
  }

  // Threads still running when the library is unloaded, ending afterwards:
  // one that never used a stateful export, and one that holds a context
  // (which the unload frees; its thread-exit hook must not run afterwards).
  std::atomic<bool> unloaded{false};
  std::atomic<bool> contextMade{false};
  std::thread late([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  std::thread lateWithContext([&] {
    if (gaussian != nullptr) {
      double y[3];
      Expect(gaussian(3, 2.0, 7, y) == 0, "Gaussian noise before the unload");
    }
    contextMade = true;
    while (!unloaded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (!contextMade) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Expect(dlclose(library) == 0, "dlclose");
  unloaded = true;
  if (void* still = dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD); still != nullptr) {
    std::puts("note: the library stayed mapped after dlclose");
    dlclose(still);
  }
  lateWithContext.join();
  late.join();

  if (failures == 0) std::puts("host loader: all checks passed");
  return failures == 0 ? 0 : 1;
}
