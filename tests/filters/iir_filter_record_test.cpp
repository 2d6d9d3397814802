/*
 * Tests the IIR filter record and the calls that work on it: allocation, the reset request, the
 * cascade filter and the conversion to direct form. A record is one block in which a header is
 * followed by the section coefficients and the delayed values. QenFunc91 reads the coefficients
 * and carries the state from call to call, so a signal may arrive in pieces. QenFunc235 only sets
 * a flag, and the next filter call clears the state. Coefficients come from the fixture or are
 * written by hand, and marker values show what a refused call left alone.
 */
#include "filters/iir_filter_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "frame/memory.h"
#include "quenmath.h"
#include "tests/filters/iir_test_util.h"

namespace qen {
namespace {

using testing::IIRFixtureLines;
using testing::MakeRecord;
using testing::RecordPtr;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A record of the given type and order whose sections are `a` and `b`
// (the record's layout, k and k+1 values per section).
RecordPtr RecordWithSections(std::int32_t type, std::int32_t order,
                             const std::vector<double>& a, const std::vector<double>& b) {
  RecordPtr f = MakeRecord(type, order);
  EXPECT_NE(f, nullptr);
  // The vectors must match the record's counts exactly, because the copies below run over their
  // full length.
  EXPECT_EQ(static_cast<std::size_t>(f->aCount), a.size());
  EXPECT_EQ(static_cast<std::size_t>(f->bCount), b.size());
  std::copy(a.begin(), a.end(), f->a);
  std::copy(b.begin(), b.end(), f->b);
  return f;
}

// The cascades of the fixture (scipy sections and sosfilt/lfilter output):
// sos2 holds (a1 a2 b0 b1 b2) per section, sos4 (a1..a4 b0..b4).
struct CascadeCase {
  RecordPtr record;
  std::vector<double> x;
  std::vector<double> y;
};

// Builds a new record on each call, so its state is zero and a test is not affected by an earlier
// one. The first line with the key is used, and the two lines after it are taken by position as
// input and expected output.
CascadeCase FixtureCascade(int which) {
  const char* key = which == 2 ? "sos2" : "sos4";
  const int k = which;
  const auto& lines = testing::IIRFixtures();
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].key != key) continue;
    const std::vector<double>& v = lines[i].values;
    // A section takes k a values and k + 1 b values, 5 numbers for k = 2 and 9 for k = 4. A sos2
    // line of 10 numbers therefore holds two sections.
    const auto sections = static_cast<std::int32_t>(v.size() / (2 * k + 1));
    std::vector<double> a;
    std::vector<double> b;
    for (std::int32_t s = 0; s < sections; ++s) {
      const double* p = v.data() + s * (2 * k + 1);
      a.insert(a.end(), p, p + k);
      b.insert(b.end(), p + k, p + 2 * k + 1);
    }
    // The type sets the section degree, 2 for lowpass and 4 for bandpass. An order of twice the
    // section count gives that count back: 2 sections mean order 4, and (4 + 1) / 2 = 2 in integer
    // division.
    const std::int32_t type = k == 2 ? kIIRLowpass : kIIRBandpass;
    return {RecordWithSections(type, 2 * sections, a, b), lines[i + 1].values,
            lines[i + 2].values};
  }
  // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
  // here, and the empty case returned has a null record that the caller can test for.
  ADD_FAILURE() << "no " << key << " in the fixture";
  return {};
}

TEST(IIRFilterRecord, LayoutIsFixed) {
  // The offsets are those of 8-byte pointers, each aligned to 8: bCount at 24 is followed by
  // padding up to b at 32. Callers share this layout, so moving a field would make them read the
  // wrong one.
  EXPECT_EQ(sizeof(IIRFilter), 56u);
  EXPECT_EQ(offsetof(IIRFilter, a), 16u);
  EXPECT_EQ(offsetof(IIRFilter, bCount), 24u);
  EXPECT_EQ(offsetof(IIRFilter, b), 32u);
  EXPECT_EQ(offsetof(IIRFilter, stateCount), 40u);
  EXPECT_EQ(offsetof(IIRFilter, state), 48u);
}

TEST(IIRFilterRecord, AllocationSetsCountsAndClearsEverything) {
  struct Case {
    std::int32_t type, order, aCount, bCount;
  };
  // There are S = (N + 1) / 2 sections in integer division, with k = 2 for types 0 and 1 and k = 4
  // for types 2 and 3. Type 0 with order 5 has S = 3, so 6 a values and 9 b values; type 3 with
  // order 8 has S = 4, so 16 and 20.
  const Case cases[] = {{0, 1, 2, 3},  {1, 2, 2, 3},  {0, 5, 6, 9},
                        {2, 1, 4, 5},  {2, 3, 8, 10}, {3, 8, 16, 20}};
  for (const Case& c : cases) {
    RecordPtr f = MakeRecord(c.type, c.order);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, c.type);
    EXPECT_EQ(f->order, c.order);
    EXPECT_EQ(f->reset, 0);
    EXPECT_EQ(f->aCount, c.aCount);
    EXPECT_EQ(f->bCount, c.bCount);
    // A section keeps k delayed values, as many as it has a coefficients.
    EXPECT_EQ(f->stateCount, c.aCount);
    // One block: a right behind the header, then b, then state.
    EXPECT_EQ(reinterpret_cast<char*>(f->a), reinterpret_cast<char*>(f.get()) + 56);
    EXPECT_EQ(f->b, f->a + c.aCount);
    EXPECT_EQ(f->state, f->b + c.bCount);
    for (int i = 0; i < c.aCount; ++i) EXPECT_EQ(f->a[i], 0.0);
    for (int i = 0; i < c.bCount; ++i) EXPECT_EQ(f->b[i], 0.0);
    for (int i = 0; i < c.aCount; ++i) EXPECT_EQ(f->state[i], 0.0);
  }
}

TEST(IIRFilterRecord, AllocationRefusesBadTypeOrderAndSizes) {
  EXPECT_EQ(QenFunc233(4, 2), nullptr);
  EXPECT_EQ(QenFunc233(-1, 2), nullptr);
  EXPECT_EQ(QenFunc233(0, 0), nullptr);
  EXPECT_EQ(QenFunc233(2, -3), nullptr);
  // S = (N+1)/2 and the counts S*k, S*(k+1) are computed in 64 bits: these
  // orders give counts beyond 32 bits and no record (no allocation is
  // attempted).
  const std::int64_t live = testing::LiveBlockCount();
  // Here N + 1 alone no longer fits 32 bits, so the sum has to be widened before the addition.
  EXPECT_EQ(QenFunc233(0, kInt32Max), nullptr);
  // The a count, 1431655766, would still fit; only the b count of 2147483649 is too large, by 2.
  // Checking the a count alone would let this order through. The next order does the same for the
  // band types, with a b count of 2147483650.
  EXPECT_EQ(QenFunc233(1, 1431655765), nullptr);  // bCount 3 * 715827883
  EXPECT_EQ(QenFunc233(2, 858993459), nullptr);   // bCount 5 * 429496730
  EXPECT_EQ(QenFunc233(3, kInt32Max), nullptr);
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

TEST(IIRFilterRecord, AllocationFailureGivesNull) {
  const std::int64_t live = testing::LiveBlockCount();
  testing::FailAllocation(1);
  EXPECT_EQ(QenFunc233(0, 4), nullptr);
  testing::FailAllocation(0);
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

TEST(IIRFilterRecord, FreeAndResetAcceptNull) {
  QenFunc234(nullptr);
  QenFunc235(nullptr);
  RecordPtr f = MakeRecord(0, 2);
  QenFunc235(f.get());
  // Only the flag changes at this point; the state is cleared by the next QenFunc91 call.
  EXPECT_EQ(f->reset, 1);
}

TEST(IIRCascadeFilter, MatchesScipyCascades) {
  for (int k : {2, 4}) {
    CascadeCase c = FixtureCascade(k);
    ASSERT_NE(c.record, nullptr);
    const auto n = static_cast<std::int32_t>(c.x.size());
    std::vector<double> y(c.x.size());
    ASSERT_EQ(QenFunc91(c.x.data(), n, c.record.get(), y.data()), 0);
    // The tolerance follows the largest expected output, because a sample near a zero crossing
    // carries the rounding errors of much larger delayed values.
    double peak = 0.0;
    for (double v : c.y) peak = std::max(peak, std::fabs(v));
    for (std::int32_t i = 0; i < n; ++i) {
      EXPECT_NEAR(y[i], c.y[i], 1e-13 * peak) << "k = " << k << ", i = " << i;
    }
  }
}

// Filters x in blocks of the given sizes (cycled) through a fresh copy of
// the cascade; in place when inPlace is set.
std::vector<double> FilterInBlocks(int k, const std::vector<double>& x,
                                   const std::vector<std::int32_t>& blocks, bool inPlace) {
  CascadeCase c = FixtureCascade(k);
  std::vector<double> y(x.size());
  std::vector<double> work = x;
  std::size_t done = 0;
  for (std::size_t i = 0; done < x.size(); ++i) {
    // The last block is cut to what remains. With sizes 3, 250, 1 and 64, three rounds cover 954
    // of 1000 samples, the next block brings 957, and the one after it shrinks from 250 to 43.
    const auto size = static_cast<std::int32_t>(
        std::min<std::size_t>(blocks[i % blocks.size()], x.size() - done));
    if (inPlace) {
      // Input and output are the same memory, so the filter must read a sample before it writes
      // the result over it.
      EXPECT_EQ(QenFunc91(work.data() + done, size, c.record.get(), work.data() + done), 0);
    } else {
      EXPECT_EQ(QenFunc91(x.data() + done, size, c.record.get(), y.data() + done), 0);
    }
    done += static_cast<std::size_t>(size);
  }
  return inPlace ? work : y;
}

TEST(IIRCascadeFilter, BlocksGiveTheOneCallOutputBitForBit) {
  const std::vector<double> x = testing::TestSignal(1000);
  for (int k : {2, 4}) {
    // Serves as the reference. Exact agreement needs the same arithmetic for each sample wherever
    // the block ends fall, so a faster path for long blocks may not change the order of
    // operations.
    const std::vector<double> whole = FilterInBlocks(k, x, {1000}, false);
    for (const std::vector<std::int32_t>& blocks :
         {std::vector<std::int32_t>{1}, {7}, {992}, {3, 250, 1, 64}}) {
      for (bool inPlace : {false, true}) {
        const std::vector<double> pieces = FilterInBlocks(k, x, blocks, inPlace);
        for (std::size_t i = 0; i < x.size(); ++i) {
          ASSERT_TRUE(testing::SameDouble(pieces[i], whole[i]))
              << "k = " << k << ", block " << blocks[0] << ", in place " << inPlace
              << ", i = " << i;
        }
      }
    }
    // Comparing the last sample is enough for the single in-place call, since the recursion
    // carries earlier errors forward.
    EXPECT_TRUE(testing::SameDouble(FilterInBlocks(k, x, {1000}, true)[999], whole[999]));
  }
}

TEST(IIRCascadeFilter, SectionsRunInDirectFormTwo) {
  // One section, a = (a1, a2), b = (b0, b1, b2), by hand:
  // w = v - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2.
  RecordPtr f = RecordWithSections(0, 2, {-0.5, 0.25}, {2.0, 1.0, -1.0});
  // The two zero inputs let the state alone drive the output: w is 0.5 * 1 = 0.5 and then 0.5 *
  // 0.5 - 0.25 * 1 = 0. These numbers are exact in binary, so the results can be compared for
  // equality.
  const double x[4] = {1.0, 0.0, 0.0, 3.0};
  double y[4];
  ASSERT_EQ(QenFunc91(x, 4, f.get(), y), 0);
  // w: 1, 0.5, 0, 3 - 0 - 0.125 = 2.875
  EXPECT_EQ(y[0], 2.0);
  EXPECT_EQ(y[1], 2.0 * 0.5 + 1.0);
  EXPECT_EQ(y[2], 0.0 + 0.5 - 1.0);
  EXPECT_EQ(y[3], 2.0 * 2.875 + 0.0 - 0.5);
  // The state holds w newest first.
  EXPECT_EQ(f->state[0], 2.875);
  EXPECT_EQ(f->state[1], 0.0);
}

TEST(IIRCascadeFilter, ResetRestartsFromZeroState) {
  const std::vector<double> x = testing::TestSignal(200);
  CascadeCase c = FixtureCascade(4);
  std::vector<double> first(x.size());
  std::vector<double> again(x.size());
  ASSERT_EQ(QenFunc91(x.data(), 200, c.record.get(), first.data()), 0);
  ASSERT_EQ(QenFunc91(x.data(), 200, c.record.get(), again.data()), 0);
  // The second run continues from the state of the first and must differ from it; otherwise the
  // match after the reset would prove nothing.
  EXPECT_FALSE(testing::SameDouble(first[0], again[0]) && testing::SameDouble(first[5], again[5]));
  QenFunc235(c.record.get());
  ASSERT_EQ(QenFunc91(x.data(), 200, c.record.get(), again.data()), 0);
  // The filter call clears the flag, so one request resets the state once and later blocks
  // continue normally.
  EXPECT_EQ(c.record->reset, 0);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(testing::SameDouble(first[i], again[i]));
}

TEST(IIRCascadeFilter, PendingResetIsCarriedOutBeforeTheCountCheck) {
  CascadeCase c = FixtureCascade(2);
  const double x[3] = {1.0, 2.0, 3.0};
  double y[3] = {5.0, 5.0, 5.0};
  ASSERT_EQ(QenFunc91(x, 3, c.record.get(), y), 0);
  QenFunc235(c.record.get());
  y[0] = 9.0;
  // The call fails because of the zero count, but the reset has been done by then: the flag is
  // down and the state is zero, while the output keeps its 9.
  EXPECT_EQ(QenFunc91(x, 0, c.record.get(), y), -20003);
  EXPECT_EQ(c.record->reset, 0);
  for (int i = 0; i < c.record->stateCount; ++i) EXPECT_EQ(c.record->state[i], 0.0);
  EXPECT_EQ(y[0], 9.0);
}

TEST(IIRCascadeFilter, InconsistentRecordsAreRefusedFirst) {
  // The missing record is reported before the other null pointers matter.
  EXPECT_EQ(QenFunc91(nullptr, 1, nullptr, nullptr), -20066);
  struct Change {
    const char* what;
    void (*apply)(IIRFilter*);
  };
  // Each row spoils one field of a record with S = 2, 8 a values and 10 b values. Setting aCount
  // to 6 gives a degree of 6 / 2 = 3, which is neither 2 nor 4, and 9 does not divide by 2 at all.
  const Change changes[] = {
      {"order 0", [](IIRFilter* f) { f->order = 0; }},
      {"order -1", [](IIRFilter* f) { f->order = -1; }},
      {"degree 3", [](IIRFilter* f) { f->aCount = 6; }},
      {"aCount not k*S", [](IIRFilter* f) { f->aCount = 9; }},
      {"bCount", [](IIRFilter* f) { f->bCount = 9; }},
      {"stateCount", [](IIRFilter* f) { f->stateCount = 4; }},
      {"negative counts", [](IIRFilter* f) { f->aCount = -8; }},
      {"null state", [](IIRFilter* f) { f->state = nullptr; }},
  };
  for (const Change& change : changes) {
    RecordPtr f = MakeRecord(2, 3);  // S = 2, aCount 8, bCount 10
    f->state[0] = 4.0;
    f->reset = 1;
    // Copies the header only, so saved.state still points to the record's own state. It can be
    // read even after a row has set f->state to null, and the header is put back at the end of the
    // round.
    IIRFilter saved = *f;
    change.apply(f.get());
    double x[2] = {1.0, 2.0};
    double y[2] = {7.0, 7.0};
    // Tried with a count of 2 and of 0: both give -20066, so the record is checked before the
    // count.
    EXPECT_EQ(QenFunc91(x, 2, f.get(), y), -20066) << change.what;
    EXPECT_EQ(QenFunc91(x, 0, f.get(), y), -20066) << change.what;
    // Refused before the reset and before any output.
    EXPECT_EQ(f->reset, 1) << change.what;
    EXPECT_EQ(saved.state[0], 4.0) << change.what;
    EXPECT_EQ(y[0], 7.0) << change.what;
    *f = saved;
  }
  // The degree comes from the counts, not from the type: a lowpass record
  // with band-sized counts filters as fourth-order sections.
  RecordPtr band = MakeRecord(2, 2);
  band->type = 0;
  double x = 1.0;
  EXPECT_EQ(QenFunc91(&x, 1, band.get(), &x), 0);
}

// The product of the sections by plain polynomial multiplication.
void MultiplySections(const IIRFilter& f, std::vector<double>* a, std::vector<double>* b) {
  const std::int32_t k = testing::RecordDegree(f);
  *a = {1.0};
  *b = {1.0};
  for (std::int32_t s = 0; s < (f.order + 1) / 2; ++s) {
    std::vector<double> na(a->size() + k, 0.0);
    std::vector<double> nb(b->size() + k, 0.0);
    for (std::size_t i = 0; i < a->size(); ++i) {
      for (std::int32_t j = 0; j <= k; ++j) {
        na[i + j] += (*a)[i] * (j == 0 ? 1.0 : f.a[s * k + j - 1]);
        nb[i + j] += (*b)[i] * f.b[s * (k + 1) + j];
      }
    }
    *a = na;
    *b = nb;
  }
}

TEST(IIRFilterToDirectForm, IsTheProductOfTheSections) {
  for (int k : {2, 4}) {
    CascadeCase c = FixtureCascade(k);
    const IIRFilter& f = *c.record;
    const auto length = static_cast<std::int32_t>(IIRDirectFormLength(f.type, f.order));
    // Two extra entries behind the stated length reveal a write past the end.
    std::vector<double> a(length + 2, 99.0);
    std::vector<double> b(length + 2, 99.0);
    ASSERT_EQ(QenFunc236(&f, a.data(), length, b.data(), length), 0);
    std::vector<double> ea;
    std::vector<double> eb;
    MultiplySections(f, &ea, &eb);
    EXPECT_EQ(a[0], 1.0);
    // Single coefficients can be small through cancellation of larger products, so the tolerance
    // is tied to the largest one.
    double scaleA = 0.0;
    double scaleB = 0.0;
    for (std::int32_t i = 0; i < length; ++i) {
      scaleA = std::max(scaleA, std::fabs(ea[i]));
      scaleB = std::max(scaleB, std::fabs(eb[i]));
    }
    for (std::int32_t i = 0; i < length; ++i) {
      EXPECT_NEAR(a[i], ea[i], 1e-14 * scaleA) << "k = " << k << ", i = " << i;
      EXPECT_NEAR(b[i], eb[i], 1e-14 * scaleB) << "k = " << k << ", i = " << i;
    }
    // Nothing beyond L is written.
    EXPECT_EQ(a[length], 99.0);
    EXPECT_EQ(b[length + 1], 99.0);
  }
}

TEST(IIRFilterToDirectForm, OddOrdersHandBackExactlyLValues) {
  // Order 1 lowpass: a = (1, a1), b = (b0, b1); length 2 accepted, 1 not.
  RecordPtr low = RecordWithSections(0, 1, {-0.3, 0.0}, {0.35, 0.35, 0.0});
  double a[3] = {7.0, 7.0, 7.0};
  double b[3] = {7.0, 7.0, 7.0};
  // Each array is tried one entry short while the other is long enough, so both lengths must be
  // checked before anything is written.
  EXPECT_EQ(QenFunc236(low.get(), a, 1, b, 2), -20066);
  EXPECT_EQ(QenFunc236(low.get(), a, 2, b, 1), -20066);
  EXPECT_EQ(a[0], 7.0);
  ASSERT_EQ(QenFunc236(low.get(), a, 2, b, 2), 0);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[1], -0.3);
  EXPECT_EQ(b[0], 0.35);
  EXPECT_EQ(b[1], 0.35);
  EXPECT_EQ(a[2], 7.0);
  // Order 3 bandpass: S = 2, 7 values.
  RecordPtr band = RecordWithSections(
      2, 3, {-0.5, 0.2, 0.0, 0.0, -1.0, 0.9, -0.4, 0.1},
      {0.2, 0.0, -0.2, 0.0, 0.0, 0.1, 0.0, -0.2, 0.0, 0.1});
  std::vector<double> da(7);
  std::vector<double> db(7);
  // The padded first section has degree 2 and the other degree 4, so the product has degree 6 and
  // 7 values. The plain product is 1 + 4 + 4 = 9 long and ends in two zeros, which the conversion
  // must not hand back.
  ASSERT_EQ(QenFunc236(band.get(), da.data(), 7, db.data(), 7), 0);
  std::vector<double> ea;
  std::vector<double> eb;
  MultiplySections(*band, &ea, &eb);
  EXPECT_EQ(ea.size(), 9u);
  EXPECT_EQ(ea[7], 0.0);
  EXPECT_EQ(ea[8], 0.0);
  EXPECT_EQ(da[0], 1.0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(da[i], ea[i], 1e-15) << i;
    EXPECT_NEAR(db[i], eb[i], 1e-15) << i;
  }
}

TEST(IIRFilterToDirectForm, StatusesInCheckOrder) {
  double a[20];
  double b[20];
  EXPECT_EQ(QenFunc236(nullptr, a, 20, b, 20), -20066);
  RecordPtr f = MakeRecord(2, 3);
  // A copy of the header that shares the arrays with f. Fields can be spoiled in r while f stays
  // intact for the allocation test at the end.
  IIRFilter r = *f;
  r.order = 0;
  r.type = 9;
  // Order, type and both lengths are wrong here, and the order is reported. In the next call the
  // type is reported ahead of the wrong count.
  EXPECT_EQ(QenFunc236(&r, a, 0, b, 0), -20021);
  r = *f;
  r.type = 9;
  r.bCount = 1;
  EXPECT_EQ(QenFunc236(&r, a, 0, b, 0), -20061);
  r = *f;
  r.type = 0;  // counts of a band record do not fit a lowpass one
  EXPECT_EQ(QenFunc236(&r, a, 20, b, 20), -20066);
  r = *f;
  r.bCount = 9;
  EXPECT_EQ(QenFunc236(&r, a, 20, b, 20), -20066);
  r = *f;
  // Order 3 of a band type needs 2 * 3 + 1 = 7 values, so 6 is one too few for either array.
  EXPECT_EQ(QenFunc236(&r, a, 6, b, 20), -20066);
  EXPECT_EQ(QenFunc236(&r, a, 20, b, 6), -20066);
  // The state is not looked at.
  r.stateCount = 3;
  double x = 1.0;
  // The filter refuses the wrong state count, while the conversion below accepts the same record,
  // since it needs only the coefficients.
  EXPECT_EQ(QenFunc91(&x, 1, &r, &x), -20066);
  EXPECT_EQ(QenFunc236(&r, a, 7, b, 7), 0);
  // Each of the three work arrays failing: -20001, nothing written, nothing
  // kept.
  for (std::int64_t k = 1; k <= 3; ++k) {
    const std::int64_t live = testing::LiveBlockCount();
    // Filled again in each round, so a write during one failure cannot be hidden by the round
    // before.
    std::fill(a, a + 20, 5.0);
    std::fill(b, b + 20, 5.0);
    testing::FailAllocation(k);
    EXPECT_EQ(QenFunc236(f.get(), a, 7, b, 7), -20001) << k;
    testing::FailAllocation(0);
    EXPECT_EQ(testing::LiveBlockCount(), live) << k;
    EXPECT_TRUE(std::all_of(a, a + 20, [](double v) { return v == 5.0; })) << k;
    EXPECT_TRUE(std::all_of(b, b + 20, [](double v) { return v == 5.0; })) << k;
  }
}

}  // namespace
}  // namespace qen
