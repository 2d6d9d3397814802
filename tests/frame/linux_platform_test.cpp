// The Linux services behind the frame, on the real system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "frame/library_entry.h"
#include "frame/thread_context.h"
#include "platform/platform.h"

namespace qen {
namespace {

TEST(LinuxPlatform, KernelNamesMapOntoTheLinkedBlas) {
  Platform& p = LinuxPlatformInstance();
  // No such folder exists, so a handle can only come from recognizing the file name, not from
  // opening the path. The unknown name below gets null.
  ModuleHandle guide = p.LoadLibrary("/nowhere/libguide40.dll");
  ModuleHandle lapack = p.LoadLibrary("/nowhere/mkl_lapack64.dll");
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(lapack, nullptr);
  EXPECT_EQ(p.LoadLibrary("/nowhere/other.dll"), nullptr);
  p.FreeLibrary(guide);
  p.FreeLibrary(lapack);

  // The sum of squares from 1 to 64 is 204 and is exact in double, so plain equality holds. Both
  // handles are already released here, and the dot product must still work.
  const double x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(p.KernelDot(8, x, 1, x, 1), 204.0);
}

TEST(LinuxPlatform, LoadedModulesAndTheirFileNames) {
  Platform& p = LinuxPlatformInstance();
  ModuleHandle blas = p.FindLoadedModule("libopenblas.so");
  ASSERT_NE(blas, nullptr);
  char name[512];
  // The result is the length without the terminator, which is why it is compared with strlen.
  std::uint32_t length = p.ModuleFileName(blas, name, 511);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::strlen(name), length);
  EXPECT_NE(std::strstr(name, "libopenblas.so"), nullptr);
  EXPECT_EQ(p.ModuleFileName(blas, name, 3), 0u);  // does not fit
  EXPECT_EQ(p.FindLoadedModule("libdorvmath.so"), nullptr);
}

TEST(LinuxPlatform, FilesAndConfiguration) {
  Platform& p = LinuxPlatformInstance();
  std::string path = ::testing::TempDir() + "qen_mklpath";
  // The temporary stream closes at the end of this statement, so the text is in the file before it
  // is opened for reading.
  std::ofstream(path) << "/opt/kernels";
  FileHandle file = p.OpenFileForReading(path.c_str());
  ASSERT_NE(file, kInvalidFile);
  // The read fills five bytes and the zeroed buffer supplies the terminator for the string
  // comparison.
  char buffer[64] = {};
  EXPECT_EQ(p.ReadFile(file, buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer), "/opt/");
  p.CloseFile(file);
  EXPECT_EQ(p.OpenFileForReading("/nonexistent/qen"), kInvalidFile);

  ConfigKeyHandle key = nullptr;
  ASSERT_TRUE(p.OpenConfigKey("SOFTWARE\\Veltrane\\Common\\Installer", &key));
  setenv("VQSHAREDDIR", "/srv/shared", 1);
  char value[32];
  // The size goes in as the capacity of the buffer. "/srv/shared" needs 12 bytes with its
  // terminator, so 32 is enough and 4 is refused.
  std::uint32_t size = sizeof value;
  ASSERT_TRUE(p.QueryConfigValue(key, "VQSHAREDDIR", value, &size));
  EXPECT_STREQ(value, "/srv/shared");
  size = 4;
  EXPECT_FALSE(p.QueryConfigValue(key, "VQSHAREDDIR", value, &size));
  unsetenv("VQSHAREDDIR");
  // The capacity is restored so that the last query can fail only because the variable is gone.
  size = sizeof value;
  EXPECT_FALSE(p.QueryConfigValue(key, "VQSHAREDDIR", value, &size));
  p.CloseConfigKey(key);
}

TEST(LinuxPlatform, AttachFromTheSharedFolderAndDetach) {
  // The test program is not libquenmath.so, so its own folder is not found
  // and the configured shared folder decides.
  unsetenv("VQSHAREDDIR");
  EXPECT_EQ(DllMain(nullptr, kProcessAttach, nullptr), 0);
  setenv("VQSHAREDDIR", "/srv/shared", 1);
  EXPECT_EQ(DllMain(nullptr, kProcessAttach, nullptr), 1);
  EXPECT_NE(HeldKernelModules().guide, nullptr);
  EXPECT_NE(HeldKernelModules().lapack, nullptr);
  // An attach that succeeds leaves the processor handles null; only guide and lapack are held.
  for (ModuleHandle m : HeldKernelModules().processor) EXPECT_EQ(m, nullptr);
  EXPECT_EQ(DllMain(nullptr, kProcessDetach, nullptr), 1);
  EXPECT_EQ(HeldKernelModules().guide, nullptr);
  unsetenv("VQSHAREDDIR");
}

TEST(LinuxPlatform, ThreadEndDropsItsContext) {
  // The thread-exit hook as the shared library installs it at load.
  StartThreadExitHook([] { DllMain(nullptr, kThreadDetach, nullptr); });
  std::uint32_t id = 0;
  bool held = false;
  std::thread worker([&] {
    held = GetThreadContext() != nullptr;
    id = LinuxPlatformInstance().CurrentThreadId();
    // The context is checked from inside the worker, because the exit hook drops it as the thread
    // ends.
    held = held && testing::HasThreadContext(id);
  });
  worker.join();
  // The hook must stay until the join, since it runs while the worker ends. Stopping it before the
  // assertions keeps a failed one from leaving it installed.
  StopThreadExitHook();
  ASSERT_TRUE(held);
  EXPECT_FALSE(testing::HasThreadContext(id));
}

}  // namespace
}  // namespace qen
