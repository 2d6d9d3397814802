// A host program as a real one would be: it loads the built shared object at
// run time, finds exports by name, uses the library from several threads and
// unloads it again.  Exit code 0 when everything behaved.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

using MessageFunction = const char* (*)(std::int32_t);
using FreeFunction = void (*)(void*);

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

  // A thread still running when the library is unloaded, ending afterwards.
  std::thread late([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
  Expect(dlclose(library) == 0, "dlclose");
  late.join();

  if (failures == 0) std::puts("host loader: all checks passed");
  return failures == 0 ? 0 : 1;
}
