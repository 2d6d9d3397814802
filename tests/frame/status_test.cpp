/*
 * Checks three things: that status codes turn into the right text, that two codes merge into one
 * by a fixed rule, and that the exported free gives a library block back. The text cases go
 * through the exported lookup by code, while the shape case walks the table by index and so
 * catches a lost, doubled or misplaced row whose text is not compared. The cases share no state of
 * their own; the free case reads the library's live block count as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frame/memory.h"
#include "frame/status.h"
#include "quenmath.h"

namespace qen {
namespace {

TEST(StatusMessages, KnownCodes) {
  struct Case {
    std::int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {0, "The call was successful."},
      {-20001, "There is not enough memory to perform the specified routine."},
      {-20009,
       "The size of the input array must be a power of two:  size = 2^m, 0 < m "
       "< 23."},
      {-20068,
       "Input parameters has at least one element that is Inf, NaN, DBL_MAX, "
       "or DBL_MIN"},
      {-20312, "No waveform input."},
      {20030,
       "Warning: The input matrix has at least one element with a value of Inf "
       "or NaN."},
      {20031, "Warning: The maximum allowable order has been exceeded."},
      {20005, "Warning: Reordering can not be performed"},
      {-20999, "Serious algorithm failure. Call Veltrane support."},
      {-20126,
       "There is no enough space left to perform the specified routine in the "
       "analysis workspace."},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(QenFunc240(c.code), c.text) << c.code;
  }
}

TEST(StatusMessages, UnknownCodes) {
  // Most of these sit close to codes that do have a text: 1 and -1 beside 0, and -20000 beside
  // -20001.
  for (std::int32_t code : {1, -1, -20000, -20200, 20013, 20007, -20079}) {
    EXPECT_STREQ(QenFunc240(code), "Unknown error number") << code;
  }
}

TEST(StatusMessages, TableShape) {
  // Warnings first, then success, then the errors; -20068 and -20312 appear
  // twice, every other code once.
  std::multiset<std::int32_t> codes;
  // Stays -1 until the first negative code is met, then keeps that row's index.
  int firstError = -1;
  for (int i = 0; i < kStatusMessageCount; ++i) {
    std::int32_t code = StatusMessageTableCode(i);
    codes.insert(code);
    if (i < 11) {
      EXPECT_GT(code, 0) << i;
    }
    if (code < 0 && firstError < 0) firstError = i;
  }
  EXPECT_EQ(StatusMessageTableCode(11), 0);
  EXPECT_EQ(firstError, 12);
  EXPECT_EQ(codes.size(), 140u);
  EXPECT_EQ(codes.count(-20068), 2u);
  EXPECT_EQ(codes.count(-20312), 2u);
  // 140 rows minus 138 distinct codes leaves two surplus rows, which the two doubled codes above
  // account for.
  EXPECT_EQ(std::set<std::int32_t>(codes.begin(), codes.end()).size(), 138u);
  // The duplicates share one text.
  EXPECT_STREQ(StatusMessageText(StatusMessageTableCode(79)),
               StatusMessageText(StatusMessageTableCode(104)));
}

TEST(StatusMessages, TextIsConstantAcrossCalls) {
  // Compares the pointers, not the characters, so both calls must return the same address.
  EXPECT_EQ(QenFunc240(-20003), QenFunc240(-20003));
}

TEST(StatusMerge, Rule) {
  struct Case {
    StatusCode held, later, merged;
  };
  // The first error sticks, an error replaces success or a warning, and a warning replaces only
  // success.
  const Case cases[] = {
      {0, 0, 0},           {0, 20003, 20003},       {0, -20001, -20001},
      {20003, 0, 20003},   {20003, 20001, 20003},   {20003, -20041, -20041},
      {-20041, 0, -20041}, {-20041, 20003, -20041}, {-20041, -20001, -20041},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MergeStatus(c.held, c.later), c.merged) << c.held << " " << c.later;
  }
}

TEST(LibraryAllocatedBlocks, FreeExport) {
  QenFunc238(nullptr);
  void* block = nullptr;
  ASSERT_EQ(AllocateBlock(&block, 64), kSuccess);
  // Taken after the allocation, so the free must lower it by exactly one.
  std::int64_t live = testing::LiveBlockCount();
  QenFunc238(block);
  EXPECT_EQ(testing::LiveBlockCount(), live - 1);
}

}  // namespace
}  // namespace qen
