// Several threads acquiring, building, sharing and releasing plans while
// they transform on them.  Also run under ThreadSanitizer (scripts/test.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <thread>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "frame/mutex.h"
#include "tests/fft/fft_oracle.h"

namespace qen {
namespace {

using fft_test::RandomSignal;
using fft_test::SplitSignal;

bool CacheIsEmpty() {
  GlobalMutexGuard lock;
  return testing::NewestCachedFftPlan() == nullptr;
}

TEST(FftConcurrency, ThreadsShareBuildAndReleasePlans) {
  ASSERT_TRUE(CacheIsEmpty());
  // Lengths whose plans nest Rader sub-plans of one another (107 -> 106 ->
  // 52, 2491 -> 52) so that builds and releases overlap in the cache.
  const std::vector<std::int32_t> lengths = {52, 53, 106, 107, 360, 2491, 46, 1000};
  std::map<std::int32_t, SplitSignal> input, expected;
  for (std::int32_t n : lengths) {
    input[n] = RandomSignal(n, n);
    SplitSignal y(n);
    FftPlan* plan = AcquireFftPlan(n);
    ASSERT_EQ(ExecuteComplexFft(plan, input[n].re.data(), input[n].im.data(),
                                y.re.data(), y.im.data(), 1, 1, n),
              kSuccess);
    ReleaseFftPlan(plan);
    expected[n] = y;
  }
  // One plan held throughout, on which every thread also transforms.
  FftPlan* shared = AcquireFftPlan(107);
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  std::atomic<int> mismatches{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const std::int32_t n = lengths[(t * 3 + round) % lengths.size()];
        const bool own = round % 4 != 0;
        FftPlan* plan = own ? AcquireFftPlan(n) : shared;
        const std::int32_t len = plan->length;
        SplitSignal y(len);
        if (ExecuteComplexFft(plan, input.at(len).re.data(),
                              input.at(len).im.data(), y.re.data(), y.im.data(),
                              1, 1, len) != kSuccess) {
          ++failures;
        }
        // Every build of a length gives the same tables, so the results
        // agree to the bit.
        if (y.re != expected.at(len).re || y.im != expected.at(len).im) {
          ++mismatches;
        }
        if (own) ReleaseFftPlan(plan);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(shared->refCount, 1);
  ReleaseFftPlan(shared);
  EXPECT_TRUE(CacheIsEmpty());
}

TEST(FftConcurrency, SimultaneousFirstAcquisitionsGetOneRecord) {
  ASSERT_TRUE(CacheIsEmpty());
  constexpr int kThreads = 8;
  std::vector<FftPlan*> got(kThreads, nullptr);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++ready;
      while (ready.load() < kThreads) {
      }
      got[t] = AcquireFftPlan(10007);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], got[0]);
  EXPECT_EQ(got[0]->refCount, kThreads);
  for (int t = 0; t < kThreads; ++t) ReleaseFftPlan(got[t]);
  EXPECT_TRUE(CacheIsEmpty());
}

}  // namespace
}  // namespace qen
