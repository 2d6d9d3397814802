/*
 * Exercises the registry that keeps one context per thread id: creation on first lookup, removal
 * at thread end, failure under memory shortage, concurrent use, clearing and destruction. A fake
 * platform supplies the thread id, so a single real thread can act as several by switching ids
 * between calls. Lookup and drop both act on the id that is current at that moment, which makes
 * the order of the id switches part of each test. The registry outlives a single test, so the
 * tests drop or clear what they created and compare counts with values read at their start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <set>
#include <thread>
#include <vector>

#include "frame/memory.h"
#include "frame/thread_context.h"
#include "tests/support/fake_platform.h"

namespace qen {
namespace {

using testing::FakePlatform;

// The teardown resets the id and the injected allocation failure even when a test stops early at a
// failed assertion. It runs before platform_ is destroyed, so the fake is still in place.
class ThreadContexts : public ::testing::Test {
 protected:
  void TearDown() override {
    FakePlatform::SetThreadId(0);
    testing::FailAllocation(0);
  }
  testing::ScopedFakePlatform platform_;
};

TEST_F(ThreadContexts, FirstCallMakesAContextWithTheInitialSeeds) {
  FakePlatform::SetThreadId(501);
  ThreadContext* context = GetThreadContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(GetThreadContext(), context);  // found again
  const GaussianNoiseState& g = context->gaussian;
  EXPECT_EQ(g.seed1, 1234u);
  EXPECT_EQ(g.seed2, 2345u);
  EXPECT_EQ(g.seed3, 3456u);
  EXPECT_EQ(g.spareValid, 0);
  EXPECT_EQ(g.firstCall, 1);
  EXPECT_EQ(g.spare, 0.0);
  for (const UniformRandomState* u : {&context->uniform, &context->uniformNoise}) {
    EXPECT_EQ(u->seed1, 1234u);
    EXPECT_EQ(u->seed2, 2345u);
    EXPECT_EQ(u->seed3, 3456u);
    EXPECT_EQ(u->firstCall, 1);
  }
  EXPECT_EQ(context->peakState, nullptr);
  EXPECT_EQ(context->peakBuffer, nullptr);
  auto log = platform_.fake.Log();
  // Two lookups have run by now, so a count of 1 shows that finding an existing context does not
  // register the exit watch again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "WatchThreadExit"), 1);

  // Another thread id gets its own context; changes do not cross over.
  context->uniform.seed1 = 99;
  FakePlatform::SetThreadId(502);
  ThreadContext* other = GetThreadContext();
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, context);
  EXPECT_EQ(other->uniform.seed1, 1234u);

  // The current id is still 502, so this removes that entry; 501 has to be made current before its
  // own can go.
  DropThreadContext();
  EXPECT_FALSE(testing::HasThreadContext(502));
  DropThreadContext();  // no entry: nothing happens
  FakePlatform::SetThreadId(501);
  DropThreadContext();
  EXPECT_FALSE(testing::HasThreadContext(501));
}

TEST_F(ThreadContexts, ReusedThreadIdStartsFresh) {
  FakePlatform::SetThreadId(777);
  GetThreadContext()->gaussian.seed1 = 5;
  DropThreadContext();
  // Would read 5 if the dropped context were found again or its contents carried over.
  EXPECT_EQ(GetThreadContext()->gaussian.seed1, 1234u);
  DropThreadContext();
}

TEST_F(ThreadContexts, OutOfMemoryLeavesTheRegistryUnchanged) {
  FakePlatform::SetThreadId(903);
  std::int64_t entries = testing::ThreadContextCount();
  std::int64_t live = testing::LiveBlockCount();
  // The k-th allocation from here fails. With k = 2 the context already exists when the map entry
  // fails, so it must be freed again or the live count would end one too high.
  for (std::int64_t k : {1, 2}) {  // the context, then the map entry
    testing::FailAllocation(k);
    EXPECT_EQ(GetThreadContext(), nullptr) << k;
    EXPECT_EQ(testing::ThreadContextCount(), entries);
    EXPECT_EQ(testing::LiveBlockCount(), live);
    EXPECT_FALSE(testing::HasThreadContext(903));
  }
  testing::FailAllocation(0);
  EXPECT_NE(GetThreadContext(), nullptr);
  DropThreadContext();
}

TEST_F(ThreadContexts, ManyThreadsAtOnceGetDistinctContexts) {
  constexpr int kThreads = 32;
  std::int64_t before = testing::ThreadContextCount();
  std::vector<ThreadContext*> contexts(kThreads);
  std::barrier start(kThreads);
  // Holds every thread until all have stored their context, so none is freed early. Without it a
  // freed address could be handed out again and the set below could hold fewer than 32 pointers.
  std::barrier dropped(kThreads);
  std::atomic<int> consistent{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop changes it while threads run. Each thread
    // writes only its own slot of the vector, so the slots need no lock.
    threads.emplace_back([&, t] {
      FakePlatform::SetThreadId(10000 + t);
      start.arrive_and_wait();
      contexts[t] = GetThreadContext();
      contexts[t]->uniform.seed1 = 10000 + t;
      dropped.arrive_and_wait();
      if (GetThreadContext() == contexts[t] && contexts[t]->uniform.seed1 == 10000u + t) {
        ++consistent;
      }
      DropThreadContext();
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(consistent, kThreads);
  // The contexts are already freed here; their addresses are compared but never followed.
  EXPECT_EQ(std::set<ThreadContext*>(contexts.begin(), contexts.end()).size(),
            static_cast<std::size_t>(kThreads));
  EXPECT_EQ(testing::ThreadContextCount(), before);
}

// Global because the observer below is a lambda without captures and can reach only static
// storage.
std::vector<std::uint32_t> g_freedOrder;

TEST_F(ThreadContexts, ClearFreesEveryContextInThreadIdOrder) {
  std::int64_t live = testing::LiveBlockCount();
  // Removes whatever is still registered, so the recorded order holds just the four ids made
  // below. As the live count was read before this, it may end lower, hence the check for at most.
  ClearThreadContexts();
  // Inserted out of order on purpose. The last id would be -16 as a signed number and would come
  // first, so its place at the end shows that ids are ordered as unsigned.
  for (std::uint32_t id : {30u, 10u, 20u, 0xFFFFFFF0u}) {
    FakePlatform::SetThreadId(id);
    ASSERT_NE(GetThreadContext(), nullptr);
  }
  g_freedOrder.clear();
  testing::SetContextFreeObserver([](std::uint32_t id) { g_freedOrder.push_back(id); });
  ClearThreadContexts();
  testing::SetContextFreeObserver(nullptr);
  EXPECT_EQ(g_freedOrder, (std::vector<std::uint32_t>{10, 20, 30, 0xFFFFFFF0u}));
  EXPECT_EQ(testing::ThreadContextCount(), 0);
  EXPECT_LE(testing::LiveBlockCount(), live);
}

// The release hook sees each context, with its pointers still set, just
// before the frame frees it: at thread end and when the registry is cleared.
std::vector<ThreadContext*> g_released;
void RecordRelease(ThreadContext* context) {
  EXPECT_NE(context->peakBuffer, nullptr);
  FreeBlock(context->peakBuffer);
  // The hook frees the buffer itself and clears the pointer, so the context does not keep a freed
  // address.
  context->peakBuffer = nullptr;
  g_released.push_back(context);
}

TEST_F(ThreadContexts, ReleaseHookRunsBeforeDropAndClear) {
  const std::int64_t live = testing::LiveBlockCount();
  SetContextReleaseHook(&RecordRelease);
  g_released.clear();
  ThreadContext* contexts[2];
  for (std::uint32_t id : {811u, 812u}) {
    FakePlatform::SetThreadId(id);
    contexts[id - 811] = GetThreadContext();
    ASSERT_NE(contexts[id - 811], nullptr);
    ASSERT_EQ(AllocateArray(&contexts[id - 811]->peakBuffer, 16), kSuccess);
  }
  // The loop left 812 current, so the drop releases contexts[1] and leaves contexts[0] for the
  // clear.
  DropThreadContext();
  ASSERT_EQ(g_released.size(), 1u);
  EXPECT_EQ(g_released[0], contexts[1]);
  ClearThreadContexts();
  ASSERT_EQ(g_released.size(), 2u);
  EXPECT_EQ(g_released[1], contexts[0]);
  // Must be removed before the next test: RecordRelease expects a peak buffer, which the other
  // tests do not allocate.
  SetContextReleaseHook(nullptr);
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

TEST_F(ThreadContexts, DestroyedRegistryHandsOutNothing) {
  FakePlatform::SetThreadId(41);
  ASSERT_NE(GetThreadContext(), nullptr);
  DestroyThreadContextRegistry();
  EXPECT_EQ(GetThreadContext(), nullptr);
  DropThreadContext();  // harmless after destruction
  // Brings the registry back for this check and for tests that run later in the same process.
  InitThreadContextRegistry();
  EXPECT_NE(GetThreadContext(), nullptr);
  DropThreadContext();
}

}  // namespace
}  // namespace qen
