// An in-memory platform for tests: loaded modules, files, the configuration
// store and loadable libraries are whatever a test puts in it, and every call
// is logged in order.  Paths use backslashes, as on the original platform.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qen::testing {

class FakePlatform final : public Platform {
 public:
  // Modules "loaded in the process": file name (as looked up) -> full path.
  std::map<std::string, std::string> loadedModules;
  // Files that can be opened: full path -> contents.
  std::map<std::string, std::string> files;
  // The shared-folder configuration value, when set.
  std::optional<std::string> sharedFolderValue;
  bool configKeyExists = true;
  // Full paths that LoadLibrary succeeds for.
  std::set<std::string> loadablePaths;
  bool mutexCreationFails = false;

  // Every call, in order, as "Operation argument".
  std::vector<std::string> Log() const;
  void ClearLog();
  // Paths passed to LoadLibrary, in order.
  std::vector<std::string> LoadAttempts() const;
  // Libraries currently held (loaded and not yet freed): handle -> path.
  std::map<std::uintptr_t, std::string> HeldLibraries() const;
  // Libraries freed twice, or handles freed that were never loaded.
  int BadFrees() const { return badFrees_; }

  // Thread id reported to the calling thread; 0 restores a per-thread
  // default derived from the real thread.
  static void SetThreadId(std::uint32_t id);

  const char* OwnModuleName() override { return "quenmath.dll"; }
  const char* SiblingModuleName() override { return "dorvmath.dll"; }
  char PathSeparator() override { return '\\'; }
  ModuleHandle FindLoadedModule(const char* fileName) override;
  std::uint32_t ModuleFileName(ModuleHandle module, char* buffer,
                               std::uint32_t capacity) override;
  FileHandle OpenFileForReading(const char* path) override;
  std::uint32_t ReadFile(FileHandle file, void* buffer,
                         std::uint32_t capacity) override;
  void CloseFile(FileHandle file) override;
  bool OpenConfigKey(const char* keyPath, ConfigKeyHandle* key) override;
  bool QueryConfigValue(ConfigKeyHandle key, const char* valueName,
                        void* buffer, std::uint32_t* size) override;
  void CloseConfigKey(ConfigKeyHandle key) override;
  ModuleHandle LoadLibrary(const char* path) override;
  void FreeLibrary(ModuleHandle module) override;
  std::uint32_t CurrentThreadId() override;
  void WatchThreadExit() override;
  bool CreateMutex(MutexHandle* mutex) override;
  void LockMutex(MutexHandle mutex) override;
  bool UnlockMutex(MutexHandle mutex) override;
  bool CloseMutex(MutexHandle mutex) override;
  double KernelDot(int n, const double* x, int incx, const double* y,
                   int incy) override;

 private:
  void Note(std::string entry);

  mutable std::mutex lock_;
  std::vector<std::string> log_;
  std::vector<std::string> loadAttempts_;
  std::map<std::uintptr_t, std::string> held_;
  std::map<std::uintptr_t, std::string> moduleByHandle_;
  std::map<FileHandle, std::string> openFiles_;
  std::uintptr_t nextHandle_ = 0x1000;
  FileHandle nextFile_ = 3;
  int badFrees_ = 0;
  std::recursive_mutex mutex_;
};

// Installs a fresh fake platform for the life of a test.
class ScopedFakePlatform {
 public:
  ScopedFakePlatform() { SetPlatformForTesting(&fake); }
  ~ScopedFakePlatform() { SetPlatformForTesting(nullptr); }
  FakePlatform fake;
};

}  // namespace qen::testing
