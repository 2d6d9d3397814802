/*
 * Exercises the process-wide cache of FFT plans and the tables its plans hold, from factor lists
 * to stage twiddles and Rader kernels. The cache is one doubly linked list of reference-counted
 * records, so a plan left unreleased by one test makes later tests on the PlanCache fixture fail.
 * The cache tests drive plans through acquire and release and compare snapshots of the list, taken
 * under the global mutex. Two of them also install process-wide hooks, a counting platform and a
 * failing allocator, and withdraw them again. The factorisation and table tests recompute the
 * expected values with trial division, plain recurrences and long double sums.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "fft/complex_fft.h"
#include "fft/plan.h"
#include "fft/prime_dft.h"
#include "frame/memory.h"
#include "frame/mutex.h"
#include "quenmath.h"

namespace qen {
namespace {

using Kind = FftFactorKind;

// The lengths in the cache, newest first, after checking its links both
// ways.
std::vector<std::int32_t> CachedLengths() {
  // The guard covers the whole walk, since another thread's acquire or release could relink the
  // list under it. It ends with the function, so callers get a copy that may be out of date once
  // other threads run.
  GlobalMutexGuard lock;
  std::vector<std::int32_t> lengths;
  const FftPlan* previous = nullptr;
  for (const FftPlan* plan = testing::NewestCachedFftPlan(); plan != nullptr;
       plan = plan->next) {
    // Null marks the newest record, so back links are compared from the second record on.
    if (previous != nullptr) {
      EXPECT_EQ(plan->prev, previous);
    }
    // A record leaves the list when its last reference goes, so a listed plan with a count below 1
    // would mean the bookkeeping had slipped.
    EXPECT_GE(plan->refCount, 1);
    lengths.push_back(plan->length);
    previous = plan;
  }
  return lengths;
}

bool IsCached(std::int32_t n) {
  for (std::int32_t length : CachedLengths()) {
    if (length == n) return true;
  }
  return false;
}

// Every test starts and must end with an empty cache.
class PlanCache : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so a plan leaked earlier does not
  // lead to misleading failures inside the test.
  void SetUp() override { ASSERT_TRUE(CachedLengths().empty()); }
  void TearDown() override { EXPECT_TRUE(CachedLengths().empty()); }
};

TEST_F(PlanCache, ExportsRefuseNonPositiveLengthsAndAcceptNull) {
  EXPECT_EQ(QenFunc260(0), nullptr);
  EXPECT_EQ(QenFunc260(-5), nullptr);
  EXPECT_EQ(QenFunc260(INT32_MIN), nullptr);
  // Releasing null reports the same nonzero result as releasing a real plan does in the next test.
  EXPECT_NE(QenFunc261(nullptr), 0);
}

TEST_F(PlanCache, ExportedHandleStartsWithItsLength) {
  FftPlan* plan = QenFunc260(360);
  ASSERT_NE(plan, nullptr);
  std::int32_t first = 0;
  // Copying the first four bytes, rather than reading the member, pins the length to offset 0 of
  // the record, where a caller that knows the handle only as a pointer can find it.
  std::memcpy(&first, plan, sizeof first);
  EXPECT_EQ(first, 360);
  EXPECT_NE(QenFunc261(plan), 0);
}

// Length 1 is the empty product: the plan is a real, counted record, but each of its factor slots
// stays null.
TEST_F(PlanCache, LengthOneHasNoFactors) {
  FftPlan* plan = AcquireFftPlan(1);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->length, 1);
  EXPECT_EQ(plan->refCount, 1);
  EXPECT_EQ(plan->factorCount, 0);
  for (std::int32_t i = 0; i < kFftMaxFactors; ++i) {
    EXPECT_EQ(plan->factorData[i], nullptr);
    EXPECT_EQ(plan->complexFirstPass[i], nullptr);
  }
  ReleaseFftPlan(plan);
}

// The count runs 1, 2, 1, 2, 1, 0 through this test, and the record must keep its address until
// the last step.
TEST_F(PlanCache, AcquisitionsShareOneRecord) {
  FftPlan* a = AcquireFftPlan(1000);
  FftPlan* b = AcquireFftPlan(1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  ReleaseFftPlan(b);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(CachedLengths(), std::vector<std::int32_t>{1000});
  // Acquiring again after one release shows that the record stayed findable while a still held it.
  FftPlan* c = AcquireFftPlan(1000);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->refCount, 2);
  // a and c are the same pointer, but each stands for its own reference, so both releases are
  // needed before the record goes.
  ReleaseFftPlan(a);
  ReleaseFftPlan(c);
  EXPECT_FALSE(IsCached(1000));
}

TEST_F(PlanCache, RaderPlanSharesItsSubPlan) {
  FftPlan* p106 = AcquireFftPlan(106);
  ASSERT_NE(p106, nullptr);
  ASSERT_EQ(p106->factorCount, 2);
  // 53 is a prime above 50, so it is handled by Rader's method, which turns it into a cyclic
  // convolution of length 52 and needs a plan of that length.
  EXPECT_EQ(p106->kinds[1], Kind::RaderPrime);
  // The outer plan stands in front of its sub-plan, so 52 was linked into the list first.
  EXPECT_EQ(CachedLengths(), (std::vector<std::int32_t>{106, 52}));
  FftPlan* p52 = AcquireFftPlan(52);
  EXPECT_EQ(p52, p106->factorData[1]->raderPlan);
  // One reference belongs to the factor record inside the plan of 106, the other to this test.
  EXPECT_EQ(p52->refCount, 2);
  // Releasing the outer plan gives back its own reference on 52 and no more; the sub-plan lives on
  // because p52 still holds it.
  ReleaseFftPlan(p106);
  EXPECT_EQ(CachedLengths(), std::vector<std::int32_t>{52});
  EXPECT_EQ(p52->refCount, 1);
  ReleaseFftPlan(p52);
}

TEST_F(PlanCache, RepeatedRaderFactorsShareOneSubPlan) {
  FftPlan* plan = AcquireFftPlan(2809);  // 53 * 53
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->factorCount, 2);
  FftPlan* sub = plan->factorData[0]->raderPlan;
  EXPECT_EQ(sub, plan->factorData[1]->raderPlan);
  EXPECT_EQ(sub->length, 52);
  // Each of the two factors counts separately although they point at one record. Releasing the
  // outer plan must therefore give back two references, or TearDown finds 52 still cached.
  EXPECT_EQ(sub->refCount, 2);
  ReleaseFftPlan(plan);
}

TEST_F(PlanCache, NestedRaderPlansAreAllCachedAndReleased) {
  // 10007 -> 10006 = 2 * 5003 -> 5002 = 2 * 41 * 61 -> 60.
  FftPlan* plan = AcquireFftPlan(10007);
  ASSERT_NE(plan, nullptr);
  // The deepest plan is linked first and so comes last in the list. Of the factors of 5002 only 61
  // adds an entry, its sub-plan of 60, because 41 has a codelet.
  EXPECT_EQ(CachedLengths(), (std::vector<std::int32_t>{10007, 10006, 5002, 60}));
  ReleaseFftPlan(plan);
}

TEST_F(PlanCache, ReleasingNewestMiddleAndOldestKeepsLinks) {
  // Acquired in this order, the list reads 64, 20, 12, so index 2 is the newest record and index 0
  // the oldest.
  const std::int32_t lengths[3] = {12, 20, 64};
  for (std::int32_t victim = 0; victim < 3; ++victim) {
    SCOPED_TRACE(victim);
    FftPlan* plans[3];
    for (std::int32_t i = 0; i < 3; ++i) plans[i] = AcquireFftPlan(lengths[i]);
    EXPECT_EQ(CachedLengths(), (std::vector<std::int32_t>{64, 20, 12}));
    // Victim 0 releases 64 and leaves {20, 12}, victim 1 releases 20 and leaves {64, 12}, victim 2
    // releases 12 and leaves {64, 20}.
    ReleaseFftPlan(plans[2 - victim]);  // newest, middle, oldest in turn
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 2; i >= 0; --i) {
      if (i != 2 - victim) expected.push_back(lengths[i]);
    }
    EXPECT_EQ(CachedLengths(), expected);
    for (std::int32_t i = 0; i < 3; ++i) {
      if (i == 2 - victim) continue;
      // Getting the same pointer back shows that lookup still reaches the record across the closed
      // gap. The two releases that follow drop this new reference and the original one, so the
      // next round starts empty.
      FftPlan* again = AcquireFftPlan(lengths[i]);
      EXPECT_EQ(again, plans[i]);
      ReleaseFftPlan(again);
      ReleaseFftPlan(plans[i]);
    }
  }
}

// A reference count at the top of its range hands out no further reference:
// neither to a direct caller nor to a plan that would hold the plan as its
// Rader sub-plan, and such a build leaves the cache and the counts as they
// were.
TEST_F(PlanCache, CountAtItsLimitHandsOutNoFurtherReference) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  FftPlan* plan = AcquireFftPlan(52);
  ASSERT_NE(plan, nullptr);
  {
    // The guard has its own block because AcquireFftPlan takes the same mutex itself; it must be
    // free again before the next call.
    GlobalMutexGuard lock;
    // One below the limit leaves room for exactly one more reference, which the next acquisition
    // takes.
    plan->refCount = kMax - 1;
  }
  EXPECT_EQ(AcquireFftPlan(52), plan);
  EXPECT_EQ(plan->refCount, kMax);
  EXPECT_EQ(AcquireFftPlan(52), nullptr);
  EXPECT_EQ(plan->refCount, kMax);
  // The baseline is taken with the plan of 52 alive, so a failed build must free whatever it had
  // allocated to return to it.
  const std::int64_t live = testing::LiveBlockCount();
  EXPECT_EQ(AcquireFftPlan(106), nullptr);  // 2 x 53: needs the plan of 52
  EXPECT_EQ(plan->refCount, kMax);
  {
    GlobalMutexGuard lock;
    // Again one reference is left, this time for a build that needs two.
    plan->refCount = kMax - 1;
  }
  // 53 x 53: the first Rader factor takes the last reference, the second
  // finds none left; the first is given back.
  EXPECT_EQ(AcquireFftPlan(2809), nullptr);
  EXPECT_EQ(plan->refCount, kMax - 1);
  EXPECT_EQ(CachedLengths(), std::vector<std::int32_t>{52});
  EXPECT_EQ(testing::LiveBlockCount(), live);
  {
    GlobalMutexGuard lock;
    // The test really owns one reference. Without this reset the release below would only lower a
    // huge count by one and leave 52 in the cache.
    plan->refCount = 1;
  }
  ReleaseFftPlan(plan);
}

// Building a plan of any length takes the process-wide mutex exactly once,
// even when nested Rader plans are built inside it.
class LockCountingPlatform final : public Platform {
 public:
  // Forwards each call to the wrapped platform, which must outlive this object, and counts mutex
  // traffic on the way, whichever mutex is meant.
  explicit LockCountingPlatform(Platform& base) : base_(base) {}
  // depth is the number of locks held now, deepest the highest depth reached, and locks the total
  // taken.
  int depth = 0;
  int deepest = 0;
  int locks = 0;
  const char* OwnModuleName() override { return base_.OwnModuleName(); }
  const char* SiblingModuleName() override { return base_.SiblingModuleName(); }
  char PathSeparator() override { return base_.PathSeparator(); }
  ModuleHandle FindLoadedModule(const char* f) override {
    return base_.FindLoadedModule(f);
  }
  std::uint32_t ModuleFileName(ModuleHandle m, char* b, std::uint32_t c) override {
    return base_.ModuleFileName(m, b, c);
  }
  FileHandle OpenFileForReading(const char* p) override {
    return base_.OpenFileForReading(p);
  }
  std::uint32_t ReadFile(FileHandle f, void* b, std::uint32_t c) override {
    return base_.ReadFile(f, b, c);
  }
  void CloseFile(FileHandle f) override { base_.CloseFile(f); }
  bool OpenConfigKey(const char* p, ConfigKeyHandle* k) override {
    return base_.OpenConfigKey(p, k);
  }
  bool QueryConfigValue(ConfigKeyHandle k, const char* v, void* b,
                        std::uint32_t* s) override {
    return base_.QueryConfigValue(k, v, b, s);
  }
  void CloseConfigKey(ConfigKeyHandle k) override { base_.CloseConfigKey(k); }
  ModuleHandle LoadLibrary(const char* p) override { return base_.LoadLibrary(p); }
  void FreeLibrary(ModuleHandle m) override { base_.FreeLibrary(m); }
  std::uint32_t CurrentThreadId() override { return base_.CurrentThreadId(); }
  void WatchThreadExit() override { base_.WatchThreadExit(); }
  bool CreateMutex(MutexHandle* m) override { return base_.CreateMutex(m); }
  void LockMutex(MutexHandle m) override {
    // The counters change after the lock is taken and, in UnlockMutex, before it is given up, so
    // these plain ints are modified while the mutex is held.
    base_.LockMutex(m);
    ++locks;
    deepest = std::max(deepest, ++depth);
  }
  bool UnlockMutex(MutexHandle m) override {
    --depth;
    return base_.UnlockMutex(m);
  }
  bool CloseMutex(MutexHandle m) override { return base_.CloseMutex(m); }
  double KernelDot(int n, const double* x, int ix, const double* y,
                   int iy) override {
    return base_.KernelDot(n, x, ix, y, iy);
  }

 private:
  Platform& base_;
};

TEST_F(PlanCache, NestedPlansNeverLockTwice) {
  ASSERT_NE(GlobalMutexHandle(), nullptr);
  // The current platform has to be read before the swap, or the wrapper would forward to itself.
  LockCountingPlatform counting(CurrentPlatform());
  SetPlatformForTesting(&counting);
  FftPlan* plan = AcquireFftPlan(10007);
  // Copied before the release, which locks as well: 1 here and 2 at the end means that releasing
  // the whole nest of 10007, 10006, 5002 and 60 also takes the mutex once.
  const int acquireLocks = counting.locks;
  ReleaseFftPlan(plan);
  // The counting object is withdrawn before the first assertion that can return early, since
  // otherwise the process would keep a pointer to a destroyed local.
  SetPlatformForTesting(nullptr);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(acquireLocks, 1);
  EXPECT_EQ(counting.locks, 2);
  EXPECT_EQ(counting.deepest, 1);
  EXPECT_EQ(counting.depth, 0);
}

// Running out of memory at any allocation of a plan build returns null and
// leaves the cache and the heap exactly as they were, also when the build
// had taken references on plans that were cached before, and for a plan
// whose tables take huge pages (2^20).
TEST_F(PlanCache, AllocationFailureAtEveryStepLeavesNoTrace) {
  struct Case {
    std::int32_t n;
    std::int32_t heldBefore;  // a plan held during the build, or 0
  };
  // The lengths cover a plan without factors (1), codelets only (6, 1000), direct primes (2209 =
  // 47 x 47), Rader primes alone and mixed (107, 2491 = 47 x 53), deep nesting, and builds that
  // find part of their nest already cached.
  for (const Case& c : {Case{1, 0}, Case{6, 0}, Case{1000, 0}, Case{2209, 0},
                        Case{106, 0}, Case{106, 52}, Case{107, 0},
                        Case{2491, 0}, Case{10007, 0}, Case{10007, 5002},
                        Case{1 << 20, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.n << " holding " << c.heldBefore);
    // Two baselines are needed: this one precedes the held plan and is checked at the very end,
    // while live includes the held plan and is checked after each failed build.
    const std::int64_t liveAtStart = testing::LiveBlockCount();
    FftPlan* held = c.heldBefore > 0 ? AcquireFftPlan(c.heldBefore) : nullptr;
    const std::vector<std::int32_t> before = CachedLengths();
    const std::int32_t heldCount = held != nullptr ? held->refCount : 0;
    const std::int64_t live = testing::LiveBlockCount();
    FftPlan* plan = nullptr;
    // k is the ordinal of the allocation made to fail. A build that makes three allocations fails
    // at k = 1, 2 and 3 and succeeds at k = 4, which ends the loop.
    std::int64_t k = 1;
    for (;; ++k) {
      testing::FailAllocation(k);
      plan = AcquireFftPlan(c.n);
      // Disarmed straight after the build, so that neither the checks nor the later releases run
      // with a failure pending.
      testing::FailAllocation(0);
      if (plan != nullptr) break;
      ASSERT_EQ(CachedLengths(), before) << "allocation " << k;
      ASSERT_EQ(testing::LiveBlockCount(), live) << "allocation " << k;
      if (held != nullptr) {
        ASSERT_EQ(held->refCount, heldCount);
      }
    }
    // Success at k = 1 would mean that no failure had been provoked and the loop had checked
    // nothing.
    EXPECT_GT(k, 1);
    EXPECT_EQ(plan->length, c.n);
    ReleaseFftPlan(plan);
    // held is null in the cases that hold nothing, so this relies on ReleaseFftPlan accepting
    // null.
    ReleaseFftPlan(held);
    EXPECT_EQ(testing::LiveBlockCount(), liveAtStart);
  }
}

// ---- Factorisation --------------------------------------------------------------

struct Factored {
  // Parallel lists: kinds[i] tells how factors[i] is transformed.
  std::vector<std::int32_t> factors;
  std::vector<Kind> kinds;
};

// Runs the factorisation on a zeroed record on the stack, so no tables are built and the cache is
// not touched. That makes lengths such as 2147483647 cheap to test.
Factored Factorise(std::int32_t n) {
  FftPlan plan;
  std::memset(static_cast<void*>(&plan), 0, sizeof plan);
  plan.length = n;
  FactoriseLength(n, &plan, FftRadixList);
  Factored f;
  for (std::int32_t i = 0; i < plan.factorCount; ++i) {
    f.factors.push_back(plan.factors[i]);
    f.kinds.push_back(plan.kinds[i]);
  }
  return f;
}

TEST(Factorisation, WorkedExamples) {
  const Kind C = Kind::CodeletRadix, D = Kind::DirectPrime, R = Kind::RaderPrime;
  // The expected lists are ascending and favour large radices: 64 gives {2, 32}, not {8, 8}, and
  // 20 gives {2, 10}, not {4, 5}. 47 and 53 lie on either side of the bound of 50 between direct
  // and Rader primes, and 1220703125 = 5^13 needs 13 factors because there is no radix 25.
  const std::map<std::int32_t, Factored> examples = {
      {1, {{}, {}}},
      {12, {{3, 4}, {C, C}}},
      {20, {{2, 10}, {C, C}}},
      {64, {{2, 32}, {C, C}}},
      {96, {{3, 32}, {C, C}}},
      {128, {{4, 32}, {C, C}}},
      {360, {{2, 10, 18}, {C, C, C}}},
      {1000, {{10, 10, 10}, {C, C, C}}},
      {1536, {{3, 16, 32}, {C, C, C}}},
      {4096, {{4, 32, 32}, {C, C, C}}},
      {243, {{3, 9, 9}, {C, C, C}}},
      {250, {{5, 5, 10}, {C, C, C}}},
      {46, {{2, 23}, {C, D}}},
      {2209, {{47, 47}, {D, D}}},
      {106, {{2, 53}, {C, R}}},
      {2491, {{47, 53}, {D, R}}},
      {53, {{53}, {R}}},
      {13, {{13}, {C}}},
      {23, {{23}, {D}}},
      {2809, {{53, 53}, {R, R}}},
      {65231, {{37, 41, 43}, {C, C, C}}},
      {2147483647, {{2147483647}, {R}}},
      {1220703125, {std::vector<std::int32_t>(13, 5), std::vector<Kind>(13, C)}},
  };
  for (const auto& [n, want] : examples) {
    SCOPED_TRACE(n);
    const Factored got = Factorise(n);
    EXPECT_EQ(got.factors, want.factors);
    EXPECT_EQ(got.kinds, want.kinds);
  }
}

TEST(Factorisation, AscendingWithProductEqualToLength) {
  std::vector<std::int32_t> lengths;
  for (std::int32_t n = 1; n <= 3000; ++n) lengths.push_back(n);
  // Lengths near the top of the 32-bit range. 1708984375 = 7 x 5^12 reaches the limit of 13
  // factors, 1073741824 is 2^30, and 2147483629 and 999999937 are primes that must come back
  // whole.
  for (std::int32_t n : {1708984375, 2147483646, 2147483629, 1073741824,
                         999999937, 65536 * 3 * 7}) {
    lengths.push_back(n);
  }
  // Written out here rather than taken from the library, so that a change to the library's radices
  // shows up as a failure.
  const std::vector<std::int32_t> radices = {2,  3,  4,  5,  7,  8,  9,
                                             10, 11, 13, 14, 16, 17, 18,
                                             19, 29, 31, 32, 37, 41, 43};
  for (std::int32_t n : lengths) {
    const Factored f = Factorise(n);
    // 64 bits keep a wrong factor list from wrapping round to the right product.
    std::int64_t product = 1;
    ASSERT_LE(f.factors.size(), 13u) << n;
    for (std::size_t i = 0; i < f.factors.size(); ++i) {
      product *= f.factors[i];
      if (i > 0) {
        ASSERT_LE(f.factors[i - 1], f.factors[i]) << n;
      }
      const std::int32_t p = f.factors[i];
      // The kind follows from the factor's value alone: a listed radix is a codelet, and of the
      // remaining primes 23 and 47 are direct while those above 50 go to Rader.
      const bool radix = std::find(radices.begin(), radices.end(), p) != radices.end();
      const Kind want = radix ? Kind::CodeletRadix
                              : (p < 50 ? Kind::DirectPrime : Kind::RaderPrime);
      ASSERT_EQ(f.kinds[i], want) << n << " factor " << p;
      if (!radix) {
        // Trial division up to the square root. For p = 2147483629 the loop ends at d = 46341,
        // whose square no longer fits in 32 bits, hence the cast.
        for (std::int32_t d = 2; static_cast<std::int64_t>(d) * d <= p; ++d) {
          ASSERT_NE(p % d, 0) << n << ": " << p << " is not prime";
        }
      }
    }
    ASSERT_EQ(product, n);
  }
}

TEST(PlanTables, PassEntriesComeFromTheTables) {
  // 104834 has factors of all three kinds: 2 and 43 are codelets, 23 is a direct prime and 53 a
  // Rader prime.
  FftPlan* plan = AcquireFftPlan(2 * 23 * 53 * 43);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->factorCount, 4);
  for (std::int32_t i = 0; i < plan->factorCount; ++i) {
    const std::int32_t r = plan->factors[i];
    if (plan->kinds[i] == Kind::CodeletRadix) {
      // The passes at the level chosen for this process.
      EXPECT_EQ(plan->complexFirstPass[i],
                SelectComplexFirstPass(r, SelectedFftCpuLevel()));
      EXPECT_EQ(plan->complexTwiddlePass[i],
                SelectComplexTwiddlePass(r, SelectedFftCpuLevel()));
      EXPECT_EQ(plan->realFirstPass[i],
                SelectRealFirstPass(r, SelectedFftCpuLevel()));
      EXPECT_EQ(plan->realTwiddlePass[i],
                SelectRealTwiddlePass(r, SelectedFftCpuLevel()));
    } else {
      // Codelet passes exist only for radices, so the complex entries of direct and Rader primes
      // stay null.
      EXPECT_EQ(plan->complexFirstPass[i], nullptr);
      EXPECT_EQ(plan->complexTwiddlePass[i], nullptr);
    }
  }
  // 2, 23, 43, 53: the last factor has no stage twiddles; direct primes
  // have roots, Rader primes their tables and no roots.
  EXPECT_EQ(plan->factorData[3]->twiddleCos, nullptr);
  EXPECT_NE(plan->factorData[1]->rootCos, nullptr);
  EXPECT_EQ(plan->factorData[1]->raderPlan, nullptr);
  EXPECT_EQ(plan->factorData[3]->rootCos, nullptr);
  EXPECT_NE(plan->factorData[3]->raderKernelRe, nullptr);
  EXPECT_NE(plan->factorData[3]->raderPlan, nullptr);
  for (std::int32_t i = plan->factorCount; i < kFftMaxFactors; ++i) {
    EXPECT_EQ(plan->factorData[i], nullptr);
  }
  ReleaseFftPlan(plan);
}

TEST(PlanTables, StageTwiddlesOfLengthSix) {
  FftPlan* plan = AcquireFftPlan(6);
  ASSERT_EQ(plan->factorCount, 2);
  const FftFactorData* data = plan->factorData[0];
  const double pi = 3.141592653589793;
  // The first stage has p = 2 and m = 3, hence a single row with columns k = 1 and 2, stored at k
  // - 1. Column 0 would be all ones and is not stored. For k = 1 the entry is cos 60 degrees = 0.5
  // and -sin 60 degrees, about -0.866.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(data->twiddleCos[k - 1], std::cos(2 * pi * k / 6), 1e-15);
    EXPECT_NEAR(data->twiddleSin[k - 1], -std::sin(2 * pi * k / 6), 1e-15);
  }
  ReleaseFftPlan(plan);
}

// The tables are filled column by column for speed; every value must equal
// what each row's recurrence gives on its own, to the bit, and be close to
// the exact root.
TEST(PlanTables, StageTwiddlesFollowTheRowRecurrence) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (std::int32_t n : {4489, 2809, 1 << 20, 360, 65231}) {  // 67^2: 66 rows
    SCOPED_TRACE(n);
    FftPlan* plan = AcquireFftPlan(n);
    // L is the length still to be split. For 360 = 2 x 10 x 18 the stages have L = 360 and 180;
    // the last factor would have m = 1 and no columns, so the loop stops before it.
    std::int64_t L = n;
    for (std::int32_t i = 0; i + 1 < plan->factorCount; ++i) {
      const std::int32_t p = plan->factors[i];
      const std::int64_t m = L / p;
      const FftFactorData* data = plan->factorData[i];
      long double worst = 0.0L;
      for (std::int64_t j = 1; j < p; ++j) {
        // Dividing first and then multiplying by j is part of the expected result: another order
        // of operations can round differently and fail the exact comparison below.
        const double theta = static_cast<double>(j) * (6.283185307179586 / L);
        const double s = std::sin(theta / 2);
        // alpha equals 1 - cos(theta), written as 2 sin^2(theta/2) because subtracting a cosine
        // close to 1 would lose digits at small angles.
        const double alpha = 2 * s * s;
        const double beta = -std::sin(theta);
        double c = 1 - alpha, sn = beta;
        for (std::int64_t k = 1; k < m; ++k) {
          if (k > 1) {
            // The new cosine waits in a temporary because the sine update still needs the old one.
            const double nc = c - (alpha * c + beta * sn);
            sn = sn - (alpha * sn - beta * c);
            c = nc;
          }
          // Entries of one column lie side by side, p - 1 to a column. With p = 10, row j = 3 of
          // column k = 2 is at 1 x 9 + 2 = 11.
          const std::int64_t at = (k - 1) * (p - 1) + (j - 1);
          ASSERT_EQ(data->twiddleCos[at], c) << j << "," << k;
          ASSERT_EQ(data->twiddleSin[at], sn) << j << "," << k;
          const long double a = 2.0L * pi * j * k / L;
          worst = std::max(worst, std::fabs(c - std::cos(a)));
          // The table stores the negative sine, so the error is a sum here where the cosine has a
          // difference.
          worst = std::max(worst, std::fabs(sn + std::sin(a)));
        }
      }
      EXPECT_LT(worst, 1e-12L) << "factor " << p;
      L = m;
    }
    ReleaseFftPlan(plan);
  }
}

TEST(PlanTables, UnitRootsOfTheDirectPrimes) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (std::int32_t p : {23, 47}) {
    std::vector<double> c(p), s(p);
    // The length stands between the two outputs: cosines first, sines last.
    ComputeUnitRoots(c.data(), p, s.data());
    // Entry 0 is exactly 1 and 0, not merely close, so it is compared without a tolerance.
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(s[0], 0.0);
    for (std::int32_t k = 1; k < p; ++k) {
      EXPECT_NEAR(c[k], std::cos(2.0L * pi * k / p), 1e-15);
      EXPECT_NEAR(s[k], -std::sin(2.0L * pi * k / p), 1e-15);
    }
  }
}

// ---- Rader tables ---------------------------------------------------------------

TEST(RaderTables, PrimitiveRoots) {
  // Each value is the smallest generator of the multiplicative group modulo p. Another generator
  // would be as valid in theory but would reorder the permutations and the kernel.
  const std::map<std::int32_t, std::int32_t> roots = {
      {2, 1},   {3, 2},     {53, 2},    {59, 2},    {71, 7},
      {73, 5},  {79, 3},    {191, 19},  {409, 21},  {10007, 5},
      {65537, 3}, {2147483647, 7}};
  for (const auto& [p, g] : roots) EXPECT_EQ(PrimitiveRoot(p), g) << p;
}

TEST(RaderTables, PowersAndInversePowersOf53) {
  const std::int32_t p = 53;
  std::vector<std::int32_t> powers(p), inverse(p);
  RaderPermutations(powers.data(), inverse.data(), p);
  EXPECT_EQ(powers[0], 0);
  EXPECT_EQ(inverse[0], 0);
  EXPECT_EQ(std::vector<std::int32_t>(powers.begin() + 1, powers.begin() + 6),
            (std::vector<std::int32_t>{1, 2, 4, 8, 16}));
  EXPECT_EQ(inverse[1], 1);
  // 2 x 27 = 54 = 1 mod 53, so 27 is the inverse of the generator 2.
  EXPECT_EQ(inverse[2], 27);
  // Both are permutations of 1 .. p-1, and inverse[j] * powers[j] = 1 mod p
  // after one step of the cycle: g^(p-j) g^(j-1) = g^(p-1) = 1.
  std::vector<bool> seen(p, false), seenInverse(p, false);
  // Slot 0 is left out: it holds 0, the index that is no power of g and takes no part in the
  // cycle.
  for (std::int32_t j = 1; j < p; ++j) {
    seen[powers[j]] = true;
    seenInverse[inverse[j]] = true;
    EXPECT_EQ(static_cast<std::int64_t>(inverse[j]) * powers[j] % p, 1) << j;
  }
  for (std::int32_t v = 1; v < p; ++v) {
    EXPECT_TRUE(seen[v]);
    EXPECT_TRUE(seenInverse[v]);
  }
}

// The tables are the powers g^i mod p computed with a plain division, for
// small and large primes.
TEST(RaderTables, PowersMatchPlainModularProducts) {
  for (const std::int32_t p : {3, 5, 53, 409, 10007, 65537, 1000003}) {
    std::vector<std::int32_t> powers(p), inverse(p);
    RaderPermutations(powers.data(), inverse.data(), p);
    const std::int64_t g = PrimitiveRoot(p);
    std::int64_t a = 1;
    bool same = powers[0] == 0 && inverse[0] == 0 && powers[1] == 1 &&
                inverse[1] == 1;
    // Step i has a = g^(i+1), which belongs at powers[i + 2] and, as inverse[j] = g^(p-j), at
    // inverse[p - 1 - i]. Slots 0 and 1 were checked above, so i up to p - 3 covers the rest; for
    // p = 3 that is one step.
    for (std::int32_t i = 0; i + 3 <= p && same; ++i) {
      a = a * g % p;
      same = powers[i + 2] == a && inverse[p - 1 - i] == a;
    }
    EXPECT_TRUE(same) << p;
  }
}

TEST(RaderTables, KernelIsTheScaledSpectrumOfTheRootSequence) {
  const long double pi = 3.141592653589793238462643383279502884L;
  FftPlan* plan = AcquireFftPlan(59);
  const FftFactorData* data = plan->factorData[0];
  const std::int32_t p = 59, N = 58;
  const std::int32_t g = PrimitiveRoot(p);
  // A direct sum for each frequency q, independent of the sub-plan that computes the real kernel.
  // For q = 0 it adds up the 58 roots of unity other than 1, which gives -1, so the entry is
  // -1/58.
  for (std::int32_t q = 0; q < N; ++q) {
    long double re = 0.0L, im = 0.0L;
    std::int64_t gt = 1;
    for (std::int32_t t = 0; t < N; ++t) {
      const long double a = -2.0L * pi * gt / p - 2.0L * pi * t * q / N;
      re += std::cos(a);
      im += std::sin(a);
      // gt steps through g^t mod p and stays within 1 to 58, which keeps the angle small and
      // accurate.
      gt = gt * g % p;
    }
    // The kernel already carries the factor 1/N, so the reference is divided by 58 before the
    // comparison.
    EXPECT_NEAR(data->raderKernelRe[q], re / N, 1e-15) << q;
    EXPECT_NEAR(data->raderKernelIm[q], im / N, 1e-15) << q;
  }
  ReleaseFftPlan(plan);
}

}  // namespace
}  // namespace qen
