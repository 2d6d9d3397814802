// The operating-system services the library frame needs, behind one small
// interface: module lookup, files, the configuration store that names the
// shared kernel folder, library loading, thread identity, the mutex and the
// one kernel call used to warm the BLAS up.  The Linux implementation lives in
// linux_platform.cpp; tests install an in-memory fake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qen {

using ModuleHandle = void*;
using FileHandle = std::intptr_t;
using ConfigKeyHandle = void*;
using MutexHandle = void*;

inline constexpr FileHandle kInvalidFile = -1;

class Platform {
 public:
  // File names of this library and of its sibling build, as the loader
  // knows them, and the separator of folder names.
  virtual const char* OwnModuleName() = 0;
  virtual const char* SiblingModuleName() = 0;
  virtual char PathSeparator() = 0;

  // Handle of a module already loaded in the process, null when there is
  // none; takes no reference.
  virtual ModuleHandle FindLoadedModule(const char* fileName) = 0;
  // Full file name of a loaded module into buffer (at most capacity
  // characters plus a NUL); returns its length, 0 on failure.
  virtual std::uint32_t ModuleFileName(ModuleHandle module, char* buffer,
                                       std::uint32_t capacity) = 0;

  virtual FileHandle OpenFileForReading(const char* path) = 0;
  // One read of at most capacity bytes; the count read, 0 on failure.
  virtual std::uint32_t ReadFile(FileHandle file, void* buffer,
                                 std::uint32_t capacity) = 0;
  virtual void CloseFile(FileHandle file) = 0;

  // The machine-wide configuration store (a registry key).
  virtual bool OpenConfigKey(const char* keyPath, ConfigKeyHandle* key) = 0;
  // Reads the raw bytes of a value; *size is the capacity on entry and the
  // byte count on success.
  virtual bool QueryConfigValue(ConfigKeyHandle key, const char* valueName,
                                void* buffer, std::uint32_t* size) = 0;
  virtual void CloseConfigKey(ConfigKeyHandle key) = 0;

  // Loads a library by full path, taking one reference; null on failure.
  virtual ModuleHandle LoadLibrary(const char* path) = 0;
  virtual void FreeLibrary(ModuleHandle module) = 0;

  virtual std::uint32_t CurrentThreadId() = 0;
  // Asks for a thread-exit notification for the calling thread (the library
  // entry's thread detach).  Called when a thread first gets a context.
  virtual void WatchThreadExit() = 0;

  // A recursive, process-local mutex.  Create returns false when refused.
  virtual bool CreateMutex(MutexHandle* mutex) = 0;
  virtual void LockMutex(MutexHandle mutex) = 0;
  virtual bool UnlockMutex(MutexHandle mutex) = 0;
  virtual bool CloseMutex(MutexHandle mutex) = 0;

  // The kernel library's double-precision dot product (BLAS ddot).
  virtual double KernelDot(int n, const double* x, int incx, const double* y,
                           int incy) = 0;

 protected:
  constexpr Platform() = default;
  ~Platform() = default;
};

// The platform the frame runs on.  The shared library always uses the Linux
// one; the test build of the library can swap in a fake.
Platform& CurrentPlatform();
Platform& LinuxPlatformInstance();

#ifdef QEN_TEST_SEAMS
// Installs a platform for tests; null restores the Linux one.
void SetPlatformForTesting(Platform* platform);
#endif

}  // namespace qen

namespace qen {
// Linux thread-exit hook behind Platform::WatchThreadExit.
void StartThreadExitHook(void (*callback)());
void StopThreadExitHook();
}  // namespace qen
