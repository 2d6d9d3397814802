/*
 * Runs the one-shot IIR filters, which design and apply a filter in one call, and compares their
 * output with independent results. A Params value and a family and type pair go through OneShot,
 * which picks the export. The expected output comes from a cascade record built by DesignRecord
 * and run through QenFunc91, from fixture lines computed with scipy, or from values worked out by
 * hand. Further tests pin where the output is written, which cut-offs are accepted, and which
 * status wins when several arguments are bad.
 */
#include "filters/iir_one_shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "quenmath.h"
#include "tests/filters/iir_test_util.h"

namespace qen {
namespace {

using testing::MakeRecord;
using testing::RecordPtr;

// Range checks written as comparisons are false for NaN, so the last rows of the status table
// expect status 0 and a NaN output.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Family numbers of the fixture (no Bessel-type one-shot filter).
enum Family { kButter = 1, kCheby1 = 2, kCheby2 = 3, kEllip = 4 };

// The defaults are valid for all four families and types at once: 0 < 120 < 300 < 500 = fs/2, and
// the ripple of 1 is below the attenuation of 50. A test can therefore change one field and leave
// the others as they are.
struct Params {
  double fs = 1000.0;
  double fLow = 120.0;  // fc for lowpass and highpass
  double fHigh = 300.0;
  double ripple = 1.0;
  double attenuation = 50.0;
  std::int32_t order = 4;
};

// The one-shot export of family and type.
StatusCode OneShot(int family, std::int32_t type, double* x, std::int32_t n, const Params& p,
                   double* y) {
  const double fs = p.fs, fl = p.fLow, fh = p.fHigh, r = p.ripple, at = p.attenuation;
  const std::int32_t o = p.order;
  // With type in 0..3 each pair gets its own number: kCheby2 with type 1 is 3 * 4 + 1 = 13. Types
  // 0 and 1 pass only fLow, types 2 and 3 pass both edges, so fHigh has no effect on the first
  // two.
  switch (family * 4 + type) {
    case kButter * 4 + 0: return QenFunc21(x, n, fs, fl, o, y);
    case kButter * 4 + 1: return QenFunc20(x, n, fs, fl, o, y);
    case kButter * 4 + 2: return QenFunc16(x, n, fs, fl, fh, o, y);
    case kButter * 4 + 3: return QenFunc17(x, n, fs, fl, fh, o, y);
    case kCheby1 * 4 + 0: return QenFunc27(x, n, fs, fl, r, o, y);
    case kCheby1 * 4 + 1: return QenFunc26(x, n, fs, fl, r, o, y);
    case kCheby1 * 4 + 2: return QenFunc22(x, n, fs, fl, fh, r, o, y);
    case kCheby1 * 4 + 3: return QenFunc23(x, n, fs, fl, fh, r, o, y);
    case kCheby2 * 4 + 0: return QenFunc101(x, n, fs, fl, at, o, y);
    case kCheby2 * 4 + 1: return QenFunc100(x, n, fs, fl, at, o, y);
    case kCheby2 * 4 + 2: return QenFunc96(x, n, fs, fl, fh, at, o, y);
    case kCheby2 * 4 + 3: return QenFunc97(x, n, fs, fl, fh, at, o, y);
    case kEllip * 4 + 0: return QenFunc64(x, n, fs, fl, r, at, o, y);
    case kEllip * 4 + 1: return QenFunc63(x, n, fs, fl, r, at, o, y);
    case kEllip * 4 + 2: return QenFunc59(x, n, fs, fl, fh, r, at, o, y);
    // This is kEllip with type 3, number 19. An out-of-range pair would land here too, so callers
    // must keep to the valid families and types.
    default: return QenFunc60(x, n, fs, fl, fh, r, at, o, y);
  }
}

// The same design as a cascade record.
RecordPtr DesignRecord(int family, std::int32_t type, const Params& p) {
  // The type and order are fixed when the record is made, which is why the design calls below take
  // neither.
  RecordPtr f = MakeRecord(type, p.order);
  StatusCode status = 0;
  switch (family) {
    case kButter: status = QenFunc18(p.fs, p.fLow, p.fHigh, f.get()); break;
    case kCheby1: status = QenFunc24(p.fs, p.fLow, p.fHigh, p.ripple, f.get()); break;
    case kCheby2: status = QenFunc98(p.fs, p.fLow, p.fHigh, p.attenuation, f.get()); break;
    default:
      status = QenFunc61(p.fs, p.fLow, p.fHigh, p.ripple, p.attenuation, f.get());
      break;
  }
  // ASSERT_EQ cannot be used in a function that returns a value. A failed design is therefore
  // reported here, but the caller still goes on with the record.
  EXPECT_EQ(status, 0);
  return f;
}

// Largest magnitude, used to scale the tolerances. It gives 0 for an empty vector, and a NaN
// element is passed over because the comparison inside std::max is false for it.
double Peak(const std::vector<double>& v) {
  double peak = 0.0;
  for (double x : v) peak = std::max(peak, std::fabs(x));
  return peak;
}

// Covers 4 families, 4 types and 6 orders, 96 designs in all, with odd orders as well as even
// ones.
TEST(IIROneShot, MatchesTheCascadeRecordOfTheSameDesign) {
  const std::vector<double> x = testing::TestSignal(400);
  for (int family = kButter; family <= kEllip; ++family) {
    for (std::int32_t type = 0; type < 4; ++type) {
      for (std::int32_t order = 1; order <= 6; ++order) {
        Params p;
        p.order = order;
        if (type == 1) p.fLow = 200.0;
        RecordPtr f = DesignRecord(family, type, p);
        std::vector<double> expected(x.size());
        ASSERT_EQ(QenFunc91(x.data(), 400, f.get(), expected.data()), 0);
        // OneShot takes a pointer to non-const samples, so it gets a copy and the shared x stays
        // fixed for the next design.
        std::vector<double> in = x;
        std::vector<double> y(x.size());
        ASSERT_EQ(OneShot(family, type, in.data(), 400, p, y.data()), 0);
        // Rounding error grows with the size of the signal, so the bound follows the output's
        // peak: a peak of 2 allows 2e-11.
        const double tolerance = 1e-11 * Peak(expected);
        for (std::size_t i = 0; i < x.size(); ++i) {
          ASSERT_NEAR(y[i], expected[i], tolerance)
              << "family " << family << ", type " << type << ", order " << order << ", i "
              << i;
        }
      }
    }
  }
}

// A "oneshot" line holds family, type, order, fs, fLow, fHigh, ripple and attenuation, and the
// line after it holds the expected output. The loop stops one line early so that lines[i + 1]
// exists, and writing i + 1 < size avoids the unsigned wrap of size - 1 on an empty list.
TEST(IIROneShot, MatchesScipyDesignsThroughSosfilt) {
  const auto& lines = testing::IIRFixtures();
  std::vector<double> x;
  int checked = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    // The first "fx" line is the input of all the cases, so it has to come before the first
    // "oneshot" line in the fixture file.
    if (lines[i].key == "fx" && x.empty()) x = lines[i].values;
    if (lines[i].key != "oneshot") continue;
    const std::vector<double>& v = lines[i].values;
    const int family = static_cast<int>(v[0]);
    const auto type = static_cast<std::int32_t>(v[1]);
    Params p;
    p.order = static_cast<std::int32_t>(v[2]);
    p.fs = v[3];
    p.fLow = v[4];
    p.fHigh = v[5];
    p.ripple = v[6];
    p.attenuation = v[7];
    const std::vector<double>& expected = lines[i + 1].values;
    ASSERT_EQ(expected.size(), x.size());
    std::vector<double> y = x;
    ASSERT_EQ(OneShot(family, type, y.data(), static_cast<std::int32_t>(y.size()), p,
                      nullptr),
              0);
    // Elliptic designs are held to 1e-6 of the peak, the other families to 1e-11.
    const double tolerance = (family == kEllip ? 1e-6 : 1e-11) * Peak(expected);
    for (std::size_t j = 0; j < y.size(); ++j) {
      ASSERT_NEAR(y[j], expected[j], tolerance) << "case " << checked << ", j " << j;
    }
    ++checked;
  }
  // Without this count, a fixture file whose keys no longer match would pass with nothing
  // compared.
  EXPECT_EQ(checked, 6);
}

// At fc = fs/4 the bilinear transform has K = tan(pi * 250 / 1000) = 1. Then b0 = b1 = K / (1 + K)
// = 0.5 and a1 = (K - 1) / (K + 1) = 0, so the impulse response is 0.5, 0.5 and then zeros.
TEST(IIROneShot, FirstOrderButterworthAtAQuarterOfTheRate) {
  std::vector<double> x(6, 0.0);
  x[0] = 1.0;
  ASSERT_EQ(QenFunc21(x.data(), 6, 1000.0, 250.0, 1, nullptr), 0);
  const double expected[6] = {0.5, 0.5, 0.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], expected[i], 1e-15) << i;
}

// The three runs are compared for exact equality, not within a tolerance: the choice of output
// array must not change the arithmetic.
TEST(IIROneShot, OutputArrayChoice) {
  const std::vector<double> x = testing::TestSignal(50);
  Params p;
  p.order = 5;
  std::vector<double> in = x;
  std::vector<double> y(50, 0.0);
  ASSERT_EQ(OneShot(kEllip, 2, in.data(), 50, p, y.data()), 0);
  EXPECT_EQ(in, x);  // a separate y leaves x alone
  std::vector<double> over = x;
  ASSERT_EQ(OneShot(kEllip, 2, over.data(), 50, p, nullptr), 0);
  EXPECT_EQ(over, y);  // null y: over x
  std::vector<double> same = x;
  ASSERT_EQ(OneShot(kEllip, 2, same.data(), 50, p, same.data()), 0);
  EXPECT_EQ(same, y);  // y = x: in place
}

TEST(IIROneShot, EvenChebyshevBandFiltersScaleTheOutput) {
  // The gain 10^(-r/20) comes after the last section: the output is that
  // multiple of the same sections' output, to rounding.
  const std::vector<double> x = testing::TestSignal(300);
  for (std::int32_t type : {2, 3}) {
    Params p;
    p.order = 4;
    p.ripple = 2.0;
    RecordPtr f = DesignRecord(kCheby1, type, p);
    // In a band filter each section has five b coefficients, so the last five belong to the last
    // section. Order 4 gives (4 + 1) / 2 = 2 sections, and the last one starts at index 5.
    const std::int32_t last = f->bCount - 5;
    const double gain = std::pow(10.0, -p.ripple / 20.0);
    // The record carries the gain in its last numerator. Dividing it out, here by 10^(-2/20),
    // about 0.794, makes QenFunc91 return the output before scaling.
    for (int j = 0; j < 5; ++j) f->b[last + j] /= gain;
    std::vector<double> unscaled(300);
    ASSERT_EQ(QenFunc91(x.data(), 300, f.get(), unscaled.data()), 0);
    std::vector<double> y = x;
    ASSERT_EQ(OneShot(kCheby1, type, y.data(), 300, p, nullptr), 0);
    for (int i = 0; i < 300; ++i) {
      EXPECT_NEAR(y[i], gain * unscaled[i], 1e-11 * Peak(unscaled)) << type << " " << i;
    }
  }
}

TEST(IIROneShot, CutOffAtHalfTheRateIsAccepted) {
  const std::vector<double> x = testing::TestSignal(20);
  // Every frequency passes a lowpass whose cut-off is fs/2.
  std::vector<double> y(20);
  // Every call below writes to y, so the same input serves them all.
  std::vector<double> in = x;
  ASSERT_EQ(QenFunc21(in.data(), 20, 1000.0, 500.0, 1, y.data()), 0);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(y[i], x[i], 1e-12) << i;
  // The even-order Chebyshev keeps its gain of -r dB.
  ASSERT_EQ(QenFunc27(in.data(), 20, 1000.0, 500.0, 1.0, 2, y.data()), 0);
  // A ripple of 1 dB gives 10^(-1/20), about 0.891, at all frequencies.
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(y[i], std::pow(10.0, -0.05) * x[i], 1e-6) << i;
  // fHigh = fs/2 too.
  EXPECT_EQ(QenFunc16(in.data(), 20, 1000.0, 100.0, 500.0, 3, y.data()), 0);
  // For the two band filters only the status is checked. The edge is inclusive: 500 passes here,
  // while the table below refuses 501.
  EXPECT_EQ(QenFunc60(in.data(), 20, 1000.0, 100.0, 500.0, 1.0, 40.0, 2, y.data()), 0);
}

TEST(IIROneShot, StatusesInCheckOrder) {
  struct Case {
    const char* what;
    int family;
    std::int32_t type, n, order;
    double fs, fLow, fHigh, ripple, attenuation;
    StatusCode expected;
  };
  // Rows with more than one bad argument fix the order of the checks. "order 0" also has fs = -1
  // yet expects -20021, so the order is tested before the frequencies. "ripple before fs/2" has fc
  // = 600 above 500 and still expects -20024. Some zeros are just fillers that OneShot doesn't
  // pass on, such as fHigh for types 0 and 1.
  const Case cases[] = {
      {"n 0 before order", kButter, 0, 0, 0, 1000.0, 100.0, 0.0, 1.0, 40.0, -20003},
      {"order 0", kButter, 0, 4, 0, -1.0, 100.0, 0.0, 1.0, 40.0, -20021},
      {"fc 0", kButter, 1, 4, 2, 1000.0, 0.0, 0.0, 1.0, 40.0, -20023},
      {"fs 0", kButter, 0, 4, 2, 0.0, 100.0, 0.0, 1.0, 40.0, -20023},
      {"fc above fs/2", kButter, 0, 4, 2, 1000.0, 501.0, 0.0, 1.0, 40.0, -20020},
      {"band fHigh 0", kButter, 2, 4, 2, 1000.0, 100.0, 0.0, 1.0, 40.0, -20023},
      {"band fHigh = fLow", kButter, 3, 4, 2, 1000.0, 100.0, 100.0, 1.0, 40.0, -20023},
      {"band fHigh above fs/2", kButter, 2, 4, 2, 1000.0, 100.0, 600.0, 1.0, 40.0, -20020},
      {"ripple before fs/2", kCheby1, 0, 4, 2, 1000.0, 600.0, 0.0, 0.0, 40.0, -20024},
      {"ripple before band order", kCheby1, 2, 4, 2, 1000.0, 300.0, 100.0, -1.0, 40.0, -20024},
      {"Chebyshev band order", kCheby1, 3, 4, 2, 1000.0, 300.0, 100.0, 1.0, 0.0, -20023},
      {"elliptic ripple", kEllip, 0, 4, 2, 1000.0, 100.0, 0.0, 0.0, 0.0, -20024},
      {"elliptic attenuation", kEllip, 1, 4, 2, 1000.0, 100.0, 0.0, 1.0, 0.0, -20025},
      {"ripple = attenuation", kEllip, 2, 4, 2, 1000.0, 300.0, 100.0, 3.0, 3.0, -20028},
      {"elliptic band order", kEllip, 3, 4, 2, 1000.0, 300.0, 100.0, 1.0, 40.0, -20023},
      {"elliptic fs/2", kEllip, 0, 4, 2, 1000.0, 700.0, 0.0, 1.0, 40.0, -20020},
      {"inverse Chebyshev fs", kCheby2, 0, 4, 2, -5.0, 100.0, 0.0, 0.0, 0.0, -20023},
      {"attenuation before fs/2", kCheby2, 1, 4, 2, 1000.0, 700.0, 0.0, 0.0, 0.0, -20025},
      {"attenuation before band", kCheby2, 2, 4, 2, 1000.0, 300.0, 100.0, 0.0, -2.0, -20025},
      {"inverse Chebyshev band order", kCheby2, 3, 4, 2, 1000.0, 300.0, 100.0, 0.0, 30.0,
       -20023},
      {"NaN fc passes", kButter, 0, 4, 2, 1000.0, kNaN, 0.0, 0.0, 0.0, 0},
      {"NaN fs passes", kCheby2, 3, 4, 2, kNaN, 100.0, 300.0, 0.0, 30.0, 0},
      {"NaN ripple passes", kEllip, 0, 4, 2, 1000.0, 100.0, 0.0, kNaN, 40.0, 0},
  };
  for (const Case& c : cases) {
    Params p;
    p.fs = c.fs;
    p.fLow = c.fLow;
    p.fHigh = c.fHigh;
    p.ripple = c.ripple;
    p.attenuation = c.attenuation;
    p.order = c.order;
    // x and y get different fill values, so a write to either one shows up.
    std::vector<double> x(4, 1.0);
    std::vector<double> y(4, 7.0);
    EXPECT_EQ(OneShot(c.family, c.type, x.data(), c.n, p, y.data()), c.expected) << c.what;
    if (c.expected != 0) {
      // Nothing is written on failure, neither into y nor over x.
      EXPECT_TRUE(std::all_of(y.begin(), y.end(), [](double v) { return v == 7.0; }))
          << c.what;
      EXPECT_EQ(OneShot(c.family, c.type, x.data(), c.n, p, nullptr), c.expected) << c.what;
      EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double v) { return v == 1.0; }))
          << c.what;
    } else {
      // A NaN parameter is accepted, but it must reach the output; the last sample stands for the
      // rest.
      EXPECT_TRUE(std::isnan(y[3])) << c.what;
    }
  }
}

}  // namespace
}  // namespace qen
