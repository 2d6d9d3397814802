/*
 * Tests five families of IIR designs in two forms: one fills a filter record with cascaded
 * sections, the other takes type and order and returns direct-form arrays. Design and DesignDirect
 * turn a family number into the matching call, so that one loop or table can cover several
 * families. Accuracy is judged by complex frequency response against fixture values, and by gain
 * at the band edges. The remaining tests pin down closed-form coefficients, the order of the
 * argument checks, which fields a design leaves alone, and the release of memory after failures.
 */
#include "filters/iir_designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

#include "filters/iir_filter_record.h"
#include "frame/memory.h"
#include "quenmath.h"
#include "tests/filters/iir_test_util.h"

namespace qen {
namespace {

using testing::IIRFixtureLines;
using testing::MakeRecord;
using testing::RecordPtr;
using testing::RecordResponse;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Family numbers of the fixture.
enum Family { kBessel = 0, kButter = 1, kCheby1 = 2, kCheby2 = 3, kEllip = 4 };

// Hands on only the parameters a family takes: ripple goes to Chebyshev 1 and elliptic,
// attenuation to Chebyshev 2 and elliptic. The tables below can therefore hold any value in the
// unused columns. A number outside 0 to 3 ends up at the elliptic design.
StatusCode Design(int family, IIRFilter* f, double fs, double fLow, double fHigh,
                  double ripple, double attenuation) {
  switch (family) {
    case kBessel:
      return QenFunc12(fs, fLow, fHigh, f);
    case kButter:
      return QenFunc18(fs, fLow, fHigh, f);
    case kCheby1:
      return QenFunc24(fs, fLow, fHigh, ripple, f);
    case kCheby2:
      return QenFunc98(fs, fLow, fHigh, attenuation, f);
    default:
      return QenFunc61(fs, fLow, fHigh, ripple, attenuation, f);
  }
}

// The lengths passed are the sizes of the vectors, so a test provokes the length check just by
// handing in a short vector.
StatusCode DesignDirect(int family, std::int32_t type, std::int32_t order, double fs,
                        double fLow, double fHigh, double ripple, double attenuation,
                        std::vector<double>* a, std::vector<double>* b) {
  const auto aLen = static_cast<std::int32_t>(a->size());
  const auto bLen = static_cast<std::int32_t>(b->size());
  switch (family) {
    case kBessel:
      return QenFunc13(type, order, fs, fLow, fHigh, a->data(), aLen, b->data(), bLen);
    case kButter:
      return QenFunc19(type, order, fs, fLow, fHigh, a->data(), aLen, b->data(), bLen);
    case kCheby1:
      return QenFunc25(type, order, fs, fLow, fHigh, ripple, a->data(), aLen, b->data(),
                       bLen);
    case kCheby2:
      return QenFunc99(type, order, fs, fLow, fHigh, attenuation, a->data(), aLen,
                       b->data(), bLen);
    default:
      return QenFunc62(type, order, fs, fLow, fHigh, ripple, attenuation, a->data(), aLen,
                       b->data(), bLen);
  }
}

// The exact families match their references to rounding; the elliptic ones
// carry the inverse sc's 5e-8 into the poles.
double ResponseTolerance(int family) { return family == kEllip ? 1e-6 : 1e-11; }

// One reference design. The arrays freq, re and im run in parallel: re[j] + i im[j] is the
// expected response at freq[j].
struct DesignCase {
  int family;
  std::int32_t type, order;
  double fs, fLow, fHigh, ripple, attenuation;
  std::vector<double> freq, re, im;
};

std::vector<DesignCase> DesignCases() {
  std::vector<DesignCase> cases;
  const auto& lines = testing::IIRFixtures();
  // A "design" line is followed by its frequencies, real parts and imaginary parts. These three
  // are taken by position and their keys are not looked at, so the line order in the fixture
  // matters. The bound i + 3 keeps the last access inside the list.
  for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
    if (lines[i].key != "design") continue;
    const std::vector<double>& v = lines[i].values;
    cases.push_back({static_cast<int>(v[0]), static_cast<std::int32_t>(v[1]),
                     static_cast<std::int32_t>(v[2]), v[3], v[4], v[5], v[6], v[7],
                     lines[i + 1].values, lines[i + 2].values, lines[i + 3].values});
  }
  return cases;
}

TEST(IIRDesigns, MatchScipyDesignsOfEveryFamilyTypeAndOrder) {
  const std::vector<DesignCase> cases = DesignCases();
  // Five families, four types and eight orders make 160 cases, so a gap in the fixture shows up
  // here.
  ASSERT_EQ(cases.size(), 5u * 4u * 8u);
  for (const DesignCase& c : cases) {
    RecordPtr f = MakeRecord(c.type, c.order);
    ASSERT_EQ(Design(c.family, f.get(), c.fs, c.fLow, c.fHigh, c.ripple, c.attenuation), 0);
    for (std::size_t j = 0; j < c.freq.size(); ++j) {
      const std::complex<double> h = RecordResponse(*f, c.freq[j], c.fs);
      const std::complex<double> expected(c.re[j], c.im[j]);
      // The distance between the complex values covers phase as well as gain, so a wrong sign or
      // an extra delay fails even where the magnitude is right.
      EXPECT_LE(std::abs(h - expected), ResponseTolerance(c.family))
          << "family " << c.family << ", type " << c.type << ", order " << c.order
          << ", f = " << c.freq[j] << ": " << h << " vs " << expected;
    }
  }
}

TEST(IIRDesigns, OneCallDirectFormsMatchTheReferences) {
  // Low orders: the response of a long direct form is too sensitive to its
  // rounding for a tight comparison.
  for (const DesignCase& c : DesignCases()) {
    if (c.order > 4) continue;
    // The length is the degree plus 1, and the band types double the degree: order 3 gives 4
    // values for a lowpass and 7 for a bandpass.
    const auto length = static_cast<std::size_t>(IIRDirectFormLength(c.type, c.order));
    std::vector<double> a(length);
    std::vector<double> b(length);
    ASSERT_EQ(DesignDirect(c.family, c.type, c.order, c.fs, c.fLow, c.fHigh, c.ripple,
                           c.attenuation, &a, &b),
              0);
    EXPECT_EQ(a[0], 1.0);
    for (std::size_t j = 0; j < c.freq.size(); ++j) {
      const std::complex<double> h = testing::DirectFormResponse(a, b, c.freq[j], c.fs);
      const std::complex<double> expected(c.re[j], c.im[j]);
      // Multiplying the sections out adds rounding of its own, so the bound is ten times that of
      // the cascade.
      EXPECT_LE(std::abs(h - expected), 10.0 * ResponseTolerance(c.family))
          << "family " << c.family << ", type " << c.type << ", order " << c.order
          << ", f = " << c.freq[j];
    }
  }
}

// A gain of 0.5 gives about -6.02 dB. At an exact zero the logarithm is minus infinity, which
// still passes an upper limit.
double GainDb(const IIRFilter& f, double freq, double fs) {
  return 20.0 * std::log10(std::abs(RecordResponse(f, freq, fs)));
}

TEST(IIRDesigns, MeetBandEdgesAtTheOrdersOfScipysOrderEstimates) {
  const auto lines = IIRFixtureLines("edges");
  ASSERT_EQ(lines.size(), 16u);
  for (const auto* line : lines) {
    const std::vector<double>& v = line->values;
    const int family = static_cast<int>(v[0]);
    const auto type = static_cast<std::int32_t>(v[1]);
    const double fs = v[2];
    // Band types store two passband and two stopband edges where the others store one of each,
    // which moves the later fields by two. A lowpass line has its order at v[7] and its cut-off at
    // v[8]; a bandpass line has the order at v[9] and its edges at v[10] and v[11].
    const bool band = type >= 2;
    const std::vector<double> wp(v.begin() + 3, v.begin() + (band ? 5 : 4));
    const std::vector<double> ws(v.begin() + (band ? 5 : 4), v.begin() + (band ? 7 : 5));
    const std::size_t at = band ? 7 : 5;
    const double gpass = v[at];
    const double gstop = v[at + 1];
    const auto order = static_cast<std::int32_t>(v[at + 2]);
    const double fLow = v[at + 3];
    const double fHigh = band ? v[at + 4] : 0.0;
    RecordPtr f = MakeRecord(type, order);
    // The passband loss serves as the ripple and the stopband loss as the attenuation; Design
    // drops what the family does not use.
    ASSERT_EQ(Design(family, f.get(), fs, fLow, fHigh, gpass, gstop), 0);
    for (double p : wp) {
      // The slack of 1e-6 dB is there because a design may meet the limit exactly at the edge and
      // land a rounding error beyond it.
      EXPECT_GE(GainDb(*f, p, fs), -gpass - 1e-6)
          << "family " << family << ", type " << type << ", passband edge " << p;
    }
    for (double s : ws) {
      EXPECT_LE(GainDb(*f, s, fs), -gstop + 1e-6)
          << "family " << family << ", type " << type << ", stopband edge " << s;
    }
  }
}

TEST(IIRDesigns, SecondOrderButterworthAtAQuarterOfTheRate) {
  RecordPtr f = MakeRecord(0, 2);
  ASSERT_EQ(QenFunc18(1000.0, 250.0, 0.0, f.get()), 0);
  // At fs/4 the warped frequency is tan(pi/4) = 1. Putting s = (1 - 1/z)/(1 + 1/z) into s^2 +
  // sqrt(2) s + 1 gives the denominator terms 2 + r2, 0 and 2 - r2. Divided by the first, the last
  // is 3 - 2 r2, about 0.1716, and b[0] is about 0.2929. The leading 1 of the denominator is not
  // stored, so a[0] is the coefficient of 1/z.
  const double r2 = std::sqrt(2.0);
  EXPECT_NEAR(f->a[0], 0.0, 1e-15);
  EXPECT_NEAR(f->a[1], 3.0 - 2.0 * r2, 1e-15);
  EXPECT_NEAR(f->b[0], 1.0 / (2.0 + r2), 1e-15);
  EXPECT_NEAR(f->b[1], 2.0 / (2.0 + r2), 1e-15);
  EXPECT_NEAR(f->b[2], 1.0 / (2.0 + r2), 1e-15);
}

TEST(IIRDesigns, ChebyshevGainsFollowTheOrder) {
  const double ripple = 2.0;
  for (std::int32_t order = 1; order <= 6; ++order) {
    for (std::int32_t type : {0, 3}) {  // DC passes lowpass and bandstop
      RecordPtr f = MakeRecord(type, order);
      ASSERT_EQ(QenFunc24(1000.0, 100.0, 300.0, ripple, f.get()), 0);
      const double dc = std::abs(RecordResponse(*f, 0.0, 1000.0));
      // An odd-order Chebyshev response starts at its maximum of 1, an even-order one at the
      // bottom of the ripple. For 2 dB that is 10^(-0.1), about 0.794.
      const double expected = order % 2 == 0 ? std::pow(10.0, -ripple / 20.0) : 1.0;
      EXPECT_NEAR(dc, expected, 1e-12) << "type " << type << ", order " << order;
    }
  }
}

TEST(IIRDesigns, FirstOrderChebyshevBandFiltersIgnoreTheRipple) {
  for (std::int32_t type : {2, 3}) {
    RecordPtr cheb = MakeRecord(type, 1);
    RecordPtr butter = MakeRecord(type, 1);
    // A ripple of 3 dB would put the first-order prototype pole at about 1.0024 instead of
    // Butterworth's 1. The exact comparison below would catch such a small difference.
    ASSERT_EQ(QenFunc24(1000.0, 100.0, 300.0, 3.0, cheb.get()), 0);
    ASSERT_EQ(QenFunc18(1000.0, 100.0, 300.0, butter.get()), 0);
    // A band filter of order 1 is a single fourth-order section with four stored a values and five
    // b values.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cheb->a[i], butter->a[i]) << type;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cheb->b[i], butter->b[i]) << type;
  }
}

TEST(IIRDesigns, OddOrdersPadTheFirstSectionWithZeros) {
  for (int family = kBessel; family <= kEllip; ++family) {
    for (std::int32_t type = 0; type < 4; ++type) {
      RecordPtr f = MakeRecord(type, 3);
      // A new record is already zero, so the arrays are filled with 99 first. The zeros found
      // afterwards must then have been written by the design.
      std::fill(f->a, f->a + f->aCount, 99.0);
      std::fill(f->b, f->b + f->bCount, 99.0);
      ASSERT_EQ(Design(family, f.get(), 1000.0, 100.0, 300.0, 1.0, 40.0), 0);
      const std::int32_t k = testing::RecordDegree(*f);
      // The odd pole gives a first-order part, which the band transformation turns into a
      // second-order one. With k = 2 one a and two b values are used, leaving a[1] and b[2] as
      // padding; with k = 4 two a and three b values are used, leaving a[2], a[3], b[3] and b[4].
      const std::int32_t used = k == 2 ? 1 : 2;  // a values of the first-order part
      for (std::int32_t j = used; j < k; ++j) EXPECT_EQ(f->a[j], 0.0) << family << type << j;
      for (std::int32_t j = used + 1; j <= k; ++j) EXPECT_EQ(f->b[j], 0.0) << family << type;
      EXPECT_NE(f->a[0], 99.0);
    }
  }
}

TEST(IIRDesigns, LeaveStateAndResetAlone) {
  RecordPtr f = MakeRecord(2, 4);
  // Stands for a filter in mid-stream: new coefficients may be designed into a record without
  // disturbing its delayed values or its reset flag.
  for (int i = 0; i < f->stateCount; ++i) f->state[i] = 0.5 * i;
  f->reset = 0;
  ASSERT_EQ(QenFunc61(1000.0, 100.0, 200.0, 0.5, 40.0, f.get()), 0);
  ASSERT_EQ(QenFunc18(1000.0, 120.0, 200.0, f.get()), 0);
  EXPECT_EQ(f->reset, 0);
  for (int i = 0; i < f->stateCount; ++i) EXPECT_EQ(f->state[i], 0.5 * i);
}

TEST(IIRDesigns, StatusesInCheckOrder) {
  struct Case {
    const char* what;
    int family;
    std::int32_t type, order;
    double fs, fLow, fHigh, ripple, attenuation;
    StatusCode expected;
  };
  // Many rows break more than one rule, so the status tells which check runs first. The order
  // differs between families: with fHigh above fs/2, Chebyshev 2 reports its bad attenuation
  // (-20025) first, while Chebyshev 1 reports the edge (-20020) before its bad ripple. The
  // record's type is checked after the values, which is why type 4 needs otherwise valid arguments
  // to give -20061.
  const Case cases[] = {
      {"order 0 before bad edges", kEllip, 2, 0, -1.0, -5.0, -6.0, 0.0, 0.0, -20021},
      {"negative order", kButter, 0, -2, 1000.0, 100.0, 0.0, 0.0, 0.0, -20021},
      {"fLow 0", kButter, 2, 2, 1000.0, 0.0, 300.0, 0.0, 0.0, -20023},
      {"fHigh <= fLow", kButter, 2, 2, 1000.0, 300.0, 300.0, 0.0, 0.0, -20023},
      {"NaN fLow", kBessel, 3, 2, 1000.0, kNaN, 300.0, 0.0, 0.0, -20023},
      {"NaN fHigh", kBessel, 3, 2, 1000.0, 100.0, kNaN, 0.0, 0.0, -20023},
      {"NaN cut-off", kButter, 0, 2, 1000.0, kNaN, 0.0, 0.0, 0.0, -20023},
      {"fs 0", kButter, 2, 2, 0.0, 100.0, 300.0, 0.0, 0.0, -20023},
      {"lowpass at fs/2", kButter, 0, 2, 1000.0, 500.0, 0.0, 0.0, 0.0, -20023},
      {"highpass above fs/2", kCheby1, 1, 2, 1000.0, 600.0, 0.0, 1.0, 0.0, -20023},
      {"edges before attenuation", kCheby2, 2, 2, 1000.0, 0.0, 100.0, 0.0, 0.0, -20023},
      {"attenuation before fs/2", kCheby2, 2, 2, 1000.0, 100.0, 600.0, 0.0, 0.0, -20025},
      {"fHigh above fs/2", kCheby2, 2, 2, 1000.0, 100.0, 600.0, 0.0, 30.0, -20020},
      {"fs/2 before ripple", kCheby1, 2, 2, 1000.0, 100.0, 501.0, 0.0, 0.0, -20020},
      {"ripple", kCheby1, 2, 2, 1000.0, 100.0, 300.0, 0.0, 0.0, -20024},
      {"elliptic ripple", kEllip, 2, 2, 1000.0, 100.0, 300.0, -1.0, 0.0, -20024},
      {"elliptic attenuation", kEllip, 0, 2, 1000.0, 100.0, 0.0, 0.1, 0.0, -20025},
      {"ripple = attenuation", kEllip, 0, 2, 1000.0, 100.0, 0.0, 1.0, 1.0, -20028},
      {"type after the values", kEllip, 4, 2, 1000.0, 100.0, 300.0, 1.0, 40.0, -20061},
      {"type -1", kButter, -1, 2, 1000.0, 100.0, 300.0, 0.0, 0.0, -20061},
  };
  for (const Case& c : cases) {
    // The allocator gives no record for a bad type or order, so a valid one is made first and the
    // bad values are written over it.
    RecordPtr f = MakeRecord(c.type >= 0 && c.type < 4 ? c.type : 0, c.order > 0 ? c.order : 1);
    f->type = c.type;
    f->order = c.order;
    EXPECT_EQ(Design(c.family, f.get(), c.fs, c.fLow, c.fHigh, c.ripple, c.attenuation),
              c.expected)
        << c.what;
  }
  // A null record, and arrays too short for the order.
  for (int family = kBessel; family <= kEllip; ++family) {
    EXPECT_EQ(Design(family, nullptr, 1000.0, 100.0, 300.0, 1.0, 40.0), -20066);
  }
  // A band record of order 3 has two fourth-order sections and needs 8 a values and 10 b values.
  // The counts 9 and 7 below are each one short.
  RecordPtr f = MakeRecord(2, 3);
  f->bCount = 9;
  EXPECT_EQ(QenFunc18(1000.0, 100.0, 300.0, f.get()), -20066);
  f->bCount = 10;
  f->aCount = 7;
  EXPECT_EQ(QenFunc61(1000.0, 100.0, 300.0, 1.0, 40.0, f.get()), -20066);
  // A host record with longer arrays is designed; a lowpass record of
  // band-sized arrays too.
  f->aCount = 8;
  // A lowpass of order 3 needs only 4 a and 6 b values, so the 8 and 10 of this record are more
  // than enough.
  f->type = 0;
  EXPECT_EQ(QenFunc18(1000.0, 100.0, 0.0, f.get()), 0);
}

TEST(IIRDesigns, EdgeCasesOfTheBandLimits) {
  RecordPtr low = MakeRecord(0, 3);
  // fHigh is not used by lowpass and highpass designs.
  EXPECT_EQ(QenFunc18(1000.0, 100.0, -7.0, low.get()), 0);
  EXPECT_EQ(QenFunc18(1000.0, 499.0, 0.0, low.get()), 0);
  // The limit is strict for a single cut-off: 499 passes and 500 does not. The status is -20023,
  // not the -20020 that a band edge above fs/2 gives.
  EXPECT_EQ(QenFunc18(1000.0, 500.0, 0.0, low.get()), -20023);
  // A band edge of fs/2 is accepted.
  RecordPtr band = MakeRecord(2, 2);
  EXPECT_EQ(QenFunc98(1000.0, 100.0, 500.0, 40.0, band.get()), 0);
  EXPECT_EQ(QenFunc18(1000.0, 100.0, 500.0, band.get()), 0);
  // A NaN that passes the checks gives NaN coefficients and status 0.
  EXPECT_EQ(QenFunc24(1000.0, 100.0, 300.0, kNaN, band.get()), 0);
  // The ripple check lets NaN through, so the NaN reaches the coefficients. Callers cannot take
  // status 0 as proof of finite values.
  EXPECT_TRUE(std::isnan(band->a[0]));
  // A NaN rate passes too, whereas a NaN edge is refused with -20023 in the table above.
  EXPECT_EQ(QenFunc18(kNaN, 100.0, 300.0, band.get()), 0);
  EXPECT_TRUE(std::isnan(band->b[0]));
  EXPECT_EQ(QenFunc61(1000.0, 100.0, 300.0, 1.0, kNaN, band.get()), 0);
}

TEST(IIRDirectFormDesigns, StatusesAndFailures) {
  // Nine values fit the longest case below, a band filter of order 4 with 2 * 4 + 1. The 3.0 marks
  // entries that were not written.
  std::vector<double> a(9, 3.0);
  std::vector<double> b(9, 3.0);
  // No record for order 0 or a bad type: -20001 before any other check.
  EXPECT_EQ(DesignDirect(kBessel, 0, 0, 1000.0, 100.0, 0.0, 0.0, 0.0, &a, &b), -20001);
  EXPECT_EQ(DesignDirect(kButter, 4, 2, 1000.0, 100.0, 0.0, 0.0, 0.0, &a, &b), -20001);
  EXPECT_EQ(DesignDirect(kEllip, -1, 2, -1.0, 0.0, 0.0, 0.0, 0.0, &a, &b), -20001);
  const std::int64_t live = testing::LiveBlockCount();
  // The design's status comes back, the record freed.
  EXPECT_EQ(DesignDirect(kCheby1, 0, 3, 1000.0, 100.0, 0.0, 0.0, 0.0, &a, &b), -20024);
  EXPECT_EQ(DesignDirect(kCheby2, 2, 3, 1000.0, 100.0, 600.0, 0.0, 30.0, &a, &b), -20020);
  // Then the conversion's: too short arrays.
  std::vector<double> shortA(6, 3.0);
  // Order 3 needs 7 values and shortA has 6. The design itself succeeds, so the -20066 comes from
  // the later conversion, at a point where the record already exists and has to be released.
  EXPECT_EQ(DesignDirect(kButter, 2, 3, 1000.0, 100.0, 200.0, 0.0, 0.0, &shortA, &b), -20066);
  EXPECT_EQ(testing::LiveBlockCount(), live);
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](double v) { return v == 3.0; }));
  EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](double v) { return v == 3.0; }));
  EXPECT_TRUE(std::all_of(shortA.begin(), shortA.end(), [](double v) { return v == 3.0; }));
  // Every allocation failing in turn: the record's, then the conversion's.
  for (std::int64_t k = 1; k <= 4; ++k) {
    testing::FailAllocation(k);
    EXPECT_EQ(DesignDirect(kEllip, 3, 4, 1000.0, 100.0, 300.0, 1.0, 40.0, &a, &b), -20001)
        << k;
    testing::FailAllocation(0);
    EXPECT_EQ(testing::LiveBlockCount(), live) << k;
    EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](double v) { return v == 3.0; })) << k;
  }
  // The same arguments now succeed, so the failures above came from the forced allocations alone.
  EXPECT_EQ(DesignDirect(kEllip, 3, 4, 1000.0, 100.0, 300.0, 1.0, 40.0, &a, &b), 0);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(testing::LiveBlockCount(), live);
}

}  // namespace
}  // namespace qen
