// The library entry's attach, detach and folder logic, run against the fake
// platform so that every path tried and every handle freed can be checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/library_entry.h"
#include "frame/thread_context.h"
#include "tests/support/fake_platform.h"

namespace qen {
namespace {

using testing::FakePlatform;

// Drives the library entry through attach and detach on a fake platform, then reads the fake's
// log, load attempts and held handles to see what happened. Attach looks for a kernel folder in a
// path file beside a sibling module, then in the library's own folder, then in a shared folder
// from configuration. Tests set up these sources in the fake before attaching, and the fixture
// detaches after every test, because the held modules outlive a test body. Folder helpers are also
// called directly to pin their length limits.
const std::vector<std::string> kKernelFiles = {
    "libguide40.dll", "mkl_def.dll", "mkl_p3.dll",      "mkl_p4.dll",
    "mkl_p4.dll",     "mkl_p4p.dll", "mkl_lapack64.dll"};

// Names are appended as they stand, so the folder must end in a separator. The order is the
// expected load order, and mkl_p4.dll appears twice because it is loaded twice; tests compare this
// list with the attempts exactly.
std::vector<std::string> KernelPaths(const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : kKernelFiles) paths.push_back(folder + name);
  return paths;
}

std::vector<std::string> Concat(std::vector<std::string> a,
                                const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class LibraryEntry : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so modules held by one test do not reach the next. Some
  // tests have already detached by then, so a second detach must free nothing twice.
  void TearDown() override {
    DllMain(nullptr, kProcessDetach, nullptr);
    EXPECT_TRUE(fake().HeldLibraries().empty());
    EXPECT_EQ(fake().BadFrees(), 0);
  }

  FakePlatform& fake() { return platform_.fake; }

  void InstallKernels(const std::string& folder) {
    for (const std::string& path : KernelPaths(folder)) {
      fake().loadablePaths.insert(path);
    }
  }
  // The path file is looked up in the folder of dorvmath.dll, so both entries are needed for it to
  // be found.
  void SiblingWithPathFile(const std::string& contents) {
    fake().loadedModules["dorvmath.dll"] = "E:\\Apps\\dorvmath.dll";
    fake().files["E:\\Apps\\mklpath"] = contents;
  }
  void OwnModuleAt(const std::string& path) {
    fake().loadedModules["quenmath.dll"] = path;
  }

  std::int32_t Attach() { return DllMain(nullptr, kProcessAttach, nullptr); }

  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  bool Logged(const std::string& prefix) {
    auto log = fake().Log();
    return std::any_of(log.begin(), log.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0;
    });
  }

  // Seven loads less the five processor kernels released after the warm-up leave two handles,
  // guide and lapack.
  void ExpectAttachedState() {
    const KernelModules& k = HeldKernelModules();
    for (ModuleHandle m : k.processor) EXPECT_EQ(m, nullptr);
    EXPECT_NE(k.guide, nullptr);
    EXPECT_NE(k.lapack, nullptr);
    EXPECT_EQ(fake().HeldLibraries().size(), 2u);
  }

  // As a member it is destroyed after TearDown, whose detach and checks still need the fake.
  testing::ScopedFakePlatform platform_;
};

TEST_F(LibraryEntry, PathFileFolderGetsASeparator) {
  for (const char* bytes : {"E:\\K", "E:\\K\\"}) {
    SCOPED_TRACE(bytes);
    // Both passes use the same fake, so the first pass's entries would upset the exact comparisons
    // in the second.
    fake().ClearLog();
    SiblingWithPathFile(bytes);
    InstallKernels("E:\\K\\");
    EXPECT_EQ(Attach(), 1);
    EXPECT_EQ(fake().LoadAttempts(), KernelPaths("E:\\K\\"));
    ExpectAttachedState();
    // Once the path file names a folder, neither the library's own module nor the configuration is
    // consulted.
    EXPECT_FALSE(Logged("FindLoadedModule quenmath.dll"));
    EXPECT_FALSE(Logged("OpenConfigKey"));
    // Warm-up while every kernel is held, then the processor kernels go.
    auto log = fake().Log();
    auto warm = std::find(log.begin(), log.end(), "KernelDot 8");
    ASSERT_NE(warm, log.end());
    EXPECT_EQ(std::count_if(log.begin(), warm,
                            [](const std::string& e) { return e.rfind("FreeLibrary", 0) == 0; }),
              0);
    EXPECT_EQ(std::count_if(warm, log.end(),
                            [](const std::string& e) { return e.rfind("FreeLibrary", 0) == 0; }),
              5);
    DllMain(nullptr, kProcessDetach, nullptr);
    EXPECT_TRUE(fake().HeldLibraries().empty());
    EXPECT_EQ(HeldKernelModules().guide, nullptr);
    EXPECT_EQ(HeldKernelModules().lapack, nullptr);
  }
}

TEST_F(LibraryEntry, PathFileIsFinalEvenWhenItsFolderFails) {
  // A line end is kept, so the composed paths do not exist.
  SiblingWithPathFile("E:\\K\r\n");
  // Both other sources are made usable, so a wrong fallback would turn the expected 0 into a
  // success.
  InstallKernels("E:\\K\\");
  OwnModuleAt("C:\\Lib\\quenmath.dll");
  InstallKernels("C:\\Lib\\");
  fake().sharedFolderValue = "D:\\Shared";
  EXPECT_EQ(Attach(), 0);
  // The first failed load ends the attempt, so the other six names are not tried.
  EXPECT_EQ(fake().LoadAttempts(), std::vector<std::string>{"E:\\K\r\n\\libguide40.dll"});
  EXPECT_FALSE(Logged("FindLoadedModule quenmath.dll"));
  EXPECT_FALSE(Logged("OpenConfigKey"));
  EXPECT_TRUE(Logged("KernelDot 8"));  // the warm-up runs whatever the result
  EXPECT_TRUE(fake().HeldLibraries().empty());
}

TEST_F(LibraryEntry, OwnFolderWhenThePathFileGivesNothing) {
  struct Case {
    const char* name;
    bool sibling;
    bool file;
    const char* contents;
  };
  const Case cases[] = {{"no sibling module", false, false, ""},
                        {"no path file", true, false, ""},
                        {"empty path file", true, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fake for each case keeps modules and files of the previous case from leaking in.
    testing::ScopedFakePlatform local;
    FakePlatform& f = local.fake;
    if (c.sibling) f.loadedModules["dorvmath.dll"] = "E:\\Apps\\dorvmath.dll";
    if (c.file) f.files["E:\\Apps\\mklpath"] = c.contents;
    f.loadedModules["quenmath.dll"] = "C:\\Lib\\quenmath.dll";
    for (const std::string& p : KernelPaths("C:\\Lib\\")) f.loadablePaths.insert(p);
    EXPECT_EQ(DllMain(nullptr, kProcessAttach, nullptr), 1);
    EXPECT_EQ(f.LoadAttempts(), KernelPaths("C:\\Lib\\"));
    auto log = f.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OpenConfigKey SOFTWARE\\Veltrane\\Common\\Installer"), 0);
    // The handles came from the local fake, so they must be released before it goes out of scope.
    DllMain(nullptr, kProcessDetach, nullptr);
    EXPECT_TRUE(f.HeldLibraries().empty());
    EXPECT_EQ(f.BadFrees(), 0);
  }
}

TEST_F(LibraryEntry, LongPathFileIsCutTo498Bytes) {
  // This makes 603 bytes, well beyond the 498 that are read.
  std::string folder = "E:\\" + std::string(600, 'k');
  SiblingWithPathFile(folder);
  EXPECT_EQ(Attach(), 0);
  EXPECT_TRUE(Logged("ReadFile 498"));
  // 498 bytes plus a separator plus a kernel name do not fit a path: no load
  // is attempted with a truncated name.
  for (const std::string& path : fake().LoadAttempts()) {
    EXPECT_LT(path.size(), 512u);
  }
}

TEST_F(LibraryEntry, PathFileFolderOf498BytesIsUsedWhenThePathFits) {
  char folder[kFolderBufferSize];
  SiblingWithPathFile(std::string(600, 'a'));
  // The separator is added after the cut, giving 499 characters before the terminator.
  ASSERT_EQ(ReadKernelPathFile(folder, kFolderCapacity), 1);
  EXPECT_EQ(std::string(folder), std::string(498, 'a') + "\\");
}

TEST_F(LibraryEntry, SharedFolderFromConfiguration) {
  for (const char* value : {"D:\\Shared", "D:\\Shared\\"}) {
    SCOPED_TRACE(value);
    char folder[kFolderBufferSize];
    fake().sharedFolderValue = value;
    ASSERT_EQ(GetSharedKernelFolder(folder, kFolderCapacity), 1);
    EXPECT_STREQ(folder, "D:\\Shared\\MKL\\MKL70\\");
  }
  fake().sharedFolderValue.reset();
  // The old text proves that a failed lookup empties the buffer and does not merely leave it
  // alone.
  char folder[kFolderBufferSize] = "stale";
  EXPECT_EQ(GetSharedKernelFolder(folder, kFolderCapacity), 0);
  EXPECT_STREQ(folder, "");
  // Above, the key existed without a value; now the key itself is missing.
  fake().configKeyExists = false;
  strcpy(folder, "stale");
  EXPECT_EQ(GetSharedKernelFolder(folder, kFolderCapacity), 0);
  EXPECT_STREQ(folder, "");
}

TEST_F(LibraryEntry, FailedOwnFolderFallsBackToTheSharedFolder) {
  OwnModuleAt("C:\\Lib\\quenmath.dll");
  InstallKernels("C:\\Lib\\");
  // The third name in load order fails, so two modules are already loaded and have to be given
  // back.
  fake().loadablePaths.erase("C:\\Lib\\mkl_p3.dll");
  fake().sharedFolderValue = "D:\\Shared";
  InstallKernels("D:\\Shared\\MKL\\MKL70\\");
  EXPECT_EQ(Attach(), 1);
  std::vector<std::string> expected = {"C:\\Lib\\libguide40.dll", "C:\\Lib\\mkl_def.dll",
                                       "C:\\Lib\\mkl_p3.dll"};
  EXPECT_EQ(fake().LoadAttempts(), Concat(expected, KernelPaths("D:\\Shared\\MKL\\MKL70\\")));
  // The first attempt gave back what it had loaded, before the second began.
  auto log = fake().Log();
  auto first = std::find(log.begin(), log.end(), "FreeLibrary C:\\Lib\\libguide40.dll");
  auto second = std::find(log.begin(), log.end(), "FreeLibrary C:\\Lib\\mkl_def.dll");
  auto next = std::find(log.begin(), log.end(), "LoadLibrary D:\\Shared\\MKL\\MKL70\\libguide40.dll");
  // If a free were missing, its search would return log.end(), which is not less than next, so the
  // check fails then as well.
  EXPECT_LT(first, next);
  EXPECT_LT(second, next);
  ExpectAttachedState();
}

TEST_F(LibraryEntry, KernelsBesideTheLibraryNeedNoConfiguration) {
  OwnModuleAt("C:\\Lib\\quenmath.dll");
  InstallKernels("C:\\Lib\\");
  fake().sharedFolderValue = "D:\\Shared";
  EXPECT_EQ(Attach(), 1);
  // The shared folder is looked up only after the library's own folder has failed, so a configured
  // value stays unread here.
  EXPECT_FALSE(Logged("OpenConfigKey"));
  ExpectAttachedState();
}

TEST_F(LibraryEntry, NoFolderAnywhereFails) {
  EXPECT_EQ(Attach(), 0);
  EXPECT_TRUE(fake().LoadAttempts().empty());
  EXPECT_TRUE(Logged("KernelDot 8"));
}

TEST_F(LibraryEntry, LapackMissingFreesEverythingOfTheAttempt) {
  OwnModuleAt("C:\\Lib\\quenmath.dll");
  InstallKernels("C:\\Lib\\");
  // Lapack is loaded last, so this failure comes when the six earlier loads have succeeded and all
  // must be undone.
  fake().loadablePaths.erase("C:\\Lib\\mkl_lapack64.dll");
  EXPECT_EQ(Attach(), 0);
  EXPECT_EQ(fake().LoadAttempts(), KernelPaths("C:\\Lib\\"));
  EXPECT_TRUE(fake().HeldLibraries().empty());
  EXPECT_EQ(HeldKernelModules().guide, nullptr);
}

TEST_F(LibraryEntry, OverlongFolderIsAFailedLoadNotATruncatedPath) {
  // A shared folder whose composed kernel paths exceed the path buffer: the
  // folder itself still fits, but no kernel path does.
  std::string value = "D:\\" + std::string(490, 's');
  fake().sharedFolderValue = value;
  char folder[kFolderBufferSize];
  ASSERT_EQ(GetSharedKernelFolder(folder, kFolderCapacity), 1);
  EXPECT_EQ(Attach(), 0);
  EXPECT_TRUE(fake().LoadAttempts().empty());

  // A value so long that even the folder does not fit gives no folder.
  fake().sharedFolderValue = "D:\\" + std::string(497, 's');
  EXPECT_EQ(GetSharedKernelFolder(folder, kFolderCapacity), 0);
  EXPECT_STREQ(folder, "");
}

TEST_F(LibraryEntry, OverlongModuleNameGivesNoFolder) {
  char folder[kFolderBufferSize];
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"folder over 399", "C:\\" + std::string(400, 'f') + "\\quenmath.dll"},
      {"name over 31", "C:\\Lib\\" + std::string(32, 'n') + ".dll"},
      {"extension over 7", "C:\\Lib\\quenmath.dllxxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnModuleAt(c.path);
    // Refilled for each case, since the previous call left the buffer empty.
    strcpy(folder, "stale");
    EXPECT_EQ(GetModuleFolder("quenmath.dll", folder), 0);
    EXPECT_STREQ(folder, "");
  }
  // The folder part counts both separators: 398 + 2 is one too many.
  OwnModuleAt("C:\\" + std::string(398, 'f') + "\\quenmath.dll");
  EXPECT_EQ(GetModuleFolder("quenmath.dll", folder), 0);
  // 397 and two separators make 399, the longest folder part accepted. The drive is not counted,
  // so the result has 401 characters.
  OwnModuleAt("C:\\" + std::string(397, 'f') + "\\quenmath.dll");
  EXPECT_EQ(GetModuleFolder("quenmath.dll", folder), 1);
  EXPECT_EQ(std::string(folder), "C:\\" + std::string(397, 'f') + "\\");
}

TEST_F(LibraryEntry, OtherReasonsDoNothing) {
  for (std::int32_t reason : {kThreadAttach, 4, -1, 99}) {
    EXPECT_EQ(DllMain(nullptr, reason, nullptr), 1);
  }
  // The empty log shows that these reasons return before making any logged platform call.
  EXPECT_TRUE(fake().Log().empty());
}

TEST_F(LibraryEntry, ThreadDetachDropsTheThreadsContext) {
  FakePlatform::SetThreadId(4242);
  // Asking for the context creates it for the current thread id, which gives the detach something
  // to drop.
  ASSERT_NE(GetThreadContext(), nullptr);
  EXPECT_TRUE(testing::HasThreadContext(4242));
  EXPECT_EQ(DllMain(nullptr, kThreadDetach, nullptr), 1);
  EXPECT_FALSE(testing::HasThreadContext(4242));
  // The id is set through a static function and not through this fixture's fake, so it is put back
  // for later tests.
  FakePlatform::SetThreadId(0);
}

TEST_F(LibraryEntry, FreeModuleHandlesClearsEachHeldEntry) {
  fake().loadablePaths = {"a", "b"};
  ModuleHandle table[3] = {fake().LoadLibrary("a"), nullptr, fake().LoadLibrary("b")};
  // A count of zero must leave the table alone, even though it holds live handles.
  FreeModuleHandles(table, 0);
  EXPECT_EQ(fake().HeldLibraries().size(), 2u);
  // The null in the middle must be skipped without ending the loop, or the handle for b would stay
  // held.
  FreeModuleHandles(table, 3);
  for (ModuleHandle m : table) EXPECT_EQ(m, nullptr);
  EXPECT_TRUE(fake().HeldLibraries().empty());
}

}  // namespace
}  // namespace qen
