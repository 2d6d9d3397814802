/*
 * Checks the scan for non-finite values, the block allocator with its injected failures, and the
 * mutex layer with its global guard. The scan tests are pure calls, while the others change state
 * shared by the whole process: the allocation failure setting, the live block count, the active
 * platform and the global mutex. A test that arms a failure or destroys the global mutex therefore
 * has to undo that before it ends, or later tests would run against it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <atomic>
#include <chrono>
#include <thread>

#include "frame/memory.h"
#include "frame/mutex.h"
#include "tests/support/fake_platform.h"

namespace qen {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NonFiniteTests, RealArray) {
  // The refused range is not symmetric. This pattern lies 79 representable steps nearer zero than
  // -DBL_MAX, and everything from it downwards is flagged, while on the positive side only DBL_MAX
  // and infinity are.
  const double bound = std::bit_cast<double>(0xFFEFFFFFFFFFFFB0ull);
  ASSERT_EQ(bound, kNonFiniteLowerBound);
  const double aboveBound = std::nextafter(bound, 0.0);
  struct Case {
    std::vector<double> x;
    std::int32_t flagged;
  };
  const Case cases[] = {
      {{1.0, -0.0, 1e308}, 0}, {{DBL_MAX}, 1},  {{-DBL_MAX}, 1},
      {{bound}, 1},            {{aboveBound}, 0}, {{1.0, kNaN}, 1},
      {{kInf}, 1},             {{-kInf}, 1},      {{DBL_MIN, -DBL_MIN}, 0},
      {{std::nextafter(DBL_MAX, 0.0)}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RealArrayHasNonFinite(c.x.data(), static_cast<std::int32_t>(c.x.size())),
              c.flagged)
        << c.x[0];
  }
  // With a count of zero or less the pointer must not be read, so null is acceptable.
  EXPECT_EQ(RealArrayHasNonFinite(nullptr, 0), 0);
  EXPECT_EQ(RealArrayHasNonFinite(nullptr, -5), 0);
}

TEST(NonFiniteTests, EveryPositionOfLongerArrays) {
  // The arrays are tested several values at a time: a refused value is found
  // at every position, and the values at the edges of the range pass.
  const double bound = kNonFiniteLowerBound;
  const double refused[] = {kNaN, kInf, -kInf, DBL_MAX, -DBL_MAX, bound};
  // Lengths that are not multiples of two, four or eight leave values over after the last full
  // group, so the tail is covered too.
  for (int n : {7, 8, 9, 16, 23}) {
    std::vector<double> x(n, std::nextafter(DBL_MAX, 0.0));
    // Even slots hold the last accepted negative value and odd slots the last accepted positive
    // one.
    for (int i = 0; i < n; i += 2) x[i] = std::nextafter(bound, 0.0);
    EXPECT_EQ(RealArrayHasNonFinite(x.data(), n), 0) << n;
    EXPECT_EQ(ComplexArrayHasNonFinite(x.data(), n / 2), 0) << n;
    for (int i = 0; i < n; ++i) {
      for (double bad : refused) {
        const double kept = x[i];
        x[i] = bad;
        EXPECT_EQ(RealArrayHasNonFinite(x.data(), n), 1) << n << " " << i << " " << bad;
        // A count of i ends just before the bad value, so a hit here would mean reading past the
        // count.
        EXPECT_EQ(RealArrayHasNonFinite(x.data(), i), 0) << n << " " << i;
        // i / 2 + 1 is the smallest complex count that includes slot i. For n = 7 and i = 6 it
        // would be 4 pairs, or eight doubles from an array of seven, so that case is skipped.
        if (i / 2 + 1 <= n / 2) {
          EXPECT_EQ(ComplexArrayHasNonFinite(x.data(), i / 2 + 1), 1) << n << " " << i;
        }
        // Restoring the slot keeps exactly one refused value in the array at a time.
        x[i] = kept;
      }
    }
  }
}

TEST(NonFiniteTests, ComplexArray) {
  const double pair[] = {0.0, kInf};
  EXPECT_EQ(ComplexArrayHasNonFinite(pair, 1), 1);
  // n = 1 reads exactly two doubles: the third would be flagged.
  const double two[] = {1.0, 2.0, kNaN};
  EXPECT_EQ(ComplexArrayHasNonFinite(two, 1), 0);
  EXPECT_EQ(ComplexArrayHasNonFinite(two, 0), 0);
  // The bad value is the imaginary part of the second number, which is found only if both parts of
  // each pair are tested.
  const double extreme[] = {1.0, 2.0, 3.0, -DBL_MAX};
  EXPECT_EQ(ComplexArrayHasNonFinite(extreme, 2), 1);
}

TEST(Blocks, AllocateAndFree) {
  void* block = nullptr;
  ASSERT_EQ(AllocateBlock(&block, 100), kSuccess);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 100);
  EXPECT_EQ(FreeBlock(block), kSuccess);
  EXPECT_EQ(FreeBlock(nullptr), kSuccess);

  // The pointer starts non-null to show that a failed allocation overwrites it with null.
  block = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(AllocateBlock(&block, -1), kNoMemory);
  EXPECT_EQ(block, nullptr);
  // Either outcome is allowed for zero bytes. FreeBlock accepts null, so the cleanup fits both.
  StatusCode zero = AllocateBlock(&block, 0);
  EXPECT_TRUE(zero == kSuccess || zero == kNoMemory);
  FreeBlock(block);
}

TEST(Blocks, OversizedArraysFailInsteadOfWrapping) {
  double* x = reinterpret_cast<double*>(0x1);
  // This is 2^61 - 1 elements; at 8 bytes each the size is 2^64 - 8, beyond a signed 64-bit
  // integer.
  EXPECT_EQ(AllocateArray(&x, std::numeric_limits<std::int64_t>::max() / 4), kNoMemory);
  EXPECT_EQ(x, nullptr);
  EXPECT_EQ(AllocateArray(&x, -3), kNoMemory);
  std::int64_t product = 0;
  // 2^70 does not fit in 64 bits, while 2^31 * 8 = 2^34 does, though it is beyond 32 bits.
  EXPECT_FALSE(CheckedMultiply(std::int64_t{1} << 40, std::int64_t{1} << 30, &product));
  EXPECT_TRUE(CheckedMultiply(std::int64_t{1} << 31, 8, &product));
  EXPECT_EQ(product, std::int64_t{1} << 34);
}

TEST(Blocks, ReallocateKeepsContentsAndFreesOnFailure) {
  void* block = nullptr;
  ASSERT_EQ(AllocateBlock(&block, 16), kSuccess);
  std::memcpy(block, "0123456789abcdef", 16);
  ASSERT_EQ(ReallocateBlock(&block, 4096), kSuccess);
  EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);

  // The count is taken while the block is alive, so a drop of one proves that the refused resize
  // freed it. Callers must not free or use the old block after a failure.
  std::int64_t live = testing::LiveBlockCount();
  EXPECT_EQ(ReallocateBlock(&block, std::int64_t{INT32_MAX} + 1), kNoMemory);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(testing::LiveBlockCount(), live - 1);

  ASSERT_EQ(AllocateBlock(&block, 16), kSuccess);
  // 32 bytes is an acceptable size, so this failure comes from the allocation itself and not from
  // the size limit.
  testing::FailAllocation(1);
  EXPECT_EQ(ReallocateBlock(&block, 32), kNoMemory);
  EXPECT_EQ(block, nullptr);
  testing::FailAllocation(0);
}

TEST(Blocks, InjectedFailureHitsTheKthAllocation) {
  void* blocks[3] = {};
  testing::FailAllocation(2);
  EXPECT_EQ(AllocateBlock(&blocks[0], 8), kSuccess);
  EXPECT_EQ(AllocateBlock(&blocks[1], 8), kNoMemory);
  EXPECT_EQ(AllocateBlock(&blocks[2], 8), kSuccess);
  // The count starts at the FailAllocation call and includes the attempt that failed.
  EXPECT_EQ(testing::AllocationCount(), 3);
  testing::FailAllocation(0);
  for (void* b : blocks) FreeBlock(b);
}

TEST(Mutex, CreateLockRecursiveAndClose) {
  testing::ScopedFakePlatform platform;
  MutexHandle mutex = nullptr;
  ASSERT_EQ(MutexCreate(&mutex, nullptr), kSuccess);
  MutexLock(mutex);
  MutexLock(mutex);  // the owner may take it again
  // Each lock needs its own unlock, and nonzero means success.
  EXPECT_NE(MutexUnlock(mutex), 0);
  EXPECT_NE(MutexUnlock(mutex), 0);
  EXPECT_NE(MutexClose(mutex), 0);

  platform.fake.mutexCreationFails = true;
  // Unlike AllocateBlock, a failed MutexCreate leaves the output as it was.
  MutexHandle untouched = reinterpret_cast<MutexHandle>(0x5);
  EXPECT_EQ(MutexCreate(&untouched, nullptr), kAlgorithmFailure);
  EXPECT_EQ(untouched, reinterpret_cast<MutexHandle>(0x5));
}

TEST(Mutex, GlobalGuardWorksWithoutACreatedMutex) {
  testing::ScopedFakePlatform platform;
  MutexHandle saved = GlobalMutexHandle();
  // The existing mutex has to go first, so that the failing creation leaves the global handle
  // null.
  DestroyGlobalMutex();
  platform.fake.mutexCreationFails = true;
  InitGlobalMutex();
  EXPECT_EQ(GlobalMutexHandle(), nullptr);
  {
    // Still mutual exclusion: the stand-in lock is taken.
    GlobalMutexGuard outer;
    GlobalMutexGuard inner;
  }
  platform.fake.mutexCreationFails = false;
  // The fake is taken out of use before the global mutex is rebuilt, because that mutex has to
  // outlast this test.
  SetPlatformForTesting(nullptr);
  InitGlobalMutex();
  EXPECT_EQ(GlobalMutexHandle() != nullptr, saved != nullptr);
}

TEST(Mutex, GuardStillExcludesAfterTheTerminatorRan) {
  // Threads inside an export while the process exits keep locking the mutex
  // that earlier callers hold, not a stand-in.
  ASSERT_NE(GlobalMutexHandle(), nullptr);
  std::atomic<bool> holding{false}, released{false}, enteredEarly{false};
  std::thread holder([&] {
    GlobalMutexGuard guard;
    holding = true;
    // The pause leaves time for the mutex to be destroyed and the late thread to arrive while the
    // lock is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
  });
  while (!holding) std::this_thread::yield();
  DestroyGlobalMutex();
  EXPECT_EQ(GlobalMutexHandle(), nullptr);
  std::thread late([&] {
    GlobalMutexGuard guard;
    // The holder sets released before its guard ends, so a thread that gets in while the lock is
    // held would see false here.
    enteredEarly = !released;
  });
  holder.join();
  late.join();
  EXPECT_FALSE(enteredEarly);
  // Later tests need the global mutex again.
  InitGlobalMutex();
}

}  // namespace
}  // namespace qen
