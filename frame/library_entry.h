// Library life cycle: choosing the math-kernel folder, loading the kernel
// libraries from it, the warm-up call, and the entry routine's three
// notifications (process attach, thread detach, process detach).
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace qen {

inline constexpr int kProcessorKernelCount = 5;
inline constexpr std::uint32_t kFolderBufferSize = 512;
inline constexpr std::uint32_t kFolderCapacity = 500;

// Kernel libraries held by the library between attach and detach.
struct KernelModules {
  ModuleHandle guide;                              // threading runtime
  ModuleHandle processor[kProcessorKernelCount];   // held only during attach
  ModuleHandle lapack;
};
KernelModules& HeldKernelModules();

// The processor-specific kernel names, in load order (the third and fourth
// are the same library, each load a reference of its own).
extern const char* const kProcessorKernelNames[kProcessorKernelCount];

// 1 and the folder (ending in a separator) named by the "mklpath" file beside
// the loaded sibling module, else 0.  `folder` holds kFolderBufferSize bytes.
std::int32_t ReadKernelPathFile(char* folder, std::uint32_t capacity);
// 1 and the folder, ending in a separator, of a loaded module, else 0.
std::int32_t GetModuleFolder(const char* moduleFileName, char* folder);
// 1 and the shared kernel folder from the configuration value, else 0 with
// an empty folder.
std::int32_t GetSharedKernelFolder(char* folder, std::uint32_t capacity);
// 1 when every kernel library loaded from the folder; on failure everything
// loaded in this attempt is given back and the handles are null.
std::int32_t LoadKernelLibraries(const char* folder, const char* const names[],
                                 ModuleHandle* guide, ModuleHandle table[],
                                 ModuleHandle* lapack, std::int32_t count);
void WarmUpKernels();
void FreeModuleHandles(ModuleHandle table[], std::int32_t count);

// Reasons of the entry routine.
inline constexpr std::int32_t kProcessDetach = 0;
inline constexpr std::int32_t kProcessAttach = 1;
inline constexpr std::int32_t kThreadAttach = 2;
inline constexpr std::int32_t kThreadDetach = 3;

// The entry routine: nonzero when the library may stay loaded.
std::int32_t DllMain(ModuleHandle module, std::int32_t reason, void* reserved);

}  // namespace qen
