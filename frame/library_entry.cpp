/*
 * On process attach, finds the folder of the math kernel libraries, loads the whole set from it,
 * makes one warm-up call and then gives back the processor-specific libraries. The guide and
 * lapack handles stay in g_kernels until process detach releases them. Three folder sources are
 * tried in order: a path file, the library's own folder and a configuration value. Paths are built
 * in fixed buffers through BoundedText, where one piece that does not fit fails the whole text,
 * and loading is all or nothing.
 */
#include "frame/library_entry.h"

#include <cstring>

#include "frame/thread_context.h"

namespace qen {
namespace {

constexpr const char* kGuideName = "libguide40.dll";
constexpr const char* kLapackName = "mkl_lapack64.dll";
constexpr const char* kPathFileName = "mklpath";
constexpr const char* kSharedFolderKey = "SOFTWARE\\Veltrane\\Common\\Installer";
constexpr const char* kSharedFolderValue = "VQSHAREDDIR";
// One less than the buffer in ComposeModuleFolder, which keeps the last byte for the terminator.
constexpr std::uint32_t kModuleNameCapacity = 511;

// Limits of the parts of a split file name, in characters.
constexpr std::size_t kDriveLimit = 15;
// With a two-character drive the longest accepted folder is 401 characters, so adding a short file
// name still fits in kFolderBufferSize (512).
constexpr std::size_t kDirectoryLimit = 399;
constexpr std::size_t kNameLimit = 31;
constexpr std::size_t kExtensionLimit = 7;

// Constant initialization makes every handle null before any code runs; FreeModule relies on this
// when nothing was loaded.
constinit KernelModules g_kernels{};

// A text buffer that refuses, rather than truncates, what does not fit.
class BoundedText {
 public:
  // Needs a size of at least 1, as the terminator is stored at once. From then on length_ stays
  // below size_ and the text stays terminated.
  BoundedText(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {
    buffer_[0] = '\0';
  }
  bool Append(const char* text, std::size_t count) {
    // Using >= keeps a byte for the terminator: at length 500 of 512, 11 characters fit and 12 are
    // refused. A refusal also blocks all later appends, so no text with a missing middle piece can
    // pass as complete.
    if (!ok_ || count >= size_ - length_) return ok_ = false;
    std::memcpy(buffer_ + length_, text, count);
    length_ += count;
    buffer_[length_] = '\0';
    return true;
  }
  bool Append(const char* text) { return Append(text, std::strlen(text)); }
  bool Append(char c) { return Append(&c, 1); }
  bool EndsWith(char c) const { return length_ > 0 && buffer_[length_ - 1] == c; }
  bool Ok() const { return ok_; }
  // Empties the buffer when something did not fit.
  std::int32_t Finish() {
    if (!ok_) buffer_[0] = '\0';
    return ok_ ? 1 : 0;
  }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t length_ = 0;
  bool ok_ = true;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a full file name into its drive and folder (the name and extension
// only count toward the limits).  False when any part is longer than its
// limit: such a name gives no folder at all.
bool SplitFolder(const char* path, const char** drive, std::size_t* driveLength,
                 const char** folder, std::size_t* folderLength) {
  const char* rest = path;
  *drive = path;
  *driveLength = 0;
  if (path[0] != '\0' && path[1] == ':') {
    *driveLength = 2;
    rest = path + 2;
  }
  const char* lastSeparator = nullptr;
  for (const char* p = rest; *p != '\0'; ++p) {
    if (IsSeparator(*p)) lastSeparator = p;
  }
  *folder = rest;
  *folderLength = lastSeparator == nullptr ? 0 : lastSeparator + 1 - rest;
  const char* file = rest + *folderLength;
  // Searching only after the last separator keeps a dot in a folder name from being taken for the
  // extension.
  const char* dot = std::strrchr(file, '.');
  std::size_t nameLength = dot == nullptr ? std::strlen(file) : dot - file;
  std::size_t extensionLength = dot == nullptr ? 0 : std::strlen(dot);
  return *driveLength <= kDriveLimit && *folderLength <= kDirectoryLimit &&
         nameLength <= kNameLimit && extensionLength <= kExtensionLimit;
}

// Reads the file name of a loaded module and composes its drive and folder
// into `out`.
bool ComposeModuleFolder(const char* moduleFileName, BoundedText& out) {
  Platform& platform = CurrentPlatform();
  ModuleHandle module = platform.FindLoadedModule(moduleFileName);
  if (module == nullptr) return false;
  char fileName[kModuleNameCapacity + 1];
  if (platform.ModuleFileName(module, fileName, kModuleNameCapacity) == 0) {
    return false;
  }
  // SplitFolder scans up to a zero byte, so one is stored here even if the name filled the whole
  // capacity.
  fileName[kModuleNameCapacity] = '\0';
  const char* drive;
  const char* folder;
  std::size_t driveLength, folderLength;
  if (!SplitFolder(fileName, &drive, &driveLength, &folder, &folderLength)) {
    return false;
  }
  return out.Append(drive, driveLength) && out.Append(folder, folderLength);
}

// The folder must already end in a separator, since the name is joined directly. A path that is
// too long gives null, just like a failed load, so callers need one test.
ModuleHandle LoadFromFolder(const char* folder, const char* name) {
  char path[kFolderBufferSize];
  BoundedText text(path, sizeof path);
  if (!text.Append(folder) || !text.Append(name)) return nullptr;
  return CurrentPlatform().LoadLibrary(path);
}

// Clearing the handle makes a second call harmless, which lets the cleanup paths run over slots
// that are already released.
void FreeModule(ModuleHandle* module) {
  if (*module != nullptr) {
    CurrentPlatform().FreeLibrary(*module);
    *module = nullptr;
  }
}

std::int32_t AttachProcess() {
  Platform& platform = CurrentPlatform();
  KernelModules& k = g_kernels;
  char folder[kFolderBufferSize];
  auto load = [&]() {
    return LoadKernelLibraries(folder, kProcessorKernelNames, &k.guide,
                               k.processor, &k.lapack, kProcessorKernelCount);
  };

  std::int32_t result = 0;
  // A readable path file settles the choice: if loading from its folder fails, the other two
  // sources are not tried. A failed load from the library's own folder does go on to the shared
  // one.
  if (ReadKernelPathFile(folder, kFolderCapacity)) {
    result = load();
  } else if (GetModuleFolder(platform.OwnModuleName(), folder) && load()) {
    result = 1;
  } else if (GetSharedKernelFolder(folder, kFolderCapacity)) {
    result = load();
  }
  // Runs while the processor libraries are still held; the next line drops those references. After
  // a failed load their handles are null and that line does nothing.
  WarmUpKernels();
  FreeModuleHandles(k.processor, kProcessorKernelCount);
  return result;
}

void DetachProcess() {
  // Released in the reverse of the load order. The processor handles were already given back
  // during attach.
  FreeModule(&g_kernels.lapack);
  FreeModule(&g_kernels.guide);
}

}  // namespace

const char* const kProcessorKernelNames[kProcessorKernelCount] = {
    "mkl_def.dll", "mkl_p3.dll", "mkl_p4.dll", "mkl_p4.dll", "mkl_p4p.dll"};

KernelModules& HeldKernelModules() { return g_kernels; }

std::int32_t ReadKernelPathFile(char* folder, std::uint32_t capacity) {
  Platform& platform = CurrentPlatform();
  char path[kFolderBufferSize];
  BoundedText text(path, sizeof path);
  // Two bytes are set aside for the separator and the terminator, so a capacity below 3 leaves no
  // room for text. With 500, at most 498 bytes are read, and the terminator lands at index 499 at
  // the latest.
  if (capacity < 3 || !ComposeModuleFolder(platform.SiblingModuleName(), text) ||
      !text.Append(kPathFileName)) {
    return 0;
  }
  FileHandle file = platform.OpenFileForReading(path);
  if (file == kInvalidFile) return 0;
  std::uint32_t count = platform.ReadFile(file, folder, capacity - 2);
  platform.CloseFile(file);
  if (count == 0) return 0;
  if (count > capacity - 2) count = capacity - 2;
  char separator = platform.PathSeparator();
  if (folder[count - 1] != separator) folder[count++] = separator;
  folder[count] = '\0';
  return 1;
}

std::int32_t GetModuleFolder(const char* moduleFileName, char* folder) {
  BoundedText text(folder, kFolderBufferSize);
  if (!ComposeModuleFolder(moduleFileName, text)) {
    folder[0] = '\0';
    return 0;
  }
  char separator = CurrentPlatform().PathSeparator();
  // A separator that does not fit needs no test here: it marks the text as failed, and Finish then
  // empties the folder and returns 0.
  if (!text.EndsWith(separator)) text.Append(separator);
  return text.Finish();
}

std::int32_t GetSharedKernelFolder(char* folder, std::uint32_t capacity) {
  Platform& platform = CurrentPlatform();
  folder[0] = '\0';
  ConfigKeyHandle key = nullptr;
  if (!platform.OpenConfigKey(kSharedFolderKey, &key)) return 0;
  char value[kFolderBufferSize];
  // Goes in as the room available and comes back as the length of the value. The limit of 511
  // leaves a byte for the terminator stored below.
  std::uint32_t size =
      capacity < kFolderBufferSize - 1 ? capacity : kFolderBufferSize - 1;
  if (!platform.QueryConfigValue(key, kSharedFolderValue, value, &size)) {
    platform.CloseConfigKey(key);
    return 0;
  }
  if (size > kFolderBufferSize - 1) size = kFolderBufferSize - 1;
  value[size] = '\0';

  char separator = platform.PathSeparator();
  // The folder must hold kFolderBufferSize bytes whatever the capacity, which limits only the
  // value read. With a backslash as separator, D:\Shared becomes D:\Shared\MKL\MKL70\.
  BoundedText text(folder, kFolderBufferSize);
  text.Append(value);
  if (!text.EndsWith(separator)) text.Append(separator);
  text.Append("MKL");
  text.Append(separator);
  platform.CloseConfigKey(key);
  text.Append("MKL70");
  text.Append(separator);
  return text.Finish();
}

std::int32_t LoadKernelLibraries(const char* folder, const char* const names[],
                                 ModuleHandle* guide, ModuleHandle table[],
                                 ModuleHandle* lapack, std::int32_t count) {
  *guide = LoadFromFolder(folder, kGuideName);
  if (*guide == nullptr) return 0;
  for (std::int32_t i = 0; i < count; ++i) {
    table[i] = LoadFromFolder(folder, names[i]);
    if (table[i] == nullptr) {
      FreeModule(guide);
      // Slot i is null after its failed load, so only the i handles before it are released. A
      // library listed twice holds one reference per slot and is freed once for each.
      FreeModuleHandles(table, i);
      return 0;
    }
  }
  *lapack = LoadFromFolder(folder, kLapackName);
  if (*lapack == nullptr) {
    FreeModuleHandles(table, count);
    FreeModule(guide);
    return 0;
  }
  return 1;
}

void WarmUpKernels() {
  double x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  double y[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  // The dot product (120 for these vectors) is thrown away; the call is made only for its effect
  // inside the kernel library.
  static_cast<void>(CurrentPlatform().KernelDot(8, x, 1, y, 1));
}

void FreeModuleHandles(ModuleHandle table[], std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) FreeModule(&table[i]);
}

std::int32_t DllMain(ModuleHandle, std::int32_t reason, void*) {
  switch (reason) {
    case kProcessAttach:
      // A zero from here tells the Windows loader that the attach failed, and the library does not
      // stay loaded.
      return AttachProcess();
    case kThreadDetach:
      DropThreadContext();
      return 1;
    case kProcessDetach:
      DetachProcess();
      return 1;
    // Thread attach ends up here, as no work is done when a thread starts.
    default:
      return 1;
  }
}

}  // namespace qen
