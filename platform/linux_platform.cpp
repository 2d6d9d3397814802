// Linux form of the operating-system services.
//
// Modules are shared objects found through the dynamic linker.  The Windows
// kernel DLL names map onto the BLAS/LAPACK shared object that the library is
// linked against, so "loading a kernel" takes a real dlopen reference on it;
// the linker's own search path decides where it comes from, which makes the
// folder part of a kernel path informative only.  There is no registry: the
// configuration value is read from the environment variable of the same name.
#include "platform/platform.h"

#include <cblas.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qen {
namespace {

// The BLAS, CBLAS and LAPACK provider that libquenmath is linked against.
constexpr const char* kKernelObject = "libopenblas.so.0";

constexpr const char* kKernelNames[] = {
    "libguide40.dll", "mkl_def.dll", "mkl_p3.dll",      "mkl_p4.dll",
    "mkl_p4p.dll",    "mkl_lapack64.dll",
};

const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') base = p + 1;
  }
  return base;
}

// True when a loaded object's base name is `name` or `name` followed by a
// version suffix (libquenmath.so.1 for libquenmath.so).
bool SameModuleName(const char* loaded, const char* name) {
  const char* base = BaseName(loaded);
  std::size_t len = std::strlen(name);
  return std::strncmp(base, name, len) == 0 &&
         (base[len] == '\0' || base[len] == '.');
}

struct ModuleSearch {
  const char* name;
  const char* path;
};

int MatchModule(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' &&
      SameModuleName(info->dlpi_name, search->name)) {
    search->path = info->dlpi_name;
    return 1;
  }
  return 0;
}

pthread_mutex_t g_globalMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// The thread-exit hand-over.  An ending thread announces itself in
// g_threadsInExitHook before it reads the callback; the unload clears the
// callback and then waits until no ending thread is inside it.  All of it is
// sequentially consistent, so an ending thread either reads the callback
// before it is cleared, and the unload waits for it to finish dropping its
// context before the registry goes, or it reads null and touches nothing.
constinit std::atomic<void (*)()> g_threadExitCallback{nullptr};
constinit std::atomic<int> g_threadsInExitHook{0};
pthread_key_t g_threadExitKey;
constinit std::atomic<bool> g_threadExitKeyValid{false};

void OnThreadExit(void*) {
  g_threadsInExitHook.fetch_add(1);
  if (void (*callback)() = g_threadExitCallback.load(); callback != nullptr) {
    callback();
  }
  g_threadsInExitHook.fetch_sub(1);
}

class LinuxPlatform final : public Platform {
 public:
  constexpr LinuxPlatform() = default;

  const char* OwnModuleName() override { return "libquenmath.so"; }
  const char* SiblingModuleName() override { return "libdorvmath.so"; }
  char PathSeparator() override { return '/'; }

  ModuleHandle FindLoadedModule(const char* fileName) override {
    ModuleSearch search{fileName, nullptr};
    dl_iterate_phdr(MatchModule, &search);
    if (search.path == nullptr) return nullptr;
    // RTLD_NOLOAD only looks the object up; the reference it takes is given
    // back at once, as a module lookup takes none.
    void* handle = dlopen(search.path, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle;
  }

  std::uint32_t ModuleFileName(ModuleHandle module, char* buffer,
                               std::uint32_t capacity) override {
    link_map* map = nullptr;
    if (module == nullptr || capacity == 0 ||
        dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        map->l_name == nullptr) {
      return 0;
    }
    std::size_t len = std::strlen(map->l_name);
    if (len == 0 || len > capacity) return 0;
    std::memcpy(buffer, map->l_name, len + 1);
    return static_cast<std::uint32_t>(len);
  }

  FileHandle OpenFileForReading(const char* path) override {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kInvalidFile : fd;
  }

  std::uint32_t ReadFile(FileHandle file, void* buffer,
                         std::uint32_t capacity) override {
    ssize_t got;
    do {
      got = ::read(static_cast<int>(file), buffer, capacity);
    } while (got < 0 && errno == EINTR);
    return got < 0 ? 0 : static_cast<std::uint32_t>(got);
  }

  void CloseFile(FileHandle file) override { ::close(static_cast<int>(file)); }

  bool OpenConfigKey(const char*, ConfigKeyHandle* key) override {
    *key = this;
    return true;
  }

  bool QueryConfigValue(ConfigKeyHandle, const char* valueName, void* buffer,
                        std::uint32_t* size) override {
    const char* value = std::getenv(valueName);
    if (value == nullptr) return false;
    std::size_t len = std::strlen(value) + 1;  // a registry string keeps its NUL
    if (len > *size) return false;
    std::memcpy(buffer, value, len);
    *size = static_cast<std::uint32_t>(len);
    return true;
  }

  void CloseConfigKey(ConfigKeyHandle) override {}

  ModuleHandle LoadLibrary(const char* path) override {
    const char* base = BaseName(path);
    for (const char* name : kKernelNames) {
      if (std::strcmp(base, name) == 0) {
        return dlopen(kKernelObject, RTLD_NOW | RTLD_LOCAL);
      }
    }
    return nullptr;
  }

  void FreeLibrary(ModuleHandle module) override { dlclose(module); }

  std::uint32_t CurrentThreadId() override {
    return static_cast<std::uint32_t>(gettid());
  }

  void WatchThreadExit() override {
    if (g_threadExitKeyValid.load() &&
        pthread_getspecific(g_threadExitKey) == nullptr) {
      pthread_setspecific(g_threadExitKey, this);
    }
  }

  // The process-wide mutex is statically initialised, so creating it cannot
  // fail, and it is never destroyed: threads still inside an export while the
  // process exits may hold it.
  bool CreateMutex(MutexHandle* mutex) override {
    *mutex = &g_globalMutex;
    return true;
  }
  void LockMutex(MutexHandle mutex) override {
    pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex));
  }
  bool UnlockMutex(MutexHandle mutex) override {
    return pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex)) == 0;
  }
  bool CloseMutex(MutexHandle) override { return true; }

  double KernelDot(int n, const double* x, int incx, const double* y,
                   int incy) override {
    return cblas_ddot(n, x, incx, y, incy);
  }
};

constinit LinuxPlatform g_linuxPlatform;
constinit Platform* g_platform = &g_linuxPlatform;

}  // namespace

Platform& LinuxPlatformInstance() { return g_linuxPlatform; }
Platform& CurrentPlatform() { return *g_platform; }

#ifdef QEN_TEST_SEAMS
void SetPlatformForTesting(Platform* platform) {
  g_platform = platform != nullptr ? platform : &g_linuxPlatform;
}
#endif

// Thread-exit notifications come from the destructor of a pthread key that is
// set for every thread holding a context.  The key is deleted at unload, so a
// thread that ends after the library is unmapped calls nothing of it.
void StartThreadExitHook(void (*callback)()) {
  g_threadExitCallback.store(callback);
  g_threadExitKeyValid.store(pthread_key_create(&g_threadExitKey, OnThreadExit) == 0);
}

void StopThreadExitHook() {
  if (g_threadExitKeyValid.exchange(false)) pthread_key_delete(g_threadExitKey);
  g_threadExitCallback.store(nullptr);
  // An ending thread that read the callback before it was cleared is still
  // dropping its context: the registry must outlive that.
  while (g_threadsInExitHook.load() != 0) sched_yield();
}

}  // namespace qen
