/*
 * Stands in for the operating system in memory: lookups answer from tables and switches such as
 * files, loadablePaths and configKeyExists, and most calls append a line to a log that tests read
 * back. Handles come from counters and are remembered in maps, so a module must be found before
 * its name is asked for, and a file opened before it is read. Libraries stay in held_ from load to
 * free, and closing or freeing an unknown handle raises badFrees_. One lock guards this state; the
 * thread id and the locking of the handed-out mutex stay outside it.
 */
#include "tests/support/fake_platform.h"

#include <cstring>
#include <functional>
#include <thread>

namespace qen::testing {
namespace {
// 0 means no id was set. The value belongs to the thread, not to a FakePlatform object, so it
// carries over between objects used on the same thread.
thread_local std::uint32_t t_threadId = 0;
}

// The caller must already hold lock_; it is not recursive, so taking it here would break every
// caller.
void FakePlatform::Note(std::string entry) { log_.push_back(std::move(entry)); }

std::vector<std::string> FakePlatform::Log() const {
  std::lock_guard<std::mutex> g(lock_);
  return log_;
}

// Held libraries, open files and the bad-free count survive this.
void FakePlatform::ClearLog() {
  std::lock_guard<std::mutex> g(lock_);
  log_.clear();
  loadAttempts_.clear();
}

std::vector<std::string> FakePlatform::LoadAttempts() const {
  std::lock_guard<std::mutex> g(lock_);
  return loadAttempts_;
}

std::map<std::uintptr_t, std::string> FakePlatform::HeldLibraries() const {
  std::lock_guard<std::mutex> g(lock_);
  return held_;
}

void FakePlatform::SetThreadId(std::uint32_t id) { t_threadId = id; }

// Each hit makes a new handle, even for the same name. It is not entered in held_, so passing it
// to FreeLibrary counts as a bad free.
ModuleHandle FakePlatform::FindLoadedModule(const char* fileName) {
  std::lock_guard<std::mutex> g(lock_);
  Note(std::string("FindLoadedModule ") + fileName);
  auto found = loadedModules.find(fileName);
  if (found == loadedModules.end()) return nullptr;
  std::uintptr_t handle = nextHandle_++;
  moduleByHandle_[handle] = found->second;
  return reinterpret_cast<ModuleHandle>(handle);
}

std::uint32_t FakePlatform::ModuleFileName(ModuleHandle module, char* buffer,
                                           std::uint32_t capacity) {
  std::lock_guard<std::mutex> g(lock_);
  Note("ModuleFileName");
  auto found = moduleByHandle_.find(reinterpret_cast<std::uintptr_t>(module));
  if (found == moduleByHandle_.end()) return 0;
  const std::string& path = found->second;
  if (path.size() > capacity) return 0;  // the name does not fit
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<std::uint32_t>(path.size());
}

FileHandle FakePlatform::OpenFileForReading(const char* path) {
  std::lock_guard<std::mutex> g(lock_);
  Note(std::string("OpenFile ") + path);
  if (files.count(path) == 0) return kInvalidFile;
  FileHandle file = nextFile_++;
  // Just the path is kept; the contents are looked up at read time, so later changes to files are
  // seen.
  openFiles_[file] = path;
  return file;
}

std::uint32_t FakePlatform::ReadFile(FileHandle file, void* buffer,
                                     std::uint32_t capacity) {
  std::lock_guard<std::mutex> g(lock_);
  Note("ReadFile " + std::to_string(capacity));
  auto found = openFiles_.find(file);
  if (found == openFiles_.end()) return 0;
  const std::string& contents = files[found->second];
  // No position is kept: with 10 bytes and a capacity of 4, each read returns the first 4.
  std::size_t count = std::min<std::size_t>(contents.size(), capacity);
  std::memcpy(buffer, contents.data(), count);
  return static_cast<std::uint32_t>(count);
}

void FakePlatform::CloseFile(FileHandle file) {
  std::lock_guard<std::mutex> g(lock_);
  Note("CloseFile");
  if (openFiles_.erase(file) == 0) ++badFrees_;
}

// The key is set even when the result is false; the other key calls ignore it.
bool FakePlatform::OpenConfigKey(const char* keyPath, ConfigKeyHandle* key) {
  std::lock_guard<std::mutex> g(lock_);
  Note(std::string("OpenConfigKey ") + keyPath);
  *key = this;
  return configKeyExists;
}

bool FakePlatform::QueryConfigValue(ConfigKeyHandle, const char* valueName,
                                    void* buffer, std::uint32_t* size) {
  std::lock_guard<std::mutex> g(lock_);
  Note(std::string("QueryConfigValue ") + valueName + " " +
       std::to_string(*size));
  if (!sharedFolderValue) return false;
  // The terminator counts towards the size: a 4-character value needs 5 bytes, and with less the
  // call fails and leaves *size unchanged.
  std::string bytes = *sharedFolderValue + '\0';
  if (bytes.size() > *size) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  *size = static_cast<std::uint32_t>(bytes.size());
  return true;
}

void FakePlatform::CloseConfigKey(ConfigKeyHandle) {
  std::lock_guard<std::mutex> g(lock_);
  Note("CloseConfigKey");
}

ModuleHandle FakePlatform::LoadLibrary(const char* path) {
  std::lock_guard<std::mutex> g(lock_);
  Note(std::string("LoadLibrary ") + path);
  // Recorded before the check, so failed attempts are listed too.
  loadAttempts_.push_back(path);
  if (loadablePaths.count(path) == 0) return nullptr;
  std::uintptr_t handle = nextHandle_++;
  held_[handle] = path;
  return reinterpret_cast<ModuleHandle>(handle);
}

void FakePlatform::FreeLibrary(ModuleHandle module) {
  std::lock_guard<std::mutex> g(lock_);
  auto found = held_.find(reinterpret_cast<std::uintptr_t>(module));
  if (found == held_.end()) {
    ++badFrees_;
    Note("FreeLibrary ?");
    return;
  }
  // Logged before the erase, which would invalidate the path being read.
  Note("FreeLibrary " + found->second);
  held_.erase(found);
}

std::uint32_t FakePlatform::CurrentThreadId() {
  if (t_threadId != 0) return t_threadId;
  // Setting the lowest bit keeps the result from being 0, the mark for an unset id.
  return static_cast<std::uint32_t>(
      std::hash<std::thread::id>{}(std::this_thread::get_id()) | 1u);
}

void FakePlatform::WatchThreadExit() {
  std::lock_guard<std::mutex> g(lock_);
  Note("WatchThreadExit");
}

bool FakePlatform::CreateMutex(MutexHandle* mutex) {
  std::lock_guard<std::mutex> g(lock_);
  Note("CreateMutex");
  if (mutexCreationFails) return false;
  *mutex = &mutex_;
  return true;
}

// Takes no lock_: waiting here while holding it would block the owner's other platform calls, and
// so its unlock. The mutex is recursive, so a thread may lock again but must unlock as often.
void FakePlatform::LockMutex(MutexHandle mutex) {
  static_cast<std::recursive_mutex*>(mutex)->lock();
}

bool FakePlatform::UnlockMutex(MutexHandle mutex) {
  static_cast<std::recursive_mutex*>(mutex)->unlock();
  return true;
}

bool FakePlatform::CloseMutex(MutexHandle) {
  std::lock_guard<std::mutex> g(lock_);
  Note("CloseMutex");
  return true;
}

double FakePlatform::KernelDot(int n, const double* x, int incx,
                               const double* y, int incy) {
  std::lock_guard<std::mutex> g(lock_);
  Note("KernelDot " + std::to_string(n));
  double sum = 0;
  // With n = 2, incx = 2 and incy = 1 this is x[0] y[0] + x[2] y[1]; n of 0 gives 0.
  for (int i = 0; i < n; ++i) sum += x[i * incx] * y[i * incy];
  return sum;
}

}  // namespace qen::testing
